// Explicit, polar and parametric curves: sampling, pen lifts at undefined
// points, jumps and the view's edge, families, the 'S' stop, the direction
// arrow and the end marks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "plot/RecordFields.h"
#include "plot2d/CurveFields.h"
#include "plot2d/CurveRenderer.h"
#include "render_window.h"

namespace {

using kvtest::Recording;
using kvtest::RenderWin;
constexpr long double kPi = 3.14159265358979323846264338327950288L;

// Lines of example i that cross the pixel column `column` (strictly).
int LinesAcross(const std::vector<Recording::Line>& lines, int column) {
  int n = 0;
  for (const auto& l : lines)
    if ((l.a.x < column && l.b.x > column) || (l.b.x < column && l.a.x > column)) ++n;
  return n;
}

// Lines of example i that reach over the pixel column `column`.
int LinesOver(const std::vector<Recording::Line>& lines, int column) {
  int n = 0;
  for (const auto& l : lines)
    if (std::min(l.a.x, l.b.x) <= column && column <= std::max(l.a.x, l.b.x)) ++n;
  return n;
}

int LongestDrop(const std::vector<Recording::Line>& lines) {
  int most = 0;
  for (const auto& l : lines) most = std::max(most, std::abs(l.a.y - l.b.y));
  return most;
}

TEST(Sampling, IntervalsFollowWidthAndDensity) {
  struct Case {
    int width;
    std::int16_t density;
    std::int64_t intervals;
  } cases[] = {{200, 1, 201},   {200, 2, 402}, {200, -2, 100},
               {200, -1000, 1}, {200, 0, 201},  // a density of 0 counts as 1 instead of dividing by it
               {0, 1, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(plot2d::SampleIntervals(c.width, c.density), c.intervals) << c.width << " " << c.density;
}

TEST(Explicit, ParabolaRunsThroughItsPixels) {
  RenderWin win;
  const int i = win.Add(kind::Explicit, {"", "x^2/5"});
  const Recording rec = win.Draw();
  const auto lines = rec.LinesOf(win.Ink(i));
  ASSERT_GT(lines.size(), 150u);
  for (const auto& l : lines) {
    const long double x = win.PixelToWorldX(l.a.x);
    EXPECT_NEAR(l.a.y, win.Pixel(x, x * x / 5).y, 2) << l.a.x;
  }
  EXPECT_GE(LinesOver(lines, win.Pixel(0, 0).x), 1);
}

TEST(Explicit, TangentBreaksAtItsPoles) {
  RenderWin win;
  const int i = win.Add(kind::Explicit, {"", "tan(x)"});
  const auto lines = win.Draw().LinesOf(win.Ink(i));
  ASSERT_FALSE(lines.empty());
  for (long double pole : {-kPi / 2, kPi / 2}) EXPECT_EQ(LinesAcross(lines, win.Pixel(pole, 0).x), 0) << pole;
  EXPECT_LT(LongestDrop(lines), 60);  // no line joins the branches
  EXPECT_GT(LinesOver(lines, win.Pixel(0, 0).x), 0);
}

TEST(Explicit, ReciprocalIsNotJoinedAcrossZero) {
  RenderWin win;
  const int i = win.Add(kind::Explicit, {"", "1/x"});
  const auto lines = win.Draw().LinesOf(win.Ink(i));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(LinesAcross(lines, win.Pixel(0, 0).x), 0);
}

TEST(Explicit, StepsBreakAtJumpsUnlessJumpsAreJoined) {
  for (bool joined : {false, true}) {
    RenderWin win;
    const int i = win.Add(kind::Explicit, {"", "int(x)"});
    win.Example(i).flags[0] = joined ? 1 : 0;
    const auto lines = win.Draw().LinesOf(win.Ink(i));
    ASSERT_FALSE(lines.empty());
    const int unit = win.Pixel(0, 0).y - win.Pixel(0, 1).y;
    if (joined)
      EXPECT_GE(LongestDrop(lines), unit - 1);
    else
      EXPECT_LE(LongestDrop(lines), 1);
    EXPECT_TRUE(win.Interp().jumpDetection);  // switched back on afterwards
  }
}

TEST(Explicit, WithoutConnectedPointsEverySampleIsAPixel) {
  RenderWin win;
  win.flags.connectPoints = false;
  const int i = win.Add(kind::Explicit, {"", "x/2"});
  const Recording rec = win.Draw();
  EXPECT_TRUE(rec.LinesOf(win.Ink(i)).empty());
  EXPECT_GE(rec.pixels.size(), static_cast<std::size_t>(RenderWin::kSize));
}

TEST(Explicit, OwnDomainOutsideTheViewDrawsNothing) {
  RenderWin win;
  const int i = win.Add(kind::Explicit, {"", "x"}, 6, 9);
  win.Example(i).lockInterval = 1;
  platform::Dc dc(win.image);
  EXPECT_EQ(plot2d::DrawFunctionCurve(win, dc, i, win.flags), 0);
  EXPECT_TRUE(win.Draw().LinesOf(win.Ink(i)).empty());
}

TEST(Explicit, OwnDomainIsCutToTheViewWithFewerSamples) {
  RenderWin win;
  const int i = win.Add(kind::Explicit, {"", "x"}, 0, 20);
  win.Example(i).lockInterval = 1;
  const auto lines = win.Draw().LinesOf(win.Ink(i));
  // Half the view's width: about half the samples, none left of 0.
  EXPECT_NEAR(static_cast<double>(lines.size()), 100.0, 2.0);
  for (const auto& l : lines) EXPECT_GE(std::min(l.a.x, l.b.x), win.Pixel(0, 0).x);
}

TEST(Polar, RoseClosesOnItself) {
  RenderWin win;
  const int i = win.Add(kind::Polar, {"", "", "3cos(2t)"}, 0, 2 * kPi);
  const auto lines = win.Draw().LinesOf(win.Ink(i));
  ASSERT_GT(lines.size(), 100u);
  // Each line runs from the new sample back to the previous one: the run
  // goes as one polyline from its last sample back to its first.
  EXPECT_EQ(lines.front().a.x, lines.back().b.x);
  EXPECT_EQ(lines.front().a.y, lines.back().b.y);
  EXPECT_EQ(lines.back().b.x, win.Pixel(3, 0).x);
  for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_EQ(lines[k].a, lines[k - 1].b) << "line " << k;
}

TEST(Polar, PositiveOnlyDrawsWhereTheRadiusIsPositive) {
  // r = 2cos(t) runs round its circle twice over [0, 2 pi], the second
  // time with r < 0.
  std::size_t lines[2] = {};
  for (int positive : {0, 1}) {
    RenderWin win;
    const int i = win.Add(kind::Polar, {"", "", "2cos(t)"}, 0, 2 * kPi);
    win.Example(i).flags[1] = static_cast<std::uint8_t>(positive);
    lines[positive] = win.Draw().LinesOf(win.Ink(i)).size();
  }
  EXPECT_GT(lines[1], 50u);
  EXPECT_NEAR(static_cast<double>(lines[1]), lines[0] / 2.0, 3);
}

TEST(Family, CountThreeDrawsFourCurvesAndANegativeCountAnimates) {
  for (std::int16_t count : {3, -3}) {
    RenderWin win;
    win.CountFrames();
    const int i = win.Add(kind::Explicit, {"", "x/2+a"});
    ExmpRec& r = win.Example(i);
    r.sweepOn = 1;
    r.sweepSteps = count;
    r.sweepFrom = -1;
    r.sweepTo = 2;
    const auto lines = win.Draw().LinesOf(win.Ink(i));
    const std::size_t intervals = RenderWin::kSize + 1;
    EXPECT_EQ(lines.size(), 4 * intervals) << count;
    EXPECT_EQ(win.frames, count < 0 ? 4 : 0);
    EXPECT_GE(LinesOver(lines, win.Pixel(0, 0).x), 4);
  }
}

TEST(Stop, SStopsAtOnceWithoutEndMarks) {
  RenderWin win;
  const int i = win.Add(kind::Explicit, {"", "x"}, -2, 2);
  win.Example(i).lockInterval = 1;
  win.Example(i).extra[5] = {2, 2, 0};  // dots at both ends
  const int j = win.Add(kind::Explicit, {"", "x+1"});
  win.PressKey(Qt::Key_S, 's');
  std::uint16_t code = 0;
  const Recording rec = win.Draw(&code);
  EXPECT_EQ(code, 83);
  EXPECT_LE(rec.LinesOf(win.Ink(i)).size(), 1u);
  EXPECT_TRUE(rec.discs.empty());
  EXPECT_TRUE(rec.LinesOf(win.Ink(j)).empty());
}

// Points costly enough for the evaluator to ask for the stop within each;
// counts the asks.
class CountedStops : public RenderWin {
 public:
  int asks = 0;
  bool StopRequested() override {
    ++asks;
    return RenderWin::StopRequested();
  }
};

// An 'S' typed behind another key stops the curve within its first point,
// as a lone 'S' does, and leaves that key to be read.
TEST(Stop, SBehindAnotherKeyStopsAsALoneSAndLeavesThatKey) {
  struct Run {
    std::uint16_t code = 0;
    int asks = 0;
    std::size_t lines = 0;
    int next = 0;  // the key read afterwards
  };
  const auto draw = [](bool keyFirst) {
    CountedStops win;
    const int i = win.Add(kind::Explicit, {"", "x+SUM(N*X,N,1,400000)/10^40"}, -2, 2);
    if (keyFirst) win.PressKey(Qt::Key_X, 'x');
    win.PressKey(Qt::Key_S, 's');
    Run run;
    run.lines = win.Draw(&run.code).LinesOf(win.Ink(i)).size();
    run.asks = win.asks;
    run.next = win.KeyPressed();
    return run;
  };
  const Run alone = draw(false);
  const Run behind = draw(true);
  EXPECT_EQ(alone.code, 83);
  EXPECT_EQ(alone.lines, 0u);
  EXPECT_EQ(behind.code, 83);
  EXPECT_EQ(behind.lines, alone.lines);
  // The evaluations asked as often: each stopped at its first ask.
  EXPECT_EQ(behind.asks, alone.asks);
  EXPECT_EQ(behind.next, 'X');
}

TEST(EndMarks, DotsSitOnTheEndsFilledOrOpen) {
  RenderWin win;
  const int i = win.Add(kind::Explicit, {"", "x^2/5"}, -2, 3);
  ExmpRec& r = win.Example(i);
  r.lockInterval = 1;
  r.extra[5] = {2, -2, 0};  // filled at the start, open at the end
  const Recording rec = win.Draw();
  ASSERT_EQ(rec.discs.size(), 2u);
  const platform::Point start = kvtest::DiscCentre(rec.discs[0]);
  const platform::Point end = kvtest::DiscCentre(rec.discs[1]);
  EXPECT_NEAR(start.x, win.Pixel(-2, 0.8L).x, 1);
  EXPECT_NEAR(start.y, win.Pixel(-2, 0.8L).y, 1);
  EXPECT_NEAR(end.x, win.Pixel(3, 1.8L).x, 1);
  EXPECT_NEAR(end.y, win.Pixel(3, 1.8L).y, 1);
  EXPECT_EQ(rec.discs[0].brush, win.Ink(i));
  EXPECT_EQ(rec.discs[1].brush, win.GetColor(win.ColorSlot()[0]));
  const int size2 = win.MarkerPixelSize(platform::Dc(win.image), 2);
  EXPECT_EQ(rec.discs[0].points[1].x - rec.discs[0].points[0].x, 2 * size2 + 1);
}

TEST(EndMarks, AnUndefinedEndGetsNoMark) {
  RenderWin win;
  const int i = win.Add(kind::Explicit, {"", "sqrt(x)"}, -1, 4);
  ExmpRec& r = win.Example(i);
  r.lockInterval = 1;
  r.extra[5] = {2, 2, 0};
  const Recording rec = win.Draw();
  ASSERT_EQ(rec.discs.size(), 1u);  // the end at x = 4 only, nothing at (0, 0)
  EXPECT_NEAR(kvtest::DiscCentre(rec.discs[0]).x, win.Pixel(4, 2).x, 1);
}

TEST(EndMarks, ArrowheadPointsAlongTheCurveAndIsRootThreeTimesTheDot) {
  RenderWin win;
  const int i = win.Add(kind::Explicit, {"", "x"}, -2, 3);
  ExmpRec& r = win.Example(i);
  r.lockInterval = 1;
  r.extra[1] = {0, 3, 0};  // a filled arrow at the end
  const Recording rec = win.Draw();
  ASSERT_EQ(rec.polygons.size(), 1u);
  const auto& head = rec.polygons[0].points;
  const platform::Point tip = head[1];
  EXPECT_NEAR(tip.x, win.Pixel(3, 3).x, 2);
  EXPECT_NEAR(tip.y, win.Pixel(3, 3).y, 2);
  // The base corners lie back along y = x, down and to the left.
  const double bx = (head[0].x + head[2].x) / 2.0 - tip.x, by = (head[0].y + head[2].y) / 2.0 - tip.y;
  EXPECT_LT(bx, 0);
  EXPECT_GT(by, 0);
  const double length = std::hypot(bx, by);
  const int dot = win.MarkerPixelSize(platform::Dc(win.image), 3);
  EXPECT_NEAR(length, dot * std::sqrt(3.0), 1.5);
}

TEST(Parametric, DirectionArrowAtItsParameter) {
  RenderWin win;
  const int i = win.Add(kind::Parametric, {"3cos(t)", "3sin(t)"}, 0, 2 * kPi);
  ExmpRec& r = win.Example(i);
  r.flags[9] = 1;
  r.extra[3].x = 0;  // at (3, 0), heading up
  const Recording rec = win.Draw();
  ASSERT_EQ(rec.polygons.size(), 1u);
  const auto& head = rec.polygons[0].points;
  EXPECT_NEAR(head[1].x, win.Pixel(3, 0).x, 1);
  EXPECT_NEAR(head[1].y, win.Pixel(3, 0).y, 1);
  EXPECT_GT(head[0].y, head[1].y);  // the base lies below the tip
  EXPECT_NEAR(static_cast<double>(ArrowFields(r).Size()), 10 * win.View().UnitsPerPixel().x, 1e-9);
}

}  // namespace
