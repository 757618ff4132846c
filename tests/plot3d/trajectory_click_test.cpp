// Clicks in the trajectory mode: the line of sight through the pixel meets
// a surface, and the record the initial-value dialog shows is traced from
// there, growing on the screen (left button) or drawn at once (right).
#include <gtest/gtest.h>

#include "../support/mouse_clicks.h"
#include "platform/DialogScript.h"
#include "plot/ExmpKind.h"
#include "plot/PlotOptionCommands.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d_test_window.h"
#include "tools/TIvpDlg.h"

namespace {

// Counts the steps a trajectory shows while it grows, and notes the last
// step before which the window's client area was painted.
class ClickWin : public kvtest::Plot3DWin {
 public:
  int shownSteps = 0;
  int lastPaintedStep = -1;
  void TraceStepHook(long double t0, long double t1, LdPoint3 p0, LdPoint3 p1, const ShortTriple& pen) override {
    ++shownSteps;
    if (painted_) lastPaintedStep = shownSteps;
    painted_ = false;
    Plot3DWin::TraceStepHook(t0, t1, p0, p1, pen);
  }
  void WatchPaints() { Client()->installEventFilter(&watcher_); }

 private:
  struct PaintWatcher : QObject {
    explicit PaintWatcher(ClickWin& w) : win(w) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) win.painted_ = true;
      return QObject::eventFilter(watched, event);
    }
    ClickWin& win;
  };
  bool painted_ = false;
  PaintWatcher watcher_{*this};
};

// A flat surface to click on and two differential equations, both circling
// the z axis; the initial-value dialog open on the first.
class TrajectoryClick3D : public ::testing::Test {
 protected:
  TrajectoryClick3D() {
    w.Add3(kind::Surface, {"", "", "0"}, {-2, 2}, {-2, 2});
    first = w.Add3(kind::Trajectory3, {"y", "-x", "0"}, {0, 1});
    second = w.Add3(kind::Trajectory3, {"-y", "x", "0"}, {0, 1});
    w.ComputeExtents();
    w.SetupView();
    w.RefreshToolDialogs(false);
    EXPECT_TRUE(w.Command(kCmIvp10));
    EXPECT_EQ(w.Mode(), MouseMode::Trajectories);
    dialog = dynamic_cast<TIvp10Dlg*>(w.ToolDialog(ToolDialogSlot::Ivp10));
    EXPECT_NE(dialog, nullptr);
  }

  // A click on the pixel where the surface point (0.5, 0.3, 0) shows.
  void Click(Qt::MouseButton button) {
    platform::Point at{};
    ASSERT_TRUE(w.ProjectToPixel({0.5L, 0.3L, 0}, at));
    kvtest::Click(w, at, button);
  }

  std::size_t Starts(int i) { return w.Example(i).defList.size(); }

  ClickWin w;
  int first = -1;
  int second = -1;
  TIvp10Dlg* dialog = nullptr;
};

TEST_F(TrajectoryClick3D, TracesTheRecordTheDialogShowsAfterTheInventoryChanged) {
  ASSERT_TRUE(dialog->UserSelect(TComboDlg::kComboId, {1}));
  ASSERT_EQ(dialog->ChosenRecord(), second);
  // Any change of the inventory refills the dialogs: here a new curve.
  {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    script.Expect("MERID").Press(1);
    ASSERT_TRUE(w.Command(cm3::kMeridian));
  }
  ASSERT_EQ(dialog->ChosenRecord(), second);
  EXPECT_EQ(w.IvpDialogRecord(), second);
  Click(Qt::RightButton);
  EXPECT_EQ(Starts(first), 0u);
  ASSERT_GE(Starts(second), 1u);
  const DefRec& start = w.Example(second).defList.front();
  // The point of the surface under the pixel, to a pixel's width.
  EXPECT_NEAR(static_cast<double>(start.at.x), 0.5, 0.05);
  EXPECT_NEAR(static_cast<double>(start.at.y), 0.3, 0.05);
  EXPECT_NEAR(static_cast<double>(start.at.z), 0.0, 1e-9);
}

TEST_F(TrajectoryClick3D, TheLeftButtonWatchesItGrowTheRightDrawsItAtOnce) {
  // The left button reads the dialog's delay and shows every step.
  dialog->SetText(TIvpDlg::kEditDelay, "1");
  Click(Qt::LeftButton);
  EXPECT_GE(Starts(first), 1u);
  EXPECT_GT(w.shownSteps, 0);
  EXPECT_EQ(w.Trace().TracingDelay(), 1);
  EXPECT_FALSE(w.Trace().ShowTracing());
  // The right button draws the whole trajectory at once and leaves the delay.
  const std::size_t before = Starts(first);
  w.shownSteps = 0;
  dialog->SetText(TIvpDlg::kEditDelay, "9");
  Click(Qt::RightButton);
  EXPECT_GT(Starts(first), before);
  EXPECT_EQ(w.shownSteps, 0);
  EXPECT_EQ(w.Trace().TracingDelay(), 1);
}

TEST_F(TrajectoryClick3D, AWatchedTrajectoryReachesTheScreenWhileItGrows) {
  // Slow enough that the window's key poll lets the screen repaint on the way.
  dialog->SetText(TIvpDlg::kEditDelay, "400");
  w.WatchPaints();
  Click(Qt::LeftButton);
  ASSERT_GT(w.shownSteps, 10);
  // Not only the start: the screen shows the trajectory as it grows.
  EXPECT_GT(w.lastPaintedStep, w.shownSteps / 2);
}

TEST_F(TrajectoryClick3D, WithTheDialogClosedAClickTracesNothing) {
  ASSERT_TRUE(dialog->Press(2));  // "cerrar"
  EXPECT_EQ(w.IvpDialogRecord(), -1);
  w.SetMode(MouseMode::Trajectories);
  Click(Qt::LeftButton);
  Click(Qt::RightButton);
  EXPECT_EQ(Starts(first), 0u);
  EXPECT_EQ(Starts(second), 0u);
}

}  // namespace
