// The last layer of a 3D picture: the three axes through the origin with
// their names and arrowheads, and the edges of the viewing box with the
// coordinates of two opposite corners.
#include <array>
#include <cmath>

#include "canvas/ExportWriter.h"
#include "math/NumberFormat.h"
#include "platform/Dc.h"
#include "plot/SelectedPen.h"
#include "plot3d/TPlotRWin.h"

namespace {

constexpr int kBackgroundSlot = 0;
constexpr int kBoxSlot = 2;
constexpr int kAxesSlot = 3;
constexpr int kLabelFontSlot = 5;       // axis names
constexpr int kCoordinateFontSlot = 8;  // corner labels
constexpr std::int32_t kPieces = 100;
constexpr std::int32_t kDottedPieces = 12;  // a dotted box behind surfaces
constexpr std::int16_t kDashedStyle = 2;
// An axis name stands this many pixels beyond the axis's end.
constexpr long double kNamePixels = 9.0L;
// The corner labels stand this many pixels off their corners.
constexpr int kLabelOffsetPixels = 3;
constexpr int kLabelWidth = 4;
constexpr int kLabelDecimals = 2;


// The point on axis k at coordinate v.
LdPoint3 OnAxis(int k, long double v) {
  if (k == 0) return {v, 0, 0};
  if (k == 1) return {0, v, 0};
  return {0, 0, v};
}

long double Coordinate(const LdPoint3& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; }

}  // namespace

int TPlotRWin::DrawBoxAndAxes(platform::Dc& dc) {
  View3D& v = View3();
  std::uint16_t code = 0;
  if (Axes().Shown()) {
    // The axes' colour, unless it would vanish into the background.
    std::int16_t colour = ColorSlot()[kAxesSlot];
    if (Device().Printing() && Print().PrintSpec().PrintColor == 0)
      colour = 0;
    else if (colour == ColorSlot()[kBackgroundSlot])
      colour = colour == 0 ? 1 : 0;
    const GridLineStyle pen{colour, Device().Printing() ? Axes().PrintWidth() : Axes().PenWidth(), 0};
    const SelectedPen selected(*this, dc, pen.colorIndex, pen.width, pen.style);
    const platform::LogFont oldFont = dc.SelectFont(Fonts()[kLabelFontSlot].font);
    v.SetLabelHalfHeight(View().UnitsPerPixel().x * static_cast<long double>(dc.GetTextExtent("A").cy) * 0.5L);
    if (!v.FixedAxisLength()) AxisLengths();
    LdPoint2 origin{};
    TransformPoint3({0, 0, 0}, origin);
    for (int k = 0; k < 3 && code == 0; ++k) {
      const LdPoint3 high = OnAxis(k, Coordinate(v.AxisHigh(), k));
      code = DrawAxis(dc, OnAxis(k, Coordinate(v.AxisLow(), k)), high, kPieces, k);
      // The arrowhead even after an interrupted axis.
      if (v.Is(View3D::Flag::AxisOption) && !IsHiddenBySurfaces(high)) {
        LdPoint2 tip{};
        TransformPoint3(high, tip);
        DrawClippedSegment3(dc, origin, tip, v.LabelHalfHeight(), pen, true, kHeadOnly);
      }
    }
    dc.SelectFont(oldFont);
  }
  if (v.Is(View3D::Flag::ShowBox) && code == 0) {
    const bool dotted = v.Is(View3D::Flag::DottedMode) && !Device().Printing();
    const std::int16_t width = dotted                ? std::int16_t{1}
                               : Device().Printing() ? v.BoxPrinterWidth()
                                                     : v.BoxScreenWidth();
    const SelectedPen selected(*this, dc, ColorSlot()[kBoxSlot], width, dotted ? kDashedStyle : std::int16_t{0});
    const bool fewPieces = v.Is(View3D::Flag::DottedMode) && v.Is(View3D::Flag::HideSegments);
    code = DrawBoxAxes(dc, fewPieces ? kDottedPieces : kPieces);
  }
  return code;
}

std::uint16_t TPlotRWin::DrawAxis(platform::Dc& dc, LdPoint3 low, LdPoint3 high, std::int32_t pieces, int k) {
  Twins().Section(ExportSection::Axes3D);
  const std::uint16_t code = DrawSegment3(dc, low, high, false, false, pieces);
  if (code != 0 || !View3().Is(View3D::Flag::ShowLabels)) return code;
  // The name a few pixels beyond the end, along the axis's image.
  LdPoint2 origin{};
  LdPoint2 end{};
  TransformPoint3({0, 0, 0}, origin);
  TransformPoint3(high, end);
  const long double squared = (end.x - origin.x) * (end.x - origin.x) + (end.y - origin.y) * (end.y - origin.y);
  // An axis seen end-on has no direction to put its name in.
  if (squared < TinyEps) return 0;
  const long double f = View().UnitsPerPixel().x * kNamePixels / std::sqrt(squared) + 1.0L;
  const LdPoint3 beyond = Times(high, f);
  LdPoint2 at{};
  TransformPoint3(beyond, at);
  if (!PointInView(at)) return 0;
  if (View3().Is(View3D::Flag::HideSegments) && IsHiddenBySurfaces(beyond)) return 0;
  const std::string& name = Axes().Name(k);
  if (Twins().AxisName(name, at, "")) return 0;
  DrawLabelAt(dc, name, at, 0, 0, Labels().BoxSlot(), kLabelFontSlot);
  return 0;
}

std::uint16_t TPlotRWin::DrawBoxAxes(platform::Dc& dc, std::int32_t pieces) {
  Twins().Section(ExportSection::ViewBox);
  const View3D& v = View3();
  const LdPoint3 n = v.BoxMin();
  const LdPoint3 h = v.BoxMax();
  const LdPoint3 o = v.Observer();
  // Which faces the observer stands outside of (on a face's plane is not
  // outside it).
  const bool lx = o.x<n.x, hx = o.x> h.x, ly = o.y<n.y, hy = o.y> h.y, lz = o.z<n.z, hz = o.z> h.z;
  struct Edge {
    LdPoint3 from, to;
    bool whole;  // on a face turned towards the observer
  };
  const Edge edges[] = {
      {{n.x, n.y, n.z}, {h.x, n.y, n.z}, ly || lz}, {{n.x, n.y, n.z}, {n.x, h.y, n.z}, lx || lz},
      {{n.x, n.y, n.z}, {n.x, n.y, h.z}, lx || ly}, {{h.x, h.y, h.z}, {n.x, h.y, h.z}, hy || hz},
      {{h.x, h.y, h.z}, {h.x, n.y, h.z}, hx || hz}, {{h.x, h.y, h.z}, {h.x, h.y, n.z}, hx || hy},
      {{h.x, h.y, n.z}, {n.x, h.y, n.z}, hy || lz}, {{n.x, h.y, n.z}, {n.x, h.y, h.z}, lx || hy},
      {{n.x, h.y, h.z}, {n.x, n.y, h.z}, lx || hz}, {{n.x, n.y, h.z}, {h.x, n.y, h.z}, ly || hz},
      {{h.x, n.y, h.z}, {h.x, n.y, n.z}, hx || ly}, {{h.x, n.y, n.z}, {h.x, h.y, n.z}, hx || lz},
  };
  std::uint16_t code = 0;
  for (const Edge& e : edges) {
    if (code != 0) break;
    code = DrawSegment3(dc, e.from, e.to, e.whole, false, pieces);
  }
  // The corner labels, also after an interrupted edge: the corner towards
  // the observer in x and y and away from it in z, and its opposite.
  const int s = o.z <= 0 ? -1 : 1;
  const LdPoint3 a{o.x <= 0 ? n.x : h.x, o.y <= 0 ? n.y : h.y, s < 0 ? h.z : n.z};
  const LdPoint3 b{o.x <= 0 ? h.x : n.x, o.y <= 0 ? h.y : n.y, s < 0 ? n.z : h.z};
  const auto text = [](const LdPoint3& p) {
    return "(" + FormatLd(p.x, kLabelWidth, kLabelDecimals) + "," + FormatLd(p.y, kLabelWidth, kLabelDecimals) + "," +
           FormatLd(p.z, kLabelWidth, kLabelDecimals) + ")";
  };
  const platform::LogFont oldFont = dc.SelectFont(Fonts()[kCoordinateFontSlot].font);
  const std::pair<LdPoint3, int> corners[2] = {{a, -s}, {b, s}};
  for (int k = 0; k < 2; ++k) {
    CornerLabel& label = cornerLabels_[static_cast<std::size_t>(k)];
    label.text = text(corners[k].first);
    LdPoint2 at{};
    TransformPoint3(corners[k].first, at);
    if (Twins().AxisName(label.text, at, "")) continue;
    // Below the lower corner, above the upper one, a few pixels off.
    const int side = corners[k].second;
    std::string shown = label.text;
    MeasureText(dc, shown, at, 0, side, label.box);
    label.text = shown;
    label.box.top -= side * kLabelOffsetPixels;
    label.box.bottom -= side * kLabelOffsetPixels;
  }
  dc.SelectFont(oldFont);
  return code;
}

void TPlotRWin::DrawAxisLabels(platform::Dc& dc) {
  const View3D& v = View3();
  if (!v.Is(View3D::Flag::ShowCoords) || !v.Is(View3D::Flag::ShowBox)) return;
  const platform::LogFont oldFont = dc.SelectFont(Fonts()[kCoordinateFontSlot].font);
  for (const CornerLabel& label : cornerLabels_)
    if (!label.text.empty())
      DrawTextAtWorldInColour(dc, label.text, label.box, Labels().BoxSlot(), Fonts()[kCoordinateFontSlot].color,
                              kCoordinateFontSlot);
  dc.SelectFont(oldFont);
}
