// The construction tools in the 2D curve window: their commands, the
// derived copies following an edit of their source, and the region layers
// (shadings and dotted inequality regions) under the axes.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>

#include "platform/Bitmap.h"
#include "platform/Dc.h"
#include "platform/DcRecorder.h"
#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d_test_window.h"
#include "tools/TCombineDlg.h"
#include "tools/TEvolDlg.h"
#include "tools/TRoulDlg.h"
#include "tools/TShadeDlg.h"
#include "tools/TTransformDlg.h"

namespace {

using kvtest::Plot2DWin;

// Keeps each pixel set through the Dc in call order and drops its colour, so the dot tests below
// can look at positions without an image.
struct Pixels : platform::DcRecorder {
  std::vector<platform::Point> points;
  void SetPixel(platform::Point p, platform::ColorRef) override { points.push_back(p); }
};

long double Value(Plot2DWin& w, int i, int slot, long double x, long double y = 0) { return w.AtPoint(i, slot, x, y); }

// Edits the source's formula as the equation dialog does.
void Edit(Plot2DWin& w, std::int16_t i, int text, const std::string& formula) {
  // The compile comes between the new text and the recompute, so that the copies are derived from
  // a source whose text and compiled formula agree.
  w.Example(i).SetText(text, formula);
  w.CompileExample(i);
  w.RecomputeDependents(i);
}

}  // namespace

// Starts from an empty document, where the six commands are gray, and adds one kind at a time to
// see which tools each kind brings in.
TEST(ConstructCommands, GrayWithoutTheirKindsAndOneDialogEach) {
  Plot2DWin w;
  for (int id : {kCmReflect, kCmRotate, kCmTranslate, kCmCycloids, kCmEvolute, kCmShade})
    EXPECT_FALSE(w.IsCommandEnabled(id)) << id;
  w.Add(kind::Polar, {"", "", "1"}, 0, 6);
  EXPECT_TRUE(w.IsCommandEnabled(kCmReflect));
  EXPECT_FALSE(w.IsCommandEnabled(kCmTranslate));  // a polar curve cannot be moved
  EXPECT_TRUE(w.IsCommandEnabled(kCmEvolute));
  EXPECT_FALSE(w.IsCommandEnabled(kCmShade));
  // Record 1, the first explicit curve, is what the shading and the translation were waiting for;
  // it is deleted again further down.
  w.Add(kind::Explicit, {"", "x"});
  EXPECT_TRUE(w.IsCommandEnabled(kCmShade));
  EXPECT_TRUE(w.IsCommandEnabled(kCmTranslate));

  ASSERT_TRUE(w.Command(kCmEvolute));
  TEvolDlg* first = w.EvoluteDialog();
  ASSERT_NE(first, nullptr);
  // The second command must come back to the dialog already open, so the pointers are compared and
  // not just the dialog's presence.
  ASSERT_TRUE(w.Command(kCmEvolute));
  EXPECT_EQ(w.EvoluteDialog(), first);
  EXPECT_TRUE(first->IsVisible());
  for (int id : {kCmReflect, kCmRotate, kCmTranslate, kCmCycloids, kCmShade}) ASSERT_TRUE(w.Command(id)) << id;
  EXPECT_NE(w.ShadeDialog(), nullptr);

  // Without explicit curves the shading dialog goes; the evolute's stays
  // while the polar curve is there.
  w.DeleteItems({1});
  // The shading dialog loses its last usable curve with record 1, while record 0, the polar curve,
  // still serves the evolute and reflection tools.
  w.RefreshToolDialogs(false);
  EXPECT_EQ(w.ShadeDialog(), nullptr);
  EXPECT_NE(w.EvoluteDialog(), nullptr);
  EXPECT_NE(w.ReflectDialog(), nullptr);
  // Unlike the refresh, this closes dialogs whose curves are still in the document.
  w.CloseToolDialogs(true);
  EXPECT_EQ(w.EvoluteDialog(), nullptr);
  EXPECT_EQ(w.ReflectDialog(), nullptr);
}

TEST(ConstructCommands, TheCombinationCommandOpensTheCombinationDialog) {
  Plot2DWin w;
  w.Add(kind::Explicit, {"", "x"});
  w.Add(kind::Explicit, {"", "x^2"});
  ASSERT_TRUE(w.Command(750));
  // The cast gives null both for an empty slot and for a dialog of another type, so the one
  // assertion below covers both.
  auto* d = dynamic_cast<TCombineDlg*>(w.ToolDialog(ToolDialogSlot::Combination));
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->Press(TCombineDlg::kCmSum));
  // LastUsed is an index, not a count: x and x^2 are records 0 and 1, so their sum is record 2.
  EXPECT_EQ(w.Inventory().LastUsed(), 2);
  EXPECT_EQ(d->ComboCount(TComboDlg::kComboId), 3);  // refilled with the new record
}

// Makes one copy of each sort while the source is x^2, then edits the source to x^3 and evaluates
// the copies without touching them again.
TEST(DerivedCopies, FollowAnEditOfTheirSource) {
  Plot2DWin w(false);
  const auto s = w.Add(kind::Explicit, {"", "x^2"});
  const auto g = w.Add(kind::Explicit, {"", "1"});
  // The new record's index is read from LastUsed straight after each step, before the next one
  // adds another record.
  w.ApplyTransform({static_cast<std::int16_t>(s), -1}, TPlotAWin::kCodeReflectX, "", "", "");
  const auto reflected = w.Inventory().LastUsed();
  // A quarter turn about the origin; angle and centre are passed as formula texts, so "pi/2" is
  // allowed.
  w.ApplyTransform({static_cast<std::int16_t>(s), -1}, TPlotAWin::kCodeRotate, "pi/2", "0", "0");
  const auto rotated = w.Inventory().LastUsed();
  w.ApplyTransform({static_cast<std::int16_t>(s), -1}, TPlotAWin::kCodeTranslate, "1", "0", "0");
  const auto moved = w.Inventory().LastUsed();
  ASSERT_EQ(w.AddEvoluteRecord(s), 0);
  const auto evolute = w.Inventory().LastUsed();
  ASSERT_EQ(w.AddRouletteRecord(s, true, 0, 0, 1, 1, 1), 0);
  const auto roulette = w.Inventory().LastUsed();
  const auto sum = TCombineDlg::AddCombination(w, TCombineDlg::kCodeSum, s, g);
  ASSERT_GE(sum, 0);
  // A copy of a copy follows through the chain.
  w.ApplyTransform({reflected, -1}, TPlotAWin::kCodeReflectY, "", "", "");
  const auto twice = w.Inventory().LastUsed();

  // Most checks use points where the two formulas differ: at 2 the old source gives 4 and the new
  // one 8.
  Edit(w, s, TextY, "x^3");
  EXPECT_NEAR(static_cast<double>(Value(w, reflected, TreeY, 2)), -8, 1e-15);
  EXPECT_NEAR(static_cast<double>(Value(w, rotated, TreeX, 2)), -8, 1e-15);  // (t, t^3) -> (-t^3, t)
  EXPECT_NEAR(static_cast<double>(Value(w, rotated, TreeY, 2)), 2, 1e-15);
  // Moved right by 1, the copy at 3 shows the source at 2: 2^3 = 8.
  EXPECT_NEAR(static_cast<double>(Value(w, moved, TreeY, 3)), 8, 1e-15);
  // The roulette record carries its base curve and that curve's slope: at 2 they are 2^3 = 8 and 3
  // * 2^2 = 12.
  EXPECT_NEAR(static_cast<double>(Value(w, roulette, TreeY, 2)), 8, 1e-15);
  EXPECT_NEAR(static_cast<double>(Value(w, roulette, TreeDy, 2)), 12, 1e-15);
  EXPECT_NEAR(static_cast<double>(Value(w, sum, TreeY, 2)), 9, 1e-15);
  // Mirrored in both axes the curve is -(-x)^3, which at -2 is -(2^3) = -8.
  EXPECT_NEAR(static_cast<double>(Value(w, twice, TreeY, -2)), -8, 1e-15);
  // y = x^3 at 1: y' = 3, y'' = 6; centre (1 - 3 * 10 / 6, 1 + 10 / 6).
  EXPECT_NEAR(static_cast<double>(Value(w, evolute, TreeX, 1)), 1 - 5, 1e-14);
  // This coordinate tells the edit apart: x^2 also has its centre at x = -4 there, but at y = 3.5
  // instead of 1 + 10/6.
  EXPECT_NEAR(static_cast<double>(Value(w, evolute, TreeY, 1)), 1 + 10.0 / 6, 1e-14);
}

TEST(DerivedCopies, ADocumentRecordNamingItselfAsSourceIsLeftAlone) {
  Plot2DWin w(false);
  const auto s = w.Add(kind::Explicit, {"", "x^2"});
  w.ApplyTransform({static_cast<std::int16_t>(s), -1}, TPlotAWin::kCodeReflectX, "", "", "");
  ASSERT_EQ(w.AddEvoluteRecord(s), 0);
  // These are the reflection and the evolute, added in that order right behind the source.
  for (std::int16_t i : {static_cast<std::int16_t>(s + 1), static_cast<std::int16_t>(s + 2)}) {
    w.Example(i).parentA = i;
    // The recomputer is looked up by the record's derivation code and called directly; it must
    // refuse with false when the parent is the record itself.
    EXPECT_FALSE(FindRecomputer(w.Example(i).derivation)(w, i)) << i;
  }
  w.RecomputeDependents(-1);  // and the walk over a whole document survives it
}

// ------------------------------------------------------------ region layers

namespace {

// Three regions that hold everywhere, shown each in its own phase.
std::int16_t AddRegion(Plot2DWin& w) {
  // The constant 1 is above 0 at any point, so the dots depend on the phase alone and not on a
  // region's border.
  const auto i = w.Add(kind::Implicit, {"", "", "1"});
  w.Example(i).aux[0] = 1;  // F > 0 is the region
  return static_cast<std::int16_t>(i);
}

// Gives the smallest x and the smallest y, each taken on its own, which together are the phase of
// the dot grid; no single dot needs to have both.
platform::Point FirstDot(Plot2DWin& w, std::int16_t i, int ordinal) {
  Pixels rec;
  platform::Dc dc(rec, platform::ScreenCaps());
  w.DotRegion(dc, i, ordinal);
  // EXPECT and not ASSERT, as a fatal assertion cannot stand in a function that returns a value;
  // with no dots the huge start value is returned and fails the caller's comparison.
  EXPECT_FALSE(rec.points.empty());
  platform::Point p{1 << 20, 1 << 20};
  for (const auto& q : rec.points) p = {std::min(p.x, q.x), std::min(p.y, q.y)};
  return p;
}

}  // namespace

TEST(RegionLayers, EachRegionShownApartHasItsOwnPhase) {
  Plot2DWin w(false);
  w.SetClientSize(60, 40);
  const auto a = AddRegion(w);
  // Ordinals 0 to 3 have four different offsets, and 9, beyond them, falls back to that of 0.
  const struct { int ordinal, x, y; } cases[] = {{0, 0, 0}, {1, 2, 1}, {2, 0, 2}, {3, 1, 0}, {9, 0, 0}};
  for (const auto& c : cases) {
    const platform::Point p = FirstDot(w, a, c.ordinal);
    EXPECT_EQ(p.x, c.x) << c.ordinal;
    EXPECT_EQ(p.y, c.y) << c.ordinal;
  }
  // Mode 2 walks the regions in index order with their ordinals.
  AddRegion(w);
  // Takes index 2 without taking an ordinal: the region behind it, record 3, is still the third
  // one and gets phase (0, 2). Counting plain records too would give it ordinal 3 and a dot at (1,
  // 0).
  w.Add(kind::Implicit, {"", "", "x"});  // not a region
  AddRegion(w);
  w.Regions().SetDisplayMode(2);
  Pixels rec;
  platform::Dc dc(rec, platform::ScreenCaps());
  w.DrawRegionDots(dc);
  const auto has = [&](int x, int y) {
    return std::find_if(rec.points.begin(), rec.points.end(),
                        [&](const platform::Point& p) { return p.x == x && p.y == y; }) != rec.points.end();
  };
  EXPECT_TRUE(has(0, 0));
  EXPECT_TRUE(has(2, 1));
  EXPECT_TRUE(has(0, 2));
  EXPECT_FALSE(has(1, 0));  // no fourth phase
}

TEST(RegionLayers, TheIntersectionDotsOnlyWhereEveryRegionHolds) {
  Plot2DWin w(false);
  w.SetClientSize(60, 40);
  w.SetViewCentre(0, 0, 5);
  // With no region in the document the condition "every region holds" has nothing to fail on; the
  // result must be no dots, not a full screen of them.
  Pixels none;
  {
    platform::Dc dc(none, platform::ScreenCaps());
    w.DotRegionIntersection(dc);
  }
  EXPECT_TRUE(none.points.empty());
  const auto left = w.Add(kind::Implicit, {"", "", "x"});
  // The sign in aux[0] picks the side of F = 0, so the two regions meet in the upper left quarter
  // of the view.
  w.Example(left).aux[0] = -1;  // x < 0
  const auto upper = w.Add(kind::Implicit, {"", "", "y"});
  w.Example(upper).aux[0] = 1;  // y > 0
  Pixels rec;
  platform::Dc dc(rec, platform::ScreenCaps());
  w.DotRegionIntersection(dc);
  // Without a dot the loop below would pass having checked nothing.
  ASSERT_FALSE(rec.points.empty());
  for (const auto& p : rec.points) {
    EXPECT_LE(w.PixelToWorldX(p.x), 0);
    EXPECT_GE(w.PixelToWorldY(p.y), 0);
  }
}

TEST(RegionLayers, AShadeBoundTiedToAParameterFollowsIt) {
  Plot2DWin w(false);
  const auto f = w.Add(kind::Explicit, {"", "x"});
  ShadeRec s;
  s.first = static_cast<std::uint16_t>(f);
  s.limited = 1;
  s.left = 0;
  s.right = 2;
  s.style = ShadeRec::MakeStyle(3, 2, 0);  // left end on B
  // The list holds its own copy of s, which is why the checks below read the stored shade and not
  // s.
  w.Regions().Shades().push_back(s);
  w.Interp().SetVariable(2, 1.25L);
  Pixels rec;
  platform::Dc dc(rec, platform::ScreenCaps());
  // Drawing is what brings the bound up to date: the left end goes from 0 to the variable's 1.25,
  // while the untied right end stays 2.
  w.DrawShades(dc);
  EXPECT_EQ(w.Regions().Shades()[0].left, 1.25L);
  EXPECT_EQ(w.Regions().Shades()[0].right, 2);
}

TEST(RegionLayers, XorFillTakesOverlapsBackWhileOpaqueKeepsThem) {
  struct Case {
    std::uint16_t mode;
    bool fill;
    // Read for filled shades alone; the dotted case has its own check.
    bool overlapIsBackground;
  };
  const Case cases[] = {{893, true, true}, {891, true, false}, {893, false, false}};
  for (const Case& c : cases) {
    Plot2DWin w(false);
    w.SetClientSize(60, 40);
    w.SetViewCentre(0, 0, 5);
    const auto f = w.Add(kind::Explicit, {"", "-100"});
    ShadeRec s;
    s.first = static_cast<std::uint16_t>(f);
    // The same shade twice makes all of its area an overlap: in mode 893 the second fill undoes
    // the first, in mode 891 it leaves the colour standing.
    w.Regions().Shades() = {s, s};
    w.Options().SetDrawingMode(c.mode);
    w.Regions().SetFill(c.fill);
    QImage image(60, 40, platform::Bitmap::kFormat);
    image.fill(Qt::white);
    {
      // The inner block ends the Dc before the image's pixels are read.
      platform::Dc dc(image);
      w.DrawShades(dc);
    }
    const bool background = image.pixel(30, 20) == QColor(Qt::white).rgb();
    // A fill must cover the one pixel at the centre, but dots leave gaps, so for them it is enough
    // that one pixel of a 3 by 3 block is inked.
    if (c.fill)
      EXPECT_EQ(background, c.overlapIsBackground) << c.mode;
    else
      EXPECT_FALSE(image.pixel(30, 20) == QColor(Qt::white).rgb() && image.pixel(31, 21) == QColor(Qt::white).rgb() &&
                   image.pixel(30, 21) == QColor(Qt::white).rgb() && image.pixel(31, 20) == QColor(Qt::white).rgb() &&
                   image.pixel(32, 20) == QColor(Qt::white).rgb() && image.pixel(32, 21) == QColor(Qt::white).rgb() &&
                   image.pixel(30, 22) == QColor(Qt::white).rgb() && image.pixel(31, 22) == QColor(Qt::white).rgb() &&
                   image.pixel(32, 22) == QColor(Qt::white).rgb())
          << "dots drawn";
  }
}
