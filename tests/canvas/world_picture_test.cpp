// A world window paints a world polyline and a label at the right pixels.
#include <gtest/gtest.h>

#include <QImage>

#include "canvas_test_support.h"

namespace {

// Checks the way from world coordinates to painted pixels through a real window: the test sizes
// it, sets up its view and colours, paints once into an image and then compares single pixels.
// Paint also leaves the measured label box in a member, so the label checks mean something only
// after it has run.
constexpr std::int16_t kRedIndex = 4;

class PictureWin : public kvtest::WorldWin {
 public:
  platform::Rect labelBox;
  void Paint(platform::Dc& dc) override {
    dc.FillRect(platform::Rect{0, 0, TargetWidth(), TargetHeight()}, platform::Brush::StockWhite());
    const LdPoint2 points[] = {{-2, -2}, {0, 0}, {2, -2}};
    const std::uint8_t solid[] = {1, 1, 1};
    const platform::Pen old = dc.SelectPen(MakePen(PenCode(kRedIndex, 1), 0));
    DrawWorldPolyline(dc, points, solid, 2, 0);
    dc.SelectPen(old);
    std::string text = "P";
    LdPoint2 at{3, 3};
    // MeasureText has to come first: it fills labelBox, which DrawTextAtWorld then takes as the
    // place to draw.
    MeasureText(dc, text, at, 1, -1, labelBox);
    DrawTextAtWorld(dc, text, labelBox, 5, -1, 0);
  }
};

}  // namespace

TEST(WorldPicture, PolylineAndLabelLandOnTheirPixels) {
  platform::PinScreenCaps(platform::DeviceCaps{1024, 768, 271, 203, 96, 96});
  PictureWin win;
  win.Create();
  win.SetClientSize(kvtest::kPlotWidth, kvtest::kPlotHeight);
  win.SetupView();
  win.ColorSlot()[0] = 1;
  win.ColorSlot()[3] = 0;
  win.ColorSlot()[5] = 12;
  QImage image(kvtest::kPlotWidth, kvtest::kPlotHeight, QImage::Format_RGB32);
  // The grey start means that a pixel Paint leaves out cannot pass for white background.
  image.fill(Qt::gray);
  {
    platform::Dc dc(image);
    win.Paint(dc);
  }
  const QColor red(255, 0, 0);
  // (-2, -2) -> column 150; (0, 0) -> (250, 200); y scale is 400 / (2 hy).
  const int rowOfMinus2 = win.WorldToPixelY(-2);
  EXPECT_EQ(image.pixelColor(150, rowOfMinus2), red);
  // Halfway along the left arm: at 50 pixels a unit, x = -1 is column 250 - 50 = 200.
  EXPECT_EQ(image.pixelColor(200, win.WorldToPixelY(-1)), red);
  EXPECT_EQ(image.pixelColor(250, 200), red);
  EXPECT_EQ(image.pixelColor(300, win.WorldToPixelY(-1)), red);
  EXPECT_EQ(image.pixelColor(250, 150), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(350, rowOfMinus2), QColor(Qt::white));  // end pixel excluded
  // The label hangs below and right of (3, 3) on a box of slot 5's colour.
  EXPECT_EQ(win.labelBox.left, 400);
  EXPECT_EQ(win.labelBox.top, win.WorldToPixelY(3));
  const QColor box = platform::ToQColor(win.GetColor(12));
  EXPECT_EQ(image.pixelColor(win.labelBox.left, win.labelBox.top), box);
  // One black pixel is enough, so the check does not depend on how the font shapes the letter.
  bool inked = false;
  for (int y = win.labelBox.top; y < win.labelBox.bottom; ++y)
    for (int x = win.labelBox.left; x < win.labelBox.right; ++x) inked = inked || image.pixelColor(x, y) == Qt::black;
  EXPECT_TRUE(inked);
  EXPECT_EQ(image.pixelColor(win.labelBox.right + 1, win.labelBox.top), QColor(Qt::white));
  platform::UnpinScreenCaps();
}
