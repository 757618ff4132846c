/*
 * Checks how the raster operation combines the pen or brush colour with what is already on the
 * image. One test draws overlapping shapes twice and expects the original picture back, another
 * compares a pixel with the computed colour for a list of operations, and the last inverts with a
 * black pen and then draws text. SetRop2 has to come before the drawing it should affect.
 */
#include <gtest/gtest.h>

#include "dc_test_support.h"

using namespace platform;
using namespace dctest;

namespace {

// A picture with several colours for the raster operations to work on.
QImage Picture() {
  QImage image = WhiteCanvas(60, 60);
  Dc dc(image);
  dc.SelectBrush(Brush::Solid(Rgb(10, 120, 200)));
  dc.Rectangle(5, 5, 40, 30);
  dc.SelectBrush(Brush::Solid(Rgb(250, 200, 0)));
  dc.Ellipse(20, 15, 55, 55);
  return image;
}

// The pen and operation come from the caller. Brushes and the start position are set here, so a
// second call repeats the same pixels whatever the first one left behind.
void DrawRubberBandShapes(Dc& dc) {
  dc.SelectBrush(Brush::NullBrush());
  dc.Rectangle(3, 4, 50, 41);
  dc.MoveTo(0, 0);
  dc.LineTo(59, 37);
  dc.LineTo(12, 58);
  const Point pts[] = {{1, 50}, {30, 2}, {58, 50}, {1, 50}};
  dc.Polyline(pts);
  dc.SelectBrush(Brush::Solid(Rgb(0, 255, 0)));
  dc.Ellipse(10, 10, 45, 35);
  const Point tri[] = {{5, 55}, {25, 30}, {45, 57}};
  dc.Polygon(tri);
}

TEST(DcRasterOps, DrawingTwiceRestoresThePictureExactly) {
  // These three undo themselves: (d ^ p) ^ p = d, and inverting twice gives d again.
  for (Rop2 rop : {Rop2::XorPen, Rop2::NotXorPen, Rop2::Not}) {
    SCOPED_TRACE(static_cast<int>(rop));
    const QImage original = Picture();
    QImage image = original;
    Dc dc(image);
    dc.SetRop2(rop);
    dc.SelectPen(Pen::Make(PenStyle::Solid, 1, Rgb(255, 0, 0)));
    DrawRubberBandShapes(dc);
    EXPECT_NE(image, original) << "the first pass changes the picture";
    DrawRubberBandShapes(dc);
    EXPECT_EQ(image, original);
  }
}

TEST(DcRasterOps, EachOperationComputesItsColour) {
  const ColorRef background = Rgb(0x12, 0x34, 0x56);
  const ColorRef pen = Rgb(0xF0, 0x0F, 0x33);
  // The XOR case works byte by byte: 12^F0 = E2, 34^0F = 3B, 56^33 = 65. The inverted cases are
  // masked to 24 bits because ~ also sets the top byte, which holds no colour.
  const struct {
    Rop2 rop;
    ColorRef expected;
  } cases[] = {
      {Rop2::CopyPen, pen},
      {Rop2::XorPen, background ^ pen},
      {Rop2::NotXorPen, ~(background ^ pen) & 0xFFFFFF},
      {Rop2::Not, ~background & 0xFFFFFF},
      {Rop2::Black, kBlack},
      {Rop2::White, kWhite},
      {Rop2::Nop, background},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rop));
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(ToQColor(background));
    Dc dc(image);
    dc.SetRop2(c.rop);
    dc.SelectPen(Pen::Make(PenStyle::Solid, 1, pen));
    dc.MoveTo(1, 1);
    dc.LineTo(8, 1);
    EXPECT_EQ(PixelAt(image, 4, 1), c.expected);
    EXPECT_EQ(PixelAt(image, 4, 2), background);
  }
}

TEST(DcRasterOps, NotXorWithBlackPenInvertsAndTextIgnoresTheOperation) {
  QImage image = WhiteCanvas(40, 20);
  Dc dc(image);
  dc.SetRop2(Rop2::NotXorPen);
  dc.SelectPen(Pen::StockBlack());
  dc.MoveTo(0, 2);
  // A black pen is 0, so ~(d ^ 0) = ~d, and the second pass turns the line white again.
  dc.LineTo(10, 2);
  EXPECT_EQ(PixelAt(image, 5, 2), kBlack) << "white becomes black";
  dc.MoveTo(0, 2);
  dc.LineTo(10, 2);
  EXPECT_EQ(PixelAt(image, 5, 2), kWhite);
  dc.SetBkMode(BkMode::Opaque);
  dc.SetBkColor(kRed);
  dc.TextOut(0, 5, "M");
  EXPECT_EQ(PixelAt(image, 0, 5), kRed) << "text boxes copy";
}

}  // namespace
