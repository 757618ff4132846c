// Sine and cosine with the angle reduced here stay within an ulp of the C
// library's, and leave to it what they do not reduce.
#include "math/TrigLd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Ld = long double;

// |a - b| in units of the last place of a (of the smallest normal for a 0).
Ld Ulps(Ld a, Ld b) {
  if (a == b || (std::isnan(a) && std::isnan(b))) return 0;
  int e = 0;
  std::frexp(a, &e);
  const Ld ulp = a == 0 ? std::numeric_limits<Ld>::denorm_min() : std::ldexp(1.0L, e - 64);
  return std::fabs(a - b) / ulp;
}

bool SameBits(Ld a, Ld b) { return std::memcmp(&a, &b, 10) == 0; }

void ExpectWithinUlp(Ld x) {
  EXPECT_LE(Ulps(sinl(x), SinLd(x)), 1.0L) << "sin " << static_cast<double>(x);
  EXPECT_LE(Ulps(cosl(x), CosLd(x)), 1.0L) << "cos " << static_cast<double>(x);
  const auto [s, c] = SinCosLd(x);
  EXPECT_TRUE(SameBits(s, SinLd(x)));
  EXPECT_TRUE(SameBits(c, CosLd(x)));
}

TEST(TrigLd, AnglesOfAPictureAgreeWithTheLibrary) {
  // A dense sweep over a few turns either way, where curves take their
  // samples, and sparser ones out to the end of the reduced range.
  for (int i = -100000; i <= 100000; ++i) ExpectWithinUlp(i * 2e-4L);
  for (int i = -100000; i <= 100000; ++i) ExpectWithinUlp(i * 10.48576L + 0.123456789L);
}

TEST(TrigLd, NearMultiplesOfHalfPiKeepTheirDigits) {
  // The reduction cancels almost everything here: the closest long doubles
  // to k pi/2 and their neighbours, k up to the end of the reduced range.
  const Ld halfPi = 1.57079632679489661923132169163975144L;
  for (long k = 1; k <= 667544; k += k < 5000 ? 1 : 97) {
    const Ld x = k * halfPi;
    for (const Ld y : {x, std::nextafter(x, 0.0L), std::nextafter(x, 1e30L), -x}) ExpectWithinUlp(y);
  }
}

TEST(TrigLd, EndsOfTheReducedRangeAndWhatIsLeftToTheLibrary) {
  const Ld quarter = trig_ld::QuarterPi;
  const Ld limit = trig_ld::ReducedAngleLimit;
  struct Case {
    Ld x;
    bool library;  // the library's own result, bit for bit
  };
  const Case cases[] = {
      {0.0L, true},
      {-0.0L, true},
      {1e-30L, true},
      {quarter, true},
      {std::nextafter(quarter, 1.0L), false},
      {-std::nextafter(quarter, 1.0L), false},
      {limit, false},
      {std::nextafter(limit, 1e30L), true},
      {-std::nextafter(limit, 1e30L), true},
      {1e18L, true},
      {std::numeric_limits<Ld>::infinity(), true},
      {-std::numeric_limits<Ld>::infinity(), true},
  };
  for (const Case& c : cases) {
    ExpectWithinUlp(c.x);
    if (c.library) {
      EXPECT_TRUE(SameBits(SinLd(c.x), sinl(c.x))) << static_cast<double>(c.x);
      EXPECT_TRUE(SameBits(CosLd(c.x), cosl(c.x))) << static_cast<double>(c.x);
    }
  }
  EXPECT_TRUE(std::signbit(SinLd(-0.0L)));
  EXPECT_TRUE(std::isnan(SinLd(std::numeric_limits<Ld>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(CosLd(std::numeric_limits<Ld>::infinity())));
}

}  // namespace
