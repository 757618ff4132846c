// Whole powers: x^n and POWER(n, x) for a constant whole n as the unrolled
// products of WholePower, and x^y for a y whole at run time as RealIntPower's
// squarings, over a plain base (IsPlainPowerBase); other bases take the
// kernel's own way.

#include <cmath>

#include "math/ComplexFunctions.h"
#include "math/jit/Steps.h"

namespace jit {
namespace {

// x^n away from the plain bases (WholePower's own edge).
int WholePowerOutside(const long double*, const long double* x, long double* v, const RealStep* step) {
  long double out = 0.0L;
  const bool ok = RealIntPower(step->whole, *x, out);
  *v = out;
  return ok ? 1 : 0;
}

}  // namespace

// While the constant holds n.
void Steps::WholeStep(const RealStep& s, std::int32_t i) {
  const bool right = s.op->whole == WholeSide::Right;
  const RealOperand& base = right ? s.a : s.b;
  const RealOperand& exponent = right ? s.b : s.a;
  if (exponent.kind != RealOperand::Constant || !s.HoldsWhole(exponent.at)) return CallStep(s, i);
  c_.Bake(exponent.at);
  values_.Operands(values_.SourcesOf({&base}, i), RowTemporaries);
  if (c_.failed) return;
  BeginRow(s, {&base});
  flow_.Edge(&WholePowerOutside, &s);
  PlainBaseGuard(0, s.whole);
  PowerChain(s.whole);  // the base itself: nothing reads it after the guard
  flow_.EndEdge(0, true, false);
  Made(i, x87_.RangeAt(0));
}

// [.. b] -> [.. b^n], n >= 0: r = 1, and for each bit of n from the lowest,
// r = r * b when it is set, then b = b * b while bits remain (WholePower's
// products, in its order).
void Steps::PowerChain(int n) {
  if (n == 0) {
    x87_.Pop();
    x87_.LoadOne();
    return;
  }
  // b on top, r below it once it is not 1.
  bool rIsOne = true;
  for (int m = n; m > 1; m /= 2) {
    if (m & 1) {
      if (rIsOne)
        x87_.Load(0);  // r = b, below b (the two are the same)
      else
        x87_.MulIntoSecond();
      rIsOne = false;
    }
    x87_.Square();
  }
  // The highest bit: b is the power, or its last factor.
  if (!rIsOne) x87_.Arith(X87Arith::Mul);
}

// Whether x = st(i) is known to keep every partial product of x^m, m up to
// n, within (QuickLow, QuickHigh] (or x to be 0): where x is not a plain
// base the kernel's guarded squarings then make the plain ones' products.
bool Steps::PowerStays(int i, int n) {
  const Range r = x87_.RangeAt(i);
  if (!r.known || n < 1) return false;
  return x87_.Within(PartialPowers(r, n), 2 * QuickLow, QuickHigh, true);
}

// |st(i)| is plain, or the guard's way.
void Steps::PlainBaseGuard(int i, int n) {
  // |x| <= limit and (|x| >= 1/limit or x == 0).
  if (x87_.KnownWithin(i, 1 / PlainPowerBaseLimit, PlainPowerBaseLimit, true) || PowerStays(i, n)) return;
  x87_.Load(i);
  x87_.Abs();
  x87_.LoadConstant(PlainPowerBaseLimit);
  x87_.Compare(1, true);
  flow_.BailUnless(Cond::AboveEq);
  x87_.LoadZero();
  x87_.Compare(1, true);
  const std::size_t zero = a_.Jcc(cc::Equal);
  x87_.LoadConstant(1 / PlainPowerBaseLimit);
  x87_.Compare(1, true);  // NaN has left: ordered
  flow_.BailUnless(Cond::BelowEq);
  a_.Patch(zero, a_.Size());
  x87_.Pop();
}

bool Steps::WholePowerOf() {
  const long double* known = ConstantOperand(0);
  if (known != nullptr && *known >= 0 && *known <= PlainPowerExponentLimit && nearbyintl(*known) == *known) {
    // y known when the code is made (the index of an unrolled pass, a step
    // of it): the products for that exponent.
    PlainBaseGuard(1, static_cast<int>(*known));
    x87_.Pop();  // [x]: the products take x itself
    PowerChain(static_cast<int>(*known));
    return true;
  }
  WholeExponentInRdx();
  a_.Cmp64Imm(RDX, PlainPowerExponentLimit);  // negative n: above
  flow_.BailIf(cc::Above);
  PlainBaseGuard(1, PlainPowerExponentLimit);
  PowerLoop();
  return false;
}

// [x y] with y whole: n = y in rdx, else the guard's way.
void Steps::WholeExponentInRdx() {
  if (IndexOperand(0) && c_.loop.indexKnown) {
    // y is the index of a pass compiled on its own, beyond the products'
    // range.
    a_.MovImm64(RDX, static_cast<std::uint64_t>(static_cast<std::int64_t>(c_.loop.knownIndex)));
  } else if (IndexOperand(0)) {
    // y is the index of the SUM or PROD running: whole, and in rbp.
    a_.Mov64(RDX, RBP);
  } else {
    // y rounded to an integer and back, equal.
    x87_.Load(0);
    x87_.StoreIntegerAndPop(Frame(frame::IntScratch));
    x87_.LoadInteger(Frame(frame::IntScratch));
    x87_.Compare(1, true);
    flow_.BailIf(cc::Parity);  // unordered
    flow_.BailIf(cc::NotEqual);
    a_.Load64(RDX, Frame(frame::IntScratch));
  }
}

// [x y] -> [x y r]: r = 1, b = x; for each bit of n (rdx) from the lowest:
// r = b * r, then b = b * b while bits remain.
void Steps::PowerLoop() {
  x87_.Load(1);
  x87_.LoadOne();  // [x y b r]
  const std::size_t loop = x87_.Here();
  a_.Test64(RDX, RDX);
  const std::size_t end = a_.Jcc(cc::Equal);
  a_.Test8Imm(RDX, 1);
  const std::size_t even = a_.Jcc(cc::Equal);
  x87_.MulBy(1);
  a_.Patch(even, a_.Size());
  a_.Shr64By1(RDX);
  const std::size_t last = a_.Jcc(cc::Equal);
  x87_.Exchange(1);
  x87_.Square();
  x87_.Exchange(1);
  a_.Patch(a_.Jmp(), loop);
  a_.Patch(end, a_.Size());
  a_.Patch(last, a_.Size());
  x87_.StoreTo(1);  // [x y r]
  x87_.Wrote(0);    // the loop ran its products as often as n says
}

const long double* Steps::ConstantOperand(int i) const {
  const RealOperand* o = x87_.IntactOperand(i);
  return o != nullptr ? KnownValue(*o) : nullptr;
}

bool Steps::IndexOperand(int i) const {
  const RealOperand* o = x87_.IntactOperand(i);
  return o != nullptr && c_.IsIndex(*o);
}

}  // namespace jit
