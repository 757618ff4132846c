// "Desig&ualdades ...": implicit curves become inequalities, the window
// shades one of them or all together, and darts estimate their centroid.
#include <gtest/gtest.h>

#include <string>

#include "platform/DialogScript.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d_test_window.h"
#include "tools/PlotDocument.h"
#include "tools/TCentroidDlg.h"

namespace {

using kvtest::Plot2DWin;
using D = TCentroidDlg;

// Works the inequality dialog as a user would, on a window that already holds the circle x²+y²=1
// as an implicit curve. Pressing a direction button turns a curve into an inequality by writing
// its sign and region colour into the record, and the dialog lists the result. The display mode
// chosen there decides between shading and the centroid search, whose darts use the same signs.
// Messages reach the log and are read from it, so a test checks refusals by their text.
struct Inequalities : ::testing::Test {
  Inequalities() {
    // The arguments act as centre and half widths: the view is [-2, 2] on both axes and holds the
    // whole unit circle.
    w.SetViewLimits(0, 0, 2, 2, true);
    // The field as the equation dialog writes "xx+yy=1": right side minus left.
    circle = w.Add(kind::Implicit, {"", "", "1-(x^2+y^2)"});
    w.Example(circle).SetText(TextDescription, "xx+yy=1");
  }
  D& Open() {
    EXPECT_TRUE(w.Command(kCmInequalities));
    D* d = w.CentroidDialog();
    EXPECT_NE(d, nullptr);
    return *d;
  }
  // Zero means that the curve is no inequality, and 1 is what the "less" button writes.
  std::int16_t Sign(int i) { return w.Example(i).aux[0]; }
  // Taking the log empties it, so a call sees just the messages since the previous one and returns
  // the newest, or an empty text when there were none.
  std::string LastMessage() {
    const auto log = platform::MessageLog::Take();
    return log.empty() ? std::string() : log.back().text;
  }
  Plot2DWin w;
  int circle = 0;
};

TEST_F(Inequalities, TheCommandWaitsForAnImplicitCurve) {
  Plot2DWin empty(false);
  EXPECT_FALSE(empty.IsCommandEnabled(kCmInequalities));
  EXPECT_TRUE(w.IsCommandEnabled(kCmInequalities));
}

TEST_F(Inequalities, ASingleCurveIsTakenWithoutASelection) {
  D& d = Open();
  // Cleared here so that the modified state checked at the end must come from the buttons.
  w.Document().SetModified(false);
  ASSERT_TRUE(d.Press(D::kCmToLess));
  EXPECT_EQ(Sign(circle), 1);
  EXPECT_EQ(w.Example(circle).aux[1], w.ColorSlot()[D::kRegionColourSlot]);
  ASSERT_EQ(d.ListCount(D::kInequalityList), 1);
  // The list shows the description with its equals sign replaced, not the field formula.
  EXPECT_EQ(d.ListText(D::kInequalityList, 0), "xx+yy<1");
  ASSERT_TRUE(d.Press(D::kCmToGreater));
  EXPECT_EQ(d.ListText(D::kInequalityList, 0), "xx+yy>1");
  EXPECT_TRUE(w.Document().Modified());
}

TEST_F(Inequalities, ChoosingAmongSeveralNeedsASelection) {
  const int other = w.Add(kind::Implicit, {"", "", "x-y"});
  w.Example(other).SetText(TextDescription, "x=y");
  D& d = Open();
  platform::MessageLog::Clear();
  ASSERT_TRUE(d.Press(D::kCmErase));  // no inequality yet
  EXPECT_EQ(LastMessage(), platform::LoadString(409));
  ASSERT_TRUE(d.Press(D::kCmToLess));  // two curves, none selected
  EXPECT_EQ(LastMessage(), platform::LoadString(415));
  EXPECT_EQ(Sign(circle), 0);
  // Row 1 is the second curve. The circle must keep its zero, which shows that the selection
  // decides and not the order of the records.
  ASSERT_TRUE(d.UserSelect(D::kCurveList, {1}));
  ASSERT_TRUE(d.Press(D::kCmToLess));
  EXPECT_EQ(Sign(other), 1);
  EXPECT_EQ(Sign(circle), 0);
  ASSERT_TRUE(d.Press(D::kCmErase));  // the only inequality
  EXPECT_EQ(Sign(other), 0);
}

TEST_F(Inequalities, TheModeFollowsTheButtonsAndShowsTheCentroidControls) {
  D& d = Open();
  EXPECT_FALSE(d.IsControlVisible(D::kCmThrow));
  w.Document().SetModified(false);
  // The mode combines the radio buttons with the intersection box: centroid gives 1, clearing the
  // box raises it to 3, and shading with the box still clear gives 2.
  ASSERT_TRUE(d.UserSetCheck(D::kCentroidRadio, 1));
  EXPECT_EQ(d.Mode(), 1);
  EXPECT_TRUE(d.IsControlVisible(D::kCmThrow));
  EXPECT_TRUE(d.IsControlVisible(D::kDartsEdit));
  EXPECT_TRUE(d.IsControlVisible(D::kShowDartsBox));
  EXPECT_TRUE(w.Document().Modified());
  ASSERT_TRUE(d.UserSetCheck(D::kIntersectionBox, 0));
  EXPECT_EQ(d.Mode(), 3);
  EXPECT_EQ(w.Regions().DisplayMode(), 3);
  EXPECT_EQ(w.CarriedSettings()[plotdoc::WordCentroidMode], 3);  // saved with the document
  ASSERT_TRUE(d.UserSetCheck(D::kShadeRadio, 1));
  EXPECT_EQ(d.Mode(), 2);
  EXPECT_FALSE(d.IsControlVisible(D::kCmThrow));
  // The same mode again changes nothing.
  w.Document().SetModified(false);
  ASSERT_TRUE(d.UserSetCheck(D::kShadeRadio, 1));
  EXPECT_FALSE(w.Document().Modified());
}

TEST_F(Inequalities, DartsFindTheCentroidAndRefuseACountBelowOne) {
  D& d = Open();
  EXPECT_EQ(d.GetText(D::kDartsEdit), "10000") << "a new window throws ten thousand";
  ASSERT_TRUE(d.Press(D::kCmToLess));
  ASSERT_TRUE(d.UserSetCheck(D::kCentroidRadio, 1));
  // Kept to show that a refused count throws nothing and leaves the earlier darts alone.
  const std::int32_t before = w.Darts().Count();
  ASSERT_TRUE(d.UserSetText(D::kDartsEdit, "0"));
  ASSERT_TRUE(d.Press(D::kCmThrow));
  EXPECT_EQ(LastMessage(), platform::LoadString(414));
  EXPECT_EQ(w.Darts().Count(), before);
  ASSERT_TRUE(d.UserSetText(D::kDartsEdit, "4000"));
  ASSERT_TRUE(d.Press(D::kCmThrow));
  EXPECT_EQ(w.Darts().Count(), 4000);
  const std::string result = d.GetText(D::kResultText);
  EXPECT_EQ(result.rfind("x = ", 0), 0u) << result;
  EXPECT_NE(result.find("\r\ny = "), std::string::npos);
}

// The darts land on the side the inequality names: in [0, 2]² the quarter
// disc x² + y² < 1 has its centroid at 4/(3π) ≈ 0.424 on both axes, the rest
// of the square at (4 − 1/3)/(4 − π/4) ≈ 1.141.
TEST_F(Inequalities, DartsLandOnTheChosenSide) {
  w.SetViewLimits(1, 1, 1, 1, true);
  D& d = Open();
  ASSERT_TRUE(d.UserSetCheck(D::kCentroidRadio, 1));
  ASSERT_TRUE(d.UserSetText(D::kDartsEdit, "4000"));
  // The quarter disc has area π/4 and first moment 1/3, hence 4/(3π). The square has area 4 and
  // moment 4, so the rest has moment 4 − 1/3 over area 4 − π/4.
  const struct {
    int button;
    long double centroid;
  } cases[] = {{D::kCmToLess, 4 / (3 * 3.14159265358979L)},
               {D::kCmToGreater, (4 - 1.0L / 3) / (4 - 3.14159265358979L / 4)}};
  for (const auto& c : cases) {
    ASSERT_TRUE(d.Press(c.button));
    ASSERT_TRUE(d.Press(D::kCmThrow));
    const std::string result = d.GetText(D::kResultText);
    // "x = " takes 4 characters and the separator with "y = " takes 6, so the numbers start at 4
    // and at y + 6.
    const std::size_t y = result.find("\r\ny = ");
    ASSERT_TRUE(result.rfind("x = ", 0) == 0 && y != std::string::npos) << result;
    // The darts are random, so the estimate is held to 0.05 only; the two expected centroids lie
    // about 0.7 apart and cannot be confused.
    EXPECT_NEAR(std::stold(result.substr(4, y - 4)), c.centroid, 0.05L) << result;
    EXPECT_NEAR(std::stold(result.substr(y + 6)), c.centroid, 0.05L) << result;
  }
}

TEST_F(Inequalities, EraseAllAsksFirst) {
  D& d = Open();
  ASSERT_TRUE(d.Press(D::kCmToLess));
  {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    // The answers are used in order: the first press is refused and must leave the sign at 1, the
    // second is confirmed and clears it.
    script.Expect("YNMBOX").Press(89);  // "no"
    script.Expect("YNMBOX").Press(88);  // "si"
    ASSERT_TRUE(d.Press(D::kCmEraseAll));
    EXPECT_EQ(Sign(circle), 1);
    ASSERT_TRUE(d.Press(D::kCmEraseAll));
  }
  EXPECT_EQ(Sign(circle), 0);
  EXPECT_EQ(d.ListCount(D::kInequalityList), 0);
}

}  // namespace
