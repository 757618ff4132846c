// The painted 3D picture: surfaces as patches from the farthest to the
// nearest, their colours by side and by height, the patches left out, and
// the three arrows of a window without records.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../platform/dialog_test_support.h"
#include "../support/recording.h"
#include "math/NumberFormat.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d/PatchOrder.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d_test_window.h"
#include "shell/TColWin.h"

namespace {

using kvtest::Plot3DWin;
using kvtest::Recording;

Recording Record(const std::function<void(platform::Dc&)>& draw) { return kvtest::RecordDrawing(draw); }

// A flat surface z = height over [-1, 1]^2 in n x n patches, painted.
int AddFlat(Plot3DWin& w, const std::string& height, std::int16_t n = 1) {
  const int i = w.Add3(kind::Surface, {"", "", height}, {-1, 1}, {-1, 1});
  ExmpRec& r = w.Example(i);
  GridFields(r).Set(n, n);
  SurfaceFields(r).WireFrame() = 0;
  exmp::BoxOption(r) = 1;
  w.RecomputeItem(static_cast<std::int16_t>(i));
  return i;
}

// The window's box and observer set after the records.
void Look(Plot3DWin& w, LdPoint3 low, LdPoint3 high, LdPoint3 observer = {60, 80, 60}) {
  ASSERT_TRUE(w.View3().SetBox(low, high));
  ASSERT_TRUE(w.View3().SetObserver(observer));
  w.SetupView();
}

TEST(Painter3D, FartherPatchesArePaintedFirst) {
  // Two parallel planes seen from above: the lower one is farther.
  Plot3DWin w;
  const int high = AddFlat(w, "1");
  const int low = AddFlat(w, "0");
  for (int i : {high, low}) SurfaceFields(w.Example(i)).TwoSided() = 1;
  w.Example(high).colour1 = w.Example(high).colour2 = 4;
  w.Example(low).colour1 = w.Example(low).colour2 = 9;
  Look(w, {-1, -1, 0}, {1, 1, 1});
  const Recording rec = Record([&](platform::Dc& dc) { EXPECT_EQ(w.DrawShadedPatches(dc), 0); });
  ASSERT_EQ(rec.polygons.size(), 2u);
  EXPECT_EQ(rec.polygons[0].brush, w.GetColor(9));
  EXPECT_EQ(rec.polygons[1].brush, w.GetColor(4));
  // Depths are the distances of the patches' centres from the observer.
  EXPECT_NEAR(static_cast<double>(w.Example(low).values[0]),
              static_cast<double>(LdPoint3::Distance({0, 0, 0}, {60, 80, 60})), 1e-12);
  // From below the order turns round.
  Look(w, {-1, -1, 0}, {1, 1, 1}, {60, 80, -60});
  const Recording below = Record([&](platform::Dc& dc) { w.DrawShadedPatches(dc); });
  ASSERT_EQ(below.polygons.size(), 2u);
  EXPECT_EQ(below.polygons[0].brush, w.GetColor(4));
}

TEST(Painter3D, PatchesShowTheColourOfTheSideTheObserverSees) {
  // z = 0 with x as the first parameter: its normal (B - A) x (D - A)
  // points down, so from above the back shows.
  Plot3DWin w;
  const int i = AddFlat(w, "0");
  ExmpRec& r = w.Example(i);
  SurfaceFields(r).TwoSided() = 1;
  SurfaceFields(r).FrontColour() = 6;
  SurfaceFields(r).BackColour() = 11;
  exmp::LineColour(r) = 3;
  for (const auto& [observer, fill] : {std::pair{LdPoint3{60, 80, 60}, 11}, std::pair{LdPoint3{60, 80, -60}, 6}}) {
    Look(w, {-1, -1, -1}, {1, 1, 1}, observer);
    const Recording rec = Record([&](platform::Dc& dc) { w.DrawShadedPatches(dc); });
    ASSERT_EQ(rec.polygons.size(), 1u);
    EXPECT_EQ(rec.polygons[0].brush, w.GetColor(fill)) << fill;
    EXPECT_EQ(rec.polygons[0].pen, w.GetColor(3)) << fill;
  }
  // Seen edge-on the triple product is zero: the back's colour.
  Look(w, {-1, -1, -1}, {1, 1, 1}, {60, 80, 0});
  Record([&](platform::Dc& dc) { w.DrawShadedPatches(dc); });
  EXPECT_EQ(w.Example(i).bytes[0], 0);
  // One-sided: white, outlined in the record's colour.
  SurfaceFields(w.Example(i)).TwoSided() = 0;
  const Recording plain = Record([&](platform::Dc& dc) { w.DrawShadedPatches(dc); });
  ASSERT_EQ(plain.polygons.size(), 1u);
  EXPECT_EQ(plain.polygons[0].brush, w.GetColor(1));
  EXPECT_EQ(plain.polygons[0].pen, w.GetColor(3));
}

platform::ColorRef Shaded(platform::ColorRef c, long double t) {
  auto part = [t](int v) { return static_cast<std::uint8_t>(RoundToInt(static_cast<long double>(v) * t) & 255); };
  return platform::Rgb(part(platform::RedOf(c)), part(platform::GreenOf(c)), part(platform::BlueOf(c)));
}

TEST(Painter3D, HeightShadingRunsFromFourTenthsAtTheBottomToFullColourAtTheTop) {
  struct Case {
    std::string height;
    long double t;
  } cases[] = {{"-1", 0.4L}, {"0", 0.7L}, {"1", 1.0L}};
  for (const Case& c : cases) {
    Plot3DWin w;
    const int i = AddFlat(w, c.height);
    ExmpRec& r = w.Example(i);
    exmp::LineColour(r) = 6;
    r.flags[10] = 1;  // "espectro"
    Look(w, {-1, -1, -1}, {1, 1, 1});
    const Recording rec = Record([&](platform::Dc& dc) { w.DrawShadedPatches(dc); });
    ASSERT_EQ(rec.polygons.size(), 1u);
    const platform::ColorRef fill = Shaded(w.Colors().Entry(6), patches::HeightShade(std::stold(c.height), -1, 1));
    EXPECT_NEAR(static_cast<double>(patches::HeightShade(std::stold(c.height), -1, 1)), static_cast<double>(c.t),
                1e-15)
        << c.height;
    EXPECT_EQ(rec.polygons[0].brush, fill) << c.height;
    // Without edges the outline takes the fill; with them the edge colour.
    EXPECT_EQ(rec.polygons[0].pen, fill) << c.height;
    r.flags[11] = 1;  // "cuadrícula"
    SurfaceFields(r).EdgeColour() = 2;
    const Recording edged = Record([&](platform::Dc& dc) { w.DrawShadedPatches(dc); });
    EXPECT_EQ(edged.polygons[0].pen, w.GetColor(2)) << c.height;
  }
}

TEST(Painter3D, AColourOutsideTheTableShadesTheTablesFirstEntry) {
  // A document can hold any colour number: the table is not read past its end.
  for (std::uint16_t colour : {std::uint16_t{61}, std::uint16_t{999}, std::uint16_t{65535}}) {
    Plot3DWin w;
    const int i = AddFlat(w, "1");
    exmp::LineColour(w.Example(i)) = colour;
    w.Example(i).flags[10] = 1;
    Look(w, {-1, -1, -1}, {1, 1, 1});
    const Recording rec = Record([&](platform::Dc& dc) { w.DrawShadedPatches(dc); });
    ASSERT_EQ(rec.polygons.size(), 1u);
    EXPECT_EQ(rec.polygons[0].brush, Shaded(w.Colors().Entry(0), 1.0L)) << colour;
  }
}

TEST(Painter3D, AFlatBoxShadesInFullColour) {
  Plot3DWin w;
  const int i = AddFlat(w, "0");
  exmp::LineColour(w.Example(i)) = 6;
  w.Example(i).flags[10] = 1;
  Look(w, {-1, -1, 0}, {1, 1, 0});
  const Recording rec = Record([&](platform::Dc& dc) { w.DrawShadedPatches(dc); });
  ASSERT_EQ(rec.polygons.size(), 1u);
  EXPECT_EQ(rec.polygons[0].brush, w.Colors().Entry(6));
}

TEST(Painter3D, AVertexOutsideItsRecordsBoxLeavesOutEveryPatchAtIt) {
  Plot3DWin w;
  const int i = AddFlat(w, "x*y", 2);
  ExmpRec& r = w.Example(i);
  // A view wide enough to show every vertex.
  Look(w, {-4, -4, -4}, {4, 4, 4});
  // Its own box holds it: all four patches.
  exmp::BoxOption(r) = 0;  // cut at its box
  EXPECT_EQ(Record([&](platform::Dc& dc) { w.DrawShadedPatches(dc); }).polygons.size(), 4u);
  // A box that holds every vertex but one.
  r.boxLow = {-2, -2, -2};
  r.boxHigh = {2, 2, 2};
  r.points[0].z = 3;  // vertex (0, 0): only patch (0, 0) touches it
  EXPECT_EQ(Record([&](platform::Dc& dc) { w.DrawShadedPatches(dc); }).polygons.size(), 3u);
  EXPECT_EQ(r.screenPoints[0].x, exmp::kUndefinedPixel);
  // Left out of the picture, the patch still took its place in the order.
  EXPECT_GT(r.values[0], 0.0L);
}

// z = 3xy over [-1, 1]^2 in 4 x 4 patches, given the box |x|, |y| < 2,
// |z| < 1 in its box dialog: the twelve patches at a corner of the square
// rise or fall out of it.
TEST(Painter3D, ASurfaceIsCutAtItsBoxOnlyWhenTheBoxDialogClearsItsOption) {
  Plot3DWin w;
  const int i = w.Add3(kind::Surface, {"", "", "3xy"}, {-1, 1}, {-1, 1});
  ExmpRec& r = w.Example(i);
  GridFields(r).Set(4, 4);
  SurfaceFields(r).WireFrame() = 0;
  w.RecomputeItem(static_cast<std::int16_t>(i));
  // A new record is drawn whole ("extremos del cap").
  ASSERT_NE(exmp::BoxOption(r), 0);
  EXPECT_EQ(Record([&](platform::Dc& dc) { w.DrawShadedPatches(dc); }).polygons.size(), 16u);
  const auto boxDialog = [&](int whole) {
    kvtest::StrictScript script;
    script.Expect("AUTOBOXa")
        .SetText(211, "-2")
        .SetText(212, "2")
        .SetText(213, "-2")
        .SetText(214, "2")
        .SetText(215, "-1")
        .SetText(216, "1")
        .SetCheck(272, 1)
        .SetCheck(271, whole)
        .Press(1);
    w.AutoBox(static_cast<std::int16_t>(i));
    return Record([&](platform::Dc& dc) { w.DrawShadedPatches(dc); });
  };
  // Set, the surface is drawn whole, its out-of-box parts held on the
  // box's faces.
  EXPECT_EQ(boxDialog(1).polygons.size(), 16u);
  EXPECT_NEAR(static_cast<double>(r.points[0].z), 1.0, 1e-12);
  // Cleared, it is cut at its box.
  EXPECT_EQ(boxDialog(0).polygons.size(), 4u);
  EXPECT_EQ(exmp::BoxOption(r), 0);
}

// Button 210 of a surface's equation dialog chooses the colour that
// outlines its patches ("cuadrícula"); "col 2" keeps its own.
TEST(Painter3D, TheEdgeColourIsChosenInTheSurfacesEquationDialog) {
  struct Case {
    int command;
    const char* dialog;
  } cases[] = {{cm3::kNewExplicit, "EQUA301"}, {cm3::kNewCylindrical, "EQUA302"}, {cm3::kNewParametric, "EQUA303"},
               {cm3::kNewTube, "EQUA306"},     {cm3::kNewPlane, "EQUA315"},       {cm3::kNewSpherical, "EQUA316"}};
  constexpr int kEdges = 12;
  for (const Case& c : cases) {
    Plot3DWin w;
    kvtest::StrictScript script;
    script.Expect(c.dialog)
        .Press(210)
        .Do([&](platform::Dialog&) { w.ColorWin()->SelectIndex(kEdges); })
        .SetCheck(274, 1)  // painted
        .SetCheck(276, 1)  // "cuadrícula"
        .Press(1);
    ASSERT_TRUE(w.Command(c.command)) << c.dialog;
    ASSERT_TRUE(script.Done()) << c.dialog;
    const ExmpRec& r = w.Example(0);
    EXPECT_EQ(SurfaceFields(r).EdgeColour(), kEdges) << c.dialog;
    EXPECT_NE(r.colour2, kEdges) << c.dialog;
    // The dialog gone, the colour window no longer writes into it.
    EXPECT_EQ(w.ColorWin()->SelectedIndex(), TColWin::kNoSelection) << c.dialog;
  }
  // The patches are outlined in it.
  Plot3DWin w;
  kvtest::StrictScript script;
  script.Expect("EQUA301")
      .Press(210)
      .Do([&](platform::Dialog&) { w.ColorWin()->SelectIndex(kEdges); })
      .SetCheck(274, 1)
      .SetCheck(275, 1)  // "espectro"
      .SetCheck(276, 1)
      .Press(1);
  ASSERT_TRUE(w.Command(cm3::kNewExplicit));
  const Recording rec = Record([&](platform::Dc& dc) { w.DrawShadedPatches(dc); });
  ASSERT_FALSE(rec.polygons.empty());
  for (const auto& p : rec.polygons) EXPECT_EQ(p.pen, w.GetColor(kEdges));
  // Cancel keeps the colour the record had.
  kvtest::StrictScript again;
  again.Expect("EQUA301").Press(210).Do([&](platform::Dialog&) { w.ColorWin()->SelectIndex(3); }).Press(2);
  w.EditItem(0, false);
  EXPECT_EQ(SurfaceFields(w.Example(0)).EdgeColour(), kEdges);
}

TEST(Painter3D, WireFramesImplicitAndHiddenSurfacesAreNotPainted) {
  Plot3DWin w;
  const int mesh = AddFlat(w, "0");
  SurfaceFields(w.Example(mesh)).WireFrame() = 1;
  const int hidden = AddFlat(w, "1");
  w.Example(hidden).visible = 0;
  w.Add(kind::ImplicitSurface, {"", "", "", "x^2+y^2+z^2-1"});
  Look(w, {-1, -1, -1}, {1, 1, 1});
  const Recording rec = Record([&](platform::Dc& dc) { EXPECT_EQ(w.DrawShadedPatches(dc), 0); });
  EXPECT_TRUE(rec.polygons.empty());
}

TEST(Painter3D, DrawAllPaintsThePatchesAndTheLinesOfTheRecords) {
  Plot3DWin w;
  AddFlat(w, "0", 3);
  w.Add3(kind::SpaceCurve, {"cos(t)", "sin(t)", "1"}, {0, 2 * std::numbers::pi_v<long double>});
  Look(w, {-1, -1, -1}, {1, 1, 1});
  const Recording rec = Record([&](platform::Dc& dc) { EXPECT_EQ(w.DrawAll(dc), 0); });
  EXPECT_EQ(rec.polygons.size(), 9u);
  EXPECT_FALSE(rec.lines.empty());
}

TEST(Painter3D, AWindowWithoutRecordsShowsThreeLabelledArrows) {
  Plot3DWin w;
  w.Axes().SetSolidArrows(true);
  ASSERT_EQ(w.Inventory().LastUsed(), -1);
  const Recording rec = Record([&](platform::Dc& dc) { EXPECT_EQ(w.DrawAll(dc), 0); });
  // The view: centre (0, 2), half-widths 8 and 7.
  EXPECT_NEAR(static_cast<double>(w.View().Centre().x), 0.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(w.View().Centre().y), 2.0, 1e-12);
  EXPECT_EQ(rec.lines.size(), 3u);
  ASSERT_EQ(rec.polygons.size(), 3u);
  // Down-left, right and up from the origin.
  platform::Point origin{};
  w.WorldToPixelPoint({0, 0}, origin);
  const LdPoint2 first{-std::sqrt(24.0L), -4};
  LdPoint2 tip = first;
  for (int k = 0; k < 3; ++k) {
    platform::Point px{};
    w.WorldToPixelPoint(tip, px);
    bool found = false;
    for (const auto& l : rec.lines)
      found = found || (std::abs(l.b.x - px.x) <= 2 && std::abs(l.b.y - px.y) <= 2) ||
              (std::abs(l.a.x - px.x) <= 2 && std::abs(l.a.y - px.y) <= 2);
    EXPECT_TRUE(found) << k;
    tip.Rotate(2 * std::numbers::pi_v<long double> / 3);
  }
  // The empty picture leaves the caption alone.
  EXPECT_EQ(w.Title().find("presione"), std::string::npos);
}

}  // namespace
