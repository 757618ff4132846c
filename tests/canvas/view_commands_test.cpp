// View changes: zoom, scroll, centre, corners, square, reset and the stack
// of saved views behind "last window".
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas/CanvasCommands.h"
#include "canvas/SavedView.h"
#include "platform/CommandEnabler.h"
#include "view_test_support.h"

using kvtest::ViewWinTest;

namespace {

// Room for a few long double roundings at values near 5, yet far below the size of a pixel, 0.02.
constexpr long double kEps = 1e-15L;
// The y half-width that goes with the default x half-width 5 in a 501 by 401 plot area, about
// 4.002.
const long double kDefaultHy = 401.0L * 5 / 501;

}  // namespace

// Zooming multiplies or divides both half-widths by 1.01 and keeps the centre. Scrolling keeps the
// size and moves the centre by 1% of the full extent on that axis, which is 2 * 0.01 * half-width:
// 0.1 in x and about 0.08 in y.
TEST_F(ViewWinTest, ZoomAndScrollCommandsMoveTheViewAsATable) {
  struct Case {
    int command;
    long double cx, cy, hx, hy;
  };
  const long double step = 2 * 0.01L;
  const Case cases[] = {
      {kCmZoomOut, 0, 0, 5.05L, kDefaultHy * 1.01L},      {kCmZoomIn, 0, 0, 5 / 1.01L, kDefaultHy / 1.01L},
      {kCmScrollRight, step * 5, 0, 5, kDefaultHy},       {kCmScrollLeft, -step * 5, 0, 5, kDefaultHy},
      {kCmScrollUp, 0, step * kDefaultHy, 5, kDefaultHy}, {kCmScrollDown, 0, -step * kDefaultHy, 5, kDefaultHy},
  };
  for (const Case& c : cases) {
    // The reset empties the stack, so the depth of 1 below belongs to this row's command alone.
    // The flags are prepared after it because resetting is itself a view change that would disturb
    // them.
    win->ResetView();
    win->Document().SetModified(false);
    win->Layers().SetViewUnchanged(true);
    ASSERT_TRUE(win->Command(c.command)) << c.command;
    EXPECT_NEAR(win->View().Centre().x, c.cx, kEps) << c.command;
    EXPECT_NEAR(win->View().Centre().y, c.cy, kEps) << c.command;
    EXPECT_NEAR(win->View().HalfWidth().x, c.hx, kEps) << c.command;
    EXPECT_NEAR(win->View().HalfWidth().y, c.hy, kEps) << c.command;
    EXPECT_NEAR(win->View().Limits().xmin, c.cx - c.hx, kEps) << c.command;
    EXPECT_EQ(win->SavedViews().Depth(), 1u) << c.command;
    EXPECT_TRUE(win->Document().Modified()) << c.command;
    EXPECT_FALSE(win->Layers().ViewUnchanged()) << c.command;
  }
}

TEST_F(ViewWinTest, RightArrowMovesTheDefaultViewByATenth) {
  win->Command(kCmScrollRight);
  EXPECT_NEAR(win->View().Centre().x, 0.1L, 1e-17L);
  EXPECT_NEAR(win->View().Limits().xmax, 5.1L, kEps);
}

// Four changes push four views, and popping walks through them in reverse. The first row of the
// table is the view before the corners were set: two zooms give a half-width of 5 * 1.01 * 1.01 =
// 5.1005, and the scroll then moved the centre by 0.02 * 5.1005, about 0.102.
TEST_F(ViewWinTest, LastWindowStepsBackOneChangeAtATime) {
  win->Command(kCmZoomOut);
  win->Command(kCmZoomOut);
  win->Command(kCmScrollRight);
  win->SetViewLimits(1, 2, 3, 4, true);
  ASSERT_EQ(win->SavedViews().Depth(), 4u);

  const struct {
    long double cx, hx;
    bool freeAspect;
  } back[] = {
      {5.05L * 0.02L * 1.01L, 5.05L * 1.01L, false},
      {0, 5.05L * 1.01L, false},
      {0, 5.05L, false},
      {0, 5, false},
  };
  for (const auto& b : back) {
    win->Document().SetModified(false);
    win->Command(kCmLastWindow);
    EXPECT_NEAR(win->View().Centre().x, b.cx, kEps);
    EXPECT_NEAR(win->View().HalfWidth().x, b.hx, kEps);
    EXPECT_EQ(win->View().FreeAspect(), b.freeAspect);
    EXPECT_TRUE(win->Document().Modified());
  }
  EXPECT_TRUE(win->SavedViews().Empty());
  EXPECT_NEAR(win->View().HalfWidth().y, kDefaultHy, kEps);

  // Nothing left: no change, nothing marked.
  win->Document().SetModified(false);
  win->Command(kCmLastWindow);
  EXPECT_EQ(win->View().HalfWidth().x, 5.0L);
  EXPECT_FALSE(win->Document().Modified());
}

// The arguments are centre x, centre y, half-width and half-height, so 5, 0.5, 5, 0.5 is the box
// 0..10 by 0..1. A free view has to come back with its own y range and its flag; deriving y from x
// would give a half-height of about 4.
TEST_F(ViewWinTest, PoppingACornersViewRestoresItsCorners) {
  win->SetViewLimits(5, 0.5L, 5, 0.5L, true);
  win->Command(kCmZoomOut);
  win->Command(kCmLastWindow);
  EXPECT_TRUE(win->View().FreeAspect());
  EXPECT_NEAR(win->View().Limits().xmin, 0, kEps);
  EXPECT_NEAR(win->View().Limits().xmax, 10, kEps);
  EXPECT_NEAR(win->View().Limits().ymin, 0, kEps);
  EXPECT_NEAR(win->View().Limits().ymax, 1, kEps);
}

// Squaring takes the coarser of the two scales for both axes, so nothing that was visible is lost.
// Here x has 10 / 500 = 0.02 units per pixel and y only 1 / 400 = 0.0025, so x stays and the y
// half-width grows from 0.5 to about 4.002.
TEST_F(ViewWinTest, CornersThenSquareKeepTheBoxInView) {
  win->SetViewLimits(5, 0.5L, 5, 0.5L, true);
  EXPECT_TRUE(win->View().FreeAspect());
  EXPECT_NEAR(win->View().Aspect(), 501.0L / (10 * 401.0L), 1e-18L);
  EXPECT_TRUE(win->IsCommandEnabled(kCmSquare));

  win->Command(kCmSquare);
  EXPECT_FALSE(win->View().FreeAspect());
  EXPECT_EQ(win->View().Aspect(), 1.0L);
  EXPECT_NEAR(win->View().HalfWidth().x, 5, kEps);
  EXPECT_NEAR(win->View().HalfWidth().y, 401.0L * 5 / 501, kEps);
  EXPECT_LE(win->View().Limits().ymin, 0.0L);
  EXPECT_GE(win->View().Limits().ymax, 1.0L);
  // One view was saved when the corners were set and one more by the square command, so squaring
  // can be undone too.
  EXPECT_EQ(win->SavedViews().Depth(), 2u);
  EXPECT_FALSE(win->IsCommandEnabled(kCmSquare));
}

TEST_F(ViewWinTest, SquareWidensWhenYHadTheCoarserScale) {
  win->SetViewLimits(0, 0, 1, 10, true);  // upx = 2/500, upy = 20/400
  // y is coarser here, 0.05 against 0.004 units per pixel, so x widens by t = 12.5. The derived y
  // half-width is then 12.5 * 401 / 501, about 10.005, which still covers the 10 asked for.
  const long double t = (20.0L / 400) / (2.0L / 500);
  win->Command(kCmSquare);
  EXPECT_NEAR(win->View().HalfWidth().x, t, 1e-14L);
  EXPECT_GE(win->View().Limits().ymax, 10.0L - 1e-12L);
}

// Without the flag the aspect stays fixed, so the requested height is a minimum. A half-width of 5
// shows only about 4.002 in y; to reach 10, x grows to 5 * 10 / 4.002, about 12.49.
TEST_F(ViewWinTest, LimitsWithoutTheFlagWidenXUntilTheHeightFits) {
  win->SetViewLimits(0, 0, 5, 10, false);
  EXPECT_FALSE(win->View().FreeAspect());
  EXPECT_NEAR(win->View().HalfWidth().y, 10, 1e-14L);
  EXPECT_NEAR(win->View().HalfWidth().x, 5 * 10 / kDefaultHy, 1e-14L);
  EXPECT_EQ(win->SavedViews().Depth(), 1u);

  // A lower height keeps the x half-width.
  win->SetViewLimits(0, 0, 5, 1, false);
  EXPECT_EQ(win->View().HalfWidth().x, 5.0L);
}

// Reset cannot be undone through "last window", since it discards the saved views instead of
// pushing the current one. It also puts the tick intervals back to 1, which are not part of the
// view.
TEST_F(ViewWinTest, ResetEmptiesTheStackAndRestoresTheDefaults) {
  win->SetViewLimits(3, 4, 1, 2, true);
  win->Command(kCmZoomIn);
  win->Axes().SetTickInterval({0.5L, 2.0L});
  win->Document().SetModified(false);
  win->Command(kCmReset);
  EXPECT_TRUE(win->SavedViews().Empty());
  EXPECT_FALSE(win->View().FreeAspect());
  EXPECT_EQ(win->View().Centre().x, 0.0L);
  EXPECT_EQ(win->View().HalfWidth().x, 5.0L);
  EXPECT_NEAR(win->View().HalfWidth().y, kDefaultHy, kEps);
  EXPECT_EQ(win->Axes().TickInterval().x, 1.0L);
  EXPECT_EQ(win->Axes().TickInterval().y, 1.0L);
  EXPECT_TRUE(win->Document().Modified());
  EXPECT_FALSE(win->IsCommandEnabled(kCmLastWindow));
}

// The modes are 1 to push the current view, -1 to pop and restore the newest, and 0 to drop all
// saved views without touching the current one. Another value, such as 5, does nothing.
TEST_F(ViewWinTest, SaveOrRestoreViewModes) {
  win->SaveOrRestoreView(1);
  EXPECT_EQ(win->SavedViews().Depth(), 1u);
  // Changing the view model directly saves nothing, so the pop below returns to the view pushed
  // before it.
  ASSERT_TRUE(win->View().SetCentre({7, 7}, 5));
  win->SaveOrRestoreView(-1);
  EXPECT_EQ(win->View().Centre().x, 0.0L);
  EXPECT_TRUE(win->SavedViews().Empty());
  win->SaveOrRestoreView(1);
  win->SaveOrRestoreView(5);
  EXPECT_EQ(win->SavedViews().Depth(), 1u);
  win->SaveOrRestoreView(0);
  EXPECT_TRUE(win->SavedViews().Empty());
  win->SaveOrRestoreView(-1);  // empty: nothing
  EXPECT_EQ(win->View().Centre().x, 0.0L);
}

// A refused view must leave no trace: same centre, size and scales, nothing saved and nothing
// marked. The rows share one window, so a bad view that slipped in would also spoil the rows after
// it.
TEST_F(ViewWinTest, ViewsThatCannotBeDrawnAreRefused) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const struct {
    const char* name;
    long double cx, cy, hx, hy;
    bool freeAspect;
    bool centreForm;
  } cases[] = {
      {"zero width", 0, 0, 0, 0, false, true},
      {"negative width", 0, 0, -1, 0, false, true},
      {"NaN centre", nan, 0, 1, 0, false, true},
      {"infinite width", 0, 0, inf, 0, false, true},
      {"overflowing limits", 1e4930L, 0, 1e4931L, 0, false, true},
      {"denormal width", 0, 0, std::numeric_limits<long double>::denorm_min(), 0, false, true},
      {"empty corners", 0, 0, 1, 0, true, false},
      {"NaN corners", 0, 0, nan, 1, true, false},
      {"zero width, no flag", 0, 0, 0, 3, false, false},
      {"unresolvable width", 1e10L, 0, 1e-12L, 1, true, false},
  };
  for (const auto& c : cases) {
    win->Document().SetModified(false);
    // The centre form takes no height, so hy is unused in those rows.
    if (c.centreForm)
      win->SetViewCentre(c.cx, c.cy, c.hx);
    else
      win->SetViewLimits(c.cx, c.cy, c.hx, c.hy, c.freeAspect);
    EXPECT_EQ(win->View().HalfWidth().x, 5.0L) << c.name;
    EXPECT_EQ(win->View().Centre().x, 0.0L) << c.name;
    EXPECT_FALSE(win->View().FreeAspect()) << c.name;
    EXPECT_NEAR(win->View().UnitsPerPixel().x, 0.02L, 1e-17L) << c.name;
    EXPECT_TRUE(win->SavedViews().Empty()) << c.name;
    EXPECT_FALSE(win->Document().Modified()) << c.name;
  }
}

// With a factor of 1e1000 four zooms already reach about 5e-4000, and a fifth would underflow to
// zero. Zooms that would break the scales are refused and not saved, which is why the depth stays
// below the ten commands sent.
TEST_F(ViewWinTest, ZoomingStopsBeforeTheScalesBreak) {
  win->Steps().SetZoomFactor(1e1000L);
  for (int i = 0; i < 10; ++i) win->Command(kCmZoomIn);
  EXPECT_GT(win->View().HalfWidth().x, 0.0L);
  EXPECT_TRUE(std::isfinite(win->View().PixelsPerUnit().x));
  EXPECT_TRUE(std::isfinite(win->View().PixelsPerUnit().y));
  const std::size_t depthIn = win->SavedViews().Depth();
  EXPECT_LT(depthIn, 10u);

  // The reset must leave the zoom factor alone: with 1.01 all ten zooms out would succeed and the
  // last check would fail.
  win->ResetView();
  for (int i = 0; i < 10; ++i) win->Command(kCmZoomOut);
  EXPECT_TRUE(std::isfinite(win->View().Limits().xmax));
  EXPECT_TRUE(std::isfinite(win->View().UnitsPerPixel().y));
  EXPECT_LT(win->SavedViews().Depth(), 10u);
}

TEST_F(ViewWinTest, TheStackKeepsTheNewestThousandViews) {
  const std::size_t n = SavedViewStack::kMaxDepth + 5;
  // Every centre differs from the ones before it and from the default 0, so the centre x
  // identifies a saved view.
  for (std::size_t i = 0; i < n; ++i) win->SetViewCentre(static_cast<long double>(i + 1), 0, 5);
  EXPECT_EQ(win->SavedViews().Depth(), SavedViewStack::kMaxDepth);
  // The newest saved view is the one before the last change.
  EXPECT_EQ(win->SavedViews().Newest().v[0], static_cast<long double>(n - 1));
  while (!win->SavedViews().Empty()) win->PopView();
  // The five oldest (the default view and centres 1..4) were forgotten.
  EXPECT_EQ(win->View().Centre().x, 5.0L);
}

// Of the three nodes only the middle one has the flag, which shows that it travels with its own
// node. Two pops leave one node behind, so Clear has something to remove.
TEST(SavedViewStack, PushPopAndClear) {
  SavedViewStack s;
  SavedViewNode out;
  EXPECT_FALSE(s.Pop(out));
  for (int i = 0; i < 3; ++i) {
    SavedViewNode node;
    node.v[0] = i;
    node.freeAspect = i == 1;
    s.Push(node);
  }
  ASSERT_TRUE(s.Pop(out));
  EXPECT_EQ(out.v[0], 2.0L);
  ASSERT_TRUE(s.Pop(out));
  EXPECT_TRUE(out.freeAspect);
  s.Clear();
  EXPECT_TRUE(s.Empty());
}
