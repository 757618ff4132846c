/*
 * Exercises the 2D and 3D long double geometry helpers at their edges: degenerate vectors, huge
 * angles, coincident points and range limits. Each test is independent and builds its own inputs.
 * Many helpers return a bool and write their result in place or through an out parameter, so the
 * tests check both the return value and what a refusal leaves behind.
 */
#include <gtest/gtest.h>

#include "math/Geometry.h"

namespace {

TEST(Geometry, NormaliseRefusesZeroLengthVectors) {
  LdPoint2 tiny{1e-9L, 0};
  EXPECT_FALSE(tiny.Normalize());  // squared length below 1e-16
  EXPECT_EQ(tiny.x, 1e-9L);
  // Squared, 1e-7 is 1e-14 and clears the 2D limit, while 1e-9 above gives 1e-18 and is refused
  // unchanged.
  LdPoint2 small{1e-7L, 0};
  EXPECT_TRUE(small.Normalize());
  EXPECT_EQ(small.x, 1.0L);

  LdPoint3 tiny3{1e-9L, 0, 0};  // the 3D guard is on the length itself
  EXPECT_TRUE(tiny3.Normalize());
  LdPoint3 zero3{0, 0, 0};
  EXPECT_FALSE(zero3.Normalize());
  EXPECT_FALSE(zero3.SetLength(5));
  EXPECT_EQ(zero3.x, 0.0L);

  LdPoint2 v{3, 4};
  EXPECT_TRUE(v.SetLength(10));
  EXPECT_NEAR(static_cast<double>(v.x), 6.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(v.y), 8.0, 1e-15);
}

TEST(Geometry, AngleOfAVector) {
  struct Case {
    long double x, y, angle;
  };
  // DoublePi is pi in long double precision, not two pi: (1, 1) expects a quarter of it. The zero
  // vector maps to a quarter turn by convention, and the negative x axis to +pi, not -pi.
  const Case cases[] = {
      {0, 0, HalfDoublePi},   {-1, 0, DoublePi},    {1, 0, 0},
      {0, -2, -HalfDoublePi}, {1, 1, DoublePi / 4}, {-1, -1, -3 * DoublePi / 4},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(static_cast<double>(LdPoint2::Angle(c.x, c.y) - c.angle), 0.0, 1e-15) << c.x << "," << c.y;
  EXPECT_NEAR(static_cast<double>(LdPoint2::Angle(-1, -0.0001L)), -3.1414926535900, 1e-12);
}

TEST(Geometry, SignedAngleAtAVertex) {
  const LdPoint2 A{1, 1};
  // An arm of zero length gives 0; subtracting plain Angle results would bring in the quarter turn
  // that Angle assigns to (0, 0).
  EXPECT_EQ(LdPoint2::AngleAt(A, A, {2, 1}), 0.0L);
  EXPECT_EQ(LdPoint2::AngleAt({0, 1}, A, {2, 1}), DoublePi);
  EXPECT_NEAR(static_cast<double>(LdPoint2::AngleAt({2, 1}, A, {1, 2})), static_cast<double>(HalfDoublePi), 1e-15);
  EXPECT_NEAR(static_cast<double>(LdPoint2::AngleAt({2, 1}, A, {1, 0})), static_cast<double>(-HalfDoublePi), 1e-15);
}

TEST(Geometry, ProjectionAndDistances) {
  // The 7s and the 9 are sentinels: a line through two equal points is refused and must leave both
  // outputs alone.
  LdPoint2 out{7, 7};
  long double t = 9;
  EXPECT_FALSE(LdPoint2::ProjectOnLine({1, 1}, {2, 2}, {2, 2}, out, t));
  EXPECT_EQ(out.x, 7.0L);
  EXPECT_EQ(t, 9.0L);
  ASSERT_TRUE(LdPoint2::ProjectOnLine({1, 5}, {0, 0}, {4, 0}, out, t));
  EXPECT_EQ(out.x, 1.0L);
  EXPECT_EQ(out.y, 0.0L);
  EXPECT_EQ(t, 0.25L);

  // The 2D distance collapses a 1e-9 gap to exactly zero; the 3D one keeps it.
  EXPECT_EQ(LdPoint2::Distance({0, 0}, {1e-9L, 0}), 0.0L);
  EXPECT_EQ(LdPoint2::Distance({0, 0}, {3, 4}), 5.0L);
  EXPECT_NEAR(static_cast<double>(LdPoint3::Distance({0, 0, 0}, {1e-9L, 0, 0})), 1e-9, 1e-24);
}

TEST(Geometry, PolarConversionsRefuseHugeAngles) {
  // On refusal FromPolar zeroes its output, whereas the in-place 3D conversions below keep their
  // input.
  LdPoint2 p{5, 5};
  EXPECT_FALSE(LdPoint2::FromPolar(1, 6e18L, p));
  EXPECT_EQ(p.x, 0.0L);
  EXPECT_EQ(p.y, 0.0L);
  LdPoint2 q{2, 0};
  EXPECT_TRUE(LdPoint2::FromPolarSelf(q));
  EXPECT_EQ(q.x, 2.0L);

  LdPoint3 s{1, 6e18L, 0};
  EXPECT_FALSE(s.FromSphericalSelf());
  EXPECT_EQ(s.y, 6e18L);
  LdPoint3 c{2, 1e19L, 3};
  EXPECT_FALSE(c.FromCylindricalSelf());
  EXPECT_EQ(c.x, 2.0L);
  LdPoint3 sp{2, 0, HalfDoublePi};
  EXPECT_TRUE(sp.FromSphericalSelf());
  EXPECT_NEAR(static_cast<double>(sp.x), 2.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(sp.z), 0.0, 1e-15);
}

TEST(Geometry, ScaleBySmallestAndNormals) {
  // The divisor is the smallest nonzero magnitude, here 2, so zeros are skipped and signs survive.
  LdPoint3 v{2, -4, 0};
  v.ScaleBySmallest();
  EXPECT_EQ(v.x, 1.0L);
  EXPECT_EQ(v.y, -2.0L);
  EXPECT_EQ(v.z, 0.0L);
  LdPoint3 w{-3, 6, 9};
  w.ScaleBySmallest();
  EXPECT_EQ(w.x, -1.0L);
  LdPoint3 zero = ZeroPoint3;
  zero.ScaleBySmallest();
  EXPECT_EQ(zero.x, 0.0L);

  LdPoint3 n;
  EXPECT_FALSE(LdPoint3::NormalOf3Points({1, 1, 1}, {1, 1, 1}, {1, 1, 1}, n, true));
  EXPECT_EQ(n.x, 1.0L);
  EXPECT_EQ(n.y, 0.0L);
  EXPECT_EQ(n.z, 0.0L);
  // Collinear points along x: fallback (-u.y, u.x, 0) normalised.
  EXPECT_FALSE(LdPoint3::NormalOf3Points({3, 0, 0}, {1, 0, 0}, {2, 0, 0}, n, false));
  // The fallback has unit length even though normalising was not requested.
  EXPECT_EQ(n.y, 1.0L);
  EXPECT_TRUE(LdPoint3::NormalOf3Points({2, 0, 0}, {0, 0, 0}, {0, 2, 0}, n, false));
  EXPECT_EQ(n.z, -4.0L);  // (P2-P1) x (P0-P1), not normalised
  EXPECT_TRUE(LdPoint3::NormalOf3Points({2, 0, 0}, {0, 0, 0}, {0, 2, 0}, n, true));
  EXPECT_EQ(n.z, -1.0L);

  LdPoint3 u, p;
  LdPoint3::PerpendicularPair({0, 0, 2}, u, p, true);
  EXPECT_EQ(LdPoint3::Dot(u, {0, 0, 2}), 0.0L);
  EXPECT_EQ(LdPoint3::Dot(p, {0, 0, 2}), 0.0L);
  // A squared length of 4 matches the input's length of 2, so these vectors are not unit length.
  EXPECT_NEAR(static_cast<double>(LdPoint3::Dot(u, u)), 4.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(LdPoint3::Dot(p, p)), 4.0, 1e-15);
  EXPECT_EQ(Det3({1, 0, 0}, {0, 2, 0}, {0, 0, 3}), 6.0L);
}

TEST(Geometry, BoxesAndMagnitudeClasses) {
  const LdRect r{0, 1, 0, 1};
  EXPECT_TRUE(LdRect::Contains({1, 0}, r));
  EXPECT_FALSE(LdRect::Contains({1.0001L, 0}, r));

  LdPoint2 low{0, 0}, high{1, 1};
  // The result tells whether the box had to grow; an interior point changes nothing.
  EXPECT_FALSE(LdPoint2::IncludeInBox(low, {0.5L, 0.5L}, high));
  EXPECT_TRUE(LdPoint2::IncludeInBox(low, {-1, 2}, high));
  EXPECT_EQ(low.x, -1.0L);
  EXPECT_EQ(high.y, 2.0L);

  struct Case {
    LdPoint2 v;
    int expected;
  };
  const Case cases[] = {
      {{0, 0}, 1}, {{1e-17L, 0}, 2}, {{1, 1}, 3}, {{BigValue, 1}, 4}, {{HugeValue, HugeValue}, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.MagnitudeClass(), c.expected);
}

TEST(Geometry, WholeNumberTest) {
  struct Case {
    long double x, y;
    bool whole;
    int32_t n;
  };
  // The ties 2.5 and -2.5 give 2 and -2, and 3e9 saturates at the int32_t maximum and counts as
  // not whole. A y of 1e-8 also spoils wholeness, yet n is still written.
  const Case cases[] = {
      {3.0000000001L, 0, true, 3}, {2.5L, 0, false, 2}, {-2.5L, 0, false, -2},        {2.51L, 0, false, 3},
      {4, 1e-8L, false, 4},        {-7, 0, true, -7},   {3e9L, 0, false, 2147483647},
  };
  for (const auto& c : cases) {
    int32_t n = 99;
    EXPECT_EQ(IsNearInteger(c.x, c.y, n), c.whole) << static_cast<double>(c.x);
    EXPECT_EQ(n, c.n) << static_cast<double>(c.x);
  }
}

}  // namespace
