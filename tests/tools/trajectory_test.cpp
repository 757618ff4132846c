// Trajectories of dy/dx = F(x, y) from a start record: the steps taken, the
// table rows, where the run ends and the count of steps kept.
#include <gtest/gtest.h>

#include <string>

#include "../plot/plot_test_window.h"
#include "platform/Bitmap.h"
#include "platform/Dc.h"
#include "platform/KeyPoll.h"
#include "plot/ExmpKind.h"
#include "tool_test_window.h"
#include "tools/OdeStep.h"
#include "tools/Trajectory.h"

namespace {

struct Fixture {
  kvtest::PlotWin w;
  platform::Bitmap bitmap{200, 200};
  platform::Dc dc{bitmap};
  std::int16_t i = -1;

  explicit Fixture(const char* slope) {
    w.View().SetCorners(LdRect{-5, 5, -5, 5});
    i = static_cast<std::int16_t>(w.Add(kind::SlopeField, {"", "", slope}));
  }
  DefRec& Start(LdPoint2 p, long double step, long double count, int method) {
    return w.NewOdeStart(i, LdPoint3{p.x, p.y, 0}, step, count, static_cast<std::int16_t>(method),
                         ShortTriple{1, 1, 0});
  }
};

int Rows(const std::string& table) {
  int n = 0;
  for (std::size_t at = table.find("\r\n"); at != std::string::npos; at = table.find("\r\n", at + 2)) ++n;
  return n;
}

TEST(Trajectory, ALimitedRunTakesItsStepsAndListsThem) {
  Fixture f("y");
  DefRec& d = f.Start({0, 1}, 0.1L, 3, ode::kEuler);
  std::string table;
  EXPECT_EQ(DrawTrajectory(f.w, f.dc, f.i, d, &table, {}), 0);
  EXPECT_EQ(d.tTo, 3.0L);
  EXPECT_EQ(Rows(table), 4);  // the start and three steps
  EXPECT_NE(table.find("1.3310000000"), std::string::npos) << table;
}

TEST(Trajectory, ItSaysWhyItEnded) {
  struct Case {
    const char* slope;
    LdPoint2 start;
    long double step;
    long double count;
    TrajectoryEnd why;
    long double steps;
  };
  const Case cases[] = {
      {"y", {0, 1}, 0.1L, 3, TrajectoryEnd::Steps, 3},
      {"0", {4.5L, 0}, 0.2L, 0, TrajectoryEnd::LeftView, 2},
      {"1/(x-1)", {0.75L, 0}, 0.25L, 10, TrajectoryEnd::Undefined, 1},
      // A step lost in x's digits: without this end a run without a step
      // limit would go on for millions of steps on the spot.
      {"y", {4, 1}, 1e-300L, 0, TrajectoryEnd::Stuck, 0},
      {"y", {4, 1}, 0, 0, TrajectoryEnd::Stuck, 0},
  };
  for (const Case& c : cases) {
    Fixture f(c.slope);
    DefRec& d = f.Start(c.start, c.step, c.count, ode::kEuler);
    TrajectoryEnd why = TrajectoryEnd::Key;
    DrawTrajectory(f.w, f.dc, f.i, d, nullptr, {}, &why);
    EXPECT_EQ(why, c.why) << c.slope << " step " << static_cast<double>(c.step);
    EXPECT_EQ(d.tTo, c.steps) << c.slope;
  }
  // The singularity guard: the slope turns sharply within a step far too long.
  Fixture f("y");
  DefRec& d = f.Start({1, 1}, -297, 10, ode::kEuler);
  TrajectoryOptions guarded;
  guarded.singularityGuard = true;
  TrajectoryEnd why = TrajectoryEnd::Steps;
  DrawTrajectory(f.w, f.dc, f.i, d, nullptr, guarded, &why);
  EXPECT_EQ(why, TrajectoryEnd::Turned);
  EXPECT_EQ(d.tTo, 0);
}

TEST(Trajectory, AnUnlimitedRunEndsWhereItLeavesTheXRange) {
  Fixture f("0");
  DefRec& d = f.Start({4.5L, 0}, 0.2L, 0, ode::kRungeKutta);
  DrawTrajectory(f.w, f.dc, f.i, d, nullptr, {});
  EXPECT_EQ(d.tTo, 2.0L);  // 4.7 and 4.9; 5.1 is outside
}

TEST(Trajectory, LeavingUpwardsEndsOnlyWithTheBorderByteSet) {
  for (bool stop : {true, false}) {
    Fixture f("10");
    f.w.Example(f.i).flags[3] = stop ? 1 : 0;
    DefRec& d = f.Start({0, 0}, 0.1L, 0, ode::kEuler);
    std::string table;
    DrawTrajectory(f.w, f.dc, f.i, d, &table, {});
    if (stop) {
      EXPECT_EQ(d.tTo, 5.0L);  // y = 1 .. 5, then 6 is above the view
      EXPECT_EQ(Rows(table), 6);
    } else {
      EXPECT_GE(d.tTo, 49.0L);    // on until x leaves [-5, 5]
      EXPECT_EQ(Rows(table), 6);  // only the points inside are listed
    }
  }
}

TEST(Trajectory, AnUnlimitedRunStopsOnSEvenWithoutPolling) {
  Fixture f("0");
  DefRec& d = f.Start({-5, 0}, 1e-9L, 0, ode::kEuler);
  f.w.InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
  TrajectoryOptions o;
  o.noPoll = true;
  EXPECT_EQ(DrawTrajectory(f.w, f.dc, f.i, d, nullptr, o), 'S');
  EXPECT_EQ(d.tTo, 1.0L);
}

TEST(Trajectory, AFailedStepEndsTheRun) {
  Fixture f("ln(x)");
  DefRec& d = f.Start({-1, 0}, 0.1L, 10, ode::kModifiedEuler);
  DrawTrajectory(f.w, f.dc, f.i, d, nullptr, {});
  EXPECT_EQ(d.tTo, 0.0L);
}

}  // namespace

namespace {

TEST(Trajectory, ANewTrajectoryKeepsItsStartRecord) {
  kvtest::ToolWin w;
  const auto i = w.Add(kind::SlopeField, {"", "", "y"});
  w.DrawNewTrajectory(i, LdPoint2{0, 1}, 0.1L, 3, ode::kEuler, ShortTriple{1, 1, 0});
  ASSERT_EQ(w.Example(i).defList.size(), 1u);
  const DefRec& d = w.Example(i).defList.front();
  EXPECT_EQ(d.at.x, 0.0L);
  EXPECT_EQ(d.at.y, 1.0L);
  EXPECT_EQ(d.selector, ode::kEuler);
}

}  // namespace
