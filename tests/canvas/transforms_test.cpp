// The view model and the transforms between world points and pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas_test_support.h"

using kvtest::WorldWinTest;

// The plot area is 501 by 401 pixels and the x half-width is 5. Two different ratios are in play.
// The y half-width follows the pixel counts, 401 * 5 / 501, about 4.002. The scales divide by the
// steps between pixels, one fewer than the count: 10 / 500 = 0.02 units in x and 2 * hy / 400,
// about 0.02001, in y. So the two scales differ slightly even in a view that is not free.
TEST_F(WorldWinTest, SetupViewDerivesTheYHalfWidthAndTheScales) {
  EXPECT_EQ(win->TargetWidth(), 501);
  EXPECT_EQ(win->TargetHeight(), 401);
  const long double hy = 401.0L * 5 / 501;
  EXPECT_NEAR(win->View().HalfWidth().y, hy, 1e-15L);
  EXPECT_NEAR(win->View().UnitsPerPixel().x, 0.02L, 1e-17L);
  EXPECT_NEAR(win->View().UnitsPerPixel().y, 2 * hy / 400, 1e-17L);
  EXPECT_NEAR(win->View().PixelsPerUnit().x, 50.0L, 1e-13L);
  EXPECT_NEAR(win->View().Limits().ymin, -hy, 1e-15L);
  EXPECT_NEAR(win->View().Limits().ymax, hy, 1e-15L);
  EXPECT_EQ(win->View().Limits().xmin, -5.0L);
  EXPECT_EQ(win->View().Limits().xmax, 5.0L);
}

// With explicit corners nothing is derived from the x half-width: y keeps its own range and the
// aspect becomes the result, 501 * 2 / (10 * 401), about 0.25. The rectangle is given as xmin,
// xmax, ymin, ymax, and the scales are read after SetupView.
TEST_F(WorldWinTest, FreeAspectKeepsTheCornersAndDerivesTheAspect) {
  ASSERT_TRUE(win->View().SetCorners({0, 10, -1, 1}));
  win->SetupView();
  EXPECT_EQ(win->View().Limits().xmin, 0.0L);
  EXPECT_EQ(win->View().Limits().ymax, 1.0L);
  EXPECT_NEAR(win->View().Aspect(), 501.0L * 2 / (10 * 401.0L), 1e-18L);
  EXPECT_EQ(win->View().Centre().x, 5.0L);
  EXPECT_EQ(win->View().HalfWidth().y, 1.0L);
  EXPECT_NEAR(win->View().UnitsPerPixel().y, 2.0L / 400, 1e-18L);
}

// A one-pixel side has zero steps between its first and last pixel, so a scale computed as range /
// (count - 1) would divide by zero. The scales have to stay finite there.
TEST_F(WorldWinTest, TinyPlotAreasGiveFiniteScales) {
  win->SetTargetWidth(1);
  win->SetTargetHeight(1);
  win->SettingsChanged();
  EXPECT_TRUE(std::isfinite(win->View().UnitsPerPixel().x));
  EXPECT_TRUE(std::isfinite(win->View().PixelsPerUnit().y));
}

// Points outside the plot area give sentinels instead of their real pixel: -1 before the first
// pixel, and the pixel count plus one past the last, 502 in x and 402 in y. The plain transforms
// return the sentinel without the target offset, while the Clip forms add it and report whether
// the point was inside. With left = 7 that gives 502 against 509, and -1 against 6.
TEST_F(WorldWinTest, IntegerTransformsAndTheirSentinels) {
  win->SetTargetLeft(7);
  win->SetTargetTop(3);
  const long double upx = win->View().UnitsPerPixel().x;
  const long double upy = win->View().UnitsPerPixel().y;
  const auto& v = win->View().Limits();
  struct Case {
    long double x;
    int pixel;      // WorldToPixelX
    int clipPixel;  // WorldToPixelXClip
    bool inside;
  };
  // Two pixels past the right edge is 502 even before any clamping, so the 1e300 rows are the ones
  // that prove the clamp: converted directly, such a value would not fit an int. The row at 2.4
  // pixels shows fractions going to the nearest pixel, here 7 + 2.
  const Case cases[] = {
      {v.xmin, 7, 7, true},
      {v.xmax, 7 + 500, 7 + 500, true},
      {v.xmax + 2 * upx, 502, 7 + 502, false},
      {v.xmin - upx, -1, 7 - 1, false},
      {0.0L, 7 + 250, 7 + 250, true},
      {v.xmin + 2.4L * upx, 7 + 2, 7 + 2, true},
      {1e300L, 502, 509, false},
      {-1e300L, -1, 6, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win->WorldToPixelX(c.x), c.pixel) << static_cast<double>(c.x);
    std::int32_t out = 0;
    EXPECT_EQ(win->WorldToPixelXClip(c.x, out), c.inside) << static_cast<double>(c.x);
    EXPECT_EQ(out, c.clipPixel) << static_cast<double>(c.x);
  }
  // Pixel rows grow downwards, so ymax maps to the top offset 3 and ymin to 3 + 400.
  EXPECT_EQ(win->WorldToPixelY(v.ymax), 3);
  EXPECT_EQ(win->WorldToPixelY(v.ymin), 3 + 400);
  EXPECT_EQ(win->WorldToPixelY(v.ymin - 2 * upy), 402);
  EXPECT_EQ(win->WorldToPixelY(v.ymax + upy), -1);
  std::int32_t out = 0;
  EXPECT_FALSE(win->WorldToPixelYClip(v.ymax + upy, out));
  EXPECT_EQ(out, 2);
  // The floating-point forms do not clamp: two pixels past the edge stays 7 + 502, offset
  // included.
  EXPECT_NEAR(win->WorldToPixelXf(v.xmax + 2 * upx), 7 + 502.0L, 1e-12L);
  EXPECT_NEAR(win->WorldToPixelYf(v.ymin), 3 + 400.0L, 1e-12L);
}

TEST_F(WorldWinTest, WorldToPixelPointFlagsPointsOutsideThePlotArea) {
  struct Case {
    LdPoint2 p;
    platform::Point pixel;
    bool visible;
  };
  const long double upx = win->View().UnitsPerPixel().x;
  // The sentinels are per axis: x = -6 would be pixel -50 and becomes -1, while y keeps its true
  // row 200. A NaN x gives pixel 0 and still counts as visible, so the flag cannot be used to
  // detect NaN.
  const Case cases[] = {
      {{0, 0}, {250, 200}, true},
      {{-5, 0}, {0, 200}, true},
      {{5 + 2 * upx, 0}, {502, 200}, false},
      {{-6, 0}, {-1, 200}, false},
      {{0, 100}, {250, -1}, false},
      {{std::numeric_limits<long double>::quiet_NaN(), 0}, {0, 200}, true},
  };
  for (const Case& c : cases) {
    platform::Point out;
    EXPECT_EQ(win->WorldToPixelPoint(c.p, out), c.visible);
    EXPECT_EQ(out, c.pixel);
  }
}

// Column 254 with left = 4 is step 250 of 500, which is x = 0. The round trips can be compared
// exactly because the way back rounds to whole pixels and absorbs the floating-point error. The
// lists include the first and last pixels, 4 and 504, 9 and 409.
TEST_F(WorldWinTest, PixelToWorldInvertsTheTransform) {
  win->SetTargetLeft(4);
  win->SetTargetTop(9);
  LdPoint2 w;
  win->PixelToWorldPoint({4 + 250, 9 + 0}, w);
  EXPECT_NEAR(w.x, 0.0L, 1e-15L);
  EXPECT_NEAR(w.y, win->View().Limits().ymax, 1e-15L);
  for (int px : {4, 100, 504}) EXPECT_EQ(win->WorldToPixelX(win->PixelToWorldX(px)), px);
  for (int py : {9, 77, 409}) EXPECT_EQ(win->WorldToPixelY(win->PixelToWorldY(py)), py);
}

// Right and bottom clamp to the pixel counts 501 and 401, one past the last pixel. For the inner
// box, x = -1 gives (-1 + 5) / 0.02 = 200, and y = 1 gives about 150.02, rounded to 150.
TEST_F(WorldWinTest, WorldRectsAreClampedToThePlotArea) {
  platform::Rect r;
  win->WorldRectToPixelRect({-100, 100, -100, 100}, r);
  EXPECT_EQ(r, (platform::Rect{0, 0, 501, 401}));
  win->WorldRectToPixelRect({-1, 1, -1, 1}, r);
  EXPECT_EQ(r, (platform::Rect{200, 150, 300, 250}));
  LdRect back;
  win->PixelRectToWorldRect(r, back);
  EXPECT_NEAR(back.xmin, -1.0L, 1e-15L);
  EXPECT_NEAR(back.xmax, 1.0L, 1e-15L);
  // The y tolerance is wide because the rows were rounded: row 150 maps back to about 1.0005,
  // whereas the columns 200 and 300 were exact.
  EXPECT_NEAR(back.ymin, -1.0L, 1e-2L);
  EXPECT_NEAR(back.ymax, 1.0L, 1e-2L);
}

// The comparison is made in world units, not pixels: 1e-12 past an edge is far less than a pixel
// (0.02) and still counts as outside.
TEST_F(WorldWinTest, PointInViewIncludesTheEdges) {
  const auto v = win->View().Limits();
  EXPECT_TRUE(win->PointInView({v.xmin, v.ymin}));
  EXPECT_TRUE(win->PointInView({v.xmax, v.ymax}));
  EXPECT_FALSE(win->PointInView({v.xmax + 1e-12L, 0}));
  EXPECT_FALSE(win->PointInView({0, v.ymin - 1e-12L}));
}

// Both upper bounds are inclusive, so 501 and 401 themselves are accepted. While printing, the
// offsets come off first: 601 - 100 = 501 is inside and 99 - 100 = -1 is not.
TEST_F(WorldWinTest, PixelInPlotAreaSubtractsTheOffsetsOnlyWhilePrinting) {
  win->SetTargetLeft(100);
  win->SetTargetTop(50);
  EXPECT_TRUE(win->PixelInPlotArea(501, 401));
  EXPECT_FALSE(win->PixelInPlotArea(-1, 0));
  win->Device().SetPrinting(true);
  EXPECT_TRUE(win->PixelInPlotArea(100, 50));
  EXPECT_TRUE(win->PixelInPlotArea(601, 451));
  EXPECT_FALSE(win->PixelInPlotArea(99, 60));
  win->Device().SetPrinting(false);
}

// A plane holds the points where n.p = d. SetPlane divides by the length of the normal and writes
// the result back into its argument: (0, 0, 2, 6) becomes (0, 0, 1, 3), and z = 5 is then at
// distance 5 - 3 = 2. A refused plane leaves both the argument and the current plane as they were.
TEST_F(WorldWinTest, PlanesAreNormalisedAndDegenerateOnesRefused) {
  PlaneRec p{0, 0, 2, 6};
  ASSERT_TRUE(win->SetPlane(p));
  EXPECT_EQ(p.nz, 1.0L);
  EXPECT_EQ(p.d, 3.0L);
  EXPECT_EQ(win->PlaneSignedDistance({1, 1, 5}), 2.0L);
  PlaneRec tiny{1e-17L, 0, 0, 1};
  EXPECT_FALSE(win->SetPlane(tiny));
  EXPECT_EQ(tiny.nx, 1e-17L);
  EXPECT_EQ(win->OcclusionPlane().nz, 1.0L);  // unchanged
  // Three points on one line span no plane, as the cross product of their differences is zero.
  EXPECT_FALSE(win->SetPlaneThroughPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2}));
  EXPECT_EQ(win->OcclusionPlane().d, 3.0L);
  ASSERT_TRUE(win->SetPlaneThroughPoints({0, 0, 4}, {1, 0, 4}, {0, 1, 4}));
  // The order of the points decides which way the normal faces, so only magnitudes are compared.
  EXPECT_NEAR(std::fabs(win->OcclusionPlane().nz), 1.0L, 1e-18L);
  EXPECT_NEAR(win->PlaneSignedDistance({7, -3, 4}), 0.0L, 1e-18L);
  EXPECT_NEAR(std::fabs(win->PlaneSignedDistance({0, 0, 6})), 2.0L, 1e-18L);
  EXPECT_EQ(TQUIWing::PlaneRecSignedDistance({1, 0, 0, 1}, {4, 9, 9}), 3.0L);
}

// A positive print width is returned as it is. With -1 the width comes from the view instead: the
// full x width 10 times the interval 0.25 gives 2.5.
TEST_F(WorldWinTest, ViewWidthUsesThePrintWidthOrTheScale) {
  win->Print().PrintSpec().PrintWidth = 4.5L;
  EXPECT_EQ(win->ViewWidth(), 4.5L);
  win->Print().PrintSpec().PrintWidth = -1;
  win->Print().PrintSpec().PrintInterval = 0.25L;
  EXPECT_EQ(win->ViewWidth(), 2 * 5 * 0.25L);
}

// The return value 0 is the success status; the number itself comes back through the second
// argument.
TEST_F(WorldWinTest, EvalConstantReadsANumber) {
  long double v = 0;
  EXPECT_EQ(win->EvalConstant("2.5e1", v), 0);
  EXPECT_EQ(v, 25.0L);
}

// The two commands invalidate different layers: 109 drops the base layer and leaves the composite
// valid, while 220 drops both and also marks the document modified.
TEST_F(WorldWinTest, AxesAndOpaqueCommandsFlipTheirFlags) {
  const bool axes = win->Axes().Shown();
  win->Layers().SetBaseValid(true);
  win->Layers().SetCompositeValid(true);
  win->Command(109);
  EXPECT_NE(win->Axes().Shown(), axes);
  EXPECT_FALSE(win->Layers().BaseValid());
  EXPECT_TRUE(win->Layers().CompositeValid());
  win->Document().SetModified(false);
  // The first command left the base layer invalid, so it is made valid again; otherwise the last
  // base check would pass without the second command doing anything.
  win->Layers().SetBaseValid(true);
  win->Axes().SetShown(true);
  win->Command(220);
  EXPECT_FALSE(win->Labels().Opaque());
  EXPECT_TRUE(win->Document().Modified());
  EXPECT_FALSE(win->Layers().CompositeValid());
  EXPECT_FALSE(win->Layers().BaseValid());
  EXPECT_TRUE(win->IsCommandEnabled(85));
}
