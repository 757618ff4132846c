// Zeros of a compiled expression in one variable: bisection of one bracket and
// a scan in equal steps for the crossings of two expressions.

#include <cmath>

#include "math/Constants.h"
#include "math/TInterpreter.h"

namespace {

constexpr long double HalvingFactor = 0.5L;
constexpr int MaxHalvingRounds = 100;  // beyond this halving stops (at most 101 halvings)

long double Magnitude(const ComplexLd& v) { return hypotl(v.re, v.im); }

bool Positive(const ComplexLd& v) { return v.re > 0; }

}  // namespace

std::int16_t TInterpreter::Bisect(ExprNode* tree, int slot, long double a, long double b, long double& out) {
  if (tree == nullptr) return BisectEvalFailed;
  const long double old = GetVariable(slot);
  std::int16_t result = BisectFound;
  bool done = false;

  SetVariable(slot, a);
  bool positiveA = false;
  if (!Evaluate(tree)) {
    result = BisectEvalFailed;
  } else {
    if (Magnitude(tree->value) < TinyEps) {
      out = a;
      done = true;
    }
    positiveA = Positive(tree->value);
  }

  SetVariable(slot, b);
  if (!Evaluate(tree)) {
    result = BisectEvalFailed;
  } else {
    if (Magnitude(tree->value) < TinyEps) {
      out = b;
      done = true;
    }
    if (result == BisectFound && Positive(tree->value) == positiveA) result = done ? BisectEndZero : BisectNoSignChange;
  }

  // The a side always keeps f(a)'s sign class. The width is taken as a
  // magnitude so that a bracket given high end first is halved too.
  long double lastValue = 0.0L;
  int rounds = 0;
  while (result == BisectFound && !done) {
    ++rounds;
    const long double mid = (a + b) * HalvingFactor;
    out = mid;
    SetVariable(slot, mid);
    if (!Evaluate(tree)) {
      result = BisectEvalFailed;
      break;
    }
    lastValue = Magnitude(tree->value);
    if (Positive(tree->value) == positiveA)
      a = mid;
    else
      b = mid;
    // A bracket narrower than the tolerance ends the search only once the
    // value there is small too: a steep zero needs a few more halvings,
    // while a pole or a jump never gets there and gives code 2.
    const bool narrow = fabsl(b - a) < searchTolerance;
    done = (narrow && lastValue <= PoleBound) || rounds > MaxHalvingRounds;
  }
  // A zero found at an end has a value below TinyEps and always passes.
  if (result == BisectFound && rounds > 0 && !(lastValue <= PoleBound)) result = BisectPole;

  SetVariable(slot, old);
  return result;
}

bool TInterpreter::FindCrossings(const ExprNode* f, const ExprNode* g, LdPoint2 interval, long double* zeros,
                                 std::int32_t& count, std::int32_t n, int slot) {
  const std::int32_t capacity = zeros != nullptr ? count : 0;
  count = 0;
  if (n <= 0 || capacity <= 0) return false;
  const long double a = interval.x;
  const long double b = interval.y;
  // The scan's own tolerance; the window's is given back afterwards.
  const long double savedTolerance = searchTolerance;
  searchTolerance = fabsl(b - a) * TinyEps;

  ExprPtr difference = ExprNode::MakeNode(OpSub, ExprNode::Clone(f), ExprNode::Clone(g));
  const long double h = (b - a) / static_cast<long double>(n);
  long double left = a;
  for (std::int32_t i = 0; i < n && count < capacity; ++i) {
    const long double right = left + h;
    long double zero = 0.0L;
    if (Bisect(difference.get(), slot, left, right, zero) == BisectFound) zeros[count++] = zero;
    left = right;
  }
  ExprNode::FreeTree(difference);
  searchTolerance = savedTolerance;
  return count > 0;
}
