// The table of operators: every rule here calls the math library
// (ComplexFunctions, SpecialFunctions); the evaluator adds the walk, the
// operands' failures, the work count and jump detection.

#include "math/Operators.h"

#include <array>
#include <cmath>

#include "math/ComplexFunctions.h"
#include "math/Constants.h"
#include "math/Geometry.h"
#include "math/NumberFormat.h"
#include "math/Random.h"
#include "math/SpecialFunctions.h"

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

OpRow Row(const char* name, OpShape shape, OpRule rule, OpJump jump = OpJump::None, std::uint16_t costReal = 1,
          std::uint16_t costComplex = 1) {
  return OpRow{name, shape, rule, jump, false, costReal, costComplex};
}

OpRow Control(const char* name, OpShape shape, std::uint16_t cost = 1) {
  return OpRow{name, shape, nullptr, OpJump::None, true, cost, cost};
}

std::array<OpRow, 256> BuildTable() {
  const Entry entries[] = {
        {OpEither, Control("EITHER", Oth)},
        {OpMul, Row("*", In, [](O o) { return CMultiply(o.complexMode, o.L, o.R, o.v); }, OpJump::None, 2, 6)},
        {OpAdd, Row("+", In, [](O o) {
             o.v = {o.L.re + o.R.re, o.L.im + o.R.im};
             return true;
         })},
        {OpSub, Row("-", In, [](O o) {
             o.v = {o.L.re - o.R.re, o.L.im - o.R.im};
             return true;
         })},
        {OpDiv, Row("/", In, [](O o) {
             if (o.complexMode)
                 return CDivideComplex(o.L, o.R, o.v);
             return CDivide(o.L.re, o.R.re, o.v.re, o.branch);
         }, OpJump::SmallDivisor, 2, 4)},
        {OpPow, Row("^", In, [](O o) { return CPower(o.complexMode, o.L, o.R, o.v); }, OpJump::None, 16, 50)},
        {OpBar, Row("|", In, nullptr)},
        {OpArctan, Row("ARCTAN", Fn, [](O o) { return CArctan(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)},
        {OpTan, Row("TAN", Fn, [](O o) { return CTan(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)},
        {OpCos, Row("COS", Fn, [](O o) { return CCos(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)},
        {OpExp, Row("EXP", Fn, [](O o) { return CExp(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)},
        {OpFact, Row("FACT", Fn, [](O o) { return Fact(o.R.re, o.v.re, o.branch); }, OpJump::RealNegative, 35, 75)},
        {OpInt, Row("INT", Fn, [](O o) {
             Int(o.R.re, o.v.re, o.branch);
             return true;
         }, OpJump::Always)},
        {OpSinh, Row("SINH", Fn, [](O o) { return CSinh(o.complexMode, o.R, o.v); }, OpJump::None, 10, 25)},
        {OpCosh, Row("COSH", Fn, [](O o) { return CCosh(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)},
        {OpTanh, Row("TANH", Fn, [](O o) { return CTanh(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)},
        {OpArccos, Row("ARCCOS", Fn, [](O o) {
             if (const ComplexLd* x = ReciprocalOperand(o.node))
                 return CArcsec(o.complexMode, *x, o.v);
             return CArccos(o.complexMode, o.R, o.v);
         }, OpJump::None, 6, 25)},
        {OpLn, Row("LN", Fn, [](O o) { return CLn(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)},
        {OpAbs, Row("ABS", Fn, [](O o) {
             const long double m2 = Mod2(o.R);
             o.v.re = m2 < TinyEps ? 0.0L : (o.R.im == 0 ? fabsl(o.R.re) : hypotl(o.R.re, o.R.im));
             return true;
         })},
        {OpArcsin, Row("ARCSIN", Fn, [](O o) {
             if (const ComplexLd* x = ReciprocalOperand(o.node))
                 return CArccsc(o.complexMode, *x, o.v);
             return CArcsin(o.complexMode, o.R, o.v);
         }, OpJump::None, 6, 25)},
        {OpSin, Row("SIN", Fn, [](O o) { return CSin(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)},
        {OpSec, Row("SEC", Fn, [](O o) { return CSec(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)},
        {OpCsc, Row("CSC", Fn, [](O o) { return CCsc(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)},
        {OpCot, Row("COT", Fn, [](O o) { return CCot(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)},
        {OpNeg, Row("NEG", Fn, nullptr)},
        {OpArg, Row("ARG", Fn, [](O o) {
             o.v.re = PolarAngle(o.R.re, o.R.im);
             return true;
         }, OpJump::None, 12, 12)},
        {OpSgn, Row("SGN", Fn, [](O o) {
             Sgn(o.complexMode, o.R, o.v, o.branch);
             return true;
         }, OpJump::RealMode)},
        {OpFrac, Row("FRAC", Fn, [](O o) {
             Frac(o.R.re, o.v.re, o.branch);
             return true;
         }, OpJump::Always)},
        {OpLog, Row("LOG", Fn, [](O o) { return CLog(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)},
        {OpIter, Control("ITER", Two)},
        {OpRoot, Row("ROOT", Two, [](O o) {
             std::int32_t n = 0;
             return IsNearInteger(o.L.re, o.L.im, n) && CRoot(o.complexMode, n, o.R, o.v);
         }, OpJump::None, 14, 35)},
        {OpMax, Row("MAX", Many, [](O o) {
             o.v.re = Max(o.L.re, o.R.re);
             return true;
         })},
        {OpMin, Row("MIN", Many, [](O o) {
             o.v.re = Min(o.L.re, o.R.re);
             return true;
         })},
        {OpSech, Row("SECH", Fn, [](O o) { return CSech(o.complexMode, o.R, o.v); }, OpJump::None, 10, 25)},
        {OpCoth, Row("COTH", Fn, [](O o) { return CCoth(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)},
        {OpCsch, Row("CSCH", Fn, [](O o) { return CCsch(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealMode, 10, 25)},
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
         }, OpJump::None, 2, 6)},
        {OpBinom, Control("BINOM", Two)},
        {OpSum, Control("SUM", In)},
        {OpProd, Control("PROD", In)},
        {OpRand, Row("RAND", Fn, [](O o) {
             o.v.re = (2 * RandomLd(0.0L, 1.0L) - 1) * o.R.re;
             return true;
         })},
        {OpErf, Row("ERF", Fn, [](O o) { return Erf(o.R.re, o.v.re); }, OpJump::None, 135, 135)},
        {OpHvs, Row("HVS", Fn, [](O o) {
             Hvs(o.R.re, o.v.re, o.branch);
             return true;
         }, OpJump::Always)},
        {OpIfPos, Control("IFPOS", Two)},
        {OpZeta, Row("ZETA", Fn, [](O o) { return Zeta(o.R.re, o.v.re); }, OpJump::None, 2700, 2700)},
        {OpGamma, Row("GAMMA", Fn, [](O o) { return CGamma(o.complexMode, o.R, o.v, o.branch); }, OpJump::RealBelowOne,
                      35, 75)},
        {OpCis, Row("CIS", Fn, [](O o) { return CCis(o.complexMode, o.R, o.v); }, OpJump::None, 10, 25)},
        {OpRe, Row("RE", Fn, [](O o) {
             o.v = {o.R.re, 0.0L};
             return true;
         })},
        {OpIm, Row("IM", Fn, [](O o) {
             o.v = {o.R.im, 0.0L};
             return true;
         })},
        {OpConj, Row("CONJ", Fn, [](O o) {
             o.v = {o.R.re, -o.R.im};
             return true;
         })},
        {OpGauss, Row("GAUSS", Fn, [](O o) {
             Gauss(o.R.re, o.v.re);
             return true;
         }, OpJump::None, 6, 6)},
        {OpNinf, Row("NINF", Fn, nullptr)},
        {OpPinf, Row("PINF", Fn, nullptr)},
        {OpChi, Row("CHI", Fn, nullptr)},
        {OpJoin, Control(nullptr, Many)},
        {OpJoinT, Control(nullptr, Oth)},
        {OpNorm, Row("ABS", Many, [](O o) {
             o.v.re = hypotl(o.L.re, o.R.re);
             return true;
         })},
        {OpArg2, Row("ARG", Two, [](O o) {
             o.v.re = PolarAngle(o.L.re, o.R.re);
             return true;
         }, OpJump::None, 12, 12)},
        {OpMaxDeriv, Control("DMAX", Many)},
        {OpMinDeriv, Control("DMIN", Many)},
        {OpFloor, Row("FLOOR", Fn, [](O o) {
             Floor(o.R.re, o.v.re, o.branch);
             return true;
         }, OpJump::Always)},
        {OpCeil, Row("CEIL", Fn, [](O o) {
             Ceil(o.R.re, o.v.re, o.branch);
             return true;
         }, OpJump::Always)},
        {OpIterDeriv, Control("DITER", Oth)},
        {OpPeriodic, Control("PERIODIC", Oth)},
        {OpMod, Row("MOD", Many, [](O o) { return Mod(o.L.re, o.R.re, o.v.re, o.branch); }, OpJump::Always)},
        {OpGcd, Row("GCD", Many, [](O o) {
             const long double a = fabsl(o.L.re);
             const long double b = fabsl(o.R.re);
             if (!(a <= GcdLimit) || !(b <= GcdLimit))
                 return false;
             o.v.re = (a < GcdZeroBelow || b < GcdZeroBelow)
                          ? 0.0L
                          : GreatestCommonDivisor(RoundToInt(o.L.re), RoundToInt(o.R.re));
             o.branch = JumpInteger(o.v.re);
             return true;
         }, OpJump::Always, 12, 12)},
        {OpArgsinh, Row("ARGSINH", Fn, [](O o) { return CArgsinh(o.complexMode, o.R, o.v); }, OpJump::None, 10, 60)},
        {OpArgcosh, Row("ARGCOSH", Fn, [](O o) {
             if (const ComplexLd* x = ReciprocalOperand(o.node))
                 return CArgsech(o.complexMode, *x, o.v);
             return CArgcosh(o.complexMode, o.R, o.v);
         }, OpJump::None, 10, 60)},
        {OpArgtanh, Row("ARGTANH", Fn, [](O o) { return CArgtanh(o.complexMode, o.R, o.v); }, OpJump::None, 10, 25)},
        {OpArgcoth, Row("ARGCOTH", Fn, [](O o) { return CArgcoth(o.complexMode, o.R, o.v); }, OpJump::None, 10, 25)},
        {OpArccot, Row("ARCCOT", Fn, [](O o) { return CArccot(o.complexMode, o.R, o.v); }, OpJump::None, 6, 25)},
        {OpLogBase, Row("LOG", Two, nullptr)},
        {OpArcsec, Row("ARCSEC", Fn, nullptr)},
        {OpArccsc, Row("ARCCSC", Fn, nullptr)},
        {OpArgsech, Row("ARGSECH", Fn, nullptr)},
        {OpArgcsch, Row("ARGCSCH", Fn, nullptr)},
        {OpSumBinder, Row("BIND", In, nullptr)},
        {OpSumBounds, Row("RANGE", In, nullptr)},
        {OpStepSlope, Row(nullptr, Oth, [](O o) { return StepDerivative(o.R.re, o.node.fnCode, o.v); })},
        {OpPi, Row("PI", Fn, nullptr)},
        {OpPhi, Row("PHI", Fn, nullptr)},
        {OpSqrt, Row("SQRT", Fn, [](O o) { return CSqrt(o.complexMode, o.R, o.v); }, OpJump::None, 1, 25)},
        {OpSquare, Row("SQ", Fn, [](O o) { return CMultiply(o.complexMode, o.R, o.R, o.v); }, OpJump::None, 2, 6)},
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
