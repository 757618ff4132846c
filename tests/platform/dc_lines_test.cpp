/*
 * Pins the pixels that lines, polylines and styled pens leave on a small white QImage, and that
 * extreme coordinates neither hang nor overflow. A test binds a Dc to the image, selects its
 * state, draws, then reads the same image back as counts, pixels or strings of '#' and '.'. MoveTo
 * sets the point from which the next LineTo starts, and LineTo moves it on, so the order of calls
 * matters.
 */
#include <gtest/gtest.h>

#include "dc_test_support.h"

using namespace platform;
using namespace dctest;

namespace {

TEST(DcLines, LineToLeavesTheEndPixelAndMovesThePosition) {
  const struct {
    Point from, to;
  } cases[] = {
      {{2, 5}, {12, 5}},   // right
      {{12, 7}, {2, 7}},   // left
      {{5, 2}, {5, 12}},   // down
      {{3, 3}, {13, 9}},   // shallow diagonal
      {{14, 14}, {4, 4}},  // steep diagonal up-left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
    QImage image = WhiteCanvas(20, 20);
    Dc dc(image);
    // MoveTo returns the position it replaces; a new Dc starts at the origin.
    EXPECT_EQ(dc.MoveTo(c.from.x, c.from.y), Point{});
    dc.LineTo(c.to.x, c.to.y);
    EXPECT_EQ(dc.GetCurrentPosition(), c.to);
    EXPECT_EQ(PixelAt(image, c.from.x, c.from.y), kBlack) << "start pixel drawn";
    EXPECT_EQ(PixelAt(image, c.to.x, c.to.y), kWhite) << "end pixel left out";
    // The longer axis sets the count: (3,3) to (13,9) gives max(10, 6) = 10 pixels, with the start
    // counted and the end not.
    const int steps = std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y));
    EXPECT_EQ(InkCount(image), steps) << "one pixel per step";
  }
}

TEST(DcLines, ConsecutiveLineToCallsJoinWithoutGaps) {
  QImage image = WhiteCanvas(20, 20);
  Dc dc(image);
  dc.MoveTo(2, 2);
  dc.LineTo(10, 2);
  dc.LineTo(10, 10);
  // The first line stops at x = 9; the corner (10,2) is inked as the start pixel of the second.
  EXPECT_EQ(Row(image, 2, 2, 10), "#########");
  EXPECT_EQ(Column(image, 10, 2, 10), "########.");
}

TEST(DcLines, PolylineLeavesOnlyTheLastPointOutAndKeepsThePosition) {
  QImage image = WhiteCanvas(20, 20);
  Dc dc(image);
  dc.MoveTo(1, 1);
  const Point pts[] = {{2, 4}, {8, 4}, {8, 9}};
  dc.Polyline(pts);
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{1, 1}));
  EXPECT_EQ(Row(image, 4, 2, 8), "#######");
  EXPECT_EQ(Column(image, 8, 4, 9), "#####.");
  // Six steps right plus five down; the corner (8,4) counts once and (8,9) stays white.
  EXPECT_EQ(InkCount(image), 11);
}

TEST(DcLines, NullPenDrawsNothingButMoves) {
  QImage image = WhiteCanvas();
  Dc dc(image);
  dc.SelectPen(Pen::NullPen());
  dc.MoveTo(1, 1);
  dc.LineTo(30, 30);
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{30, 30}));
  EXPECT_EQ(InkCount(image), 0);
}

TEST(DcLines, StyledPensDrawTheirPatterns) {
  const struct {
    PenStyle style;
    const char* row;
  } cases[] = {
      {PenStyle::Solid, "##############################"},      {PenStyle::Dash, "##################......######"},
      {PenStyle::Dot, "###...###...###...###...###..."},        {PenStyle::DashDot, "#########......###......######"},
      {PenStyle::DashDotDot, "#########...###...###...######"}, {PenStyle::Null, ".............................."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    QImage image = WhiteCanvas();
    Dc dc(image);
    dc.SetBkMode(BkMode::Transparent);
    dc.SelectPen(Pen::Make(c.style, 1, kBlack));
    dc.MoveTo(0, 5);
    dc.LineTo(30, 5);
    // The broken patterns repeat after 24 pixels, Dot after 6, so 30 pixels show the restart: Dash
    // is 18 on, 6 off, then 6 of the next dash.
    EXPECT_EQ(Row(image, 5, 0, 29), c.row);
  }
}

TEST(DcLines, OpaqueBackgroundFillsDashGapsWithTheBackgroundColour) {
  QImage image = WhiteCanvas();
  Dc dc(image);
  dc.SetBkMode(BkMode::Opaque);
  dc.SetBkColor(kRed);
  dc.SelectPen(Pen::Make(PenStyle::Dot, 1, kBlack));
  dc.MoveTo(0, 5);
  dc.LineTo(12, 5);
  // Dot is 3 on, 3 off: x = 0 lies in the first dot, x = 4 in the gap from 3 to 5.
  EXPECT_EQ(PixelAt(image, 0, 5), kBlack);
  EXPECT_EQ(PixelAt(image, 4, 5), kRed);
}

TEST(DcLines, WidePensAreWiderAndStyledWidePensDrawSolid) {
  QImage image = WhiteCanvas();
  Dc dc(image);
  dc.SelectPen(Pen::Make(PenStyle::Dash, 3, kBlack));
  dc.MoveTo(5, 10);
  dc.LineTo(35, 10);
  EXPECT_EQ(Column(image, 20, 8, 12), ".###.");
  EXPECT_EQ(Row(image, 10, 6, 34), std::string(29, '#')) << "no gaps";
  EXPECT_EQ(Pen::StyleFromCode(7), PenStyle::Solid);
  EXPECT_EQ(Pen::StyleFromCode(5), PenStyle::Null);
  EXPECT_EQ(Pen::StyleFromCode(2), PenStyle::Dot);
}

}  // namespace

namespace {

TEST(DcHostileCoordinates, FarAwayShapesAreCutToTheDeviceAndStayExact) {
  QImage image = WhiteCanvas(40, 40);
  Dc dc(image);
  dc.MoveTo(INT32_MIN, 5);
  // The length, 4294967295, does not fit in 32 bits, so clipping has to work in a wider type.
  dc.LineTo(INT32_MAX, 5);
  EXPECT_EQ(Row(image, 5), std::string(40, '#'));
  dc.MoveTo(10, -2000000000);
  dc.LineTo(10, 2000000000);
  EXPECT_EQ(Column(image, 10), std::string(40, '#'));
  dc.Rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
  dc.Ellipse(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  dc.Arc(-1000000000, -1000000000, 1000000000, 1000000000, 0, 0, 1, 1);
  const Point far[] = {{0, 0}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 7}};
  dc.Polyline(far);
  dc.Polygon(far);
  dc.TextOut(INT32_MAX, INT32_MIN, "x");
  // The source spans INT32_MIN to -1, wholly off the image, so there is nothing to copy. The next
  // call starts at 0 and overlaps the image, so it succeeds.
  EXPECT_FALSE(dc.BitBlt(0, 0, INT32_MAX, INT32_MAX, dc, INT32_MIN, INT32_MIN));
  EXPECT_TRUE(dc.BitBlt(0, 0, 1000000000, 1000000000, dc, 0, 0));
  SUCCEED() << "no hang, no overflow";
}

TEST(DcHostileCoordinates, ALineLeavingTheImageKeepsItsVisiblePixels) {
  QImage near = WhiteCanvas(40, 40);
  QImage far = WhiteCanvas(40, 40);
  {
    Dc a(near);
    a.MoveTo(3, 3);
    a.LineTo(60, 30);
    Dc b(far);
    b.MoveTo(3, 3);
    // The offset from (3,3) is (57057, 27027), exactly 1001 times the near line's (57, 27), so
    // both have the same slope.
    b.LineTo(60 + 57 * 1000, 30 + 27 * 1000);
  }
  int differing = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) differing += PixelAt(near, x, y) != PixelAt(far, x, y) ? 1 : 0;
  // A pixel that rounds to a neighbouring row differs in two places, so 4 allows two shifted
  // pixels.
  EXPECT_LE(differing, 4) << "the same line, give or take rounding";
  EXPECT_EQ(PixelAt(far, 3, 3), kBlack);
}

}  // namespace
