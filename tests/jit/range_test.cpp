// The range analysis: what it claims of a result holds for every value the
// x87 arithmetic makes from operands in the operands' ranges (the guards it
// leaves out rest on that), and it claims what a constant's bits say.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "math/jit/Range.h"

namespace {

using jit::Range;

// Whether v is one of the values r allows.
bool Contains(const Range& r, long double v) {
  if (!r.known) return true;  // nothing claimed
  if (std::isnan(v) || std::isinf(v)) return false;
  if (v == 0) return r.zero && !(r.plusZero && std::signbit(v));
  if (v > 0 ? !r.pos : !r.neg) return false;
  int e = 0;
  std::frexp(v, &e);  // |v| in [2^(e-1), 2^e)
  return e - 1 >= r.lo && e - 1 < r.hi;
}

std::string Describe(const Range& r) {
  if (!r.known) return "unknown";
  return std::string(r.zero ? (r.plusZero ? "+0 " : "0 ") : "") + (r.pos ? "+" : "") + (r.neg ? "-" : "") + "[2^" +
         std::to_string(r.lo) + ", 2^" + std::to_string(r.hi) + ")";
}

class RangeSampler {
 public:
  explicit RangeSampler(unsigned seed) : rng_(seed) {}

  // A range with small exponents, either sign, a 0 or not.
  Range Make() {
    Range r;
    r.known = true;
    r.zero = Below(3) == 0;
    r.plusZero = r.zero && Below(2) == 0;
    const int signs = Below(r.zero ? 4 : 3);  // 3: the 0 alone
    r.pos = signs == 0 || signs == 2;
    r.neg = signs == 1 || signs == 2;
    r.lo = Below(120) - 60;
    r.hi = r.lo + 1 + Below(8);
    return r;
  }
  // A value of r.
  long double Value(const Range& r) {
    if (r.zero && (!r.Nonzero() || Below(4) == 0)) return r.plusZero || Below(2) == 0 ? 0.0L : -0.0L;
    // The mantissa's ends too, where rounding reaches the next power of two.
    const int pick = Below(4);
    const long double mantissa = pick == 0   ? 1.0L
                                 : pick == 1 ? std::nextafter(2.0L, 0.0L)
                                             : 1 + std::uniform_real_distribution<double>(0, 1)(rng_);
    const long double magnitude = std::ldexp(mantissa, r.lo + Below(r.hi - r.lo));
    const bool negative = r.neg && (!r.pos || Below(2) == 0);
    return negative ? -magnitude : magnitude;
  }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::mt19937 rng_;
};

TEST(RangeTest, ResultsLieInTheRangesClaimedForThem) {
  RangeSampler sample(77);
  for (int n = 0; n < 3000; ++n) {
    const Range a = sample.Make(), b = sample.Make();
    const Range product = jit::Product(a, b), quotient = jit::Quotient(a, b), sum = jit::Sum(a, b),
                difference = jit::Sum(a, jit::Negated(b)), either = jit::Union(a, b);
    const Range square = jit::Absolute(jit::Product(a, a)), root = jit::SquareRoot(a);
    for (int k = 0; k < 20; ++k) {
      const long double x = sample.Value(a), y = sample.Value(b);
      const std::string where = Describe(a) + " " + Describe(b) + " at " + std::to_string(static_cast<double>(x)) +
                                ", " + std::to_string(static_cast<double>(y));
      EXPECT_TRUE(Contains(product, x * y)) << "product of " << where << ": " << Describe(product);
      if (y != 0) {
        EXPECT_TRUE(Contains(quotient, x / y)) << "quotient of " << where << ": " << Describe(quotient);
      }
      EXPECT_TRUE(Contains(sum, x + y)) << "sum of " << where << ": " << Describe(sum);
      EXPECT_TRUE(Contains(difference, x - y)) << "difference of " << where << ": " << Describe(difference);
      EXPECT_TRUE(Contains(either, x) && Contains(either, y)) << where << ": " << Describe(either);
      EXPECT_TRUE(Contains(jit::Negated(a), -x)) << where;
      EXPECT_TRUE(Contains(jit::Absolute(a), std::fabs(x))) << where;
      EXPECT_TRUE(Contains(square, x * x)) << where << ": " << Describe(square);
      if (!a.neg) {
        EXPECT_TRUE(Contains(root, std::sqrt(x))) << where << ": " << Describe(root);
      }
    }
    if (testing::Test::HasFailure()) break;
  }
}

// The magnitude of every partial product of x^n as WholePower makes it
// (squarings and products from the lowest bit) lies in the range claimed.
TEST(RangeTest, PartialPowersHoldEveryProductOfAPower) {
  RangeSampler sample(78);
  for (int t = 0; t < 500; ++t) {
    const Range r = sample.Make();
    for (int n = 1; n <= 12; ++n) {
      const Range partial = jit::Absolute(jit::PartialPowers(r, n));
      const long double x = sample.Value(r);
      long double result = 1, base = x;
      for (int m = n; m > 0; m /= 2) {
        if (m & 1) {
          result *= base;
          EXPECT_TRUE(Contains(partial, std::fabs(result))) << Describe(r) << " ^" << n;
        }
        if (m > 1) {
          base *= base;
          EXPECT_TRUE(Contains(partial, std::fabs(base))) << Describe(r) << " ^" << n;
        }
      }
    }
  }
}

TEST(RangeTest, ConstantsAndTheWindow) {
  const Range three = jit::RangeOfValue(3.0L);
  EXPECT_TRUE(three.known && three.pos && !three.neg && !three.zero);
  EXPECT_EQ(three.lo, 1);
  EXPECT_EQ(three.hi, 2);
  const Range zero = jit::RangeOfValue(0.0L);
  EXPECT_TRUE(zero.known && zero.zero && zero.plusZero && !zero.Nonzero());
  EXPECT_FALSE(jit::RangeOfValue(-0.0L).plusZero);
  // Nothing known of what is not a normal number.
  EXPECT_FALSE(jit::RangeOfValue(std::numeric_limits<long double>::infinity()).known);
  EXPECT_FALSE(jit::RangeOfValue(std::numeric_limits<long double>::quiet_NaN()).known);
  EXPECT_FALSE(jit::RangeOfValue(std::numeric_limits<long double>::denorm_min()).known);
  const Range window = jit::InputWindowRange();
  EXPECT_TRUE(window.window && window.zero && window.pos && window.neg);
  // Bounds in the window's terms: 2^-32 <= |x| < 2^33, or 0.
  EXPECT_TRUE(jit::RangeWithin(window, 0x1p-32L, 0x1p33L, true));
  EXPECT_FALSE(jit::RangeWithin(window, 0x1p-32L, 0x1p33L, false));
  EXPECT_FALSE(jit::RangeWithin(window, 0x1p-31L, 0x1p33L, true));
  EXPECT_FALSE(jit::RangeWithin(window, 0x1p-32L, 0x1p32L, true));
  EXPECT_TRUE(jit::RangeWithin(three, 2, 4, false));
  EXPECT_FALSE(jit::RangeWithin(three, 3, 4, false));  // 2^1 is below 3
  EXPECT_TRUE(jit::RangeWithin(three, 0, std::numeric_limits<long double>::infinity(), false));
  // Far beyond the exponents the limit keeps: nothing known.
  Range huge = three;
  huge.lo = huge.hi = 5000;
  EXPECT_FALSE(jit::Product(huge, huge).known);
}

}  // namespace
