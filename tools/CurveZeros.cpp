#include "tools/CurveZeros.h"

#include <cmath>

#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/TPlotWin.h"
#include "tools/SearchSteps.h"

using search::IsVertical;

namespace {

constexpr long double kTinyFactor = 1e-16L;

}  // namespace

int ZeroSearch::Find(TPlotWin& w, std::int16_t i) {
  if (!w.IsValidIndex(i)) return search::kNotFound;
  ExmpRec& r = w.Example(i);
  ExprNode* curve = search::CurveTree(r);
  ExprNode* slope = r.tree[TreeDy].get();
  const long double a = r.domainLow.x;
  const long double b = r.domainHigh.x;
  const long double h = (b - a) * search::kStepFactor;
  w.searchTolerance = (b - a) * kTinyFactor;
  const long double halfHeight = w.View().HalfWidth().y;
  constexpr int X = VarTable::SlotX;

  bool found = false;
  if (IsVertical(r)) {
    x = a;
    found = true;
  }
  int touches = 0;
  if (stepIndex < 0 || stepIndex >= search::kSteps) stepIndex = 0;
  for (int steps = 0; steps < search::kSteps && !found; ++steps) {
    const long double left = a + h * stepIndex;
    const long double right = left + h;
    const std::int16_t rc = w.Bisect(curve, X, left, right, x);
    long double y = 0.0L;
    if (rc < 0) {
      ++touches;
    } else if (rc == TInterpreter::BisectFound) {
      found = w.EvalAt(curve, X, x, y) && fabsl(y) < halfHeight;
    } else if (w.Bisect(slope, X, left, right, x) == TInterpreter::BisectFound) {
      // A zero where the curve only touches the axis.
      found = w.EvalAt(curve, X, x, y) && fabsl(y) < (b - a) * kTinyFactor;
    }
    stepIndex = search::NextStep(stepIndex);
  }
  if (IsVertical(r) && (r.domainLow.y > 0 || r.domainHigh.y < 0)) found = false;
  if (found) return search::kFound;
  return touches > search::kTouchLimit ? search::kTooMany : search::kNotFound;
}

std::string ZeroSearch::Show(TPlotWin& w, std::int16_t i, int code) const {
  if (code != search::kFound) return search::FailureText(code);
  w.AddPointOnce(i, search::kZeroPoint, {x, 0.0L, 0.0L, 0.0L}, 1, platform::LoadString(search::kZeroLabel));
  return w.FormatNumber(x);
}
