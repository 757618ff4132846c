// Hidden segments and picking: which surface stands between a point and the
// observer, and where the line of sight through a pixel first meets one.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/ExmpKind.h"
#include "plot/TFnListDlg.h"
#include "plot3d_test_window.h"

namespace {

using kvtest::Plot3DWin;

TEST(HiddenSegments, AnExplicitSurfaceHidesWhatLiesBehindIt) {
  Plot3DWin w;
  w.Add3(kind::Surface, {"", "", "0"}, {-1, 1}, {-1, 1});
  ASSERT_TRUE(w.View3().SetObserver({60, 80, 60}));
  struct Case {
    LdPoint3 p;
    bool hidden;
  } cases[] = {
      {{0, 0, -0.5}, true},
      {{0, 0, 0.5}, false},
      // The line of sight leaves the square before it comes up to the plane.
      {{0, 0, -1}, false},
      // Beside the square the line never meets it.
      {{-5, -5, -0.2}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(w.IsHiddenBySurfaces(c.p), c.hidden) << c.p.z;
  // A hidden record hides nothing.
  w.Example(0).visible = 0;
  EXPECT_FALSE(w.IsHiddenBySurfaces({0, 0, -0.5}));
}

TEST(HiddenSegments, AStraightUpwardLineOfSightIsNotHidden) {
  Plot3DWin w;
  w.Add3(kind::Surface, {"", "", "0"}, {0, 100}, {0, 100});
  ASSERT_TRUE(w.View3().SetObserver({60, 80, 60}));
  LdPoint3 far{};
  LdPoint3 near{};
  EXPECT_FALSE(w.MarchSightLine(0, {60, 80, -1}, false, far, near));
  EXPECT_FALSE(w.HiddenByExplicit(0, {60, 80, -1}));
  // A line across x alone is measured along y.
  ASSERT_TRUE(w.MarchSightLine(0, {60, 10, -1}, false, far, near));
  EXPECT_EQ(near.x, 60.0L);
  EXPECT_NEAR(static_cast<double>(near.z), -1.0, 1e-15);
  EXPECT_TRUE(std::isfinite(far.z));
}

TEST(HiddenSegments, AnImplicitSurfaceHidesByTheSignOfItsFunction) {
  Plot3DWin w;
  const int i = w.Add3(kind::ImplicitSurface, {"", "", "", "xx+yy+zz-1"}, {-1, 1}, {-1, 1});
  w.Example(i).boxLow = {-1, -1, -1};
  w.Example(i).boxHigh = {1, 1, 1};
  ASSERT_TRUE(w.View3().SetObserver({60, 80, 60}));
  EXPECT_TRUE(w.HiddenByImplicit(static_cast<std::int16_t>(i), {0, 0, 0}));
  EXPECT_FALSE(w.HiddenByImplicit(static_cast<std::int16_t>(i), {0.3L, 0.4L, 0.9L}));
}

TEST(HiddenSegments, ParametricSurfacesHideOnlyWhenAsked) {
  Plot3DWin w;
  const int i = w.Add3(kind::ParamSurface, {"t", "u", "0"}, {-1, 1}, {-1, 1});
  ASSERT_TRUE(w.View3().SetObserver({60, 80, 60}));
  w.SetupView();
  const auto k = static_cast<std::int16_t>(i);
  EXPECT_FALSE(w.HiddenByParametric(k, {0, 0, -0.3L}));
  w.View3().Set(View3D::Flag::AvoidParametrics, true);
  EXPECT_TRUE(w.HiddenByParametric(k, {0, 0, -0.3L}));
  EXPECT_FALSE(w.HiddenByParametric(k, {0, 0, 0.3L}));
}

// While a parametric surface shows, the tested point moves ten times as far
// toward the observer before the tests start: a point just under a plane
// then looks past it.
TEST(HiddenSegments, AShownParametricSurfaceMovesTheSightPointTenTimesFarther) {
  Plot3DWin w;
  w.Add3(kind::Surface, {"", "", "0"}, {-1, 1}, {-1, 1});
  const int sphere = w.Add3(kind::ParamSurface, {"5+sin(u)cos(t)", "sin(u)sin(t)", "cos(u)"}, {0, 6.3L}, {0, 3.2L});
  ASSERT_TRUE(w.View3().SetObserver({60, 80, 60}));
  // The sight offset moves a point up by about half its length here.
  const LdPoint3 p{0, 0, -2 * w.View3().BoxTolerance()};
  // Noted as the window refills its lists after a change, whether or not
  // the inventory dialog was ever opened.
  w.RefreshToolDialogs(true);
  EXPECT_TRUE(w.View3().ParametricPresent());
  EXPECT_FALSE(w.IsHiddenBySurfaces(p));
  // Hidden through the inventory, it no longer counts.
  w.ShowInventoryDialog();
  TFnListDlg& d = *w.InventoryDialog();
  ASSERT_TRUE(d.UserSelect(TFnListDlg::kList, {sphere}));
  d.Press(TFnListDlg::kGraph);
  ASSERT_EQ(w.Example(sphere).visible, 0);
  EXPECT_FALSE(w.View3().ParametricPresent());
  EXPECT_TRUE(w.IsHiddenBySurfaces(p));
}

// ---- picking

TEST(Picking, TheNearestSurfaceWinsWhateverItsPlace) {
  for (bool lowFirst : {true, false}) {
    Plot3DWin w;
    const char* first = lowFirst ? "0" : "1";
    const char* second = lowFirst ? "1" : "0";
    w.Add3(kind::Surface, {"", "", first}, {-1, 1}, {-1, 1});
    w.Add3(kind::Surface, {"", "", second}, {-1, 1}, {-1, 1});
    w.ComputeExtents();
    ASSERT_TRUE(w.View3().SetObserver({6, 8, 6}));
    w.SetupView();
    platform::Point centre{};
    ASSERT_TRUE(w.ProjectToPixel(w.View3().Target(), centre));
    LdPoint3 hit{};
    ASSERT_EQ(w.PickAlongSightLine(centre.x, centre.y, hit), 0) << lowFirst;
    EXPECT_NEAR(static_cast<double>(hit.z), 1.0, 1e-9) << lowFirst;
    // Straight along y the pick measures the line by y.
    ASSERT_TRUE(w.View3().SetObserver({0, 8, 6}));
    w.SetupView();
    ASSERT_TRUE(w.ProjectToPixel(w.View3().Target(), centre));
    ASSERT_EQ(w.PickAlongSightLine(centre.x, centre.y, hit), 0) << lowFirst;
    EXPECT_NEAR(static_cast<double>(hit.z), 1.0, 1e-9) << lowFirst;
  }
}

TEST(Picking, CurvesAndParametricSurfacesAreNeverHit) {
  Plot3DWin w;
  w.Add3(kind::ParamSurface, {"t", "u", "0"}, {-1, 1}, {-1, 1});
  w.ComputeExtents();
  w.SetupView();
  platform::Point centre{};
  ASSERT_TRUE(w.ProjectToPixel(w.View3().Target(), centre));
  LdPoint3 hit{};
  EXPECT_EQ(w.PickAlongSightLine(centre.x, centre.y, hit), 9);
  // Without the initial-value dialog a click starts nothing.
  EXPECT_EQ(w.PickPoint(centre, false), 9);
}

TEST(AfterLoad3D, AFlatBoxKeptFromADocumentIsWidened) {
  Plot3DWin w;
  w.Add3(kind::Surface, {"", "", "0"}, {-1, 1}, {-1, 1});
  w.Document().SetLoadedVersion(12);
  ASSERT_TRUE(w.View3().SetBox({-1, -1, 0}, {1, 1, 0}));
  w.AfterLoad();
  EXPECT_EQ(w.View3().BoxMin().z, 0.0L);
  EXPECT_EQ(w.View3().BoxMax().z, 1.0L);
  EXPECT_EQ(w.View3().Target().z, 0.5L);
  EXPECT_LT(w.View3().BoxScale().z, 2.0L);
  // A box with room on every axis stays as read.
  ASSERT_TRUE(w.View3().SetBox({-1, -1, -3}, {1, 1, 2}));
  w.AfterLoad();
  EXPECT_EQ(w.View3().BoxMin().z, -3.0L);
  EXPECT_EQ(w.View3().BoxMax().z, 2.0L);
}

}  // namespace
