/*
 * Steps a point along a slope field and sorts points against a view rectangle. Each trial slope
 * goes through SlopeAt, which leaves the interpreter's variables at the last point tried. The
 * point itself is written only after the last evaluation has succeeded.
 */
#include "tools/OdeStep.h"

#include "math/VarTable.h"

namespace {

// The slope at p into slope; false when it cannot be evaluated.
bool SlopeAt(TInterpreter& in, ExprNode* tree, LdPoint2 p, long double& slope) {
  in.SetVariable(VarTable::SlotX, p.x);
  in.SetVariable(VarTable::SlotY, p.y);
  if (in.complexMode) in.VariableSlot(VarTable::SlotZ) = ComplexLd{p.x, p.y};
  if (!in.Evaluate(tree)) return false;
  // Only the real part is used, in complex mode too.
  slope = tree->value.re;
  return true;
}

LdPoint2 Plus(LdPoint2 a, LdPoint2 b) { return {a.x + b.x, a.y + b.y}; }

// The guard's test: the two slope increments point sharply apart.
bool TurnsSharply(long double first, long double second) { return first * second < -1.0L; }

}  // namespace

std::uint16_t OdeStep(TInterpreter& in, ExprNode* slope, int method, LdPoint2& p, long double h,
                      bool singularityGuard) {
  constexpr std::uint16_t kFailed = 1;
  if (slope == nullptr) return kFailed;
  // Runge-Kutta works in half steps, so its guard compares increments over h/2.
  const long double hd = method == ode::kEuler || method == ode::kModifiedEuler ? h : h / 2;
  long double f = 0;
  if (!SlopeAt(in, slope, p, f)) return kFailed;
  const LdPoint2 d1{hd, hd * f};

  if (method == ode::kEuler) {
    // Plain Euler needs the slope at the end point only for this test.
    if (singularityGuard) {
      long double g = 0;
      if (!SlopeAt(in, slope, Plus(p, d1), g) || TurnsSharply(d1.y, hd * g)) return kFailed;
    }
    p = Plus(p, d1);
    return 0;
  }

  if (!SlopeAt(in, slope, Plus(p, d1), f)) return kFailed;
  const LdPoint2 d2{hd, hd * f};
  if (singularityGuard && TurnsSharply(d1.y, d2.y)) return kFailed;
  if (method == ode::kModifiedEuler) {
    p = {p.x + (d1.x + d2.x) / 2, p.y + (d1.y + d2.y) / 2};
    return 0;
  }

  if (!SlopeAt(in, slope, Plus(p, d2), f)) return kFailed;
  const LdPoint2 d3{hd, hd * f};
  // d3 is a half step, so doubling it reaches the far end.
  if (!SlopeAt(in, slope, {p.x + 2 * d3.x, p.y + 2 * d3.y}, f)) return kFailed;
  const LdPoint2 d4{hd, hd * f};
  // Half-step increments make the usual sixth a third: in x, 6 * (h/2) / 3 = h.
  p = {p.x + (d1.x + 2 * d2.x + 2 * d3.x + d4.x) / 3, p.y + (d1.y + 2 * d2.y + 2 * d3.y + d4.y) / 3};
  return 0;
}

int ClassifyPoint(const LdRect& view, LdPoint2 p) {
  // Written so that a point that is not a number counts as outside.
  if (!(p.x >= view.xmin && p.x <= view.xmax)) return ode::kBesides;
  // x is already in range here, so a NaN y gives kAboveOrBelow.
  if (!(p.y >= view.ymin && p.y <= view.ymax)) return ode::kAboveOrBelow;
  return ode::kInside;
}
