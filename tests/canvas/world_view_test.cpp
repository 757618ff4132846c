// The view model on its own: every operation keeps the limits, half-widths,
// aspect and scales agreeing, and refuses views it cannot draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "canvas/WorldView.h"

namespace {

// Drives a WorldView without a window and compares what it then reports. ExpectConsistent
// recomputes limits, scales and aspect from the centre, half-widths and area, so a field left
// stale by an operation shows up. Views have two forms, told apart by FreeAspect: a centre with a
// width and an aspect, or four corners from which the aspect follows. Several tests chain
// operations on one view, so the order of their steps matters.
constexpr long double kEps = 1e-15L;
const long double kInf = std::numeric_limits<long double>::infinity();
const long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// The invariants every operation keeps, whatever form the view has.
void ExpectConsistent(const WorldView& v, const char* what) {
  const LdPoint2 c = v.Centre();
  const LdPoint2 h = v.HalfWidth();
  const LdRect& r = v.Limits();
  EXPECT_NEAR(r.xmin, c.x - h.x, kEps * (1 + std::fabs(c.x))) << what;
  EXPECT_NEAR(r.xmax, c.x + h.x, kEps * (1 + std::fabs(c.x))) << what;
  EXPECT_NEAR(r.ymin, c.y - h.y, kEps * (1 + std::fabs(c.y))) << what;
  EXPECT_NEAR(r.ymax, c.y + h.y, kEps * (1 + std::fabs(c.y))) << what;
  // A one-pixel area counts as one step.
  const long double stepsX = std::max(v.AreaWidth(), 2) - 1;
  const long double stepsY = std::max(v.AreaHeight(), 2) - 1;
  // The scales are compared exactly, unlike the limits, so regrouping the arithmetic here or in
  // the view can fail the test by one rounding.
  EXPECT_EQ(v.UnitsPerPixel().x, 2 * h.x / stepsX) << what;
  EXPECT_EQ(v.UnitsPerPixel().y, 2 * h.y / stepsY) << what;
  EXPECT_EQ(v.PixelsPerUnit().x, 1 / v.UnitsPerPixel().x) << what;
  EXPECT_EQ(v.PixelsPerUnit().y, 1 / v.UnitsPerPixel().y) << what;
  // The aspect divides by pixel counts, not by the steps between pixels: 0..10 x 0..1 in 501 x 401
  // gives (1 / 401) / (10 / 501), about 0.125.
  const long double aspect = (2 * h.y / v.AreaHeight()) / (2 * h.x / v.AreaWidth());
  EXPECT_NEAR(v.Aspect(), aspect, 1e-15L * aspect) << what;
}

WorldView InArea(std::int32_t w, std::int32_t h) {
  WorldView v;
  v.SetArea(w, h);
  return v;
}

}  // namespace

TEST(WorldView, DefaultsAgreeWithTheirOwnArea) {
  const WorldView v;
  EXPECT_EQ(v.UnitsPerPixel().x, 0.02L);
  EXPECT_EQ(v.PixelsPerUnit().y, 50.0L);
  EXPECT_EQ(v.Limits().xmin, -5.0L);
  EXPECT_FALSE(v.FreeAspect());
  ExpectConsistent(v, "default");
}

TEST(WorldView, EveryOperationKeepsTheFieldsAgreeing) {
  WorldView v = InArea(501, 401);
  ExpectConsistent(v, "area");
  ASSERT_TRUE(v.SetCentre({1, -2}, 3, 1));
  ExpectConsistent(v, "centre");
  EXPECT_NEAR(v.HalfWidth().y, 401.0L * 3 / 501, kEps);
  ASSERT_TRUE(v.SetCentre({0, 0}, 5, 2));
  ExpectConsistent(v, "centre with aspect 2");
  ASSERT_TRUE(v.SetCorners({0, 10, 0, 1}));
  ExpectConsistent(v, "corners");
  EXPECT_EQ(v.Limits().xmax, 10.0L);
  EXPECT_NEAR(v.Aspect(), 501.0L / (10 * 401.0L), 1e-18L);
  // A view given by corners keeps its limits when the area changes; its aspect gives way instead.
  ASSERT_TRUE(v.SetArea(300, 700));
  ExpectConsistent(v, "corners in a new area");
  EXPECT_EQ(v.Limits().ymax, 1.0L);
  ASSERT_TRUE(v.SetBox(v.Squared()));
  ExpectConsistent(v, "squared");
  // At equal scales a half-width of 1 in 300 x 700 pixels reaches only 700 / 300 = 2.33 upwards,
  // so the fit has to follow the height of 10 and show more in x.
  ASSERT_TRUE(v.FitBox({0, 0}, {1, 10}));
  ExpectConsistent(v, "fitted box");
  EXPECT_GE(v.HalfWidth().y, 10.0L - 1e-12L);
  ASSERT_TRUE(v.SetArea(501, 401));
  ExpectConsistent(v, "centre in a new area");
}

TEST(WorldView, RefusedViewsLeaveEverythingAsItWas) {
  // The unresolvable corners differ by 1e-12, but 80-bit values near 1e10 lie about 9e-10 apart,
  // so both corners round to the same number.
  const struct {
    const char* name;
    bool corners;
    LdRect box;  // centre form: xmin = cx, xmax = hx, ymin = aspect
  } cases[] = {
      {"zero width", false, {0, 0, 1, 0}},
      {"negative width", false, {0, -1, 1, 0}},
      {"NaN centre", false, {kNaN, 1, 1, 0}},
      {"infinite width", false, {0, kInf, 1, 0}},
      {"overflowing limits", false, {1e4930L, 1e4931L, 1, 0}},
      {"denormal width", false, {0, std::numeric_limits<long double>::denorm_min(), 1, 0}},
      {"zero aspect", false, {0, 5, 0, 0}},
      {"NaN aspect", false, {0, 5, kNaN, 0}},
      {"empty corners", true, {3, 3, -1, 1}},
      {"reversed corners", true, {3, 2, -1, 1}},
      {"NaN corners", true, {0, kNaN, -1, 1}},
      {"unresolvable corners", true, {1e10L, 1e10L + 1e-12L, -1, 1}},
  };
  for (const auto& c : cases) {
    // Each row gets a fresh view, so a box wrongly accepted in one cannot upset the next.
    WorldView v = InArea(501, 401);
    ASSERT_TRUE(v.SetCentre({1, 2}, 3));
    const SavedViewNode before = v.Saved();
    const LdPoint2 upp = v.UnitsPerPixel();
    const bool kept = c.corners ? v.SetCorners(c.box) : v.SetCentre({c.box.xmin, 0}, c.box.xmax, c.box.ymin);
    EXPECT_FALSE(kept) << c.name;
    EXPECT_EQ(v.Centre().x, 1.0L) << c.name;
    EXPECT_EQ(v.HalfWidth().x, 3.0L) << c.name;
    EXPECT_EQ(v.UnitsPerPixel().y, upp.y) << c.name;
    EXPECT_EQ(v.Saved().v[3], before.v[3]) << c.name;
    EXPECT_FALSE(v.FreeAspect()) << c.name;
  }
}

TEST(WorldView, CommandRequestsAsATable) {
  WorldView v = InArea(501, 401);
  const long double hy = 401.0L * 5 / 501;
  // The requests only describe a box and leave v alone: had the zoom changed it, the shift right
  // would be 0.01 * 10.1 = 0.101 instead of 0.1.
  const struct {
    const char* name;
    ViewBox box;
    LdPoint2 centre, half;
  } cases[] = {
      {"zoom out", v.ZoomedBy(1.01L), {0, 0}, {5.05L, hy * 1.01L}},
      {"shift right", v.ShiftedBy(0.01L, 0), {0.1L, 0}, {5, hy}},
      {"shift down", v.ShiftedBy(0, -0.5L), {0, -hy}, {5, hy}},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.box.centre.x, c.centre.x, kEps) << c.name;
    EXPECT_NEAR(c.box.centre.y, c.centre.y, kEps) << c.name;
    EXPECT_NEAR(c.box.halfWidths.x, c.half.x, kEps) << c.name;
    EXPECT_NEAR(c.box.halfWidths.y, c.half.y, kEps) << c.name;
    EXPECT_FALSE(c.box.freeAspect) << c.name;
  }
  // Squaring the corners 0..10 x 0..1 keeps x (the coarser scale) and the box.
  ASSERT_TRUE(v.SetCorners({0, 10, 0, 1}));
  EXPECT_TRUE(v.ZoomedBy(2).freeAspect);
  const ViewBox square = v.Squared();
  EXPECT_FALSE(square.freeAspect);
  EXPECT_EQ(square.halfWidths.x, 5.0L);
}

TEST(WorldView, SavedViewsComeBackInTheirForm) {
  WorldView v = InArea(501, 401);
  ASSERT_TRUE(v.SetCorners({0, 10, 0, 1}));
  const SavedViewNode corners = v.Saved();
  ASSERT_TRUE(v.SetCentre({7, 7}, 2, 1.5L));
  const SavedViewNode centre = v.Saved();
  ASSERT_TRUE(v.Restore(corners));
  EXPECT_TRUE(v.FreeAspect());
  EXPECT_EQ(v.Limits().xmax, 10.0L);
  ASSERT_TRUE(v.Restore(centre));
  EXPECT_FALSE(v.FreeAspect());
  // Exact on purpose: the saved aspect must return as given, not as a quotient of rounded
  // half-widths.
  EXPECT_EQ(v.Aspect(), 1.5L);
  EXPECT_EQ(v.Centre().y, 7.0L);
  ExpectConsistent(v, "restored");
}

TEST(WorldView, AreasThatCannotScaleTheViewFallBackToTheDefault) {
  WorldView v = InArea(501, 401);
  EXPECT_TRUE(v.SetArea(1, 1));
  ExpectConsistent(v, "one pixel");
  // So narrow that a page billions of pixels wide has no finite scale.
  ASSERT_TRUE(v.SetCorners({0, 2e-4925L, 0, 1}));
  // The scale would be 2e-4925 / (2^31 - 2), about 9e-4935, whose reciprocal exceeds the largest
  // long double. Unlike a refused SetCentre, this failure replaces the view, here with the default
  // half-width of 5.
  EXPECT_FALSE(v.ScaleToArea(std::numeric_limits<std::int32_t>::max(), 10));
  EXPECT_EQ(v.HalfWidth().x, 5.0L);
  ExpectConsistent(v, "fallback");
}
