/*
 * Checks that rectangle, polygon and region clips limit shapes, lines, text and block copies, and
 * that clearing a clip lifts the limit. Most tests paint far beyond the clip and then count or
 * probe the inked pixels.
 */
#include <gtest/gtest.h>

#include "dc_test_support.h"

using namespace platform;
using namespace dctest;

namespace {

void FillEverything(Dc& dc) {
  dc.SelectPen(Pen::NullPen());
  dc.SelectBrush(Brush::StockBlack());
  dc.Rectangle(0, 0, 40, 40);
}

TEST(DcClip, RectangleClipKeepsDrawingInside) {
  QImage image = WhiteCanvas();
  Dc dc(image);
  dc.SetClipRect(Rect{5, 6, 15, 10});
  EXPECT_TRUE(dc.HasClip());
  FillEverything(dc);
  // Right and bottom edges are left out: columns 5 to 14 and rows 6 to 9 give 10 by 4 pixels.
  EXPECT_EQ(InkCount(image), 10 * 4);
  EXPECT_EQ(PixelAt(image, 5, 6), kBlack);
  EXPECT_EQ(PixelAt(image, 14, 9), kBlack);
  EXPECT_EQ(PixelAt(image, 15, 9), kWhite);
  EXPECT_EQ(dc.GetPixel(20, 20), kInvalidColor) << "outside the clip";
  dc.MoveTo(0, 7);
  dc.LineTo(40, 7);
  EXPECT_EQ(Row(image, 7, 0, 16), ".....##########..");
}

TEST(DcClip, PolygonClipAndClearing) {
  QImage image = WhiteCanvas();
  Dc dc(image);
  const Point triangle[] = {{0, 0}, {20, 0}, {0, 20}};
  dc.SetClipPolygon(triangle);
  FillEverything(dc);
  EXPECT_EQ(PixelAt(image, 2, 2), kBlack);
  EXPECT_EQ(PixelAt(image, 15, 15), kWhite);
  // Half of the 20 by 20 square is 200; the extra 20 allows for pixels along the slanted edge.
  EXPECT_LT(InkCount(image), 20 * 20 / 2 + 20);
  dc.ClearClip();
  EXPECT_FALSE(dc.HasClip());
  dc.SetPixel(39, 39, kRed);
  EXPECT_EQ(PixelAt(image, 39, 39), kRed);
}

TEST(DcClip, ClipAppliesToTextAndBlits) {
  QImage image = WhiteCanvas();
  Dc dc(image);
  Bitmap black(40, 40);
  Dc src(black);
  dc.SetClipRect(Rect{0, 0, 3, 3});
  dc.BitBlt(0, 0, 40, 40, src, 0, 0);
  dc.SetBkColor(kRed);
  dc.TextOut(10, 10, "WWW");
  // Only the 3 by 3 corner of the copy remains; the text and its red background lie outside.
  EXPECT_EQ(InkCount(image), 9);
}

}  // namespace

namespace {

TEST(DcRegion, HitTestsFollowTheFillModeAndMatchTheClip) {
  // Two squares drawn in the same direction overlap from 10 to 20. Alternate makes the overlap a
  // hole, since it is enclosed twice, while Winding keeps it.
  const Point twice[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}, {10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
  const Region alternate = Region::FromPolygon(twice);
  const Region winding = Region::FromPolygon(twice, FillMode::Winding);
  EXPECT_TRUE(alternate.Contains(5, 5));
  EXPECT_FALSE(alternate.Contains(15, 15));
  EXPECT_TRUE(winding.Contains(15, 15));
  EXPECT_FALSE(winding.Contains(35, 35));
  const Region box = Region::FromRect(Rect{2, 3, 6, 8});
  EXPECT_TRUE(box.Contains(5, 7));
  EXPECT_FALSE(box.Contains(6, 7));
  EXPECT_EQ(box.Bounds(), (Rect{2, 3, 6, 8}));
  EXPECT_TRUE(Region().IsEmpty());

  QImage image = WhiteCanvas();
  Dc dc(image);
  dc.SetClipRegion(winding);
  FillEverything(dc);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(PixelAt(image, x, y) == kBlack, winding.Contains(x, y)) << x << "," << y;
}

}  // namespace
