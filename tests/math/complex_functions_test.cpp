/*
 * Checks the guarded arithmetic and the elementary functions in real and complex mode. The
 * functions report success as a bool and write their value through a reference; where they also
 * have a mode flag, it comes first, true meaning complex. Refused input often leaves a definite
 * fallback value, and several tests pin that down as well. General complex results are compared
 * with std::complex through ExpectNear, while guard and limit values are compared exactly. The
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "math/ComplexFunctions.h"
#include "math/Constants.h"

namespace {

constexpr double Rel = 1e-13;

void ExpectNear(ComplexLd got, ComplexLd want, const char* what) {
  // Both parts are measured against the size of the whole value, and never against less than 1. A
  // part that should be 0, such as the real part of sqrt(-4), may then carry a rounding error.
  const long double scale = std::max<long double>(1, Abs1(want));
  EXPECT_NEAR(static_cast<double>(got.re / scale), static_cast<double>(want.re / scale), Rel) << what;
  EXPECT_NEAR(static_cast<double>(got.im / scale), static_cast<double>(want.im / scale), Rel) << what;
}

ComplexLd C(std::complex<long double> z) { return {z.real(), z.imag()}; }

TEST(ComplexLibrary, RealDivisionGuards) {
  long double out;
  int32_t sign;
  // sign receives the sign of the quotient, not of an operand: 1 for -6/-3 and -1 for 6/-3.
  EXPECT_TRUE(CDivide(-6, -3, out, sign));
  EXPECT_EQ(out, 2.0L);
  EXPECT_EQ(sign, 1);
  EXPECT_TRUE(CDivide(6, -3, out, sign));
  EXPECT_EQ(sign, -1);
  EXPECT_FALSE(CDivide(1, 0, out, sign));
  EXPECT_EQ(out, 1.0L);
  // Operands out of range are refused: a divisor under TinyValue, a dividend over HugeValue. A
  // quotient out of range is no failure; it is clamped to HugeValue with its sign, or becomes 0,
  // as the last two calls show.
  EXPECT_FALSE(CDivide(1, TinyValue / 2, out, sign));
  EXPECT_FALSE(CDivide(HugeValue * 2, 1, out, sign));
  EXPECT_TRUE(CDivide(-HugeValue, 1e-100L, out, sign));
  EXPECT_EQ(out, -HugeValue);  // clamped
  EXPECT_TRUE(CDivide(TinyValue, 1e100L, out, sign));
  EXPECT_EQ(out, 0.0L);
}

TEST(ComplexLibrary, ComplexDivisionIsExactForSmallDivisors) {
  ComplexLd out;
  // The square of this divisor is 1e-18, smaller than the 1e-17 refused below, so the guard has to
  // look at the divisor and not at its squared size.
  ASSERT_TRUE(CDivideComplex(ComplexOne, {1e-9L, 0}, out));
  EXPECT_NEAR(static_cast<double>(out.re / 1e9L), 1.0, 1e-15);
  ASSERT_TRUE(CDivideComplex({1, 2}, {3, -4}, out));
  ExpectNear(out, C(std::complex<long double>(1, 2) / std::complex<long double>(3, -4)), "(1+2i)/(3-4i)");
  EXPECT_FALSE(CDivideComplex(ComplexOne, {1e-17L, 0}, out));  // divisor below TinyEps
  EXPECT_EQ(out, ComplexOne);
  EXPECT_FALSE(CDivideComplex({BigValue * 2, 0}, ComplexOne, out));
  // Unlike CDivide, a quotient that is too large (1e20 here) fails instead of being clamped.
  EXPECT_FALSE(CDivideComplex({1e10L, 0}, {1e-10L, 0}, out));  // quotient above BigValue
  EXPECT_TRUE(CDivideComplex({1e-10L, 0}, {1e10L, 0}, out));
  EXPECT_EQ(out, ComplexZero);  // below TinyEps counts as 0
}

TEST(ComplexLibrary, MultiplicationGuards) {
  long double r;
  EXPECT_FALSE(RMultiply(HugeValue * 2, HugeValue * 2, r));
  EXPECT_EQ(r, BigValue);
  // HugeValue itself is still a valid factor; the product is clamped and counts as success.
  EXPECT_TRUE(RMultiply(HugeValue, -HugeValue, r));
  EXPECT_EQ(r, -HugeValue);
  ComplexLd out{};
  EXPECT_FALSE(CMultiply(true, {BigValue * 2, 0}, ComplexOne, out));
  EXPECT_EQ(out, (ComplexLd{BigValue, BigValue}));
  // (1+2i)(3+4i) = (3-8) + (4+6)i.
  EXPECT_TRUE(CMultiply(true, {1, 2}, {3, 4}, out));
  EXPECT_EQ(out, (ComplexLd{-5, 10}));
  out = {0, 7};
  EXPECT_TRUE(CMultiply(false, {2, 5}, {3, 5}, out));
  EXPECT_EQ(out, (ComplexLd{6, 7}));  // real mode leaves the imaginary part
}

TEST(ComplexLibrary, PowersAndRootsInRealMode) {
  ComplexLd out{};
  struct Case {
    ComplexLd z, w;
    bool ok;
    long double value;
  };
  // Base, exponent, success, value. 0^0 is 1, a negative base needs a whole exponent, and 0 to a
  // negative power fails. Too large a result fails, while too small a one is 0. The base 1e-20
  // isn't taken for 0: its root is 1e-10.
  const Case cases[] = {
      {{0, 0}, {0, 0}, true, 1},         {{2, 0}, {-2, 0}, true, 0.25L},         {{-2, 0}, {3, 0}, true, -8},
      {{-8, 0}, {0.5L, 0}, false, 0},    {{0, 0}, {0.5L, 0}, true, 0},           {{0, 0}, {-0.5L, 0}, false, 0},
      {{4, 0}, {0.5L, 0}, true, 2},      {{1e-20L, 0}, {0.5L, 0}, true, 1e-10L}, {{10, 0}, {5000.5L, 0}, false, 0},
      {{10, 0}, {-5000.5L, 0}, true, 0},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so a value left by the row before can't pass for a result.
    out = ComplexZero;
    EXPECT_EQ(CPower(false, c.z, c.w, out), c.ok) << static_cast<double>(c.z.re) << "^" << static_cast<double>(c.w.re);
    if (c.ok) {
      // An expected 0 can't be divided by, so that row is compared absolutely.
      const long double scale = c.value == 0 ? 1.0L : fabsl(c.value);
      EXPECT_NEAR(static_cast<double>((out.re - c.value) / scale), 0.0, Rel);
    }
  }
  long double r;
  // The exponent comes first here and in CIntPower, the base first in CPower: this is 2^-3.
  EXPECT_TRUE(RealIntPower(-3, 2, r));
  EXPECT_EQ(r, 0.125L);
  EXPECT_TRUE(RealIntPower(0, 0, r));
  EXPECT_EQ(r, 1.0L);
  EXPECT_FALSE(RealIntPower(-1, 0, r));

  // The degree comes first. An odd root of a negative number is real, cube root of -8 being -2; an
  // even one fails in real mode, and degree 0 fails too.
  EXPECT_TRUE(CRoot(false, 3, {-8, 0}, out));
  EXPECT_NEAR(static_cast<double>(out.re), -2.0, 1e-15);
  EXPECT_FALSE(CRoot(false, 2, {-4, 0}, out));
  EXPECT_FALSE(CRoot(false, 0, {4, 0}, out));
  EXPECT_TRUE(CRoot(false, 2, {0, 0}, out));
  EXPECT_EQ(out.re, 0.0L);
  EXPECT_FALSE(CRoot(false, -2, {0, 0}, out));
  EXPECT_EQ(out.re, BigValue);
  EXPECT_TRUE(CSqrt(false, {9, 0}, out));
  EXPECT_EQ(out.re, 3.0L);
  EXPECT_FALSE(CSqrt(false, {-4, 0}, out));
  EXPECT_EQ(out, (ComplexLd{-BigValue, 0}));
}

TEST(ComplexLibrary, PowersAndRootsInComplexMode) {
  ComplexLd out;
  // The same -4 that real mode refuses has the principal root 2i here.
  ASSERT_TRUE(CSqrt(true, {-4, 0}, out));
  ExpectNear(out, {0, 2}, "sqrt(-4)");
  ASSERT_TRUE(CRoot(true, 2, {-4, 0}, out));
  ExpectNear(out, {0, 2}, "root(2,-4)");
  ASSERT_TRUE(CRoot(true, 3, {0, 0}, out));
  EXPECT_EQ(out, ComplexZero);
  EXPECT_FALSE(CRoot(true, -3, {0, 0}, out));
  ASSERT_TRUE(CPower(true, {0, 1}, {0, 1}, out));  // i^i = e^(-pi/2)
  ExpectNear(out, {expl(-HalfDoublePi), 0}, "i^i");
  // For base 0 the real part of the exponent decides: positive gives 0 even with an imaginary
  // part, negative fails.
  ASSERT_TRUE(CPower(true, {0, 0}, {0.5L, 1}, out));
  EXPECT_EQ(out, ComplexZero);
  EXPECT_FALSE(CPower(true, {0, 0}, {-0.5L, 0}, out));
  ASSERT_TRUE(CIntPower(true, -2, {0, 1}, out));
  ExpectNear(out, {-1, 0}, "i^-2");
}

TEST(ComplexLibrary, ExponentialAndLogarithms) {
  ComplexLd out;
  // e^5000 is about 3e2171 and would fit an extended long double, so the limit is the library's
  // own. On the other side the result is exactly 0.
  EXPECT_FALSE(CExp(false, {5000, 0}, out));
  EXPECT_TRUE(CExp(false, {-5000, 0}, out));
  EXPECT_EQ(out.re, 0.0L);
  EXPECT_FALSE(CExp(true, {1, 1.8e18L}, out));  // abs1 above BigValue
  ASSERT_TRUE(CExp(true, {1, DoublePi}, out));
  ExpectNear(out, {-expl(1), 0}, "exp(1+i pi)");

  EXPECT_FALSE(CLn(false, {1e-17L, 0}, out));
  EXPECT_FALSE(CLn(false, {-1, 0}, out));
  // Real mode refuses an argument with an imaginary part here instead of ignoring it.
  EXPECT_FALSE(CLn(false, {1, 1}, out));
  ASSERT_TRUE(CLn(true, {-1, 0}, out));
  ExpectNear(out, {0, DoublePi}, "ln(-1)");
  ASSERT_TRUE(CLog(false, {1000, 0}, out));
  EXPECT_NEAR(static_cast<double>(out.re), 3.0, 1e-15);
  // cis(z) is e^(iz), so cis(i) is e^(-1).
  ASSERT_TRUE(CCis(true, {0, 1}, out));
  ExpectNear(out, {expl(-1), 0}, "cis(i)");
}

TEST(ComplexLibrary, CircularFunctionsRealMode) {
  ComplexLd out{};
  int32_t sign = 0;
  EXPECT_FALSE(CTan(false, {HalfDoublePi, 0}, out, sign));  // cos(pi/2 as double) ~ 6e-17
  EXPECT_FALSE(CSec(false, {HalfDoublePi, 0}, out, sign));
  // Near the pole sign tells the side: the tangent is positive just below pi/2 and negative just
  // above.
  EXPECT_TRUE(CTan(false, {HalfDoublePi - 1e-6L, 0}, out, sign));
  EXPECT_EQ(sign, 1);
  EXPECT_TRUE(CTan(false, {HalfDoublePi + 1e-6L, 0}, out, sign));
  EXPECT_EQ(sign, -1);
  EXPECT_FALSE(CCot(false, {0, 0}, out, sign));
  EXPECT_FALSE(CCsc(false, {0, 0}, out, sign));
  EXPECT_FALSE(CSin(false, {6e18L, 0}, out));
  EXPECT_TRUE(CSin(false, {4e18L, 0}, out));
  EXPECT_FALSE(CArcsin(false, {1.0001L, 0}, out));
  EXPECT_TRUE(CArccos(false, {-1, 0}, out));
  EXPECT_EQ(out.re, acosl(-1));
  EXPECT_TRUE(CArccot(false, {0, 0}, out));
  // Pi/2 in full long double precision, not the widened double HalfDoublePi.
  EXPECT_EQ(out.re, acosl(0));  // pi/2 to the last bit
}

// Complex mode against the standard library's principal values.
TEST(ComplexLibrary, ComplexModeFunctionsMatchPrincipalValues) {
  using Cx = std::complex<long double>;
  const Cx z(0.5L, 0.5L);
  const ComplexLd cz = C(z);
  ComplexLd out;
  // A value no branch would give, so that a write in complex mode shows up at the end.
  int32_t sign = 7;
  struct Case {
    const char* name;
    bool ok;
    Cx want;
  };
  // The table's initializers call the functions while it is being built, so each needs a slot of
  // its own. The size here, the number of rows and the loop bound must stay equal.
  ComplexLd results[16];
  const Case cases[] = {
      {"sin", CSin(true, cz, results[0]), std::sin(z)},
      {"cos", CCos(true, cz, results[1]), std::cos(z)},
      {"tan", CTan(true, cz, results[2], sign), std::tan(z)},
      {"sinh", CSinh(true, cz, results[3]), std::sinh(z)},
      {"cosh", CCosh(true, cz, results[4]), std::cosh(z)},
      {"tanh", CTanh(true, cz, results[5]), std::tanh(z)},
      {"arcsin", CArcsin(true, cz, results[6]), std::asin(z)},
      {"arccos", CArccos(true, cz, results[7]), std::acos(z)},
      {"arctan", CArctan(true, cz, results[8]), std::atan(z)},
      {"argsinh", CArgsinh(true, cz, results[9]), std::asinh(z)},
      {"argcosh", CArgcosh(true, cz, results[10]), std::acosh(z)},
      {"argtanh", CArgtanh(true, cz, results[11]), std::atanh(z)},
      {"exp", CExp(true, cz, results[12]), std::exp(z)},
      {"ln", CLn(true, cz, results[13]), std::log(z)},
      {"sqrt", CSqrt(true, cz, results[14]), std::sqrt(z)},
      {"sec", CSec(true, cz, results[15], sign), 1.0L / std::cos(z)},
  };
  for (int i = 0; i < 16; ++i) {
    EXPECT_TRUE(cases[i].ok) << cases[i].name;
    ExpectNear(results[i], C(cases[i].want), cases[i].name);
  }
  EXPECT_EQ(sign, 7);  // complex mode writes no branch

  ComplexLd s, c, t, cot;
  // Checks the library against itself as well: its tangent has to agree with its own sine and
  // cosine, and its cotangent with its tangent.
  ASSERT_TRUE(CSin(true, cz, s) && CCos(true, cz, c) && CDivideComplex(s, c, t));
  ExpectNear(results[2], t, "tan = sin/cos");
  ASSERT_TRUE(CCot(true, cz, cot, sign) && CDivideComplex(ComplexOne, results[2], out));
  ExpectNear(cot, out, "cot = 1/tan");
}

TEST(ComplexLibrary, InverseHyperbolicBranches) {
  ComplexLd out{};
  // argcoth(2) = ln((2+1)/(2-1))/2.
  const long double halfLn3 = logl(3) / 2;
  ASSERT_TRUE(CArgcoth(false, {2, 0}, out));
  EXPECT_NEAR(static_cast<double>(out.re - halfLn3), 0.0, 1e-15);
  ASSERT_TRUE(CArgcoth(true, {2, 0}, out));
  ExpectNear(out, {halfLn3, 0}, "argcoth(2) complex");
  ASSERT_TRUE(CArgcosh(false, {2, 0}, out));
  EXPECT_NEAR(static_cast<double>(out.re), 1.3169578969248167, 1e-15);
  // Complex mode gives the principal value, the same as real mode.
  ASSERT_TRUE(CArgcosh(true, {2, 0}, out));
  ExpectNear(out, {acoshl(2), 0}, "argcosh(2) complex");
  // Outside the real domains: argcosh needs at least 1, argtanh a size below 1 and argcoth one
  // above 1, so exactly 1 fails for both of the latter.
  EXPECT_FALSE(CArgcosh(false, {0.5L, 0}, out));
  EXPECT_FALSE(CArgtanh(false, {1, 0}, out));
  EXPECT_FALSE(CArgcoth(false, {1, 0}, out));
  // The textbook ln(x + sqrt(x^2+1)) breaks down here: the 1 is lost beside 1e20, the sum cancels
  // to 0 and has no logarithm. The right value is -ln(2e10).
  ASSERT_TRUE(CArgsinh(false, {-1e10L, 0}, out));
  EXPECT_NEAR(static_cast<double>(out.re), -23.7189981105004, 1e-12);
}

TEST(ComplexLibrary, HyperbolicGuardsInRealMode) {
  ComplexLd out{};
  int32_t sign = 0;
  EXPECT_FALSE(CCosh(false, {5000, 0}, out));
  // The fallback is -BigValue although cosh is positive, so it says nothing about the sign of the
  // true value.
  EXPECT_EQ(out.re, -BigValue);
  EXPECT_FALSE(CSinh(false, {-6000, 0}, out));
  EXPECT_EQ(out.re, -BigValue);
  // Sinh and cosh fail for arguments this large, yet tanh and sech have to succeed with their
  // limits 1 and 0.
  EXPECT_TRUE(CTanh(false, {6000, 0}, out));
  EXPECT_EQ(out.re, 1.0L);
  EXPECT_TRUE(CSech(false, {6000, 0}, out));
  EXPECT_EQ(out.re, 0.0L);
  EXPECT_FALSE(CCoth(false, {0, 0}, out, sign));
  EXPECT_EQ(out.re, 1.0L / TinyEps);
  // Minus zero counts as zero and is refused as well.
  EXPECT_FALSE(CCsch(false, {-0.0L, 0}, out, sign));
  EXPECT_TRUE(CCoth(false, {-1, 0}, out, sign));
  EXPECT_EQ(sign, -1);
  EXPECT_TRUE(CCsch(false, {1, 0}, out, sign));
  EXPECT_EQ(sign, 1);
}

TEST(ComplexLibrary, MaxAndMin) {
  EXPECT_EQ(Max(1, 2), 2.0L);
  EXPECT_EQ(Min(1, 2), 1.0L);
  // Equal values: MAX keeps the first, MIN takes the second (-0 vs +0 shows which).
  EXPECT_TRUE(std::signbit(Max(-0.0L, 0.0L)));
  // == holds between -0 and +0, so only the sign bit shows which argument came back.
  EXPECT_FALSE(std::signbit(Min(-0.0L, 0.0L)));
}

}  // namespace

namespace {

// Off the branch cuts the inverse functions give principal values everywhere,
// not only in the first quadrant.
TEST(ComplexLibrary, InverseFunctionsArePrincipalInEveryQuadrant) {
  using Cx = std::complex<long double>;
  // The points cover all four quadrants. Some lie close to a cut, such as -2+0.1i for arccos,
  // where a wrong branch would show, but none on one, where the sign of a zero would decide the
  // value.
  const Cx points[] = {{-2, 0.1L},     {2, -0.1L}, {0.3L, -2}, {-0.3L, 2},
                       {-0.5L, -0.5L}, {3, 3},     {-3, -3},   {-1.5L, 0.01L}};
  for (const Cx& z : points) {
    const ComplexLd cz = C(z);
    ComplexLd out;
    ASSERT_TRUE(CArccos(true, cz, out));
    ExpectNear(out, C(std::acos(z)), "arccos");
    ASSERT_TRUE(CArcsin(true, cz, out));
    ExpectNear(out, C(std::asin(z)), "arcsin");
    ASSERT_TRUE(CArctan(true, cz, out));
    ExpectNear(out, C(std::atan(z)), "arctan");
    ASSERT_TRUE(CArgcosh(true, cz, out));
    ExpectNear(out, C(std::acosh(z)), "argcosh");
    ASSERT_TRUE(CArgsinh(true, cz, out));
    ExpectNear(out, C(std::asinh(z)), "argsinh");
  }
}

}  // namespace
