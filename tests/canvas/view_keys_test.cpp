// The view keys reach their commands through the window's accelerator table.
#include <gtest/gtest.h>

#include "canvas/CanvasCommands.h"
#include "platform/KeyPoll.h"
#include "platform/Resources.h"
#include "view_test_support.h"

using kvtest::ViewWinTest;

// Two links are checked for each key: the table maps it to the command, and the window has a
// handler for that command. A binding without a handler would pass the first check alone.
TEST_F(ViewWinTest, TheViewKeysAreBoundToTheViewCommands) {
  const platform::AcceleratorTable* table = win->Accelerators();
  ASSERT_NE(table, nullptr);
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    int command;
  } keys[] = {
      {Qt::Key_PageDown, Qt::NoModifier, kCmZoomOut},  {Qt::Key_PageUp, Qt::NoModifier, kCmZoomIn},
      {Qt::Key_L, Qt::ControlModifier, kCmLastWindow}, {Qt::Key_Q, Qt::ControlModifier, kCmSquare},
      {Qt::Key_R, Qt::ControlModifier, kCmReset},      {Qt::Key_V, Qt::ControlModifier, kCmView},
      {Qt::Key_G, Qt::ControlModifier, kCmGrid},       {Qt::Key_Left, Qt::NoModifier, kCmScrollLeft},
      {Qt::Key_Right, Qt::NoModifier, kCmScrollRight}, {Qt::Key_Down, Qt::NoModifier, kCmScrollDown},
      {Qt::Key_Up, Qt::NoModifier, kCmScrollUp},
  };
  for (const auto& k : keys) {
    const auto command = table->CommandFor(k.key, k.mods);
    // This has to stop the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(command.has_value()) << k.key;
    EXPECT_EQ(*command, k.command) << k.key;
    EXPECT_TRUE(win->HasCommand(k.command)) << k.command;
  }
  // Plain letters are left to the window.
  EXPECT_FALSE(table->CommandFor(Qt::Key_L, Qt::NoModifier).has_value());
}

// Page Up returns to the size that Page Down left, 5.05 / 1.01 = 5, but it still counts as a
// change of its own, so three keys save three views.
TEST_F(ViewWinTest, KeysChangeTheViewAndCtrlLStepsBack) {
  using platform::MakeKeyEvent;
  EXPECT_TRUE(win->TranslateAccelerator(MakeKeyEvent(Qt::Key_PageDown)));
  EXPECT_NEAR(win->View().HalfWidth().x, 5.05L, 1e-15L);
  EXPECT_TRUE(win->TranslateAccelerator(MakeKeyEvent(Qt::Key_PageUp)));
  EXPECT_NEAR(win->View().HalfWidth().x, 5.0L, 1e-15L);
  EXPECT_TRUE(win->TranslateAccelerator(MakeKeyEvent(Qt::Key_Right)));
  EXPECT_NEAR(win->View().Centre().x, 0.1L, 1e-15L);
  EXPECT_EQ(win->SavedViews().Depth(), 3u);

  // Listed newest first. The first step back undoes only the scroll, so the half-width stays 5 and
  // just the centre moves; the next two undo the zooms.
  const long double back[] = {5.0L, 5.05L, 5.0L};
  for (long double hx : back) {
    EXPECT_TRUE(win->TranslateAccelerator(MakeKeyEvent(Qt::Key_L, Qt::ControlModifier)));
    EXPECT_NEAR(win->View().HalfWidth().x, hx, 1e-15L);
  }
  EXPECT_EQ(win->View().Centre().x, 0.0L);

  // With nothing saved "last window" is disabled: the key changes nothing.
  win->Document().SetModified(false);
  EXPECT_FALSE(win->IsCommandEnabled(kCmLastWindow));
  win->TranslateAccelerator(MakeKeyEvent(Qt::Key_L, Qt::ControlModifier));
  EXPECT_FALSE(win->Document().Modified());
}

// On the default view the key must not even save a view, otherwise "last window" would gain a step
// that changes nothing. On a free view the corners and the square save one each, hence the depth
// of 2.
TEST_F(ViewWinTest, CtrlQSquaresOnlyAFreeAspectView) {
  using platform::MakeKeyEvent;
  win->TranslateAccelerator(MakeKeyEvent(Qt::Key_Q, Qt::ControlModifier));
  EXPECT_TRUE(win->SavedViews().Empty());
  win->SetViewLimits(5, 0.5L, 5, 0.5L, true);
  win->TranslateAccelerator(MakeKeyEvent(Qt::Key_Q, Qt::ControlModifier));
  EXPECT_FALSE(win->View().FreeAspect());
  EXPECT_EQ(win->SavedViews().Depth(), 2u);
}

// The zoom gives the reset a view to restore and a saved view to drop. The held-picture flag of
// the current bitmap is set by hand, so only the reset can have cleared it.
TEST_F(ViewWinTest, CtrlRResetsAndReleasesTheHeldPicture) {
  using platform::MakeKeyEvent;
  win->Command(kCmZoomOut);
  win->SetBitmapHoldsPicture(win->CurrentBitmap(), true);
  // The zoom has already marked the document, so the mark is removed to show that the reset sets
  // it again.
  win->Document().SetModified(false);
  win->TranslateAccelerator(MakeKeyEvent(Qt::Key_R, Qt::ControlModifier));
  EXPECT_EQ(win->View().HalfWidth().x, 5.0L);
  EXPECT_TRUE(win->SavedViews().Empty());
  EXPECT_FALSE(win->BitmapHoldsPicture(win->CurrentBitmap()));
  EXPECT_TRUE(win->Document().Modified());
}
