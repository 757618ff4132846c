// What the tracers draw besides the plain screen curve: the EPS and SVG
// twins of time-plot segments and of joined sequences, sequence points on
// the screen too, and the box a 3D trace keeps to.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <sstream>

#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/DialogScript.h"
#include "plot/ExmpKind.h"
#include "plot_export_support.h"
#include "plot_test_window.h"

namespace {

constexpr std::int16_t kRed = 4;
constexpr std::int16_t kTimeProjection2D = 11;  // dimension + 9

// Traces every example of the inventory as the concrete windows do.
class TraceExportWin : public kvtest::PlotWin {
 public:
  // LastUsed() is an index, not a count, so the loop includes it. Sequences need their own tracer,
  // hence the split on the two recursion kinds. The results of the traces are dropped and 0 is
  // returned.
  std::uint16_t DrawAll(platform::Dc& dc) override {
    for (std::int16_t i = 0; i <= Inventory().LastUsed(); ++i) {
      const std::uint16_t k = Example(i).kind;
      if (k == kind::Recursion || k == kind::Recursion3)
        TraceSequenceOver(dc, i);
      else
        TraceListOver(dc, i);
    }
    return 0;
  }
};

struct Line {
  int x1, y1, x2, y2;
};

class TraceExport : public ::testing::Test {
 protected:
  // The screen size and the clock are pinned before the window is created, so the exports do not
  // depend on the machine or the day. A half-width of 5 over 201 pixels gives about 0.05 units per
  // pixel.
  TraceExport() {
    platform::PinScreenCaps(platform::DeviceCaps{1024, 768, 271, 203, 96, 96});
    platform::Clock::Pin(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    win.Create();
    win.SetClientSize(201, 201);
    win.SetViewCentre(0, 0, 5);
  }
  // The pins are set through platform-wide calls, so later tests would inherit them if they
  // stayed. This body runs before win and dir are destroyed.
  ~TraceExport() override {
    platform::Clock::Unpin();
    platform::UnpinScreenCaps();
  }

  std::string ExportSvg() { return kvtest::RunExport(win, dir, "trace.svg", kvtest::kCmExportSvg); }
  std::string ExportEps() { return kvtest::RunExport(win, dir, "trace.eps", kvtest::kCmExportEps); }

  QTemporaryDir dir;
  TraceExportWin win;
};

// The red <line> elements of an SVG text.
std::vector<Line> RedLines(const std::string& svg) {
  std::vector<Line> out;
  std::istringstream lines(svg);
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 matches at the start of the text line alone, so an indented element
    // would be missed.
    if (line.rfind("<line ", 0) != 0 || line.find("stroke=\"#ff0000\"") == std::string::npos) continue;
    Line l{};
    // Skips the name plus the two characters =" and lets stoi stop at the closing quote: for
    // x1="57" the number starts 4 characters on. An absent attribute gives -1.
    auto attr = [&](const char* name) {
      const std::size_t at = line.find(std::string(name) + "=\"");
      return at == std::string::npos ? -1 : std::stoi(line.substr(at + std::strlen(name) + 2));
    };
    l = {attr("x1"), attr("y1"), attr("x2"), attr("y2")};
    out.push_back(l);
  }
  return out;
}

TEST_F(TraceExport, TimePlotSegmentsReachSvgAndEpsAsLines) {
  win.Space().SetProjection(kTimeProjection2D);
  win.Trace().SetTimeWindow(true);
  win.Trace().SetDefaultStep(0.25L);
  const int i = win.Add(kind::Trajectory, {"1", "0"});
  win.Pens().SetMarker(kRed);
  // With x' = 1 from t = 0 to 2 in steps of 0.25 there are 8 steps, and x runs from -4 to -2 while
  // y stays at 2. RedLines sees these segments because the marker is red.
  win.NewStartRecord(static_cast<std::int16_t>(i), {-4, 2, 0}, 0, 0, 1, 0, 1, 2);
  const std::vector<Line> lines = RedLines(ExportSvg());
  // x(t) rises from -4 to -2, y(t) stays at 2: one segment of each per step.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines.size() % 2, 0u);
  const int row2 = win.WorldToPixelY(2);
  std::size_t flat = 0;
  for (const Line& l : lines) {
    EXPECT_LE(l.x1, l.x2);  // time runs to the right
    // x stays at or below -2, so its segments cannot lie on the row of 2. Those found there belong
    // to y, which must make up exactly half.
    if (l.y1 == row2 && l.y2 == row2) ++flat;
  }
  EXPECT_EQ(flat, lines.size() / 2);
  const std::string eps = ExportEps();
  std::size_t strokes = 0;
  // Searching on from at + 1 finds the next match. The count is only a lower bound, since other
  // parts of the drawing may end in the same two operators.
  for (std::size_t at = eps.find("lineto\r\nstroke"); at != std::string::npos;
       at = eps.find("lineto\r\nstroke", at + 1))
    ++strokes;
  EXPECT_GE(strokes, lines.size());
}

TEST_F(TraceExport, JoinedSequenceInTheTimeViewKeepsItsSeriesApart) {
  win.Space().SetProjection(kTimeProjection2D);
  const int i = win.Add(kind::Recursion, {"x+0.5", "y-0.5"});
  win.Example(i).flags[11] = 1;  // join the points
  // Four steps from (-1, 3) give x = -1, -0.5, 0, 0.5, 1 and y = 3, 2.5, 2, 1.5, 1, both plotted
  // against N = 0 to 4.
  win.NewSequenceStart(static_cast<std::int16_t>(i), {-1, 3, 0}, kRed, 1, 4);
  const std::string svg = ExportSvg();
  // The sequence (N, x) is one path from its first term on, rising.
  const auto paths = kvtest::SvgPaths(svg);
  ASSERT_EQ(paths.size(), 1u) << svg;
  platform::Point first{};
  ASSERT_TRUE(win.WorldToPixelPoint({0, -1}, first));
  EXPECT_EQ(paths[0].front(), std::make_pair(first.x, first.y));
  for (std::size_t k = 1; k < paths[0].size(); ++k) {
    // Pixel rows grow downwards, so a rising series has row numbers that do not increase, and the
    // falling one below has y2 > y1.
    EXPECT_GE(paths[0][k].first, paths[0][k - 1].first);
    EXPECT_LE(paths[0][k].second, paths[0][k - 1].second);
  }
  // Its companion (N, y) falls: four joins of its own.
  const std::vector<Line> lines = RedLines(svg);
  ASSERT_EQ(lines.size(), 4u) << svg;
  for (const Line& l : lines) EXPECT_GT(l.y2, l.y1);
}

TEST_F(TraceExport, SequencePointsGoToTheScreenTooWhenAsked) {
  const int i = win.Add(kind::Recursion, {"x+1", "y"});
  // The terms are (-3, 1), (-2, 1) and so on up to (2, 1): six points for five steps, which is why
  // the probe below runs k from 0 to 5.
  DefRec& d = win.NewSequenceStart(static_cast<std::int16_t>(i), {-3, 1, 0}, 0, 1, 5);
  QImage memory(201, 201, platform::Bitmap::kFormat);
  platform::Dc dc(memory);
  const platform::ColorRef colour = win.ResolveColor(win.ValidColorIndex(0), true);
  auto screenHits = [&] {
    int hits = 0;
    for (int k = 0; k <= 5; ++k) {
      platform::Point px{};
      win.WorldToPixelPoint({-3.0L + k, 1}, px);
      const QImage& screen = win.ScreenImage();
      hits += screen.pixel(px.x, px.y) == platform::ToQColor(colour).rgb() ? 1 : 0;
    }
    return hits;
  };
  // Whatever was painted before is wiped, so a hit can come from the traces below alone. The first
  // one draws into the memory image and must leave the screen untouched.
  win.ScreenImage().fill(Qt::white);
  win.TraceSequence(dc, static_cast<std::int16_t>(i), d, nullptr, 8, 4);
  EXPECT_EQ(screenHits(), 0);
  win.Trace().SetDrawOnScreenToo(true);
  win.TraceSequence(dc, static_cast<std::int16_t>(i), d, nullptr, 8, 4);
  EXPECT_EQ(screenHits(), 6);
}

TEST_F(TraceExport, A3DTraceKeepsToItsExampleBoxOutsideTheLevelWindow) {
  win.Space().SetDimension(3);
  win.View3().SetBox({-5, -5, -5}, {5, 5, 5});
  const int i = win.Add(kind::Trajectory3, {"1", "0", "0"});
  ExmpRec& r = win.Example(i);
  r.flags[3] = 0;  // no view test: only the box decides
  r.boxLow = {0, 0, 0};
  r.boxHigh = {1, 1, 1};
  QImage memory(201, 201, platform::Bitmap::kFormat);
  platform::Dc dc(memory);
  // Each call adds a fresh start record at x = 0.5, so both traces begin alike. The tracer writes
  // its rows into text, and the first two cells of a row are the time and x.
  auto farthest = [&] {
    DefRec& d = win.NewStartRecord(static_cast<std::int16_t>(i), {0.5L, 0.5L, 0.5L}, 0, 0, 1, 0, 1, 2);
    std::string text;
    bool closed = false;
    long double end = 0;
    win.TraceCurve(dc, static_cast<std::int16_t>(i), d, closed, end, &text, -1, 6);
    long double most = 0;
    std::istringstream rows(text);
    for (std::string row; std::getline(rows, row);) {
      long double t = 0, x = 0;
      std::istringstream(row) >> t >> x;
      most = std::max(most, x);
    }
    return most;
  };
  EXPECT_LE(farthest(), 1.0L);
  // Speed 1 over 2 time units from x = 0.5 would end at 2.5. The example box stops the first trace
  // by x = 1; with a level variable set the same trace runs past it.
  win.Space().SetLevelVariable(1);
  EXPECT_GT(farthest(), 2.4L);
}

TEST_F(TraceExport, TraceOnceHandsBackWhereAndWhenTheTraceEnded) {
  const int i = win.Add(kind::Trajectory, {"1", "0"});
  DefRec& d = win.NewStartRecord(static_cast<std::int16_t>(i), {-2, 1, 0}, 0, 0, 1, 0, 1, 1);
  win.Interp().SetVariable(VarTable::SlotT, 42);
  TraceSummary summary;
  // With false the end passed in replaces the record's own for this call: x = -2 + 0.5 = -1.5.
  // With true, below, the 0.5 is ignored and the trace runs to the record's end 1, at x = -1.
  EXPECT_EQ(win.TraceOnce(static_cast<std::int16_t>(i), d, summary, 0.5L, false), 0);
  EXPECT_NEAR(static_cast<double>(summary.point.x), -1.5, 1e-12);
  EXPECT_EQ(summary.point.y, 1);
  EXPECT_EQ(summary.time, 0.5L);
  EXPECT_EQ(d.tTo, 1);                              // the record's end restored
  EXPECT_EQ(win.Interp().GetVariable(VarTable::SlotT), 42);  // and the variables
  EXPECT_EQ(win.TraceOnce(static_cast<std::int16_t>(i), d, summary, 0.5L, true), 0);
  EXPECT_NEAR(static_cast<double>(summary.point.x), -1, 1e-12);
  EXPECT_EQ(summary.time, 1);
}

}  // namespace
