// The 3D view: the perspective projection from the observer, its inverse on
// the picture plane, the view fitted around the box, and the rules that keep
// every derived quantity finite.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/View3D.h"

namespace {

// EXPECT_NEAR converts its arguments to double, so near 1 this tolerance leaves room for about
// four steps of the last bit.
constexpr long double kClose = 1e-15L;

// The default observer stands at (60, 80, 60) looking at the origin, which gives round figures to
// check by hand: the horizontal distance is hypot(60, 80) = 100, the squared distance is 13600,
// and 13600 / 100 = 136. For (1, 0, 0) the sideways offset is -0.8, and the perspective factor
// 13600 / (13600 - 60) stretches it to -0.803545.
TEST(View3DProjection, FromTheDefaultObserver) {
  struct Case {
    LdPoint3 p;
    LdPoint2 expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0}},
      {{0, 0, 1}, {0, 0.861292746653663290L}},
      {{1, 0, 0}, {-0.803545051698670606L, -0.310065388795318784L}},
      {{0, 1, 0}, {0.603550295857988166L, -0.414032087207950329L}},
  };
  const View3D v;
  EXPECT_EQ(v.HorizDist(), 100);
  // Doubles near 116.6 lie about 1.4e-14 apart, so this tolerance in effect asks for the very same
  // double.
  EXPECT_NEAR(v.ViewDist(), 116.619037896906009L, 1e-15L);
  EXPECT_EQ(v.DistSqOverHoriz(), 136);
  for (const Case& c : cases) {
    const LdPoint2 q = v.Project(c.p);
    EXPECT_NEAR(q.x, c.expected.x, kClose) << c.p.x << " " << c.p.y << " " << c.p.z;
    EXPECT_NEAR(q.y, c.expected.y, kClose) << c.p.x << " " << c.p.y << " " << c.p.z;
  }
}

TEST(View3DProjection, PlaneOffsetPointIsTheInverseOnThePicturePlane) {
  View3D v;
  // The box centre is (1, 0, 1), away from the origin, so a round trip that forgot to add or
  // subtract the target would show up here.
  ASSERT_TRUE(v.SetBox({-1, -2, 0}, {3, 2, 2}));
  ASSERT_TRUE(v.SetObserver({40, -70, 55}));
  // A fresh default view pins the direction as well: one unit along the first plane axis is (-0.8,
  // 0.6, 0), level and at right angles to the horizontal line of sight (60, 80). A round trip
  // alone would also pass if both functions shared a wrong sign.
  const LdPoint3 p = View3D().PlaneOffsetPoint(1, 0);
  EXPECT_NEAR(p.x, -0.8L, kClose);
  EXPECT_NEAR(p.y, 0.6L, kClose);
  EXPECT_NEAR(p.z, 0, kClose);
  // The box is 4 by 4 by 2, so its sides differ; the inverse has to hold with the cubic setting
  // off and on.
  for (bool cube : {false, true}) {
    v.SetCubicBox(cube);
    for (const LdPoint2 st : {LdPoint2{1, 0}, LdPoint2{0, 1}, LdPoint2{-2.5L, 0.75L}, LdPoint2{0.01L, -3}}) {
      // The order matters: a point built on the picture plane projects back to its own offsets,
      // while an arbitrary point in space could not be recovered from two coordinates.
      const LdPoint2 back = v.Project(v.PlaneOffsetPoint(st.x, st.y));
      EXPECT_NEAR(back.x, st.x, 1e-14L) << cube;
      EXPECT_NEAR(back.y, st.y, 1e-14L) << cube;
    }
  }
}

TEST(View3DProjection, APointLevelWithTheObserverLandsFarOutNotAtInfinity) {
  const View3D v;
  // a . d = 0: the point lies in the plane through the observer.
  const LdPoint2 q = v.Project({60 + 80, 80 - 60, 60});
  // From the observer the point is offset by (80, -60, 0), which is -100 along the sideways
  // direction (-0.8, 0.6, 0). With a zero divisor the quotient would be infinite, so the result
  // has to stay finite and still be huge.
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
  EXPECT_GT(std::fabs(q.x), 1e15L);
}

TEST(View3DFit, TheBoxFitsBeforeTheCanvas) {
  View3D v;
  ASSERT_TRUE(v.SetBox({-1, -1, -1}, {1, 1, 1}));
  // The expected x can be worked by hand: corners (1, -1, 1) and (-1, 1, 1) project to about
  // -1.40413 and 1.40828, half that span is 1.40621, and 1.1 * (1.40621 + 0.005) = 1.55233.
  const ViewBox b = v.FitPicture(false);
  EXPECT_NEAR(b.halfWidths.x, 1.5523276L, 1e-7L);
  EXPECT_NEAR(b.halfWidths.y, 1.7411257L, 1e-7L);
  // A box that is one point still has a picture.
  ASSERT_TRUE(v.SetBox({2, 2, 2}, {2, 2, 2}));
  // With no extent at all the same sum leaves 1.1 * 0.005 = 0.0055 both ways, so the half widths
  // stay above zero and can be divided by.
  const ViewBox point = v.FitPicture(false);
  EXPECT_NEAR(point.halfWidths.x, 0.0055L, 1e-18L);
  EXPECT_NEAR(point.halfWidths.y, 0.0055L, 1e-18L);
}

TEST(View3DFit, TheAxesWidenThePictureToTheirEnds) {
  View3D v;
  ASSERT_TRUE(v.SetBox({1, 1, 1}, {2, 2, 2}));
  // The axis ends are computed before they are read and before the fit that includes them.
  v.ComputeAxisLengths();
  // All-positive box: the axes run from -1 to 1.3 times the box.
  EXPECT_EQ(v.AxisLow().x, -1);
  // The upper end is 1.3 * 2 = 2.6.
  EXPECT_NEAR(v.AxisHigh().z, 2.6L, 1e-15L);
  const ViewBox bare = v.FitPicture(false);
  const ViewBox withAxes = v.FitPicture(true);
  // Both ends lie outside the box, one below zero on x and one above the top on z, so the fit
  // without axes has no reason to reach them.
  for (const LdPoint3 end : {LdPoint3{-1, 0, 0}, LdPoint3{0, 0, v.AxisHigh().z}}) {
    const LdPoint2 q = v.Project(end);
    EXPECT_LE(std::fabs(q.x - withAxes.centre.x), withAxes.halfWidths.x);
    EXPECT_LE(std::fabs(q.y - withAxes.centre.y), withAxes.halfWidths.y);
  }
  // Strictly wider, which shows that the argument has an effect and that the containment above was
  // not met by the bare box fit alone.
  EXPECT_GT(withAxes.halfWidths.x, bare.halfWidths.x);
}

TEST(View3DRules, AnObserverStraightAboveTheTargetIsRefused) {
  View3D v;
  ASSERT_TRUE(v.SetBox({-1, -1, -1}, {1, 1, 1}));
  // Straight above the target the horizontal distance is zero, and the ratios over it would divide
  // by zero.
  EXPECT_FALSE(v.SetObserver({0, 0, 50}));
  EXPECT_FALSE(v.SetObserver({NAN, 1, 1}));
  // A refused observer leaves the previous one in place, here the default.
  EXPECT_EQ(v.Observer().x, 60);
  EXPECT_EQ(v.Observer().z, 60);
  // A tiny horizontal offset is enough: 2500 / 1e-10 is 2.5e13, large but finite.
  EXPECT_TRUE(v.SetObserver({0, 1e-10L, 50}));
  EXPECT_TRUE(std::isfinite(v.DistSqOverHoriz()));
}

TEST(View3DRules, ABoxMovedUnderTheObserverGivesItItsUsualOffset) {
  View3D v;
  // The new centre falls exactly under the default observer (60, 80, 60). The box is still
  // accepted, and it is the observer that gives way, to the centre plus (60, 80).
  ASSERT_TRUE(v.SetBox({50, 70, 0}, {70, 90, 1}));  // centre (60, 80, 0.5)
  EXPECT_EQ(v.Target().x, 60);
  EXPECT_EQ(v.Observer().x, 120);
  EXPECT_EQ(v.Observer().y, 160);
  EXPECT_TRUE(std::isfinite(v.DistOverHoriz()));
  // One infinite coordinate refuses the whole box, and the earlier maximum of 70 survives.
  EXPECT_FALSE(v.SetBox({0, 0, 0}, {INFINITY, 1, 1}));
  EXPECT_EQ(v.BoxMax().x, 70);
}

TEST(View3DRules, KeepingTheObserverInRangeEnds) {
  struct Case {
    LdPoint3 box0, box1, observer;
  } cases[] = {
      {{-1, -1, -1}, {1, 1, 1}, {1e9L, 1e9L, 1e9L}},                    // far: halved back
      {{-10, -10, -1}, {10, 10, 1}, {1, 2, 3}},                         // over the box: doubled out
      {{-10, -5, -1}, {10, 15, 1}, {0, 0, 3}},                          // never leaves by doubling
      {{1e9L, 1e9L, 1e9L}, {1e9L + 1, 1e9L + 1, 1e9L + 1}, {5, 5, 5}},  // the far test never passes
  };
  // The far and the over-the-box conditions pull in opposite directions, so an adjustment loop
  // could run for ever. A case that does not end hangs the test instead of failing an expectation.
  for (const Case& c : cases) {
    View3D v;
    ASSERT_TRUE(v.SetBox(c.box0, c.box1));
    // The answer is not checked, because the range step has to reach a valid observer whether or
    // not this one was taken.
    v.SetObserver(c.observer);
    v.KeepObserverInRange();
    EXPECT_FALSE(v.IsTooFar(v.Observer()));
    EXPECT_FALSE(v.IsInBoxXY(v.Observer()));
    // The horizontal distance is a divisor in the view's ratios, so it must stay clear of zero
    // too.
    EXPECT_GE(v.HorizDist(), View3D::kTiny);
  }
}

TEST(View3DRules, SettingsOutsideTheirRangeAreRefused) {
  View3D v;
  EXPECT_FALSE(v.SetSpinFrames(1));
  EXPECT_FALSE(v.SetSpinFrames(201));
  // The upper limit of 200 is itself allowed.
  EXPECT_TRUE(v.SetSpinFrames(200));
  EXPECT_EQ(v.SpinFrames(), 200);
  EXPECT_FALSE(v.SetSightChecks(0));
  EXPECT_EQ(v.SightChecks(), 12);
  EXPECT_TRUE(v.SetSightChecks(8));
  // The step is 1 / 8, which binary holds exactly, so plain equality is fair. A count of zero
  // would have no such step.
  EXPECT_EQ(v.SightStep(), 0.125L);
  EXPECT_FALSE(v.SetSpinDelay(-1));
  EXPECT_FALSE(v.SetStepAngle(INFINITY));
  EXPECT_EQ(v.StepAngle(), View3D::kDefaultStepAngle);
}

// ---- moving the observer

View3D CubeView() {
  // The cube is centred on the origin, so the observer's coordinates are also its offsets from the
  // target. The result of SetBox goes unchecked because ASSERT macros cannot be used in a function
  // that returns a value.
  View3D v;
  v.SetBox({-1, -1, -1}, {1, 1, 1});
  return v;
}

TEST(View3DMoves, IsometricAndInfinityStandAtMultiplesOfTheBoxSize) {
  View3D v = CubeView();
  ASSERT_TRUE(v.MoveIsometric());
  // The cube's side is 2, so each coordinate is 24000 sides.
  EXPECT_EQ(v.Observer().x, 48000.0L);
  EXPECT_EQ(v.Observer().y, 48000.0L);
  EXPECT_EQ(v.Observer().z, 48000.0L);

  ASSERT_TRUE(v.SetObserver({3, 4, 0}));
  ASSERT_TRUE(v.MoveToInfinity());
  // Here the distance itself is 3000 sides. From (3, 4, 0) that means (3600, 4800, 0), which keeps
  // the ratio 3 / 4.
  EXPECT_NEAR(static_cast<double>(LdPoint3::Distance(v.Observer(), v.Target())), 6000.0, 1e-9);
  // Same direction as before.
  EXPECT_NEAR(static_cast<double>(v.Observer().x / v.Observer().y), 0.75, 1e-15);
  EXPECT_EQ(v.Observer().z, 0.0L);
}

TEST(View3DMoves, NearerHalvesTheDistanceUntilTheMidpointFallsOverTheBox) {
  View3D v = CubeView();
  ASSERT_TRUE(v.SetObserver({8, 0, 0}));
  // Each accepted move goes to the midpoint between observer and target: 8, 4, 2.
  ASSERT_TRUE(v.MoveNearer());
  EXPECT_EQ(v.Observer().x, 4.0L);
  ASSERT_TRUE(v.MoveNearer());
  EXPECT_EQ(v.Observer().x, 2.0L);
  // The next midpoint (1, 0, 0) lies on the footprint's edge: refused.
  EXPECT_FALSE(v.MoveNearer());
  EXPECT_EQ(v.Observer().x, 2.0L);
}

TEST(View3DMoves, FartherDoublesTheDistanceAndStaysInReach) {
  View3D v = CubeView();
  ASSERT_TRUE(v.SetObserver({3, 4, 5}));
  v.MoveFarther();
  EXPECT_EQ(v.Observer().x, 6.0L);
  EXPECT_EQ(v.Observer().z, 10.0L);
  // Unchecked doubling would carry x to about 6.6e12, so the limit has to step in on the way. The
  // loop does not ask whether each move was made, just that the end position is valid.
  for (int k = 0; k < 40; ++k) v.MoveFarther();
  EXPECT_FALSE(v.IsTooFar(v.Observer()));
  EXPECT_FALSE(v.IsInBoxXY(v.Observer()));
}

TEST(View3DMoves, HorizontalStepsComposeToAWholeTurn) {
  for (bool aboutOrigin : {false, true}) {
    View3D v;
    // The centre (2, 2, 1) differs from the origin, so turning about the wrong one of the two
    // gives a different radius and angle.
    v.SetBox({1, 1, 0}, {3, 3, 2});
    v.Set(View3D::Flag::RotationMode, aboutOrigin);
    const LdPoint3 start{60, 80, 60};
    ASSERT_TRUE(v.SetObserver(start));
    const LdPoint3 centre = aboutOrigin ? LdPoint3{0, 0, 0} : v.Target();
    // The radius is 100 about the origin and about 97.2 about the target.
    const long double radius = std::hypot(start.x - centre.x, start.y - centre.y);
    ASSERT_TRUE(v.RotateHorizontal(true));
    // One step right turns counter-clockwise seen from above, by the step.
    const long double turned = std::atan2(v.Observer().y - centre.y, v.Observer().x - centre.x) -
                               std::atan2(start.y - centre.y, start.x - centre.x);
    // Both angles lie near 53 degrees, far from the jump of atan2 at 180, so their difference
    // needs no wrapping.
    EXPECT_NEAR(static_cast<double>(turned), static_cast<double>(v.StepAngle()), 1e-15);
    // Counting starts at 1 because one step is already done; sixty steps make the full circle,
    // which makes the default step 6 degrees.
    for (int k = 1; k < 60; ++k) ASSERT_TRUE(v.RotateHorizontal(true));
    EXPECT_NEAR(static_cast<double>(v.Observer().x), 60.0, 1e-12) << aboutOrigin;
    EXPECT_NEAR(static_cast<double>(v.Observer().y), 80.0, 1e-12) << aboutOrigin;
    // The height takes no part in the turn, so it is compared exactly, while x and y gather
    // rounding over the sixty steps.
    EXPECT_EQ(v.Observer().z, 60.0L);
    EXPECT_NEAR(static_cast<double>(std::hypot(v.Observer().x - centre.x, v.Observer().y - centre.y)),
                static_cast<double>(radius), 1e-12);
    // Left undoes right.
    ASSERT_TRUE(v.RotateHorizontal(false));
    ASSERT_TRUE(v.RotateHorizontal(true));
    EXPECT_NEAR(static_cast<double>(v.Observer().x), 60.0, 1e-12);
  }
}

// The angle of the observer above the target's level, in radians. The hypot is not negative, so
// the result stays between minus and plus a quarter turn, negative below the horizon.
long double Elevation(const View3D& v) {
  const LdPoint3 d{v.Observer().x - v.Target().x, v.Observer().y - v.Target().y, v.Observer().z - v.Target().z};
  return std::atan2(d.z, std::hypot(d.x, d.y));
}

TEST(View3DMoves, VerticalTurnsCrossTheHorizonInFixedStepsAndNeverReachTheZenith) {
  View3D v = CubeView();
  ASSERT_TRUE(v.SetObserver({10, 0, 0}));
  ASSERT_TRUE(v.RotateVertical(true));
  // The fixed step is 2.5 % of a quarter turn, or 2.25 degrees.
  EXPECT_NEAR(static_cast<double>(Elevation(v)), 0.039269908169872415, 1e-15);
  // Then 2.5 % of what is left each time.
  long double a = Elevation(v);
  // By that rule the second turn adds 0.025 * (1.570796 - 0.039270) = 0.038288 and arrives at
  // about 0.077558.
  ASSERT_TRUE(v.RotateVertical(true));
  EXPECT_NEAR(static_cast<double>(Elevation(v)), static_cast<double>(a + 0.025L * (HalfDoublePi - a)), 1e-14);
  // What is left shrinks by the factor 0.975 a turn, so after 502 turns about 5e-6 radians remain.
  // The zenith, where the horizontal distance could not serve as a divisor, is approached but not
  // reached.
  for (int k = 0; k < 500; ++k) ASSERT_TRUE(v.RotateVertical(true));
  EXPECT_LT(Elevation(v), HalfDoublePi);
  EXPECT_GT(v.HorizDist(), 0.0L);
  // The horizontal position never moves.
  EXPECT_EQ(v.Observer().x, 10.0L);
  EXPECT_EQ(v.Observer().y, 0.0L);
  // Down from the horizon: one fixed step below it.
  ASSERT_TRUE(v.SetObserver({10, 0, 0}));
  ASSERT_TRUE(v.RotateVertical(false));
  // The mirror image of the first upward step.
  EXPECT_NEAR(static_cast<double>(Elevation(v)), -0.039269908169872415, 1e-15);
}

}  // namespace
