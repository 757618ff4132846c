// The 2D window's "A&nim" menu: every parameter's slider is a menu command
// away, and moving a slider moves the curves that use its letter.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>

#include "platform/MenuBar.h"
#include "plot/ExmpKind.h"
#include "plot/TPlot1Win.h"
#include "plot/TSlideDlg.h"
#include "plot2d_test_window.h"

namespace {

using kvtest::Plot2DWin;

TEST(ParameterMenu, EveryParameterCommandIsOfferedAndOpensItsSlider) {
  Plot2DWin win;
  platform::MenuBar* menu = win.Menu();
  ASSERT_NE(menu, nullptr);
  // The enabled and checked marks are read only after this refresh; the same call is repeated
  // below once a command has changed a state.
  win.UpdateCommandStates();
  for (int id : {600, 601, 603, 623, 624, 831, 1169, 820, 821}) {
    ASSERT_NE(menu->Action(id), nullptr) << id;
    EXPECT_TRUE(menu->IsItemEnabled(id)) << id;
  }
  // Command 603 opens slider 3, the one for the letter C, as its caption confirms.
  menu->Action(603)->trigger();
  TSlideDlg* c = win.SliderDialog(3);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->IsVisible());
  EXPECT_EQ(c->Caption(), "valor actual de C");
  menu->Action(831)->trigger();
  win.UpdateCommandStates();
  EXPECT_TRUE(menu->IsItemChecked(831));
}

TEST(OptionsMenu, TheOptionsAndMouseModesAreOfferedAndChecked) {
  Plot2DWin win;
  platform::MenuBar* menu = win.Menu();
  ASSERT_NE(menu, nullptr);
  win.UpdateCommandStates();
  for (int id : {628, 627, 727, 734, 796, 891, 505, 506, 120, 121, 125, 127}) {
    ASSERT_NE(menu->Action(id), nullptr) << id;
    EXPECT_TRUE(menu->IsItemEnabled(id)) << id;
  }
  menu->Action(121)->trigger();  // box zoom
  win.UpdateCommandStates();
  EXPECT_TRUE(menu->IsItemChecked(121));
  // The mouse modes exclude one another, so choosing 121 must leave 125 unchecked.
  EXPECT_FALSE(menu->IsItemChecked(125));
}

TEST(ParameterMenu, MovingASliderMovesTheCurveOnTheScreen) {
  Plot2DWin win;
  win.Add(kind::Explicit, {"", "Cx"});
  win.Add(kind::Explicit, {"", "x"});
  win.UpdateWindow();
  ASSERT_TRUE(win.Command(kCmParameterFirst + 3));
  TSlideDlg& c = *win.SliderDialog(3);
  // The copy has its own pixels, so drawing into the screen image later cannot change the picture
  // it is compared with.
  const QImage before = win.ScreenImage().copy();
  ASSERT_TRUE(c.UserScroll(TSlideDlg::kIdBar, 75));
  // The bar runs from 0 to 100 over the values -10 to 10, in steps of 0.2. Position 75 gives 75 *
  // 0.2 - 10 = 5, so the first curve becomes 5x.
  EXPECT_EQ(win.Interp().VariableSlot(3).re, 75 * (20.0L / 100) - 10.0L);
  EXPECT_NE(win.ScreenImage(), before) << "redrawn at once, without waiting for a paint";
  // Taken after C has moved, so the next comparison shows only what the slider of the other letter
  // does.
  const QImage moved = win.ScreenImage().copy();
  // A letter no curve uses leaves the picture alone.
  ASSERT_TRUE(win.Command(kCmParameterFirst + 4));
  ASSERT_TRUE(win.SliderDialog(4)->UserScroll(TSlideDlg::kIdBar, 10));
  EXPECT_EQ(win.ScreenImage(), moved);
}

}  // namespace
