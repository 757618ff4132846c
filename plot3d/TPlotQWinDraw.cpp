// The line primitives of the 3D windows: picture-plane segments with their
// arrowheads, 3D arrows, 3D segments that leave out what is hidden, and the
// parameter lines from which mesh surfaces, curves and segments are drawn.
#include <algorithm>
#include <cmath>

#include "canvas/ExportWriter.h"
#include "math/NumberFormat.h"
#include "platform/Dc.h"
#include "plot/ExmpKind.h"
#include "plot/FamilySweep.h"
#include "plot/RecordFields.h"
#include "plot/SelectedPen.h"
#include "plot/Stroke.h"
#include "plot3d/Extents.h"
#include "plot3d/TPlotQWin.h"
#include "tools/RecordDrawing.h"

namespace {

constexpr std::uint16_t kStop = TPlotWin::kStopKey;
// A segment's arrowheads are this many pixels longer than its setting.
constexpr long double kArrowPixelsBase = 10.0L;
// A point record made here: colour 0 and the plot core's usual option.
constexpr std::int16_t kPointColour = 0;
constexpr std::int16_t kPointOption = 50;
constexpr int kPointWidth = 15;
constexpr int kPointDecimals = 14;
// Lines of a surface in cylindrical coordinates take more samples the
// farther they lie from the start of their range.
constexpr std::int32_t kAddedSamples = 20;


std::int32_t BoundedSamples(long double n) {
  return std::clamp<std::int32_t>(RoundToInt(n), 1, TPlotQWin::kMaxLineSamples);
}

// The sample count of the next line of a cylindrical surface: the last
// count grown by the line's share of the range. A range that ends at 0 has
// no share to give: the count stays.
std::int32_t AdaptedSamples(std::int32_t samples, long double line, long double end) {
  if (!(std::fabs(end) >= TinyEps)) return samples;
  const long double n = samples * line / end + kAddedSamples;
  return std::isfinite(n) ? BoundedSamples(n) : samples;
}

}  // namespace

void TPlotQWin::DrawPlaneLine(platform::Dc& dc, LdPoint2 a, LdPoint2 b) {
  const LdPoint2 ends[2] = {a, b};
  const std::uint8_t solid[2] = {1, 1};
  DrawWorldPolyline(dc, ends, solid, 1, 0);
}

// ------------------------------------------------------------ arrows

void TPlotQWin::DrawClippedSegment3(platform::Dc& dc, LdPoint2 p, LdPoint2 q, long double arrowLength,
                                    const GridLineStyle& pen, bool clip, int style) {
  if (clip && !ClipSegmentToView(p, q)) return;
  if ((style & kLineOnly) != 0) DrawPlaneLine(dc, p, q);
  if (style < kHeadOnly || !PointInView(q)) return;
  LdPoint2 shaft{q.x - p.x, q.y - p.y};
  if (!shaft.SetLength(arrowLength)) return;
  DrawArrowTip(dc, q, shaft, arrowLength, Axes().SolidArrows(), pen);
}

void TPlotQWin::DrawArrow3(platform::Dc& dc, LdPoint3 p, LdPoint3 d, long double length, const GridLineStyle& pen) {
  LdPoint2 tip{};
  LdPoint2 ahead{};
  TransformPoint3(p, tip);
  TransformPoint3(Plus(p, d), ahead);
  LdPoint2 shaft{ahead.x - tip.x, ahead.y - tip.y};
  if (!shaft.SetLength(length) || !PointInView(tip)) return;
  SelectedPen selected(*this, dc, pen.colorIndex, pen.width, pen.style);
  DrawClippedSegment3(dc, {tip.x - shaft.x, tip.y - shaft.y}, tip, length, pen, false, kHeadOnly);
}

// ------------------------------------------------------------ segments

std::uint16_t TPlotQWin::DrawSegment3(platform::Dc& dc, LdPoint3 p, LdPoint3 q, bool plain, bool boxTest,
                                      std::int32_t pieces) {
  const bool hideSegments = View3().Is(View3D::Flag::HideSegments);
  if (plain || (!hideSegments && !boxTest)) {
    LdPoint2 a{};
    LdPoint2 b{};
    TransformPoint3(p, a);
    TransformPoint3(q, b);
    if (ClipSegmentToView(a, b)) DrawPlaneLine(dc, a, b);
    return 0;
  }
  // Runs of usable samples, each drawn as one line from its first sample
  // to its last.
  const std::int32_t n = std::max<std::int32_t>(pieces, 1);
  const LdPoint3 step{(q.x - p.x) / n, (q.y - p.y) / n, (q.z - p.z) / n};
  std::uint16_t key = 0;
  bool open = false;
  LdPoint2 first{};
  LdPoint2 last{};
  for (std::int32_t k = 0; k <= n && key != kStop; ++k) {
    const LdPoint3 s = k == n ? q : LdPoint3{p.x + step.x * k, p.y + step.y * k, p.z + step.z * k};
    LdPoint2 shown{};
    TransformPoint3(s, shown);
    const bool hidden = (boxTest && !IsInBox3(s)) || (hideSegments && IsHiddenBySurfaces(s));
    const bool usable = !hidden && PointInView(shown);
    if (k == n || !usable) {
      if (open && usable) last = shown;
      if (open && (first.x != last.x || first.y != last.y)) DrawPlaneLine(dc, first, last);
      open = false;
    } else {
      if (!open) first = shown;
      last = shown;
      open = true;
    }
    if (!Painting().NoKeyPolling()) key = static_cast<std::uint16_t>(KeyPressed());
  }
  return key;
}

std::uint16_t TPlotQWin::DrawSegmentSlice(platform::Dc& dc, std::int16_t i) {
  ExmpRec& r = Example(i);
  // The screen's arrow length serves the printed page too.
  if (!Device().Printing())
    ArrowFields(r).Size() = (ArrowFields(r).Setting() + kArrowPixelsBase) * View().UnitsPerPixel().x;
  constexpr int kEnds[6] = {TextX, TextY, TextZ, TextFourth, TextFifth, TextSixth};
  long double v[6] = {};
  for (int k = 0; k < 6; ++k)
    if (EvalConstant(r.text[static_cast<std::size_t>(kEnds[k])], v[k]) != 0) return 0;
  const LdPoint3 p{v[0], v[1], v[2]};
  const LdPoint3 q{v[3], v[4], v[5]};
  const std::uint16_t key = DrawSegment3(dc, p, q, false, true, exmp::FirstLineSamples(r));
  const GridLineStyle pen{static_cast<std::int16_t>(r.pen.a), static_cast<std::int16_t>(r.pen.b),
                          static_cast<std::int16_t>(r.pen.c)};
  const std::int16_t heads = SegmentFields(r).Heads();
  if ((heads & 1) != 0) DrawArrow3(dc, q, Minus(q, p), ArrowFields(r).Size(), pen);
  if (heads > 1) DrawArrow3(dc, p, Minus(p, q), ArrowFields(r).Size(), pen);
  return key;
}

// ------------------------------------------------------------ parameter lines

std::uint16_t TPlotQWin::DrawSlices(platform::Dc& dc, std::int16_t i, int direction, std::int32_t samples,
                                    long double fixed, std::int16_t width) {
  if (!IsValidIndex(i)) return 0;
  ExmpRec& r = Example(i);
  if (r.kind == kind::Segment3) return DrawSegmentSlice(dc, i);
  const std::int32_t n = std::clamp<std::int32_t>(samples, 1, kMaxLineSamples);
  const bool alongFirst = direction == kAlongFirst;
  const long double start = alongFirst ? r.domainLow.x : r.domainLow.y;
  const long double end = alongFirst ? r.domainHigh.x : r.domainHigh.y;
  const long double step = (end - start) / n;
  Twins().Section(ExportSection::OneSlice);
  const auto colour = static_cast<std::int16_t>(r.pen.a);
  Stroke::Options drawing;
  drawing.colour = colour;
  drawing.backward = true;
  Stroke stroke(*this, dc,
                ExportPen{ContrastColor(colour),
                          std::max<std::int32_t>(width > 0 ? width : static_cast<std::int16_t>(r.pen.b), 1), 0},
                drawing);
  for (std::int32_t k = 0; k <= n; ++k) {
    const long double value = k == n ? end : start + step * k;
    LdPoint3 p{};
    bool usable =
        records::EvalRecord(*this, i, p, alongFirst ? value : fixed, alongFirst ? fixed : value) && IsPointVisible(p);
    LdPoint2 shown{};
    if (usable) {
      TransformPoint3(p, shown);
      usable = PointInView(shown);
    }
    if (usable)
      stroke.Add(shown);
    else
      stroke.Lift();
  }
  stroke.Finish();
  return 0;
}

std::uint16_t TPlotQWin::DrawSurface(platform::Dc& dc, std::int16_t i, int direction) {
  if (!IsValidIndex(i)) return 0;
  ExmpRec& r = Example(i);
  const bool alongFirst = direction == kAlongFirst;
  // The lines along the first parameter stand at the values of the second.
  const long double start = alongFirst ? r.domainLow.y : r.domainLow.x;
  const long double end = alongFirst ? r.domainHigh.y : r.domainHigh.x;
  const bool oneLine = kind::KindRowOf(r.kind).table == kind::TableForm::Space;  // a curve or a segment
  const std::int32_t lines =
      oneLine ? 0 : std::max<std::int32_t>(alongFirst ? GridFields(r).N() : GridFields(r).M(), 1);
  const long double lineStep = lines > 0 ? (end - start) / lines : 0.0L;
  std::int32_t samples = alongFirst ? exmp::FirstLineSamples(r) : exmp::SecondLineSamples(r);
  const bool adaptive = kind::KindRowOf(r.kind).surface == kind::SurfaceForm::Cylindrical && alongFirst;
  std::uint16_t key = 0;
  Interp().SaveVariables();
  {
    SelectedPen pen(*this, dc, static_cast<std::int16_t>(r.pen.a), static_cast<std::int16_t>(r.pen.b),
                    static_cast<std::int16_t>(r.pen.c));
    FamilySweep family(Interp(), r);
    for (int m = 0; m <= family.Last() && key != kStop; ++m) {
      for (std::int32_t k = 0; k <= lines && key != kStop; ++k) {
        const long double value = k == lines ? end : start + lineStep * k;
        if (adaptive) samples = AdaptedSamples(samples, value, end);
        key = DrawSlices(dc, i, direction, samples, value);
        if (key != kStop && !Painting().NoKeyPolling()) key = static_cast<std::uint16_t>(KeyPressed());
        if (Trace().ShowTracing()) {
          // Each line shows at once.
          platform::ClientDc client(*this);
          client->BitBlt(0, 0, TargetWidth(), TargetHeight(), dc, 0, 0);
          DrawOverlays(*client);
        }
      }
      family.Next();
    }
  }
  Interp().RestoreVariables();
  return key == kStop ? kStop : 0;
}

// ------------------------------------------------------------ point records

std::int16_t TPlotQWin::AddPointRecord(long double x, long double y, long double z) {
  if (!HasRoom(true) || !AddItem(kind::Point3, 0.0L, 1.0L)) return -1;
  const std::int16_t i = Inventory().LastUsed();
  ExmpRec& r = Example(i);
  r.Init(kind::Point3, kPointColour, kPointOption);
  const long double at[3] = {x, y, z};
  for (int k = 0; k < 3; ++k) r.SetText(k, FormatLd(at[k], kPointWidth, kPointDecimals));
  r.pen.b = static_cast<std::uint16_t>(Markers().Step());
  // Its extents at once, so that the window's box never takes the default
  // ones of a new record.
  PointExtents({x, y, z}, r.boxLow, r.boxHigh);
  CompileExample(i);
  MakeDescription(i);
  AddEquationCaption(i);
  RefreshToolDialogs(true);
  AnimateFrame(i);
  return i;
}
