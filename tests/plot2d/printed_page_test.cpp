// The printed page of a 2D window, read back from the PDF it prints into:
// the picture in colour at the place and width of the print layout, and in
// black and grey only when the layout or "Gráfica negra" asks for it.
// Skipped when Ghostscript is not installed.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "../support/pdf_pages.h"
#include "plot/ExmpKind.h"
#include "plot/PlotOptionCommands.h"
#include "plot2d_test_window.h"
#include "shell/TQUIWin.h"

namespace {

constexpr int kDpi = 50;
constexpr int kTolerancePx = 2;

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int coloured = 0;  // pixels whose channels differ: neither black, white nor grey
  int pale = 0;      // light grey pixels: nothing on the page should be light grey
};

Ink InkOf(const QImage& page) {
  Ink ink;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb p = page.pixel(x, y);
      if (qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240) continue;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x);
      ink.bottom = std::max(ink.bottom, y);
      const int spread = std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
      if (spread > 60) ++ink.coloured;
      if (spread < 20 && qGray(p) > 150) ++ink.pale;
    }
  return ink;
}

class PrintedPage : public ::testing::Test {
 protected:
  void SetUp() override {
    gs_ = kvtest::FindGhostscript();
    if (gs_.empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    ASSERT_TRUE(dir_.isValid());
    // A coloured curve, in a window with a frame round its picture, so that the
    // ink shows where the picture lies.
    const int i = w_.Add(kind::Explicit, {"", "x*sin(x)"});
    w_.Example(i).pen.b = 3;
    w_.Print().PrintSpec().PrintFrame = 1;
  }

  Ink Print() {
    w_.Device().SetPdfFile(dir_.filePath(QStringLiteral("page%1.pdf").arg(++printed_)).toStdString());
    EXPECT_TRUE(w_.Command(kCmPrint));
    const std::vector<QImage> pages = kvtest::RasterizePdf(gs_, w_.Device().PdfFile(), kDpi, true);
    EXPECT_EQ(pages.size(), 1u);
    return pages.empty() ? Ink{} : InkOf(pages.front());
  }

  std::string gs_;
  QTemporaryDir dir_;
  kvtest::Plot2DWin w_;
  int printed_ = 0;
};

TEST_F(PrintedPage, APictureKeepsItsColoursAtTheLayoutsPlaceAndWidth) {
  const PrintSpecRec& layout = w_.Print().PrintSpec();
  ASSERT_NE(layout.PrintColor, 0) << "a new window prints in colour";
  const std::int16_t background = w_.ColorSlot()[0];
  const Ink ink = Print();
  EXPECT_GT(ink.coloured, 20) << "the curve's colour";
  // The axes and their labels share the screen's grey background there and
  // show in contrast to it: black, on the page as on the screen.
  EXPECT_EQ(ink.pale, 0);
  EXPECT_NEAR(ink.left, layout.PrintCornerX * kDpi, kTolerancePx);
  EXPECT_NEAR(ink.top, layout.PrintCornerY * kDpi, kTolerancePx);
  EXPECT_NEAR(ink.right - ink.left + 1, layout.PrintWidth * kDpi, kTolerancePx);
  EXPECT_EQ(w_.ColorSlot()[0], background) << "the screen's background comes back";
}

TEST_F(PrintedPage, BlackGraphOrTheLayoutPrintWithoutColour) {
  ASSERT_TRUE(w_.Command(kCmBlackGraph));
  EXPECT_EQ(Print().coloured, 0);
  ASSERT_TRUE(w_.Command(kCmBlackGraph));
  EXPECT_GT(Print().coloured, 20);
  w_.Print().PrintSpec().PrintColor = 0;  // "impresora a color" off in the print layout
  EXPECT_EQ(Print().coloured, 0);
}

}  // namespace
