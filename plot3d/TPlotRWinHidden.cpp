// Hidden segments and picking: whether a surface record lies between a point
// and the observer, and where the line of sight through a pixel first meets
// a surface.
#include <cmath>
#include <vector>

#include "math/Constants.h"
#include "platform/DcRegion.h"
#include "plot/ExmpKind.h"
#include "plot/PlotOptionCommands.h"
#include "plot/RecordFields.h"
#include "plot/StopPoll.h"
#include "plot3d/TPlotRWin.h"
#include "tools/TIvpDlg.h"

namespace {

// Any nonzero code tells PickPoint to draw nothing; PickPoint passes it back to its caller, and 0
// means a trajectory was started.
constexpr std::int16_t kNothingPicked = 9;
// The overflow slots of the pick: the observer in 27..29, the sight
// direction in 30..32.
constexpr int kSlotOrigin = 27;
constexpr int kSlotDirection = 30;
// CylindricalHeightAt loads this slot with the distance from the z axis before it evaluates the
// record's formula.
constexpr int kSlotR = 18;
constexpr long double kTwoPi = 2.0L * DoublePi;


// +1 or -1 for the side of v, 0 when undecided.
int SideOf(bool evaluated, long double v) {
  // The negated comparison also catches a NaN, which fails every ordered comparison. The 0 matters
  // to MarchFindsCrossing: a product with 0 is never negative, so an undecided sample cannot count
  // as a crossing.
  if (!evaluated || !(std::fabs(v) >= TinyEps)) return 0;
  return v >= 0 ? 1 : -1;
}

// The line parameter of point e on the line q + t d, by its x, or by its y
// when the line runs across x; false for a vertical line.
bool LineParameter(LdPoint2 e, LdPoint3 q, LdPoint3 d, long double& t) {
  // Dividing only by a component larger than TinyEps keeps t finite. For q.x = 1, d.x = 4 and e.x
  // = 3 the parameter is 0.5, halfway along d.
  if (std::fabs(d.x) > TinyEps) {
    t = (e.x - q.x) / d.x;
    return true;
  }
  if (std::fabs(d.y) > TinyEps) {
    t = (e.y - q.y) / d.y;
    return true;
  }
  return false;
}

}  // namespace

// ------------------------------------------------------------ the side of a surface

int TPlotRWin::ExplicitHeightAt(std::int16_t i, LdPoint3 p) {
  // The result is +1 for p above the surface, -1 below it, and 0 when the record has no formula or
  // the formula fails at p. The interpreter's point variables are overwritten on the way.
  ExprNode* f = Example(i).tree[TreeZ].get();
  SetPointVariables(p);
  const bool ok = f != nullptr && Interp().Evaluate(f);
  return SideOf(ok, ok ? p.z - f->value.re : 0);
}

// The surface is where F is zero, so the sign of F itself tells the two sides apart and no height
// is needed.
int TPlotRWin::ImplicitValueAt(std::int16_t i, LdPoint3 p) {
  ExprNode* F = Example(i).tree[TreeCurvature].get();
  SetPointVariables(p);
  const bool ok = F != nullptr && Interp().Evaluate(F);
  return SideOf(ok, ok ? F->value.re : 0);
}

// The height is compared on one turn of the angle at a time; sheet 0 is the turn that starts at
// the record's least angle, and HiddenByCylindrical walks through the others.
int TPlotRWin::CylindricalHeightAt(std::int16_t i, LdPoint3 p, int sheet) {
  const ExmpRec& r = Example(i);
  ExprNode* f = r.tree[TreeZ].get();
  long double a = 0;
  // Near x = 0 the quotient y / x is unusable, so the angle is set to a quarter turn by the sign
  // of y. Elsewhere atan covers only the right half plane and half a turn is added for x < 0: the
  // point (-1, 1) gives -pi/4 + pi = 3pi/4.
  if (std::fabs(p.x) < TinyEps)
    a = p.y >= 0 ? HalfDoublePi : -HalfDoublePi;
  else
    a = std::atan(p.y / p.x) + (p.x < 0 ? (p.y >= 0 ? DoublePi : -DoublePi) : 0.0L);
  // The angle raised onto this sheet of the record's angle range, which
  // starts at its t minimum: the r minimum is a radius and says nothing of
  // where the angles begin.
  const long double least = r.domainLow.y + kTwoPi * sheet;
  // Whole turns are added until the angle reaches the sheet's start. With a least angle of 0,
  // sheet 1 and a = -pi/2, the gap is 1.25 turns, so two are added and a becomes 3.5pi, inside 2pi
  // to 4pi.
  if (a < least) a += kTwoPi * std::ceil((least - a) / kTwoPi);
  SetPointVariables(p);
  Interp().SetVariable(VarTable::SlotT, a);
  Interp().SetVariable(kSlotR, std::sqrt(p.x * p.x + p.y * p.y));
  const bool ok = f != nullptr && std::isfinite(a) && Interp().Evaluate(f);
  return SideOf(ok, ok ? p.z - f->value.re : 0);
}

// A range of 0 to 3pi is 1.5 turns and needs 2 sheets. EqualEps keeps rounding from adding a sheet
// to an exact number of turns. An empty or NaN range gives 0, so nothing is marched, and the cap
// is tested before the cast so that a huge quotient never reaches int.
int TPlotRWin::CylindricalSheets(std::int16_t i) const {
  const ExmpRec& r = Example(i);
  const long double turns = (r.domainHigh.y - r.domainLow.y) / kTwoPi;
  if (!(turns > 0)) return 0;
  constexpr int kMostSheets = 64;
  return turns >= kMostSheets ? kMostSheets : static_cast<int>(std::ceil(turns - EqualEps));
}

// ------------------------------------------------------------ the line of sight

bool TPlotRWin::MarchSightLine(std::int16_t i, LdPoint3 q, bool wholeLine, LdPoint3& far, LdPoint3& near) {
  const ExmpRec& r = Example(i);
  const LdPoint3 eye = View3().Observer();
  LdPoint2 lo = r.domainLow;
  LdPoint2 hi = r.domainHigh;
  // An implicit record is bounded in x and y by its box, the other kinds by their domain
  // rectangle.
  if (kind::KindRowOf(r.kind).surface == kind::SurfaceForm::Implicit) {
    lo = {r.boxLow.x, r.boxLow.y};
    hi = {r.boxHigh.x, r.boxHigh.y};
  }
  LdPoint2 a{q.x, q.y};
  LdPoint2 b{eye.x, eye.y};
  // The clipping is done in plan only, on x and y; heights come back through the line parameter
  // below, and SegmentHiddenByGrid then deals with z.
  if (!ClipSegmentToBoxFwd(lo.x, hi.x, lo.y, hi.y, a, b, wholeLine)) return false;
  // With this direction, parameter 0 is q and parameter 1 is the observer.
  const LdPoint3 d = Minus(eye, q);
  long double t1 = 0;
  long double t2 = 0;
  // Straight down the vertical the line crosses no rectangle edge to march
  // between: such a point is not hidden by this record.
  if (!LineParameter(a, q, d, t1) || !LineParameter(b, q, d, t2)) return false;
  // Here near belongs to the end that started at q and far to the end that started at the
  // observer, so "near" means near the point, not near the eye.
  near = Plus(q, Times(d, t1));
  far = Plus(q, Times(d, t2));
  return true;
}

// Does the work of MarchSightLine for a cylindrical record, whose domain in plan is a disc about
// the z axis with the greatest radius, not a rectangle.
bool TPlotRWin::CylindricalSegmentTest(std::int16_t i, LdPoint3 q, LdPoint3& far, LdPoint3& near) {
  const ExmpRec& r = Example(i);
  const LdPoint3 eye = View3().Observer();
  LdPoint2 a{q.x, q.y};
  LdPoint2 b{eye.x, eye.y};
  if (ClipSegmentToCircle({0, 0}, r.domainHigh.x, a, b, false) != 0) return false;
  const LdPoint3 d = Minus(eye, q);
  // The clipped ends lie on the line, so the ratio of summed coordinate differences is the line
  // parameter. From q = (0, 0) to an eye at (3, 4), a clipped end at (1.5, 2) gives 3.5 / 7 = 0.5.
  // A vertical sight line has no such ratio and is rejected.
  const long double across = std::fabs(d.x) + std::fabs(d.y);
  if (!(across >= TinyEps)) return false;
  near = Plus(q, Times(d, (std::fabs(a.x - q.x) + std::fabs(a.y - q.y)) / across));
  far = Plus(q, Times(d, (std::fabs(b.x - q.x) + std::fabs(b.y - q.y)) / across));
  return true;
}

// Cuts the segment to the record's z range and changes both ends in place. False means that the
// whole segment lies below or above the box. The step handed back is the full span from near to
// far; MarchFindsCrossing divides it.
bool TPlotRWin::SegmentHiddenByGrid(std::int16_t i, LdPoint3& far, LdPoint3& near, LdPoint3& step) {
  const ExmpRec& r = Example(i);
  const long double zlo = r.boxLow.z;
  const long double zhi = r.boxHigh.z;
  if ((far.z < zlo && near.z < zlo) || (far.z > zhi && near.z > zhi)) return false;
  const LdPoint3 D = Minus(far, near);
  // D is taken before either end moves, so both slide along the same line. With near = (0, 0, -1),
  // far = (4, 0, 3) and a floor of 0, near moves by a quarter of D to (1, 0, 0). A level segment
  // is left alone, as D.z would be a zero divisor.
  if (std::fabs(D.z) >= TinyEps) {
    for (LdPoint3* end : {&near, &far}) {
      if (end->z < zlo) *end = Plus(*end, Times(D, (zlo - end->z) / D.z));
      if (end->z > zhi) *end = Plus(*end, Times(D, (zhi - end->z) / D.z));
    }
  }
  step = Minus(far, near);
  return true;
}

// ------------------------------------------------------------ the five tests

template <class Side>
bool TPlotRWin::MarchFindsCrossing(LdPoint3 near, LdPoint3 span, Side side) {
  const View3D& v = View3();
  const LdPoint3 step = Times(span, v.SightStep());
  // Every sample is compared with this first side, not with its neighbour. If the start is
  // undecided, no product is negative and the point counts as seen.
  const int s0 = side(near);
  // Many checks along one line (a setting of the document's) end at the
  // window's stop, the point taken as seen.
  StopPoll stop(*this);
  for (int k = 1; k <= v.SightChecks() && !stop.Stopped(); ++k)
    if (side(Plus(near, Times(step, static_cast<long double>(k)))) * s0 < 0) return true;
  return false;
}

// Only the piece between q and the observer is marched, hence wholeLine is false. The order is
// fixed: the plan clipping sets the ends that the z cut then shortens, and the cut supplies the
// span.
template <class Side>
bool TPlotRWin::MarchHides(std::int16_t i, LdPoint3 q, Side side) {
  LdPoint3 far{};
  LdPoint3 near{};
  LdPoint3 span{};
  if (!MarchSightLine(i, q, false, far, near) || !SegmentHiddenByGrid(i, far, near, span)) return false;
  return MarchFindsCrossing(near, span, side);
}

bool TPlotRWin::HiddenByExplicit(std::int16_t i, LdPoint3 q) {
  return MarchHides(i, q, [&](LdPoint3 p) { return ExplicitHeightAt(i, p); });
}

bool TPlotRWin::HiddenByImplicit(std::int16_t i, LdPoint3 q) {
  return MarchHides(i, q, [&](LdPoint3 p) { return ImplicitValueAt(i, p); });
}

bool TPlotRWin::HiddenByCylindrical(std::int16_t i, LdPoint3 q) {
  LdPoint3 far{};
  LdPoint3 near{};
  LdPoint3 span{};
  if (!CylindricalSegmentTest(i, q, far, near) || !SegmentHiddenByGrid(i, far, near, span)) return false;
  const int sheets = CylindricalSheets(i);
  // A range of several turns can give several heights over one point, so each sheet needs its own
  // march; the first crossing settles it.
  for (int k = 0; k < sheets; ++k)
    if (MarchFindsCrossing(near, span, [&](LdPoint3 p) { return CylindricalHeightAt(i, p, k); })) return true;
  return false;
}

// The corners must follow one another round the quad, since they become the polygon in that order.
// A corner that cannot be projected makes the quad cover nothing.
bool TPlotRWin::QuadCovers(const LdPoint3* corners, platform::Point pixel) {
  platform::Point shown[4];
  for (int k = 0; k < 4; ++k)
    if (!ProjectToPixel(corners[k], shown[k])) return false;
  return platform::Region::FromPolygon(shown, platform::FillMode::Winding).Contains(pixel.x, pixel.y);
}

bool TPlotRWin::HiddenByParametric(std::int16_t i, LdPoint3 q) {
  // Without this flag, parametric records hide nothing and the patch loop is skipped.
  if (!View3().Is(View3D::Flag::AvoidParametrics)) return false;
  const ExmpRec& r = Example(i);
  const GridFields grid(r);
  const int m = grid.M();
  const int n = grid.N();
  const auto w = static_cast<std::size_t>(n + 1);
  if (!grid.Held()) return false;
  platform::Point pixel{};
  if (!ProjectToPixel(q, pixel)) return false;
  const LdPoint3 eye = View3().Observer();
  const long double tolerance = Options().PlanarityTolerance();
  for (int a = 0; a < m; ++a)
    for (int b = 0; b < n; ++b) {
      // Points are stored in rows of n + 1. With n = 20, patch (2, 3) has base 45 and the corners
      // 45, 46, 67 and 66, in order round the patch.
      const std::size_t base = static_cast<std::size_t>(a) * w + static_cast<std::size_t>(b);
      const LdPoint3 quad[4] = {r.points[base], r.points[base + 1], r.points[base + w + 1], r.points[base + w]};
      // The four corners need not be coplanar, so planes through three different corner triples
      // must all part the observer from q.
      const LdPoint3* planes[3][3] = {
          {&quad[0], &quad[1], &quad[2]}, {&quad[1], &quad[2], &quad[3]}, {&quad[1], &quad[3], &quad[0]}};
      bool separates = true;
      for (const auto& plane : planes) {
        // SetPlaneThroughPoints must come first, because PlaneSignedDistance measures from the
        // plane it sets. Opposite sides give a negative product. A triple that defines no plane
        // rules the patch out.
        if (!SetPlaneThroughPoints(*plane[0], *plane[1], *plane[2]) ||
            !(PlaneSignedDistance(eye) * PlaneSignedDistance(q) < tolerance)) {
          separates = false;
          break;
        }
      }
      // The planes are unbounded, so parting the two points is not enough; the patch must also
      // cover q's pixel on the screen.
      if (separates && QuadCovers(quad, pixel)) return true;
    }
  return false;
}

bool TPlotRWin::HiddenByPlane(std::int16_t i, LdPoint3 q) {
  const ExmpRec& r = Example(i);
  const GridFields grid(r);
  const int m = grid.M();
  const int n = grid.N();
  const auto w = static_cast<std::size_t>(n + 1);
  if (!grid.Held()) return false;
  // The outer corners of the grid stand for the whole record, as one flat quad. With m = 10 and n
  // = 20 they are points 0, 20, 230 and 210.
  const LdPoint3 corners[4] = {r.points[0], r.points[static_cast<std::size_t>(n)],
                               r.points[static_cast<std::size_t>(m) * w + static_cast<std::size_t>(n)],
                               r.points[static_cast<std::size_t>(m) * w]};
  if (!SetPlaneThroughPoints(corners[0], corners[1], corners[2])) return false;
  if (!(PlaneSignedDistance(View3().Observer()) * PlaneSignedDistance(q) <= TinyEps)) return false;
  platform::Point pixel{};
  return ProjectToPixel(q, pixel) && QuadCovers(corners, pixel);
}

// ------------------------------------------------------------ picking

std::int16_t TPlotRWin::IvpDialogRecord() const { return TIvpDlg::ShownRecord(ToolDialog(ToolDialogSlot::Ivp10)); }

// The sight line runs from the observer at t = 0 through S, the pixel's point in space, at t = 1.
// The smallest t found among the visible records wins, and out is written only on a hit.
std::int16_t TPlotRWin::PickAlongSightLine(int x, int y, LdPoint3& out) {
  LdPoint2 s{};
  PixelToWorldPoint({x, y}, s);
  const LdPoint3 eye = View3().Observer();
  const LdPoint3 S = PlaneOffsetPoint(s.x, s.y);
  const LdPoint3 d = Minus(S, eye);
  const long double sight[6] = {eye.x, eye.y, eye.z, d.x, d.y, d.z};
  // One loop fills both groups of slots, so the direction must directly follow the origin.
  for (int k = 0; k < 6; ++k) Interp().SetVariable(kSlotOrigin + k, sight[k]);
  long double best = BigValue;
  std::int16_t code = kNothingPicked;
  // The tolerance is changed for each record below and has to be put back after the loop, as the
  // interpreter is shared.
  const long double savedTolerance = Interp().searchTolerance;
  for (int k = 0; k <= Inventory().LastUsed(); ++k) {
    const auto i = static_cast<std::int16_t>(k);
    ExprNode* ray = Inventory().RayTree(k).get();
    if (ray == nullptr || Example(i).visible == 0) continue;
    LdPoint3 far{};
    LdPoint3 near{};
    // The whole line is asked for because a surface may lie beyond S as well as in front of it.
    if (!MarchSightLine(i, S, true, far, near)) continue;
    // Parameters from the observer (0) to S (1); the end nearer the
    // observer first.
    long double t1 = 0;
    long double t2 = 0;
    // MarchSightLine measures from S towards the observer, so the parameters are worked out again
    // from the observer's end.
    if (!LineParameter({far.x, far.y}, eye, d, t1) || !LineParameter({near.x, near.y}, eye, d, t2)) continue;
    if (t2 < t1) std::swap(t1, t2);
    const long double step = (t2 - t1) / View3().SightChecks();
    // The tolerance scales with the piece searched, so long and short pieces are resolved to the
    // same relative accuracy.
    Interp().searchTolerance = TinyEps * (t2 - t1);
    long double t = 0;
    bool found = false;
    StopPoll stop(*this);
    // The intervals are searched outwards from the observer's end, so the first zero ends the
    // search for this record.
    for (int j = 0; j < View3().SightChecks() && !found && !stop.Stopped(); ++j) {
      found = Interp().Bisect(ray, VarTable::SlotT, t1, t1 + step, t) == TInterpreter::BisectFound;
      if (!found) t1 += step;
    }
    if (found && t < best) {
      best = t;
      out = Plus(eye, Times(d, t));
      code = 0;
    }
  }
  Interp().searchTolerance = savedTolerance;
  return code;
}

std::int16_t TPlotRWin::PickPoint(platform::Point p, bool animate) {
  LdPoint3 start{};
  std::int16_t code = PickAlongSightLine(p.x, p.y, start);
  const std::int16_t r = IvpDialogRecord();
  // A hit is of no use without a record to start the trajectory in. This test also comes before
  // the dialog is dereferenced.
  if (r < 0 || !IsValidIndex(r)) code = kNothingPicked;
  if (code != 0) return code;
  auto& dialog = static_cast<TIvp10Dlg&>(*ToolDialog(ToolDialogSlot::Ivp10));
  // Animated, the trajectory grows on the screen at the dialog's delay.
  if (animate) dialog.ReadPositiveInt();
  const std::int16_t width = dialog.ReadSmallInt();
  // Tracing is switched on only around an animated run and is off again before the list is
  // refilled.
  Trace().SetShowTracing(animate);
  AnimateTrajectory(r, start, 0, dialog.GetDirection(), 0, width, -1);
  Trace().SetShowTracing(false);
  dialog.RefillPointList();
  return 0;
}

// ------------------------------------------------------------ mouse

void TPlotRWin::EvLButtonDown(platform::Point p) {
  switch (Mode()) {
    case MouseMode::Trajectories: PickPoint(p, true); break;
    case MouseMode::Text:
    case MouseMode::Paste:
    case MouseMode::EvaluatedText: DragObjectAt(p); break;
    // Coordinate labels are not dragged in a 3D picture.
    default: break;
  }
}

// The right button draws the trajectory without animation, and edits notes and pictures where the
// left button drags them.
void TPlotRWin::EvRButtonDown(platform::Point p) {
  switch (Mode()) {
    case MouseMode::Trajectories: PickPoint(p, false); break;
    case MouseMode::Text:
    case MouseMode::EvaluatedText: EditNoteAt(p); break;
    case MouseMode::Paste: EditPictureAt(p.x, p.y); break;
    case MouseMode::Coordinates: ZoomAtPixel(p, 1.0L); break;
    default: break;
  }
}
