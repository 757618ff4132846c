// Traced curves reach an SVG or EPS export as long paths through the export
// path buffer; the plot windows' export commands paint the whole picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sstream>

#include "platform/Clock.h"
#include "platform/DialogScript.h"
#include "platform/MessageBox.h"
#include "platform/Dc.h"
#include "plot/Stroke.h"
#include "plot/TPlot1Win.h"
#include "plot_export_support.h"

namespace {

using Pixel = std::pair<int, int>;
using Path = std::vector<Pixel>;

// Index handed to ContrastColor. The exports show it as pure red; on the screen the curve keeps
// the Dc's black.
constexpr std::int16_t kRed = 4;

class TraceWin : public TPlot1Win {
 public:
  // The fixture holds the window as a member, so closing must not delete it. Settings are neither
  // read nor written, which keeps stored ones from changing the results.
  TraceWin() : TPlot1Win(nullptr, "trace") {
    SetDeleteOnClose(false);
    Settings().SetWritesAtClose(false);
    Settings().SetReadsAtSetup(false);
  }
  // The curve: pixels whose world points are added one by one; a break
  // after the entries listed.
  std::vector<Pixel> curve;
  // Indices into curve: {1} lifts the stroke after the second point, and the third begins a new
  // path.
  std::vector<std::size_t> breakAfter;

  std::uint16_t DrawAll(platform::Dc& dc) override {
    Stroke stroke(*this, dc, ExportPen{ContrastColor(kRed), 1, 0}, Stroke::Options{});
    for (std::size_t k = 0; k < curve.size(); ++k) {
      LdPoint2 world;
      // Stroke takes world points, so each pixel is mapped back first; the tests can then state
      // and compare whole pixels.
      PixelToWorldPoint({curve[k].first, curve[k].second}, world);
      stroke.Add(world);
      if (std::find(breakAfter.begin(), breakAfter.end(), k) != breakAfter.end()) stroke.Lift();
    }
    stroke.Finish();
    return 0;
  }
};

struct ExportPathTest : ::testing::Test {
  // Screen measures and clock are pinned before the window is created, so sizes and dates do not
  // depend on the machine. The client area gives pixels 0 to 200 across and 0 to 160 down.
  ExportPathTest() {
    platform::PinScreenCaps(platform::DeviceCaps{1024, 768, 271, 203, 96, 96});
    platform::Clock::Pin(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    win.Create();
    win.SetClientSize(201, 161);
    win.SetupView();
  }
  // The pins are global and would otherwise reach the tests that run later.
  ~ExportPathTest() override {
    platform::Clock::Unpin();
    platform::UnpinScreenCaps();
  }

  // The curve's paths in an SVG export of the window.
  std::vector<Path> SvgPaths() {
    // The whole file stays in text, so a test can look for attributes or the title after calling
    // this.
    text = kvtest::RunExport(win, dir, "trace.svg", kvtest::kCmExportSvg);
    return kvtest::SvgPaths(text);
  }

  QTemporaryDir dir;
  TraceWin win;
  std::string text;
};

// Distinct pixels of the plot area, row by row.
std::vector<Pixel> Pixels(int n) {
  std::vector<Pixel> out;
  // Rows hold 200 pixels: k = 199 gives (199, 0) and k = 200 gives (0, 1).
  for (int k = 0; k < n; ++k) out.push_back({k % 200, k / 200});
  return out;
}

TEST_F(ExportPathTest, ThreePointsMakeOnePathOfFiveEntries) {
  win.curve = {{10, 10}, {20, 30}, {40, 50}};
  // Every point is entered twice and the last entry is not written: 3 points make 6 entries and 5
  // are seen.
  EXPECT_EQ(SvgPaths(), (std::vector<Path>{{{10, 10}, {10, 10}, {20, 30}, {20, 30}, {40, 50}}}));
  EXPECT_NE(text.find("stroke=\"#ff0000\" stroke-width=\"1px\""), std::string::npos);
}

TEST_F(ExportPathTest, ABreakSplitsTheCurve) {
  win.curve = {{10, 10}, {20, 30}, {40, 50}, {60, 70}};
  win.breakAfter = {1};
  // Each half follows the same rule, 2 x 2 - 1 = 3 entries, and nothing joins (20, 30) to (40,
  // 50).
  EXPECT_EQ(SvgPaths(), (std::vector<Path>{{{10, 10}, {10, 10}, {20, 30}}, {{40, 50}, {40, 50}, {60, 70}}}));
}

TEST_F(ExportPathTest, AFullBufferGoesOnWithoutAGap) {
  win.curve = Pixels(2500);
  const std::vector<Path> paths = SvgPaths();
  ASSERT_EQ(paths.size(), 3u);  // 5000 entries, each point stored twice
  EXPECT_EQ(paths[0].size(), 2000u);
  // Each path starts where the one before ended.
  EXPECT_EQ(paths[1].front(), paths[0].back());
  EXPECT_EQ(paths[2].front(), paths[1].back());
  // Every step of the curve is in one of the paths.
  for (std::size_t k = 1; k < win.curve.size(); ++k) {
    // Only neighbours within one path count, so a step that falls between two buffers is found
    // only if the next path repeats the point. Doubled points are allowed for by also accepting a,
    // a, b.
    bool found = false;
    for (const Path& p : paths)
      for (std::size_t i = 1; i < p.size() && !found; ++i)
        found = (p[i - 1] == win.curve[k - 1] && p[i] == win.curve[k]) ||
                (p[i - 1] == win.curve[k - 1] && i + 1 < p.size() && p[i] == p[i - 1] && p[i + 1] == win.curve[k]);
    ASSERT_TRUE(found) << "step " << k;
  }
}

TEST_F(ExportPathTest, EpsGetsTheCurveAsOnePolyline) {
  win.curve = {{0, 0}, {200, 160}, {200, 0}};
  const QString path = dir.filePath("trace.eps");
  {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    script.ExpectSaveFile(path.toStdString());
    win.Command(85);
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const std::string eps = f.readAll().toStdString();
  EXPECT_NE(eps.find("%%Creator: (QUIllo 2D plotter)\r\n"), std::string::npos);
  // At 96 pixels and 72 points to the inch a pixel is 0.75 points, and y runs upwards: (0, 0)
  // becomes 0 120 and (200, 160) becomes 150 0.
  EXPECT_NE(eps.find("newpath\r\n0.000 120.000 moveto\r\n0.000 120.000 lineto\r\n150.000 0.000 lineto\r\n"
                     "150.000 0.000 lineto\r\n150.000 120.000 lineto\r\n0.16 setlinewidth\r\n[] 0 setdash\r\n"
                     "1.0000 0.0000 0.0000 setrgbcolor\r\nstroke\r\n"),
            std::string::npos)
      << eps;
}

TEST_F(ExportPathTest, WithoutAnExportTheCurveGoesToTheScreenOnly) {
  win.curve = {{10, 10}, {20, 10}};
  QImage image(201, 161, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    platform::Dc dc(image);
    win.DrawAll(dc);
  }
  EXPECT_FALSE(win.Exporting());
  // The pixels of the segment, its end pixel left out.
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(19, 10), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(20, 10), QColor(Qt::white));
}

TEST(ExportPathBuffer, AFullBufferCarriesItsLastTwoEntriesOn) {
  ExportPathBuffer buffer;
  buffer.Begin(3);
  std::vector<std::vector<LdPoint2>> written;
  // The points are copied at once, because the buffer fills the same room again after each write.
  const ExportPathBuffer::Sink sink = [&](const LdPoint2* world, const platform::Point*, int count) {
    written.emplace_back(world, world + count);
  };
  for (int k = 0; k < 3; ++k) buffer.Add({static_cast<long double>(k), 0}, {k, 0}, sink);
  buffer.Write(sink);
  // 0 0 1 1 fill the first buffer; it goes on from 1 1.
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].size(), 3u);
  // The first write gives 0 0 1 and the second goes on from 1 to 2, so the step between them is
  // not lost.
  EXPECT_EQ(written[1].front().x, 1);
  EXPECT_EQ(written[1].back().x, 2);
}

TEST(ExportPathBuffer, ABufferUsedAgainHoldsNothingOfTheLastPath) {
  ExportPathBuffer buffer;
  std::vector<std::vector<int>> written;
  const ExportPathBuffer::Sink sink = [&](const LdPoint2*, const platform::Point* pixels, int count) {
    std::vector<int> xs;
    for (int k = 0; k < count; ++k) xs.push_back(pixels[k].x);
    written.push_back(xs);
  };
  buffer.Begin(ExportPathBuffer::kCapacity);
  for (int k = 0; k < 6; ++k) {
    buffer.Next({static_cast<long double>(k), 0}, {k, 0});
    // The first path leaves breaks after its second and fourth entries; if Begin kept them, the
    // second path would come out in pieces.
    if (k == 1 || k == 3) buffer.Break();
  }
  buffer.Write(sink);
  written.clear();
  // A shorter path in the same room: no break or point of the first one.
  buffer.Begin(ExportPathBuffer::kCapacity);
  for (int k = 10; k < 15; ++k) buffer.Next({static_cast<long double>(k), 0}, {k, 0});
  buffer.Write(sink);
  // Next enters a point once, where Add does so twice. Write again leaves off the last entry, so
  // 14 is missing.
  EXPECT_EQ(written, (std::vector<std::vector<int>>{{10, 11, 12, 13}}));
}

TEST_F(ExportPathTest, TheSvgCommandWritesTitleAndSaysSo) {
  win.curve = {{10, 10}, {20, 30}};
  // The fixture does not empty the log, and the count of one below is meant for this export alone.
  platform::MessageLog::Clear();
  SvgPaths();
  EXPECT_NE(text.find("<title>QUIllo 2D plotter</title>\r\n"), std::string::npos);
  ASSERT_EQ(platform::MessageLog::Entries().size(), 1u);
  EXPECT_EQ(platform::MessageLog::Entries()[0].text, "SVG archivo guardado");
}

}  // namespace
