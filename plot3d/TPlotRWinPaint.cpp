// The whole 3D picture: the painted surfaces, far patches first, then every
// record's lines by its kind, then the box and the axes; the three labelled
// arrows of a window without records; the level cursor's curve over the
// copied picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "canvas/ExportWriter.h"
#include "math/NumberFormat.h"
#include "platform/Bitmap.h"
#include "platform/Dc.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/SelectedPen.h"
#include "plot3d/Extents.h"
#include "plot3d/PatchOrder.h"
#include "plot3d/TLevelWin.h"
#include "plot3d/TPlotRWin.h"

namespace {

constexpr int kPromptStop = 1;  // "presione S para salir"
constexpr int kAxesSlot = 3;
constexpr int kLabelFontSlot = 5;
constexpr std::int16_t kPlainFill = 1;  // a one-sided surface is filled white
// The picture of an empty window: its view, the first arrow and the names'
// distance beyond the tips in pixels.
constexpr LdPoint2 kEmptyCentre{0.0L, 2.0L};
constexpr LdPoint2 kEmptyHalfWidths{8.0L, 7.0L};
constexpr long double kEmptyArrowY = -4.0L;
constexpr long double kEmptyNamePixels = 1.125L;
// The level cursor's curve is traced with its surface's z range opened to
// this above and below 0 at least, half a pixel closing it.
constexpr long double kCursorZReach = 0.1L;
constexpr int kCursorMarkerShape = 1;

// Surfaces in wire frame are left out here, so they add no patches and get only the lines
// DrawExample gives them.
bool Paintable(const ExmpRec& r) { return r.visible != 0 && r.Is3DSurface(true) && !SurfaceFields(r).WireFrame(); }

platform::ColorRef Scaled(platform::ColorRef c, long double t) {
  // The mask wraps and does not clamp, so t has to stay within 0..1. A part of 200 at t = 0.5
  // gives 100.
  auto part = [t](int v) { return static_cast<std::uint8_t>(RoundToInt(static_cast<long double>(v) * t) & 255); };
  return platform::Rgb(part(platform::RedOf(c)), part(platform::GreenOf(c)), part(platform::BlueOf(c)));
}

}  // namespace

// A nonzero code from the patches or from a record stops the records that follow, but the box and
// axes are still drawn. RenderSpinFrames takes the returned code as a key and compares it with
// kStopKey.
std::uint16_t TPlotRWin::DrawAll(platform::Dc& dc) {
  if (Inventory().LastUsed() < 0) {
    DrawEmptyView(dc);
    return 0;
  }
  SetFocus();
  // A running animation has put its own text in the caption, so its frames must neither replace
  // that text nor clear it at the end.
  const bool prompt = !animationRunning_ && !Painting().FastRedraw();
  if (prompt) ShowAnimationPrompt(kPromptStop);
  std::uint16_t code = DrawShadedPatches(dc);
  for (int k = 0; k <= Inventory().LastUsed() && code == 0; ++k) code = DrawExample(dc, static_cast<std::int16_t>(k));
  if (prompt) SetCaption(false);
  DrawBoxAndAxes(dc);
  return code;
}

// ------------------------------------------------------------ patches

void TPlotRWin::CollectPatches(std::int16_t i, std::vector<PatchRef>& list, std::size_t& count) {
  ExmpRec& r = Example(i);
  const View3D& v = View3();
  const std::int16_t m = GridFields(r).M();
  const std::int16_t n = GridFields(r).N();
  // A grid of m by n patches has (m + 1) by (n + 1) vertices, stored row by row. With m = 2 and n
  // = 3 there are 12 vertices and 6 patches, and vertex (1, 2) is at 1 * 4 + 2 = 6.
  const auto columns = static_cast<std::size_t>(n) + 1;
  const std::size_t vertices = static_cast<std::size_t>(m + 1) * columns;
  // Depths and sides in box units while the box is seen as a cube.
  const bool cubic = v.CubicBox();
  // The eye must be in the same units as `source`, because the distances and the side test below
  // mix the two.
  const LdPoint3 eye = cubic ? v.BoxObserver() : v.Observer();
  std::vector<LdPoint3> normalised;
  if (cubic) {
    normalised.resize(vertices);
    for (std::size_t k = 0; k < vertices; ++k) normalised[k] = v.NormalizeToBox(r.points[k]);
  }
  const std::vector<LdPoint3>& source = cubic ? normalised : r.points;
  // When the grid is cut, a vertex outside the record's box is marked undefined. DrawShadedPatches
  // then drops each patch that touches it, so the surface ends at whole patches and not exactly at
  // the box.
  const bool cut = SurfaceFields(r).WholeGrid() == 0;
  for (std::size_t k = 0; k < vertices; ++k) {
    const LdPoint3& p = r.points[k];
    ScreenPoint& s = r.screenPoints[k];
    platform::Point px{};
    if ((cut && !r.InsideBox(p.x, p.y, p.z)) || !WorldToPixelPoint(v.Project(p), px)) {
      // Only x carries the mark and y keeps its old value, so a reader has to test x before using
      // the point.
      s.x = exmp::kUndefinedPixel;
      continue;
    }
    s = {px.x, px.y};
  }
  for (std::int16_t a = 0; a < m; ++a) {
    for (std::int16_t b = 0; b < n; ++b) {
      // From this vertex the corners run round the patch as A, B, C, D. DrawShadedPatches uses the
      // same order, so the polygon does not cross itself.
      const std::size_t at = static_cast<std::size_t>(a) * columns + static_cast<std::size_t>(b);
      const LdPoint3& A = source[at];
      const LdPoint3& B = source[at + 1];
      const LdPoint3& C = source[at + columns + 1];
      const LdPoint3& D = source[at + columns];
      const LdPoint3 centre{(((A.x + B.x) + C.x) + D.x) * 0.25L, (((A.y + B.y) + C.y) + D.y) * 0.25L,
                            (((A.z + B.z) + C.z) + D.z) * 0.25L};
      // Patches are numbered with n to a row, vertices with n + 1. For n = 3, patch (1, 2) is 5
      // while its first vertex is 6.
      const std::size_t patch = static_cast<std::size_t>(a) * static_cast<std::size_t>(n) + static_cast<std::size_t>(b);
      // The distance is kept in the record's own values, where SortPatches looks it up by the same
      // patch number. The depth of a patch is that of its centre alone.
      r.values[patch] = LdPoint3::Distance(centre, eye);
      // The count goes up before the store, so entries start at 1 and element 0 stays unused.
      // Patches with undefined corners are listed too and are skipped only when painting.
      list[++count] = {i, a, b};
      // The eye strictly on the side the patch's normal points to; a NaN
      // or an edge-on patch counts as its back.
      r.bytes[patch] = Det3(Minus(B, A), Minus(D, A), Minus(eye, A)) > 0 ? 1 : 0;
    }
  }
}

// The result has one entry per record, so a patch's record number indexes it directly. Entries of
// records that are not painted keep a null record. The others point at the records themselves,
// which must stay in place until painting is over.
std::vector<TPlotRWin::PatchStyle> TPlotRWin::PatchStyles() const {
  std::vector<PatchStyle> styles(static_cast<std::size_t>(std::max(Inventory().LastUsed() + 1, 0)));
  for (std::size_t k = 0; k < styles.size(); ++k) {
    const ExmpRec& r = Example(static_cast<int>(k));
    if (!Paintable(r)) continue;
    const GridFields grid(r);
    if (!grid.Held()) continue;
    const SurfaceFields surface(r);
    styles[k] = {&r,
                 static_cast<std::size_t>(grid.N()),
                 static_cast<std::int16_t>(r.pen.a),
                 static_cast<std::int32_t>(r.pen.b),
                 surface.HeightShaded() != 0,
                 surface.TwoSided() != 0,
                 surface.PatchEdges() != 0,
                 surface.EdgeColour()};
  }
  return styles;
}

// The list is ordered by the distances CollectPatches stored, so that must have run for each
// painted record first.
void TPlotRWin::SortPatches(std::vector<PatchRef>& list, std::size_t count, const std::vector<PatchStyle>& styles) {
  patches::SortPatches(list, count, [&styles](const PatchRef& p) {
    const PatchStyle& s = styles[static_cast<std::size_t>(p.record)];
    return s.record->values[static_cast<std::size_t>(p.row) * s.columns + static_cast<std::size_t>(p.column)];
  });
}

TPlotRWin::PatchColours TPlotRWin::PatchColoursOf(const PatchStyle& style, std::size_t vertex, std::size_t patch,
                                                  long double zScale) const {
  PatchColours c{};
  const ExmpRec& r = *style.record;
  const std::int16_t colour = style.colour;
  if (!style.heightShaded) {
    c.pen = GetColor(ValidColorIndex(colour));
    if (!style.twoSided)
      c.fill = GetColor(kPlainFill);
    else
      c.fill = ResolveColor(r.bytes[patch] != 0 ? r.colour1 : r.colour2, true);
    return c;
  }
  // The whole patch takes one shade, from the height of its first corner and not of its centre.
  const long double t = patches::HeightShadeScaled(r.points[vertex].z, View3().BoxMin().z, zScale);
  if (PrintsMonochrome()) {
    // The product is truncated here, while Scaled rounds: level 101 at t = 0.75 gives 75, not 76.
    const auto q = static_cast<std::int32_t>(static_cast<long double>(Colors().GreyLevel(colour)) * t) & 255;
    c.fill = platform::Rgb(static_cast<std::uint8_t>(q), static_cast<std::uint8_t>(q), static_cast<std::uint8_t>(q));
  } else {
    // A colour from a document may be any number: only the table's own.
    c.fill = Scaled(Colors().Entry(ValidColorIndex(colour)), t);
  }
  // Without edges the outline is drawn in the fill's colour, so neighbouring patches join without
  // a visible grid.
  c.pen = style.edges ? GetColor(style.edgeColour) : c.fill;
  return c;
}

std::uint16_t TPlotRWin::DrawShadedPatches(platform::Dc& dc) {
  const std::vector<PatchStyle> styles = PatchStyles();
  std::size_t count = 0;
  for (const PatchStyle& s : styles)
    if (s.record != nullptr) count += static_cast<std::size_t>(GridFields(*s.record).M()) * s.columns;
  if (count < 1) return 0;
  std::vector<PatchRef> list;
  try {
    // The entries run from 1 to count, so the list needs at least count + 1 elements.
    list.resize(count + 2);
  } catch (const std::bad_alloc&) {
    // Any nonzero code makes DrawAll skip the records' lines; nothing has been selected into the
    // DC yet, so there is nothing to restore.
    return 4;
  }
  // The total has served its purpose; from here count is the running index that CollectPatches
  // advances, and it ends at the same total.
  count = 0;
  for (std::size_t k = 0; k < styles.size(); ++k)
    if (styles[k].record != nullptr) CollectPatches(static_cast<std::int16_t>(k), list, count);
  SortPatches(list, count, styles);
  const long double zScale = patches::HeightScale(View3().BoxMin().z, View3().BoxMax().z);
  // Selecting the null pen and brush is a way to get hold of the old ones, which are put back
  // after the loop.
  const platform::Pen oldPen = dc.SelectPen(platform::Pen::NullPen());
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::NullBrush());
  ExportWriter& twins = Twins();
  // Walking down from count paints the nearest patches last, over those behind them. The loop ends
  // at 1 because element 0 is not a patch.
  for (std::size_t k = count; k >= 1; --k) {
    const PatchRef& p = list[k];
    const PatchStyle& style = styles[static_cast<std::size_t>(p.record)];
    const ExmpRec& r = *style.record;
    const std::size_t columns = style.columns + 1;
    const std::size_t at = static_cast<std::size_t>(p.row) * columns + static_cast<std::size_t>(p.column);
    const std::array<std::size_t, 4> corners{at, at + 1, at + columns + 1, at + columns};
    std::array<platform::Point, 4> pixels{};
    bool defined = true;
    for (std::size_t c = 0; c < 4; ++c) {
      const ScreenPoint& s = r.screenPoints[corners[c]];
      defined = defined && s.x > exmp::kUndefinedPixel;
      pixels[c] = {s.x, s.y};
    }
    // One undefined corner drops the whole patch; it is not clipped.
    if (!defined) continue;
    const std::size_t patch = static_cast<std::size_t>(p.row) * style.columns + static_cast<std::size_t>(p.column);
    const PatchColours colours = PatchColoursOf(style, at, patch, zScale);
    dc.SelectBrush(platform::Brush::Solid(colours.fill));
    dc.SelectPen(platform::Pen::Make(platform::PenStyle::Solid, style.penWidth, colours.pen));
    dc.Polygon(pixels);
    twins.Patch(pixels, colours.fill, colours.pen);
  }
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
  return 0;
}

// ------------------------------------------------------------ no records

void TPlotRWin::DrawEmptyView(platform::Dc& dc) {
  PaintBackground(dc);
  // The client size, the area and the box have to be set in this order before UnitsPerPixel is
  // read below, since the arrow heads and name offsets are scaled by it.
  UpdateClientSize();
  View().SetArea(TargetWidth(), TargetHeight());
  View().SetBox({kEmptyCentre, kEmptyHalfWidths, true});
  TPlotQWin::SetupView();
  const std::int16_t colour = ValidColorIndex(ColorSlot()[kAxesSlot]);
  const GridLineStyle pen{colour, Device().Printing() ? Axes().PrintWidth() : Axes().PenWidth(), 0};
  const SelectedPen selected(*this, dc, pen.colorIndex, pen.width, pen.style);
  // The names in the arrows' ink, which stands out from the background.
  const platform::ColorRef ink = ContrastColor(ColorSlot()[kAxesSlot]);
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(GetColor(colour)));
  const platform::LogFont oldFont = dc.SelectFont(Fonts()[kLabelFontSlot].font);
  const long double upp = View().UnitsPerPixel().x;
  // Turning this tip twice by 120 degrees gives about (5.91, -2.24) and (-1.01, 6.24). All three
  // lie within the view of x from -8 to 8 and y from -5 to 9.
  LdPoint2 tip{-std::sqrt(24.0L), kEmptyArrowY};
  for (int k = 0; k < 3; ++k) {
    DrawClippedSegment3(dc, {0, 0}, tip, Axes().ArrowSize() * upp, pen, true, kLineAndHead);
    LdPoint2 at{tip.x * (1.0L + kEmptyNamePixels * upp), tip.y * (1.0L + kEmptyNamePixels * upp)};
    std::string name = Axes().Name(k);
    // The text is measured and drawn on the DC only when the export writer has not taken the name.
    if (!Twins().AxisName(name, at, "")) {
      platform::Rect box{};
      MeasureText(dc, name, at, 0, 0, box);
      DrawTextAtWorldInColour(dc, name, box, -1, ink, kLabelFontSlot);
    }
    tip.Rotate(2.0L * std::numbers::pi_v<long double> / 3.0L);
  }
  dc.SelectFont(oldFont);
  dc.SelectBrush(oldBrush);
}

// ------------------------------------------------------------ the level cursor

void TPlotRWin::PaintOverScreen(platform::Dc& dc) {
  TLevelWin* level = LevelWin();
  if (level == nullptr || level->Hidden() || level->Mode() != MouseMode::Cursor || !level->CursorApplies()) return;
  const std::int16_t i = level->RecordIndex();
  if (!IsValidIndex(i)) return;
  platform::Bitmap* picture = BackingBitmap(0);
  if (picture == nullptr) return;
  // The picture copied, the cursor drawn over the copy: the back buffer
  // stays clean for the next cursor position.
  platform::Bitmap composition(TargetWidth(), TargetHeight());
  if (composition.IsNull()) return;
  platform::Dc out(composition);
  {
    platform::Dc source(*picture);
    out.BitBlt(0, 0, TargetWidth(), TargetHeight(), source, 0, 0);
  }
  const ExmpRec& cursor = level->CursorRecord();
  const LdPoint3 q = level->Readout().Point();
  LdPoint2 at{};
  TransformPoint3(q, at);
  if (PointInView(at)) {
    const SelectedPen selected(*this, out, static_cast<std::int16_t>(cursor.pen.a), 1, 0);
    const platform::Brush oldBrush = out.SelectBrush(platform::Brush::Solid(ContrastColor(cursor.pen.a)));
    DrawMarker(out, at, kCursorMarkerShape, MarkerPixelSize(out, static_cast<std::int16_t>(cursor.pen.b)));
    out.SelectBrush(oldBrush);
  }
  // The level curve through the cursor, traced with the surface's z range
  // opened round 0 and let go again: the record keeps its box and
  // its start points.
  ExmpRec& r = Example(i);
  // The trace below works on the record and on shared pen, trace and interpreter settings. All of
  // them are saved first and restored before the final copy, so a return added in between would
  // have to restore them too.
  const LdPoint3 low = r.boxLow;
  const LdPoint3 high = r.boxHigh;
  OpenAroundZero(r.boxLow.z, r.boxHigh.z, kCursorZReach);
  const std::int16_t marker = Pens().Marker();
  const long double closed = Trace().ClosedCurvePixels();
  const bool quick = Trace().QuickTrace();
  Pens().SetMarker(static_cast<std::int16_t>(cursor.pen.a));
  Trace().SetClosedCurvePixels(TLevelWin::kClosedCurvePixels);
  Trace().SetQuickTrace(true);
  Interp().SaveVariables();
  TraceGlance(out, i, q, 1);
  Interp().RestoreVariables();
  // The record is looked up again after the trace, so restoring the box does not depend on the
  // earlier reference still being good.
  ExmpRec& after = Example(i);
  after.boxLow = low;
  after.boxHigh = high;
  Pens().SetMarker(marker);
  Trace().SetClosedCurvePixels(closed);
  Trace().SetQuickTrace(quick);
  // The window is touched only here, with the finished picture, so the cursor and its curve appear
  // in one step without flicker.
  dc.BitBlt(0, 0, TargetWidth(), TargetHeight(), out, 0, 0);
}
