// The exported files open in the programs that read them and show the
// picture of the screen: SVG through rsvg-convert, EPS through Ghostscript,
// PicTeX through LaTeX and plain TeX.
#include "export_test_support.h"

#include <QRegularExpression>
#include <cstdlib>

namespace {

using kvtest::ExportTest;

bool Near(QColor a, QColor b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Some pixel of `image` within `radius` of (x, y) has about colour c.
bool ColourNear(const QImage& image, int x, int y, QColor c, int radius) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = x + dx;
      const int py = y + dy;
      if (image.valid(px, py) && Near(image.pixelColor(px, py), c, 90)) return true;
    }
  return false;
}

// Every pixel of the curve and of the axes on the screen has its like near
// the same place in the rendered file; the background far from both too.
void ExpectLooksLikeScreen(kvtest::ExportWin& win, const QImage& screen, const QImage& rendered, int radius) {
  ASSERT_FALSE(rendered.isNull());
  const QColor red = platform::ToQColor(win.GetColor(kvtest::kCurveColor));
  const QColor axes = platform::ToQColor(win.ContrastColor(win.ColorSlot[3]));
  int curvePixels = 0;
  for (int x = 0; x < screen.width(); x += 3)
    for (int y = 0; y < screen.height(); ++y) {
      if (screen.pixelColor(x, y) != red) continue;
      ++curvePixels;
      EXPECT_TRUE(ColourNear(rendered, x, y, red, radius)) << "curve at " << x << "," << y;
    }
  EXPECT_GT(curvePixels, 30);
  const int row = win.WorldToPixelY(0);
  for (long double x : {-3.7L, -1.3L, 0.6L, 3.3L}) {
    const int col = win.WorldToPixelX(x);
    ASSERT_EQ(screen.pixelColor(col, row), axes);
    EXPECT_TRUE(ColourNear(rendered, col, row, axes, radius)) << "x axis at " << col;
  }
  const QColor background = platform::ToQColor(win.GetColor(win.ColorSlot[0]));
  const int bx = win.WorldToPixelX(3.5L);
  const int by = win.WorldToPixelY(-2.5L);
  EXPECT_TRUE(Near(rendered.pixelColor(bx, by), background, 8));
}

TEST_F(ExportTest, SvgRendersLikeTheScreen) {
  if (!kvtest::HaveTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
  const std::string svg = Export(ExportWriter::Format::Svg, "p.svg");
  const QString png = QString::fromStdString(PathOf("p.png"));
  QByteArray output;
  ASSERT_EQ(kvtest::RunTool("rsvg-convert", {"-o", png, QString::fromStdString(svg)}, {}, &output), 0)
      << output.toStdString();
  const QImage rendered(png);
  EXPECT_EQ(rendered.size(), QSize(kvtest::kExportWidth, kvtest::kExportHeight));
  ExpectLooksLikeScreen(*win, win->Screen(), rendered.convertToFormat(QImage::Format_RGB32), 1);
}

TEST_F(ExportTest, EpsRendersInsideItsBoundingBox) {
  if (!kvtest::HaveTool("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const std::string eps = Export(ExportWriter::Format::Eps, "p.eps");
  const std::string text = kvtest::ReadFile(eps);
  const QRegularExpression declared("%%BoundingBox: 0 0 (\\d+) (\\d+)");
  const auto box = declared.match(QString::fromStdString(text));
  ASSERT_TRUE(box.hasMatch());
  const double width = box.captured(1).toDouble();
  const double height = box.captured(2).toDouble();
  EXPECT_EQ(width, 150);  // (201 - 1) pixels at 72/96 points each
  EXPECT_EQ(height, 120);

  QByteArray output;
  ASSERT_EQ(
      kvtest::RunTool("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", QString::fromStdString(eps)}, {},
                      &output),
      0)
      << output.toStdString();
  const auto inked = QRegularExpression("%%HiResBoundingBox: (\\S+) (\\S+) (\\S+) (\\S+)").match(output);
  ASSERT_TRUE(inked.hasMatch()) << output.toStdString();
  // The background's hairline edge may reach half its width past the page.
  EXPECT_GE(inked.captured(1).toDouble(), -0.1);
  EXPECT_GE(inked.captured(2).toDouble(), -0.1);
  EXPECT_LE(inked.captured(3).toDouble(), width + 0.1);
  EXPECT_LE(inked.captured(4).toDouble(), height + 0.1);
  EXPECT_GT(inked.captured(3).toDouble(), width - 1);  // the background fills the page

  const QString png = QString::fromStdString(PathOf("p.png"));
  ASSERT_EQ(kvtest::RunTool("gs",
                            {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r96", "-sDEVICE=png16m", "-o", png,
                             QString::fromStdString(eps)},
                            {}, &output),
            0)
      << output.toStdString();
  ExpectLooksLikeScreen(*win, win->Screen(), QImage(png).convertToFormat(QImage::Format_RGB32), 2);
}

struct TexCase {
  int style;
  const char* program;
  const char* wrapper;
};

class PicTeXCompiles : public ExportTest, public ::testing::WithParamInterface<TexCase> {};

TEST_P(PicTeXCompiles, ToAPdf) {
  const TexCase& c = GetParam();
  if (!kvtest::HaveTool(c.program)) GTEST_SKIP() << c.program << " is not installed";
  Export(ExportWriter::Format::PicTeX, "picture.tex", c.style);
  QFile wrapper(dir.filePath("main.tex"));
  ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
  wrapper.write(c.wrapper);
  wrapper.close();
  QByteArray output;
  const auto code =
      kvtest::RunTool(c.program, {"-interaction=nonstopmode", "-halt-on-error", "main.tex"}, dir.path(), &output);
  if (code != 0 && output.contains("pictex.tex' not found")) GTEST_SKIP() << "the pictex package is not installed";
  ASSERT_EQ(code, 0) << output.toStdString();
  EXPECT_TRUE(QFile::exists(dir.filePath("main.pdf")));
  EXPECT_FALSE(output.contains("Overfull")) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Styles, PicTeXCompiles,
    ::testing::Values(
        TexCase{1, "pdflatex", "\\documentclass{article}\\begin{document}\\input{picture.tex}\\box1\\end{document}\n"},
        TexCase{0, "pdftex", "\\input picture.tex \\box1 \\bye\n"}, TexCase{2, "pdftex", "\\input picture.tex \\bye\n"},
        TexCase{3, "pdflatex",
                "\\documentclass{article}\\usepackage{pictex}\\begin{document}\\input{picture.tex}\\end{document}\n"}),
    [](const auto& info) { return "style" + std::to_string(info.param.style); });

}  // namespace

namespace {

// Labels with a percent suffix, pi fractions and the long minus still
// compile: the program's own label texts never act as TeX markup.
TEST_F(ExportTest, PicTeXWithSpecialLabelsCompiles) {
  if (!kvtest::HaveTool("pdflatex")) GTEST_SKIP() << "pdflatex is not installed";
  win->Labels().SetDecimals(0, 11);  // one decimal and the suffix
  win->Labels().SetSuffixChar('%');
  win->Labels().SetInPi(1, true);
  win->Labels().SetMinusSignOn(true);
  Export(ExportWriter::Format::PicTeX, "picture.tex", 1);
  const std::string tex = kvtest::ReadFile(PathOf("picture.tex"));
  EXPECT_NE(tex.find("1.0\\%} [t]"), std::string::npos) << tex;
  QFile wrapper(dir.filePath("main.tex"));
  ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
  wrapper.write("\\documentclass{article}\\begin{document}\\input{picture.tex}\\box1\\end{document}\n");
  wrapper.close();
  QByteArray output;
  const auto code =
      kvtest::RunTool("pdflatex", {"-interaction=nonstopmode", "-halt-on-error", "main.tex"}, dir.path(), &output);
  if (code != 0 && output.contains("pictex.tex' not found")) GTEST_SKIP() << "the pictex package is not installed";
  EXPECT_EQ(code, 0) << output.toStdString();
}

}  // namespace
