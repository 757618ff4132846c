/*
 * Finds a curve record's zeros one by one and marks them on the x axis. Find leaves the zero in x_
 * and its place in stepIndex_ for the next call; Show reads x_, so it must follow the Find whose
 * code it gets.
 */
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
  w.Interp().searchTolerance = (b - a) * kTinyFactor;
  const long double halfHeight = w.View().HalfWidth().y;
  constexpr int kVarX = VarTable::SlotX;

  // No y(x) to scan here: the y range must hold 0, as -1 to 2 does and 1 to 2 does not.
  if (IsVertical(r)) {
    x_ = a;
    if (r.domainLow.y > 0 || r.domainHigh.y < 0) return search::kNotFound;
    return search::kFound;
  }
  const search::ScanResult scan = search::ScanSteps(
      w.Interp(), curve, slope, kVarX, a, b, stepIndex_, x_,
      [&](long double at) {
        // A candidate must evaluate to a height within the view, which turns away a sign change
        // across a pole, as 1/x has at 0.
        long double y = 0.0L;
        return w.Interp().EvalAt(curve, kVarX, at, y) && fabsl(y) < halfHeight;
      },
      (b - a) * kTinyFactor);
  if (scan.found) return search::kFound;
  return scan.touches > search::kTouchLimit ? search::kTooMany : search::kNotFound;
}

std::string ZeroSearch::Show(TPlotWin& w, std::int16_t i, int code) const {
  if (code != search::kFound) return search::FailureText(code);
  w.AddPointOnce(i, search::kZeroPoint, {x_, 0.0L, 0.0L, 0.0L}, 1, platform::LoadString(search::kZeroLabel));
  return w.FormatNumber(x_);
}
