// The 3D window's tool commands: each dialog made on first use and kept,
// shown again by its command after "cerrar"; the two "RIEM4" dialogs are
// two objects.
#include <gtest/gtest.h>

#include "plot/ExmpKind.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d_test_window.h"
#include "tools/TComboDlg.h"
#include "tools/TPlot11Win.h"
#include "plot/PlotOptionCommands.h"

namespace {

using kvtest::Plot3DWin;

TEST(ToolCommands3D, ADialogIsMadeOnceAndShownAgain) {
  Plot3DWin w;
  w.Add3(kind::SpaceCurve, {"cos(t)", "sin(t)", "t"}, {0, 6});
  w.Add3(kind::ParamSurface, {"t", "u", "0"}, {0, 1}, {0, 1});
  w.Add3(kind::Trajectory3, {"y", "-x", "0"}, {0, 1});
  struct Case {
    int command;
    Tool3 slot;
  } cases[] = {{cm3::kTraceCurves, Tool3::TraceCurves},
               {kCmLineIntegral, Tool3::LineIntegral},
               {cm3::kSurfaceIntegral, Tool3::Flux},
               {cm3::kSurfaceArea, Tool3::SurfaceArea}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(w.Command(c.command));
    auto* d = dynamic_cast<TComboDlg*>(w.Tool3Dialog(c.slot));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsVisible());
    ASSERT_TRUE(d->Press(2));  // "cerrar" hides it
    EXPECT_FALSE(d->IsVisible());
    ASSERT_TRUE(w.Command(c.command));
    EXPECT_EQ(w.Tool3Dialog(c.slot), d);
    EXPECT_TRUE(d->IsVisible());
    EXPECT_FALSE(d->IsHidden());
  }
  EXPECT_NE(w.Tool3Dialog(Tool3::LineIntegral), w.Tool3Dialog(Tool3::Flux));
  // The trace dialog lists the curve.
  auto* trace = dynamic_cast<TComboDlg*>(w.Tool3Dialog(Tool3::TraceCurves));
  EXPECT_EQ(trace->ChosenRecord(), 0);
}

TEST(ToolCommands3D, OneInitialValueDialogAtATime) {
  Plot3DWin w;
  w.Add3(kind::Trajectory3, {"y", "-x", "0"}, {0, 1});
  w.Add3(kind::Recursion3, {"x", "y", "z"}, {0, 1});
  ASSERT_TRUE(w.Command(kCmIvp12));
  TDlg* ivp12 = w.ToolDialog(ToolDialogSlot::Ivp12);
  ASSERT_NE(ivp12, nullptr);
  EXPECT_TRUE(ivp12->IsVisible());
  EXPECT_NE(w.Mode(), MouseMode::Trajectories);
  // IVP10 hides IVP12 and takes the clicks.
  ASSERT_TRUE(w.Command(kCmIvp10));
  TDlg* ivp10 = w.ToolDialog(ToolDialogSlot::Ivp10);
  ASSERT_NE(ivp10, nullptr);
  EXPECT_TRUE(ivp10->IsVisible());
  EXPECT_FALSE(ivp12->IsVisible());
  EXPECT_EQ(w.Mode(), MouseMode::Trajectories);
  // It lists the differential equation.
  EXPECT_EQ(dynamic_cast<TComboDlg*>(ivp10)->ChosenRecord(), 0);
  ASSERT_TRUE(w.Command(kCmIvp12));
  EXPECT_FALSE(ivp10->IsVisible());
  EXPECT_EQ(dynamic_cast<TComboDlg*>(ivp12)->ChosenRecord(), 1);
}

}  // namespace
