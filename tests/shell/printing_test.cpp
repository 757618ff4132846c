// Printing of plot windows, checked on the printed page itself: the window
// prints into a PDF file, Ghostscript turns the page into pixels, and the
// picture must lie at the print layout's corner with the window's proportions
// and the view's width. Skipped when Ghostscript is not installed.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../support/pdf_pages.h"
#include "platform/Dc.h"
#include "platform/MessageBox.h"
#include "shell/TQUIWin.h"
#include "shell_test_support.h"

namespace {

constexpr int kRasterDpi = 100;
constexpr int kTolerancePx = 2;

using kvtest::Box;
using kvtest::DarkBoxes;

// A plot window whose picture is a black box over its whole drawing target,
// and whose "document" is a text file with the print corner in inches.
class BoxWin : public TQUIWin {
 public:
  BoxWin() : TQUIWin(nullptr, "box") {
    SetDeleteOnClose(false);
    Settings().SetWritesAtClose(false);
  }

  long double viewWidth = 3.0L;
  long double ViewWidth() override { return viewWidth; }

  void PaintPicture(platform::Dc& dc) override {
    dc.FillRect(platform::Rect{TargetLeft(), TargetTop(), TargetLeft() + TargetWidth(), TargetTop() + TargetHeight()},
                platform::Brush::Solid(platform::Rgb(0, 0, 0)));
  }

  std::uint16_t ReadDocument() override {
    std::ifstream in(Document().FileName());
    long double x = 0;
    long double y = 0;
    if (!(in >> x >> y)) return kMsgCannotOpen;
    Print().PrintSpec().PrintCornerX = x;
    Print().PrintSpec().PrintCornerY = y;
    return 0;
  }
};

class PrintingToPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    ghostscript_ = kvtest::FindGhostscript();
    if (ghostscript_.empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    platform::MessageLog::Clear();
    win_ = std::make_unique<BoxWin>();
    win_->Create();
    ASSERT_EQ(win_->ApplyPictureSize("400@", "300@"), 0);
    win_->UpdateClientSize();
    win_->Device().SetPdfFile(dir_.Path("plot.pdf"));
  }

  // The pages of the printed PDF at kRasterDpi.
  std::vector<QImage> Pages() { return kvtest::RasterizePdf(ghostscript_, win_->Device().PdfFile(), kRasterDpi); }

  static void ExpectBox(const Box& b, long double cornerX, long double cornerY, long double widthIn,
                        long double heightIn) {
    EXPECT_NEAR(b.left, cornerX * kRasterDpi, kTolerancePx);
    EXPECT_NEAR(b.top, cornerY * kRasterDpi, kTolerancePx);
    EXPECT_NEAR(b.width, widthIn * kRasterDpi, kTolerancePx);
    EXPECT_NEAR(b.height, heightIn * kRasterDpi, kTolerancePx);
  }

  kvtest::ScratchDir dir_;
  std::string ghostscript_;
  std::unique_ptr<BoxWin> win_;
};

TEST_F(PrintingToPdf, PictureLiesAtTheCornerWithTheViewWidthAndTheWindowsProportions) {
  // The 400 x 300 client prints three quarters as high as wide; a view
  // narrower than a quarter inch prints a quarter inch wide.
  const struct {
    long double cornerX, cornerY, viewWidth;
    long double width, height;
  } cases[] = {
      {1.0L, 1.5L, 2.0L, 2.0L, 1.5L},
      {2.0L, 2.0L, 0.1L, 0.25L, 0.1875L},
  };
  for (const auto& c : cases) {
    win_->Print().PrintSpec().PrintCornerX = c.cornerX;
    win_->Print().PrintSpec().PrintCornerY = c.cornerY;
    win_->viewWidth = c.viewWidth;
    ASSERT_TRUE(win_->Command(kCmPrint));
    const std::vector<QImage> pages = Pages();
    ASSERT_EQ(pages.size(), 1u) << c.viewWidth;
    const std::vector<Box> boxes = DarkBoxes(pages[0]);
    ASSERT_EQ(boxes.size(), 1u) << c.viewWidth;
    ExpectBox(boxes[0], c.cornerX, c.cornerY, c.width, c.height);
  }
}

TEST_F(PrintingToPdf, SeveralDocumentsShareOneSheetEachAtItsOwnCorner) {
  const std::string first = dir_.Path("first.kv2");
  const std::string second = dir_.Path("second.kv2");
  std::ofstream(first) << "0.5 0.5\n";
  std::ofstream(second) << "4.0 5.0\n";
  win_->viewWidth = 1.0L;
  win_->Batch().Start({first, second});
  win_->PrintPicture();
  const std::vector<QImage> pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<Box> boxes = DarkBoxes(pages[0]);
  ASSERT_EQ(boxes.size(), 2u);
  // Each picture keeps the proportions of the window its document placed;
  // corners and widths are the documents' and the view's.
  const long double corners[2][2] = {{0.5L, 0.5L}, {4.0L, 5.0L}};
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(boxes[k].left, corners[k][0] * kRasterDpi, kTolerancePx);
    EXPECT_NEAR(boxes[k].top, corners[k][1] * kRasterDpi, kTolerancePx);
    EXPECT_NEAR(boxes[k].width, kRasterDpi, kTolerancePx);
    EXPECT_GT(boxes[k].height, 0);
  }
}

TEST_F(PrintingToPdf, AnUnnamedWindowGetsItsOwnNameBackAfterPrintingOthers) {
  const std::string other = dir_.Path("other.kv2");
  std::ofstream(other) << "1.0 1.0\n";
  win_->Document().SetFileName("sinnombre1.kv2");
  win_->Document().SetNamed(false);
  win_->Document().SetModified(false);
  {
    kvtest::StrictScript script;
    script.Expect("ONEINPUT").SetText(211, "1").Press(1);
    script.ExpectOpenFile(other);
    win_->Command(kCmSimultaneousPrint);
  }
  EXPECT_EQ(win_->Document().FileName(), "sinnombre1.kv2");
  EXPECT_FALSE(win_->Document().Named());
  EXPECT_FALSE(win_->Document().Modified());
  EXPECT_EQ(Pages().size(), 1u);
}

}  // namespace
