// Clipping world segments to a box and to the view.
#include <gtest/gtest.h>

#include "canvas_test_support.h"

using kvtest::WorldWinTest;

namespace {

// The points ra and rb are the ends expected after the call; for an invisible segment they equal a
// and b, since a miss must leave the ends alone.
struct ClipCase {
  const char* name;
  LdPoint2 a, b;
  bool wholeLine;
  bool visible;
  LdPoint2 ra, rb;
};

}  // namespace

// With wholeLine the two points only fix a line: (-5, 5) to (-1, 5) misses the box as a segment
// but yields (0, 5) to (10, 5) as a line. Two equal points give no direction, so they stay a point
// even then, visible if inside.
TEST(ClipSegmentToBox, Cases) {
  // Box [0, 10] x [0, 10].
  const ClipCase cases[] = {
      {"inside", {1, 1}, {9, 8}, false, true, {1, 1}, {9, 8}},
      {"inside touching the edge", {0, 5}, {10, 5}, false, true, {0, 5}, {10, 5}},
      {"crossing right", {5, 5}, {15, 5}, false, true, {5, 5}, {10, 5}},
      {"crossing from the left", {-5, 5}, {5, 5}, false, true, {0, 5}, {5, 5}},
      {"crossing both sides", {-5, 2}, {15, 2}, false, true, {0, 2}, {10, 2}},
      {"through a corner", {-5, -5}, {15, 15}, false, true, {0, 0}, {10, 10}},
      {"outside", {11, 0}, {20, 5}, false, false, {11, 0}, {20, 5}},
      {"short of the box", {-5, 5}, {-1, 5}, false, false, {-5, 5}, {-1, 5}},
      {"vertical", {3, -4}, {3, 4}, false, true, {3, 0}, {3, 4}},
      {"whole line, both inside", {2, 2}, {3, 3}, true, true, {0, 0}, {10, 10}},
      {"whole line, short of the box", {-5, 5}, {-1, 5}, true, true, {0, 5}, {10, 5}},
      {"degenerate point inside", {4, 4}, {4, 4}, false, true, {4, 4}, {4, 4}},
      {"degenerate point outside", {14, 4}, {14, 4}, false, false, {14, 4}, {14, 4}},
      {"degenerate whole line inside", {4, 4}, {4, 4}, true, true, {4, 4}, {4, 4}},
  };
  for (const ClipCase& c : cases) {
    // The ends are clipped in place, so the call works on copies of the constant case.
    LdPoint2 a = c.a;
    LdPoint2 b = c.b;
    EXPECT_EQ(TQUIWing::ClipSegmentToBox(0, 10, 0, 10, a, b, c.wholeLine), c.visible) << c.name;
    EXPECT_NEAR(a.x, c.ra.x, 1e-15L) << c.name;
    EXPECT_NEAR(a.y, c.ra.y, 1e-15L) << c.name;
    EXPECT_NEAR(b.x, c.rb.x, 1e-15L) << c.name;
    EXPECT_NEAR(b.y, c.rb.y, 1e-15L) << c.name;
  }
}

TEST(ClipSegmentToBox, WholeLineRunsInTheDirectionOfTheSegment) {
  LdPoint2 a{8, 5};
  LdPoint2 b{2, 5};
  // The ends keep their order: a lies to the right of b, so a moves out to 10 and b to 0.
  ASSERT_TRUE(TQUIWing::ClipSegmentToBox(0, 10, 0, 10, a, b, true));
  EXPECT_EQ(a.x, 10.0L);
  EXPECT_EQ(b.x, 0.0L);
}

TEST_F(WorldWinTest, ClipToViewEndsOnePixelStepInside) {
  const auto v = win->View().Limits();
  const long double upx = win->View().UnitsPerPixel().x;
  LdPoint2 a{0, 0};
  LdPoint2 b{1000, 0};
  ASSERT_TRUE(win->ClipSegmentToView(a, b));
  EXPECT_EQ(a.x, 0.0L);
  // An end that is cut lands one pixel step short of the view's edge, whereas the ends of a
  // segment that already fits are not pulled in.
  EXPECT_NEAR(b.x, v.xmax - upx, 1e-15L);
  // Wholly inside and touching the edge: unchanged.
  LdPoint2 c{v.xmin, 0};
  LdPoint2 d{v.xmax, v.ymax};
  ASSERT_TRUE(win->ClipSegmentToView(c, d));
  EXPECT_EQ(c.x, v.xmin);
  EXPECT_EQ(d.y, v.ymax);
  LdPoint2 e{100, 100};
  LdPoint2 f{200, 100};
  EXPECT_FALSE(win->ClipSegmentToView(e, f));
}

TEST_F(WorldWinTest, DrawWorldLineClipsOrDrawsNothing) {
  QImage image(kvtest::kPlotWidth, kvtest::kPlotHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner scope ends the painting before the pixels are read.
    platform::Dc dc(image);
    dc.SelectPen(platform::Pen::StockBlack());
    // This segment lies wholly outside the view and must leave no ink.
    win->DrawWorldLine(dc, {100, 100}, {200, 100}, true);
    win->DrawWorldLine(dc, {0, 0}, {1000, 0}, true);
  }
  // World 0 is column 250 and row 200 of the 501 x 401 image. The far end is clipped to column
  // 499, and as the end pixel is not drawn, 498 is the last black one.
  EXPECT_EQ(image.pixelColor(250, 200), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(498, 200), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(500, 200), QColor(Qt::white));  // clipped one step inside, end pixel excluded
  EXPECT_EQ(image.pixelColor(249, 200), QColor(Qt::white));
}
