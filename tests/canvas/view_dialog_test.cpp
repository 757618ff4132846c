// The view dialog ("ver") driven as a user would, and the zoom-factor and
// scroll-step dialogs answered through a script.
#include <gtest/gtest.h>

#include "canvas/CanvasCommands.h"
#include "canvas/TViewDlg.h"
#include "view_test_support.h"

using kvtest::StrictScript;
using kvtest::ViewWinTest;

namespace {

// The helpers fill in the form but do not apply it; the tests do that with Press(1). Open returns
// the dialog owned by the window, so the reference must not be used once the window has dropped
// it.
struct ViewDialogTest : ViewWinTest {
  TViewDlg& Open() {
    EXPECT_TRUE(win->Command(kCmView));
    EXPECT_NE(win->ViewDialog(), nullptr);
    return *win->ViewDialog();
  }
  // The mode is chosen before the text is typed, since it decides which group of fields is
  // applied.
  void TypeCorners(TViewDlg& d, const char* xmin, const char* xmax, const char* ymin, const char* ymax) {
    EXPECT_TRUE(d.UserSetCheck(kIdViewCornersMode, 1));
    EXPECT_TRUE(d.UserSetText(kIdViewXmin, xmin));
    EXPECT_TRUE(d.UserSetText(kIdViewXmax, xmax));
    EXPECT_TRUE(d.UserSetText(kIdViewYmin, ymin));
    EXPECT_TRUE(d.UserSetText(kIdViewYmax, ymax));
  }
  // The width is the full width of the view, not the half-width: typing 4 gives a half-width of 2.
  void TypeCentre(TViewDlg& d, const char* cx, const char* cy, const char* width) {
    EXPECT_TRUE(d.UserSetCheck(kIdViewCentreMode, 1));
    EXPECT_TRUE(d.UserSetText(kIdViewCentreX, cx));
    EXPECT_TRUE(d.UserSetText(kIdViewCentreY, cy));
    EXPECT_TRUE(d.UserSetText(kIdViewWidth, width));
  }
};

}  // namespace

// The view is not free at the start, so the centre mode is checked, but the corner fields are
// filled as well. The texts use five decimals.
TEST_F(ViewDialogTest, OpensFilledWithTheView) {
  TViewDlg& d = Open();
  EXPECT_TRUE(d.IsVisible());
  EXPECT_EQ(d.Caption(), "ver");
  EXPECT_EQ(d.GetCheck(kIdViewCentreMode), 1);
  EXPECT_EQ(d.GetCheck(kIdViewCornersMode), 0);
  EXPECT_EQ(d.GetText(kIdViewXmin), "-5.00000");
  EXPECT_EQ(d.GetText(kIdViewXmax), "5.00000");
  EXPECT_EQ(d.GetText(kIdViewCentreX), "0.00000");
  EXPECT_EQ(d.GetText(kIdViewWidth), "10.00000");
}

// Button 1 applies the values and leaves the dialog open. Applying compares with the current view
// first, so pressing again does not push a duplicate that "last window" would have to step
// through.
TEST_F(ViewDialogTest, CornersApplyOnceAndSetTheFreeAspect) {
  TViewDlg& d = Open();
  TypeCorners(d, "0", "10", "0", "1");
  EXPECT_TRUE(d.Press(1));
  EXPECT_TRUE(win->View().FreeAspect());
  EXPECT_NEAR(win->View().Aspect(), 501.0L / (10 * 401.0L), 1e-18L);
  EXPECT_EQ(win->View().Limits().xmax, 10.0L);
  EXPECT_EQ(win->SavedViews().Depth(), 1u);
  EXPECT_TRUE(win->Document().Modified());
  EXPECT_TRUE(d.IsVisible());
  EXPECT_EQ(d.GetCheck(kIdViewCornersMode), 1);

  // The same values again: no change, no saved view.
  EXPECT_TRUE(d.Press(1));
  EXPECT_EQ(win->SavedViews().Depth(), 1u);
  EXPECT_TRUE(Messages().empty());
}

// Setting a centre and width keeps the fixed aspect; y follows from the width. The second press
// again finds nothing to change.
TEST_F(ViewDialogTest, CentreModeSetsCentreAndWidth) {
  TViewDlg& d = Open();
  TypeCentre(d, "1", "-2", "4");
  EXPECT_TRUE(d.Press(1));
  EXPECT_FALSE(win->View().FreeAspect());
  EXPECT_EQ(win->View().Centre().x, 1.0L);
  EXPECT_EQ(win->View().Centre().y, -2.0L);
  EXPECT_EQ(win->View().HalfWidth().x, 2.0L);
  EXPECT_EQ(win->SavedViews().Depth(), 1u);
  EXPECT_TRUE(d.Press(1));
  EXPECT_EQ(win->SavedViews().Depth(), 1u);
}

// Three messages separate three failures: text that is no number, limits that are equal, reversed
// or NaN, and a width that is not a finite positive number. "nan" and "inf" do parse as numbers
// and are only refused by the later checks.
TEST_F(ViewDialogTest, BadInputShowsItsMessageAndKeepsViewAndText) {
  const struct {
    // In corner rows a, b, c, e are xmin, xmax, ymin, ymax. In centre rows a, b, c are centre x,
    // centre y and width, and e is unused.
    bool corners;
    const char* a;
    const char* b;
    const char* c;
    const char* e;
    const char* message;
  } cases[] = {
      {true, "3", "3", "0", "1", "datos inconsistentes"}, {true, "0", "1", "2", "1", "datos inconsistentes"},
      {true, "0", "x+", "0", "1", "no entiendo"},         {true, "0", "1", "0", "nan", "datos inconsistentes"},
      {false, "0", "0", "0", "", "valor positivo?"},      {false, "0", "0", "-2", "", "valor positivo?"},
      {false, "abc", "0", "1", "", "no entiendo"},        {false, "0", "0", "inf", "", "valor positivo?"},
  };
  TViewDlg& d = Open();
  for (const auto& c : cases) {
    if (c.corners)
      TypeCorners(d, c.a, c.b, c.c, c.e);
    else
      TypeCentre(d, c.a, c.b, c.c);
    EXPECT_TRUE(d.Press(1));
    // One dialog serves all rows, and a count of one in each round means that Messages hands over
    // only what was shown since the previous call.
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u) << c.a << " " << c.b << " " << c.c;
    EXPECT_EQ(messages[0], c.message);
    EXPECT_EQ(win->View().HalfWidth().x, 5.0L);
    EXPECT_FALSE(win->View().FreeAspect());
    EXPECT_TRUE(win->SavedViews().Empty());
    EXPECT_FALSE(win->Document().Modified());
    EXPECT_TRUE(d.IsVisible());
    // The second column is read back, so in the "x+" row the bad text itself must still be in its
    // field for the user to correct.
    EXPECT_EQ(d.GetText(c.corners ? kIdViewXmax : kIdViewCentreY), c.b);
  }
}

// Button 2 only hides the dialog, and the window keeps the same object for the next opening. While
// hidden it does not follow the view, so opening has to refill it: after one zoom out the width is
// 2 * 5.05 = 10.1.
TEST_F(ViewDialogTest, CloseHidesAndReopeningRefillsTheSameDialog) {
  TViewDlg& d = Open();
  const TViewDlg* first = &d;
  EXPECT_TRUE(d.Press(2));
  EXPECT_TRUE(d.Hidden());
  EXPECT_FALSE(d.IsVisible());

  win->Command(kCmZoomOut);
  EXPECT_EQ(d.GetText(kIdViewWidth), "10.00000");  // hidden: not refilled

  TViewDlg& again = Open();
  EXPECT_EQ(&again, first);
  EXPECT_FALSE(again.Hidden());
  EXPECT_TRUE(again.IsVisible());
  EXPECT_EQ(again.GetText(kIdViewWidth), "10.10000");
}

// A visible dialog is refilled after each of these view changes, including its mode, which follows
// the free aspect flag in both directions.
TEST_F(ViewDialogTest, AnOpenDialogFollowsTheView) {
  TViewDlg& d = Open();
  win->Command(kCmScrollRight);
  EXPECT_EQ(d.GetText(kIdViewCentreX), "0.10000");
  win->SetViewLimits(5, 0.5L, 5, 0.5L, true);
  EXPECT_EQ(d.GetCheck(kIdViewCornersMode), 1);
  EXPECT_EQ(d.GetText(kIdViewYmax), "1.00000");
  // The new number of decimals shows up at the next refill, here the one caused by "last window",
  // which also restores the scrolled centre 0.1.
  win->NumberFormat().SetDecimals(2);
  win->Command(kCmLastWindow);
  EXPECT_EQ(d.GetText(kIdViewCentreX), "0.10");
  EXPECT_EQ(d.GetCheck(kIdViewCentreMode), 1);
}

// DestroyWindow ends the window but not the C++ object, so win can still be asked for its dialog
// afterwards.
TEST_F(ViewDialogTest, DestroyingTheWindowDropsTheDialog) {
  Open();
  win->DestroyWindow();
  EXPECT_EQ(win->ViewDialog(), nullptr);
}

// The script is set up before the command because the dialog is answered while the command runs.
// It checks the old factor, types 2 and presses button 1; one zoom out then doubles the half-width
// from 5 to 10.
TEST_F(ViewWinTest, ZoomFactorDialogStoresAPositiveValue) {
  {
    StrictScript script;
    script.Expect("ONEINPUT").ExpectText(211, "1.01000").SetText(211, "2").Press(1);
    win->Command(kCmZoomFactor);
  }
  EXPECT_EQ(win->Steps().ZoomFactor(), 2.0L);
  EXPECT_TRUE(win->Document().Modified());
  win->Command(kCmZoomOut);
  EXPECT_EQ(win->View().HalfWidth().x, 10.0L);
}

// The limit lies a little above zero, so 1e-17 is refused although it is positive. Infinity and
// NaN are refused as well, and in all rows both steps and the modified flag stay untouched.
TEST_F(ViewWinTest, StepDialogsRefuseWhatIsNotPositive) {
  const struct {
    int command;
    const char* text;
    const char* message;
  } cases[] = {
      {kCmZoomFactor, "0", "valor positivo?"},      {kCmZoomFactor, "-3", "valor positivo?"},
      {kCmZoomFactor, "1e-17", "valor positivo?"},  {kCmZoomFactor, "inf", "valor positivo?"},
      {kCmZoomFactor, "zoom", "no entiendo"},       {kCmScrollPercent, "0", "valor positivo?"},
      {kCmScrollPercent, "nan", "valor positivo?"},
  };
  for (const auto& c : cases) {
    {
      StrictScript script;
      script.Expect("ONEINPUT").SetText(211, c.text).Press(1);
      win->Command(c.command);
    }
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u) << c.text;
    EXPECT_EQ(messages[0], c.message) << c.text;
    EXPECT_EQ(win->Steps().ZoomFactor(), 1.01L) << c.text;
    EXPECT_EQ(win->Steps().ScrollStep(), 0.01L) << c.text;
    EXPECT_FALSE(win->Document().Modified()) << c.text;
  }
}

// The dialog works in percent but the step is stored as a fraction: 0.01 is shown as 1.00, and 25
// is stored as 0.25. A scroll then moves the centre by a quarter of the full width, 0.25 * 10 =
// 2.5.
TEST_F(ViewWinTest, ScrollStepDialogTakesAPercentage) {
  {
    StrictScript script;
    script.Expect("ONEINPUT").ExpectText(211, "1.00").SetText(211, "25").Press(1);
    win->Command(kCmScrollPercent);
  }
  EXPECT_NEAR(win->Steps().ScrollStep(), 0.25L, 1e-18L);
  win->Command(kCmScrollRight);
  EXPECT_NEAR(win->View().Centre().x, 2.5L, 1e-15L);

  // Cancel keeps everything.
  win->Document().SetModified(false);
  {
    StrictScript script;
    // Button 2 cancels, so the typed 50 must not reach the step.
    script.Expect("ONEINPUT").SetText(211, "50").Press(2);
    win->Command(kCmScrollPercent);
  }
  EXPECT_NEAR(win->Steps().ScrollStep(), 0.25L, 1e-18L);
  EXPECT_FALSE(win->Document().Modified());
}

// The window is deleted directly, without DestroyWindow first, while the view and grid dialogs are
// both open.
TEST_F(ViewDialogTest, AWindowDeletedWithItsDialogsOpenFreesThem) {
  Open();
  EXPECT_TRUE(win->Command(kCmGrid));
  EXPECT_NE(win->GridDialog(), nullptr);
  delete win;
  win = new kvtest::ViewWin();  // the fixture deletes one
}
