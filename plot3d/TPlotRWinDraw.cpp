// The picture of a 3D window record by record: the lines and markers of
// each kind, the direction field of a differential equation, and the
// components and angle arcs of points.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "math/ExprCode.h"
#include "math/KindTable.h"
#include "math/NumberFormat.h"
#include "platform/Dc.h"
#include "plot/ExmpKind.h"
#include "plot/PointExtraPen.h"
#include "plot/RecordFields.h"
#include "plot/SelectedPen.h"
#include "plot/StopPoll.h"
#include "plot3d/TPlotRWin.h"
#include "tools/RecordDrawing.h"

namespace {

constexpr std::uint16_t kStop = TPlotWin::kStopKey;
constexpr long double kArrowPixelsBase = 10.0L;
// A field vector is this share of the screen's width per percent of its
// setting; its head is a share of the vector.
constexpr long double kFieldWidthShare = 0.001L;
constexpr long double kFieldHeadShare = 0.21L;
constexpr long double kFieldSpacingSlack = 1e-13L;
// An angle arc takes this many steps per full turn, and two more.
constexpr long double kArcStepsPerTurn = 120.0L;
constexpr std::int32_t kArcExtraSteps = 2;
constexpr long double kFullTurn = 2.0L * std::numbers::pi_v<long double>;

// The drawer of each kind DrawExample draws here; grid surfaces have one
// of their own.
using Drawer = std::uint16_t (TPlotRWin::*)(platform::Dc&, std::int16_t);

struct KindDrawer {
  std::uint16_t code;
  Drawer draw;
};

// Three consecutive trees of r from `first` at the current variables,
// stopping at the first that fails.
bool EvalTriple(TPlotWin& w, ExmpRec& r, int first, LdPoint3& out) {
  long double v[3] = {};
  for (int k = 0; k < 3; ++k) {
    ExprNode* t = r.tree[static_cast<std::size_t>(first + k)].get();
    if (t == nullptr || !w.Interp().Evaluate(t)) return false;
    v[k] = t->value.re;
  }
  out = {v[0], v[1], v[2]};
  return true;
}

GridLineStyle PenOf(const ExmpRec& r) {
  return {static_cast<std::int16_t>(r.pen.a), static_cast<std::int16_t>(r.pen.b), static_cast<std::int16_t>(r.pen.c)};
}

}  // namespace

DrawFlags TPlotRWin::RenderFlags() {
  DrawFlags flags;
  flags.noPolling = Painting().NoKeyPolling();
  flags.animating = Painting().FastRedraw();
  flags.extraPointHook = [this](platform::Dc& dc, std::int16_t i, LdPoint3 p) { DrawPointComponents(dc, i, p); };
  flags.pointHook = [this](platform::Dc& dc, std::int16_t i, LdPoint3 p) { DrawPolarArc(dc, i, p); };
  return flags;
}

std::uint16_t TPlotRWin::DrawExample(platform::Dc& dc, std::int16_t i) {
  static constexpr KindDrawer kDrawers[] = {
      {kind::PointList, &TPlotRWin::DrawPointExample},
      {kind::Point3, &TPlotRWin::DrawPointExample},
      {kind::SpaceCurve, &TPlotRWin::DrawCurveRecord},
      {kind::ImplicitSurface, &TPlotRWin::DrawTracedExample},
      {kind::Trajectory3, &TPlotRWin::DrawTracedExample},
      {kind::Segment3, &TPlotRWin::DrawSegmentRecord},
      {kind::Recursion3, &TPlotRWin::DrawSequenceExample},
      {kind::Intersection, &TPlotRWin::DrawIntersectionCurve},
  };
  static const std::span<const KindDrawer> families[] = {kDrawers};
  static const kind::KindIndex<KindDrawer> index(families);
  if (!IsValidIndex(i) || Example(i).visible == 0) return 0;
  const ExmpRec& r = Example(i);
  if (const KindDrawer* d = index.Find(r.kind)) return (this->*d->draw)(dc, i);
  return r.Is3DSurface(true) ? DrawGridSurface(dc, i) : 0;
}

std::uint16_t TPlotRWin::DrawPointExample(platform::Dc& dc, std::int16_t i) {
  return records::DrawRecordAt(*this, dc, i, RenderFlags());
}

std::uint16_t TPlotRWin::DrawIntersectionCurve(platform::Dc& dc, std::int16_t i) {
  return records::DrawRecordCurves(*this, dc, i, RenderFlags());
}

std::uint16_t TPlotRWin::DrawGridSurface(platform::Dc& dc, std::int16_t i) {
  // Painted surfaces are the painter's; here only the mesh of the others.
  std::uint16_t code = 0;
  if (SurfaceFields(Example(i)).WireFrame()) {
    code = DrawSurface(dc, i, kAlongFirst);
    if (code == 0) code = DrawSurface(dc, i, kAlongSecond);
  }
  // A surface z = f(x, y) shows its level curves either way.
  if (kind::KindRowOf(Example(i).kind).surface == kind::SurfaceForm::Explicit)
    records::DrawRecordCurves(*this, dc, i, RenderFlags());
  return code;
}

std::uint16_t TPlotRWin::DrawOverlays(platform::Dc& dc) {
  DrawToolOverlays(dc);
  const std::uint16_t code = TPlotQWin::DrawOverlays(dc);
  DrawAxisLabels(dc);
  return code;
}

// ------------------------------------------------------------ curves and segments

std::uint16_t TPlotRWin::DrawSegmentRecord(platform::Dc& dc, std::int16_t i) { return DrawSurface(dc, i, kAlongFirst); }

std::uint16_t TPlotRWin::DrawCurveRecord(platform::Dc& dc, std::int16_t i) {
  const std::uint16_t code = DrawSurface(dc, i, kAlongFirst);
  if (!IsValidIndex(i)) return code;
  ExmpRec& r = Example(i);
  if (CurveArrowFields(r).Shown() == 0) return code;
  // The screen's arrow length serves the printed page too.
  if (!Device().Printing())
    ArrowFields(r).Size() = (ArrowFields(r).Setting() + kArrowPixelsBase) * View().UnitsPerPixel().x;
  // T may be one of the user's parameters: it gets its value back.
  Interp().SaveVariables();
  Interp().SetVariable(VarTable::SlotT, CurveArrowFields(r).Parameter());
  LdPoint3 p{};
  LdPoint3 tangent{};
  if (EvalTriple(*this, r, TreeX, p) && EvalTriple(*this, r, TreeDx, tangent) && IsPointVisible(p))
    DrawArrow3(dc, p, tangent, ArrowFields(r).Size(), PenOf(r));
  Interp().RestoreVariables();
  return code;
}

// ------------------------------------------------------------ direction fields

std::uint16_t TPlotRWin::DrawPointRecord(platform::Dc& dc, std::int16_t i) {
  return IsValidIndex(i) && Example(i).kind == kind::Trajectory3 ? DrawDirectionField(dc, i) : 0;
}

std::uint16_t TPlotRWin::DrawDirectionField(platform::Dc& dc, std::int16_t i) {
  if (!IsValidIndex(i) || Example(i).kind != kind::Trajectory3) return 0;
  ExmpRec& r = Example(i);
  const DirectionFields field(r);
  if (!Device().Printing()) {
    // The length in tenths of a percent of the screen's width, or ten times
    // the value of the parameter that gives it; printing keeps the screen's.
    std::int32_t tenths = static_cast<std::int16_t>(r.arrowLength);
    const std::int16_t letter = field.LengthLetter();
    if (letter > 0 && letter < VarSlotCount) tenths = RoundToInt(10 * Interp().GetVariable(letter));
    const LdPoint3& right = View3().RightVector();
    field.VectorLength() = tenths * View().UnitsPerPixel().x * platform::ScreenCaps().horzRes * kFieldWidthShare *
                           std::sqrt(LdPoint3::Dot(right, right));
    field.HeadSize() = kFieldHeadShare * field.VectorLength();
  }
  if (Space().Projection() != kProject3D || !field.Shown() || !(field.VectorLength() >= EqualEps)) return 0;
  const std::int32_t n = std::max<std::int32_t>(field.Density(), 1);
  const LdPoint3 low = r.boxLow;
  const LdPoint3 high = r.boxHigh;
  // One spacing on every axis: the grid stops short of the far faces of a
  // box that is not a cube.
  const long double s = std::min({high.x - low.x, high.y - low.y, high.z - low.z}) / n - kFieldSpacingSlack;
  const FieldArrowStyle style{field.VectorLength(), field.HeadSize(),
                              GridLineStyle{field.Colour(), static_cast<std::int16_t>(r.pen.b), 0}};
  std::uint16_t key = 0;
  Interp().SaveVariables();
  {
    const SelectedPen pen(*this, dc, style.pen.colorIndex, style.pen.width, 0);
    // The window's stop is asked where the keys are polled, between planes,
    // also where they are not.
    StopPoll stop(*this, 1);
    for (std::int32_t a = 0; a <= n && key != kStop; ++a) {
      for (std::int32_t b = 0; b <= n; ++b)
        for (std::int32_t c = 0; c <= n; ++c)
          DrawFieldArrow3(dc, i, style, {low.x + a * s, low.y + b * s, low.z + c * s});
      if (!Painting().NoKeyPolling()) key = static_cast<std::uint16_t>(KeyPressed());
      if (key != kStop && stop.Stopped()) key = kStop;
    }
  }
  Interp().RestoreVariables();
  return key == kStop ? kStop : 0;
}

void TPlotRWin::DrawFieldArrow3(platform::Dc& dc, std::int16_t i, const FieldArrowStyle& style, LdPoint3 p) {
  ExmpRec& r = Example(i);
  SetPointVariables(p);
  LdPoint3 v{};
  if (!EvalTriple(*this, r, TreeX, v) || !v.SetLength(style.length)) return;
  if (IsHiddenBySurfaces(p)) return;
  LdPoint2 from{};
  LdPoint2 to{};
  TransformPoint3(p, from);
  TransformPoint3({p.x + v.x, p.y + v.y, p.z + v.z}, to);
  DrawClippedSegment3(dc, from, to, style.headSize, style.pen, true, kLineAndHead);
}

// ------------------------------------------------------------ point extras

namespace {

// Thick wins over dotted.
PointExtraPen::Kind ExtraPenOf(const ExmpRec& r, bool dotted) {
  if (PointFields(r).Thick()) return PointExtraPen::Kind::Thick;
  return dotted ? PointExtraPen::Kind::Dotted : PointExtraPen::Kind::Selected;
}

}  // namespace

void TPlotRWin::DrawPointComponents(platform::Dc& dc, std::int16_t i, LdPoint3 p) {
  if (!IsValidIndex(i)) return;
  const ExmpRec& r = Example(i);
  const PointExtraPen pen(*this, dc, static_cast<std::int16_t>(r.pen.a),
                          ExtraPenOf(r, PointFields(r).ComponentsDotted()));
  const std::int32_t pieces = exmp::FirstLineSamples(r);
  for (const LdPoint3 foot : {LdPoint3{p.x, p.y, 0}, LdPoint3{p.x, 0, p.z}, LdPoint3{0, p.y, p.z}})
    DrawSegment3(dc, p, foot, false, false, pieces);
}

void TPlotRWin::DrawPolarArc(platform::Dc& dc, std::int16_t i, LdPoint3 p) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  constexpr std::int16_t kCylindrical = 1;
  constexpr std::int16_t kSpherical = 2;
  const std::int16_t mode = PointFields(r).Mode();
  if (r.kind != kind::Point3 || (mode != kCylindrical && mode != kSpherical) || !PointFields(r).Arcs()) return;
  long double v[3] = {};
  for (int k = 0; k < 3; ++k) {
    const ExprNode* t = r.tree[static_cast<std::size_t>(k)].get();
    if (t == nullptr) return;
    v[k] = t->value.re;  // what the point's drawing left there
  }
  const bool dotted = PointFields(r).ArcsDrawnDotted();
  const PointExtraPen pen(*this, dc, static_cast<std::int16_t>(r.pen.a), ExtraPenOf(r, dotted));
  const std::int32_t pieces = exmp::FirstLineSamples(r);
  if (mode == kCylindrical) {
    DrawSegment3(dc, p, {0, 0, p.z}, false, false, pieces);
    DrawSegment3(dc, p, {p.x, p.y, 0}, false, false, pieces);
  } else {
    DrawSegment3(dc, p, {0, 0, 0}, false, false, pieces);
  }
  const ExprPtr radius = ExprNode::MakeConstant(v[0]);
  const ExprPtr theta = ExprNode::MakeConstant(v[1]);
  const ExprPtr third = ExprNode::MakeConstant(v[2]);
  const ExprPtr t = ExprNode::MakeLeaf(OpVarT);
  const records::SampledPen sampled{0, pen.Width()};
  // The arc of an angle from 0, a whole turn at most.
  const auto arc = [&](long double angle, ExprNode* x, ExprNode* y, ExprNode* z) {
    const long double a = angle > kFullTurn || angle < -kFullTurn ? kFullTurn : angle;
    const std::int32_t steps = RoundToInt(std::fabs(a) / kFullTurn * kArcStepsPerTurn) + kArcExtraSteps;
    records::DrawSampledCurve3(*this, dc, x, y, z, std::min(0.0L, a), std::max(0.0L, a), steps, dotted, sampled);
  };
  Interp().SaveVariables();
  ExprPtr x, y, z;
  if (mode == kCylindrical) {
    ExprNode::MakePolarToCartesian(radius.get(), t.get(), x, y);
    z = ExprNode::Clone(third.get());
  } else {
    ExprNode::MakeSphericalToCartesian(radius.get(), t.get(), third.get(), x, y, z);
  }
  arc(v[1], x.get(), y.get(), z.get());
  if (mode == kSpherical) {
    ExprNode::MakeSphericalToCartesian(radius.get(), theta.get(), t.get(), x, y, z);
    arc(v[2], x.get(), y.get(), z.get());
  }
  Interp().RestoreVariables();
}
