/*
 * Pins the geometry of filled and outlined shapes, arcs, hatches and single pixels. Boxes are
 * half-open: left and top belong to the shape, right and bottom do not. Tests select a pen and
 * brush on a Dc over a white image, draw, and read pixels back. Ink means "not white", so filled
 * areas are tested with black or red brushes, and a null pen is selected where an outline would
 * blur the result.
 */
#include <gtest/gtest.h>

#include "dc_test_support.h"

using namespace platform;
using namespace dctest;

namespace {

TEST(DcShapes, RectangleExcludesRightAndBottomEdges) {
  QImage image = WhiteCanvas(20, 20);
  Dc dc(image);
  dc.SelectBrush(Brush::Solid(kRed));
  dc.Rectangle(2, 3, 8, 9);
  // Columns 2 to 7 are inked, 8 - 2 = 6 pixels; the column check below finds rows 3 to 8 in the
  // same way.
  EXPECT_EQ(Row(image, 3, 0, 9), "..######..");
  EXPECT_EQ(Column(image, 2, 1, 10), "..######..");
  EXPECT_EQ(PixelAt(image, 7, 8), kBlack) << "outline corner at right - 1, bottom - 1";
  EXPECT_EQ(PixelAt(image, 8, 8), kWhite);
  EXPECT_EQ(PixelAt(image, 7, 9), kWhite);
  EXPECT_EQ(PixelAt(image, 3, 4), kRed) << "interior filled with the brush";
  EXPECT_EQ(PixelAt(image, 6, 7), kRed);
}

TEST(DcShapes, RectangleWithNullPenFillsTheWholeHalfOpenBox) {
  QImage image = WhiteCanvas(20, 20);
  Dc dc(image);
  dc.SelectPen(Pen::NullPen());
  dc.SelectBrush(Brush::Solid(kRed));
  dc.Rectangle(2, 3, 7, 5);
  // Without an outline the fill itself must reach the last column and row: 7 - 2 = 5 wide, 5 - 3 =
  // 2 high.
  EXPECT_EQ(InkCount(image), 5 * 2);
  EXPECT_EQ(PixelAt(image, 6, 4), kRed);
}

TEST(DcShapes, NullBrushLeavesTheInsideAlone) {
  QImage image = WhiteCanvas(20, 20);
  Dc dc(image);
  dc.SelectBrush(Brush::NullBrush());
  dc.Rectangle(2, 2, 7, 7);
  // The outline of a 5 x 5 box: 25 pixels less the 3 x 3 inside.
  EXPECT_EQ(InkCount(image), 16);
  EXPECT_EQ(PixelAt(image, 4, 4), kWhite);
}

TEST(DcShapes, MarkerSizedShapesCoverTheExpectedPixels) {
  // A filled 5 x 5 square and circle at r = 2, as point markers draw them.
  QImage image = WhiteCanvas(20, 20);
  Dc dc(image);
  dc.SelectBrush(Brush::StockBlack());
  dc.Rectangle(3, 3, 8, 8);
  dc.Ellipse(10, 3, 15, 8);
  for (int y = 3; y < 8; ++y) EXPECT_EQ(Row(image, y, 3, 7), "#####");
  EXPECT_EQ(Row(image, 3, 10, 14), ".###.");
  EXPECT_EQ(Row(image, 5, 10, 14), "#####");
  EXPECT_EQ(Row(image, 7, 10, 14), ".###.");
  EXPECT_EQ(Row(image, 8, 10, 14), ".....");
}

TEST(DcShapes, EllipseStaysInsideItsBoxAndTouchesEverySide) {
  QImage image = WhiteCanvas(40, 40);
  Dc dc(image);
  dc.Ellipse(5, 8, 30, 20);
  // The limits start beyond the image, so the first ink pixel replaces them, and a blank image
  // would fail the checks.
  int minX = 99, maxX = -1, minY = 99, maxY = -1;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (PixelAt(image, x, y) != kWhite) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  EXPECT_EQ(minX, 5);
  // The last column is right - 1 = 29 and the last row bottom - 1 = 19.
  EXPECT_EQ(maxX, 29);
  EXPECT_EQ(minY, 8);
  EXPECT_EQ(maxY, 19);
  EXPECT_EQ(PixelAt(image, 17, 14), kWhite) << "stock white brush inside";
}

TEST(DcShapes, PolygonFillsInsideAndAlternateModeLeavesTheOverlapOfAStarEmpty) {
  QImage image = WhiteCanvas(40, 40);
  Dc dc(image);
  dc.SelectPen(Pen::NullPen());
  dc.SelectBrush(Brush::StockBlack());
  // Two overlapping squares traced as one polygon.
  const Point twice[] = {{2, 2}, {22, 2}, {22, 22}, {2, 22}, {2, 2}, {12, 12}, {32, 12}, {32, 32}, {12, 32}, {12, 12}};
  // Both squares are traced in the same direction and the edges joining them cancel out. (17,17)
  // therefore has winding number 2: even, so outside in alternate mode, but not zero, so inside in
  // winding mode.
  dc.Polygon(twice);
  EXPECT_EQ(PixelAt(image, 5, 5), kBlack);
  EXPECT_EQ(PixelAt(image, 28, 28), kBlack);
  EXPECT_EQ(PixelAt(image, 17, 17), kWhite) << "alternate mode: the overlap is outside";
  QImage second = WhiteCanvas(40, 40);
  Dc dc2(second);
  dc2.SelectPen(Pen::NullPen());
  dc2.SelectBrush(Brush::StockBlack());
  dc2.SetPolyFillMode(FillMode::Winding);
  dc2.Polygon(twice);
  EXPECT_EQ(PixelAt(second, 17, 17), kBlack);
}

TEST(DcShapes, ArcRunsCounterClockwiseFromStartToEnd) {
  QImage image = WhiteCanvas(40, 40);
  Dc dc(image);
  // Box 0..40 centred on (19.5, 19.5): from 3 o'clock round to 12 o'clock.
  dc.Arc(0, 0, 40, 40, 40, 20, 20, 0);
  // A clockwise arc would ink the other three quarters and show up in others. The limits 18 and 21
  // leave a little room around the centre lines; a quarter at radius 20 takes about 28 pixels,
  // hence the bound of 20.
  int upperRight = 0, others = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (PixelAt(image, x, y) != kWhite) (x >= 18 && y <= 21 ? upperRight : others)++;
  EXPECT_GT(upperRight, 20);
  EXPECT_EQ(others, 0);

  QImage whole = WhiteCanvas(40, 40);
  Dc dc2(whole);
  dc2.Arc(0, 0, 40, 40, 40, 20, 40, 20);  // same radial: the whole ellipse
  // The 9 and 6 o'clock points lie outside the quarter drawn above, so they prove that the arc
  // went all the way round.
  EXPECT_NE(PixelAt(whole, 0, 20), kWhite);
  EXPECT_NE(PixelAt(whole, 20, 39), kWhite);
}

TEST(DcShapes, HatchedBrushLeavesGapsAndFillRectIgnoresThePen) {
  QImage image = WhiteCanvas(40, 40);
  Dc dc(image);
  dc.SetBkMode(BkMode::Transparent);
  dc.SelectPen(Pen::NullPen());
  dc.SelectBrush(Brush::Hatched(HatchStyle::Horizontal, kBlack));
  dc.Rectangle(0, 0, 16, 16);
  const int ink = InkCount(image);
  EXPECT_GT(ink, 0);
  EXPECT_LT(ink, 16 * 16 / 2);
  QImage filled = WhiteCanvas(40, 40);
  Dc dc2(filled);
  dc2.SelectPen(Pen::Make(PenStyle::Solid, 1, kRed));
  dc2.FillRect(Rect{1, 1, 4, 3}, Brush::StockBlack());
  // The box is 3 wide and 2 high; a red outline from the selected pen would change the corner
  // pixel checked next.
  EXPECT_EQ(InkCount(filled), 6);
  EXPECT_EQ(PixelAt(filled, 1, 1), kBlack);
}

TEST(DcShapes, SetPixelAndGetPixel) {
  QImage image = WhiteCanvas(10, 10);
  Dc dc(image);
  EXPECT_EQ(dc.SetPixel(3, 4, kRed), kRed);
  EXPECT_EQ(dc.GetPixel(3, 4), kRed);
  EXPECT_EQ(dc.GetPixel(4, 4), kWhite);
  EXPECT_EQ(dc.GetPixel(-1, 0), kInvalidColor);
  // Width 10 makes x = 9 the last column, so 10 is already outside.
  EXPECT_EQ(dc.GetPixel(10, 0), kInvalidColor);
}

}  // namespace

namespace {

TEST(DcShapes, HatchesRunInTheirNamedDirections) {
  // Transparent mode leaves the gaps between hatch lines white, so they read as '.' in the row and
  // column strings.
  auto hatched = [](HatchStyle hatch) {
    QImage image = WhiteCanvas(16, 16);
    Dc dc(image);
    dc.SetBkMode(BkMode::Transparent);
    dc.FillRect(Rect{0, 0, 16, 16}, Brush::Hatched(hatch, kBlack));
    return image;
  };
  const QImage horizontal = hatched(HatchStyle::Horizontal);
  const QImage vertical = hatched(HatchStyle::Vertical);
  int rows = 0;
  int columns = 0;
  for (int i = 0; i < 16; ++i) {
    const bool row = Row(horizontal, i) == std::string(16, '#');
    const bool column = Column(vertical, i) == std::string(16, '#');
    EXPECT_TRUE(row || Row(horizontal, i) == std::string(16, '.')) << "whole rows only";
    EXPECT_TRUE(column || Column(vertical, i) == std::string(16, '.')) << "whole columns only";
    rows += row ? 1 : 0;
    columns += column ? 1 : 0;
  }
  EXPECT_EQ(rows, 2) << "every eighth line";
  EXPECT_EQ(columns, 2);
  const QImage forward = hatched(HatchStyle::ForwardDiagonal);  // top left to bottom right
  const QImage backward = hatched(HatchStyle::BackwardDiagonal);
  // The forward lines pass through x == y and the backward ones through x + y == 7: (7,0) and
  // (6,1) are inked, while (6,0) sums to 6 and stays white.
  EXPECT_EQ(PixelAt(forward, 0, 0), kBlack);
  EXPECT_EQ(PixelAt(forward, 1, 1), kBlack);
  EXPECT_EQ(PixelAt(forward, 1, 0), kWhite);
  EXPECT_EQ(PixelAt(backward, 7, 0), kBlack);
  EXPECT_EQ(PixelAt(backward, 6, 1), kBlack);
  EXPECT_EQ(PixelAt(backward, 6, 0), kWhite);
}

}  // namespace
