// The initial-value dialogs, clicks in the trajectory mode and the time
// windows that follow a traced trajectory.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <vector>

#include "../support/mouse_clicks.h"
#include "platform/Bitmap.h"
#include "platform/Dc.h"
#include "platform/DialogScript.h"
#include "platform/MessageBox.h"
#include "plot/ExmpKind.h"
#include "plot/MappedImages.h"
#include "plot/PlotOptionCommands.h"
#include "plot2d/NewCurveKinds.h"
#include "plot2d_test_window.h"
#include "tools/TIvpDlg.h"
#include "tools/TTimeWin.h"

namespace {

using kvtest::Click;
using kvtest::Plot2DWin;

// Keeps just the texts, in log order, so a test can compare the whole list and notice an extra
// message as well as a missing one.
std::vector<std::string> Messages() {
  std::vector<std::string> out;
  for (const auto& m : platform::MessageLog::Take()) out.push_back(m.text);
  return out;
}

platform::Point PixelOf(const Plot2DWin& win, long double x, long double y) {
  platform::Point p{};
  win.WorldToPixelPoint({x, y}, p);
  return p;
}

TEST(TrajectoryClick, WithTheDyDxDialogAddsAndDrawsAStart) {
  Plot2DWin win;
  const int i = win.Add(kind::SlopeField, {"", "", "x"});
  win.OpenIvp11Dialog();
  EXPECT_EQ(win.Mode(), MouseMode::Trajectories);
  ASSERT_EQ(win.GetIvpDialogRecord(), i);
  win.EvRepaint(1);  // a kept picture to draw on
  // A click carries whole pixels, so the start comes back from the pixel and not as exactly (1,
  // 2); hence the tolerance of 0.05 below. The step needs none, since it does not pass through the
  // pixel.
  const platform::Point at = PixelOf(win, 1, 2);
  Click(win, at);
  const ExmpRec& r = win.Example(i);
  ASSERT_EQ(r.defList.size(), 1u);
  EXPECT_NEAR(r.defList[0].at.x, 1, 0.05);
  EXPECT_NEAR(r.defList[0].at.y, 2, 0.05);
  EXPECT_EQ(r.defList[0].step, 0.1L);
  EXPECT_EQ(win.TrajectoryDirection(), 0);
  // The dialog lists the new start.
  EXPECT_EQ(win.IvpDialog(1)->ListCount(TIvpDlg::kPointList), 1);
  EXPECT_TRUE(Messages().empty());
}

TEST(TrajectoryClick, WithoutADialogNothingHappens) {
  Plot2DWin win;
  const int i = win.Add(kind::SlopeField, {"", "", "x"});
  // The mode is set by hand, without opening a dialog, so there is no dialog to supply a step or a
  // record. StartTrajectory answers with code 9 and the record gains no start.
  win.SetMode(MouseMode::Trajectories);
  EXPECT_EQ(win.StartTrajectory(PixelOf(win, 1, 1), true), 9);
  EXPECT_TRUE(win.Example(i).defList.empty());
}

TEST(TrajectoryClick, AFieldThatFailsIsReportedAndDrawsNothing) {
  // The step 10^(-17) is positive and still refused like 0, so the check is stricter than a test
  // of the sign. The dialog number also picks the record: a slope field for 1, a recursion for 2.
  const struct {
    int dialog;
    int field;
    const char* text;
    std::uint16_t code;
    const char* message;
  } cases[] = {{1, TIvpDlg::kEditStep, "0", 6, "datos inconsistentes"},
               {1, TIvpDlg::kEditStep, "10^(-17)", 6, "datos inconsistentes"},
               {2, TIvpDlg::kEditTerms, "0", 17, "fuera de l\xEDmites"}};
  for (const auto& c : cases) {
    Plot2DWin win;
    const int i = c.dialog == 1 ? win.Add(kind::SlopeField, {"", "", "x"}) : win.Add(kind::Recursion, {"x/2", "y/2"});
    if (c.dialog == 1)
      win.OpenIvp11Dialog();
    else
      win.OpenIvp12Dialog();
    win.IvpDialog(c.dialog)->SetText(c.field, c.text);
    // Emptied after the dialog is filled in, so the one message counted below belongs to
    // StartTrajectory.
    platform::MessageLog::Clear();
    EXPECT_EQ(win.StartTrajectory(PixelOf(win, 1, 1), true), c.code) << c.text;
    EXPECT_TRUE(win.Example(i).defList.empty()) << c.text;
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u) << c.text;
    EXPECT_EQ(shown[0], c.message);
  }
}

TEST(TrajectoryClick, TheSystemsDialogComesFirst) {
  Plot2DWin win;
  const int system = win.Add(kind::Trajectory, {"y", "-x"});
  const int slope = win.Add(kind::SlopeField, {"", "", "x"});
  win.OpenIvp11Dialog();
  win.OpenIvp10Dialog();
  // Opening the systems dialog has hidden this one, so it must be shown again to have two
  // candidates. The slope field is also the newer record, so neither being newest nor being shown
  // last explains the choice of the system.
  win.IvpDialog(1)->ShowDialog();  // both shown
  EXPECT_EQ(win.GetIvpDialogRecord(), system);
  Click(win, PixelOf(win, 1, 0));
  EXPECT_FALSE(win.Example(system).defList.empty());
  EXPECT_TRUE(win.Example(slope).defList.empty());
}

TEST(TrajectoryClick, TracesTheRecordTheDialogShowsAfterANewEquation) {
  Plot2DWin win;
  const int shown = win.Add(kind::Trajectory, {"y", "-x"});
  win.OpenIvp10Dialog();
  win.EvRepaint(1);
  {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    // The script answers the equation dialog with button 1, which accepts it as proposed. Its
    // callback turns any complaint of the script into a test failure.
    script.Expect("EQUA210").Press(1);
    ASSERT_TRUE(win.Command(kCmOdeDyDt));
  }
  // The command leaves a second system as the newest record while the dialog still shows the
  // first. The two must differ, or the checks below could not tell which one was traced.
  const int added = win.Inventory().LastUsed();
  ASSERT_NE(added, shown);
  ASSERT_EQ(win.IvpDialog(0)->ChosenRecord(), shown);
  EXPECT_EQ(win.GetIvpDialogRecord(), shown);
  win.SetMode(MouseMode::Trajectories);
  Click(win, PixelOf(win, 1, 0));
  EXPECT_FALSE(win.Example(shown).defList.empty());
  EXPECT_TRUE(win.Example(added).defList.empty());
}

TEST(TrajectoryClick, SequenceTermsComeFromTheDialog) {
  Plot2DWin win;
  const int i = win.Add(kind::Recursion, {"x/2", "y/2"});
  win.OpenIvp12Dialog();
  // Terms are numbered from 0, so seven of them end at index 6, the tTo expected below.
  win.IvpDialog(2)->SetText(TIvpDlg::kEditTerms, "7");
  Click(win, PixelOf(win, 2, 2), Qt::RightButton);
  ASSERT_EQ(win.Example(i).defList.size(), 1u);
  EXPECT_EQ(win.Example(i).defList[0].tTo, 6);
}

TEST(IvpDialog, FieldReaders) {
  Plot2DWin win;
  win.Add(kind::Trajectory, {"y", "-x"});
  win.OpenIvp10Dialog();
  TIvpDlg& d = *win.IvpDialog(0);
  // Widths from 1 to 25 are whole numbers the reader takes; anything else gives 1. It does not
  // clamp: 26 becomes 1, not 25.
  const struct {
    const char* text;
    std::int16_t width;
  } widths[] = {{"3", 3}, {"25", 25}, {"26", 1}, {"0", 1}, {"2.5", 1}, {"abc", 1}};
  for (const auto& w : widths) {
    d.SetText(TIvpDlg::kEditWidth, w.text);
    EXPECT_EQ(d.ReadSmallInt(), w.width) << w.text;
  }
  // The order of the rows matters: the first stores 250, and the two refused texts after it must
  // return 14 and leave that 250 standing.
  const struct {
    const char* text;
    std::uint16_t code;
    std::int32_t delay;
  } delays[] = {{"250", 0, 250}, {"0", 14, 250}, {"x+", 14, 250}};
  for (const auto& c : delays) {
    d.SetText(TIvpDlg::kEditDelay, c.text);
    EXPECT_EQ(d.ReadPositiveInt(), c.code) << c.text;
    EXPECT_EQ(win.Trace().TracingDelay(), c.delay) << c.text;
  }
  LdPoint3 p{};
  d.SetText(TIvpDlg::kEditX, "9");
  d.SetText(TIvpDlg::kEditY, "0");
  EXPECT_EQ(d.ReadStartPoint(p), 17);  // outside the view
  // Start fields take expressions: sqrt(4) is evaluated to 2, which lies inside the view where 9
  // did not. The y field keeps its 0 from before.
  d.SetText(TIvpDlg::kEditX, "sqrt(4)");
  EXPECT_EQ(d.ReadStartPoint(p), 0);
  EXPECT_EQ(p.x, 2);
}

TEST(IvpDialog, EmptyListGraysThePointCommands) {
  Plot2DWin win;
  const int i = win.Add(kind::Trajectory, {"1", "0"});  // leaves the view both ways
  win.OpenIvp10Dialog();
  TIvpDlg& d = *win.IvpDialog(0);
  // These four commands work on an existing start, so they stay gray while the list is empty and
  // come alive with the first start drawn.
  for (int id : {TIvpDlg::kCmErase, TIvpDlg::kCmEraseAll, TIvpDlg::kCmTable, TIvpDlg::kCmEndPoint})
    EXPECT_FALSE(d.IsControlEnabled(id)) << id;
  d.SetText(TIvpDlg::kEditX, "1");
  d.SetText(TIvpDlg::kEditY, "0");
  ASSERT_TRUE(d.Press(TIvpDlg::kCmDraw));
  EXPECT_EQ(win.Example(i).defList.size(), 2u);  // forward and backward
  for (int id : {TIvpDlg::kCmErase, TIvpDlg::kCmEraseAll, TIvpDlg::kCmTable, TIvpDlg::kCmEndPoint})
    EXPECT_TRUE(d.IsControlEnabled(id)) << id;
  // Erases one start, not the pair that a single press of the draw button made: two become one.
  ASSERT_TRUE(d.Press(TIvpDlg::kCmErase));
  EXPECT_EQ(win.Example(i).defList.size(), 1u);
}

TEST(IvpDialog, ADelayOfZeroBlocksWatchingButNotDrawing) {
  Plot2DWin win;
  const int i = win.Add(kind::SlopeField, {"", "", "x"});
  win.OpenIvp11Dialog();
  TIvpDlg& d = *win.IvpDialog(1);
  d.SetText(TIvpDlg::kEditX, "0");
  d.SetText(TIvpDlg::kEditY, "1");
  d.SetText(TIvpDlg::kEditDelay, "0");
  platform::MessageLog::Clear();
  // Press reports that the button was handled, not that it succeeded; the refusal shows in the
  // message and in the list that stays empty.
  ASSERT_TRUE(d.Press(TIvpDlg::kCmWatch));
  EXPECT_TRUE(win.Example(i).defList.empty());
  EXPECT_EQ(Messages(), std::vector<std::string>{"valor positivo?"});
  // The delay field still holds 0 here. Drawing at once does not need a delay, so the same dialog
  // contents now add a start.
  ASSERT_TRUE(d.Press(TIvpDlg::kCmDraw));
  EXPECT_EQ(win.Example(i).defList.size(), 1u);
}

TEST(IvpDialog, APointKeptAsTextFollowsItsParameter) {
  Plot2DWin win;
  const int i = win.Add(kind::Trajectory, {"y", "-x"});
  win.Interp().SetVariable(1, 1);  // A
  win.OpenIvp10Dialog();
  TIvpDlg& d = *win.IvpDialog(0);
  d.SetText(TIvpDlg::kEditX, "A");
  d.SetText(TIvpDlg::kEditY, "0");
  // With this box checked the start keeps the text "A" along with its value. The check below
  // recognises such a start by a kind at or above FormulaKindOffset.
  d.SetCheck(TIvpDlg::kKeepText, 1);
  d.SetCheck(TIvpDlg::kRadio1, 1);
  d.SetCheck(TIvpDlg::kRadio3, 0);
  ASSERT_TRUE(d.Press(TIvpDlg::kCmDraw));
  ASSERT_EQ(win.Example(i).defList.size(), 1u);
  DefRec& kept = win.Example(i).defList[0];
  EXPECT_GE(kept.kind, DefRec::FormulaKindOffset);
  // Changing A does not touch the start by itself; EvalDefRecFormulas works the kept text out
  // again and moves at.x from 1 to 2.
  win.Interp().SetVariable(1, 2);
  win.EvalDefRecFormulas(kept);
  EXPECT_EQ(kept.at.x, 2);
}

TEST(IvpDialog, TableOfTheSelectedStart) {
  Plot2DWin win;
  const int i = win.Add(kind::SlopeField, {"", "", "x"});
  win.OpenIvp11Dialog();
  TIvpDlg& d = *win.IvpDialog(1);
  d.SetText(TIvpDlg::kEditX, "0");
  d.SetText(TIvpDlg::kEditY, "1");
  ASSERT_TRUE(d.Press(TIvpDlg::kCmDraw));
  // The start is already there, so the count of 0 is the one thing left to refuse, and no table
  // window may appear.
  d.SetText(TIvpDlg::kEditCount, "0");
  platform::MessageLog::Clear();
  ASSERT_TRUE(d.Press(TIvpDlg::kCmTable));
  EXPECT_EQ(Messages(), std::vector<std::string>{"valor positivo?"});
  EXPECT_EQ(win.TableWindow(), nullptr);
  d.SetText(TIvpDlg::kEditCount, "5");
  ASSERT_TRUE(d.Press(TIvpDlg::kCmTable));
  // Asking for a table also changes the start itself: its end tTo takes the 5 from the count
  // field.
  EXPECT_EQ(win.Example(i).defList[0].tTo, 5);
  EXPECT_NE(win.TableWindow(), nullptr);
}

TEST(IvpDialog, ATrajectoryThatCannotGetOnSaysWhy) {
  // The first two rows differ in the guard alone. Their step is about 2.718 - 300 = -297.3, far
  // wider than the view of 10, so the trace must stop at once, and the guard decides which reason
  // is given.
  const struct {
    bool guard;           // "&Angulos abruptos"
    long double centreX;  // of the view, 5 wide each way
    const char* x;
    // In the last row, a long double with a 64-bit mantissa has neighbours about 1.8e-15 apart
    // near 30000. Adding 5e-16 is less than half of that and rounds back to 30000. The step still
    // passes the field check, so the tracing has to notice it.
    const char* step;
    const char* message;
    std::size_t starts;  // start records the dialog leaves
  } cases[] = {
      // "1e-300" reads as e - 300: the slope turns within the first step,
      // or, without the guard, that step leaves the window.
      {true, 0, "1", "1e-300", "paso demasiado grande", 1},
      {false, 0, "1", "1e-300", "fuera de l\xEDmites", 1},
      // A step below the last digit of x there: x would never move.
      {true, 30000, "30000", "5*10^(-16)", "paso demasiado peque\xF1o", 0},
  };
  for (const auto& c : cases) {
    Plot2DWin win;
    win.Trace().SetAbruptAngleStop(c.guard);
    // The view moves with the case, because a start outside it is refused before any step is
    // tried; x = 30000 needs a view around 30000.
    win.SetViewLimits(c.centreX, 0, 5, 5, true);
    const int i = win.Add(kind::SlopeField, {"", "", "y"}, c.centreX - 5, c.centreX + 5);
    win.OpenIvp11Dialog();
    win.UpdateWindow();  // a kept picture to draw on
    TIvpDlg& d = *win.IvpDialog(1);
    d.SetText(TIvpDlg::kEditX, c.x);
    d.SetText(TIvpDlg::kEditY, "1");
    d.SetText(TIvpDlg::kEditStep, c.step);
    platform::MessageLog::Clear();
    ASSERT_TRUE(d.Press(TIvpDlg::kCmDraw)) << c.step;
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.step;
    EXPECT_EQ(win.Example(i).defList.size(), c.starts) << c.step;
  }
  // A step that gets on draws without a word.
  Plot2DWin win;
  win.Add(kind::SlopeField, {"", "", "y"});
  win.OpenIvp11Dialog();
  win.UpdateWindow();
  TIvpDlg& d = *win.IvpDialog(1);
  d.SetText(TIvpDlg::kEditX, "0");
  d.SetText(TIvpDlg::kEditY, "1");
  platform::MessageLog::Clear();
  ASSERT_TRUE(d.Press(TIvpDlg::kCmDraw));
  EXPECT_TRUE(Messages().empty());
}

TEST(IvpDialog, TracingKeepsTheTreesOfDerivedExamples) {
  Plot2DWin win;
  const int f = win.Add(kind::Explicit, {"", "cos(x)"});
  ASSERT_EQ(win.AddDifferenceRecord(static_cast<std::int16_t>(f), -1, 0), 0);
  // The derived record was just added, so it is the last one used. Its number is taken now, since
  // adding the trajectory record next moves LastUsed on.
  const int integral = win.Inventory().LastUsed();
  const int s = win.Add(kind::Trajectory, {"y", "-x"});
  win.AnimateTrajectory(static_cast<std::int16_t>(s), {1, 0, 0}, 0, 1, 0, 1, 1);  // marks the document changed
  EXPECT_NE(win.Example(integral).tree[TreeY], nullptr);
}

TEST(TimeWindow, ViewsTakeTheMainWindowsRanges) {
  Plot2DWin win;
  win.SetViewLimits(1, -2, 4, 3, true);  // x in [-3, 5], y in [-5, 1]
  const struct {
    int mode;
    // Mode 0 takes the x range and mode 1 the y range. Mode 2 shows both, so it spans the two:
    // min(-3, -5) = -5 up to max(5, 1) = 5. The time axis is the same for all three.
    long double low, high;
  } cases[] = {{0, -3, 5}, {1, -5, 1}, {2, -5, 5}};
  for (const auto& c : cases) {
    const LdRect v = TTimeWin::TimeView(win, c.mode);
    EXPECT_EQ(v.xmin, -11.5L) << c.mode;
    EXPECT_EQ(v.xmax, 11.5L) << c.mode;
    EXPECT_NEAR(v.ymin, c.low, 1e-12) << c.mode;
    EXPECT_NEAR(v.ymax, c.high, 1e-12) << c.mode;
  }
}

TEST(TimeWindow, GrowsWhileATrajectoryIsTraced) {
  Plot2DWin win;
  const int i = win.Add(kind::Trajectory, {"y", "-x"});
  win.OpenTimeWindow(0);
  win.OpenTimeWindow(1);
  auto* x = dynamic_cast<TTimeWin*>(win.TimeWindow(0));
  auto* y = dynamic_cast<TTimeWin*>(win.TimeWindow(1));
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(x->View().Limits().xmin, -11.5L);
  EXPECT_EQ(x->View().Limits().xmax, 11.5L);
  win.Trace().SetShowTracing(true);
  // No delay, so that showing the trace step by step does not make the test wait.
  win.Trace().SetTracingDelay(0);
  win.AnimateTrajectory(i, {1, 0, 0}, 0, 1, 0, 1, 2);
  EXPECT_GT(x->SegmentsDrawn(), 10);
  // Both windows follow the same trace, one segment for each step, so their counts must agree
  // whatever that number is.
  EXPECT_EQ(y->SegmentsDrawn(), x->SegmentsDrawn());
}

TEST(TimeWindow, KeepsItsTitleAcrossRedraws) {
  Plot2DWin win;
  win.Add(kind::Trajectory, {"y", "-x"});
  const struct {
    int mode;
    const char* title;
  } cases[] = {{0, "x-ventana [sinnombre1.kv2]"}, {1, "y-ventana [sinnombre1.kv2]"}};
  for (const auto& c : cases) {
    win.OpenTimeWindow(c.mode);
    auto* t = dynamic_cast<TTimeWin*>(win.TimeWindow(c.mode));
    ASSERT_NE(t, nullptr);
    QImage image(200, 100, platform::Bitmap::kFormat);
    platform::Dc dc(image);
    t->DrawAll(dc);  // shows the stop prompt in the caption, then puts the title back
    EXPECT_EQ(t->Title(), c.title) << c.mode;
  }
}

TEST(TimeWindow, RedrawsFromTheMainWindowsCurrentInventory) {
  Plot2DWin win;
  const int i = win.Add(kind::Trajectory, {"y", "-x"});
  win.AnimateTrajectory(i, {1, 0, 0}, 0, 1, 0, 1, 2);
  win.OpenTimeWindow(2);
  auto* t = dynamic_cast<TTimeWin*>(win.TimeWindow(2));
  ASSERT_NE(t, nullptr);
  // The main window's inventory moves; the time window must not hold on to the old one.
  ASSERT_TRUE(win.ResizeInventory(400, true));
  QImage image(200, 100, platform::Bitmap::kFormat);
  platform::Dc dc(image);
  t->DrawAll(dc);
  // Read after the resize and the redraw: the time window must see the same records as the main
  // window in their new place.
  EXPECT_EQ(t->Inventory().LastUsed(), win.Inventory().LastUsed());
  t->Command(TTimeWin::kCmClose);
  EXPECT_TRUE(t->Hidden());
  // Closing the time window just hides it. The inventory belongs to the main window, so its last
  // record must still be there, with its kind intact.
  EXPECT_EQ(win.Inventory().LastUsed(), i);
  EXPECT_EQ(win.Example(i).kind, kind::Trajectory);
}

TEST(IvpDialog, TheShownDialogsStartPointGoesToTheOverlay) {
  Plot2DWin win;
  win.Add(kind::Trajectory, {"y", "-x"});
  LdPoint2 start{};
  EXPECT_FALSE(win.Overlay().ivpSystem(start));
  win.OpenIvp10Dialog();
  TIvpDlg& d = *win.IvpDialog(0);
  EXPECT_FALSE(win.Overlay().ivpSystem(start));  // no start point yet
  d.SetText(TIvpDlg::kEditX, "1");
  d.SetText(TIvpDlg::kEditY, "0.5");
  ASSERT_TRUE(d.Press(TIvpDlg::kCmDraw));
  ASSERT_TRUE(win.Overlay().ivpSystem(start));
  EXPECT_EQ(start.x, 1);
  EXPECT_EQ(start.y, 0.5L);
  // The start goes to the overlay of the dialog that is shown; the slope field's query stays
  // false, so the point is not offered twice.
  EXPECT_FALSE(win.Overlay().ivpSlope(start));
  // The start point is still in the dialog, yet hiding the dialog is enough to withdraw it from
  // the overlay.
  d.HideDialog();
  EXPECT_FALSE(win.Overlay().ivpSystem(start));
}

TEST(LinkedWindows, TheMaskNamesTheShownTimeWindowsAndInitialValueDialogs) {
  // Opening one initial-value dialog hides the others: a table of which
  // dialog is opened last and which time windows show.
  const struct {
    std::vector<int> timeWindows;
    int dialog;  // -1 none
    // Time window k adds the bit 2^k, so windows 0 to 3 give 1, 2, 4 and 8, and a shown dialog
    // adds its own constant. Window 1 with dialog 1 makes 2 + kLinkIvp11.
    int mask;
  } cases[] = {
      {{}, -1, 0},
      {{0, 1, 2, 3}, -1, 1 + 2 + 4 + 8},
      {{}, 0, TPlot11Win::kLinkIvp10},
      {{1}, 1, 2 + TPlot11Win::kLinkIvp11},
      {{3}, 2, 8 + TPlot11Win::kLinkIvp12},
  };
  for (const auto& c : cases) {
    Plot2DWin win;
    win.Add(kind::Trajectory, {"y", "-x"});
    win.Add(kind::SlopeField, {"", "", "x"});
    win.Add(kind::Recursion, {"x/2", "y/2"});
    win.RefreshToolDialogs(false);
    for (int k : c.timeWindows) win.OpenTimeWindow(k);
    // The other dialogs are opened first, so the one the case names comes last and stays shown.
    for (int k = 0; k < 3; ++k)
      if (k != c.dialog) {
        // Each dialog once opened, then left hidden by the next one.
        if (k == 0) win.OpenIvp10Dialog();
        if (k == 1) win.OpenIvp11Dialog();
        if (k == 2) win.OpenIvp12Dialog();
      }
    if (c.dialog == 0) win.OpenIvp10Dialog();
    if (c.dialog == 1) win.OpenIvp11Dialog();
    if (c.dialog == 2) win.OpenIvp12Dialog();
    // When no dialog is wanted, the loop above has opened all three and the last is still showing.
    // By now each exists, so each can be hidden.
    if (c.dialog < 0)
      for (int k = 0; k < 3; ++k) win.IvpDialog(k)->HideDialog();
    EXPECT_EQ(win.LinkMask(), c.mask) << "dialog " << c.dialog;
  }
}

TEST(LinkedWindows, AHiddenTimeWindowIsNotNamed) {
  Plot2DWin win;
  win.Add(kind::SlopeField, {"", "", "x"});
  win.OpenTimeWindow(0);
  win.OpenTimeWindow(2);
  win.OpenIvp11Dialog();
  // Before this the mask would be 1 + 4 + kLinkIvp11; hiding window 2 takes away the 4 though the
  // window still exists.
  win.TimeWindow(2)->HideWindow();
  EXPECT_EQ(win.LinkMask(), 1 + TPlot11Win::kLinkIvp11);
  win.IvpDialog(1)->HideDialog();
  EXPECT_EQ(win.LinkMask(), 1);
}

// A window that notes which records are drawn again as a frame: its
// mapped images hear of each one.
class FrameWin : public Plot2DWin, public MappedImages {
 public:
  FrameWin() { SetMappedImages(this); }
  // The MappedImages part is destroyed before the Plot2DWin part, so the window must let go of the
  // pointer here or it would hold a dead object during its own destruction.
  ~FrameWin() override { SetMappedImages(nullptr); }
  std::vector<std::int16_t> frames;
  void SelectMapping(std::int16_t /*i*/) override {}
  void FrameDrawn(std::int16_t n) override { frames.push_back(n); }
  void ExamplesRemoved() override {}
};

TEST(TrajectoryClick, AWindowThatAsksForItRedrawsTheRecordAsAFrame) {
  for (bool redraw : {false, true}) {
    FrameWin win;
    win.Trace().SetRedrawTrajectoryFrame(redraw);
    const int system = win.Add(kind::Trajectory, {"y", "-x"});
    win.OpenIvp10Dialog();
    win.EvRepaint(1);
    // Repainting may already have reported frames, so the list is emptied to leave the click's
    // own.
    win.frames.clear();
    Click(win, PixelOf(win, 1, 0));
    ASSERT_FALSE(win.Example(system).defList.empty());
    EXPECT_EQ(win.frames,
              redraw ? std::vector<std::int16_t>{static_cast<std::int16_t>(system)} : std::vector<std::int16_t>{});
    // "dibujar" of the systems dialog does the same.
    win.frames.clear();
    TIvpDlg& d = *win.IvpDialog(0);
    d.SetText(TIvpDlg::kEditX, "0.5");
    d.SetText(TIvpDlg::kEditY, "0.5");
    ASSERT_TRUE(d.Press(TIvpDlg::kCmDraw));
    EXPECT_EQ(win.frames,
              redraw ? std::vector<std::int16_t>{static_cast<std::int16_t>(system)} : std::vector<std::int16_t>{});
  }
}

// The cases run one system by click and by button, with and without a limit. Where the orbit
// closes, a single start covers it; with a limit of 1 there are two, the backward one first,
// ending at -1 and 1.
TEST(TrajectoryClick, WithoutATimeLimitASystemRunsUntilItsOrbitCloses) {
  // x' = y, y' = -x: the circle through (1, 0) closes after a time of 2 pi.
  // A time limit ends both directions there instead.
  const struct {
    bool click;
    const char* limit;  // null: "duración límite" unchecked
    std::vector<long double> ends;
  } cases[] = {
      {true, nullptr, {2 * 3.14159265358979L}},
      {false, nullptr, {2 * 3.14159265358979L}},
      {false, "1", {-1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.click ? "click" : "dibujar") << " limit " << (c.limit ? c.limit : "-"));
    Plot2DWin win;
    const int i = win.Add(kind::Trajectory, {"y", "-x"});
    win.OpenIvp10Dialog();
    win.EvRepaint(1);
    TIvpDlg& d = *win.IvpDialog(0);
    if (c.click) {
      // The pixel may miss (1, 0) slightly, but each circle of this system takes 2 pi to go round
      // whatever its radius, so the expected end is the same as for typed coordinates.
      Click(win, PixelOf(win, 1, 0));
    } else {
      d.SetText(TIvpDlg::kEditX, "1");
      d.SetText(TIvpDlg::kEditY, "0");
      if (c.limit != nullptr) {
        d.SetCheck(TIvpDlg::kTimeLimit, 1);
        d.SetText(TIvpDlg::kEditCount, c.limit);
      }
      ASSERT_TRUE(d.Press(TIvpDlg::kCmDraw));
    }
    const DefList& starts = win.Example(i).defList;
    // An assertion, not an expectation: the loop indexes c.ends by the position of the start, so
    // the sizes must match first.
    ASSERT_EQ(starts.size(), c.ends.size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
      EXPECT_EQ(starts[k].tFrom, 0);
      EXPECT_NEAR(static_cast<double>(starts[k].tTo), static_cast<double>(c.ends[k]), 0.05);
    }
  }
}

TEST(TimeWindow, AClickedTrajectoryIsDrawnThereAfterwards) {
  Plot2DWin win;
  const int i = win.Add(kind::Trajectory, {"y", "-x"});
  win.OpenTimeWindow(0);
  auto* t = dynamic_cast<TTimeWin*>(win.TimeWindow(0));
  ASSERT_NE(t, nullptr);
  QImage image(200, 100, platform::Bitmap::kFormat);
  {
    // Drawn once before there is any start, so the picture marked valid next lacks the trajectory
    // that the click will add.
    platform::Dc dc(image);
    t->DrawAll(dc);
  }
  // Drawing into a separate image is not a paint of the window, so the mark is set by hand.
  // Without it the final check could find the picture invalid though the click had done nothing.
  t->Layers().SetBaseValid(true);  // the picture as it was shown
  win.OpenIvp10Dialog();
  win.EvRepaint(1);
  Click(win, PixelOf(win, 1, 0));
  ASSERT_FALSE(win.Example(i).defList.empty());
  EXPECT_FALSE(t->Layers().BaseValid());  // its next paint draws the inventory again
}

}  // namespace
