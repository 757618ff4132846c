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

TEST(CurvesExtent, AFamilyCountsEveryMemberOverItsOwnParameter) {
  kvtest::PlotWin w;
  // Lines x = k for k = -3..3 with y = s over [0, 2], s a private variable.
  const int i = w.Add(kind::Parametric, {"k", "t"}, 0, 2);
  ExmpRec& r = w.Example(i);
  r.aux[4] = 27;
  r.sweepOn = 1;
  r.sweepSlot = 'K' - '@';
  r.sweepFrom = -3;
  r.sweepTo = 3;
  r.sweepSteps = 6;
  w.SubstituteInExample(static_cast<std::int16_t>(i), OpVarT, 27);
  const auto box = ComputeCurvesBox(w);
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(D(box->centre.x), 0, 1e-12);
  EXPECT_NEAR(D(box->halfWidths.x), 3 * 1.03, 1e-12);
  EXPECT_NEAR(D(box->centre.y), 1, 0.01);
  EXPECT_NEAR(D(box->halfWidths.y), 1.03, 0.01);
}

}  // namespace
