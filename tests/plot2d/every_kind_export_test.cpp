// One picture holding an example of every kind the 2D window's "&Ecua"
// commands make, as they make it, and beside them end marks, arrows
// (segments, the direction of a parametric curve, slope marks), a cobweb,
// dotted point components, a trajectory and a joined sequence: its PicTeX,
// EPS and SVG files open in LaTeX, Ghostscript and rsvg-convert, and PicTeX
// shows the arrowheads.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <regex>

#include "../canvas/export_test_support.h"
#include "../plot/plot_export_support.h"
#include "../support/command_sweep.h"
#include "plot/ExmpKind.h"
#include "plot2d_test_window.h"

namespace {

constexpr long double kTwoPi = 6.283185307179586L;

struct EveryKind : ::testing::Test {
  EveryKind() {
    const int f = win.Add(kind::Explicit, {"", "cos(x)"}, -1, 2);
    win.Example(f).lockInterval = 1;
    win.Example(f).extra[5] = {2, -3, 0};  // a filled start dot, an open end dot
    win.Example(f).extra[1].y = 3;         // an arrow at the end
    win.Example(f).flags[11] = 1;          // its cobweb
    exmp::WebSteps(win.Example(f)) = 6;
    win.Add(kind::Polar, {"", "", "2+cos(t)"}, 0, kTwoPi);
    const int p = win.Add(kind::Parametric, {"3cos(t)", "2sin(t)"}, 0, kTwoPi);
    win.Example(p).flags[9] = 1;  // the direction arrow
    const int c = win.Add(kind::Implicit, {"", "", "x^2+y^2-16"});
    win.Example(c).flags[7] = 1;  // seeded on the first paint
    const int s = win.Add(kind::Segment, {"-4", "3", "-1", "4"});
    win.Example(s).aux[4] = 3;  // arrows at both ends
    win.Add(kind::Line, {"1", "2", "3"});
    const int q = win.Add(kind::Point, {"2", "-3"});
    win.Example(q).flags[10] = 1;  // its components,
    win.Example(q).flags[11] = 1;  // dotted
    const int t = win.Add(kind::Trajectory, {"y", "-x"});
    win.NewStartRecord(static_cast<std::int16_t>(t), {1, 0, 0}, 0, 0, 1, 0, 1, 5);
    win.Add(kind::SlopeField, {"", "", "x"});
    const int r = win.Add(kind::Recursion, {"x/2+1", "y/2"});
    win.Example(r).flags[11] = 1;  // joined
    win.NewSequenceStart(static_cast<std::int16_t>(r), {-4, 3, 0}, 3, 1, 8);
    // The kinds themselves come from the menu, so a new kind is drawn here too.
    kvtest::CommandSweep::AddOneExampleOfEachKind(win);
    if (win.IsCommandEnabled(kCmEndPolynomial)) win.Command(kCmEndPolynomial);
    win.Repaint(1);
    win.UpdateWindow();
  }

  std::string Export(int command, const char* name) { return kvtest::RunExport(win, dir, name, command); }

  kvtest::Plot2DWin win;
  QTemporaryDir dir;
};

TEST_F(EveryKind, PicTeXCompilesWithItsArrowheads) {
  const std::string tex = Export(kvtest::kCmExportPicTeX, "picture.tex");
  EXPECT_NE(tex.find("\\arrow <"), std::string::npos) << tex;
  EXPECT_NE(tex.find("\\setdots<2pt>"), std::string::npos) << "the dotted components";
  // The cobweb's diagonal y = x is slanted: a plot, not a rule.
  const std::regex diagonal(R"(\\plot (-?[0-9.]+) \1 (-?[0-9.]+) \2 /)");
  EXPECT_TRUE(std::regex_search(tex, diagonal)) << tex;
  // The window's first style: TeX standalone, the picture in box 1.
  if (!kvtest::HaveTool("pdftex")) GTEST_SKIP() << "pdftex is not installed";
  QFile wrapper(dir.filePath("main.tex"));
  ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
  wrapper.write("\\input picture.tex \\box1 \\bye\n");
  wrapper.close();
  QByteArray output;
  const auto code =
      kvtest::RunTool("pdftex", {"-interaction=nonstopmode", "-halt-on-error", "main.tex"}, dir.path(), &output);
  if (code != 0 && output.contains("pictex.tex' not found")) GTEST_SKIP() << "the pictex package is not installed";
  EXPECT_EQ(code, 0) << output.toStdString();
}

TEST_F(EveryKind, SvgRenders) {
  const std::string svg = Export(kvtest::kCmExportSvg, "picture.svg");
  EXPECT_NE(svg.find("stroke-dasharray=\"4,4\""), std::string::npos) << "the dotted components";
  if (!kvtest::HaveTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
  QByteArray output;
  EXPECT_EQ(
      kvtest::RunTool("rsvg-convert", {"-o", dir.filePath("picture.png"), dir.filePath("picture.svg")}, {}, &output), 0)
      << output.toStdString();
}

TEST_F(EveryKind, EpsRenders) {
  Export(kvtest::kCmExportEps, "picture.eps");
  if (!kvtest::HaveTool("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  QByteArray output;
  EXPECT_EQ(kvtest::RunTool("gs",
                            {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r96", "-sDEVICE=png16m",
                             "-sOutputFile=" + dir.filePath("picture.png"), dir.filePath("picture.eps")},
                            {}, &output),
            0)
      << output.toStdString();
}

}  // namespace
