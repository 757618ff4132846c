// Fill window: the box of the visible curves, segments and points.
#include <gtest/gtest.h>

#include "../plot/plot_test_window.h"
#include "plot/ExmpKind.h"
#include "tools/CurvesExtent.h"

namespace {

double D(long double v) { return static_cast<double>(v); }

TEST(CurvesExtent, ASinglePointGetsHalfWidthsOfFivePointOneFive) {
  kvtest::PlotWin w;
  w.Add(kind::Point, {"1", "2"});
  const auto box = ComputeCurvesBox(w);
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(D(box->centre.x), 1, 1e-15);
  EXPECT_NEAR(D(box->centre.y), 2, 1e-15);
  EXPECT_NEAR(D(box->halfWidths.x), 5.15, 1e-15);
  EXPECT_NEAR(D(box->halfWidths.y), 5.15, 1e-15);
}

TEST(CurvesExtent, NothingVisibleLeavesTheViewAlone) {
  kvtest::PlotWin w;
  EXPECT_FALSE(ComputeCurvesBox(w).has_value());
  const int i = w.Add(kind::Explicit, {"", "x"});
  w.Example(i).visible = 0;
  EXPECT_FALSE(ComputeCurvesBox(w).has_value());
  w.Add(kind::Explicit, {"", "ln(x-10)"});  // no value anywhere on [-5, 5]
  EXPECT_FALSE(ComputeCurvesBox(w).has_value());
}

TEST(CurvesExtent, CurvesAndSegmentsWidenTheBox) {
  kvtest::PlotWin w;
  // Sampled while below the upper end: x up to about 1.99, y up to about 3.97.
  w.Add(kind::Explicit, {"", "x^2"}, 0, 2);
  w.Add(kind::Segment, {"-3", "1", "-1", "1"});
  const auto box = ComputeCurvesBox(w);
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(D(box->centre.x), -0.5, 0.01);
  EXPECT_NEAR(D(box->halfWidths.x), 2.5 * 1.03, 0.01);
  EXPECT_NEAR(D(box->centre.y), 2, 0.03);
  EXPECT_NEAR(D(box->halfWidths.y), 2 * 1.03, 0.03);
  EXPECT_LT(D(box->centre.y + box->halfWidths.y), 4 * 1.03);
}

TEST(CurvesExtent, ADensityOfZeroStillEnds) {
  kvtest::PlotWin w;
  const int i = w.Add(kind::Parametric, {"cos(t)", "sin(t)"}, 0, 7);
  w.Example(i).density = 0;
  const auto box = ComputeCurvesBox(w);
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(D(box->halfWidths.x), 1.03, 1e-3);
}

}  // namespace
