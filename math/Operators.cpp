// The table of operators: every rule and kernel here calls the math library
// (ComplexFunctions, SpecialFunctions); the evaluator adds the walk, the
// operands' failures, the work count and jump detection, and RealForm.h
// makes each kernel's fast real form.

#include "math/Operators.h"

#include <array>
#include <cmath>

#include "math/ComplexFunctions.h"
#include "math/Constants.h"
#include "math/Geometry.h"
#include "math/NumberFormat.h"
#include "math/Random.h"
#include "math/RealForm.h"
#include "math/SpecialFunctions.h"
#include "math/VarTable.h"

namespace {

constexpr long double GcdLimit = 2147483647.0L;
constexpr long double GcdZeroBelow = 0.5L;

using O = const OpOperands&;

// ARCSEC(x) and its kin compile to ARCCOS(1/x) and the like: when the
// operand has that shape, the value of x itself, so the function can avoid
// the rounding of 1/x (the quotient node has already succeeded).
const ComplexLd* ReciprocalOperand(const ExprNode& node) {
  const ExprNode* q = node.right.get();
  if (q == nullptr || q->code != OpDiv || !q->left || !q->right) return nullptr;
  const ExprNode& one = *q->left;
  if (one.code != OpConst || !(one.value == ComplexOne)) return nullptr;
  return &q->right->value;
}

// ---- helpers of the real kernels -------------------------------------------------------

// A complex-valued rule's real mode on real operands: its real part.
template <class Rule>
[[gnu::always_inline]] inline bool RealPart(long double& v, Rule rule) {
  ComplexLd out{};
  const bool ok = rule(out);
  v = out.re;
  return ok;
}

// x^n, n whole, y = n as read: small exponents unrolled, negative ones
// divide first, as a complex quotient.
[[gnu::always_inline]] inline bool RealPowWhole(long double x, std::int32_t n, long double y, long double& v) {
  if (n >= 0 && n <= SmallPowerLimit) {
    bool ok = false;
    WithWhole<SmallPowerLimit>(n, [&](auto w) KV_INLINE_LAMBDA { ok = WholePower<decltype(w)::value>(x, v); });
    return ok;
  }
  if (n >= 0) return RealIntPower(n, x, v);
  return RealPart(v, [&](ComplexLd& out) { return CPower(false, {x, 0.0L}, {y, 0.0L}, out); });
}

// x^y: a whole exponent takes the integer power, as CPower does.
[[gnu::always_inline]] inline bool RealPowValue(long double x, long double y, long double& v) {
  std::int32_t n;
  if (!IsNearInteger(y, 0.0L, n)) return RPower(x, y, v);
  return RealPowWhole(x, n, y, v);
}

// POWER(n, x): n must be whole.
[[gnu::always_inline]] inline bool RealPower(long double n, long double x, long double& v) {
  std::int32_t whole;
  if (!IsNearInteger(n, 0.0L, whole)) return false;
  return RealIntPower(whole, x, v);
}

// GCD of whole numbers up to 2^31 - 1; 0 when one is below a half. The
// branch number is the value.
inline bool RealGcd(long double x, long double y, long double& v, std::int32_t& branch) {
  const long double a = fabsl(x);
  const long double b = fabsl(y);
  if (!(a <= GcdLimit) || !(b <= GcdLimit)) return false;
  v = (a < GcdZeroBelow || b < GcdZeroBelow) ? 0.0L : GreatestCommonDivisor(RoundToInt(x), RoundToInt(y));
  branch = JumpInteger(v);
  return true;
}

// A kernel whose real form leaves some nodes to the walk.
template <auto K, WholeSide Side, auto Declines>
inline constexpr RealOp DecliningKernelOp = [] {
  RealOp op = MakeKernelOp<K, Side>(nullptr);
  op.declines = Declines;
  return op;
}();

using Ld = long double;

// Below 2^LibraryExponent in magnitude (within ExpLimit) the real EXP, SINH
// and COSH are the C library's expl, sinhl and coshl.
constexpr int LibraryExponent = 12;
static_assert(0x1p12L <= ExpLimit);
using Branch = std::int32_t&;

// ---- the kernels' common paths as instructions (math/RealJit.h) ------------------------

void EmitAdd(RealJitEmitter& e) { e.Arith(X87Arith::Add); }
void EmitSub(RealJitEmitter& e) { e.Arith(X87Arith::Sub); }

// RMultiply and CDivide out of their common range.
int MultiplyEdge(const long double* a, const long double* b, long double* v, const RealStep*) {
  long double out;
  const bool ok = RMultiplyEdge(*a, *b, out);
  *v = out;
  return ok ? 1 : 0;
}

// The whole kernel: its edge clamps by the quotient's sign.
int DivideEdge(const long double* a, const long double* b, long double* v, const RealStep*) {
  long double out;
  std::int32_t sign = 0;
  const bool ok = CDivide(*a, *b, out, sign);
  *v = out;
  return ok ? 1 : 0;
}

// [a b] -> [v]: v over a, b kept for the edge.
void DropOperands(RealJitEmitter& e, int count) {
  for (int k = 0; k < count; ++k) e.StoreTo(1);
}

// Whether the product of st(i) and st(j) is known when the code is made to
// stay as RMultiply keeps it: above QuickLow (twice it bounds a known range),
// at most QuickHigh, or 0 beside an operand that is not tiny.
bool ProductStays(RealJitEmitter& e, int i, int j) {
  const bool notBothTiny =
      e.KnownWithin(i, TinyValue, HugeValue, false) || e.KnownWithin(j, TinyValue, HugeValue, false);
  // Factors that are +0 or not tiny (HVS and CHI, their products): two 0s
  // make the +0 RMultiply makes of two tiny factors.
  const bool zerosPlus =
      e.KnownPlusZeroOrWithin(i, TinyValue, HugeValue) && e.KnownPlusZeroOrWithin(j, TinyValue, HugeValue);
  return e.KnownProductWithin(i, j, 2 * QuickLow, QuickHigh, notBothTiny || zerosPlus);
}

// [.. p] with the operands below: p stays when its magnitude is in
// (QuickLow, QuickHigh], as RMultiply keeps it, or when it is an exact zero
// and the operands are not both tiny, as RMultiplyEdge keeps it (a factor
// that is 0, as HVS and CHI give, stays inline); the rest take the edge.
// Then the edge joins; where only a 0 can take it (it then makes a 0), the
// value's range stays known.
void KeepProduct(RealJitEmitter& e, int operands) {
  const bool zeroOnly = e.KnownWithin(0, 2 * QuickLow, QuickHigh, true);
  if (zeroOnly) {
    // Known in range but for an exact 0 (a known range holds no NaN).
    e.LoadZero();
    e.Compare(1, true);
    e.If(JitCond::Equal);
  } else {
    e.Load(0);
    e.Abs();
    if (!e.KnownWithin(0, 0.0L, QuickHigh, true)) {
      e.LoadConstant(QuickHigh);
      e.Compare(1, true);
      e.BailUnless(JitCond::AboveEq);  // |p| <= QuickHigh; NaN leaves
    }
    e.LoadConstant(QuickLow);
    e.Compare(1, true);
    e.Pop();
    e.If(JitCond::AboveEq);  // |p| <= QuickLow
    e.LoadZero();
    e.Compare(1, true);
    e.BailUnless(JitCond::Equal);
  }
  // The operands at st(operands) and, for a product of two, st(1).
  for (int k = 0; k < operands; ++k) {
    e.Load(operands - k);
    e.Abs();
    e.LoadConstant(TinyValue);
    e.Compare(1, true);
    e.Pop();
    if (k + 1 < operands) {
      e.If(JitCond::Above);  // this one tiny: the next must not be
    } else {
      e.BailUnless(JitCond::BelowEq);
    }
  }
  for (int k = 0; k + 1 < operands; ++k) e.EndIf();
  e.EndIf();
  if (zeroOnly)
    e.JoinInRange();
  else
    e.Join();
}

void EmitMultiply(RealJitEmitter& e) {
  if (ProductStays(e, 1, 0)) return e.Arith(X87Arith::Mul);
  // In range but for an exact 0, whose sign (RMultiply makes +0 of two tiny
  // factors) its one reader does not show.
  if (e.ZeroSignHidden() && e.KnownProductWithin(1, 0, 2 * QuickLow, QuickHigh, true))
    return e.Arith(X87Arith::Mul);
  e.Edge(&MultiplyEdge);
  e.Load(1);
  e.MulBy(1);
  KeepProduct(e, 2);
  DropOperands(e, 2);
}

void EmitSquare(RealJitEmitter& e) {
  // A square that is 0 is +0, as the edge makes it when both factors are tiny.
  if (e.KnownProductWithin(0, 0, 2 * QuickLow, QuickHigh, true)) return e.Square();
  e.Edge(&MultiplyEdge);
  e.Load(0);
  e.Square();
  KeepProduct(e, 1);
  DropOperands(e, 1);
}

// A quotient's record where one operand's sign is known: from the other's,
// at st(at), compared with 0 (or known too). bail: a 0 there leaves the
// point, and past it that operand is known not to be 0.
void RecordAgainstKnown(RealJitEmitter& e, int known, int other, int at, bool bail) {
  if (other != 0) return e.Record(known == other ? 1 : -1);  // both signs known when the code is made
  e.LoadZero();
  e.Compare(at + 1, true);  // 0 > the other
  if (bail) e.BailIfComparedZero(at);
  e.RecordWhen(JitCond::Above, -known, known);
}

// The quotient's sign as the record: 1 when a and b have the same. With
// zeroLeaves, b's comparison with 0 also leaves the point where b is 0 (a
// quotient that fails), and past it b is known not to be 0.
void RecordQuotientSign(RealJitEmitter& e, bool zeroLeaves) {
  const int a = e.KnownSign(1);
  const int b = e.KnownSign(0);
  if (b != 0) return RecordAgainstKnown(e, b, a, 1, false);
  if (a != 0) return RecordAgainstKnown(e, a, b, 0, zeroLeaves);
  e.LoadZero();
  e.Compare(2, true);  // 0 > a
  e.Flag(0, JitCond::Above);
  e.LoadZero();
  e.Compare(1, true);  // 0 > b
  if (zeroLeaves) e.BailIfComparedZero(0);
  e.Flag(1, JitCond::Above);
  e.RecordFlagsAgree(1, -1);
}

// A quotient whose numerator needs no test and has a known sign, and
// whose divisor needs none past its sign's test: the plain division once
// that test passes, which may then be placed around it.
struct PlainQuotient {
  int a = 0, b = 0;          // the operands' known signs (b may be 0: unknown)
  bool bailsOnZero = false;  // the sign's test leaves the point at a 0 divisor
  bool jumpsNever = false;   // the divisor is never within the jump bound
};
bool IsPlainQuotient(RealJitEmitter& e, bool zeroLeaves, PlainQuotient& q) {
  q.a = e.KnownSign(1);
  q.b = e.KnownSign(0);
  q.bailsOnZero = zeroLeaves && e.RecordWanted() && q.b == 0;
  q.jumpsNever = e.KnownWithin(0, DivisionJumpBound, HugeValue, false);
  return q.a != 0 && e.KnownWithin(1, QuickLow, QuickHigh, false) &&
         (q.bailsOnZero || e.KnownWithin(0, QuickLow, QuickHigh, false)) && e.KnownConstant(0) == nullptr;
}
// The record and the jump of a plain quotient, its divisor at st(at).
void DivisorTests(RealJitEmitter& e, const PlainQuotient& q, int at) {
  if (e.RecordWanted()) RecordAgainstKnown(e, q.a, q.b, at, q.bailsOnZero);
  if (q.jumpsNever)
    e.JumpsNever();
  else
    e.JumpsWhenBelow(at, DivisionJumpBound);
}

// A plain quotient whose divisor is a copy of a register: the quotient
// first, reading the register in place (no copy on the way from the
// divisor to the quotient), then the divisor's tests on the register,
// which the division leaves as it was. A 0 divisor then makes an infinity
// first, which its test drops as it leaves the point.
bool DivideFirst(RealJitEmitter& e, const PlainQuotient& q) {
  const int at = e.CopiedRegisterOnTop();
  if (at < 0) return false;
  e.NotZero(0);
  e.Arith(X87Arith::Div);
  DivisorTests(e, q, at);
  return true;
}

// A plain quotient over a constant loaded last (put under the divisor by
// an exchange): the divisor's tests first, then the constant joins the
// division as its operand in memory, with no load and no exchange.
bool ConstantJoinsLast(RealJitEmitter& e, const PlainQuotient& q) {
  const long double* numerator = e.KnownConstant(1);
  if (numerator == nullptr) return false;
  const long double c = *numerator;
  if (!e.DropLoadedUnder()) return false;
  DivisorTests(e, q, 0);
  e.LoadConstant(c);
  e.Exchange(1);
  e.Arith(X87Arith::Div);
  return true;
}

// CDivide: the sign as the branch number, both operands in the quick range;
// a changed sign is a jump where the divisor is small.
void EmitDivide(RealJitEmitter& e) {
  // A divisor within the quick range but for an exact 0, which the edge
  // fails: its sign's test leaves the point there, and past it the divisor
  // is known in range.
  const bool zeroLeaves =
      e.KnownWithin(0, QuickLow, QuickHigh, true) && !e.KnownWithin(0, QuickLow, QuickHigh, false);
  if (PlainQuotient q; (e.CopiedRegisterOnTop() >= 0 || e.KnownConstant(1) != nullptr) &&
                       IsPlainQuotient(e, zeroLeaves, q) && (DivideFirst(e, q) || ConstantJoinsLast(e, q)))
    return;
  // A numerator known to be 0 or within the quick range needs no test: the
  // edge makes 0 over any divisor +0, and so does the quotient plus +0
  // (which changes no other value).
  const bool numeratorKnown = e.KnownWithin(1, QuickLow, QuickHigh, false);
  const bool zeroInline = !numeratorKnown && e.KnownWithin(1, QuickLow, QuickHigh, true);
  // The +0 that makes +0 of -0, unless the reader does not show it.
  const bool plusZero = zeroInline && !e.ZeroSignHidden();
  // A divisor that is a known power of two: the product by its reciprocal,
  // which is exact too, is the same quotient in a third of the time.
  const long double* divisor = e.KnownConstant(0);
  int exponent = 0;
  const bool reciprocal = divisor != nullptr && std::isfinite(*divisor) && *divisor != 0 &&
                          std::frexp(*divisor, &exponent) == (*divisor < 0 ? -0.5L : 0.5L) &&
                          exponent > -16000 && exponent < 16000;
  const long double inverse = reciprocal ? 1 / *divisor : 0.0L;
  const auto quotient = [&](X87Arith op) {
    e.Arith(op);
    if (plusZero) {
      e.LoadZero();
      e.Arith(X87Arith::Add);
    }
  };
  // Over the numerator alone, the divisor dropped.
  const auto multiply = [&] {
    e.LoadConstant(inverse);
    quotient(X87Arith::Mul);
  };
  const auto divide = [&] {
    if (!reciprocal) return quotient(X87Arith::Div);
    e.Pop();
    multiply();
  };
  if (reciprocal && (numeratorKnown || zeroInline) && e.KnownWithin(0, DivisionJumpBound, HugeValue, false) &&
      e.KnownWithin(0, QuickLow, QuickHigh, false)) {
    // Such a divisor beyond the jump bound gives the record its sign alone:
    // it is not loaded at all.
    const int a = e.KnownSign(1);
    const int b = inverse > 0 ? 1 : -1;
    e.Pop();
    if (e.RecordWanted()) RecordAgainstKnown(e, b, a, 0, false);
    e.JumpsNever();
    return multiply();
  }
  if (e.RecordWanted()) RecordQuotientSign(e, zeroLeaves);  // else the next pass makes it again
  if (e.KnownWithin(0, DivisionJumpBound, HugeValue, false)) {
    e.JumpsNever();  // b never within the bound
  } else {
    e.JumpsWhenBelow(0, DivisionJumpBound);
  }
  if ((numeratorKnown || zeroInline) && e.KnownWithin(0, QuickLow, QuickHigh, false)) return divide();
  // A divisor within the quick range but for an exact 0, over a numerator
  // that takes no test: only a 0 takes the edge, which fails there (below
  // TinyValue), so no value joins from it.
  const bool onlyZeroFails = (numeratorKnown || zeroInline) && e.KnownWithin(0, QuickLow, QuickHigh, true);
  e.Edge(&DivideEdge);
  if (!zeroInline) e.BailUnlessMagnitude(1, QuickLow, QuickHigh, false);
  e.BailUnlessMagnitude(0, QuickLow, QuickHigh, false);
  // Past the guards nothing reads the operands again.
  divide();
  if (onlyZeroFails)
    e.JoinInPlaceInRange();
  else
    e.JoinInPlace();
}

// x^y: a whole y takes the integer power (RealPowValue), inline for small
// exponents and plain bases, else the whole kernel out of line.
int PowerEdge(const long double* a, const long double* b, long double* v, const RealStep*) {
  long double out = 0.0L;
  const bool ok = RealPowValue(*a, *b, out);
  *v = out;
  return ok ? 1 : 0;
}

void EmitPower(RealJitEmitter& e) {
  e.Edge(&PowerEdge);
  if (e.WholePowerOf()) return e.JoinInPlace();
  e.Join();
  DropOperands(e, 2);
}

// HVS: 1 (branch 1) when b >= 0, else 0 (branch 0); every change a jump.
void EmitHeaviside(RealJitEmitter& e) {
  e.LoadZero();
  e.Exchange(1);
  e.Compare(1, true);  // b >= 0
  e.RecordWhen(JitCond::AboveEq, 1, 0);
  e.JumpsAlways();
  e.LoadOne();
  e.Move(JitCond::Below, 1);  // not b >= 0 (NaN too): 0
  e.StoreTo(1);
}

// SGN: -1 (branch -1) when b < 0, 1 (branch 1) when b > 0; 0 and NaN
// leave the point.
void EmitSign(RealJitEmitter& e) {
  e.LoadConstant(-1.0L);
  e.Exchange(1);  // [-1 b]
  e.LoadZero();
  e.Compare(1, true);  // 0 against b
  e.BailUnless(JitCond::NotEqual);
  e.Pop();  // [-1]
  e.RecordWhen(JitCond::Above, -1, 1);
  e.JumpsAlways();
  e.LoadOne();
  e.Move(JitCond::Above, 1);  // 0 > b: -1
  e.StoreTo(1);
}

// [.. x] -> [.. x floorl(x)]: x rounded to the nearest whole number, less
// one when that is above x (exact, signed zeros included).
void FloorOf(RealJitEmitter& e) {
  e.Load(0);
  e.RoundToNearest();
  e.Compare(1, false);  // r > x
  e.If(JitCond::Above);
  e.LoadOne();
  e.Arith(X87Arith::Sub);
  e.EndIf();
}

// FLOOR and CEIL (-floorl(-b)): the value and its whole number as the record;
// every change a jump.
void EmitFloor(RealJitEmitter& e) {
  FloorOf(e);
  e.RecordWhole(0);
  e.JumpsAlways();
  e.StoreTo(1);
}

void EmitCeil(RealJitEmitter& e) {
  e.Negate();
  FloorOf(e);
  e.Negate();
  e.RecordWhole(0);
  e.JumpsAlways();
  e.StoreTo(1);
}

// [b v] -> [b w]: -v when b < 0, else v.
void SignOfOperand(RealJitEmitter& e) {
  e.Load(0);
  e.Negate();
  e.LoadZero();
  e.Compare(3, true);  // 0 > b
  e.Exchange(1);
  e.Move(JitCond::Above, 1);
  e.StoreTo(1);
}

// INT and FRAC: the whole part of |b| (the record) and what is left, signed
// as b; every change of the whole part a jump.
void EmitInt(RealJitEmitter& e) {
  e.Load(0);
  e.Abs();
  FloorOf(e);
  e.StoreTo(1);  // [b w]
  e.RecordWhole(0);
  e.JumpsAlways();
  SignOfOperand(e);
  e.StoreTo(1);
}

void EmitFrac(RealJitEmitter& e) {
  e.Load(0);
  e.Abs();
  FloorOf(e);  // [b a w]
  e.RecordWhole(0);
  e.JumpsAlways();
  e.Arith(X87Arith::Sub);
  SignOfOperand(e);
  e.StoreTo(1);
}

// ABS: 0 when b*b < TinyEps, else |b|.
void EmitAbs(RealJitEmitter& e) {
  e.Load(0);
  e.Square();
  e.LoadConstant(TinyEps);
  e.Compare(1, true);  // TinyEps > b*b
  e.Pop();
  e.Abs();
  e.LoadZero();
  e.Move(JitCond::BelowEq, 1);  // not tiny (or NaN): |b|
  e.StoreTo(1);
}

// SQRT: the root of b >= 0, as sqrtl's; a negative b or NaN leaves the
// point (the kernel fails there).
void EmitSqrt(RealJitEmitter& e) {
  e.LoadZero();
  e.Exchange(1);
  e.Compare(1, false);  // b >= 0
  e.BailUnless(JitCond::AboveEq);
  e.StoreTo(1);  // [b]
  e.Sqrt();
}

// Max: b when b > a, else a.
void EmitMax(RealJitEmitter& e) {
  e.Compare(1, false);  // b > a
  e.Move(JitCond::BelowEq, 1);
  e.StoreTo(1);
}

// Min: b when b <= a, else a.
void EmitMin(RealJitEmitter& e) {
  e.Exchange(1);
  e.Compare(1, false);  // a >= b
  e.Move(JitCond::AboveEq, 1);
  e.StoreTo(1);
}

// ---- choices of pieces -------------------------------------------------------------------

constexpr int NoVariable = -1;
constexpr auto NoSlot = [](const ExprNode&) { return NoVariable; };
constexpr SelectTest Unused{SelectTest::Zero, SelectTest::Zero, false};
constexpr SelectTest Positive{SelectTest::Zero, SelectTest::Test, true};
constexpr SelectTest NotNegative{SelectTest::Zero, SelectTest::Test, false};
constexpr SelectTest Negative{SelectTest::Test, SelectTest::Zero, true};
// JOIN: the first piece while the letter is below the breakpoint; a
// letter outside the table fails the choice.
constexpr SelectTest BelowBreak{SelectTest::Var, SelectTest::Test, true};
constexpr auto JoinSlot = [](const ExprNode& n) { return n.aux >= 0 ? static_cast<int>(n.aux) : VarSlotCount; };
// JOIN in T: a curve in X reused in the parameter.
constexpr auto JoinTSlot = [](const ExprNode& n) {
  return n.aux == VarTable::SlotX ? static_cast<int>(VarTable::SlotT) : JoinSlot(n);
};
using IfPosRule = SelectRule<SelectKind::Pieces, Positive, NoSlot>;
using JoinRule = SelectRule<SelectKind::Pieces, BelowBreak, JoinSlot>;
using JoinTRule = SelectRule<SelectKind::Pieces, BelowBreak, JoinTSlot>;
using EitherRule = SelectRule<SelectKind::Either, Unused, NoSlot>;
using MaxSlopeRule = SelectRule<SelectKind::Slopes, NotNegative, NoSlot, 1>;
using MinSlopeRule = SelectRule<SelectKind::Slopes, Negative, NoSlot, -1>;

// ---- kernels the walk and the step forms share ------------------------------------------

// A row whose rule is its real kernel K on the operands' real parts, in
// both modes (the value's imaginary part stays 0).
template <auto K>
bool RealRule(O o) {
  return CallKernel<K>(o.L.re, o.R.re, o.v.re, o.branch, o.node);
}

// A row whose real mode is its real kernel K and whose complex mode is
// Complex.
template <auto K, auto Complex>
bool RealOrComplex(O o) {
  if (o.complexMode) return Complex(o);
  return RealRule<K>(o);
}

constexpr auto Divide = [](Ld a, Ld b, Ld& v, Branch branch) { return CDivide(a, b, v, branch); };
constexpr auto Factorial = [](Ld, Ld b, Ld& v, Branch branch) { return Fact(b, v, branch); };
constexpr auto WholePart = [](Ld, Ld b, Ld& v, Branch branch) {
  Int(b, v, branch);
  return true;
};
constexpr auto FractionalPart = [](Ld, Ld b, Ld& v, Branch branch) {
  Frac(b, v, branch);
  return true;
};
constexpr auto FloorValue = [](Ld, Ld b, Ld& v, Branch branch) {
  Floor(b, v, branch);
  return true;
};
constexpr auto CeilValue = [](Ld, Ld b, Ld& v, Branch branch) {
  Ceil(b, v, branch);
  return true;
};
constexpr auto Heaviside = [](Ld, Ld b, Ld& v, Branch branch) {
  Hvs(b, v, branch);
  return true;
};
constexpr auto Larger = [](Ld a, Ld b, Ld& v) {
  v = Max(a, b);
  return true;
};
constexpr auto Smaller = [](Ld a, Ld b, Ld& v) {
  v = Min(a, b);
  return true;
};
constexpr auto RandomDraw = [](Ld, Ld b, Ld& v) {
  v = (2 * RandomLd(0.0L, 1.0L) - 1) * b;
  return true;
};
constexpr auto ErrorFunction = [](Ld, Ld b, Ld& v) { return Erf(b, v); };
constexpr auto ZetaValue = [](Ld, Ld b, Ld& v) { return Zeta(b, v); };
constexpr auto GaussValue = [](Ld, Ld b, Ld& v) {
  Gauss(b, v);
  return true;
};
constexpr auto Modulo = [](Ld a, Ld b, Ld& v, Branch branch) { return Mod(a, b, v, branch); };

struct Entry {
  std::uint16_t code;
  OpRow row;
};

// Shorthands for the rows: name, shape, rule, jump, real and complex weight.
constexpr OpShape Fn = OpShape::Function;
constexpr OpShape In = OpShape::Infix;
constexpr OpShape Two = OpShape::TwoArg;
constexpr OpShape Many = OpShape::NArg;
constexpr OpShape Oth = OpShape::Other;

// A weight is the time the dearest engine (the tree walk) takes for the
// node at its dearest arguments, in units of about 50 ns, as
// bench/work_cost_bench measures it.
OpRow Row(const char* name, OpShape shape, OpRule rule, OpJump jump = OpJump::None, std::uint16_t costReal = 1,
          std::uint16_t costComplex = 1) {
  return OpRow{name, shape, rule, jump, false, costReal, costComplex};
}

OpRow Control(const char* name, OpShape shape, std::uint16_t cost = 1) {
  return OpRow{name, shape, nullptr, OpJump::None, true, cost, cost};
}

std::array<OpRow, 256> BuildTable() {
  const Entry entries[] = {
        {OpEither, Control("EITHER", Oth).Real(SelectOp<EitherRule>)},
        {OpMul, Row("*", In, [](O o) { return CMultiply(o.complexMode, o.L, o.R, o.v); }, OpJump::None, 2, 6)
                    .Real(InlineKernelOp<[](Ld a, Ld b, Ld& v) { return RMultiply(a, b, v); }, EmitMultiply>)},
        {OpAdd, Row("+", In, [](O o) {
             o.v = {o.L.re + o.R.re, o.L.im + o.R.im};
             return true;
         }).Real(InlineKernelOp<[](Ld a, Ld b, Ld& v) {
             v = a + b;
             return true;
         }, EmitAdd, WholeSide::None, ZeroSign::HiddenBesideNonzero>)},
        {OpSub, Row("-", In, [](O o) {
             o.v = {o.L.re - o.R.re, o.L.im - o.R.im};
             return true;
         }).Real(InlineKernelOp<[](Ld a, Ld b, Ld& v) {
             v = a - b;
             return true;
         }, EmitSub, WholeSide::None, ZeroSign::HiddenBesideNonzero>)},
        {OpDiv, Row("/", In, &RealOrComplex<Divide, [](O o) { return CDivideComplex(o.L, o.R, o.v); }>,
                    OpJump::SmallDivisor, 2, 4)
                    .Real(InlineKernelOp<Divide, EmitDivide, WholeSide::None, ZeroSign::Hidden>)},
        {OpPow, Row("^", In, [](O o) {
             // Real mode: whole exponents from 0 up by RealIntPower, as POWER.
             std::int32_t n;
             if (!o.complexMode && IsNearInteger(o.R.re, o.R.im, n) && n >= 0) return RealIntPower(n, o.L.re, o.v.re);
             return CPower(o.complexMode, o.L, o.R, o.v);
         }, OpJump::None, 32, 50)
                    .Real(InlineKernelOp<[](Ld a, Ld b, Ld& v) { return RealPowValue(a, b, v); }, EmitPower,
                                         WholeSide::Right>)},
        {OpBar, Row("|", In, nullptr)},
        {OpArctan, Row("ARCTAN", Fn, [](O o) { return CArctan(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                       .Real(KernelOp<[](Ld, Ld b, Ld& v) {
                           v = atanl(b);
                           return true;
                       }>)},
        {OpTan, Row("TAN", Fn, [](O o) { return CTan(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)
                    .Real(KernelOp<[](Ld, Ld b, Ld& v, Branch branch) { return RTan(b, v, branch); }>)},
        {OpCos, Row("COS", Fn, [](O o) { return CCos(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                    .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RCos(b, v); }>)},
        {OpExp, Row("EXP", Fn, [](O o) { return CExp(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                    .Real(LibraryKernelOp<[](Ld, Ld b, Ld& v) { return RExp(b, v); }, [](Ld x) { return expl(x); },
                                            LibraryExponent>)},
        {OpFact, Row("FACT", Fn, &RealRule<Factorial>, OpJump::RealNegative, 15, 15).Real(KernelOp<Factorial>)},
        {OpInt, Row("INT", Fn, &RealRule<WholePart>, OpJump::Always, 3, 3).Real(InlineKernelOp<WholePart, EmitInt>)},
        {OpSinh, Row("SINH", Fn, [](O o) { return CSinh(o.complexMode, o.R, o.v); }, OpJump::None, 10, 25)
                     .Real(LibraryKernelOp<[](Ld, Ld b, Ld& v) { return RSinh(b, v); }, [](Ld x) { return sinhl(x); },
                                            LibraryExponent>)},
        {OpCosh, Row("COSH", Fn, [](O o) { return CCosh(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                     .Real(LibraryKernelOp<[](Ld, Ld b, Ld& v) { return RCosh(b, v); }, [](Ld x) { return coshl(x); },
                                            LibraryExponent>)},
        {OpTanh, Row("TANH", Fn, [](O o) { return CTanh(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                     .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RTanh(b, v); }>)},
        {OpArccos, Row("ARCCOS", Fn, [](O o) {
             if (const ComplexLd* x = ReciprocalOperand(o.node))
                 return CArcsec(o.complexMode, *x, o.v);
             return CArccos(o.complexMode, o.R, o.v);
         }, OpJump::None, 6, 25)
                       .Real(ReciprocalKernelOp<[](Ld, Ld b, Ld& v) { return RArccos(b, v); }, [](Ld a, Ld, Ld& v) {
                           return RealPart(v, [&](ComplexLd& out) { return CArcsec(false, {a, 0.0L}, out); });
                       }>)},
        {OpLn, Row("LN", Fn, [](O o) { return CLn(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                   .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RLn(b, 0.0L, v); }>)},
        {OpAbs, Row("ABS", Fn, [](O o) {
             const long double m2 = Mod2(o.R);
             o.v.re = m2 < TinyEps ? 0.0L : (o.R.im == 0 ? fabsl(o.R.re) : hypotl(o.R.re, o.R.im));
             return true;
         }).Real(InlineKernelOp<[](Ld, Ld b, Ld& v) {
             v = b * b < TinyEps ? 0.0L : fabsl(b);
             return true;
         }, EmitAbs>)},
        {OpArcsin, Row("ARCSIN", Fn, [](O o) {
             if (const ComplexLd* x = ReciprocalOperand(o.node))
                 return CArccsc(o.complexMode, *x, o.v);
             return CArcsin(o.complexMode, o.R, o.v);
         }, OpJump::None, 6, 25)
                       .Real(ReciprocalKernelOp<[](Ld, Ld b, Ld& v) { return RArcsin(b, v); }, [](Ld a, Ld, Ld& v) {
                           return RealPart(v, [&](ComplexLd& out) { return CArccsc(false, {a, 0.0L}, out); });
                       }>)},
        {OpSin, Row("SIN", Fn, [](O o) { return CSin(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                    .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RSin(b, v); }>)},
        {OpSec, Row("SEC", Fn, [](O o) { return CSec(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)
                    .Real(KernelOp<[](Ld, Ld b, Ld& v, Branch branch) { return RSec(b, v, branch); }>)},
        {OpCsc, Row("CSC", Fn, [](O o) { return CCsc(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)
                    .Real(KernelOp<[](Ld, Ld b, Ld& v, Branch branch) { return RCsc(b, v, branch); }>)},
        {OpCot, Row("COT", Fn, [](O o) { return CCot(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)
                    .Real(KernelOp<[](Ld, Ld b, Ld& v, Branch branch) { return RCot(b, v, branch); }>)},
        {OpNeg, Row("NEG", Fn, nullptr)},
        {OpArg, Row("ARG", Fn, [](O o) {
             o.v.re = PolarAngle(o.R.re, o.R.im);
             return true;
         }, OpJump::None, 12, 12).Real(KernelOp<[](Ld, Ld b, Ld& v) {
             v = PolarAngle(b, 0.0L);
             return true;
         }>)},
        {OpSgn, Row("SGN", Fn, [](O o) {
             Sgn(o.complexMode, o.R, o.v, o.branch);
             return true;
         }, OpJump::RealMode, 2, 1).Real(InlineKernelOp<[](Ld, Ld b, Ld& v, Branch branch) {
             RealPart(v, [&](ComplexLd& out) { return Sgn(false, {b, 0.0L}, out, branch); });
             return true;
         }, EmitSign>)},
        {OpFrac, Row("FRAC", Fn, &RealRule<FractionalPart>, OpJump::Always, 3, 2)
                     .Real(InlineKernelOp<FractionalPart, EmitFrac>)},
        {OpLog, Row("LOG", Fn, [](O o) { return CLog(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                    .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RLog(b, v); }>)},
        {OpIter, Control("ITER", Two).Real(RealIterForm)},
        {OpRoot, Row("ROOT", Two, [](O o) {
             std::int32_t n = 0;
             return IsNearInteger(o.L.re, o.L.im, n) && CRoot(o.complexMode, n, o.R, o.v);
         }, OpJump::None, 14, 35).Real(KernelOp<[](Ld a, Ld b, Ld& v) {
             std::int32_t n = 0;
             return IsNearInteger(a, 0.0L, n) &&
                    RealPart(v, [&](ComplexLd& out) { return CRoot(false, n, {b, 0.0L}, out); });
         }>)},
        {OpMax, Row("MAX", Many, &RealRule<Larger>).Real(InlineKernelOp<Larger, EmitMax>)},
        {OpMin, Row("MIN", Many, &RealRule<Smaller>).Real(InlineKernelOp<Smaller, EmitMin>)},
        {OpSech, Row("SECH", Fn, [](O o) { return CSech(o.complexMode, o.R, o.v); }, OpJump::None, 10, 25)
                     .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RSech(b, v); }>)},
        {OpCoth, Row("COTH", Fn, [](O o) { return CCoth(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)
                     .Real(KernelOp<[](Ld, Ld b, Ld& v, Branch branch) { return RCoth(b, v, branch); }>)},
        {OpCsch, Row("CSCH", Fn, [](O o) { return CCsch(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)
                     .Real(KernelOp<[](Ld, Ld b, Ld& v, Branch branch) { return RCsch(b, v, branch); }>)},
        {OpPower, Row("POWER", Two, [](O o) {
             // POWER(n, MOD(a, m)) is the modular power of a.
             std::int32_t n = 0;
             if (!IsNearInteger(o.L.re, o.L.im, n))
                 return false;
             const ExprNode* mod = o.node.right.get();
             if (mod != nullptr && mod->code == OpMod) {
                 if (!mod->left || !mod->right)
                     return false;
                 return ModPower(n, mod->left->value, mod->right->value, o.v.re);
             }
             if (o.complexMode)
                 return CIntPower(true, n, o.R, o.v);
             return RealIntPower(n, o.R.re, o.v.re);
         }, OpJump::None, 21, 30).Real(DecliningKernelOp<[](Ld a, Ld b, Ld& v) { return RealPower(a, b, v); },
                                                       WholeSide::Left, [](const ExprNode& n) {
                                                           // The modular power reads the MOD's operands.
                                                           return n.right && n.right->code == OpMod;
                                                       }>)},
        {OpBinom, Control("BINOM", Two)},
        {OpSum, Control("SUM", In).Real(RealSumForm)},
        {OpProd, Control("PROD", In).Real(RealProductForm)},
        {OpRand, Row("RAND", Fn, &RealRule<RandomDraw>).Real(RandomKernelOp<RandomDraw>)},
        {OpErf, Row("ERF", Fn, &RealRule<ErrorFunction>, OpJump::None, 35, 35).Real(KernelOp<ErrorFunction>)},
        {OpHvs, Row("HVS", Fn, &RealRule<Heaviside>, OpJump::Always).Real(InlineKernelOp<Heaviside, EmitHeaviside>)},
        {OpIfPos, Control("IFPOS", Two).Real(SelectOp<IfPosRule>)},
        {OpZeta, Row("ZETA", Fn, &RealRule<ZetaValue>, OpJump::None, 700, 700).Real(KernelOp<ZetaValue>)},
        {OpGamma, Row("GAMMA", Fn, [](O o) { return CGamma(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealBelowOne,
                      15, 30)
                      .Real(KernelOp<[](Ld, Ld b, Ld& v, Branch branch) { return RGamma(b, v, branch); }>)},
        {OpCis, Row("CIS", Fn, [](O o) { return CCis(o.complexMode, o.R, o.v); }, OpJump::None, 10, 25)},
        {OpRe, Row("RE", Fn, [](O o) {
             o.v = {o.R.re, 0.0L};
             return true;
         }).Real(KernelOp<[](Ld, Ld b, Ld& v) {
             v = b;
             return true;
         }>)},
        {OpIm, Row("IM", Fn, [](O o) {
             o.v = {o.R.im, 0.0L};
             return true;
         }).Real(KernelOp<[](Ld, Ld, Ld& v) {
             v = 0.0L;
             return true;
         }>)},
        // In real mode the conjugate's imaginary part is -0: no real form.
        {OpConj, Row("CONJ", Fn, [](O o) {
             o.v = {o.R.re, -o.R.im};
             return true;
         })},
        {OpGauss, Row("GAUSS", Fn, &RealRule<GaussValue>, OpJump::None, 6, 6).Real(KernelOp<GaussValue>)},
        {OpNinf, Row("NINF", Fn, nullptr)},
        {OpPinf, Row("PINF", Fn, nullptr)},
        {OpChi, Row("CHI", Fn, nullptr)},
        {OpJoin, Control(nullptr, Many).Real(SelectOp<JoinRule>)},
        {OpJoinT, Control(nullptr, Oth).Real(SelectOp<JoinTRule>)},
        {OpNorm, Row("ABS", Many, [](O o) {
             o.v.re = hypotl(o.L.re, o.R.re);
             return true;
         }, OpJump::None, 2, 2).Real(KernelOp<[](Ld a, Ld b, Ld& v) {
             v = hypotl(a, b);
             return true;
         }>)},
        {OpArg2, Row("ARG", Two, [](O o) {
             o.v.re = PolarAngle(o.L.re, o.R.re);
             return true;
         }, OpJump::None, 12, 12).Real(KernelOp<[](Ld a, Ld b, Ld& v) {
             v = PolarAngle(a, b);
             return true;
         }>)},
        {OpMaxDeriv, Control("DMAX", Many).Real(SelectOp<MaxSlopeRule>)},
        {OpMinDeriv, Control("DMIN", Many).Real(SelectOp<MinSlopeRule>)},
        {OpFloor, Row("FLOOR", Fn, &RealRule<FloorValue>, OpJump::Always, 1, 2).Real(InlineKernelOp<FloorValue, EmitFloor>)},
        {OpCeil, Row("CEIL", Fn, &RealRule<CeilValue>, OpJump::Always, 2, 2).Real(InlineKernelOp<CeilValue, EmitCeil>)},
        {OpIterDeriv, Control("DITER", Oth)},
        {OpPeriodic, Control("PERIODIC", Oth)},
        {OpMod, Row("MOD", Many, &RealRule<Modulo>, OpJump::Always, 6, 7).Real(KernelOp<Modulo>)},
        {OpGcd, Row("GCD", Many, &RealRule<RealGcd>, OpJump::Always, 12, 12).Real(KernelOp<RealGcd>)},
        {OpArgsinh, Row("ARGSINH", Fn, [](O o) { return CArgsinh(o.complexMode, o.R, o.v); }, OpJump::None, 10, 60)
                        .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RArgsinh(b, v); }>)},
        {OpArgcosh, Row("ARGCOSH", Fn, [](O o) {
             if (const ComplexLd* x = ReciprocalOperand(o.node))
                 return CArgsech(o.complexMode, *x, o.v);
             return CArgcosh(o.complexMode, o.R, o.v);
         }, OpJump::None, 10, 60)
                        .Real(ReciprocalKernelOp<[](Ld, Ld b, Ld& v) { return RArgcosh(b, v); }, [](Ld a, Ld, Ld& v) {
                            return RealPart(v, [&](ComplexLd& out) { return CArgsech(false, {a, 0.0L}, out); });
                        }>)},
        {OpArgtanh, Row("ARGTANH", Fn, [](O o) { return CArgtanh(o.complexMode, o.R, o.v); }, OpJump::None, 10, 25)
                        .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RArgtanh(b, v); }>)},
        {OpArgcoth, Row("ARGCOTH", Fn, [](O o) { return CArgcoth(o.complexMode, o.R, o.v); }, OpJump::None, 10, 25)
                        .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RArgcoth(b, v); }>)},
        {OpArccot, Row("ARCCOT", Fn, [](O o) { return CArccot(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                       .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RArccot(b, v); }>)},
        {OpLogBase, Row("LOG", Two, nullptr)},
        {OpArcsec, Row("ARCSEC", Fn, nullptr)},
        {OpArccsc, Row("ARCCSC", Fn, nullptr)},
        {OpArgsech, Row("ARGSECH", Fn, nullptr)},
        {OpArgcsch, Row("ARGCSCH", Fn, nullptr)},
        {OpSumBinder, Row("BIND", In, nullptr)},
        {OpSumBounds, Row("RANGE", In, nullptr)},
        {OpStepSlope, Row(nullptr, Oth, [](O o) { return StepDerivative(o.R.re, o.node.fnCode, o.v); })
                          .Real(KernelOp<[](Ld, Ld b, Ld& v, const ExprNode& node) {
                              return RealPart(v, [&](ComplexLd& out) { return StepDerivative(b, node.fnCode, out); });
                          }>)},
        {OpPi, Row("PI", Fn, nullptr)},
        {OpPhi, Row("PHI", Fn, nullptr)},
        {OpSqrt, Row("SQRT", Fn, [](O o) { return CSqrt(o.complexMode, o.R, o.v); }, OpJump::None, 1, 25)
                     .Real(InlineKernelOp<[](Ld, Ld b, Ld& v) {
                         if (b >= 0) {
                             v = sqrtl(b);
                             return true;
                         }
                         return RealPart(v, [&](ComplexLd& out) { return RSqrt(b, out); });
                     }, EmitSqrt>)},
        {OpSquare, Row("SQ", Fn, [](O o) { return CMultiply(o.complexMode, o.R, o.R, o.v); }, OpJump::None, 2, 6)
                       .Real(InlineKernelOp<[](Ld, Ld b, Ld& v) { return RMultiply(b, b, v); }, EmitSquare>)},
        {OpDeg, Row("DEG", Fn, nullptr)},
    };
  std::array<OpRow, 256> table{};
  for (const Entry& e : entries) table[e.code] = e.row;
  return table;
}

}  // namespace

const OpRow& OperatorRow(std::uint16_t code) {
  static const std::array<OpRow, 256> table = BuildTable();
  static const OpRow none{};
  return code < table.size() ? table[code] : none;
}
