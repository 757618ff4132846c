/*
 * Draws the 2D curves that are built up step by step: the running integral of a formula, the point
 * carried by a circle rolling along a curve, and the direction field of a differential equation.
 * The drawing routines look up the record, select its pen and, except for the field itself, repeat
 * the picture for the members of its family. Integral and cycloid run in two passes outward from a
 * start value, feeding a stroke that is lifted wherever the curve can't be shown. The field is
 * evaluated a lattice column at a time and ends in DrawSlopeDirection, which also serves single
 * marks. A nonzero key returned from a loop ends the loops around it.
 */
#include "plot2d/OdeCurves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "canvas/GridLineStyle.h"
#include "math/BatchPoints.h"
#include "math/EvalChain.h"
#include "math/NumberFormat.h"
#include "math/VarTable.h"
#include "platform/Dc.h"
#include "plot/FamilySweep.h"
#include "plot/RecordFields.h"
#include "plot/SelectedPen.h"
#include "plot/TPlotWin.h"
#include "plot/TraceFields.h"
#include "plot2d/CurveFields.h"
#include "plot2d/CurveRenderer.h"
#include "plot2d/EndMarkers.h"
#include "plot2d/LineRenderers.h"

namespace plot2d {

namespace {

constexpr std::uint16_t kStop = TPlotWin::kStopKey;
// Pulls the field's domain just inside the view, so that marks don't start on its very edge.
constexpr long double kShrink = 1e-16L;
constexpr long double kShortest = 1e-13L;
constexpr long double kPositive = 1e-16L;
constexpr long double kArrowHead = 0.3L;
constexpr long double kMappedDirection = 0.1L;
constexpr std::int64_t kPollEvery = 4096;
constexpr int kLastLetter = 23;
constexpr std::int16_t kRoleCurves = TPlotWin::kProjectXY;

// Keys are read only when none of the three flags forbids it; an animation in particular must not
// be stopped by polling.
bool MayPoll(const Draw2dFlags& flags) { return !flags.animating && !flags.noPolling && !flags.noInterrupt; }

// After a family member: its animation frame, then the key that may end
// the family.
std::uint16_t EndMember(TPlotWin& win, platform::Dc& dc, const ExmpRec& r, FamilySweep& family,
                        const Draw2dFlags& flags, bool poll) {
  // Moves on to the next parameter value before the frame is shown. With poll false the frame
  // still appears, but no key is read.
  family.Next();
  if (family.Animated() && flags.showFrame) flags.showFrame(dc, exmp::FamilyDelay(r));
  if (!poll || !MayPoll(flags)) return 0;
  return static_cast<std::uint16_t>(win.KeyPressed());
}

// A missing formula, a failed evaluation or a value that isn't finite counts as 0. The running sum
// therefore goes on across a gap instead of turning into NaN for the rest of the pass.
long double EvalOrZero(TPlotWin& win, ExprNode* f, long double x) {
  long double out = 0;
  if (f == nullptr || !win.Interp().EvalAt(f, VarTable::SlotX, x, out) || !std::isfinite(out)) return 0;
  return out;
}

}  // namespace

// ------------------------------------------------------------ integral

long double IntegralStep(long double unitsPerPixel, std::int16_t density) {
  // Half a pixel at density 0. With 0.01 units per pixel h is 0.005; density 4 refines it to
  // 0.00125, density -4 coarsens it to 0.02.
  const long double h = 0.5L * unitsPerPixel;
  if (density > 0) return h / density;
  if (density < 0) return h * -static_cast<long double>(density);
  return h;
}

std::uint16_t DrawIndefiniteIntegral(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags) {
  if (!win.IsValidIndex(i)) return 0;
  ExmpRec& r = win.Example(i);
  ExprNode* f = r.tree[TreeY].get();
  const long double h = IntegralStep(win.View().UnitsPerPixel().x, static_cast<std::int16_t>(r.density));
  // The negated test turns away NaN as well as zero; a zero step would leave x standing still.
  if (!(h > 0) || !std::isfinite(h)) return 0;
  const long double lower = r.domainLow.x;
  const long double upper = r.domainHigh.x;
  const LdRect& view = win.View().Limits();
  const bool mapping = win.MappingApplies();
  // The end marks go with the interval the user locked ("bloquear el intervalo").
  const bool marks = r.lockInterval != 0 && !mapping;
  SelectedPen pen(win, dc, static_cast<std::int16_t>(r.pen.a), static_cast<std::int16_t>(r.pen.b),
                  static_cast<std::int16_t>(r.pen.c));
  FamilySweep family(win.Interp(), r);
  std::uint16_t key = 0;
  for (int member = 0; member <= family.Last() && key == 0; ++member) {
    // Read again for each member, so a start tied to a letter follows the value that variable has
    // now. A letter outside 1 to 23 means the fixed start.
    const std::int16_t letter = IntegralFields(r).StartLetter();
    const long double x0 =
        letter > 0 && letter <= kLastLetter ? win.Interp().GetVariable(letter) : IntegralFields(r).Start();
    // The first pass runs right from x0 and the second left, both from y = 0, so the integral is
    // zero at its start value.
    for (int pass = 0; pass < 2 && key == 0; ++pass) {
      const long double step = pass == 0 ? h : -h;
      Stroke stroke = SampledStroke(win, dc, pen.Colour(), pen.Width(), flags.connectPoints);
      long double x = x0;
      long double y = 0;
      long double fp = EvalOrZero(win, f, x);
      LdPoint2 previous{x, y};
      bool reachedEnd = true;
      std::int64_t steps = 0;
      while ((pass == 0 && x < upper) || (pass == 1 && x > lower)) {
        // Past the view's edge in the pass's direction nothing more shows.
        if ((pass == 0 && x > view.xmax) || (pass == 1 && x < view.xmin) || ++steps > kMaxPassSteps) {
          reachedEnd = false;
          break;
        }
        const LdPoint2 p{x, y};
        // Points outside the interval or the view lift the stroke but are still summed: a start
        // below lower brings its area along to the first visible point.
        if (x < lower || x > upper || !win.PointInView(p))
          stroke.Lift();
        else
          stroke.Add(p);
        previous = p;
        x += step;
        const long double fn = EvalOrZero(win, f, x);
        // Trapezoid rule, with fn kept as the next fp so that the formula is evaluated once per
        // step. The step carries its sign: for f = 2 and h = 0.005, y changes by 0.01 to the right
        // and by -0.01 to the left.
        y += (fp + fn) * step * 0.5L;
        fp = fn;
        // While the stroke is down the key is read at each step, otherwise at one step in 4096.
        // Keys other than the stop key are dropped here.
        if (MayPoll(flags) && (stroke.Down() || steps % kPollEvery == 0)) {
          key = static_cast<std::uint16_t>(win.KeyPressed());
          if (key == kStop) break;
          key = 0;
        }
      }
      stroke.Finish();
      if (key == kStop) break;
      // A pass cut off at the view's edge or by the step cap has not reached the interval's end
      // and gets no mark. Neither does one that began at or past that end, where steps is still 0.
      if (marks && reachedEnd && steps > 0) {
        const int mark = MarkNumber(pass == 0 ? curve::EndDot(r) : curve::StartDot(r));
        DrawEndMarker(win, dc, previous, mark, pen.Code(), pen.Style(), pen.Brush());
      }
    }
    if (key == 0) key = EndMember(win, dc, r, family, flags, true);
  }
  return key;
}

// ------------------------------------------------------------ cycloid

std::uint16_t CycloidPoint(TPlotWin& win, const ExmpRec& r, CycloidRun& run, LdPoint2& base, LdPoint2& traced,
                           bool backward) {
  // The caller sets T beforehand and copies base to run.previousBase afterwards. If the position
  // can't be evaluated base keeps its old value; if only the tangent fails, base is already the
  // new one, and the arc is not advanced.
  ExprNode* tx = r.tree[TreeX].get();
  ExprNode* ty = r.tree[TreeY].get();
  ExprNode* dx = r.tree[TreeDx].get();
  ExprNode* dy = r.tree[TreeDy].get();
  if (tx == nullptr || ty == nullptr || !win.Interp().Evaluate(tx) || !win.Interp().Evaluate(ty)) return kNoTangent;
  base = {tx->value.re, ty->value.re};
  if (dx == nullptr || dy == nullptr || !win.Interp().Evaluate(dx) || !win.Interp().Evaluate(dy)) return kNoTangent;
  LdPoint2 v{dx->value.re, dy->value.re};
  const CycloidFields cycloid(r);
  const long double radius = cycloid.Radius();
  const long double angleFactor = cycloid.Ratios().x;
  const long double armFactor = cycloid.Ratios().y;
  const bool otherSide = cycloid.RollsLeft();
  if (!v.SetLength(radius)) return kNoTangent;
  // n points from the circle's centre to the contact point. For motion along +x with radius 1 it
  // is (0, 1), which puts the centre at (0, -1), right of the motion; with otherSide the centre is
  // at (0, 1), on the left.
  LdPoint2 n = otherSide ? LdPoint2{v.y, -v.x} : LdPoint2{-v.y, v.x};
  const LdPoint2 centre{base.x - n.x, base.y - n.y};
  // A negative arc marks a run without a first point: that call sets it to 0, as there is no
  // previous base to measure from. Later calls add the chord from the last base, so the arc is a
  // sum of short chords and gets closer with finer steps.
  if (run.arc >= 0)
    run.arc += LdPoint2::Distance(base, run.previousBase);
  else
    run.arc = 0;
  // Going backward and rolling on the other side each reverse the turn, and together they cancel.
  // A factor of 0.5 and an arc of 4 give 2, or -2 when one of them holds.
  long double a = angleFactor * run.arc;
  if (backward) a = -a;
  if (otherSide) a = -a;
  n.Rotate(a);
  // The arm is a multiple of the radius: 1 traces a point on the circle itself, 0 its centre.
  traced = {centre.x + armFactor * n.x, centre.y + armFactor * n.y};
  return 0;
}

// About one step per pixel of the parameter's span: 50 pixels per unit over 6 units give 300
// steps, 900 at density 3 and 100 at density -3. Densities from -1 to 1 change nothing.
std::int64_t CycloidSteps(long double pixelsPerUnit, long double span, std::int16_t density) {
  long double steps = pixelsPerUnit * std::fabs(span);
  if (density > 1) steps *= density;
  if (density < -1) steps /= -static_cast<long double>(density);
  // Tested before rounding, so that a huge count becomes the cap. The negated comparison also
  // catches NaN, which gives no steps.
  if (!(steps + 100 < 2147483647.0L)) return std::isnan(steps) ? 0 : kCycloidStepCap;
  return std::max<std::int64_t>(0, RoundToInt(steps));
}

std::uint16_t DrawCycloid(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags) {
  if (!win.IsValidIndex(i)) return 0;
  ExmpRec& r = win.Example(i);
  SelectedPen pen(win, dc, static_cast<std::int16_t>(r.pen.a), static_cast<std::int16_t>(r.pen.b),
                  static_cast<std::int16_t>(r.pen.c));
  const long double ppu = win.View().PixelsPerUnit().x;
  const long double start = CycloidFields(r).Start();
  FamilySweep family(win.Interp(), r);
  std::uint16_t key = 0;
  for (int member = 0; member <= family.Last() && key == 0; ++member) {
    for (int pass = 0; pass < 2 && key == 0; ++pass) {
      const long double target = pass == 0 ? r.domainHigh.x : r.domainLow.x;
      const std::int64_t n = CycloidSteps(ppu, target - start, static_cast<std::int16_t>(r.density));
      const long double dT = n > 0 ? (target - start) / n : 0;
      Stroke stroke = SampledStroke(win, dc, pen.Colour(), pen.Width(), flags.connectPoints);
      // A new run for each pass, so the rolled arc counts from the start value in both directions.
      CycloidRun run;
      long double T = start;
      win.Interp().SetVariable(VarTable::SlotT, T);
      LdPoint2 base{}, traced{};
      // The start point goes in before the loop; its arc is 0, so the direction argument makes no
      // difference yet.
      if (CycloidPoint(win, r, run, base, traced, false) == 0) {
        LdPoint2 shown = traced;
        if (win.EvalExample(shown) && win.PointInView(shown)) stroke.Add(shown);
      }
      run.previousBase = base;
      for (std::int64_t k = 1; k <= n && key == 0; ++k) {
        // The last step takes target itself, since added-up rounding errors could miss the end of
        // the interval.
        T = k == n ? target : T + dT;
        win.Interp().SetVariable(VarTable::SlotT, T);
        LdPoint2 shown{};
        bool drawn = CycloidPoint(win, r, run, base, traced, pass == 1) == 0;
        if (drawn) {
          // The circle rolls in the curve's own plane; the traced point goes through EvalExample
          // last, and it is that result which is tested against the view and drawn.
          shown = traced;
          drawn = win.EvalExample(shown) && win.PointInView(shown);
        }
        if (drawn)
          stroke.Add(shown);
        else
          stroke.Lift();
        run.previousBase = base;
        // Unlike in the integral, a key of any kind ends the curve and with it the family.
        if (MayPoll(flags)) key = static_cast<std::uint16_t>(win.KeyPressed());
      }
      stroke.Finish();
    }
    // No poll here, because the steps above have already looked for a key.
    if (key == 0) key = EndMember(win, dc, r, family, flags, false);
  }
  return key;
}

// ------------------------------------------------------------ slope field

std::int16_t SlopeRows(const ExmpRec& r) { return std::max<std::int16_t>(1, static_cast<std::int16_t>(r.rows)); }

std::uint16_t DrawOdeDyDx(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags,
                          const StartDrawer& drawStart) {
  if (!win.IsValidIndex(i)) return 0;
  ExmpRec& r = win.Example(i);
  FamilySweep family(win.Interp(), r);
  std::uint16_t key = 0;
  for (int member = 0; member <= family.Last() && key == 0; ++member) {
    // The curves from the stored starts come first and the field after them, for each member. A
    // key from a start curve skips the field; without a drawer there is only the field.
    if (drawStart) {
      // The list may not change while its curves are drawn; go by position.
      for (std::size_t k = 0; k < r.defList.size() && key == 0; ++k) key = drawStart(dc, i, r.defList[k]);
    }
    if (key == 0) key = DrawSlopeField(win, dc, i, flags);
    family.Next();
  }
  return key;
}

std::uint16_t DrawSlopeField(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags) {
  if (!win.IsValidIndex(i)) return 0;
  ExmpRec& r = win.Example(i);
  std::int32_t n = static_cast<std::int16_t>(r.arrowLength);
  const std::int16_t letter = DirectionFields(r).LengthLetter();
  // A letter from 1 to 23 replaces the stored length by ten times its variable, so 1.5 gives n =
  // 15. If n comes out at 1 or less, no field is drawn.
  if (letter > 0 && letter <= kLastLetter) n = RoundToInt(10 * win.Interp().GetVariable(letter));
  const int mode = static_cast<std::int16_t>(r.fieldMode);
  if (win.Space().Projection() != kRoleCurves || win.Space().Dimension() != 2 || mode <= 0 || n <= 1) return 0;
  const LdPoint2 upp = win.View().UnitsPerPixel();
  if (!win.Device().Printing()) {
    // n is in thousandths of the screen's width: n = 15 on 1920 pixels is 28.8 pixels, turned into
    // world units. Printing keeps the length already on the record.
    DirectionFields(r).VectorLength() = n * 0.001L * platform::ScreenCaps().horzRes * upp.x;
    // A mode 1 mark reaches this far to both sides of its point, so halving keeps its whole length
    // equal to n.
    if (mode == 1) DirectionFields(r).VectorLength() *= 0.5L;
  }
  SelectedPen pen(win, dc, DirectionFields(r).Colour(), static_cast<std::int16_t>(r.pen.b),
                  static_cast<std::int16_t>(r.pen.c));
  const LdRect& view = win.View().Limits();
  // Without a mapping the field fills the view, and the record's domain is overwritten to match;
  // under a mapping the stored domain is used as it is.
  if (!win.MappingApplies()) {
    r.domainLow = {view.xmin + kShrink, view.ymin + kShrink};
    r.domainHigh = {view.xmax - kShrink, view.ymax - kShrink};
  }
  const LdPoint2 low = r.domainLow;
  const LdPoint2 c = win.View().Centre();
  const LdPoint2 half = win.View().HalfWidth();
  const long double dy = (r.domainHigh.y - low.y) / SlopeRows(r);
  // Chosen so that columns and rows are equally far apart in pixels. With half-widths 4 and 4 on
  // 800 x 400 pixels, dy = 0.5 gives dx = 0.25, and both are 25 pixels.
  const long double dx =
      win.TargetWidth() > 0 && half.y > 0 ? dy * half.x * win.TargetHeight() / (half.y * win.TargetWidth()) : 0;
  if (!(dx > 0) || !(dy > 0) || !std::isfinite(dx) || !std::isfinite(dy)) return 0;
  std::uint16_t key = 0;
  // A column of the lattice, each point with its three mirror images, is
  // evaluated at once, then drawn in the same order.
  const bool field = kind::KindRowOf(r.kind).startTrace == kind::StartTrace::Field;
  // A Field kind has one formula, the slope, and its direction is (1, slope); the others give the
  // two components by a formula each.
  ExprNode* const trees[] = {field ? r.tree[TreeZ].get() : r.tree[TreeX].get(), r.tree[TreeY].get()};
  const std::span<ExprNode* const> evaluated(trees, field ? 1 : 2);
  std::vector<long double> xs, ys;
  EvalChain chain;
  // The columns go left from the view's centre and the rows down from it; mirroring fills the
  // other three quarters and keeps the lattice symmetric about the centre.
  for (std::int64_t col = 0; col < kMaxLatticeLines && key == 0; ++col) {
    const long double x = c.x - col * dx;
    if (!(x > low.x)) break;
    xs.clear();
    ys.clear();
    for (std::int64_t row = 0; row < kMaxLatticeLines; ++row) {
      const long double y = c.y - row * dy;
      if (!(y > low.y)) break;
      for (const LdPoint2 q :
           {LdPoint2{x, y}, LdPoint2{2 * c.x - x, y}, LdPoint2{2 * c.x - x, 2 * c.y - y}, LdPoint2{x, 2 * c.y - y}}) {
        xs.push_back(q.x);
        ys.push_back(q.y);
      }
    }
    const EvalPoints points = PlanePoints(xs, ys);
    chain.Run(win.Interp(), evaluated, points);
    for (std::int32_t j = 0; j < points.count; ++j) {
      // Needs a value from each formula; a point that lacks one gets no mark.
      if (chain.Held(j) < static_cast<int>(evaluated.size())) continue;
      LdPoint2 d = field ? LdPoint2{1, chain.Value(0, j)} : LdPoint2{chain.Value(0, j), chain.Value(1, j)};
      if (field && !d.Normalize()) continue;
      DrawSlopeDirection(win, dc, r, {xs[static_cast<std::size_t>(j)], ys[static_cast<std::size_t>(j)]}, d, pen.Code(),
                         pen.Style());
    }
    if (MayPoll(flags)) key = static_cast<std::uint16_t>(win.KeyPressed());
  }
  return key;
}

// The same mark for one given point, evaluated directly and not through the chain. Complex mode
// also needs Z set to x + iy, as a formula may be written in z alone. If the evaluation fails,
// nothing is drawn.
void DrawSlopeMark(TPlotWin& win, platform::Dc& dc, ExmpRec& r, LdPoint2 p, std::int32_t penCode, std::int16_t style) {
  LdPoint2 d{};
  if (kind::KindRowOf(r.kind).startTrace == kind::StartTrace::Field) {
    ExprNode* f = r.tree[TreeZ].get();
    win.Interp().SetVariable(VarTable::SlotX, p.x);
    win.Interp().SetVariable(VarTable::SlotY, p.y);
    if (win.Interp().complexMode) win.Interp().VariableSlot(VarTable::SlotZ) = ComplexLd{p.x, p.y};
    if (f == nullptr || !win.Interp().Evaluate(f)) return;
    d = {1, f->value.re};
    if (!d.Normalize()) return;
  } else if (!win.EvalTwoTreesAt({p.x, p.y, 0}, r.tree[TreeX].get(), r.tree[TreeY].get(), d)) {
    return;
  }
  DrawSlopeDirection(win, dc, r, p, d, penCode, style);
}

void DrawSlopeDirection(TPlotWin& win, platform::Dc& dc, ExmpRec& r, LdPoint2 p, LdPoint2 d, std::int32_t penCode,
                        std::int16_t style) {
  // Under the window's mapping the mark stands at the image of its point,
  // along the image of its direction.
  if (win.MappingApplies()) {
    // A probe of a tenth of a pixel is short enough for the difference of the two images to stand
    // for the mapping's local direction. Its length doesn't matter, as d is rescaled below.
    if (!d.SetLength(kMappedDirection * win.View().UnitsPerPixel().x)) return;
    // q has to be formed before p is replaced by its own image.
    LdPoint2 q{p.x + d.x, p.y + d.y};
    if (!win.EvalExample(p) || !win.EvalExample(q)) return;
    d = {q.x - p.x, q.y - p.y};
  }
  const long double sq = d.x * d.x + d.y * d.y;
  // With free aspect, a direction shorter than 1e-8 counts as zero and gets no mark.
  long double len = sq < 1e-16L ? 0 : std::sqrt(sq);
  const long double aspect = win.View().Aspect();
  // With a fixed aspect the length is measured with y divided by it, so that steep and flat marks
  // are scaled alike; the limit below is then 1e-13.
  if (!win.View().FreeAspect() && aspect != 0) len = std::sqrt(d.x * d.x + (d.y / aspect) * (d.y / aspect));
  if (!(len >= kShortest) || !std::isfinite(len)) return;
  // A trajectory with a domain condition gets marks only where that formula can be evaluated and
  // is at least 1e-16.
  if (r.kind == kind::Trajectory && trace::HasDomain(r)) {
    ExprNode* g = r.tree[TreeCurvature].get();
    win.SetPointVariables({p.x, p.y, 0});
    if (!win.Interp().Evaluate(g) || g->value.re < kPositive) return;
  }
  const long double markLength = DirectionFields(r).VectorLength();
  d = {d.x * markLength / len, d.y * markLength / len};
  const int mode = static_cast<std::int16_t>(r.fieldMode);
  if (mode == 1) {
    LdPoint2 a{p.x + d.x, p.y + d.y};
    LdPoint2 b{p.x - d.x, p.y - d.y};
    // An end outside the view is drawn back to the point itself, which leaves half a dash at the
    // border.
    if (!win.PointInView(a)) a = p;
    if (!win.PointInView(b)) b = p;
    DrawWorldSegment(win, dc, a, b);
  } else if (mode == 2) {
    const LdPoint2 tip{p.x + d.x, p.y + d.y};
    // An arrow is not shortened: if its tip is out of view, it is left out altogether.
    if (!win.PointInView(tip)) return;
    // The pen code packs two 16-bit values, the low half first: 0x00020004 splits into 4 and 2.
    const GridLineStyle line{static_cast<std::int16_t>(penCode & 0xFFFF),
                             static_cast<std::int16_t>(static_cast<std::uint32_t>(penCode) >> 16), style};
    win.DrawArrow(dc, p, tip, line, kArrowHead * markLength, true);
  }
}

}  // namespace plot2d
