// The trace tools in the 2D curve window: their commands, the derived
// records following their parents, the dialogs following deletions and the
// trace marks drawn over the picture.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d_test_window.h"
#include "tools/TDistDlg.h"
#include "tools/TPtListDlg.h"
#include "tools/TTraceDlg.h"
#include "tools/TTraceTrajDlg.h"

namespace {

using kvtest::Plot2DWin;

void DeleteExample(Plot2DWin& w, int gone) {
  w.DeleteItems({static_cast<std::int16_t>(gone)});
  w.RemoveItemSymbols();
}

void EditFormula(Plot2DWin& w, int i, int text, const std::string& formula) {
  w.Example(i).SetText(text, formula);
  w.CompileExample(static_cast<std::int16_t>(i));
  w.RecomputeDependents(static_cast<std::int16_t>(i));
}

TEST(TraceCommands, OpenOneDialogEachWhenTheirKindsExist) {
  Plot2DWin w;
  for (int id : {kCmTrace, kCmPointList, kCmDistance, kCmTraceTrajectory}) EXPECT_FALSE(w.IsCommandEnabled(id)) << id;
  EXPECT_TRUE(w.IsCommandEnabled(kCmManyPoints));
  w.Add(kind::Explicit, {"", "x*sin(x)"});
  ASSERT_TRUE(w.Command(kCmTrace));
  TTraceDlg* trace = w.TraceDialog.get();
  ASSERT_NE(trace, nullptr);
  ASSERT_TRUE(w.Command(kCmTrace));
  EXPECT_EQ(w.TraceDialog.get(), trace);
  ASSERT_TRUE(w.Command(kCmPointList));
  EXPECT_NE(dynamic_cast<TPtListDlg*>(w.ToolDialog(ToolDialogSlot::PointList)), nullptr);

  w.Add(kind::Point, {"1", "2"});
  w.Add(kind::Point, {"3", "4"});
  ASSERT_TRUE(w.Command(kCmDistance));
  auto* dist = dynamic_cast<TDistDlg*>(w.ToolDialog(ToolDialogSlot::Distance));
  ASSERT_NE(dist, nullptr);
  ASSERT_TRUE(dist->Press(TDistDlg::kCmDistance));
  EXPECT_EQ(dist->GetText(TDistDlg::kResultText), w.FormatNumber(std::sqrt(8.0L)));

  const auto traj = w.Add(kind::Trajectory, {"1", "0"});
  w.NewStartRecord(static_cast<std::int16_t>(traj), {0, 0, 0}, 0, 0, 1, 0, 1, 5);
  ASSERT_TRUE(w.Command(kCmTraceTrajectory));
  EXPECT_NE(dynamic_cast<TTraceTrajDlg*>(w.ToolDialog(ToolDialogSlot::TraceTrajectory)), nullptr);
}

TEST(DerivedToolRecords, FollowTheirCurveAfterAnEdit) {
  Plot2DWin w;
  const auto f = w.Add(kind::Explicit, {"", "x^2"});
  w.AddTaylorRecord(static_cast<std::int16_t>(f), 1, "1");
  const auto taylor = w.LastUsed;
  w.AddMarkedPointRecord(static_cast<std::int16_t>(f), "2");
  const auto mark = w.LastUsed;
  ASSERT_TRUE(TPtListDlg::AddPointListRecord(w, static_cast<std::int16_t>(f), "1 2", 2));
  const auto list = w.LastUsed;

  EditFormula(w, f, TextY, "x^3");
  EXPECT_NEAR(static_cast<double>(w.At(taylor, TreeY, 0)), -2, 1e-12);  // 1 + 3(x - 1)
  LdPoint3 p{};
  ASSERT_TRUE(w.EvalPointOfExample(mark, p));
  EXPECT_NEAR(static_cast<double>(p.y), 8, 1e-12);
  EXPECT_NEAR(static_cast<double>(w.At(list, TreeY, 2)), 8, 1e-12);
  EXPECT_EQ(w.Example(list).listCount, 2);
}

TEST(DerivedToolRecords, TrajectoryPointFollowsItsField) {
  Plot2DWin w;
  const auto i = w.Add(kind::Trajectory, {"A", "0"});
  w.SetVariable(1, 1);
  w.NewStartRecord(static_cast<std::int16_t>(i), {0, 0, 0}, 0, 0, 1, 0, 1, 5);
  w.AddTrajPointRecord(static_cast<std::int16_t>(i), w.Example(i).defList.front(), 2);
  const auto point = w.LastUsed;
  LdPoint3 p{};
  ASSERT_TRUE(w.EvalPointOfExample(point, p));
  EXPECT_NEAR(static_cast<double>(p.x), 2, 1e-9);
  w.SetVariable(1, 0.5L);
  w.RecomputeDependents(static_cast<std::int16_t>(i));
  ASSERT_TRUE(w.EvalPointOfExample(point, p));
  EXPECT_NEAR(static_cast<double>(p.x), 1, 1e-9);
}

TEST(TraceDialogs, KeepTheirChoiceWhenAnotherExampleGoes) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "x"});
  const auto curve = w.Add(kind::Explicit, {"", "x^2"});
  ASSERT_TRUE(w.Command(kCmTrace));
  TTraceDlg* trace = w.TraceDialog.get();
  ASSERT_TRUE(trace->UserSelect(TComboDlg::kComboId, {1}));

  const auto a = w.Add(kind::Trajectory, {"1", "0"});
  w.NewStartRecord(static_cast<std::int16_t>(a), {0, 0, 0}, 0, 0, 1, 0, 1, 5);
  const auto b = w.Add(kind::Trajectory, {"0", "1"});
  w.NewStartRecord(static_cast<std::int16_t>(b), {0, 0, 0}, 0, 0, 1, 0, 1, 5);
  w.NewStartRecord(static_cast<std::int16_t>(b), {7, 0, 0}, 0, 0, 1, 0, 1, 3);
  ASSERT_TRUE(w.Command(kCmTraceTrajectory));
  auto* traj = dynamic_cast<TTraceTrajDlg*>(w.ToolDialog(ToolDialogSlot::TraceTrajectory));
  ASSERT_NE(traj, nullptr);
  ASSERT_TRUE(traj->UserSelect(TComboDlg::kComboId, {1}));
  ASSERT_EQ(traj->ListCount(TTraceTrajDlg::kStartList), 2);
  ASSERT_TRUE(traj->UserSelect(TTraceTrajDlg::kStartList, {1}));
  const std::int32_t seq = traj->ChosenSeq;
  ASSERT_NE(traj->ChosenStart(), nullptr);
  const long double end = traj->ChosenStart()->tTo;

  DeleteExample(w, 0);
  EXPECT_EQ(trace->ChosenRecord, curve - 1);
  EXPECT_EQ(w.Example(trace->ChosenRecord).text[TextY], "x^2");
  EXPECT_EQ(traj->ChosenRecord, b - 1);
  EXPECT_EQ(traj->ChosenSeq, seq);
  ASSERT_NE(traj->ChosenStart(), nullptr);
  EXPECT_EQ(traj->ChosenStart()->tTo, end);

  // The trajectory traced goes: the dialog moves to the one left.
  DeleteExample(w, b - 1);
  EXPECT_EQ(traj->ChosenRecord, a - 1);
  EXPECT_EQ(traj->ListCount(TTraceTrajDlg::kStartList), 1);
  EXPECT_EQ(traj->ChosenStart(), &w.Example(a - 1).defList.front());
}

TEST(TraceDialogs, TheMovingPointIsDrawnOverThePicture) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "x*sin(x)"});
  w.ColorSlot[8] = 4;
  w.Repaint(1);
  w.UpdateWindow();
  const QImage before = w.ScreenImage().copy();
  ASSERT_TRUE(w.Command(kCmTrace));
  TTraceDlg* trace = w.TraceDialog.get();
  ASSERT_TRUE(trace->UserSetText(TTraceDlg::kValueEdit, "1"));
  ASSERT_TRUE(trace->Press(platform::Dialog::kIdOk));
  auto grab = [&] {
    w.UpdateWindow();
    return w.ScreenImage().copy();
  };
  const QImage with = grab();
  trace->Press(platform::Dialog::kIdCancel);
  const QImage without = grab();
  EXPECT_NE(with, without);
  EXPECT_EQ(without, before);
}

}  // namespace
