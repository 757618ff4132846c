// The trace tools in the 2D curve window: their commands, the derived
// records following their parents, the dialogs following deletions and the
// trace marks drawn over the picture.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d_test_window.h"
#include "render_window.h"
#include "tools/TDistDlg.h"
#include "tools/TPtListDlg.h"
#include "tools/TTraceDlg.h"
#include "tools/TTraceTrajDlg.h"

namespace {

using kvtest::Plot2DWin;

// Removes record `gone` and then the symbols the deletion leaves behind. Records above it move
// down one place, so an index a test saved earlier must be lowered by one for each deleted record
// below it.
void DeleteExample(Plot2DWin& w, int gone) {
  w.DeleteItems({static_cast<std::int16_t>(gone)});
  w.RemoveItemSymbols();
}

// Stands in for an edit made in the formula dialog. The order matters: the new text is compiled
// first, and the records derived from example i are recomputed afterwards, so that they are built
// from the new formula and not from the old one.
void EditFormula(Plot2DWin& w, int i, int text, const std::string& formula) {
  w.Example(i).SetText(text, formula);
  w.CompileExample(static_cast<std::int16_t>(i));
  w.RecomputeDependents(static_cast<std::int16_t>(i));
}

TEST(TraceCommands, OpenOneDialogEachWhenTheirKindsExist) {
  Plot2DWin w;
  // With an empty inventory each of the four tools is disabled because it has nothing to work on,
  // while the many-points command needs no record and is enabled from the start.
  for (int id : {kCmTrace, kCmPointList, kCmDistance, kCmTraceTrajectory}) EXPECT_FALSE(w.IsCommandEnabled(id)) << id;
  EXPECT_TRUE(w.IsCommandEnabled(kCmManyPoints));
  w.Add(kind::Explicit, {"", "x*sin(x)"});
  ASSERT_TRUE(w.Command(kCmTrace));
  TTraceDlg* trace = w.TraceDialog();
  ASSERT_NE(trace, nullptr);
  // Giving the command again must reuse the open dialog, so the pointer taken after the first
  // command has to stay the same.
  ASSERT_TRUE(w.Command(kCmTrace));
  EXPECT_EQ(w.TraceDialog(), trace);
  ASSERT_TRUE(w.Command(kCmPointList));
  EXPECT_NE(dynamic_cast<TPtListDlg*>(w.ToolDialog(ToolDialogSlot::PointList)), nullptr);

  // The distance tool needs two points. From (1, 2) to (3, 4) both differences are 2, which gives
  // sqrt(4 + 4) = sqrt(8) in the result text.
  w.Add(kind::Point, {"1", "2"});
  w.Add(kind::Point, {"3", "4"});
  ASSERT_TRUE(w.Command(kCmDistance));
  auto* dist = dynamic_cast<TDistDlg*>(w.ToolDialog(ToolDialogSlot::Distance));
  ASSERT_NE(dist, nullptr);
  ASSERT_TRUE(dist->Press(TDistDlg::kCmDistance));
  EXPECT_EQ(dist->GetText(TDistDlg::kResultText), w.FormatNumber(std::sqrt(8.0L)));

  const auto traj = w.Add(kind::Trajectory, {"1", "0"});
  // A trajectory record starts out as a field alone. The trace tool follows a solution, so a start
  // record is added before the command is given.
  w.NewStartRecord(static_cast<std::int16_t>(traj), {0, 0, 0}, 0, 0, 1, 0, 1, 5);
  ASSERT_TRUE(w.Command(kCmTraceTrajectory));
  EXPECT_NE(dynamic_cast<TTraceTrajDlg*>(w.ToolDialog(ToolDialogSlot::TraceTrajectory)), nullptr);
}

TEST(DerivedToolRecords, FollowTheirCurveAfterAnEdit) {
  Plot2DWin w;
  const auto f = w.Add(kind::Explicit, {"", "x^2"});
  // Three records are derived from the same curve before the edit: a Taylor polynomial of degree 1
  // at x = 1, a marked point at x = 2, and a point list for the arguments 1 and 2.
  w.AddTaylorRecord(static_cast<std::int16_t>(f), 1, "1");
  const auto taylor = w.Inventory().LastUsed();
  w.AddMarkedPointRecord(static_cast<std::int16_t>(f), "2");
  const auto mark = w.Inventory().LastUsed();
  ASSERT_TRUE(TPtListDlg::AddPointListRecord(w, static_cast<std::int16_t>(f), "1 2", 2));
  const auto list = w.Inventory().LastUsed();

  EditFormula(w, f, TextY, "x^3");
  // At x = 0 the tangent of x^3 at 1 gives 1 - 3 = -2. The tangent of x^2 would give 1 - 2 = -1,
  // so a polynomial that was not rebuilt fails here.
  EXPECT_NEAR(static_cast<double>(w.At(taylor, TreeY, 0)), -2, 1e-12);  // 1 + 3(x - 1)
  LdPoint3 p{};
  ASSERT_TRUE(w.EvalPointOfExample(mark, p));
  // 2^3 = 8, where the point marked on x^2 had y = 4.
  EXPECT_NEAR(static_cast<double>(p.y), 8, 1e-12);
  // The second point of the list belongs to the argument 2 and so also moves from 4 to 8. The
  // count below shows that the recomputation replaced the two points and did not append new ones.
  EXPECT_NEAR(static_cast<double>(w.At(list, TreeY, 2)), 8, 1e-12);
  EXPECT_EQ(w.Example(list).listCount, 2);
}

TEST(DerivedToolRecords, TrajectoryPointFollowsItsField) {
  Plot2DWin w;
  const auto i = w.Add(kind::Trajectory, {"A", "0"});
  // Variable 1 is the letter A. It gets its value before the start record is made, because the
  // solution is computed from the field (A, 0).
  w.Interp().SetVariable(1, 1);
  w.NewStartRecord(static_cast<std::int16_t>(i), {0, 0, 0}, 0, 0, 1, 0, 1, 5);
  // The point sits at time 2 on the solution from the origin. As x' = A, its x is 2A: 2 while A is
  // 1, and 1 once A is halved.
  w.AddTrajPointRecord(static_cast<std::int16_t>(i), w.Example(i).defList.front(), 2);
  const auto point = w.Inventory().LastUsed();
  LdPoint3 p{};
  ASSERT_TRUE(w.EvalPointOfExample(point, p));
  EXPECT_NEAR(static_cast<double>(p.x), 2, 1e-9);
  w.Interp().SetVariable(1, 0.5L);
  // Setting the variable does not move the point in this test by itself; the dependents of the
  // field are recomputed before the point is read again.
  w.RecomputeDependents(static_cast<std::int16_t>(i));
  ASSERT_TRUE(w.EvalPointOfExample(point, p));
  EXPECT_NEAR(static_cast<double>(p.x), 1, 1e-9);
}

TEST(TraceDialogs, KeepTheirChoiceWhenAnotherExampleGoes) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "x"});
  const auto curve = w.Add(kind::Explicit, {"", "x^2"});
  ASSERT_TRUE(w.Command(kCmTrace));
  TTraceDlg* trace = w.TraceDialog();
  // Entry 1 is the second curve, x^2. A choice other than the first shows whether the dialog
  // follows the record or merely keeps the list position when record 0 is deleted.
  ASSERT_TRUE(trace->UserSelect(TComboDlg::kComboId, {1}));

  const auto a = w.Add(kind::Trajectory, {"1", "0"});
  w.NewStartRecord(static_cast<std::int16_t>(a), {0, 0, 0}, 0, 0, 1, 0, 1, 5);
  const auto b = w.Add(kind::Trajectory, {"0", "1"});
  w.NewStartRecord(static_cast<std::int16_t>(b), {0, 0, 0}, 0, 0, 1, 0, 1, 5);
  // The second trajectory gets two starts, so the start list has a choice that can be lost as
  // well. Entry 1, the start at x = 7, is picked below.
  w.NewStartRecord(static_cast<std::int16_t>(b), {7, 0, 0}, 0, 0, 1, 0, 1, 3);
  ASSERT_TRUE(w.Command(kCmTraceTrajectory));
  auto* traj = dynamic_cast<TTraceTrajDlg*>(w.ToolDialog(ToolDialogSlot::TraceTrajectory));
  ASSERT_NE(traj, nullptr);
  ASSERT_TRUE(traj->UserSelect(TComboDlg::kComboId, {1}));
  ASSERT_EQ(traj->ListCount(TTraceTrajDlg::kStartList), 2);
  ASSERT_TRUE(traj->UserSelect(TTraceTrajDlg::kStartList, {1}));
  // The sequence number identifies the chosen start across the deletion. The end time is copied as
  // a number, and the pointer is asked for afresh afterwards, because a pointer into the records
  // may not outlive the moves that a deletion makes.
  const std::int32_t seq = traj->ChosenSeq();
  ASSERT_NE(traj->ChosenStart(), nullptr);
  const long double end = traj->ChosenStart()->tTo;

  // Deleting record 0 shifts the rest: the curve goes from 1 to 0, trajectory a from 2 to 1 and b
  // from 3 to 2. Both dialogs must come out on the same objects at their new indices.
  DeleteExample(w, 0);
  EXPECT_EQ(trace->ChosenRecord(), curve - 1);
  EXPECT_EQ(w.Example(trace->ChosenRecord()).text[TextY], "x^2");
  EXPECT_EQ(traj->ChosenRecord(), b - 1);
  EXPECT_EQ(traj->ChosenSeq(), seq);
  ASSERT_NE(traj->ChosenStart(), nullptr);
  EXPECT_EQ(traj->ChosenStart()->tTo, end);

  // The trajectory traced goes: the dialog moves to the one left.
  DeleteExample(w, b - 1);
  // Trajectory a lies below the deleted record, so this second deletion leaves its index alone: it
  // is still a - 1 from the first shift.
  EXPECT_EQ(traj->ChosenRecord(), a - 1);
  EXPECT_EQ(traj->ListCount(TTraceTrajDlg::kStartList), 1);
  // Compares addresses, not values: the dialog has to point at the start held in the record
  // itself, which here is the single one left.
  EXPECT_EQ(traj->ChosenStart(), &w.Example(a - 1).defList.front());
}

TEST(TraceDialogs, TheMovingPointIsDrawnOverThePicture) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "x*sin(x)"});
  w.ColorSlot()[8] = 4;
  w.Repaint(1);
  w.UpdateWindow();
  // The copy is a separate image, so later painting in the window cannot change this reference.
  const QImage before = w.ScreenImage().copy();
  ASSERT_TRUE(w.Command(kCmTrace));
  TTraceDlg* trace = w.TraceDialog();
  ASSERT_TRUE(trace->UserSetText(TTraceDlg::kValueEdit, "1"));
  ASSERT_TRUE(trace->Press(platform::Dialog::kIdOk));
  // Pending paint work is carried out before the copy is taken. Without the update the image could
  // still show the state before the last button press.
  auto grab = [&] {
    w.UpdateWindow();
    return w.ScreenImage().copy();
  };
  const QImage with = grab();
  trace->Press(platform::Dialog::kIdCancel);
  const QImage without = grab();
  EXPECT_NE(with, without);
  // Cancelling must give back the very same pixels, so a trace mark that leaves a single dot
  // behind fails the comparison.
  EXPECT_EQ(without, before);
}

// The osculating circle drawn with the trace's tangent: its chords' ends lie
// one radius 1/|k| from the centre of curvature, on the side the curve bends.
TEST(TraceDialogs, TheOsculatingCircleTouchesTheCurveWhereItBends) {
  struct Case {
    std::uint16_t kind;
    const char* x;
    const char* y;
    const char* at;
    LdPoint2 centre;
    long double radius;
  };
  // For y = x^2 at 0 the slope is 0 and the second derivative is 2, so the curvature is 2, the
  // radius 1/2 and the centre (0, 0.5). With -x^2 the centre lies below the curve. The unit circle
  // is its own osculating circle.
  const Case cases[] = {
      {kind::Explicit, "", "x^2", "0", {0, 0.5L}, 0.5L},
      {kind::Explicit, "", "-x^2", "0", {0, -0.5L}, 0.5L},
      {kind::Parametric, "cos(t)", "sin(t)", "0", {0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    Plot2DWin w;
    w.SetViewLimits(0, 0, 2, 2, true);
    w.Add(c.kind, {c.x, c.y});
    ASSERT_TRUE(w.Command(kCmTrace));
    TTraceDlg* trace = w.TraceDialog();
    ASSERT_TRUE(trace->UserSetText(TTraceDlg::kValueEdit, c.at));
    ASSERT_TRUE(trace->Press(platform::Dialog::kIdOk));
    ASSERT_TRUE(trace->UserSetCheck(TTraceDlg::kTangents, 1));
    // Tangent and circle are both drawn in the colour of slot 4, so filtering the recorded lines
    // by this colour leaves the two together, in the order they were drawn.
    const platform::ColorRef ink = w.ResolveColor(w.ColorSlot()[4], true);
    const auto lines = kvtest::RecordDrawing([&](platform::Dc& dc) { w.DrawOverlays(dc); }).LinesOf(ink);
    // The tangent (a vector with its head on a parametric curve), then the
    // 50 chords of the circle.
    ASSERT_GE(lines.size(), 51u);
    // Chord ends are recorded as whole pixels, so mapping them back to world units loses up to a
    // fraction of a pixel in each direction. One and a half pixels covers that.
    const long double tolerance = 1.5L * w.View().UnitsPerPixel().x;
    // Counts back from the end, because the number of lines before the circle varies: a plain
    // tangent on an explicit curve, a vector with a head on a parametric one.
    for (std::size_t k = lines.size() - 50; k < lines.size(); ++k) {
      LdPoint2 end{};
      w.PixelToWorldPoint(lines[k].b, end);
      EXPECT_NEAR(std::hypot(end.x - c.centre.x, end.y - c.centre.y), c.radius, tolerance) << "chord " << k;
    }

    // With secants the readout shows no curvature, and there is no circle.
    ASSERT_TRUE(trace->UserSetCheck(TTraceDlg::kSecants, 1));
    EXPECT_LT(kvtest::RecordDrawing([&](platform::Dc& dc) { w.DrawOverlays(dc); }).LinesOf(ink).size(), 50u);
  }
}

TEST(TraceDialogs, ThumbsFollowTheCalibrationAndTheParameters) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "A*x^2"});
  w.Interp().SetVariable(1, 1);
  ASSERT_TRUE(w.Command(kCmTrace));
  TTraceDlg* trace = w.TraceDialog();
  const long double lo = w.Example(0).domainLow.x;
  const long double hi = w.Example(0).domainHigh.x;
  // The thumb position expected for a value: its share of the domain times the number of slider
  // steps, rounded. A quarter of the way along with 400 steps gives 100.
  auto thumbFor = [&](long double value, int units) {
    return static_cast<int>(std::lround((value - lo) / (hi - lo) * units));
  };
  // A value typed but not entered: a new calibration places the thumb on it.
  const long double typed = lo + 0.25L * (hi - lo);
  ASSERT_TRUE(trace->UserSetText(TTraceDlg::kValueEdit, w.FormatNumber(typed)));
  // The new step count reaches the open dialog through RefreshSliders, which sets the scroll range
  // and then has to place the thumb again on that scale.
  w.Animation().SetSliderSteps(400);
  w.RefreshSliders();
  EXPECT_EQ(trace->ScrollMax(TTraceDlg::kScrollBar), 400);
  EXPECT_EQ(trace->ScrollPosition(TTraceDlg::kScrollBar), thumbFor(typed, 400));

  // The typed value names the parameter that a slider then moves.
  ASSERT_TRUE(trace->UserSetText(TTraceDlg::kValueEdit, "A"));
  // Three quarters of the way along the domain, so the thumb is expected at 300 of 400, well away
  // from the 100 it had before.
  const long double moved = lo + 0.75L * (hi - lo);
  w.Interp().SetVariable(1, moved);
  // Redrawing the traces has to move the thumb as well; RefreshSliders is not called for this
  // step.
  w.RedrawTraces(1);
  EXPECT_EQ(trace->ScrollPosition(TTraceDlg::kScrollBar), thumbFor(moved, 400));

  // Text outside the domain: the middle.
  ASSERT_TRUE(trace->UserSetText(TTraceDlg::kValueEdit, w.FormatNumber(hi + 1)));
  w.RefreshSliders();
  // 200 is half of the 400 steps.
  EXPECT_EQ(trace->ScrollPosition(TTraceDlg::kScrollBar), 200);
}

TEST(TraceDialogs, TheTrajectoryThumbFollowsTheCalibration) {
  Plot2DWin w;
  const auto a = w.Add(kind::Trajectory, {"1", "0"});
  w.NewStartRecord(static_cast<std::int16_t>(a), {0, 0, 0}, 0, 0, 1, 0, 1, 5);
  ASSERT_TRUE(w.Command(kCmTraceTrajectory));
  auto* traj = dynamic_cast<TTraceTrajDlg*>(w.ToolDialog(ToolDialogSlot::TraceTrajectory));
  ASSERT_NE(traj, nullptr);
  ASSERT_NE(traj->ChosenStart(), nullptr);
  const long double lo = traj->ChosenStart()->tFrom;
  const long double hi = traj->ChosenStart()->tTo;
  // A tenth of the way from the start's first time to its last, which is thumb position 100 once
  // the slider has 1000 steps. The text is typed without pressing OK, as in the curve dialog's
  // test.
  const long double typed = lo + 0.1L * (hi - lo);
  ASSERT_TRUE(traj->UserSetText(TTraceTrajDlg::kTimeEdit, w.FormatNumber(typed)));
  w.Animation().SetSliderSteps(1000);
  w.RefreshSliders();
  EXPECT_EQ(traj->ScrollMax(TTraceTrajDlg::kScrollBar), 1000);
  EXPECT_EQ(traj->ScrollPosition(TTraceTrajDlg::kScrollBar), std::lround((typed - lo) / (hi - lo) * 1000));
}

TEST(TraceDialogs, TracedPointsMoveWithAParameter) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "A*x"});
  const auto field = w.Add(kind::Trajectory, {"A", "0"});
  w.NewStartRecord(static_cast<std::int16_t>(field), {0, 0, 0}, 0, 0, 1, 0, 1, 5);
  // Both the line A*x and the field (A, 0) read variable 1, so one change of A later moves both
  // traced points.
  w.Interp().SetVariable(1, 1);
  ASSERT_TRUE(w.Command(kCmTrace));
  TTraceDlg* trace = w.TraceDialog();
  ASSERT_TRUE(trace->UserSetText(TTraceDlg::kValueEdit, "2"));
  ASSERT_TRUE(trace->Press(platform::Dialog::kIdOk));
  ASSERT_TRUE(w.Command(kCmTraceTrajectory));
  auto* traj = dynamic_cast<TTraceTrajDlg*>(w.ToolDialog(ToolDialogSlot::TraceTrajectory));
  ASSERT_NE(traj, nullptr);
  ASSERT_NE(traj->ChosenStart(), nullptr);
  // Inside the view whatever the parameter does below.
  const long double time = 1;
  // The time typed below must lie within the solution's own interval; otherwise the readout would
  // not test the parameter at all.
  ASSERT_LE(traj->ChosenStart()->tFrom, time);
  ASSERT_GE(traj->ChosenStart()->tTo, time);
  ASSERT_TRUE(traj->UserSetText(TTraceTrajDlg::kTimeEdit, "1"));
  ASSERT_TRUE(traj->Press(platform::Dialog::kIdOk));
  // The starting state for the comparison: with A = 1 the solution from the origin has x = 1 at
  // time 1.
  ASSERT_NEAR(static_cast<double>(traj->Readout().p.x), static_cast<double>(time), 1e-9);

  w.Interp().SetVariable(1, 3);
  // No OK is pressed in either dialog after the change. This call alone must evaluate both traced
  // points again.
  w.RedrawTraces(1);
  // The argument stays exactly the 2 that was typed, and the value goes from 2 to 3 * 2 = 6.
  EXPECT_EQ(trace->Readout().P.x, 2);
  EXPECT_NEAR(static_cast<double>(trace->Readout().P.y), 6, 1e-15);
  EXPECT_EQ(trace->GetText(TTraceDlg::kPointText), "y = " + w.FormatNumber(6) + "\r\n");
  // The time is kept and the solution is followed again: x = 3 * 1, with the field itself now 3.
  EXPECT_NEAR(static_cast<double>(traj->Readout().p.x), static_cast<double>(3 * time), 1e-9);
  EXPECT_NEAR(static_cast<double>(traj->Readout().F.x), 3, 1e-15);
}

}  // namespace
