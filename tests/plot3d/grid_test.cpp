// Grids and extents of 3D records: a surface evaluated onto its vertex grid,
// the extents of surfaces, points, curves and segments, the cut of lopsided
// extents, and the window's box from the visible records.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/ExmpKind.h"
#include "plot3d/Extents.h"
#include "plot3d_test_window.h"

namespace {

using kvtest::Plot3DWin;

TEST(SurfaceGrid, VerticesRunRowByRowOfTheFirstParameter) {
  Plot3DWin w;
  const int i = w.Add(kind::ParamSurface, {"t", "u", "t+10u"}, 0, 2);
  ExmpRec& r = w.Example(i);
  r.domainLow.y = 0;
  r.domainHigh.y = 3;
  r.divisions[0] = 2;
  r.divisions[1] = 3;
  ASSERT_TRUE(w.ComputeRecordGrid(static_cast<std::int16_t>(i)));
  for (int a = 0; a <= 2; ++a)
    for (int b = 0; b <= 3; ++b) {
      const LdPoint3& p = r.points[static_cast<std::size_t>(a * 4 + b)];
      EXPECT_EQ(p.x, a);
      EXPECT_EQ(p.y, b);
      EXPECT_EQ(p.z, a + 10 * b);
    }
  // The extents hold the twelve vertices.
  EXPECT_EQ(r.boxLow.z, 0);
  EXPECT_EQ(r.boxHigh.z, 32);
}

TEST(SurfaceGrid, APointThatCannotBeEvaluatedIsItsParameters) {
  Plot3DWin w;
  const int i = w.Add(kind::Surface, {"", "", "sqrt(x)"}, -1, 1);
  ExmpRec& r = w.Example(i);
  r.divisions[0] = 2;
  r.divisions[1] = 1;
  ASSERT_TRUE(w.ComputeRecordGrid(static_cast<std::int16_t>(i)));
  const LdPoint3& p = r.points[0];  // x = -1, y = 0
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.z, 0);
}

TEST(SurfaceGrid, PointsOfAGivenBoxAreHeldJustOutsideIt) {
  Plot3DWin w;
  const int i = w.Add(kind::Surface, {"", "", "10x"}, 0, 1);
  ExmpRec& r = w.Example(i);
  r.divisions[0] = 1;
  r.divisions[1] = 1;
  exmp::ExtentsFromPoints(r) = 0;
  r.boxLow = {0, 0, 0};
  r.boxHigh = {1, 1, 5};
  ASSERT_TRUE(w.ComputeRecordGrid(static_cast<std::int16_t>(i)));
  EXPECT_EQ(r.points[2].z, 5 + 1e-13L);  // x = 1: z = 10
  EXPECT_EQ(r.boxHigh.z, 5);
}

TEST(SurfaceGrid, CountsTheBuffersCannotHoldAreRefused) {
  struct Case {
    std::uint16_t m, n;
  } cases[] = {{0, 10}, {10, 0}, {59, 99}, {100, 100}, {0xFFFF, 3}};
  Plot3DWin w;
  const int i = w.Add(kind::Surface, {"", "", "x"}, 0, 1);
  ExmpRec& r = w.Example(i);
  for (const Case& c : cases) {
    r.divisions[0] = c.m;
    r.divisions[1] = c.n;
    r.points[0] = {7, 7, 7};
    const bool fits = ExmpRec::GridFits(static_cast<std::int16_t>(c.m), static_cast<std::int16_t>(c.n));
    EXPECT_EQ(w.ComputeRecordGrid(static_cast<std::int16_t>(i)), fits) << c.m << " " << c.n;
    if (!fits) {
      EXPECT_EQ(r.points[0].x, 7);
    }
  }
  EXPECT_TRUE(ExmpRec::GridFits(59, 99));
  EXPECT_FALSE(ExmpRec::GridFits(60, 99));
}

TEST(Extents, APoleIsCutToThreeTimesTheOtherAxes) {
  Plot3DWin w;
  const int i = w.Add3(kind::Surface, {"", "", "1/(xx+yy)"}, {0.1L, 1}, {0.1L, 1});
  const ExmpRec& r = w.Example(i);
  EXPECT_NEAR(r.boxLow.z, 22.01L, 1e-12L);
  EXPECT_NEAR(r.boxHigh.z, 28.49L, 1e-12L);
  EXPECT_FALSE(exmp::ExtentsFromPoints(r));
  // The grid again, held inside the cut extents.
  EXPECT_EQ(r.points[0].z, r.boxHigh.z + 1e-13L);
  // A family's extents are never cut.
  const int j = w.Add(kind::Surface, {"", "", "1/(xx+yy)"}, 0.1L, 1);
  w.Example(j).domainLow.y = 0.1L;
  w.Example(j).sweepOn = 1;
  w.RecomputeItem(static_cast<std::int16_t>(j));
  EXPECT_TRUE(exmp::ExtentsFromPoints(w.Example(j)));
}

TEST(Extents, PointsCurvesAndSegments) {
  Plot3DWin w;
  const int point = w.Add(kind::Point3, {"1", "2", "3"}, 0, 1);
  w.ComputeRecordPoints(static_cast<std::int16_t>(point));
  EXPECT_EQ(w.Example(point).boxLow.x, 0.75L);
  EXPECT_EQ(w.Example(point).boxHigh.z, 3.25L);
  // A segment flat in z: 0.5 each way, then a tenth of the size twice.
  const int segment = w.Add(kind::Segment3, {"0", "0", "1", "2", ""}, 0, 1);
  w.Example(segment).SetText(TextFifth, "0");
  w.Example(segment).SetText(TextSixth, "1");
  w.CompileExample(static_cast<std::int16_t>(segment));
  w.ComputeRecordPoints(static_cast<std::int16_t>(segment));
  const ExmpRec& s = w.Example(segment);
  EXPECT_NEAR(s.boxLow.x, -0.2L, 1e-15L);
  EXPECT_NEAR(s.boxHigh.x, 2.2L, 1e-15L);
  EXPECT_NEAR(s.boxLow.z, 0.4L, 1e-15L);
  EXPECT_NEAR(s.boxHigh.z, 1.6L, 1e-15L);
  // A circle of radius 1: the curve's extents hold it.
  const int curve = w.Add(kind::SpaceCurve, {"cos(t)", "sin(t)", "0"}, 0, 6.283185307179586L);
  w.ComputeRecordPoints(static_cast<std::int16_t>(curve));
  EXPECT_NEAR(w.Example(curve).boxHigh.x, 1.2L, 1e-3L);
  EXPECT_NEAR(w.Example(curve).boxLow.z, -0.6L, 1e-15L);
}

// The level cursor's curve is traced in a z range that reaches past 0 by
// more than 1e-13 on both sides.
TEST(Extents, ARangeIsOpenedWhereItDoesNotReachPastZero) {
  struct Case {
    long double low, high;
    long double openedLow, openedHigh;
  } cases[] = {
      {-1, 2, -1, 2},                              // reaches past it both ways
      {1, 2, -0.1L, 2},                            // wholly above
      {-2, -1, -2, 0.1L},                          // wholly below
      {-5e-14L, 5e-14L, -0.1L, 0.1L},              // nearer than counts
      {-2e-13L, 2e-13L, -2e-13L, 2e-13L},          // just far enough
      {-EqualEps, EqualEps, -EqualEps, EqualEps},  // a reach of 1e-13 counts
  };
  for (const Case& c : cases) {
    long double low = c.low;
    long double high = c.high;
    OpenAroundZero(low, high, 0.1L);
    EXPECT_EQ(low, c.openedLow) << c.low << " " << c.high;
    EXPECT_EQ(high, c.openedHigh) << c.low << " " << c.high;
  }
}

TEST(Extents, TheWindowBoxIsTheUnionOfTheVisibleRecords) {
  Plot3DWin w;
  w.Add3(kind::Point3, {"1", "1", "1"}, {0, 1});
  const int far = w.Add3(kind::Point3, {"5", "5", "5"}, {0, 1});
  const View3D& v = w.View3();
  // A point's extents reach a quarter each way, and a tenth of that more.
  EXPECT_NEAR(v.BoxMin().x, 0.7L, 1e-15L);
  EXPECT_NEAR(v.BoxMax().x, 5.3L, 1e-15L);
  EXPECT_NEAR(v.Target().x, 3, 1e-15L);
  EXPECT_NEAR(v.BoxTolerance(), 0.001L * 9.2L, 1e-15L);
  // Recomputing a record that changes nothing leaves the box and target.
  EXPECT_FALSE(w.ComputeExtents());
  // Hidden, a record no longer counts; with none visible the box stays.
  w.Example(far).visible = 0;
  EXPECT_TRUE(w.ComputeExtents());
  EXPECT_NEAR(v.BoxMax().x, 1.3L, 1e-15L);
  w.Example(0).visible = 0;
  EXPECT_FALSE(w.ComputeExtents());
  EXPECT_NEAR(v.BoxMax().x, 1.3L, 1e-15L);
  EXPECT_TRUE(std::isfinite(w.View().HalfWidth().x));
}

TEST(Extents, WithTheAxesShownTheBoxHoldsTheOrigin) {
  Plot3DWin w;
  w.Axes().SetShown(true);
  w.Add3(kind::Point3, {"4", "5", "6"}, {0, 1});
  EXPECT_LE(w.View3().BoxMin().x, 0);
  EXPECT_LE(w.View3().BoxMin().z, 0);
  // The axis ends lie in the fitted view too.
  platform::Point px{};
  EXPECT_TRUE(w.ProjectToPixel({0, 0, w.View3().AxisHigh().z}, px));
}

}  // namespace
