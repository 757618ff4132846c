// A 3D picture reaches the exported files as it reaches the screen: the
// EPS names each parameter line, axis and box it draws, and the SVG through
// rsvg-convert and the EPS through Ghostscript show the mesh, the curve and
// the axes where the screen has them.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../canvas/export_test_support.h"
#include "canvas/CanvasCommands.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d_test_window.h"

namespace {

using kvtest::Plot3DWin;

// The two pens differ so that each record can be found in a rendered picture by its own colour.
constexpr std::int16_t kMeshColour = 4;
constexpr std::int16_t kCurveColour = 2;

// Resumes one character after the start of the last match, so overlapping matches count too.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The constructor draws the scene once into an image, and each test then exports the same window,
// so the image is the reference for the rendered files.
struct Exports3D : ::testing::Test {
  Exports3D() {
    w.Axes().SetShown(true);
    surface = w.Add3(kind::Surface, {"", "", "x*y/4"}, {-2, 2}, {-2, 2});
    ExmpRec& s = w.Example(surface);
    SurfaceFields(s).WireFrame() = 1;
    // Eight divisions are bounded by nine lines each way; the slice count in the EPS test depends
    // on these numbers.
    GridFields(s).Set(8, 8);
    s.pen.a = kMeshColour;
    curve = w.Add3(kind::SpaceCurve, {"2cos(t)", "2sin(t)", "t/4"}, {0, 6});
    w.Example(curve).pen.a = kCurveColour;
    w.Example(curve).pen.b = 2;
    w.View3().Set(View3D::Flag::ShowBox, true);
    w.SetupView();
    // A new QImage holds undefined pixels, so the background goes in before anything is drawn.
    screen.fill(w.GetColor(w.ColorSlot()[0]));
    platform::Dc dc(screen);
    w.DrawAll(dc);
  }

  // Returns the path without checking that a file was written; the callers find that out when they
  // read or render it. A null dialog means that no dialog is expected after the file name, as with
  // EPS.
  std::string Export(int command, const char* name, const char* dialog) {
    const std::string path = dir.filePath(name).toStdString();
    // The answers are queued before the command runs, because the command itself asks for them.
    kvtest::StrictScript script;
    script.ExpectSaveFile(path);
    if (dialog != nullptr) script.Expect(dialog).Press(1);
    w.Command(command);
    return path;
  }

  void ExpectLikeScreen(const QImage& rendered, int radius) {
    ASSERT_FALSE(rendered.isNull());
    // Each record must pass by itself, so a well-matched mesh cannot make up for a missing curve.
    for (const int i : {surface, curve}) {
      const QColor c = platform::ToQColor(w.ContrastColor(static_cast<std::int16_t>(w.Example(i).pen.a)));
      EXPECT_GT(kvtest::MatchedShare(screen, rendered, c, radius), 0.85) << "example " << i;
    }
  }

  Plot3DWin w;
  int surface = 0, curve = 0;
  // Members are initialised before the constructor's body runs, so the image exists when the scene
  // is drawn into it.
  QImage screen{400, 300, QImage::Format_RGB32};
  QTemporaryDir dir;
};

TEST_F(Exports3D, EpsNamesEachLineAxisAndTheBox) {
  const std::string eps = kvtest::ReadFile(Export(kCmExportEps, "m.eps", nullptr));
  ASSERT_FALSE(eps.empty());
  // Nine lines each way on the mesh, one for the curve.
  EXPECT_EQ(Count(eps, "%begin one slice\r\n"), 9 + 9 + 1);
  // The line end is part of the text sought, so a longer marker with the same beginning would not
  // count.
  EXPECT_EQ(Count(eps, "%draw axis\r\n"), 3);
  EXPECT_EQ(Count(eps, "%begin view box\r\n"), 1);
  // The other formats carry no such lines.
  const std::string svg = kvtest::ReadFile(Export(kCmExportSvg, "m.svg", "SVG"));
  // Sought without the percent sign and line end, so the words would be found in any comment
  // syntax.
  EXPECT_EQ(Count(svg, "begin one slice"), 0);
}

TEST_F(Exports3D, SvgShowsTheMeshAndTheCurveOfTheScreen) {
  if (!kvtest::HaveTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
  const std::string svg = Export(kCmExportSvg, "m.svg", "SVG");
  const QString png = dir.filePath("m.png");
  QByteArray output;
  ASSERT_EQ(kvtest::RenderSvg(svg, png, &output), 0) << output.toStdString();
  // Converted to the pixel format of the reference image before the two are compared.
  ExpectLikeScreen(QImage(png).convertToFormat(QImage::Format_RGB32), 1);
}

TEST_F(Exports3D, EpsShowsTheMeshAndTheCurveOfTheScreen) {
  if (!kvtest::HaveTool("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const std::string eps = Export(kCmExportEps, "m.eps", nullptr);
  const QString png = dir.filePath("m.png");
  QByteArray output;
  ASSERT_EQ(kvtest::RenderEps(eps, png, &output), 0) << output.toStdString();
  ExpectLikeScreen(QImage(png).convertToFormat(QImage::Format_RGB32), 2);
}

TEST_F(Exports3D, PicTeXTakesTheLinesAndTheAxisNames) {
  w.View3().Set(View3D::Flag::ShowLabels, true);
  const std::string path = dir.filePath("m.tex").toStdString();
  {
    // The block ends the script before the exported file is read.
    kvtest::StrictScript script;
    script.ExpectSaveFile(path);
    script.Expect("PICTEX").Press(1);
    w.Command(kCmExportPicTeX);
  }
  const std::string tex = kvtest::ReadFile(path);
  ASSERT_FALSE(tex.empty());
  EXPECT_NE(tex.find("\\plot"), std::string::npos);
  // The axis names as the format's own texts.
  EXPECT_EQ(Count(tex, "\\put {x}"), 1);
  EXPECT_EQ(Count(tex, "\\put {z}"), 1);
}

}  // namespace
