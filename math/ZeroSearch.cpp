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

// The value of tree at x in the variable of slot: its magnitude and sign
// class, or nothing when it cannot be evaluated.
struct TInterpreter::EndValue {
  bool ok = false;
  bool zero = false;  // |f| below TinyEps
  bool positive = false;
};

TInterpreter::EndValue TInterpreter::EvalEnd(ExprNode* tree, int slot, long double x) {
  SetVariable(slot, x);
  EndValue v;
  if (!Evaluate(tree)) return v;
  v.ok = true;
  v.zero = Magnitude(tree->value) < TinyEps;
  v.positive = Positive(tree->value);
  return v;
}

std::int16_t TInterpreter::Bisect(ExprNode* tree, int slot, long double a, long double b, long double& out) {
  if (tree == nullptr) return BisectEvalFailed;
  const long double old = GetVariable(slot);
  // Both ends are evaluated, so a failure at either gives 1 even when the
  // other end is a zero.
  const EndValue fa = EvalEnd(tree, slot, a);
  const EndValue fb = EvalEnd(tree, slot, b);
  const std::int16_t result = HalveBracket(tree, slot, a, fa, b, fb, out);
  SetVariable(slot, old);
  return result;
}

std::int16_t TInterpreter::HalveBracket(ExprNode* tree, int slot, long double a, const EndValue& fa, long double b,
                                        const EndValue& fb, long double& out) {
  std::int16_t result = fa.ok && fb.ok ? BisectFound : BisectEvalFailed;
  bool done = false;
  if (fa.ok && fa.zero) {
    out = a;
    done = true;
  }
  if (fb.ok && fb.zero) {
    out = b;
    done = true;
  }
  if (result == BisectFound && fb.positive == fa.positive) result = done ? BisectEndZero : BisectNoSignChange;

  // The a side always keeps f(a)'s sign class. The width is taken as a
  // magnitude so that a bracket given high end first is halved too.
  const bool positiveA = fa.positive;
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
  return result;
}

std::int16_t TInterpreter::BisectStep(ExprNode* tree, int slot, long double left, long double right, bool lastStep,
                                      long double& out) {
  if (tree == nullptr) return BisectEvalFailed;
  const long double old = GetVariable(slot);
  const EndValue fl = EvalEnd(tree, slot, left);
  const EndValue fr = EvalEnd(tree, slot, right);
  std::int16_t result = BisectEvalFailed;
  if (fl.ok && fr.ok && fl.zero && fr.zero) {
    // f vanishes at both ends: a stretch of zeros, not one zero.
    out = right;
    result = BisectEndZero;
  } else if (fl.ok && fr.ok && fl.zero) {
    out = left;
    result = BisectFound;
  } else if (fl.ok && fr.ok && fr.zero) {
    // An inner end is the next step's left end, which reports it.
    out = right;
    result = lastStep ? BisectFound : BisectEndZero;
  } else {
    result = HalveBracket(tree, slot, left, fl, right, fr, out);
  }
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
    // The last step ends on b itself, not where the sum of the steps lands.
    const bool last = i == n - 1;
    const long double right = last ? b : left + h;
    long double zero = 0.0L;
    if (BisectStep(difference.get(), slot, left, right, last, zero) == BisectFound) zeros[count++] = zero;
    left = right;
  }
  ExprNode::FreeTree(difference);
  searchTolerance = savedTolerance;
  return count > 0;
}
