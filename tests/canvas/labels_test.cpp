// Placing and drawing text labels at world points.
#include <gtest/gtest.h>

#include <QImage>

#include "canvas_test_support.h"

using kvtest::WorldWinTest;

namespace {

// Checks how text labels are placed and drawn at world points, here with the world origin at pixel
// 250, 200. MeasureText turns a point and two alignment numbers into a pixel box; DrawTextAtWorld
// paints into such a box, while DrawLabelAt takes the world point directly. The fixture supplies a
// white image, so a pixel of another colour is something that was drawn. MeasureText also writes
// to its arguments: it moves the point to the box's top left corner and may replace characters in
// the text.
struct LabelFixture : WorldWinTest {
  LabelFixture() : image(kvtest::kPlotWidth, kvtest::kPlotHeight, QImage::Format_RGB32) { image.fill(Qt::white); }
  QImage image;
};

}  // namespace

TEST_F(LabelFixture, AnchorsPlaceTheBoxAroundThePoint) {
  platform::Dc dc(image);
  std::string text = "abc";
  const platform::Size ext = dc.GetTextExtent(text);
  // With an empty extent the five anchors would give the same box and the cases would prove
  // nothing.
  ASSERT_GT(ext.cx, 0);
  struct Case {
    int h, v;
    int left, top;
  };
  // h = 1 puts the box right of the point, 0 centres it and -1 puts it left; v = -1 hangs it below
  // the point and 1 stands it above.
  const Case cases[] = {
      {1, -1, 250, 200},
      {0, 0, 250 - ext.cx / 2, 200 - ext.cy / 2},
      {-1, 1, 250 - ext.cx, 200 - ext.cy},
      {1, 1, 250, 200 - ext.cy},
      {-1, -1, 250 - ext.cx, 200},
  };
  for (const Case& c : cases) {
    // A fresh point for each case, since the call overwrites it with the corner of the box.
    LdPoint2 p{0, 0};
    platform::Rect box;
    win->MeasureText(dc, text, p, c.h, c.v, box);
    EXPECT_EQ(box, (platform::Rect{c.left, c.top, c.left + ext.cx, c.top + ext.cy})) << c.h << "," << c.v;
    EXPECT_NEAR(p.x, win->PixelToWorldX(c.left), 1e-15L);
    EXPECT_NEAR(p.y, win->PixelToWorldY(c.top), 1e-15L);
  }
}

TEST_F(LabelFixture, CentringTruncatesTowardZero) {
  // A 31-pixel label centred starts 15 pixels left of the point.
  platform::Dc dc(image);
  std::string text;
  // Text widths depend on the font, so this searches for a run of letters with an odd width; the
  // ASSERT below catches a search that found none.
  for (int n = 1; n < 40; ++n) {
    text = std::string(n, 'i');
    if (dc.GetTextExtent(text).cx % 2 == 1) break;
  }
  const int cx = dc.GetTextExtent(text).cx;
  ASSERT_EQ(cx % 2, 1);
  LdPoint2 p{0, 0};
  platform::Rect box;
  win->MeasureText(dc, text, p, 0, -1, box);
  // For 31 pixels, 31 / 2 is 15 and the box starts at 235. Rounding the half up would start it at
  // 234.
  EXPECT_EQ(box.left, 250 - cx / 2);
}

TEST_F(LabelFixture, MinusSignIsReplacedWhenTheOptionIsOn) {
  platform::Dc dc(image);
  std::string text = "-1-2";
  LdPoint2 p{0, 0};
  platform::Rect box;
  win->MeasureText(dc, text, p, 1, -1, box);
  // With the option off, the caller's string comes back unchanged.
  EXPECT_EQ(text, "-1-2");
  win->Labels().SetMinusSignOn(true);
  win->Labels().SetMinusChar(150);
  win->MeasureText(dc, text, p, 1, -1, box);
  // 150 is 0x96. The literal is split because a hex escape takes in all hex digits that follow, so
  // an unbroken \x961 would be read as one character.
  EXPECT_EQ(text,
            "\x96"
            "1\x96"
            "2");
}

TEST_F(LabelFixture, LabelsLeftOfOrAboveThePlotAreaAreNotDrawn) {
  const std::int16_t black = 0;
  // A dark colour, since a label in white would pass the pixel scan below unnoticed.
  win->ColorSlot()[3] = black;
  platform::Dc dc(image);
  win->DrawLabelAt(dc, "XX", {-10, 0}, 1, -1, 0, 0);      // anchor left of the view
  win->DrawLabelAt(dc, "XX", {-4.99L, 0}, -1, -1, 0, 0);  // box would begin left of column 0
  win->DrawLabelAt(dc, "XX", {0, 100}, 1, -1, 0, 0);      // above the view
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

TEST_F(LabelFixture, ABoxOfTheBoxColourOnlyWhereTheOptionsAskForIt) {
  win->ColorSlot()[0] = 1;  // white background slot
  win->ColorSlot()[3] = 0;
  // DrawTextAtWorld is given slot 5 below, so a painted box has to show colour 12.
  win->ColorSlot()[5] = 12;
  const QColor boxColour = platform::ToQColor(win->GetColor(12));
  const struct {
    const char* name;
    bool printing, metafile, withBackground, opaque;
    bool boxed;
  } cases[] = {
      {"screen, opaque labels", false, false, false, true, true},
      {"screen, clear labels", false, false, false, false, false},
      {"printed without the background", true, false, false, true, false},
      {"printed with the background", true, false, true, true, true},
      // A metafile is a page too: the window's background colour would
      // stand behind every label there as a box of its own.
      {"metafile without the background", false, true, false, true, false},
      {"metafile with the background", false, true, true, true, true},
  };
  for (const auto& c : cases) {
    image.fill(Qt::white);
    // A new Dc for each case keeps the background mode of the case before from leaking into the
    // check.
    platform::Dc dc(image);
    platform::Rect box;
    LdPoint2 p{0, 0};
    std::string text = "W";
    // Measured while the device still counts as a screen, before the case's printing and metafile
    // flags are set.
    win->MeasureText(dc, text, p, 1, -1, box);
    win->Device().SetPrinting(c.printing);
    win->Device().SetMetafile(c.metafile);
    win->SetWithBackground(c.withBackground);
    win->Labels().SetOpaque(c.opaque);
    win->DrawTextAtWorld(dc, text, box, 5, -1, 0);
    // The flags live in the window, so they are taken back before the next case measures its text.
    win->Device().SetPrinting(false);
    win->Device().SetMetafile(false);
    EXPECT_EQ(dc.GetBkMode(), c.boxed ? platform::BkMode::Opaque : platform::BkMode::Transparent) << c.name;
    const QColor expected = c.boxed ? boxColour : QColor(Qt::white);
    EXPECT_EQ(image.pixelColor(box.left, box.top), expected) << c.name;
    // Right and bottom lie just past the box, so its last pixel is one less in both directions.
    EXPECT_EQ(image.pixelColor(box.right - 1, box.bottom - 1), expected) << c.name;
    // Outside the box the image stays white in every case, boxed or not.
    EXPECT_EQ(image.pixelColor(box.right + 1, box.top), QColor(Qt::white)) << c.name;
  }
}

TEST_F(LabelFixture, LabelsRightOfOrBelowTheViewStartAtTheSentinel) {
  platform::Dc dc(image);
  std::string text = "ab";
  const platform::Size ext = dc.GetTextExtent(text);
  LdPoint2 p{100, -100};
  platform::Rect box;
  win->MeasureText(dc, text, p, -1, 1, box);
  // The far point converts to one pixel past the plot, not to its true distance, and the box ends
  // there. A text 12 pixels wide would start at kPlotWidth - 11.
  EXPECT_EQ(box.left, kvtest::kPlotWidth + 1 - ext.cx);
  EXPECT_EQ(box.top, kvtest::kPlotHeight + 1 - ext.cy);
}
