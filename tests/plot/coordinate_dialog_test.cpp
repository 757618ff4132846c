// The coordinate dialog of a point ("LAGPT") answered through a script:
// expressions are evaluated, bad entries keep it open and the point as it
// was, the view check and the delete button.
#include <gtest/gtest.h>

#include "platform/DialogScript.h"
#include "plot/TEditCoorDlg.h"
#include "plot_test_window.h"

using kvtest::LoggedTexts;
using kvtest::PlotWin;

namespace {

// The view is set up only after the window has a size, because its limits are tested below. Two
// decimals are what make 1.5 appear as "1.50". Reading the logged texts also empties them, so the
// call at the end discards whatever earlier tests left.
struct CoordinateDialogTest : ::testing::Test {
  CoordinateDialogTest() {
    win.Create();
    win.SetClientSize(501, 401);
    win.SetupView();
    win.NumberFormat().SetDecimals(2);
    LoggedTexts();
  }
  // The dialog is not handed the script. The script acts by being alive while Execute runs, so the
  // caller must create and fill it first.
  int Run(platform::DialogScript& /*script*/, LdPoint2& p, bool offerDelete, bool inView) {
    TEditCoorDlg dialog(&win, kCoordinateDialogTemplate, p, offerDelete, inView);
    return dialog.Execute();
  }
  PlotWin win;
};

// A step that does not match what the dialog does is reported as a test failure, and the test goes
// on.
platform::DialogScript Strict() {
  return platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; });
}

}  // namespace

TEST_F(CoordinateDialogTest, ShowsThePointAndTakesExpressions) {
  LdPoint2 p{1.5L, -2.0L};
  auto script = Strict();
  script.Expect(kCoordinateDialogTemplate)
      .ExpectText(TEditCoorDlg::kIdX, "1.50")
      .ExpectText(TEditCoorDlg::kIdY, "-2.00")
      .Do([](platform::Dialog& d) {
        EXPECT_EQ(d.Caption(), "coordenadas");
        EXPECT_FALSE(d.IsControlVisible(TEditCoorDlg::kIdDelete));
      })
      .SetText(TEditCoorDlg::kIdX, "1+1")
      .SetText(TEditCoorDlg::kIdY, "3*2")
      .Press(1);
  EXPECT_EQ(Run(script, p, false, false), 1);
  EXPECT_EQ(p.x, 2.0L);
  EXPECT_EQ(p.y, 6.0L);
}

// The x entry is good and the y entry is not, and still x must stay 1: nothing is written to the
// point until both entries have been read. The one logged text is the error message.
TEST_F(CoordinateDialogTest, ABadEntryKeepsTheDialogOpenAndThePoint) {
  LdPoint2 p{1.0L, 1.0L};
  auto script = Strict();
  script.Expect(kCoordinateDialogTemplate)
      .SetText(TEditCoorDlg::kIdX, "4")
      .SetText(TEditCoorDlg::kIdY, "2*(")
      .Press(1)
      .Do([](platform::Dialog& d) { EXPECT_FALSE(d.HasEnded()); })
      .Press(2);
  EXPECT_EQ(Run(script, p, false, false), 2);
  EXPECT_EQ(p.x, 1.0L);
  EXPECT_EQ(p.y, 1.0L);
  EXPECT_EQ(LoggedTexts().size(), 1u);
}

TEST_F(CoordinateDialogTest, APointJustOutsideTheViewIsRefusedWhenItMustBeInside) {
  const long double edge = win.View().Limits().xmax;
  // to_string writes six decimals, so the 0.001 beyond the edge survives the conversion.
  const std::string outside = std::to_string(static_cast<double>(edge) + 0.001);
  for (bool mustBeInView : {true, false}) {
    LdPoint2 p{0.0L, 0.0L};
    auto script = Strict();
    auto& step = script.Expect(kCoordinateDialogTemplate).SetText(TEditCoorDlg::kIdX, outside).Press(1);
    // The refusal leaves the dialog open, so the script has to cancel it. Without the view check
    // the first press already ends it.
    if (mustBeInView) step.Press(2);
    Run(script, p, false, mustBeInView);
    const auto log = LoggedTexts();
    if (mustBeInView) {
      EXPECT_EQ(p.x, 0.0L);
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0], "fuera de l\xEDmites");
    } else {
      EXPECT_GT(p.x, edge);
      EXPECT_TRUE(log.empty());
    }
  }
}

// The 7 typed before is dropped: the caller learns of the deletion through the result code alone.
TEST_F(CoordinateDialogTest, DeleteEndsWith999AndLeavesThePoint) {
  LdPoint2 p{1.0L, 2.0L};
  auto script = Strict();
  script.Expect(kCoordinateDialogTemplate).SetText(TEditCoorDlg::kIdX, "7").Press(TEditCoorDlg::kIdDelete);
  EXPECT_EQ(Run(script, p, true, false), TEditCoorDlg::kResultDelete);
  EXPECT_EQ(p.x, 1.0L);
}
