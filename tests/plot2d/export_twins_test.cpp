// The curves reach the exported files as they reach the screen: the SVG
// through rsvg-convert and the EPS through Ghostscript show the curve, the
// segment and the point where the screen has them.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../canvas/export_test_support.h"
#include "canvas/CanvasCommands.h"
#include "render_window.h"

namespace {

using kvtest::RenderWin;

// The constructor draws the three examples once into an image. Each test exports the same window
// and compares the rendered file with that image, finding every example by its ink.
struct Exports : ::testing::Test {
  Exports() {
    curve = win.Add(kind::Explicit, {"", "x^2/5-2"});
    segment = win.Add(kind::Segment, {"-4", "3", "-1", "4"});
    // 3 asks for arrows at both ends.
    win.Example(segment).aux[4] = 3;
    point = win.Add(kind::Point, {"2", "-3"});
    win.Example(point).pen.b = 5;  // marker size level
    // A QImage made from a size alone holds undefined pixels, so it is filled before anything is
    // drawn.
    screen.fill(win.GetColor(win.ColorSlot()[0]));
    platform::Dc dc(screen);
    win.DrawAll(dc);
  }

  // The dialogs are scripted before the command runs, since the command opens them: first the file
  // choice, then the options dialog if one is named. The result is the path, not the contents.
  std::string Export(int command, const char* name, const char* dialog) {
    const std::string path = dir.filePath(name).toStdString();
    kvtest::StrictScript script;
    script.ExpectSaveFile(path);
    if (dialog != nullptr) script.Expect(dialog).Press(1);
    win.Command(command);
    return path;
  }

  void ExpectLikeScreen(const QImage& rendered, int radius) {
    ASSERT_FALSE(rendered.isNull());
    // Each example is matched in its own ink, so a missing point cannot be hidden by a well
    // matched curve. More than 90 percent must agree.
    for (int i : {curve, segment, point})
      EXPECT_GT(kvtest::MatchedShare(screen, rendered, platform::ToQColor(win.Ink(i)), radius), 0.9) << "example " << i;
  }

  RenderWin win;
  int curve = 0, segment = 0, point = 0;
  QImage screen{RenderWin::kSize, RenderWin::kSize, QImage::Format_RGB32};
  QTemporaryDir dir;
};

TEST_F(Exports, SvgShowsTheCurvesOfTheScreen) {
  if (!kvtest::HaveTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
  const std::string svg = Export(kCmExportSvg, "c.svg", "SVG");
  const QString png = dir.filePath("c.png");
  QByteArray output;
  ASSERT_EQ(kvtest::RenderSvg(svg, png, &output), 0) << output.toStdString();
  // A picture that failed to load stays null through the conversion and is caught by the check in
  // ExpectLikeScreen.
  ExpectLikeScreen(QImage(png).convertToFormat(QImage::Format_RGB32), 1);
}

TEST_F(Exports, EpsShowsTheCurvesOfTheScreen) {
  if (!kvtest::HaveTool("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  // No dialog is named, because the EPS export asks only for the file.
  const std::string eps = Export(kCmExportEps, "c.eps", nullptr);
  const QString png = dir.filePath("c.png");
  QByteArray output;
  ASSERT_EQ(kvtest::RenderEps(eps, png, &output), 0) << output.toStdString();
  ExpectLikeScreen(QImage(png).convertToFormat(QImage::Format_RGB32), 2);
}

}  // namespace
