// Tick ranges, tick-label texts, fractions of pi and arrowhead geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "canvas/TickRange.h"
#include "canvas_test_support.h"

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

using AxesTicks = kvtest::WorldWinTest;

// The function returns void because ASSERT_TRUE needs that; a failure there leaves this helper,
// not the calling test.
void SetView(TQUIWing& w, long double xmin, long double xmax, long double ymin, long double ymax) {
  ASSERT_TRUE(w.View().SetCorners({xmin, xmax, ymin, ymax}));
}

}  // namespace

TEST_F(AxesTicks, IntervalsGrowUntilTheCountFits) {
  struct Case {
    long double half;
    long double interval;
    long double expected;
  };
  // The interval grows tenfold while the view holds more than 101 steps. It is halved just once
  // when it exceeds the view: for half width 0.2 the view is 0.4 wide, and 1 becomes 0.5 although
  // that is still too wide.
  const Case cases[] = {
      {1000, 1, 100},  // 2000 -> 200 -> 20
      {5, 1, 1},       // ten intervals stay
      {50.5, 1, 1},    // 101 intervals is still allowed
      {51, 1, 10},     // 102 is not
      {0.2, 1, 0.5},   // wider than the view: halved once
      {5, 0.01, 0.1},  // 1000 -> 100
  };
  for (const Case& c : cases) {
    SetView(*win, -c.half, c.half, -1, 1);
    // ComputeTickRange writes the adjusted interval back to the axes, so the starting interval has
    // to be set again for each case.
    win->Axes().SetTickInterval({c.interval, 1});
    TickRange range;
    win->ComputeTickRange(range);
    EXPECT_NEAR(static_cast<double>(win->Axes().TickInterval().x), static_cast<double>(c.expected), 1e-12) << c.half;
  }
}

TEST_F(AxesTicks, IndicesAreTruncatedTowardZero) {
  // Truncation keeps the ticks inside a view that spans zero: -2.5 gives -2, where rounding down
  // would give -3, left of the view. Likewise -0.5 gives 0 and 7.9 gives 7.
  SetView(*win, -2.5, 3.7, -0.5, 7.9);
  win->Axes().SetTickInterval({1, 1});
  TickRange range;
  win->ComputeTickRange(range);
  EXPECT_EQ(range.firstX, -2);
  EXPECT_EQ(range.lastX, 3);
  EXPECT_EQ(range.firstY, 0);
  EXPECT_EQ(range.lastY, 7);
  EXPECT_TRUE(win->Axes().TickMarks());
}

TEST_F(AxesTicks, DecimalsFollowTheIntervalWhileLabelsAreOn) {
  SetView(*win, -0.2, 0.2, -0.2, 0.2);
  // The view holds 40 steps of 0.01, so the interval stays and calls for two decimals. Code 1
  // becomes 2, and 11, which is ten for the suffix plus one decimal, becomes 12.
  win->Axes().SetTickInterval({0.01, 0.01});
  win->Labels().SetDecimals(0, 1);
  win->Labels().SetDecimals(1, 11);  // with the suffix
  win->Labels().SetScaleBits(3);
  TickRange range;
  win->ComputeTickRange(range);
  EXPECT_EQ(win->Labels().Decimals(0), 2);
  EXPECT_EQ(win->Labels().Decimals(1), 12);
  win->Labels().SetScaleBits(0);  // no labels: decimals stay
  win->Labels().SetDecimals(0, 1);
  win->ComputeTickRange(range);
  EXPECT_EQ(win->Labels().Decimals(0), 1);
}

TEST_F(AxesTicks, UncountableViewsLeaveTheAxisWithoutTicks) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  struct Case {
    long double xmin, xmax, interval;
    bool ticksKept;  // false: the axis gets none (an empty range)
  };
  // The first row starts with 2e60 steps and needs 59 tenfold increases to come down to 20. In the
  // last row 1000 steps raise the interval to 0.01, but the tick index near 1e12 is then about
  // 1e14.
  const Case cases[] = {
      {-1e30L, 1e30L, 1e-30L, true},  // many steps, then it fits
      {-1, 1, 0, false},
      {-1, 1, nan, false},
      {1e12L, 1e12L + 1, 1e-3L, false},  // index beyond 32 bits
  };
  for (const Case& c : cases) {
    SetView(*win, c.xmin, c.xmax, -1, 1);
    win->Axes().SetTickInterval({c.interval, 1});
    // The flag is turned on again for each row, as a row without ticks leaves it off and would
    // spoil the next check.
    win->Axes().SetTickMarks(true);
    TickRange range;
    win->ComputeTickRange(range);  // must return
    EXPECT_EQ(win->Axes().TickMarks(), c.ticksKept) << c.interval;
    EXPECT_EQ(range.firstX > range.lastX, !c.ticksKept) << c.interval;
    // Widening to long double before subtracting keeps the check itself from overflowing on
    // extreme indices.
    EXPECT_LE(static_cast<long double>(range.lastX) - range.firstX, TQUIWing::kMaxTickCountLimit + 2.0L);
  }
}

TEST_F(AxesTicks, HugeStoredTickCountsAreCapped) {
  SetView(*win, -1e6L, 1e6L, -1, 1);
  win->Axes().SetTickInterval({1, 1});
  // Taken as stored, this maximum would let the interval stop at 100, with 20000 steps across the
  // view.
  win->Axes().SetMaxTickCount(32767);
  TickRange range;
  win->ComputeTickRange(range);
  EXPECT_LE(range.lastX - range.firstX, TQUIWing::kMaxTickCountLimit + 2);
  // Hardly any interval fits a maximum of 0, so growing until the count fits could run off to
  // infinity; the interval must stay finite.
  win->Axes().SetMaxTickCount(0);
  win->ComputeTickRange(range);
  EXPECT_TRUE(std::isfinite(win->Axes().TickInterval().x));
}

TEST(FormatTickNumber, FractionsOfPi) {
  struct Case {
    long double value;
    const char* text;
  };
  // The fraction is in lowest terms with the sign in front. A factor or denominator of 1 is left
  // out, yet zero still carries the symbol, as "0p".
  const Case cases[] = {
      {3 * kPi / 4, "3p/4"}, {kPi, "p"},      {-kPi / 2, "-p/2"}, {0, "0p"},
      {-kPi, "-p"},          {2 * kPi, "2p"}, {kPi / 3, "p/3"},   {-5 * kPi / 6, "-5p/6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TQUIWing::FormatTickNumber(c.value, 100, 'p'), c.text) << static_cast<double>(c.value);
  }
  // The symbol goes into the text as one byte, also above 0x7F, so the result is one char long.
  EXPECT_EQ(TQUIWing::FormatTickNumber(kPi, 100, 0xE3), std::string(1, static_cast<char>(0xE3)));
}

TEST(FormatTickNumber, ApproximationStopsAtTheMaximumDenominator) {
  std::int32_t p = 0;
  // On entry q is the largest denominator allowed, on return the one found, so it is set again
  // before each call.
  std::int32_t q = 100;
  TQUIWing::ApproximateFraction(1 / kPi, p, q);  // 22/pi is within 0.005 of 7
  EXPECT_EQ(p, 7);
  EXPECT_EQ(q, 22);
  q = 100;
  TQUIWing::ApproximateFraction(std::numeric_limits<long double>::quiet_NaN(), p, q);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(q, 1);
  q = 0;  // a bad maximum counts as 1
  TQUIWing::ApproximateFraction(2.4L, p, q);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(q, 1);
  // The divisor comes back positive whatever the signs, and with 0 it is the other number's
  // magnitude.
  EXPECT_EQ(TQUIWing::GreatestCommonDivisor(12, -18), 6);
  EXPECT_EQ(TQUIWing::GreatestCommonDivisor(-7, 0), 7);
}

TEST_F(AxesTicks, LabelTextsByDecimalsCode) {
  struct Case {
    std::int16_t code;
    bool pi;
    long double value;
    const char* text;
  };
  // Zero decimals cut the fraction off instead of rounding, so -2.7 gives "-2". Ten added to the
  // code appends the suffix, and with pi on the decimals code does not show in the text.
  const Case cases[] = {
      {1, false, 2, "2.0"},          {0, false, -2.7L, "-2"}, {2, false, 0.5L, "0.50"},
      {12, false, 1.5L, "1.50\xB0"}, {10, false, 3, "3\xB0"}, {1, true, kPi / 2, "p/2"},
  };
  for (const Case& c : cases) {
    win->Labels().SetDecimals(0, c.code);
    win->Labels().SetInPi(0, c.pi);
    EXPECT_EQ(win->TickLabelText(c.value, 0), c.text) << c.code;
  }
  win->Labels().SetDecimals(0, 12);
  win->Labels().SetInPi(0, false);
  win->Labels().SetSuffixChar(39);
  EXPECT_EQ(win->TickLabelText(1, 0), "1.00'");
}

TEST_F(AxesTicks, ArrowheadsAreAsLongAndWideAsTheirLength) {
  ASSERT_TRUE(win->View().SetCentre({0, 0}, 5, 1));
  LdPoint2 a{};
  LdPoint2 b{};
  // The vector gives just the direction; its length 2 has no effect. Relative to the tip, a and b
  // are the base corners, 1 back and 0.5 to the left and right of the direction.
  ASSERT_TRUE(win->ArrowGeometry({2, 0}, 1, a, b));
  EXPECT_NEAR(static_cast<double>(a.x), -1, 1e-15);
  EXPECT_NEAR(static_cast<double>(a.y), 0.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(b.x), -1, 1e-15);
  EXPECT_NEAR(static_cast<double>(b.y), -0.5, 1e-15);
  // Aspect 2: world y counts double, the head keeps its screen shape.
  ASSERT_TRUE(win->View().SetCentre({0, 0}, 5, 2));
  // A length of 1 along y now takes 2 world units, while the half width, which lies along x, stays
  // 0.5.
  ASSERT_TRUE(win->ArrowGeometry({0, 2}, 1, a, b));
  EXPECT_NEAR(static_cast<double>(a.y), -2, 1e-15);
  EXPECT_NEAR(static_cast<double>(a.x), -0.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(b.x), 0.5, 1e-15);
  // A zero vector has no direction, so the call returns false and must leave this point as it was.
  LdPoint2 untouched{7, 7};
  EXPECT_FALSE(win->ArrowGeometry({0, 0}, 1, untouched, b));
  EXPECT_EQ(untouched.x, 7);
}

TEST_F(AxesTicks, TickSizesFollowTheScale) {
  win->Axes().SetMarkSize(10);
  win->Axes().SetArrowSize(7);
  win->ComputeTickSizes();
  // The mark size is the full tick, so 10 pixels give 5 on either side of the axis, while the
  // arrow size is used whole.
  EXPECT_NEAR(static_cast<double>(win->Metrics().TickHalf().x), static_cast<double>(win->View().UnitsPerPixel().x * 5), 1e-15);
  EXPECT_NEAR(static_cast<double>(win->Metrics().ArrowLength()), static_cast<double>(win->View().UnitsPerPixel().x * 7), 1e-15);
  EXPECT_EQ(win->Metrics().PixelSize().y, win->View().UnitsPerPixel().y);
}
