// The paint cycle: a picture that did not change is copied, a change of the
// data or the view redraws it, a change of the overlays only redraws them.
#include <gtest/gtest.h>

#include <QImage>

#include "../platform/dialog_test_support.h"
#include "curve_test_window.h"
#include "platform/Bitmap.h"
#include "plot/RecordFields.h"
#include "plot_test_window.h"

namespace {

using kvtest::CurveWin;

// Counts the overlay passes and draws nothing itself, so a test can tell a pass that only redrew
// overlays from one that also redrew the base picture, which Painting().BaseRedrawCount() counts
// separately.
class CountingWin : public CurveWin {
 public:
  int overlays = 0;
  std::uint16_t DrawOverlays(platform::Dc& /*dc*/) override {
    ++overlays;
    return 0;
  }
};

// Holds a window and an image of the same size, 201 by 151. The image outlives each paint, so a
// second Paint() works over what the first one left, and tests can read its pixels afterwards.
class PaintCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTestMode(true);
    win.Create();
    win.SetClientSize(kWidth, kHeight);
  }
  void Paint() {
    platform::Dc dc(screen);
    win.Paint(dc);
  }
  static constexpr int kWidth = 201;
  static constexpr int kHeight = 151;
  CountingWin win;
  QImage screen{kWidth, kHeight, platform::Bitmap::kFormat};
};

TEST_F(PaintCycle, UnchangedPictureIsCopiedNotRedrawn) {
  Paint();
  Paint();
  EXPECT_EQ(win.Painting().BaseRedrawCount(), 1);
  EXPECT_EQ(win.overlays, 1);
}

TEST_F(PaintCycle, ViewChangeRedrawsWithoutARepaintCode) {
  Paint();
  // No EvRepaint comes between the two paints, so the second redraw shows that painting itself
  // notices the changed view.
  win.SetViewCentre(1, 1, 5);
  Paint();
  EXPECT_EQ(win.Painting().BaseRedrawCount(), 2);
}

TEST_F(PaintCycle, RepaintCodesRedrawOnlyWhatTheyName) {
  Paint();
  // Code 3 raises only the overlay count, from 1 to 2. Code 1 below raises both, the base to 2 and
  // the overlays to 3.
  win.EvRepaint(3);  // overlays only
  Paint();
  EXPECT_EQ(win.Painting().BaseRedrawCount(), 1);
  EXPECT_EQ(win.overlays, 2);
  win.EvRepaint(1);  // the examples changed
  Paint();
  EXPECT_EQ(win.Painting().BaseRedrawCount(), 2);
  win.Grid().SetDots(false);
  win.Grid().SetStyle(15);
  win.EvRepaint(2);  // no grid that depends on the view: nothing to do
  Paint();
  EXPECT_EQ(win.Painting().BaseRedrawCount(), 2);
  EXPECT_EQ(win.overlays, 3);
  // Same code 2 as before, but style 16 makes the grid depend on the view, so the base count goes
  // from 2 to 3.
  win.Grid().SetStyle(16);
  win.EvRepaint(2);
  Paint();
  EXPECT_EQ(win.Painting().BaseRedrawCount(), 3);
}

TEST_F(PaintCycle, NothingIsPaintedWhilePrinting) {
  win.Device().SetPrinting(true);
  Paint();
  // A first paint otherwise brings this count to 1, as the tests above show; 0 means the whole
  // pass was skipped.
  EXPECT_EQ(win.Painting().BaseRedrawCount(), 0);
  win.Device().SetPrinting(false);
}

TEST_F(PaintCycle, ParameterChangeRedrawsOnlyWhenAFormulaUsesIt) {
  ASSERT_TRUE(win.AddItem(kind::Explicit, -5, 5, "", "A*x"));
  win.CompileExample(0);
  Paint();
  // Slots follow the letters, A being 1 and B being 2. The formula A*x holds no B, so the count
  // stays at 1.
  win.RedrawTraces(2);  // B: unused
  EXPECT_EQ(win.Painting().BaseRedrawCount(), 1);
  // No Paint() follows: RedrawTraces itself has to bring the count from 1 to 2.
  win.RedrawTraces(1);  // A
  EXPECT_EQ(win.Painting().BaseRedrawCount(), 2);
  EXPECT_FALSE(win.Painting().FastRedraw());
}

TEST_F(PaintCycle, ImplicitTracesAreKeptOnlyByAFamilyInTheLetter) {
  // Both examples get the same formula and one stored trace each, so the sweep set on example 0
  // alone explains any difference after the reset.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(win.AddItem(kind::Implicit, -1, 1, "", "", "x^2+y^2-A"));
    win.Example(i).defList.emplace_back();
  }
  win.Example(0).sweepOn = 1;
  win.Example(0).sweepSlot = 1;
  // Slot 1 is A, the letter example 0 sweeps, so its trace stays. Example 1 uses A without
  // sweeping it: its trace goes and its seed search is switched on.
  win.ResetImplicitTraces(1);
  EXPECT_EQ(win.Example(0).defList.size(), 1u);
  EXPECT_TRUE(win.Example(1).defList.empty());
  EXPECT_EQ(SeedTraceFields(win.Example(1)).SeedSearch(), 1);
}

TEST_F(PaintCycle, PlotPixelOutsideTheViewDrawsNothing) {
  QImage image(kWidth, kHeight, platform::Bitmap::kFormat);
  image.fill(Qt::white);
  platform::Dc dc(image);
  win.SetupView();
  EXPECT_FALSE(win.PlotPixel(dc, LdPoint2{100, 100}, 1, 0));
  EXPECT_TRUE(win.PlotPixel(dc, LdPoint2{0, 0}, 1, 0));
}

TEST_F(PaintCycle, GrabbedPictureShowsTheParabolaWhereTheViewPutsIt) {
  kvtest::StrictScript script;
  // The script has to exist before the command runs, since it answers the dialog which that
  // command opens.
  script.Expect("EQUA201").SetText(212, "x^2").Press(1);
  ASSERT_TRUE(win.Command(kvtest::kCmExplicit));
  // An axis is dark too, and would pass for the curve near y = 0.
  win.Axes().SetShown(false);
  win.EvRepaint(1);
  Paint();
  // Dark pixels at (x, x^2) for a few x, none at (x, -x^2).
  auto dark = [&](long double x, long double y) {
    // The search covers the 3 by 3 pixels around the point, which allows for one pixel of
    // rounding; hence the margin of one pixel required on each side.
    const int px = win.WorldToPixelX(x), py = win.WorldToPixelY(y);
    EXPECT_TRUE(px > 0 && py > 0 && px + 1 < kWidth && py + 1 < kHeight);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (qGray(screen.pixel(px + dx, py + dy)) < 128) return true;
    return false;
  };
  for (long double x : {-1.5L, -1.0L, 0.0L, 0.5L, 1.5L}) {
    EXPECT_TRUE(dark(x, x * x)) << static_cast<double>(x);
    // At x = 0 the mirrored point is the vertex itself, which is dark.
    if (x != 0) {
      EXPECT_FALSE(dark(x, -x * x)) << static_cast<double>(x);
    }
  }
}

}  // namespace

namespace {

TEST(PlotText, CoordinatesInTheWindowFormat) {
  kvtest::PlotWin win;
  const std::string a = win.FormatNumber(1.5L), b = win.FormatNumber(2.0L);
  EXPECT_EQ(win.FormatCoordinates(1.5L, 2, '(', ')'), "(" + a + ", " + b + ")");
  // With 0 for both brackets the comma goes as well, leaving one blank between the numbers.
  EXPECT_EQ(win.FormatCoordinates(1.5L, 2, 0, 0), a + " " + b);
  win.Interp().complexMode = true;
  // In complex mode the brackets passed in are not used, and the sign becomes the operator: -2 is
  // written as " - " and the text of 2, not as " + -2".
  EXPECT_EQ(win.FormatCoordinates(1.5L, -2, '(', ')'), a + " - " + b + "i");
  EXPECT_EQ(win.FormatCoordinates(1.5L, 2, '(', ')'), a + " + " + b + "i");
}

TEST(PlotText, ADocumentWithoutExamplesIsNotWorthSaving) {
  kvtest::PlotWin win;
  win.Document().SetModified(true);
  // The flag alone does not count; it takes both the flag and at least one example.
  EXPECT_FALSE(win.IsModified());
  win.AddItem(kind::Explicit, 0, 1, "", "x");
  EXPECT_TRUE(win.IsModified());
  win.Document().SetModified(false);
  EXPECT_FALSE(win.IsModified());
}

TEST_F(PaintCycle, ArrowEndsInAHeadAtItsTip) {
  QImage image(kWidth, kHeight, platform::Bitmap::kFormat);
  image.fill(Qt::white);
  platform::Dc dc(image);
  win.SetupView();
  win.Axes().SetSolidArrows(true);
  win.DrawArrow(dc, LdPoint2{-3, 0}, LdPoint2{3, 0}, GridLineStyle{24, 1, 0});
  auto darkAt = [&](long double x, long double y) {
    return image.pixel(win.WorldToPixelX(x), win.WorldToPixelY(y)) != qRgb(255, 255, 255);
  };
  EXPECT_TRUE(darkAt(0, 0));
  // The head is wider than the shaft just before the tip.
  const long double back = 3 - win.Metrics().ArrowLength() / 2;
  const int px = win.WorldToPixelX(back), py = win.WorldToPixelY(0);
  int height = 0;
  // Counts the marked pixels in a column of 21 centred on the shaft, half an arrow length before
  // the tip. A bare shaft one pixel thick would give 1.
  for (int dy = -10; dy <= 10; ++dy) height += image.pixel(px, py + dy) != qRgb(255, 255, 255) ? 1 : 0;
  EXPECT_GT(height, 1);
}

}  // namespace
