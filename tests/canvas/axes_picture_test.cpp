// The axes and grid layers painted through a window's paint into an image.
#include <gtest/gtest.h>

#include <QImage>

#include "canvas_test_support.h"

namespace {

constexpr std::int16_t kRedIndex = 4;

class AxesWin : public kvtest::WorldWin {
 public:
  void Paint(platform::Dc& dc) override {
    dc.FillRect(platform::Rect{0, 0, TargetWidth(), TargetHeight()}, platform::Brush::StockWhite());
    PaintGridAndAxes(dc);
  }
};

struct AxesPicture : ::testing::Test {
  AxesPicture() {
    platform::PinScreenCaps(platform::DeviceCaps{1024, 768, 271, 203, 96, 96});
    win.Create();
    win.SetClientSize(kvtest::kPlotWidth, kvtest::kPlotHeight);
    win.SetupView();
    win.Axes().SetShown(true);  // windows start without axes; the plot kinds turn them on
    win.ColorSlot()[0] = 1;
    win.ColorSlot()[3] = 0;
    win.ColorSlot()[10] = kRedIndex;
    image.fill(Qt::white);
  }
  ~AxesPicture() override { platform::UnpinScreenCaps(); }

  void PaintIt() {
    platform::Dc dc(image);
    win.Paint(dc);
  }
  QColor Axes() const { return platform::ToQColor(win.ContrastColor(win.ColorSlot()[3])); }
  bool Inked(int left, int top, int right, int bottom) const {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (image.pixelColor(x, y) != QColor(Qt::white)) return true;
    return false;
  }

  AxesWin win;
  QImage image{kvtest::kPlotWidth, kvtest::kPlotHeight, QImage::Format_RGB32};
};

}  // namespace

TEST_F(AxesPicture, DefaultAxesWithTicksAndLabels) {
  win.Labels().SetScaleBits(3);  // labels on both axes
  win.Layers().SetAxesDirty(true);
  PaintIt();
  const int row0 = win.WorldToPixelY(0);
  const int col0 = win.WorldToPixelX(0);
  ASSERT_EQ(col0, 250);
  // Both axes run across the view.
  EXPECT_EQ(image.pixelColor(20, row0), Axes());
  EXPECT_EQ(image.pixelColor(480, row0), Axes());
  EXPECT_EQ(image.pixelColor(col0, 20), Axes());
  EXPECT_EQ(image.pixelColor(col0, 380), Axes());
  // A tick at x = 1 reaches about MarkSize / 2 pixels either side of the axis.
  const int col1 = win.WorldToPixelX(1);
  EXPECT_EQ(image.pixelColor(col1, row0 - 3), Axes());
  EXPECT_EQ(image.pixelColor(col1, row0 + 3), Axes());
  EXPECT_EQ(image.pixelColor(col1, row0 - 8), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor((col0 + col1) / 2, row0 - 3), QColor(Qt::white));
  // A tick at y = 2 across the y axis.
  const int row2 = win.WorldToPixelY(2);
  EXPECT_EQ(image.pixelColor(col0 + 3, row2), Axes());
  EXPECT_EQ(image.pixelColor(col0 - 3, row2), Axes());
  // The label "1.0" hangs below its tick; "2.0" ends left of its tick.
  EXPECT_TRUE(Inked(col1 - 12, row0 + 6, col1 + 12, row0 + 22));
  EXPECT_TRUE(Inked(col0 - 40, row2 - 7, col0 - 6, row2 + 7));
  // Nothing labels the origin when both axes are shown.
  EXPECT_FALSE(Inked(col0 - 12, row0 + 6, col0 - 1, row0 + 20));
  EXPECT_FALSE(win.Layers().AxesDirty());
}

TEST_F(AxesPicture, ATickLabelAtAnEdgeIsWholeOrNotThere) {
  // The view [-5, 5] ticks both edges: a label centred there would be cut.
  win.Labels().SetScaleBits(3);
  PaintIt();
  const int row0 = win.WorldToPixelY(0);
  const int colEdge = kvtest::kPlotWidth - 1;
  ASSERT_EQ(win.WorldToPixelX(5), colEdge);
  EXPECT_FALSE(Inked(colEdge - 14, row0 + 6, colEdge, row0 + 22)) << "no half of a \"5.0\" at the right edge";
  EXPECT_FALSE(Inked(1, row0 + 6, 14, row0 + 22)) << "nor of \"-5.0\" at the left one";
  const int col4 = win.WorldToPixelX(4);
  EXPECT_TRUE(Inked(col4 - 12, row0 + 6, col4 + 12, row0 + 22)) << "\"4.0\" is there";
}

TEST_F(AxesPicture, NothingWhenAxesGridAndDotsAreOff) {
  win.Axes().SetShown(false);
  win.Grid().SetStyle(0);
  win.Layers().SetAxesDirty(true);
  PaintIt();
  EXPECT_FALSE(Inked(0, 0, kvtest::kPlotWidth, kvtest::kPlotHeight));
  EXPECT_TRUE(win.Layers().AxesDirty());  // left alone
}

TEST_F(AxesPicture, SolidArrowheadAtThePositiveEnd) {
  win.Axes().SetArrows(true);
  win.Axes().SetSolidArrows(true);
  PaintIt();
  const int row0 = win.WorldToPixelY(0);
  // The head is ArrowSize (7) pixels long and wide, its tip one pixel inside
  // the axis's end (column 498), its base at column 491.
  EXPECT_EQ(image.pixelColor(492, row0 - 2), Axes());
  EXPECT_EQ(image.pixelColor(493, row0 + 2), Axes());
  EXPECT_EQ(image.pixelColor(496, row0 - 3), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(kvtest::kPlotWidth - 20, row0 - 2), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(250 - 2, 4), Axes());  // the y axis's head at the top
}

TEST_F(AxesPicture, RectangularGridInQuadrantOneOnly) {
  win.Grid().SetStyle(16 | 1);
  PaintIt();
  const QColor red(255, 0, 0);
  const int row1 = win.WorldToPixelY(1);
  const int col1 = win.WorldToPixelX(1);
  EXPECT_EQ(image.pixelColor(400, row1), red);
  EXPECT_EQ(image.pixelColor(100, row1), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(col1, 50), red);
  EXPECT_EQ(image.pixelColor(col1, 350), QColor(Qt::white));
}

TEST_F(AxesPicture, PolarGridCirclesAndRays) {
  win.Grid().SetStyle(32);
  win.Axes().SetShown(false);
  PaintIt();
  const QColor red(255, 0, 0);
  // The circle of radius 2 crosses the negative x axis; the ray at 90 degrees runs up.
  EXPECT_EQ(image.pixelColor(win.WorldToPixelX(-2), win.WorldToPixelY(0)), red);
  EXPECT_EQ(image.pixelColor(win.WorldToPixelX(0), win.WorldToPixelY(3.5L)), red);
  // No ray along the positive x axis while both axes would be shown (kind 3).
  EXPECT_EQ(image.pixelColor(win.WorldToPixelX(3.5L), win.WorldToPixelY(0)), QColor(Qt::white));
}

// With an even plot area the origin falls between pixels: the rays along the
// axes must still take the axes' own rows and columns.
TEST_F(AxesPicture, PolarRaysAlongTheAxesLieOnTheAxesPixels) {
  for (int size : {400, 401}) {
    win.SetClientSize(size + 100, size);
    win.SetupView();
    image = QImage(size + 100, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    win.Grid().SetStyle(32);
    win.Axes().SetShown(false);
    PaintIt();
    const QColor red(255, 0, 0);
    const int row0 = win.WorldToPixelY(0);
    const int col0 = win.WorldToPixelX(0);
    for (long double t : {1.5L, 2.5L, 3.5L}) {  // between the circles
      const int x = win.WorldToPixelX(-t);
      const int y = win.WorldToPixelY(-t);
      EXPECT_EQ(image.pixelColor(x, row0), red) << size << " 180 degrees at " << static_cast<double>(t);
      EXPECT_EQ(image.pixelColor(x, row0 + 1), QColor(Qt::white)) << size;
      EXPECT_EQ(image.pixelColor(x, row0 - 1), QColor(Qt::white)) << size;
      EXPECT_EQ(image.pixelColor(col0, y), red) << size << " 270 degrees at " << static_cast<double>(t);
      EXPECT_EQ(image.pixelColor(col0 + 1, y), QColor(Qt::white)) << size;
      EXPECT_EQ(image.pixelColor(col0 - 1, y), QColor(Qt::white)) << size;
      const int up = win.WorldToPixelY(t);
      EXPECT_EQ(image.pixelColor(col0, up), red) << size << " 90 degrees";
    }
  }
}

TEST_F(AxesPicture, GridDotsAtLatticePoints) {
  win.Grid().SetDots(true);
  win.Axes().SetShown(false);
  win.Grid().SetStyle(0);
  PaintIt();
  const QColor red(255, 0, 0);
  const int x = win.WorldToPixelX(2);
  const int y = win.WorldToPixelY(-1);
  EXPECT_EQ(image.pixelColor(x, y), red);
  EXPECT_EQ(image.pixelColor(x + 2, y), red);
  EXPECT_EQ(image.pixelColor(x, y - 2), red);
  EXPECT_EQ(image.pixelColor(x + 2, y + 2), QColor(Qt::white));
}

TEST_F(AxesPicture, PolarKindRunsTheXAxisFromTheOrigin) {
  win.Axes().SetKind(4);
  win.Labels().SetScaleBits(1);
  PaintIt();
  const int row0 = win.WorldToPixelY(0);
  EXPECT_EQ(image.pixelColor(win.WorldToPixelX(-3), row0), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(win.WorldToPixelX(3), row0), Axes());
  EXPECT_EQ(image.pixelColor(250, 50), QColor(Qt::white));                          // no y axis
  EXPECT_EQ(image.pixelColor(win.WorldToPixelX(-1), row0 - 3), QColor(Qt::white));  // no tick left of 0
  EXPECT_TRUE(Inked(win.WorldToPixelX(1) - 12, row0 + 6, win.WorldToPixelX(1) + 12, row0 + 22));
  EXPECT_FALSE(Inked(win.WorldToPixelX(-1) - 12, row0 + 6, win.WorldToPixelX(-1) + 12, row0 + 22));
}

TEST_F(AxesPicture, XAxisAloneTicksAndLabelsTheOrigin) {
  win.Axes().SetKind(1);
  win.Labels().SetScaleBits(1);
  PaintIt();
  const int row0 = win.WorldToPixelY(0);
  EXPECT_EQ(image.pixelColor(250, row0 - 3), Axes());
  EXPECT_EQ(image.pixelColor(250, 50), QColor(Qt::white));
  EXPECT_TRUE(Inked(250 - 12, row0 + 6, 250 + 12, row0 + 22));
}

TEST_F(AxesPicture, FrameLabelsSitOnTheBottomAndLeftEdges) {
  win.Labels().SetScaleBits(7);
  PaintIt();
  const int col1 = win.WorldToPixelX(1);
  const int row2 = win.WorldToPixelY(2);
  const int row0 = win.WorldToPixelY(0);
  EXPECT_TRUE(Inked(col1 - 12, kvtest::kPlotHeight - 18, col1 + 12, kvtest::kPlotHeight - 1));
  EXPECT_FALSE(Inked(col1 - 12, row0 + 6, col1 + 12, row0 + 22));
  EXPECT_TRUE(Inked(2, row2 - 7, 40, row2 + 7));
  EXPECT_FALSE(Inked(win.WorldToPixelX(0) - 40, row2 - 7, win.WorldToPixelX(0) - 6, row2 + 7));
}

TEST_F(AxesPicture, PrintedGridUsesThePrintPenAtLabelledLines) {
  win.Grid().SetStyle(16 | 15);
  win.Axes().SetShown(false);
  win.Labels().SetEvery(0, 2);
  win.Device().SetPrinting(true);
  win.Print().PrintSpec().PrintColor = 1;
  PaintIt();
  const QColor red(255, 0, 0);
  const int row = win.WorldToPixelY(3.3L);
  const int col1 = win.WorldToPixelX(1);
  const int col2 = win.WorldToPixelX(2);
  EXPECT_EQ(image.pixelColor(col1, row), red);
  EXPECT_EQ(image.pixelColor(col1 - 1, row), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(col1 + 1, row), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(col2, row), red);
  EXPECT_TRUE(image.pixelColor(col2 - 1, row) == red || image.pixelColor(col2 + 1, row) == red);
}

TEST_F(AxesPicture, OriginLetterBelowLeftOfTheOrigin) {
  win.Axes().SetOriginLabel(true);
  PaintIt();
  const int row0 = win.WorldToPixelY(0);
  EXPECT_TRUE(Inked(250 - 14, row0 + 5, 250 - 4, row0 + 20));
  win.Labels().SetScaleBits(5);  // frame labels (4 alone is not): no origin letter
  image.fill(Qt::white);
  PaintIt();
  EXPECT_FALSE(Inked(250 - 14, row0 + 6, 250 - 4, row0 + 20));
}

// A flat window (the time windows: t across -11.5..11.5, a short vertical
// range): the first y label under the x axis falls on the x labels beside
// the origin. It gives way, and the x labels stay whole.
TEST_F(AxesPicture, YLabelsLeaveTheXLabelsWhole) {
  constexpr int kWidth = 580;
  constexpr int kHeight = 180;
  win.SetClientSize(kWidth, kHeight);
  win.SetViewLimits(0, 0, 11.5L, 5, true);
  win.Labels().SetOpaque(true);  // a label's box wipes what lies under it
  const auto paint = [&](std::int16_t scaleBits) {
    win.Labels().SetScaleBits(scaleBits);
    image = QImage(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    PaintIt();
    return image;
  };
  const QImage xOnly = paint(1);
  const QImage both = paint(3);
  const int row0 = win.WorldToPixelY(0);
  const int col0 = win.WorldToPixelX(0);
  const int colMinus1 = win.WorldToPixelX(-1);
  ASSERT_LT(win.WorldToPixelY(-1) - row0, 20) << "the y label at -1 reaches into the x labels' row";
  // The x label "-1.0" is whole, as without y labels.
  const QRect xLabel(colMinus1 - 16, row0 + 5, 32, 16);
  ASSERT_TRUE(Inked(xLabel.left(), xLabel.top(), xLabel.right(), xLabel.bottom()));
  EXPECT_EQ(both.copy(xLabel), xOnly.copy(xLabel));
  // The y labels clear of them are there.
  for (long double y : {-2.0L, -3.0L, 1.0L}) {
    const int row = win.WorldToPixelY(y);
    EXPECT_TRUE(Inked(col0 - 32, row - 5, col0 - 7, row + 5)) << static_cast<double>(y);
  }
}
