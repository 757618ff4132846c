// The zeros, intersection and extremes dialogs driven as a user would:
// what they show on opening and on each press, and what their buttons do.
#include <gtest/gtest.h>

#include "platform/Codepage.h"
#include "plot/ExmpKind.h"
#include "tool_test_window.h"
#include "tools/TExtrDlg.h"
#include "tools/TInterCCDlg.h"
#include "tools/TZeroDlg.h"

namespace {

// Every test puts curves into a ToolWin, opens one dialog on it and reads the result text or the
// search state after each press or selection. Creating the dialog already runs a first search, so
// results are there before a button is pressed. Saving writes the chosen coordinate to a variable
// of the window's interpreter, and plotting adds an example to its inventory. The dialog is
// declared after the window and destroyed before the test ends.
std::vector<std::string> Logged() {
  std::vector<std::string> out;
  for (const auto& m : platform::MessageLog::Take()) out.push_back(m.text);
  return out;
}

// Each list of kinds ends with -1.
const TComboDlg::KindList kZeroKinds{kind::Explicit, kind::Segment, kind::Line, -1};
const TComboDlg::KindList kCurveKinds{kind::Explicit, kind::Polar, kind::Parametric, -1};
const TComboDlg::KindList kInterKinds{kind::Explicit, kind::Polar, kind::Parametric, kind::Implicit, kind::Segment,
                                      kind::Line,     -1};

TEST(ZeroDialog, ShowsTheZerosOneAfterTheOther) {
  kvtest::ToolWin w;
  const auto i = (w.Add(kind::Explicit, {"", "x^2-1"}));
  TZeroDlg d(w, "ZEROS", nullptr, kZeroKinds);
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(d.GetText(TZeroDlg::kResultText), w.FormatNumber(-1.0L));
  EXPECT_TRUE(d.ZeroValid());
  EXPECT_TRUE(d.IsControlEnabled(TZeroDlg::kCmPlotPoint));
  ASSERT_TRUE(d.Press(TZeroDlg::kCmNext));
  EXPECT_EQ(d.GetText(TZeroDlg::kResultText), w.FormatNumber(1.0L));
  EXPECT_EQ(w.Example(i).pointList.size(), 2u);  // -1 and 1, each once

  // Entry n of the parameter combo is variable n + 1, so entry 2, C, is read back as variable 3.
  ASSERT_TRUE(d.UserSelect(TZeroDlg::kParameterCombo, {2}));  // C
  ASSERT_TRUE(d.Press(TZeroDlg::kCmSave));
  EXPECT_NEAR(static_cast<double>(w.Interp().GetVariable(3)), 1, 1e-12);

  ASSERT_TRUE(d.Press(TZeroDlg::kCmPlotPoint));
  // Asserted rather than expected, because the next line uses this index to read the new example.
  ASSERT_EQ(w.Inventory().LastUsed(), i + 1);
  EXPECT_EQ(w.Example(w.Inventory().LastUsed()).kind, kind::Point);
  d.DestroyWindow();
}

TEST(ZeroDialog, NothingFoundDisablesItsButtons) {
  kvtest::ToolWin w;
  w.Add(kind::Explicit, {"", "x^2+1"});
  TZeroDlg d(w, "ZEROS", nullptr, kZeroKinds);
  ASSERT_TRUE(d.Create());
  // The dialog's text is in code page 1252 while this literal is UTF-8, so it is converted before
  // comparing.
  EXPECT_EQ(d.GetText(TZeroDlg::kResultText), platform::Utf8ToCp1252("no se encontró"));
  EXPECT_FALSE(d.IsControlEnabled(TZeroDlg::kCmSave));
  EXPECT_FALSE(d.IsControlEnabled(TZeroDlg::kCmPlotPoint));
  d.DestroyWindow();
}

TEST(IntersectionDialog, ShowsThePointAndTheAngleInEitherUnit) {
  kvtest::ToolWin w;
  w.Add(kind::Explicit, {"", "x"});
  w.Add(kind::Explicit, {"", "-x+2"});
  // The dialog writes the unit back to this variable when the box is ticked, so it must outlive
  // the dialog.
  bool degrees = false;
  TInterCCDlg d(w, "INTER", nullptr, kInterKinds, degrees);
  ASSERT_TRUE(d.Create());
  const std::string radians = d.GetText(TInterCCDlg::kResultText);
  // Searched for rather than compared whole, since the text is not the angle alone.
  EXPECT_NE(radians.find("z = " + w.FormatNumber(d.Search().Angle())), std::string::npos) << radians;
  ASSERT_TRUE(d.UserSetCheck(TInterCCDlg::kDegreesBox, 1));
  EXPECT_TRUE(degrees);
  // The lines have slopes 1 and -1 and cross at a right angle: 90 degrees here, and pi/2 =
  // 1.5707963 when saved below.
  EXPECT_NE(d.GetText(TInterCCDlg::kResultText).find("z = " + w.FormatNumber(90.0L)), std::string::npos);

  ASSERT_TRUE(d.UserSelect(TInterCCDlg::kCoordinateCombo, {2}));  // Z: the angle, always in radians
  ASSERT_TRUE(d.Press(TInterCCDlg::kCmSave));
  // No parameter was selected, so the value goes to the first variable.
  EXPECT_NEAR(static_cast<double>(w.Interp().GetVariable(1)), 1.5707963, 1e-7);
  d.DestroyWindow();
}

TEST(IntersectionDialog, OneCurveTwiceAsksForTwo) {
  kvtest::ToolWin w;
  w.Add(kind::Explicit, {"", "x"});
  bool degrees = false;
  TInterCCDlg d(w, "INTER", nullptr, kInterKinds, degrees);
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(d.GetText(TInterCCDlg::kResultText), platform::Utf8ToCp1252("no se encontró"));
  ASSERT_TRUE(d.Press(TInterCCDlg::kCmNext));
  // Opening with a single curve shows the "not found" text; the request for two curves is the one
  // message logged after the press.
  EXPECT_EQ(Logged(), std::vector<std::string>{"seleccione dos"});
  d.DestroyWindow();
}

TEST(ExtremesDialog, OpensOnTheSecondExtremeAndAlternates) {
  kvtest::ToolWin w;
  const auto i = (w.Add(kind::Explicit, {"", "x^3-3x"}));
  TExtrDlg d(w, "EXTREMES", nullptr, kCurveKinds);
  ASSERT_TRUE(d.Create());
  // The derivative 3x^2 - 3 vanishes at -1 and 1. The dialog opens on 1, and the next press goes
  // round to -1, where y = -1 + 3 = 2.
  EXPECT_NEAR(static_cast<double>(d.Search().X()), 1, 1e-12);
  EXPECT_EQ(d.GetText(TExtrDlg::kResultText),
            "x = " + w.FormatNumber(d.Search().X()) + "\r\ny = " + w.FormatNumber(d.Search().Y()) + "\r\n");
  // Both extremes are kept with the curve on opening, before any press.
  EXPECT_EQ(w.Example(i).pointList.size(), 2u);
  ASSERT_TRUE(d.Press(TExtrDlg::kCmNext));
  EXPECT_NEAR(static_cast<double>(d.Search().X()), -1, 1e-12);
  EXPECT_NEAR(static_cast<double>(d.Search().Y()), 2, 1e-12);
  EXPECT_EQ(d.ComboCount(TExtrDlg::kQuantityCombo), 2);
  EXPECT_EQ(d.ComboCount(TExtrDlg::kCoordinateCombo), 3);

  ASSERT_TRUE(d.UserSelect(TExtrDlg::kCoordinateCombo, {1}));  // Y
  ASSERT_TRUE(d.UserSelect(TExtrDlg::kParameterCombo, {0}));   // A
  ASSERT_TRUE(d.Press(TExtrDlg::kCmSave));
  EXPECT_NEAR(static_cast<double>(w.Interp().GetVariable(1)), 2, 1e-12);
  d.DestroyWindow();
}

TEST(ExtremesDialog, AQuantityWithoutExtremesShowsAQuestionMark) {
  kvtest::ToolWin w;
  w.Add(kind::Explicit, {"", "x^3-3x"});
  TExtrDlg d(w, "EXTREMES", nullptr, kCurveKinds);
  ASSERT_TRUE(d.Create());
  ASSERT_TRUE(d.UserSelect(TExtrDlg::kQuantityCombo, {1}));  // Y': the inflection at 0
  // Y' = 3x^2 - 3 has its one extreme at 0, so the press below finds nothing further and stays
  // there.
  EXPECT_NEAR(static_cast<double>(d.Search().X()), 0, 1e-12);
  ASSERT_TRUE(d.Press(TExtrDlg::kCmNext));  // only one
  EXPECT_NEAR(static_cast<double>(d.Search().X()), 0, 1e-12);
  w.Add(kind::Explicit, {"", "x"});
  // The curve was added after the dialog was created, so the combo must be refilled before entry 1
  // can be selected.
  d.RefillCombo();
  ASSERT_TRUE(d.UserSelect(TComboDlg::kComboId, {1}));
  // For y = x neither y nor its constant derivative has an extreme.
  EXPECT_EQ(d.GetText(TExtrDlg::kResultText), "?");
  EXPECT_FALSE(d.IsControlEnabled(TExtrDlg::kCmSave));
  d.DestroyWindow();
}

}  // namespace
