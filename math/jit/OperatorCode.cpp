// The operator rows' instructions: the common path of a kernel written as
// x87 instructions, which give its result bit for bit, with the guards that
// leave the path where the kernel would. One function a row, keyed by the
// row's operator below; the rest of the rows are compiled as calls of their
// kernels.

#include "math/jit/OperatorCode.h"

#include <cmath>

#include "math/ComplexFunctions.h"
#include "math/ExprCode.h"
#include "math/Operators.h"
#include "math/RealForm.h"

namespace jit {
namespace {

void EmitAdd(Emitter& e) { e.Arith(X87Arith::Add); }
void EmitSub(Emitter& e) { e.Arith(X87Arith::Sub); }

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
void DropOperands(Emitter& e, int count) {
  for (int k = 0; k < count; ++k) e.StoreTo(1);
}

// Whether the product of st(i) and st(j) is known when the code is made to
// stay as RMultiply keeps it: above QuickLow (twice it bounds a known range),
// at most QuickHigh, or 0 beside an operand that is not tiny.
bool ProductStays(Emitter& e, int i, int j) {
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
void KeepProduct(Emitter& e, int operands) {
  const bool zeroOnly = e.KnownWithin(0, 2 * QuickLow, QuickHigh, true);
  if (zeroOnly) {
    // Known in range but for an exact 0 (a known range holds no NaN).
    e.LoadZero();
    e.Compare(1, true);
    e.If(Cond::Equal);
  } else {
    e.Load(0);
    e.Abs();
    if (!e.KnownWithin(0, 0.0L, QuickHigh, true)) {
      e.LoadConstant(QuickHigh);
      e.Compare(1, true);
      e.BailUnless(Cond::AboveEq);  // |p| <= QuickHigh; NaN leaves
    }
    e.LoadConstant(QuickLow);
    e.Compare(1, true);
    e.Pop();
    e.If(Cond::AboveEq);  // |p| <= QuickLow
    e.LoadZero();
    e.Compare(1, true);
    e.BailUnless(Cond::Equal);
  }
  // The operands at st(operands) and, for a product of two, st(1).
  for (int k = 0; k < operands; ++k) {
    e.Load(operands - k);
    e.Abs();
    e.LoadConstant(TinyValue);
    e.Compare(1, true);
    e.Pop();
    if (k + 1 < operands) {
      e.If(Cond::Above);  // this one tiny: the next must not be
    } else {
      e.BailUnless(Cond::BelowEq);
    }
  }
  for (int k = 0; k + 1 < operands; ++k) e.EndIf();
  e.EndIf();
  if (zeroOnly)
    e.JoinInRange();
  else
    e.Join();
}

void EmitMultiply(Emitter& e) {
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

void EmitSquare(Emitter& e) {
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
void RecordAgainstKnown(Emitter& e, int known, int other, int at, bool bail) {
  if (other != 0) return e.Record(known == other ? 1 : -1);  // both signs known when the code is made
  e.LoadZero();
  e.Compare(at + 1, true);  // 0 > the other
  if (bail) e.BailIfComparedZero(at);
  e.RecordWhen(Cond::Above, -known, known);
}

// The quotient's sign as the record: 1 when a and b have the same. With
// zeroLeaves, b's comparison with 0 also leaves the point where b is 0 (a
// quotient that fails), and past it b is known not to be 0.
void RecordQuotientSign(Emitter& e, bool zeroLeaves) {
  const int a = e.KnownSign(1);
  const int b = e.KnownSign(0);
  if (b != 0) return RecordAgainstKnown(e, b, a, 1, false);
  if (a != 0) return RecordAgainstKnown(e, a, b, 0, zeroLeaves);
  e.LoadZero();
  e.Compare(2, true);  // 0 > a
  e.Flag(0, Cond::Above);
  e.LoadZero();
  e.Compare(1, true);  // 0 > b
  if (zeroLeaves) e.BailIfComparedZero(0);
  e.Flag(1, Cond::Above);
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
bool IsPlainQuotient(Emitter& e, bool zeroLeaves, PlainQuotient& q) {
  q.a = e.KnownSign(1);
  q.b = e.KnownSign(0);
  q.bailsOnZero = zeroLeaves && e.RecordWanted() && q.b == 0;
  q.jumpsNever = e.KnownWithin(0, DivisionJumpBound, HugeValue, false);
  return q.a != 0 && e.KnownWithin(1, QuickLow, QuickHigh, false) &&
         (q.bailsOnZero || e.KnownWithin(0, QuickLow, QuickHigh, false)) && e.KnownConstant(0) == nullptr;
}
// The record and the jump of a plain quotient, its divisor at st(at).
void DivisorTests(Emitter& e, const PlainQuotient& q, int at) {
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
bool DivideFirst(Emitter& e, const PlainQuotient& q) {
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
bool ConstantJoinsLast(Emitter& e, const PlainQuotient& q) {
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

// A quotient past the plain ones: how its numerator goes inline, and a
// divisor that is a known power of two, whose reciprocal's product is the
// same quotient (exact too) in a third of the time.
struct QuotientForm {
  // A numerator known to be within the quick range needs no test; one
  // known to be 0 or within it goes inline too: the edge makes 0 over any
  // divisor +0, and so does the quotient plus +0 (which changes no other
  // value), added unless the quotient's reader hides a 0's sign.
  bool numeratorKnown = false;
  bool zeroInline = false;
  bool plusZero = false;
  bool reciprocal = false;
  long double inverse = 0.0L;

  bool NumeratorInline() const { return numeratorKnown || zeroInline; }
  void Quotient(Emitter& e, X87Arith op) const {
    e.Arith(op);
    if (plusZero) {
      e.LoadZero();
      e.Arith(X87Arith::Add);
    }
  }
  // Over the numerator alone, the divisor dropped.
  void Multiply(Emitter& e) const {
    e.LoadConstant(inverse);
    Quotient(e, X87Arith::Mul);
  }
  void Divide(Emitter& e) const {
    if (!reciprocal) return Quotient(e, X87Arith::Div);
    e.Pop();
    Multiply(e);
  }
};

QuotientForm QuotientFormOf(Emitter& e) {
  QuotientForm f;
  f.numeratorKnown = e.KnownWithin(1, QuickLow, QuickHigh, false);
  f.zeroInline = !f.numeratorKnown && e.KnownWithin(1, QuickLow, QuickHigh, true);
  f.plusZero = f.zeroInline && !e.ZeroSignHidden();
  const long double* divisor = e.KnownConstant(0);
  int exponent = 0;
  f.reciprocal = divisor != nullptr && std::isfinite(*divisor) && *divisor != 0 &&
                 std::frexp(*divisor, &exponent) == (*divisor < 0 ? -0.5L : 0.5L) && exponent > -16000 &&
                 exponent < 16000;
  f.inverse = f.reciprocal ? 1 / *divisor : 0.0L;
  return f;
}

// A power of two beyond the jump bound gives the record its sign alone: it
// is not loaded at all.
bool ReciprocalBeyondTheBound(Emitter& e, const QuotientForm& f) {
  if (!f.reciprocal || !f.NumeratorInline() || !e.KnownWithin(0, DivisionJumpBound, HugeValue, false) ||
      !e.KnownWithin(0, QuickLow, QuickHigh, false))
    return false;
  const int a = e.KnownSign(1);
  const int b = f.inverse > 0 ? 1 : -1;
  e.Pop();
  if (e.RecordWanted()) RecordAgainstKnown(e, b, a, 0, false);
  e.JumpsNever();
  f.Multiply(e);
  return true;
}

// The operands' guards: the kernel's edge where one is outside the quick
// range. A divisor within it but for an exact 0, over a numerator that
// takes no test: only a 0 takes the edge, which fails there (below
// TinyValue), so no value joins from it.
void GuardedQuotient(Emitter& e, const QuotientForm& f) {
  const bool onlyZeroFails = f.NumeratorInline() && e.KnownWithin(0, QuickLow, QuickHigh, true);
  e.Edge(&DivideEdge);
  if (!f.zeroInline) e.BailUnlessMagnitude(1, QuickLow, QuickHigh, false);
  e.BailUnlessMagnitude(0, QuickLow, QuickHigh, false);
  // Past the guards nothing reads the operands again.
  f.Divide(e);
  if (onlyZeroFails)
    e.JoinInPlaceInRange();
  else
    e.JoinInPlace();
}

// CDivide: the sign as the branch number, both operands in the quick range;
// a changed sign is a jump where the divisor is small.
void EmitDivide(Emitter& e) {
  // A divisor within the quick range but for an exact 0, which the edge
  // fails: its sign's test leaves the point there, and past it the divisor
  // is known in range.
  const bool zeroLeaves =
      e.KnownWithin(0, QuickLow, QuickHigh, true) && !e.KnownWithin(0, QuickLow, QuickHigh, false);
  if (PlainQuotient q; (e.CopiedRegisterOnTop() >= 0 || e.KnownConstant(1) != nullptr) &&
                       IsPlainQuotient(e, zeroLeaves, q) && (DivideFirst(e, q) || ConstantJoinsLast(e, q)))
    return;
  const QuotientForm f = QuotientFormOf(e);
  if (ReciprocalBeyondTheBound(e, f)) return;
  if (e.RecordWanted()) RecordQuotientSign(e, zeroLeaves);  // else the next pass makes it again
  if (e.KnownWithin(0, DivisionJumpBound, HugeValue, false)) {
    e.JumpsNever();  // b never within the bound
  } else {
    e.JumpsWhenBelow(0, DivisionJumpBound);
  }
  if (f.NumeratorInline() && e.KnownWithin(0, QuickLow, QuickHigh, false)) return f.Divide(e);
  GuardedQuotient(e, f);
}

// x^y: a whole y takes the integer power (as the kernel does), inline for
// small exponents and plain bases, else the whole kernel out of line.
int PowerEdge(const long double* a, const long double* b, long double* v, const RealStep* step) {
  std::int32_t branch = 0;
  std::uint8_t bits = 0;
  *v = step->op->call(a, b, &branch, &bits, step);
  return bits & 1;
}

void EmitPower(Emitter& e) {
  e.Edge(&PowerEdge);
  if (e.WholePowerOf()) return e.JoinInPlace();
  e.Join();
  DropOperands(e, 2);
}

// HVS: 1 (branch 1) when b >= 0, else 0 (branch 0); every change a jump.
void EmitHeaviside(Emitter& e) {
  e.LoadZero();
  e.Exchange(1);
  e.Compare(1, true);  // b >= 0
  e.RecordWhen(Cond::AboveEq, 1, 0);
  e.JumpsAlways();
  e.LoadOne();
  e.Move(Cond::Below, 1);  // not b >= 0 (NaN too): 0
  e.StoreTo(1);
}

// SGN: -1 (branch -1) when b < 0, 1 (branch 1) when b > 0; 0 and NaN
// leave the point.
void EmitSign(Emitter& e) {
  e.LoadConstant(-1.0L);
  e.Exchange(1);  // [-1 b]
  e.LoadZero();
  e.Compare(1, true);  // 0 against b
  e.BailUnless(Cond::NotEqual);
  e.Pop();  // [-1]
  e.RecordWhen(Cond::Above, -1, 1);
  e.JumpsAlways();
  e.LoadOne();
  e.Move(Cond::Above, 1);  // 0 > b: -1
  e.StoreTo(1);
}

// [.. x] -> [.. x floorl(x)]: x rounded to the nearest whole number, less
// one when that is above x (exact, signed zeros included).
void FloorOf(Emitter& e) {
  e.Load(0);
  e.RoundToNearest();
  e.Compare(1, false);  // r > x
  e.If(Cond::Above);
  e.LoadOne();
  e.Arith(X87Arith::Sub);
  e.EndIf();
}

// FLOOR and CEIL (-floorl(-b)): the value and its whole number as the record;
// every change a jump.
void EmitFloor(Emitter& e) {
  FloorOf(e);
  e.RecordWhole(0);
  e.JumpsAlways();
  e.StoreTo(1);
}

void EmitCeil(Emitter& e) {
  e.Negate();
  FloorOf(e);
  e.Negate();
  e.RecordWhole(0);
  e.JumpsAlways();
  e.StoreTo(1);
}

// [b v] -> [b w]: -v when b < 0, else v.
void SignOfOperand(Emitter& e) {
  e.Load(0);
  e.Negate();
  e.LoadZero();
  e.Compare(3, true);  // 0 > b
  e.Exchange(1);
  e.Move(Cond::Above, 1);
  e.StoreTo(1);
}

// INT and FRAC: the whole part of |b| (the record) and what is left, signed
// as b; every change of the whole part a jump.
void EmitInt(Emitter& e) {
  e.Load(0);
  e.Abs();
  FloorOf(e);
  e.StoreTo(1);  // [b w]
  e.RecordWhole(0);
  e.JumpsAlways();
  SignOfOperand(e);
  e.StoreTo(1);
}

void EmitFrac(Emitter& e) {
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
void EmitAbs(Emitter& e) {
  e.Load(0);
  e.Square();
  e.LoadConstant(TinyEps);
  e.Compare(1, true);  // TinyEps > b*b
  e.Pop();
  e.Abs();
  e.LoadZero();
  e.Move(Cond::BelowEq, 1);  // not tiny (or NaN): |b|
  e.StoreTo(1);
}

// SQRT: the root of b >= 0, as sqrtl's; a negative b or NaN leaves the
// point (the kernel fails there).
void EmitSqrt(Emitter& e) {
  e.LoadZero();
  e.Exchange(1);
  e.Compare(1, false);  // b >= 0
  e.BailUnless(Cond::AboveEq);
  e.StoreTo(1);  // [b]
  e.Sqrt();
}

// Max: b when b > a, else a.
void EmitMax(Emitter& e) {
  e.Compare(1, false);  // b > a
  e.Move(Cond::BelowEq, 1);
  e.StoreTo(1);
}

// Min: b when b <= a, else a.
void EmitMin(Emitter& e) {
  e.Exchange(1);
  e.Compare(1, false);  // a >= b
  e.Move(Cond::AboveEq, 1);
  e.StoreTo(1);
}

struct Row {
  std::uint16_t code;
  EmitFn emit;
};
constexpr Row Rows[] = {
    {OpMul, EmitMultiply}, {OpAdd, EmitAdd},     {OpSub, EmitSub},   {OpDiv, EmitDivide}, {OpPow, EmitPower},
    {OpInt, EmitInt},      {OpAbs, EmitAbs},     {OpSgn, EmitSign},  {OpFrac, EmitFrac},  {OpMax, EmitMax},
    {OpMin, EmitMin},      {OpHvs, EmitHeaviside}, {OpFloor, EmitFloor}, {OpCeil, EmitCeil}, {OpSqrt, EmitSqrt},
    {OpSquare, EmitSquare},
};

}  // namespace

EmitFn InstructionsOf(std::uint16_t code) {
  for (const Row& r : Rows)
    if (r.code == code) return r.emit;
  return nullptr;
}

EmitFn InstructionsOf(const RealStep& step) {
  // A step whose operation is not its node's row (ARCCOS(1/x) runs ARCSEC's
  // kernel) is a call.
  const std::uint16_t code = step.node->code;
  return OperatorRow(code).real == step.op ? InstructionsOf(code) : nullptr;
}

}  // namespace jit
