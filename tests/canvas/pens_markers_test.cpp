// Pens from pen codes, point markers and world polylines.
#include <gtest/gtest.h>

#include <QImage>

#include <set>
#include <utility>

#include "canvas_test_support.h"

using kvtest::WorldWinTest;
using platform::PenStyle;

// A pen code packs the width in the upper 16 bits and the colour index in the lower ones, so
// 0x00030005 is width 3 with colour 5. The style comes from the separate second argument.
TEST_F(WorldWinTest, MakePenTakesWidthColourAndStyleFromTheCodes) {
  // Makes index 1 the background colour, which the last check of this test depends on.
  win->ColorSlot()[0] = 1;
  const platform::Pen pen = win->MakePen(0x00030005, 2);
  EXPECT_EQ(pen.style, PenStyle::Dash);
  EXPECT_EQ(pen.width, 3);
  EXPECT_EQ(pen.color, win->GetColor(5));
  // Codes 5 and 7 lie past the known styles and fall back to a solid pen, while -1 gives a null
  // pen.
  const std::pair<std::int16_t, PenStyle> styles[] = {
      {-1, PenStyle::Null},   {0, PenStyle::Solid},      {1, PenStyle::Dot},   {2, PenStyle::Dash},
      {3, PenStyle::DashDot}, {4, PenStyle::DashDotDot}, {5, PenStyle::Solid}, {7, PenStyle::Solid},
  };
  for (const auto& [code, style] : styles) EXPECT_EQ(win->MakePen(TQUIWing::PenCode(5, 1), code).style, style) << code;
  // MakePenRGB takes index and width as separate arguments; (5, 4) must give the same pen as the
  // packed 0x00040005.
  EXPECT_EQ(win->MakePenRGB(5, 4, 0), win->MakePen(0x00040005, 0));
  // The background colour index gets its contrast colour.
  EXPECT_EQ(win->MakePen(TQUIWing::PenCode(1, 1), 0).color, win->GetColor(0));
}

// While printing, the pen width setting of 2 counts on top of the code's own width of 1, which
// gives 3. Once the printer factor is switched on, a factor of 4 turns that into 12.
TEST_F(WorldWinTest, MakePenWhilePrinting) {
  win->SetPenWidth(2);
  win->Device().SetPrinting(true);
  // With PrintColor 0 an indexed colour prints as black; with 1, further down, the same index 4
  // keeps its own colour.
  win->Print().PrintSpec().PrintColor = 0;
  platform::Pen pen = win->MakePen(TQUIWing::PenCode(4, 1), 0);
  EXPECT_EQ(pen.color, platform::Rgb(0, 0, 0));
  EXPECT_EQ(pen.width, 3);
  win->Device().SetPrinterFactorOn(true);
  win->Device().SetPrinterFactor(4);
  EXPECT_EQ(win->MakePen(TQUIWing::PenCode(4, 1), 0).width, 12);
  win->Print().PrintSpec().PrintColor = 1;
  EXPECT_EQ(win->MakePen(TQUIWing::PenCode(4, 1), 0).color, win->GetColor(4));
  // Widths that wrap or explode are kept sane.
  win->Device().SetPrinterFactor(30000);
  // A width of 1000 times a factor of 30000 is 30,000,000, far beyond 16 bits, so the result has
  // to be clamped to 0..kMaxPenWidth after scaling.
  EXPECT_GE(win->MakePen(TQUIWing::PenCode(4, 1000), 0).width, 0);
  EXPECT_LE(win->MakePen(TQUIWing::PenCode(4, 1000), 0).width, TQUIWing::kMaxPenWidth);
  EXPECT_GE(win->MakeStylePen(0, -5, PenStyle::Solid).width, 0);
  win->Device().SetPrinterFactorOn(false);
  win->Device().SetPrinterFactor(1);
  win->Device().SetPrinting(false);
}

TEST_F(WorldWinTest, MarkerPixelSizeFollowsTheResolution) {
  QImage image(10, 10, QImage::Format_RGB32);
  // The caps are given as pixels across and down, then the size in millimetres, then pixels per
  // inch.
  platform::Dc dc(image, platform::DeviceCaps{1024, 768, 271, 203, 96, 96});
  EXPECT_EQ(win->MarkerPixelSize(dc, 2), 2);
  EXPECT_EQ(win->MarkerPixelSize(dc, 1), 1);
  // A marker size of 0 still gives one pixel, so a marker cannot vanish.
  EXPECT_EQ(win->MarkerPixelSize(dc, 0), 1);
  win->SetMarkerPixelSize(dc);
  EXPECT_EQ(win->Markers().PixelSize(), 2);
  platform::Dc printer(image, platform::DeviceCaps{4800, 6600, 203, 279, 600, 600});
  // The 24000 equals (2 * 2 + 1) * 4800, size 2 on a device 4800 pixels wide. The same arithmetic
  // on the 1024-pixel screen gives (5120 - 1023) / 2048 = 2.0, matching the first check.
  EXPECT_EQ(win->MarkerPixelSize(printer, 2), 11);  // (24000 - 1023) / 2048 = 11.2
}

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Draws one marker at the middle of a 40 x 40 image and returns the touched pixels as offsets from
// its centre, with negative y upwards. A pixel counts as soon as it is not pure white.
PixelSet MarkerPixels(int shape, int r) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner scope ends the Dc before the image is read back.
    platform::Dc dc(image);
    dc.SelectPen(platform::Pen::StockBlack());
    dc.SelectBrush(platform::Brush::StockBlack());
    TQUIWing::DrawMarkerAtPixel(dc, 20, 20, shape, r);
  }
  PixelSet out;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (image.pixelColor(x, y) != QColor(Qt::white)) out.insert({x - 20, y - 20});
  return out;
}

// Expected footprint with side 2r + 1: for r = 2, 25 pixels when filled and 16 for the outline.
PixelSet Square(int r, bool filled) {
  PixelSet s;
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (filled || x == -r || x == r || y == -r || y == r) s.insert({x, y});
  return s;
}

}  // namespace

TEST(Markers, Footprints) {
  EXPECT_EQ(MarkerPixels(0, 2), Square(2, true));
  EXPECT_EQ(MarkerPixels(7, 2), Square(2, false));
  PixelSet plus;
  // The loop stops at 1, not 2, because a line leaves out its end pixel: the arms cover -2..1.
  for (int k = -2; k < 2; ++k) {
    plus.insert({0, k});
    plus.insert({k, 0});
  }
  EXPECT_EQ(MarkerPixels(9, 2), plus);  // end pixels excluded
  PixelSet plusInSquare = Square(2, false);
  // Here the loop may run to 2, since the arm ends at +2 and -2 already lie on the square's
  // outline.
  for (int k = -2; k <= 2; ++k) {
    plusInSquare.insert({0, k});
    plusInSquare.insert({k, 0});
  }
  EXPECT_EQ(MarkerPixels(6, 2), plusInSquare);
  // Unlike the plus, the diagonal cross includes both ends of its strokes.
  PixelSet cross;
  for (int k = -2; k <= 2; ++k) {
    cross.insert({k, k});
    cross.insert({k, -k});
  }
  EXPECT_EQ(MarkerPixels(8, 2), cross);
  // Shape 11 stands on the point: with r = 2 it reaches 5 pixels up and has nothing directly below
  // the centre. Shape 12 is checked as its mirror image downwards.
  const PixelSet up = MarkerPixels(11, 2);
  EXPECT_TRUE(up.count({0, -5}));
  EXPECT_FALSE(up.count({0, -6}));
  EXPECT_FALSE(up.count({0, 1}));
  const PixelSet down = MarkerPixels(12, 2);
  EXPECT_TRUE(down.count({0, 5}));
  EXPECT_FALSE(down.count({0, -1}));
  // Filled shapes stay inside their square.
  for (int shape : {1, 2, 3, 4, 5, 10}) {
    const PixelSet s = MarkerPixels(shape, 3);
    EXPECT_FALSE(s.empty()) << shape;
    for (const auto& [x, y] : s) {
      EXPECT_LE(std::abs(x), 3) << shape;
      EXPECT_LE(std::abs(y), 3) << shape;
    }
  }
  EXPECT_TRUE(MarkerPixels(2, 3).count({0, -3}));  // apex of the upward triangle
  EXPECT_TRUE(MarkerPixels(3, 3).count({0, 3}));
  // Shape numbers on either side of the known range draw nothing.
  EXPECT_TRUE(MarkerPixels(13, 2).empty());
  EXPECT_TRUE(MarkerPixels(-1, 2).empty());
}

// The last argument is the index of the last point, so 5 goes with six flags and yields six marks.
// A flagged point gets -1; unflagged ones alternate 0, 1, starting again at 0 after a flagged
// point, as the second case shows. The marks vector is reused, so old contents must be replaced.
TEST(PolylineRunMarks, AlternateAlongNonSolidRuns) {
  const std::uint8_t flags[] = {1, 0, 0, 0, 0, 1};
  std::vector<std::int32_t> marks;
  TQUIWing::PolylineRunMarks(marks, flags, 5);
  EXPECT_EQ(marks, (std::vector<std::int32_t>{-1, 0, 1, 0, 1, -1}));
  const std::uint8_t open[] = {0, 0, 1, 0};
  TQUIWing::PolylineRunMarks(marks, open, 3);
  EXPECT_EQ(marks, (std::vector<std::int32_t>{0, 1, -1, 0}));
}

namespace {

// Which segments a polyline along y = 0 draws, by the pixel at each segment's middle.
std::vector<bool> DrawnSegments(TQUIWing& win, const std::vector<std::uint8_t>& flags, int mode) {
  // Flags belong to points, so n + 1 flags describe n segments.
  const int n = static_cast<int>(flags.size()) - 1;
  std::vector<LdPoint2> points;
  for (int i = 0; i <= n; ++i) points.push_back({-4.0L + i, 0});
  QImage image(kvtest::kPlotWidth, kvtest::kPlotHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    platform::Dc dc(image);
    dc.SelectPen(platform::Pen::StockBlack());
    win.DrawWorldPolyline(dc, points.data(), flags.data(), n, mode);
  }
  std::vector<bool> drawn;
  for (int i = 1; i <= n; ++i) {
    // Segment i joins points i - 1 and i; for i = 1 the sample is taken at -4 + 1 - 0.5 = -3.5.
    const int x = win.WorldToPixelX(-4.0L + i - 0.5L);
    // Relies on the fixture's view placing y = 0 on pixel row 200.
    drawn.push_back(image.pixelColor(x, 200) == QColor(Qt::black));
  }
  return drawn;
}

}  // namespace

// Mode 0 ignores the flags, mode 1 dashes the unflagged stretch and mode 2 leaves it out. The
// flags here have the run marks -1, 0, 1, 0, 1, -1, and the segments drawn in mode 1 are those
// going from a 0 to a 1: the second and the fourth.
TEST_F(WorldWinTest, PolylineModesDrawSolidAndDashedStretches) {
  const std::vector<std::uint8_t> flags{1, 0, 0, 0, 0, 1};
  EXPECT_EQ(DrawnSegments(*win, flags, 0), (std::vector<bool>{true, true, true, true, true}));
  EXPECT_EQ(DrawnSegments(*win, flags, 1), (std::vector<bool>{false, true, false, true, false}));
  EXPECT_EQ(DrawnSegments(*win, flags, 2), (std::vector<bool>{false, false, false, false, false}));
  const std::vector<std::uint8_t> solid{1, 1, 1, 1};
  EXPECT_EQ(DrawnSegments(*win, solid, 1), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(DrawnSegments(*win, solid, 2), (std::vector<bool>{true, true, true}));
  // A single point means n = 0, which must be accepted and draw nothing.
  EXPECT_EQ(DrawnSegments(*win, {1}, 0), (std::vector<bool>{}));
}

// Result 17 means refused and 0 means stored. A refused code leaves both the switch and the
// earlier character as they were, which is why 45 survives the attempt with 300.
TEST_F(WorldWinTest, LabelCharacterCodesOutsideTheRangeAreRefused) {
  EXPECT_EQ(win->ApplyMinusSignCode(true, 31), 17);
  EXPECT_EQ(win->ApplyMinusSignCode(true, 256), 17);
  EXPECT_FALSE(win->Labels().MinusSignOn());
  EXPECT_EQ(win->ApplyMinusSignCode(true, 45), 0);
  EXPECT_TRUE(win->Labels().MinusSignOn());
  EXPECT_EQ(win->Labels().MinusChar(), 45);
  EXPECT_EQ(win->ApplyMinusSignCode(true, 300), 17);
  EXPECT_TRUE(win->Labels().MinusSignOn());
  EXPECT_EQ(win->Labels().MinusChar(), 45);
  win->ApplyMinusSignCode(false, 0);
  EXPECT_FALSE(win->Labels().MinusSignOn());
  EXPECT_EQ(win->ApplyPiCharCode(31), 17);
  EXPECT_EQ(win->Labels().PiChar(), 112);
  EXPECT_EQ(win->ApplyPiCharCode(200), 0);
  EXPECT_EQ(win->Labels().PiChar(), 200);
}

// Button 1 accepts and button 2 cancels. The script must be filled before Command, because the
// dialog runs inside that call.
TEST_F(WorldWinTest, MinusSignDialogSetsRefusesAndCancels) {
  kvtest::StrictScript script;
  script.Expect("ONEINPUT").SetText(211, "45").Press(1);
  win->Command(92);
  EXPECT_TRUE(win->Labels().MinusSignOn());
  EXPECT_EQ(win->Labels().MinusChar(), 45);
  script.Expect("ONEINPUT").SetText(211, "256").Press(1);
  win->Command(92);
  EXPECT_EQ(win->Labels().MinusChar(), 45);
  const auto messages = platform::MessageLog::Take();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("fuera de l"), std::string::npos);
  // Cancelling does more than close the dialog here: it switches the minus sign off.
  script.Expect("ONEINPUT").Press(2);
  win->Command(92);
  EXPECT_FALSE(win->Labels().MinusSignOn());
}

// A refused code keeps the old one, as 960 does here, and cancelling also keeps the stored code,
// unlike in the minus sign dialog.
TEST_F(WorldWinTest, PiSymbolDialogStoresTheCode) {
  kvtest::StrictScript script;
  script.Expect("ONEINPUT").ExpectText(211, "112").SetText(211, "960").Press(1);
  win->Command(73);
  EXPECT_EQ(win->Labels().PiChar(), 112);
  script.Expect("ONEINPUT").SetText(211, "80").Press(1);
  win->Command(73);
  EXPECT_EQ(win->Labels().PiChar(), 80);
  script.Expect("ONEINPUT").Press(2);
  win->Command(73);
  EXPECT_EQ(win->Labels().PiChar(), 80);
}
