// Angles and radii of the polar grid.
#include <gtest/gtest.h>

#include <numbers>

#include "canvas/TQUIWing.h"

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

double D(long double v) { return static_cast<double>(v); }

}  // namespace

TEST(PolarAngle, CoversMinusPiToPi) {
  struct Case {
    long double x, y, angle;
  };
  const Case cases[] = {
      {1, 0, 0},
      {0, 1, kPi / 2},
      {0, -1, -kPi / 2},
      {0, 0, kPi / 2},
      {-1, 0, kPi},
      {-1, 1, 3 * kPi / 4},
      {-1, -1, -3 * kPi / 4},
      {1, -1, -kPi / 4},
      {1e-17L, -5, -kPi / 2},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(D(TQUIWing::PolarAngle(c.x, c.y)), D(c.angle), 1e-15) << D(c.x) << "," << D(c.y);
  EXPECT_NEAR(D(TQUIWing::PolarAngleOfPoint({-2, 2})), D(3 * kPi / 4), 1e-15);
}

TEST(PolarGridPart, AnglesOfTheViewSeenFromTheCentre) {
  const LdRect box{1, 3, -1, 1};  // right of the origin, vertically around it
  struct Case {
    LdRect box;
    bool inside;
    long double from, to;
  };
  const long double tr = TQUIWing::PolarAngle(3, 1);
  const long double br = TQUIWing::PolarAngle(3, -1);
  const Case cases[] = {
      {{-1, 1, -1, 1}, true, 0, 2 * kPi},
      // the origin left of the view: from the lower left to the upper left corner
      {box, false, TQUIWing::PolarAngle(1, -1), TQUIWing::PolarAngle(1, 1)},
      // the origin right of the view: from the top right corner to the bottom right plus a turn
      {{-3, -1, -1, 1}, false, TQUIWing::PolarAngle(-1, 1), TQUIWing::PolarAngle(-1, -1) + 2 * kPi},
      // below the view
      {{-1, 1, 1, 2}, false, TQUIWing::PolarAngle(1, 1), TQUIWing::PolarAngle(-1, 1)},
      // above the view
      {{-1, 1, -2, -1}, false, TQUIWing::PolarAngle(-1, -1), TQUIWing::PolarAngle(1, -1)},
      // left and below
      {{1, 3, 1, 2}, false, TQUIWing::PolarAngle(3, 1), TQUIWing::PolarAngle(1, 2)},
  };
  (void)tr;
  (void)br;
  for (const Case& c : cases) {
    long double from = -9;
    long double to = -9;
    EXPECT_EQ(TQUIWing::PolarGridPart(c.box, {0, 0}, from, to), c.inside);
    EXPECT_NEAR(D(from), D(c.from), 1e-15);
    EXPECT_NEAR(D(to), D(c.to), 1e-15);
    EXPECT_LT(from, to);
  }
}

TEST(PolarRadiusRange, NearestAndFarthestPointsOfTheBox) {
  struct Case {
    LdRect box;
    long double nearest, farthest;
  };
  const Case cases[] = {
      {{-1, 2, -1, 1}, 0, std::sqrt(5.0L)},
      {{3, 4, -1, 1}, 3, std::sqrt(17.0L)},
      {{3, 4, 4, 5}, 5, std::sqrt(41.0L)},
  };
  for (const Case& c : cases) {
    long double n = -1;
    long double f = -1;
    TQUIWing::PolarRadiusRange(c.box, {0, 0}, n, f);
    EXPECT_NEAR(D(n), D(c.nearest), 1e-15);
    EXPECT_NEAR(D(f), D(c.farthest), 1e-15);
  }
}
