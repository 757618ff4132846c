/*
 * Checks the library's long double constants in three ways: by exact bit image, by recomputing the
 * derived ones, and by comparing them with 20-digit decimal text. The image checks turn a value
 * into hex text, so a failure prints both bit patterns and a difference in the last bit is enough
 * to fail. The recomputation test runs InitMathConstants before it reads the derived values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "math/Constants.h"

namespace {

// The 10-byte extended image as "EEEE MMMMMMMMMMMMMMMM" (sign/exponent word, mantissa).
std::string Image(long double v) {
  // Ten bytes hold the whole x87 extended value. Any further bytes of a long double are padding
  // with unspecified content, so copying them could make equal values differ.
  unsigned char bytes[10];
  std::memcpy(bytes, &v, sizeof bytes);
  std::uint64_t mantissa;
  std::uint16_t exponent;
  std::memcpy(&mantissa, bytes, 8);
  std::memcpy(&exponent, bytes + 8, 2);
  char text[32];
  std::snprintf(text, sizeof text, "%04X %016llX", exponent, static_cast<unsigned long long>(mantissa));
  return text;
}

struct ImageCase {
  const char* name;
  long double value;
  const char* image;
};

// An image can be checked by hand: for BigExponent, 4004 less the bias 3FFF is 5, and the mantissa
// A8.../80... is 1.3125, so the value is 1.3125 * 2^5 = 42.
TEST(MathConstants, StoredLiteralsHaveTheirExactImages) {
  const ImageCase cases[] = {
      {"TinyEps", TinyEps, "3FC9 E69594BEC44DE000"},     {"EqualEps", EqualEps, "3FD3 E12E13424BB41000"},
      {"PoleBound", PoleBound, "3FEE A7C5AC471B478800"}, {"AngleLimit", AngleLimit, "403D 8AC7230489E80000"},
      {"ExpLimit", ExpLimit, "400B 9C40000000000000"},   {"BigExponent", BigExponent, "4004 A800000000000000"},
      {"InvPi", InvPi, "3FFD A2F9836E4E441800"},         {"DoublePi", DoublePi, "4000 C90FDAA22168C000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Image(c.value), c.image) << c.name;
}

// The derived constants equal what the start-up computation on the double pi
// gives in extended precision, bit for bit.
TEST(MathConstants, DerivedValuesMatchTheExtendedComputation) {
  InitMathConstants();
  const long double pi = DoublePi;
  const long double sqrtPi = sqrtl(pi);
  const long double sqrtTwoPi = sqrtl(2 * pi);
  const long double sqrt3 = sqrtl(3.0L);
  EXPECT_EQ(Image(SqrtPi), Image(sqrtPi));
  EXPECT_EQ(Image(TwoOverSqrtPi), Image(2 / sqrtPi));
  EXPECT_EQ(Image(SqrtTwoPi), Image(sqrtTwoPi));
  EXPECT_EQ(Image(InvSqrtTwoPi), Image(1 / sqrtTwoPi));
  EXPECT_EQ(Image(Sqrt3), Image(sqrt3));
  EXPECT_EQ(Image(HalfSqrt3), Image(sqrt3 * 0.5L));
  EXPECT_EQ(Image(GoldenRatio), Image((sqrtl(5.0L) + 1) * 0.5L));
  EXPECT_EQ(Image(Ln10), Image(logl(10.0L)));
  EXPECT_EQ(Image(HugeValue), Image(expl(ExpLimit)));
  EXPECT_EQ(Image(TinyValue), Image(expl(-ExpLimit)));
  // The exponential is taken in double and only then widened; expl(42) would give other low bits.
  EXPECT_EQ(Image(BigValue), Image(static_cast<long double>(std::exp(42.0))));
  EXPECT_EQ(Image(DegPerRad), Image(InvPi * 180.0L));
}

TEST(MathConstants, TwentyDigitValues) {
  struct Case {
    const char* name;
    long double value;
    const char* text;
  };
  const Case cases[] = {
      {"TwoOverSqrtPi", TwoOverSqrtPi, "1.1283791670955125959"},
      {"SqrtTwoPi", SqrtTwoPi, "2.5066282746310004535"},
      {"InvSqrtTwoPi", InvSqrtTwoPi, "0.39894228040143268573"},
      {"Sqrt3", Sqrt3, "1.7320508075688772936"},
      {"HalfSqrt3", HalfSqrt3, "0.86602540378443864679"},
      {"GoldenRatio", GoldenRatio, "1.6180339887498948482"},
      {"Ln10", Ln10, "2.3025850929940456840"},
      {"HugeValue", HugeValue, "2.9676283840236670690e+2171"},
      {"TinyValue", TinyValue, "3.3696941483089175145e-2172"},
      {"DegPerRad", DegPerRad, "57.295779513082324419"},
  };
  for (const auto& c : cases) {
    const long double expected = std::strtold(c.text, nullptr);
    // The subtraction happens in long double, before the cast. A ratio cast to double first would
    // round away errors near 1e-18.
    EXPECT_NEAR(static_cast<double>(c.value / expected - 1), 0.0, 1e-18) << c.name;
  }
  EXPECT_EQ(BigValue, 1739274941520500992.0L);
}

TEST(MathConstants, BoundsAreFiniteAndNonZero) {
  EXPECT_TRUE(std::isfinite(HugeValue));
  EXPECT_GT(TinyValue, 0.0L);
  EXPECT_TRUE(std::isnormal(TinyValue));
  EXPECT_EQ(ComplexZero.re, 0.0L);
  EXPECT_EQ(ComplexZero.im, 0.0L);
  EXPECT_EQ(ComplexOne, (ComplexLd{1.0L, 0.0L}));
}

}  // namespace
