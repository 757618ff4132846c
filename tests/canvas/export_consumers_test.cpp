// The exported files open in the programs that read them and show the
// picture of the screen: SVG through rsvg-convert, EPS through Ghostscript,
// PicTeX through LaTeX and plain TeX.
#include "export_test_support.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <optional>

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
  const QColor axes = platform::ToQColor(win.ContrastColor(win.ColorSlot()[3]));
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
  const QColor background = platform::ToQColor(win.GetColor(win.ColorSlot()[0]));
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

namespace {

bool Dark(const QImage& image, int x, int y) { return image.valid(x, y) && qGray(image.pixel(x, y)) < 128; }

int DarkInRow(const QImage& image, int y) {
  int n = 0;
  for (int x = 0; x < image.width(); ++x) n += Dark(image, x, y);
  return n;
}

int DarkInColumn(const QImage& image, int x) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) n += Dark(image, x, y);
  return n;
}

// The ink in a box: its first and last rows and columns, or nothing.
std::optional<QRect> InkIn(const QImage& image, const QRect& box) {
  QRect ink;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (Dark(image, x, y)) ink |= QRect(x, y, 1, 1);
  if (ink.isNull()) return std::nullopt;
  return ink;
}

// How far a tick label stands off its tick, against the height of its
// digits: the label "4.0" under the x axis and "-3.0" left of the y axis.
struct LabelRoom {
  double x;
  double y;
};

// Measured in a picture of the view [-5, 5] x [-h, h] with bare axes: the
// axes are the darkest row and column, their lengths give the scale.
LabelRoom MeasureLabelRoom(const QImage& image, long double halfWidth) {
  int row0 = 0, col0 = 0;
  for (int y = 0; y < image.height(); ++y)
    if (DarkInRow(image, y) > DarkInRow(image, row0)) row0 = y;
  for (int x = 0; x < image.width(); ++x)
    if (DarkInColumn(image, x) > DarkInColumn(image, col0)) col0 = x;
  int left = col0, right = col0;
  while (Dark(image, left - 1, row0)) --left;
  while (Dark(image, right + 1, row0)) ++right;
  const double unit = (right - left) / (2 * static_cast<double>(halfWidth) * 0.998);  // pixels per world unit
  LabelRoom room{0, 0};
  // x = 4: the tick hangs below the axis, the label under it.
  const int c = col0 + static_cast<int>(std::lround(4 * unit));
  int tickEnd = row0;
  while (Dark(image, c, tickEnd + 1) || Dark(image, c - 1, tickEnd + 1) || Dark(image, c + 1, tickEnd + 1)) ++tickEnd;
  const int halfSpan = static_cast<int>(0.45 * unit);
  const auto xLabel = InkIn(image, QRect(c - halfSpan, tickEnd + 1, 2 * halfSpan, halfSpan));
  EXPECT_TRUE(xLabel.has_value());
  if (xLabel) room.x = static_cast<double>(xLabel->top() - tickEnd - 1) / xLabel->height();
  // y = -3 (the axes are the same scale): the tick runs left of the axis,
  // the label ends left of it.
  const int r = row0 + static_cast<int>(std::lround(3 * unit));
  int tickLeft = col0;
  while (Dark(image, tickLeft - 1, r)) --tickLeft;
  const int from = col0 - static_cast<int>(3 * unit);
  const auto yLabel = InkIn(image, QRect(from, r - halfSpan, tickLeft - 1 - from, 2 * halfSpan));
  EXPECT_TRUE(yLabel.has_value());
  if (yLabel) room.y = static_cast<double>(tickLeft - yLabel->right() - 1) / yLabel->height();
  return room;
}

// TeX sets the labels in its own text, whatever the size of the window the
// picture came from: they stand off their ticks as on the screen, measured
// against the digits, and not crowded onto the axis.
TEST_F(ExportTest, PicTeXTickLabelsStandWhereTheScreenPutsThem) {
  if (!kvtest::HaveTool("pdflatex") || !kvtest::HaveTool("gs")) GTEST_SKIP() << "pdflatex or Ghostscript is missing";
  win->SetClientSize(801, 601);  // a window's usual size: a screen pixel is a third of a point in the picture
  win->SetupView();
  win->Grid().SetStyle(0);
  win->Axes().SetArrows(false);
  win->Axes().SetNamesShown(false);
  win->withMarker = false;
  const LabelRoom screen = MeasureLabelRoom(win->Screen(), win->View().HalfWidth().x);
  ASSERT_GT(screen.x, 0.1);
  ASSERT_GT(screen.y, 0.1);

  Export(ExportWriter::Format::PicTeX, "picture.tex", 1);
  QFile wrapper(dir.filePath("main.tex"));
  ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
  wrapper.write("\\documentclass{article}\\pagestyle{empty}\\begin{document}\\input{picture.tex}\\box1\\end{document}\n");
  wrapper.close();
  QByteArray output;
  const auto code =
      kvtest::RunTool("pdflatex", {"-interaction=nonstopmode", "-halt-on-error", "main.tex"}, dir.path(), &output);
  if (code != 0 && output.contains("pictex.tex' not found")) GTEST_SKIP() << "the pictex package is not installed";
  ASSERT_EQ(code, 0) << output.toStdString();
  const QString png = dir.filePath("page.png");
  ASSERT_EQ(kvtest::RunTool("gs",
                            {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r300", "-sDEVICE=pnggray", "-o", png,
                             dir.filePath("main.pdf")},
                            {}, &output),
            0)
      << output.toStdString();
  const LabelRoom tex = MeasureLabelRoom(QImage(png), win->View().HalfWidth().x);
  EXPECT_GT(tex.x, 0.6 * screen.x) << "x labels: " << tex.x << " in TeX, " << screen.x << " on the screen";
  EXPECT_LT(tex.x, 1.6 * screen.x) << "x labels: " << tex.x << " in TeX, " << screen.x << " on the screen";
  EXPECT_GT(tex.y, 0.6 * screen.y) << "y labels: " << tex.y << " in TeX, " << screen.y << " on the screen";
  EXPECT_LT(tex.y, 1.6 * screen.y) << "y labels: " << tex.y << " in TeX, " << screen.y << " on the screen";
}

}  // namespace
