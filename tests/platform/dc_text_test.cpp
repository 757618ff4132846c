/*
 * Pins how text is measured and placed: extents, ascent and descent, alignment, rotation,
 * character sets and the update of the current position. The font must be selected before
 * measuring or drawing, since extents and metrics describe the selected font. Placement tests
 * paint an opaque background, so the whole text box becomes ink and its bounds can be compared
 * with the measured extent. Several expected values depend on the metrics of the installed fonts.
 */
#include <gtest/gtest.h>

#include "dc_test_support.h"
#include "platform/FontMap.h"

using namespace platform;
using namespace dctest;

namespace {

// A negative height gives the em size in pixels, a positive one the height of the whole cell.
// Fields not set here keep the defaults of LogFont.
LogFont Font(const char* face, int height) {
  LogFont f;
  f.height = height;
  f.SetFaceName(face);
  return f;
}

// Bounding box of the ink in the image, or an empty rect.
Rect InkBox(const QImage& image) {
  // The box starts inverted so that the first ink pixel sets all four sides. Right and bottom are
  // exclusive, hence the + 1 below; with no ink the box stays inverted.
  Rect box{image.width(), image.height(), -1, -1};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (PixelAt(image, x, y) != kWhite) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

TEST(DcText, ExtentsArePositiveAndGrowWithTheHeight) {
  QImage image = WhiteCanvas(10, 10);
  Dc dc(image);
  Size previous{0, 0};
  // The heights must run from small to large, because each extent is compared with the one before
  // it.
  for (int height : {-8, -12, -16, -24, -40}) {
    dc.SelectFont(Font("Arial", height));
    const Size s = dc.GetTextExtent("Hola mundo");
    EXPECT_GT(s.cx, previous.cx) << height;
    EXPECT_GT(s.cy, previous.cy) << height;
    // The cell holds ascent and descent, so it is at least as high as the em.
    EXPECT_GE(s.cy, -height);
    previous = s;
  }
  EXPECT_EQ(dc.GetTextExtent("").cx, 0);
}

TEST(DcText, ExtentsDifferBetweenFacesAndMatchTheMetricsOfTheClassicFaces) {
  QImage image = WhiteCanvas(10, 10);
  Dc dc(image);
  dc.SelectFont(Font("Courier New", -20));
  // Ten characters at 0.6 of a 20 pixel em give 10 * 12 = 120, the width expected at the end.
  const Size mono = dc.GetTextExtent("iiiiiiiiii");
  EXPECT_EQ(mono.cx, dc.GetTextExtent("MMMMMMMMMM").cx) << "fixed pitch";
  dc.SelectFont(Font("Arial", -20));
  const Size sans = dc.GetTextExtent("iiiiiiiiii");
  dc.SelectFont(Font("Times New Roman", -20));
  const Size serif = dc.GetTextExtent("iiiiiiiiii");
  EXPECT_NE(mono.cx, sans.cx);
  EXPECT_NE(sans.cx, serif.cx);
  // Liberation Mono advances are 0.6 em, as Courier New's.
  EXPECT_EQ(mono.cx, 120);
}

TEST(DcText, ExtentsAreTheSameOnEveryBackEnd) {
  QImage image = WhiteCanvas(10, 10);
  Dc onImage(image);
  DcRecorder sink;
  // This Dc has a recorder and default device capabilities instead of an image; equal results show
  // that measuring does not depend on the target.
  Dc recordOnly(sink, DeviceCaps{});
  const LogFont f = Font("Times New Roman", -17);
  onImage.SelectFont(f);
  recordOnly.SelectFont(f);
  EXPECT_EQ(onImage.GetTextExtent("Área = 3,14"), recordOnly.GetTextExtent("Área = 3,14"));
  EXPECT_EQ(onImage.GetTextMetrics().ascent, recordOnly.GetTextMetrics().ascent);
}

TEST(DcText, AlignmentPlacesTheTextBoxAroundThePoint) {
  const LogFont font = Font("Arial", -20);
  const char* text = "Eje";
  const struct {
    unsigned align;
    const char* name;
  } cases[] = {
      {TextAlign::kLeft | TextAlign::kTop, "left top"},
      {TextAlign::kRight | TextAlign::kTop, "right top"},
      {TextAlign::kCenter | TextAlign::kTop, "centre top"},
      {TextAlign::kLeft | TextAlign::kBottom, "left bottom"},
      {TextAlign::kLeft | TextAlign::kBaseline, "left baseline"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The canvas leaves room on all sides of (100,50), as a box cut off at the border would
    // measure too small.
    QImage image = WhiteCanvas(200, 100);
    Dc dc(image);
    dc.SelectFont(font);
    dc.SetBkMode(BkMode::Opaque);
    dc.SetBkColor(kRed);  // the opaque box shows the text box exactly
    dc.SetTextAlign(c.align);
    dc.TextOut(100, 50, text);
    const Size ext = dc.GetTextExtent(text);
    const int ascent = dc.GetTextMetrics().ascent;
    const Rect box = InkBox(image);
    EXPECT_EQ(box.Width(), ext.cx);
    EXPECT_EQ(box.Height(), ext.cy);
    const int h = c.align & TextAlign::kHorizontalMask;
    const int v = c.align & TextAlign::kVerticalMask;
    // Centring uses integer division: an extent of 31 starts the box at 100 - 15 = 85.
    EXPECT_EQ(box.left, h == TextAlign::kRight ? 100 - ext.cx : h == TextAlign::kCenter ? 100 - ext.cx / 2 : 100);
    // With baseline alignment y = 50 is the baseline, so the box starts one ascent above it.
    EXPECT_EQ(box.top, v == TextAlign::kBottom ? 50 - ext.cy : v == TextAlign::kBaseline ? 50 - ascent : 50);
  }
}

TEST(DcText, TransparentModeDrawsOnlyGlyphsInTheTextColour) {
  QImage image = WhiteCanvas(100, 40);
  Dc dc(image);
  dc.SelectFont(Font("Arial", -20));
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(Rgb(0, 0, 255));
  dc.TextOut(5, 5, "I");
  const Rect box = InkBox(image);
  // Stops the test on a blank image, where the box has no pixels to search.
  ASSERT_GT(box.Width(), 0);
  EXPECT_LT(box.Width(), dc.GetTextExtent("I").cx + 1);
  // One pixel in the full text colour is enough, so blended pixels at glyph edges do not matter.
  bool sawBlue = false;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) sawBlue = sawBlue || PixelAt(image, x, y) == Rgb(0, 0, 255);
  EXPECT_TRUE(sawBlue);
}

// Canvas and origin are fixed, so two results differ only through the font or the text.
QImage Drawn(const LogFont& font, const char* text) {
  QImage image = WhiteCanvas(40, 40);
  Dc dc(image);
  dc.SelectFont(font);
  dc.TextOut(5, 5, text);
  return image;
}

TEST(DcText, SymbolCharsetDrawsPiAndWindows1252BytesDrawTheirLetters) {
  LogFont symbol = Font("Symbol", -20);
  symbol.charset = kSymbolCharset;
  LogFont serif = Font("Times New Roman", -20);
  EXPECT_NE(Drawn(symbol, "p"), Drawn(serif, "p")) << "p in the symbol set is pi";
  EXPECT_EQ(Drawn(symbol, "1"), Drawn(serif, "1")) << "digits stay digits";
  // Byte 150 is the en dash of Windows-1252, not a control character.
  QImage image = WhiteCanvas(10, 10);
  Dc dc(image);
  dc.SelectFont(serif);
  EXPECT_GT(dc.GetTextExtent("\x96").cx, 0);
}

TEST(DcText, EscapementTurnsTheText) {
  QImage image = WhiteCanvas(100, 100);
  Dc dc(image);
  LogFont up = Font("Arial", -16);
  // Escapement counts tenths of a degree counter-clockwise, so 900 is a quarter turn.
  up.escapement = 900;  // reads upwards
  dc.SelectFont(up);
  dc.SetBkMode(BkMode::Opaque);
  dc.SetBkColor(kBlack);
  dc.TextOut(50, 90, "Vertical");
  const Rect box = InkBox(image);
  EXPECT_GT(box.Height(), box.Width());
  // The text climbs from y = 90, and the exclusive bottom of that row is 91.
  EXPECT_LE(box.bottom, 91);
}

TEST(DcText, UpdateCpAdvancesThePosition) {
  QImage image = WhiteCanvas(100, 40);
  Dc dc(image);
  dc.SetTextAlign(TextAlign::kUpdateCp);
  dc.MoveTo(3, 4);
  dc.TextOut(0, 0, "ab");
  // The position moves right by the extent of the text from the (3,4) set by MoveTo, not from the
  // (0,0) passed to TextOut; y stays the same.
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{3 + dc.GetTextExtent("ab").cx, 4}));
}

}  // namespace

namespace {

// Pinned metrics: exports that place text by these must come out the same on
// every machine with the installed Liberation fonts.
TEST(DcText, MetricsOfTheClassicFacesArePinned) {
  const struct {
    const char* face;
    int height;
    int ascent, descent, width;
  } cases[] = {
      {"Arial", -13, 12, 3, 103},           {"Arial", -16, 15, 4, 127},       {"Times New Roman", -13, 12, 3, 95},
      {"Times New Roman", -16, 15, 4, 117}, {"Courier New", -13, 11, 4, 125}, {"Courier New", -16, 14, 5, 154},
  };
  QImage image = WhiteCanvas(4, 4);
  Dc dc(image);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.face << " " << c.height);
    dc.SelectFont(Font(c.face, c.height));
    EXPECT_EQ(dc.GetTextMetrics().ascent, c.ascent);
    EXPECT_EQ(dc.GetTextMetrics().descent, c.descent);
    // The cell height is ascent plus descent: Arial at -13 gives 12 + 3 = 15, more than the em of
    // 13.
    EXPECT_EQ(dc.GetTextExtent("Hola mundo -3,14"), (Size{c.width, c.ascent + c.descent}));
  }
}

TEST(DcText, APositiveHeightIsTheCellHeight) {
  QImage image = WhiteCanvas(4, 4);
  Dc dc(image);
  for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
    for (int height : {10, 16, 17, 40}) {
      dc.SelectFont(Font(face, height));
      const int cell = dc.GetTextMetrics().height;
      // The cell may fall short by up to two pixels but never exceed the request: 17 accepts 15 to
      // 17. By contrast, Arial at -16 has a cell of 19.
      EXPECT_LE(cell, height) << face << " " << height;
      EXPECT_GE(cell, height - 2) << face << " " << height;
    }
  }
}

}  // namespace
