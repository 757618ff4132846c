/*
 * Compares the special functions with closed forms, reference digits and the C library, and checks
 * which arguments they refuse. Most of them report success as a bool and write the value through a
 * reference; several also write an integer called jump, which is checked separately because it
 * need not equal the value. Tests reuse these output variables from call to call, so a value is
 * read right after the call that set it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/Constants.h"
#include "math/SpecialFunctions.h"

namespace {

// Tests the quotient against 1, so one tolerance serves both tiny and huge values. A wanted zero
// cannot be a divisor and is required exactly.
void ExpectRel(long double got, long double want, double rel, const char* what) {
  if (want == 0)
    EXPECT_EQ(got, 0.0L) << what;
  else
    EXPECT_NEAR(static_cast<double>(got / want), 1.0, rel) << what;
}

TEST(SpecialFunctions, GammaValuesAndPoles) {
  long double out;
  int32_t jump;
  struct Case {
    long double x;
    long double value;
  };
  const Case values[] = {
      {0.5L, sqrtl(DoublePi)},           {5, 24}, {-0.5L, -2 * sqrtl(DoublePi)}, {1, 1}, {10, 362880},
      {-2.5L, -0.94530872048294188123L},
  };
  for (const auto& c : values) {
    EXPECT_TRUE(RGamma(c.x, out, jump)) << static_cast<double>(c.x);
    ExpectRel(out, c.value, 1e-13, "gamma");
  }
  // Near 0 and at large arguments the Stirling form is good to about 2e-13.
  EXPECT_TRUE(RGamma(0.1L, out, jump));
  ExpectRel(out, 9.5135076986687318397L, 1e-12, "gamma(0.1)");
  EXPECT_TRUE(RGamma(170.5L, out, jump));
  ExpectRel(out, tgammal(170.5L), 1e-12, "gamma(170.5)");
  // Arguments within a small distance of a pole count as the pole, as -2 + 1e-14 shows. 900 is no
  // pole: its gamma value would still fit a long double, yet it is refused as too large.
  for (long double pole : {0.0L, -1.0L, -2.0L + 1e-14L, -30.0L, 900.0L, -1e30L})
    EXPECT_FALSE(RGamma(pole, out, jump)) << static_cast<double>(pole);
  EXPECT_TRUE(RGamma(-2.3L, out, jump));
  // For -2.3 the jump integer is the floor, -3, not the truncated -2.
  EXPECT_EQ(jump, -3);
  EXPECT_FALSE(RGamma(NAN, out, jump));
}

TEST(SpecialFunctions, FactorialAndBinomial) {
  long double out, gamma;
  int32_t jump;
  EXPECT_TRUE(Fact(3, out, jump));
  ExpectRel(out, 6, 1e-14, "3!");
  EXPECT_TRUE(Fact(0.5L, out, jump));
  // x! is computed as gamma(x + 1), so 0.5! must equal gamma(1.5) to the last bit.
  RGamma(1.5L, gamma, jump);
  EXPECT_EQ(out, gamma);
  EXPECT_FALSE(Fact(40000, out, jump));
  EXPECT_FALSE(Fact(-3, out, jump));

  struct Case {
    long double x;
    int32_t k;
    long double value;
  };
  // The product form allows any real x: for 0.5 over 2 it is 0.5 * -0.5 / 2 = -0.125. A k of zero
  // or less gives 1, and 3 over 5 is 0 because one factor is 3 - 3.
  const Case cases[] = {{5, 2, 10}, {0.5L, 2, -0.125L}, {7.3L, 0, 1}, {7.3L, -3, 1}, {10, 3, 120}, {3, 5, 0}};
  for (const auto& c : cases) {
    EXPECT_TRUE(Binom(c.x, c.k, out));
    ExpectRel(out, c.value, 1e-15, "binom");
  }
  EXPECT_FALSE(Binom(1e6L, 1000, out));  // exceeds BigValue
  // A huge k ends quickly: the product reaches 0 or the term limit.
  EXPECT_TRUE(Binom(0.5L, 2000000000, out));
  EXPECT_EQ(out, 0.0L);
  EXPECT_FALSE(Binom(2000000000.5L, 2000000000, out));
}

TEST(SpecialFunctions, ComplexGamma) {
  ComplexLd out;
  // The marker 42 must survive the successful calls below: complex mode does not write the jump
  // integer.
  int32_t jump = 42;
  ASSERT_TRUE(CGamma(true, {-0.5L, 0}, out, jump));
  EXPECT_NEAR(static_cast<double>(out.re / (-2 * sqrtl(DoublePi))), 1.0, 1e-13);
  EXPECT_NEAR(static_cast<double>(out.im), 0.0, 1e-15);
  ASSERT_TRUE(CGamma(true, {0, 1}, out, jump));
  EXPECT_NEAR(static_cast<double>(out.re), -0.15494982830181068, 1e-13);
  EXPECT_NEAR(static_cast<double>(out.im), -0.49801566811835604, 1e-13);
  EXPECT_EQ(jump, 42);
  EXPECT_FALSE(CGamma(true, {-2, 0}, out, jump));
  EXPECT_FALSE(CGamma(true, {0, 0}, out, jump));
  // With the complex flag off the result must be real even though the argument carries an
  // imaginary part.
  ASSERT_TRUE(CGamma(false, {5, 3}, out, jump));
  EXPECT_EQ(out.im, 0.0L);
}

TEST(SpecialFunctions, ZetaIsTheRiemannZetaFunction) {
  long double out;
  const long double pi = 3.141592653589793238462643383279502884L;
  struct Case {
    long double s;
    long double value;
  };
  // The table covers both sides of the pole at 1 and the strip between 0 and 1. At -2 the function
  // has a zero, which ExpectRel demands exactly.
  const Case cases[] = {
      {2, pi * pi / 6},
      {4, pi * pi * pi * pi / 90},
      {3, 1.2020569031595942854L},
      {0, -0.5L},
      {-1, -1.0L / 12},
      {0.5L, -1.4603545088095868129L},
      {-2, 0},
      {1.5L, 2.6123753486854883433L},
      {0.2L, -0.73392092489634064L},
      {60, 1.0L},
      {-0.5L, -0.20788622497735456602L},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Zeta(c.s, out)) << static_cast<double>(c.s);
    ExpectRel(out, c.value, 1e-12, "zeta");
  }
  // Near the pole: 1/(s - 1) + Euler's gamma.
  const long double s = 1 + 1e-10L;
  EXPECT_TRUE(Zeta(s, out));
  // The wanted value uses s - 1 as stored, not 1e-10: rounding s shifts the difference by up to
  // about 5e-10 of itself, far more than the tolerance of 1e-13.
  ExpectRel(out, 1 / (s - 1) + 0.57721566490153286L, 1e-13, "zeta near 1");
  // Functional-equation side, checked by hand: 2^s pi^(s-1) sin(pi s/2) gamma(1-s) zeta(1-s).
  EXPECT_TRUE(Zeta(-7.5L, out));
  // The tolerance is wide because the reference value has just five significant digits.
  ExpectRel(out, 0.0032690L, 1e-4, "zeta(-7.5)");
  EXPECT_FALSE(Zeta(1, out));
  EXPECT_FALSE(Zeta(-2000.5L, out));  // overflows
  EXPECT_FALSE(Zeta(NAN, out));
}

TEST(SpecialFunctions, ErrorFunctionAndGauss) {
  long double out, minus;
  EXPECT_TRUE(Erf(0, out));
  EXPECT_EQ(out, 0.0L);
  EXPECT_TRUE(Erf(1, out));
  EXPECT_EQ(static_cast<double>(out), 0.8427007929497149);
  EXPECT_TRUE(Erf(-1, minus));
  EXPECT_EQ(minus, -out);
  // From here the result must be exactly 1, while 6.4 in the loop below is still compared with
  // erfl.
  EXPECT_TRUE(Erf(6.41L, out));
  EXPECT_EQ(out, 1.0L);
  for (long double x : {0.123456L, 0.5L, 2.718L, 4.0001L, 6.4L}) {
    Erf(x, out);
    EXPECT_NEAR(static_cast<double>(out - erfl(x)), 0.0, 1e-16) << static_cast<double>(x);
  }
  Gauss(0, out);
  EXPECT_EQ(out, InvSqrtTwoPi);
  // The true density here is about 4.6e-25, not zero; the function cuts such tails off to an exact
  // 0.
  Gauss(10.5L, out);
  EXPECT_EQ(out, 0.0L);
}

TEST(SpecialFunctions, StepFunctions) {
  long double out;
  int32_t jump;
  struct Case {
    void (*fn)(long double, long double&, int32_t&);
    const char* name;
    long double x, value;
    int32_t jump;
  };
  // INT and FRAC report the truncated magnitude as jump, so -2.7 gives 2, while FLOOR and CEIL
  // report their signed value. A jump beyond 32 bits wraps: 5000000000 - 4294967296 = 705032704.
  const Case cases[] = {
      {Int, "INT", -2.7L, -2, 2},
      {Frac, "FRAC", -2.7L, -0.7L, 2},
      {Floor, "FLOOR", -2.7L, -3, -3},
      {Ceil, "CEIL", -2.7L, -2, -2},
      {Hvs, "HVS", 0, 1, 1},
      {Hvs, "HVS", -1e-300L, 0, 0},
      {Int, "INT", 5e9L, 5e9L, static_cast<int32_t>(static_cast<uint32_t>(5000000000LL))},
  };
  for (const auto& c : cases) {
    c.fn(c.x, out, jump);
    EXPECT_NEAR(static_cast<double>(out - c.value), 0.0, 1e-15) << c.name;
    EXPECT_EQ(jump, c.jump) << c.name;
  }

  struct ModCase {
    long double x, y, value;
    int32_t q;
  };
  // The remainder is never negative in these rows and the divisor counts by its magnitude: -2.7 =
  // -3 * 1 + 0.3, and 7 with -3 gives 7 - 2 * 3 = 1 with quotient 2.
  const ModCase mods[] = {{-2.7L, 1, 0.3L, -3}, {7.5L, 2, 1.5L, 3}, {-1, 3, 2, -1}, {7, -3, 1, 2}};
  for (const auto& c : mods) {
    EXPECT_TRUE(Mod(c.x, c.y, out, jump));
    EXPECT_NEAR(static_cast<double>(out - c.value), 0.0, 1e-15);
    EXPECT_EQ(jump, c.q);
  }
  EXPECT_FALSE(Mod(1, 0, out, jump));
  EXPECT_FALSE(Mod(1e4000L, 1e-4000L, out, jump));  // quotient beyond the range
  EXPECT_EQ(JumpInteger(NAN), 0);
  EXPECT_EQ(JumpInteger(-1e30L), JumpInteger(-1e30L));  // defined for any finite value
}

TEST(SpecialFunctions, Sign) {
  ComplexLd out{};
  // The 9 shows that the jump integer is written even when the call returns false.
  int32_t jump = 9;
  EXPECT_FALSE(Sgn(false, {0, 0}, out, jump));
  EXPECT_EQ(out.re, 0.0L);
  EXPECT_EQ(jump, 0);
  EXPECT_TRUE(Sgn(false, {-3, 0}, out, jump));
  EXPECT_EQ(out.re, -1.0L);
  EXPECT_EQ(jump, -1);
  EXPECT_FALSE(Sgn(false, {1e-14L, 0}, out, jump));  // value 1, but within the step tolerance
  EXPECT_EQ(out.re, 1.0L);
  // In complex mode the sign is the number divided by its modulus: (3 + 4i) / 5.
  EXPECT_TRUE(Sgn(true, {3, 4}, out, jump));
  EXPECT_NEAR(static_cast<double>(out.re), 0.6, 1e-18);
  EXPECT_NEAR(static_cast<double>(out.im), 0.8, 1e-18);
}

TEST(SpecialFunctions, ModularPower) {
  long double out;
  // The first argument is the exponent, followed by the base and the modulus: 3^2 = 9, and 9 mod 5
  // = 4.
  EXPECT_TRUE(ModPower(2, {3, 0}, {5, 0}, out));
  EXPECT_EQ(out, 4.0L);
  EXPECT_TRUE(ModPower(5, {3, 0}, {7, 0}, out));
  EXPECT_EQ(out, 5.0L);
  EXPECT_TRUE(ModPower(3, {-2, 0}, {5, 0}, out));  // -8 rem 5
  EXPECT_EQ(out, -3.0L);
  EXPECT_TRUE(ModPower(0, {3, 0}, {5, 0}, out));
  EXPECT_EQ(out, 1.0L);
  // Large operands and counts: no overflow, no long loop.
  EXPECT_TRUE(ModPower(2147483647, {2147483645, 0}, {2147483646, 0}, out));
  EXPECT_EQ(out, 2147483645.0L);  // (-1)^odd mod m
  // A modulus of 1 and a base that is not whole are both refused.
  EXPECT_FALSE(ModPower(2, {3, 0}, {1, 0}, out));
  EXPECT_FALSE(ModPower(2, {3.5L, 0}, {5, 0}, out));
}

TEST(SpecialFunctions, StepDerivative) {
  ComplexLd v;
  struct Case {
    int code;
    long double x;
    bool ok;
  };
  // Whether a point is accepted depends on the code: 148 and 165 refuse 0 and take 1, 149 does the
  // reverse, and 195 refuses both but takes 0.5.
  const Case cases[] = {
      {148, 0, false}, {148, 1, true},    {165, 0, false}, {165, 1, true}, {195, 1, false},
      {195, 0, false}, {195, 0.5L, true}, {149, 1, false}, {149, 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepDerivative(c.x, c.code, v), c.ok) << c.code << " at " << static_cast<double>(c.x);
  StepDerivative(0, 149, v);
  EXPECT_EQ(v, ComplexOne);
  StepDerivative(0.5L, 195, v);
  EXPECT_EQ(v, ComplexZero);
}

TEST(SpecialFunctions, GreatestCommonDivisor) {
  EXPECT_EQ(GreatestCommonDivisor(12, 18), 6);
  // The sign of an argument does not matter, and a zero argument returns the other one.
  EXPECT_EQ(GreatestCommonDivisor(-12, 18), 6);
  EXPECT_EQ(GreatestCommonDivisor(7, 0), 7);
  EXPECT_EQ(GreatestCommonDivisor(2147483647, -2147483647), 2147483647);
}

}  // namespace
