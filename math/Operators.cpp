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

// Equals RoundToIntLimit, so an operand that passes this bound can be rounded to int32 without
// saturating.
constexpr long double GcdLimit = 2147483647.0L;
// A magnitude under this would round to the whole number 0, so RealGcd answers 0 itself and never
// calls GreatestCommonDivisor for it.
constexpr long double GcdZeroBelow = 0.5L;

using O = const OpOperands&;

// ARCSEC(x) and its kin compile to ARCCOS(1/x) and the like: when the
// operand has that shape, the value of x itself, so the function can avoid
// the rounding of 1/x (the quotient node has already succeeded).
const ComplexLd* ReciprocalOperand(const ExprNode& node) {
  // A one-argument function keeps its argument in right, so this is the node under the ARCCOS,
  // ARCSIN or ARGCOSH.
  const ExprNode* q = node.right.get();
  if (q == nullptr || q->code != OpDiv || !q->left || !q->right) return nullptr;
  const ExprNode& one = *q->left;
  // The numerator must be a constant exactly equal to 1. For 2/x the answer is null, and the
  // caller works from the quotient's value as usual.
  if (one.code != OpConst || !(one.value == ComplexOne)) return nullptr;
  // Points into the tree at the value from the current evaluation of x. Use it at once and do not
  // keep it: the next evaluation of that node may replace the number.
  return &q->right->value;
}

// ---- helpers of the real kernels -------------------------------------------------------

// A complex-valued rule's real mode on real operands: its real part.
template <class Rule>
[[gnu::always_inline]] inline bool RealPart(long double& v, Rule rule) {
  // v is written even when the rule fails, and then holds whatever real part the rule left (0 if
  // it wrote nothing), so callers must go by the returned flag.
  ComplexLd out{};
  const bool ok = rule(out);
  v = out.re;
  return ok;
}

// x^n, n whole, y = n as read: small exponents unrolled, negative ones
// divide first, as a complex quotient.
[[gnu::always_inline]] inline bool RealPowWhole(long double x, std::int32_t n, long double y, long double& v) {
  // Turns the run-time n into a compile-time one: for n = 3 the lambda gets a w whose type carries
  // 3 and calls WholePower<3>(x, v). The limit is inclusive here and is also WithWhole's bound, so
  // the two must stay the same constant.
  if (n >= 0 && n <= SmallPowerLimit) {
    bool ok = false;
    WithWhole<SmallPowerLimit>(n, [&](auto w) KV_INLINE_LAMBDA { ok = WholePower<decltype(w)::value>(x, v); });
    return ok;
  }
  // Reached only for n above SmallPowerLimit, where the exponent stays a run-time value.
  if (n >= 0) return RealIntPower(n, x, v);
  // Only negative n is left. CPower gets y as it was read rather than the rounded n, just as the
  // walk's rule for "^" passes its operands on unchanged.
  return RealPart(v, [&](ComplexLd& out) { return CPower(false, {x, 0.0L}, {y, 0.0L}, out); });
}

// x^y: a whole exponent takes the integer power, as CPower does.
[[gnu::always_inline]] inline bool RealPowValue(long double x, long double y, long double& v) {
  // Left unset on purpose: n is read only after IsNearInteger has returned true. So x^3 goes on
  // with n = 3, while x^0.5 goes to RPower and n is not used.
  std::int32_t n;
  if (!IsNearInteger(y, 0.0L, n)) return RPower(x, y, v);
  return RealPowWhole(x, n, y, v);
}

// POWER(n, x): n must be whole.
[[gnu::always_inline]] inline bool RealPower(long double n, long double x, long double& v) {
  std::int32_t whole;
  // A fractional n fails here, unlike in RealPowValue, which falls back to RPower. A negative
  // whole n goes to RealIntPower as well, where "^" would take CPower.
  if (!IsNearInteger(n, 0.0L, whole)) return false;
  return RealIntPower(whole, x, v);
}

// GCD of whole numbers up to 2^31 - 1; 0 when one is below a half. The
// branch number is the value.
inline bool RealGcd(long double x, long double y, long double& v, std::int32_t& branch) {
  const long double a = fabsl(x);
  const long double b = fabsl(y);
  // Written as negated comparisons so that NaN fails too: NaN <= GcdLimit is false. Infinities and
  // larger numbers fail the same way, leaving v and branch as they were.
  if (!(a <= GcdLimit) || !(b <= GcdLimit)) return false;
  // The operands are rounded, not required to be whole: 12.4 and 18 become 12 and 18 and give 6,
  // while 0.3 and 18 give 0. The signed values are passed on; a and b serve only the range tests.
  v = (a < GcdZeroBelow || b < GcdZeroBelow) ? 0.0L : GreatestCommonDivisor(RoundToInt(x), RoundToInt(y));
  // Storing the result as the branch number makes every change of the GCD count as a jump, since
  // the row uses OpJump::Always.
  branch = JumpInteger(v);
  return true;
}

// A kernel whose real form leaves some nodes to the walk.
template <auto K, WholeSide Side, auto Declines>
inline constexpr RealOp DecliningKernelOp = [] {
  // Starts from the op that KernelOp-style rows use and adds only the test on the node. The result
  // is a static constant because OpRow::Real keeps its address, so the op has to outlive the
  // table.
  RealOp op = MakeKernelOp<K, Side>(nullptr);
  op.declines = Declines;
  return op;
}();

using Ld = long double;

// Below 2^LibraryExponent in magnitude (within ExpLimit) the real EXP, SINH
// and COSH are the C library's expl, sinhl and coshl.
constexpr int LibraryExponent = 12;
// The literal spells out 2^LibraryExponent (4096), so change both together. If the library range
// went past ExpLimit, the direct expl, sinhl and coshl calls would cover arguments that lie
// outside that limit.
static_assert(0x1p12L <= ExpLimit);
using Branch = std::int32_t&;

// ---- choices of pieces -------------------------------------------------------------------

constexpr int NoVariable = -1;
// For choices whose test compares with zero, or which have no test, and so need no variable slot.
constexpr auto NoSlot = [](const ExprNode&) { return NoVariable; };
// Fills the test parameter for EITHER, whose kind of choice does not depend on a comparison.
constexpr SelectTest Unused{SelectTest::Zero, SelectTest::Zero, false};
// A test reads as left side, right side, strict: here 0 < test, so a test value of exactly 0 does
// not hold.
constexpr SelectTest Positive{SelectTest::Zero, SelectTest::Test, true};
// 0 <= test, so 0 holds. MaxSlopeRule uses this one with sign 1.
constexpr SelectTest NotNegative{SelectTest::Zero, SelectTest::Test, false};
// test < 0, the exact complement of NotNegative: a value of 0 falls on the other side.
// MinSlopeRule uses it with sign -1.
constexpr SelectTest Negative{SelectTest::Test, SelectTest::Zero, true};
// JOIN: the first piece while the letter is below the breakpoint; a
// letter outside the table fails the choice.
constexpr SelectTest BelowBreak{SelectTest::Var, SelectTest::Test, true};
// A negative aux becomes VarSlotCount, one past the last slot, which makes the choice fail. Passed
// through unchanged, an aux of -1 would look like NoVariable instead.
constexpr auto JoinSlot = [](const ExprNode& n) { return n.aux >= 0 ? static_cast<int>(n.aux) : VarSlotCount; };
// JOIN in T: a curve in X reused in the parameter.
constexpr auto JoinTSlot = [](const ExprNode& n) {
  // Only X is redirected to T. Other letters, and the invalid ones, are treated as in JoinSlot.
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
  // CallKernel lets K take just the parameters it needs: Larger has three, Divide adds the branch
  // number. In complex mode the imaginary parts of the operands are ignored, so FLOOR of 2.7+5i is
  // the floor of 2.7.
  return CallKernel<K>(o.L.re, o.R.re, o.v.re, o.branch, o.node);
}

// A row whose real mode is its real kernel K and whose complex mode is
// Complex.
template <auto K, auto Complex>
bool RealOrComplex(O o) {
  // Complex gets the whole operand set and decides itself whether to touch the branch number. For
  // "/" it does not, so the number from the last real evaluation stays.
  if (o.complexMode) return Complex(o);
  return RealRule<K>(o);
}

// Named rather than written in the row because it serves twice, in the walk's rule and in the fast
// real form. Sharing one kernel keeps both forms giving the same values, failures and branch
// numbers; the kernels below are shared for the same reason.
constexpr auto Divide = [](Ld a, Ld b, Ld& v, Branch branch) { return CDivide(a, b, v, branch); };
// One-argument kernels find their operand in the second parameter, matching the node's right
// child. The first is unnamed because it carries nothing for them.
constexpr auto Factorial = [](Ld, Ld b, Ld& v, Branch branch) { return Fact(b, v, branch); };
// Int returns no success flag, so this kernel cannot fail; the branch number it stores is what
// makes a step of INT visible to jump detection.
constexpr auto WholePart = [](Ld, Ld b, Ld& v, Branch branch) {
  Int(b, v, branch);
  return true;
};
// Reports a branch number like WholePart, because the fractional part drops back at the places
// where the whole part steps.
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
// Also stores a branch number, and the row's OpJump::Always makes any change of it a jump in both
// modes.
constexpr auto Heaviside = [](Ld, Ld b, Ld& v, Branch branch) {
  Hvs(b, v, branch);
  return true;
};
// Takes no branch number: the larger of two continuous values is itself continuous, so switching
// from one operand to the other is no jump.
constexpr auto Larger = [](Ld a, Ld b, Ld& v) {
  v = Max(a, b);
  return true;
};
constexpr auto Smaller = [](Ld a, Ld b, Ld& v) {
  v = Min(a, b);
  return true;
};
// Maps a draw u from 0..1 to the range -b..b: u = 0.75 with b = 4 gives (1.5 - 1) * 4 = 2.
// Repeated evaluations give new values, which is why the row uses RandomKernelOp and not the plain
// KernelOp.
constexpr auto RandomDraw = [](Ld, Ld b, Ld& v) {
  v = (2 * RandomLd(0.0L, 1.0L) - 1) * b;
  return true;
};
// Erf reports failure itself and the flag is passed on, as for Zeta below; Gauss has none to pass.
constexpr auto ErrorFunction = [](Ld, Ld b, Ld& v) { return Erf(b, v); };
constexpr auto ZetaValue = [](Ld, Ld b, Ld& v) { return Zeta(b, v); };
constexpr auto GaussValue = [](Ld, Ld b, Ld& v) {
  Gauss(b, v);
  return true;
};
// a is the number and b the modulus, in the order of MOD(a, m).
constexpr auto Modulo = [](Ld a, Ld b, Ld& v, Branch branch) { return Mod(a, b, v, branch); };

// Pairs a row with its code, so the list in BuildTable can be in any order and need not cover
// every code.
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
  // The real form stays null here. A row gets one only through a chained .Real(...), and without
  // it formulas holding the operator are walked.
  return OpRow{name, shape, rule, jump, false, costReal, costComplex};
}

// A row the evaluator must handle itself: the rule is null and control is set, which tells it
// apart from rows that merely have no rule. One weight serves both modes.
OpRow Control(const char* name, OpShape shape, std::uint16_t cost = 1) {
  return OpRow{name, shape, nullptr, OpJump::None, true, cost, cost};
}

// Lists the operators, then files each row under its code. To add an operator, add an entry with a
// rule and, where the real kernel gives the same result, a .Real form. The kernels must be static
// objects, since the rows hold only their addresses.
std::array<OpRow, 256> BuildTable() {
  // A printed name does not identify a code: ABS, ARG and LOG each appear twice, with one argument
  // and with two, and only the shape tells them apart. Rows with a null rule and no control flag,
  // such as PI or ARCSEC, supply name and shape only.
  const Entry entries[] = {
        {OpEither, Control("EITHER", Oth).Real(SelectOp<EitherRule>)},
        {OpMul, Row("*", In, [](O o) { return CMultiply(o.complexMode, o.L, o.R, o.v); }, OpJump::None, 2, 6)
                    .Real(KernelOp<[](Ld a, Ld b, Ld& v) { return RMultiply(a, b, v); }>)},
        {OpAdd, Row("+", In, [](O o) {
             o.v = {o.L.re + o.R.re, o.L.im + o.R.im};
             return true;
         }).Real(KernelOp<[](Ld a, Ld b, Ld& v) {
             // The sign of a zero operand shows only when both are zero: 3 + (-0) equals 3 + 0,
             // but -0 + -0 is -0 while 0 + -0 is 0. Hence HiddenBesideNonzero and not Hidden.
             v = a + b;
             return true;
         }, WholeSide::None, ZeroSign::HiddenBesideNonzero>)},
        {OpSub, Row("-", In, [](O o) {
             o.v = {o.L.re - o.R.re, o.L.im - o.R.im};
             return true;
         }).Real(KernelOp<[](Ld a, Ld b, Ld& v) {
             // Same reasoning as for "+": beside a nonzero operand a zero's sign is lost, but -0 -
             // 0 is -0 and 0 - 0 is 0.
             v = a - b;
             return true;
         }, WholeSide::None, ZeroSign::HiddenBesideNonzero>)},
        {OpDiv, Row("/", In, &RealOrComplex<Divide, [](O o) { return CDivideComplex(o.L, o.R, o.v); }>,
                    OpJump::SmallDivisor, 2, 4)
                    .Real(KernelOp<Divide, WholeSide::None, ZeroSign::Hidden>)},
        {OpPow, Row("^", In, [](O o) {
             // Real mode: whole exponents from 0 up by RealIntPower, as POWER.
             std::int32_t n;
             // Only v.re is written, as v.im is 0 on entry. x^3 ends here; x^-2 and x^0.5 go on to
             // CPower. RealPowValue splits the cases in the same way, so a change here needs one
             // there.
             if (!o.complexMode && IsNearInteger(o.R.re, o.R.im, n) && n >= 0) return RealIntPower(n, o.L.re, o.v.re);
             return CPower(o.complexMode, o.L, o.R, o.v);
         }, OpJump::None, 32, 50)
                    .Real(KernelOp<[](Ld a, Ld b, Ld& v) { return RealPowValue(a, b, v); },
                                         WholeSide::Right>)},
        {OpBar, Row("|", In, nullptr)},
        {OpArctan, Row("ARCTAN", Fn, [](O o) { return CArctan(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                       .Real(KernelOp<[](Ld, Ld b, Ld& v) {
                           // The arctangent exists for every real number, so there is no failure
                           // to report.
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
        {OpInt, Row("INT", Fn, &RealRule<WholePart>, OpJump::Always, 3, 3).Real(KernelOp<WholePart>)},
        {OpSinh, Row("SINH", Fn, [](O o) { return CSinh(o.complexMode, o.R, o.v); }, OpJump::None, 10, 25)
                     .Real(LibraryKernelOp<[](Ld, Ld b, Ld& v) { return RSinh(b, v); }, [](Ld x) { return sinhl(x); },
                                            LibraryExponent>)},
        {OpCosh, Row("COSH", Fn, [](O o) { return CCosh(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                     .Real(LibraryKernelOp<[](Ld, Ld b, Ld& v) { return RCosh(b, v); }, [](Ld x) { return coshl(x); },
                                            LibraryExponent>)},
        {OpTanh, Row("TANH", Fn, [](O o) { return CTanh(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                     .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RTanh(b, v); }>)},
        {OpArccos, Row("ARCCOS", Fn, [](O o) {
             // ARCSEC(3) arrives as ARCCOS(1/3). Handing 3 to CArcsec avoids computing from a
             // rounded 1/3.
             if (const ComplexLd* x = ReciprocalOperand(o.node))
                 return CArcsec(o.complexMode, *x, o.v);
             return CArccos(o.complexMode, o.R, o.v);
         }, OpJump::None, 6, 25)
                       .Real(ReciprocalKernelOp<[](Ld, Ld b, Ld& v) { return RArccos(b, v); }, [](Ld a, Ld, Ld& v) {
                           // This second kernel is for the 1/x shape and gets x itself in a, not
                           // the quotient. It makes the same choice as ReciprocalOperand does in
                           // the walk.
                           return RealPart(v, [&](ComplexLd& out) { return CArcsec(false, {a, 0.0L}, out); });
                       }>)},
        {OpLn, Row("LN", Fn, [](O o) { return CLn(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                   .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RLn(b, 0.0L, v); }>)},
        {OpAbs, Row("ABS", Fn, [](O o) {
             // The test is on the squared magnitude, so values are flattened to 0 when |x| is
             // below the square root of TinyEps.
             const long double m2 = Mod2(o.R);
             // With no imaginary part fabsl gives the exact magnitude. Otherwise hypotl is used,
             // which does not overflow on squaring large parts.
             o.v.re = m2 < TinyEps ? 0.0L : (o.R.im == 0 ? fabsl(o.R.re) : hypotl(o.R.re, o.R.im));
             return true;
         }).Real(KernelOp<[](Ld, Ld b, Ld& v) {
             // Squares b to apply the same cutoff as the rule above, so both forms turn the same
             // small values into 0.
             v = b * b < TinyEps ? 0.0L : fabsl(b);
             return true;
         }>)},
        {OpArcsin, Row("ARCSIN", Fn, [](O o) {
             // As for ARCCOS: ARCSIN(1/x) is computed from x by CArccsc.
             if (const ComplexLd* x = ReciprocalOperand(o.node))
                 return CArccsc(o.complexMode, *x, o.v);
             return CArcsin(o.complexMode, o.R, o.v);
         }, OpJump::None, 6, 25)
                       .Real(ReciprocalKernelOp<[](Ld, Ld b, Ld& v) { return RArcsin(b, v); }, [](Ld a, Ld, Ld& v) {
                           // Here too a is x itself, taken from below the quotient.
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
             // A real operand lies on the axis, so its imaginary part is given as 0.
             v = PolarAngle(b, 0.0L);
             return true;
         }>)},
        {OpSgn, Row("SGN", Fn, [](O o) {
             Sgn(o.complexMode, o.R, o.v, o.branch);
             return true;
         }, OpJump::RealMode, 2, 1).Real(KernelOp<[](Ld, Ld b, Ld& v, Branch branch) {
             // The flag from RealPart is dropped, as the rule above drops what Sgn returns, so SGN
             // succeeds in both forms.
             RealPart(v, [&](ComplexLd& out) { return Sgn(false, {b, 0.0L}, out, branch); });
             return true;
         }>)},
        {OpFrac, Row("FRAC", Fn, &RealRule<FractionalPart>, OpJump::Always, 3, 2)
                     .Real(KernelOp<FractionalPart>)},
        {OpLog, Row("LOG", Fn, [](O o) { return CLog(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)
                    .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RLog(b, v); }>)},
        {OpIter, Control("ITER", Two).Real(RealIterForm)},
        {OpRoot, Row("ROOT", Two, [](O o) {
             std::int32_t n = 0;
             // L is the index of the root and R the number under it. The && keeps CRoot from
             // running with a meaningless n: ROOT(2.5, x) fails at the first test.
             return IsNearInteger(o.L.re, o.L.im, n) && CRoot(o.complexMode, n, o.R, o.v);
         }, OpJump::None, 14, 35).Real(KernelOp<[](Ld a, Ld b, Ld& v) {
             std::int32_t n = 0;
             // Same order of tests as in the rule, with the operands' imaginary parts set to 0.
             return IsNearInteger(a, 0.0L, n) &&
                    RealPart(v, [&](ComplexLd& out) { return CRoot(false, n, {b, 0.0L}, out); });
         }>)},
        {OpMax, Row("MAX", Many, &RealRule<Larger>).Real(KernelOp<Larger>)},
        {OpMin, Row("MIN", Many, &RealRule<Smaller>).Real(KernelOp<Smaller>)},
        {OpSech, Row("SECH", Fn, [](O o) { return CSech(o.complexMode, o.R, o.v); }, OpJump::None, 10, 25)
                     .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RSech(b, v); }>)},
        {OpCoth, Row("COTH", Fn, [](O o) { return CCoth(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)
                     .Real(KernelOp<[](Ld, Ld b, Ld& v, Branch branch) { return RCoth(b, v, branch); }>)},
        {OpCsch, Row("CSCH", Fn, [](O o) { return CCsch(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)
                     .Real(KernelOp<[](Ld, Ld b, Ld& v, Branch branch) { return RCsch(b, v, branch); }>)},
        {OpPower, Row("POWER", Two, [](O o) {
             // POWER(n, MOD(a, m)) is the modular power of a.
             std::int32_t n = 0;
             // Checked before the modular case, so the exponent must be whole there too.
             if (!IsNearInteger(o.L.re, o.L.im, n))
                 return false;
             const ExprNode* mod = o.node.right.get();
             // The value of the MOD node is bypassed in favour of its two operands: POWER(3,
             // MOD(2, 5)) gives 2^3 mod 5 = 3, where raising the node's value 2 would give 8. A
             // real kernel sees only values and not this shape, so the row's real form declines
             // such nodes.
             if (mod != nullptr && mod->code == OpMod) {
                 if (!mod->left || !mod->right)
                     return false;
                 return ModPower(n, mod->left->value, mod->right->value, o.v.re);
             }
             // Past this point the second operand is an ordinary base, raised to n in the current
             // mode.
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
        {OpHvs, Row("HVS", Fn, &RealRule<Heaviside>, OpJump::Always).Real(KernelOp<Heaviside>)},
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
             // The operand is real in this form, so the answer is 0 whatever its value.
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
             // ABS with two arguments is the length of the vector they form: ABS(3, 4) is 5. Only
             // the real parts count, in complex mode too.
             o.v.re = hypotl(o.L.re, o.R.re);
             return true;
         }, OpJump::None, 2, 2).Real(KernelOp<[](Ld a, Ld b, Ld& v) {
             v = hypotl(a, b);
             return true;
         }>)},
        {OpArg2, Row("ARG", Two, [](O o) {
             // The two arguments are the coordinates of a point, whereas the one-argument ARG
             // takes them from the parts of a single complex number.
             o.v.re = PolarAngle(o.L.re, o.R.re);
             return true;
         }, OpJump::None, 12, 12).Real(KernelOp<[](Ld a, Ld b, Ld& v) {
             v = PolarAngle(a, b);
             return true;
         }>)},
        {OpMaxDeriv, Control("DMAX", Many).Real(SelectOp<MaxSlopeRule>)},
        {OpMinDeriv, Control("DMIN", Many).Real(SelectOp<MinSlopeRule>)},
        {OpFloor, Row("FLOOR", Fn, &RealRule<FloorValue>, OpJump::Always, 1, 2).Real(KernelOp<FloorValue>)},
        {OpCeil, Row("CEIL", Fn, &RealRule<CeilValue>, OpJump::Always, 2, 2).Real(KernelOp<CeilValue>)},
        {OpIterDeriv, Control("DITER", Oth)},
        {OpPeriodic, Control("PERIODIC", Oth)},
        {OpMod, Row("MOD", Many, &RealRule<Modulo>, OpJump::Always, 6, 7).Real(KernelOp<Modulo>)},
        {OpGcd, Row("GCD", Many, &RealRule<RealGcd>, OpJump::Always, 12, 12).Real(KernelOp<RealGcd>)},
        {OpArgsinh, Row("ARGSINH", Fn, [](O o) { return CArgsinh(o.complexMode, o.R, o.v); }, OpJump::None, 10, 60)
                        .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RArgsinh(b, v); }>)},
        {OpArgcosh, Row("ARGCOSH", Fn, [](O o) {
             // ARGSECH(x) arrives as ARGCOSH(1/x) and is computed from x, as with ARCCOS and
             // ARCSIN.
             if (const ComplexLd* x = ReciprocalOperand(o.node))
                 return CArgsech(o.complexMode, *x, o.v);
             return CArgcosh(o.complexMode, o.R, o.v);
         }, OpJump::None, 10, 60)
                        .Real(ReciprocalKernelOp<[](Ld, Ld b, Ld& v) { return RArgcosh(b, v); }, [](Ld a, Ld, Ld& v) {
                            // Works on x in a; the kernel before it handles any other argument.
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
                              // Takes the node in place of a branch number, because fnCode selects
                              // what StepDerivative computes and the operand's value alone does
                              // not tell.
                              return RealPart(v, [&](ComplexLd& out) { return StepDerivative(b, node.fnCode, out); });
                          }>)},
        {OpPi, Row("PI", Fn, nullptr)},
        {OpPhi, Row("PHI", Fn, nullptr)},
        {OpSqrt, Row("SQRT", Fn, [](O o) { return CSqrt(o.complexMode, o.R, o.v); }, OpJump::None, 1, 25)
                     .Real(KernelOp<[](Ld, Ld b, Ld& v) {
                         // The usual case avoids the complex route. NaN fails this comparison as
                         // well and goes to RSqrt along with the negative numbers.
                         if (b >= 0) {
                             v = sqrtl(b);
                             return true;
                         }
                         // RSqrt decides whether a negative operand fails; on success only the
                         // real part of its result is kept.
                         return RealPart(v, [&](ComplexLd& out) { return RSqrt(b, out); });
                     }>)},
        {OpSquare, Row("SQ", Fn, [](O o) { return CMultiply(o.complexMode, o.R, o.R, o.v); }, OpJump::None, 2, 6)
                       .Real(KernelOp<[](Ld, Ld b, Ld& v) { return RMultiply(b, b, v); }>)},
        {OpDeg, Row("DEG", Fn, nullptr)},
    };
  // Value-initialised, so a code with no entry keeps a default row: null name, null rule, no real
  // form and weight 1.
  std::array<OpRow, 256> table{};
  // The index is not checked, so codes in the list must be below 256. If a code were listed twice,
  // the later entry would win.
  for (const Entry& e : entries) table[e.code] = e.row;
  return table;
}

}  // namespace

// Builds the table on the first call; later calls only index it. The returned reference stays
// valid for the rest of the program, so callers may keep it.
const OpRow& OperatorRow(std::uint16_t code) {
  static const std::array<OpRow, 256> table = BuildTable();
  // Gives codes of 256 and above a real object to refer to, so callers need no null check on the
  // row, only on its name, rule and real fields.
  static const OpRow none{};
  return code < table.size() ? table[code] : none;
}
