// The lines of a 3D picture: arrows and segments, the parameter lines of
// curves and surfaces, the box with its corner labels, and what each kind
// of record draws.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "../support/recording.h"
#include "math/NumberFormat.h"
#include "platform/KeyPoll.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d_test_window.h"

namespace {

using kvtest::Plot3DWin;
using kvtest::Recording;

Recording Record(const std::function<void(platform::Dc&)>& draw) { return kvtest::RecordDrawing(draw); }

bool Near(platform::Point a, platform::Point b, int tolerance = 1) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

platform::Point Pixel(const Plot3DWin& w, LdPoint3 p) {
  platform::Point px{};
  w.ProjectToPixel(p, px);
  return px;
}

bool PolygonHas(const Recording::Shape& s, platform::Point p) {
  for (const platform::Point& q : s.points)
    if (Near(q, p)) return true;
  return false;
}

void PressS(Plot3DWin& w) { w.InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 'S')); }

// ------------------------------------------------------------ primitives

TEST(Primitives3D, AClippedSegmentDrawsItsLineItsHeadOrBoth) {
  Plot3DWin w;
  w.Axes().SetSolidArrows(true);
  const GridLineStyle pen{4, 1, 0};
  // Within the view of the window's (empty) box.
  const LdPoint2 c = w.View().Centre();
  const LdPoint2 h = w.View().HalfWidth();
  const LdPoint2 p{c.x - h.x / 2, c.y};
  const LdPoint2 q{c.x + h.x / 2, c.y + h.y / 4};
  platform::Point tip{};
  w.WorldToPixelPoint(q, tip);
  for (int style : {TPlotQWin::kLineOnly, TPlotQWin::kHeadOnly, TPlotQWin::kLineAndHead}) {
    const Recording rec = Record([&](platform::Dc& dc) { w.DrawClippedSegment3(dc, p, q, h.x / 5, pen, true, style); });
    const bool line = style != TPlotQWin::kHeadOnly;
    const bool head = style != TPlotQWin::kLineOnly;
    EXPECT_EQ(rec.lines.size(), line ? 1u : 0u) << style;
    ASSERT_EQ(rec.polygons.size(), head ? 1u : 0u) << style;
    if (head) {
      EXPECT_TRUE(PolygonHas(rec.polygons[0], tip)) << style;
    }
  }
  // A segment of no length has no direction for its head.
  const Recording none = Record([&](platform::Dc& dc) { w.DrawClippedSegment3(dc, q, q, h.x / 5, pen, false, 2); });
  EXPECT_TRUE(none.polygons.empty());
}

TEST(Primitives3D, ASegmentsArrowWordPutsHeadsAtItsEnds) {
  struct Case {
    std::int16_t word;
    bool atEnd, atStart;
  } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
  for (const Case& c : cases) {
    Plot3DWin w;
    w.Axes().SetSolidArrows(true);
    const int i = w.Add(kind::Segment3, {"0", "0", "0", "2"});
    ExmpRec& r = w.Example(i);
    r.SetText(TextFifth, "1");
    r.SetText(TextSixth, "1");
    SegmentFields(r).Heads() = c.word;
    w.CompileExample(static_cast<std::int16_t>(i));
    w.RecomputeItem(static_cast<std::int16_t>(i));
    const Recording rec = Record([&](platform::Dc& dc) { w.DrawExample(dc, static_cast<std::int16_t>(i)); });
    EXPECT_EQ(rec.polygons.size(), (c.atEnd ? 1u : 0u) + (c.atStart ? 1u : 0u)) << c.word;
    bool end = false, start = false;
    for (const auto& s : rec.polygons) {
      end = end || PolygonHas(s, Pixel(w, {2, 1, 1}));
      start = start || PolygonHas(s, Pixel(w, {0, 0, 0}));
    }
    EXPECT_EQ(end, c.atEnd) << c.word;
    EXPECT_EQ(start, c.atStart) << c.word;
    EXPECT_FALSE(rec.lines.empty()) << c.word;
  }
}

TEST(Primitives3D, ASegmentLeavesOutTheSamplesOutsideTheBox) {
  Plot3DWin w;
  w.View3().SetBox({-1, -1, -1}, {1, 1, 1});
  w.SetupView();
  // From inside the box to well outside it: only the inside run is drawn.
  const Recording cut = Record([&](platform::Dc& dc) { w.DrawSegment3(dc, {0, 0, 0}, {3, 0, 0}, false, true, 30); });
  ASSERT_EQ(cut.lines.size(), 1u);
  const platform::Point inner = Pixel(w, {0, 0, 0});
  const platform::Point edge = Pixel(w, {1, 0, 0});
  EXPECT_TRUE(Near(cut.lines[0].a, inner) || Near(cut.lines[0].b, inner));
  EXPECT_TRUE(Near(cut.lines[0].a, edge) || Near(cut.lines[0].b, edge));
  // Plain: the whole segment in one line.
  const Recording whole = Record([&](platform::Dc& dc) { w.DrawSegment3(dc, {0, 0, 0}, {1, 1, 1}, true, true, 30); });
  EXPECT_EQ(whole.lines.size(), 1u);
}

TEST(Primitives3D, ACurveFamilyDrawsOneLinePerMember) {
  Plot3DWin w;
  const int i = w.Add3(kind::SpaceCurve, {"cos(t)", "sin(t)", "A"}, {0, 2 * std::numbers::pi_v<long double>});
  ExmpRec& r = w.Example(i);
  r.sweepOn = 1;
  r.sweepSlot = 1;  // A
  r.sweepFrom = 0;
  r.sweepTo = 0;  // every member the same curve, inside the box
  r.sweepSteps = 20;
  const Recording one = Record([&](platform::Dc& dc) {
    r.sweepOn = 0;
    w.DrawSurface(dc, static_cast<std::int16_t>(i), TPlotQWin::kAlongFirst);
  });
  r.sweepOn = 1;
  const Recording family =
      Record([&](platform::Dc& dc) { w.DrawSurface(dc, static_cast<std::int16_t>(i), TPlotQWin::kAlongFirst); });
  ASSERT_FALSE(one.lines.empty());
  EXPECT_EQ(family.lines.size(), 21 * one.lines.size());
}

TEST(Primitives3D, ACylindricalSurfaceWhoseAngleEndsAtZeroKeepsItsSamples) {
  // t from -1 to 0, and the same range the other way round: the sample
  // count of the lines along r stays the record's own.
  for (const LdPoint2 t : {LdPoint2{-1, 0}, LdPoint2{1, 0}}) {
    Plot3DWin w;
    const int i = w.Add3(kind::CylSurface, {"", "", "r"}, {0, 1}, t);
    // The cone hides its own far side: only the samples are counted here.
    w.View3().Set(View3D::Flag::OcclusionEnabled, false);
    const Recording rec =
        Record([&](platform::Dc& dc) { w.DrawSurface(dc, static_cast<std::int16_t>(i), TPlotQWin::kAlongFirst); });
    const ExmpRec& r = w.Example(i);
    EXPECT_EQ(rec.lines.size(), static_cast<std::size_t>((GridFields(r).N() + 1) * exmp::FirstLineSamples(r)))
        << static_cast<double>(t.x);
  }
}

// How often the overlays were drawn over the screen.
class OverlayCountWin : public Plot3DWin {
 public:
  std::uint16_t DrawOverlays(platform::Dc& dc) override {
    ++overlays;
    return Plot3DWin::DrawOverlays(dc);
  }
  int overlays = 0;
};

TEST(Primitives3D, WatchedDrawingShowsEachLineAsItIsDrawn) {
  OverlayCountWin w;
  const int i = w.Add3(kind::Surface, {"", "", "x"}, {-1, 1}, {-1, 1});
  GridFields(w.Example(i)).Set(4, 6);
  w.RecomputeItem(static_cast<std::int16_t>(i));
  Record([&](platform::Dc& dc) { w.DrawSurface(dc, static_cast<std::int16_t>(i), TPlotQWin::kAlongFirst); });
  EXPECT_EQ(w.overlays, 0);
  w.Trace().SetShowTracing(true);
  Record([&](platform::Dc& dc) { w.DrawSurface(dc, static_cast<std::int16_t>(i), TPlotQWin::kAlongFirst); });
  EXPECT_EQ(w.overlays, 7);  // the lines along x stand at the 6 + 1 values of y
}

TEST(Primitives3D, APointRecordComesWithItsExtents) {
  Plot3DWin w;
  w.Add3(kind::Point3, {"5", "5", "5"}, {0, 1});
  const std::int16_t i = w.AddPointRecord(1.5L, -2, 0.25L);
  ASSERT_EQ(i, 1);
  const ExmpRec& r = w.Example(i);
  EXPECT_EQ(r.kind, kind::Point3);
  EXPECT_EQ(r.text[TextX], "1.50000000000000");
  EXPECT_EQ(r.text[TextY], "-2.00000000000000");
  EXPECT_EQ(r.text[TextZ], "0.25000000000000");
  EXPECT_EQ(r.boxLow.y, -2.25L);
  EXPECT_EQ(r.boxHigh.x, 1.75L);
  // A full inventory takes none.
  while (w.Inventory().HasRoom()) w.Add(kind::Point3, {"0", "0", "0"});
  const int before = w.Inventory().LastUsed();
  EXPECT_EQ(w.AddPointRecord(0, 0, 0), -1);
  EXPECT_EQ(w.Inventory().LastUsed(), before);
  EXPECT_EQ(kvtest::Logged(), std::vector<std::string>{"no hay espacio"});
}

// ------------------------------------------------------------ box and axes

// Everything left of x = 0 lies behind a surface.
class HidingWin : public Plot3DWin {
 public:
  bool HiddenByExplicit(std::int16_t, LdPoint3 p) override { return p.x < 0; }
};

// The lines of the unit box drawn from `observer`, hidden segments on.
Recording BoxFrom(HidingWin& w, LdPoint3 observer) {
  w.Add(kind::Surface, {"", "", "0"});  // the surface the hiding test asks
  w.View3().SetBox({-1, -1, -1}, {1, 1, 1});
  EXPECT_TRUE(w.View3().SetObserver(observer));
  w.View3().Set(View3D::Flag::HideSegments, true);
  w.View3().Set(View3D::Flag::ShowBox, true);
  w.SetupView();
  return Record([&](platform::Dc& dc) { w.DrawBoxAndAxes(dc); });
}

int LinesAtLowX(const HidingWin& w, const Recording& rec) {
  const LdPoint3 corners[] = {{-1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}, {-1, 1, 1}};
  int n = 0;
  for (const auto& l : rec.lines) {
    bool a = false, b = false;
    for (const LdPoint3& c : corners) {
      a = a || Near(l.a, Pixel(w, c));
      b = b || Near(l.b, Pixel(w, c));
    }
    n += a && b ? 1 : 0;
  }
  return n;
}

TEST(Box3D, EdgesOnFacesTowardsTheObserverAreWhole) {
  // From (60, 80, 60) the three edges at the low corner go through the
  // hidden test and the other nine are whole: of the four edges at x = -1,
  // behind the surface, the two whole ones show.
  HidingWin w;
  const Recording rec = BoxFrom(w, {60, 80, 60});
  EXPECT_EQ(rec.lines.size(), 10u);  // nine whole, and the visible half of edge 1
  for (const auto& l : rec.lines) {
    EXPECT_FALSE(Near(l.a, Pixel(w, {-1, -1, -1})));
    EXPECT_FALSE(Near(l.b, Pixel(w, {-1, -1, -1})));
  }
  EXPECT_EQ(LinesAtLowX(w, rec), 2);
  EXPECT_EQ(w.CornerLabelOf(0).text, "(1.00,1.00,-1.00)");
  EXPECT_EQ(w.CornerLabelOf(1).text, "(-1.00,-1.00,1.00)");
}

TEST(Box3D, OnlyAnObserverBeyondAFaceSeesItWhole) {
  struct Case {
    LdPoint3 observer;
    int atLowX;
  } cases[] = {{{-60, 80, 60}, 4}, {{-1, 80, 60}, 2}};
  for (const Case& c : cases) {
    HidingWin w;
    EXPECT_EQ(LinesAtLowX(w, BoxFrom(w, c.observer)), c.atLowX) << static_cast<double>(c.observer.x);
  }
}

TEST(Box3D, CornerLabelsTurnWithTheObserverAndTakeHugeBoxes) {
  HidingWin w;
  BoxFrom(w, {-60, -80, -60});
  EXPECT_EQ(w.CornerLabelOf(0).text, "(-1.00,-1.00,1.00)");
  EXPECT_EQ(w.CornerLabelOf(1).text, "(1.00,1.00,-1.00)");
  // A box far wider than the labels' old fields: the whole numbers.
  w.View3().SetBox({-1e40L, -1, -1}, {1e40L, 1, 1});
  w.SetupView();
  Record([&](platform::Dc& dc) { w.DrawBoxAndAxes(dc); });
  EXPECT_EQ(w.CornerLabelOf(0).text, "(" + FormatLd(-1e40L, 4, 2) + ",-1.00,1.00)");
}

TEST(Box3D, AxesWithNamesAndArrowheads) {
  Plot3DWin w;
  w.Add3(kind::Point3, {"1", "1", "1"}, {0, 1});
  w.Axes().SetShown(true);
  w.Axes().SetSolidArrows(true);
  w.SetupView();
  const Recording plain = Record([&](platform::Dc& dc) { w.DrawBoxAndAxes(dc); });
  EXPECT_EQ(plain.lines.size(), 3u);
  EXPECT_TRUE(plain.polygons.empty());
  w.View3().Set(View3D::Flag::AxisOption, true);
  const Recording arrows = Record([&](platform::Dc& dc) { w.DrawBoxAndAxes(dc); });
  ASSERT_EQ(arrows.polygons.size(), 3u);
  EXPECT_TRUE(PolygonHas(arrows.polygons[2], Pixel(w, {0, 0, w.View3().AxisHigh().z})));
  // The axes reach 30 % beyond the box; without the axes nothing is drawn.
  EXPECT_NEAR(static_cast<double>(w.View3().AxisHigh().x), 1.3 * static_cast<double>(w.View3().BoxMax().x), 1e-12);
  w.Axes().SetShown(false);
  EXPECT_TRUE(Record([&](platform::Dc& dc) { w.DrawBoxAndAxes(dc); }).lines.empty());
}

// ------------------------------------------------------------ by kind

TEST(Kinds3D, AHiddenRecordDrawsNothing) {
  Plot3DWin w;
  const int i = w.Add3(kind::SpaceCurve, {"cos(t)", "sin(t)", "t"}, {0, 3});
  EXPECT_FALSE(Record([&](platform::Dc& dc) { w.DrawExample(dc, static_cast<std::int16_t>(i)); }).lines.empty());
  w.Example(i).visible = 0;
  EXPECT_TRUE(Record([&](platform::Dc& dc) { w.DrawExample(dc, static_cast<std::int16_t>(i)); }).lines.empty());
}

TEST(Kinds3D, ASurfaceShowsItsMeshOnlyAsAWireFrame) {
  Plot3DWin w;
  const int i = w.Add3(kind::Surface, {"", "", "x+y"}, {-1, 1}, {-1, 1});
  EXPECT_TRUE(Record([&](platform::Dc& dc) { w.DrawExample(dc, static_cast<std::int16_t>(i)); }).lines.empty());
  SurfaceFields(w.Example(i)).WireFrame() = 1;
  const Recording mesh = Record([&](platform::Dc& dc) { w.DrawExample(dc, static_cast<std::int16_t>(i)); });
  // 37 lines each way of 150 samples each.
  EXPECT_EQ(mesh.lines.size(), 2u * 37 * 150);
}

TEST(Kinds3D, ACurvesArrowNeedsItsTangent) {
  Plot3DWin w;
  w.Axes().SetSolidArrows(true);
  const int i = w.Add3(kind::SpaceCurve, {"cos(t)", "sin(t)", "sqrt(t)"}, {0, 3});
  ExmpRec& r = w.Example(i);
  CurveArrowFields(r).Shown() = 1;
  CurveArrowFields(r).Parameter() = 1;
  const Recording arrow = Record([&](platform::Dc& dc) { w.DrawExample(dc, static_cast<std::int16_t>(i)); });
  ASSERT_EQ(arrow.polygons.size(), 1u);
  EXPECT_TRUE(PolygonHas(arrow.polygons[0], Pixel(w, {std::cos(1.0L), std::sin(1.0L), 1})));
  EXPECT_NEAR(static_cast<double>(ArrowFields(r).Size()), 10 * static_cast<double>(w.View().UnitsPerPixel().x), 1e-12);
  // At t = 0 the derivative of sqrt(t) does not exist: no arrow.
  CurveArrowFields(r).Parameter() = 0;
  EXPECT_TRUE(Record([&](platform::Dc& dc) { w.DrawExample(dc, static_cast<std::int16_t>(i)); }).polygons.empty());
}

// Counts the lines a point record's angle arcs add to its picture.
std::size_t ArcLines(const std::string& theta, std::int16_t mode) {
  Plot3DWin w;
  // Two corners that hold the arcs in the box and the view.
  w.Add3(kind::Point3, {"-3", "-3", "-3"}, {0, 1});
  w.Add3(kind::Point3, {"3", "3", "3"}, {0, 1});
  const int i = w.Add(kind::Point3, {"2", theta, "0.5"}, 0, 1);
  PointFields(w.Example(i)).Mode() = mode;
  w.RecomputeItem(static_cast<std::int16_t>(i));
  const std::size_t without = Record([&](platform::Dc& dc) { w.DrawAll(dc); }).lines.size();
  w.Example(i).flags[8] = 1;  // "mostrar arco"
  return Record([&](platform::Dc& dc) { w.DrawAll(dc); }).lines.size() - without;
}

TEST(Kinds3D, APointsAngleArcTakesAStepCountByItsShare) {
  // Cylindrical: the radius, the line to z = 0 and the arc of theta; a
  // theta beyond a turn is a full circle in 122 steps, theta = -1 runs
  // from -1 to 0 in 19 + 2 steps.
  EXPECT_EQ(ArcLines("7", 1), 2u + 122);
  EXPECT_EQ(ArcLines("-1", 1), 2u + 21);
  // Spherical: the radius and the arcs of theta and phi (0.5 of a turn:
  // 10 + 2 steps).
  EXPECT_EQ(ArcLines("-1", 2), 1u + 21 + 12);
  // Cartesian points have no arcs.
  EXPECT_EQ(ArcLines("-1", 0), 0u);
}

TEST(Kinds3D, APointsComponentsGoToTheThreeCoordinatePlanes) {
  Plot3DWin w;
  w.Add3(kind::Point3, {"-1", "-1", "-1"}, {0, 1});
  const int i = w.Add3(kind::Point3, {"1", "2", "3"}, {0, 1});
  const std::size_t plain = Record([&](platform::Dc& dc) { w.DrawAll(dc); }).lines.size();
  w.Example(i).flags[10] = 1;  // "componentes"
  const Recording rec = Record([&](platform::Dc& dc) { w.DrawAll(dc); });
  ASSERT_EQ(rec.lines.size(), plain + 3);
  for (const LdPoint3 foot : {LdPoint3{1, 2, 0}, LdPoint3{1, 0, 3}, LdPoint3{0, 2, 3}}) {
    bool found = false;
    for (const auto& l : rec.lines) found = found || Near(l.a, Pixel(w, foot)) || Near(l.b, Pixel(w, foot));
    EXPECT_TRUE(found) << static_cast<double>(foot.x) << static_cast<double>(foot.y);
  }
}

// The points at which a direction field draws its arrows.
class FieldWin : public Plot3DWin {
 public:
  void DrawFieldArrow3(platform::Dc& dc, std::int16_t i, const FieldArrowStyle& style, LdPoint3 p) override {
    tried.push_back(p);
    Plot3DWin::DrawFieldArrow3(dc, i, style, p);
  }
  std::int16_t AddField(std::uint16_t density) {
    const int i = Add3(kind::Trajectory3, {"1", "0", "0"}, {0, 1});
    ExmpRec& r = Example(i);
    r.boxLow = {0, 0, 0};
    r.boxHigh = {2, 1, 1};
    r.rows = density;
    r.fieldMode = 2;
    r.arrowLength = 20;
    return static_cast<std::int16_t>(i);
  }
  std::vector<LdPoint3> tried;
};

TEST(Kinds3D, AFieldSpacesItsArrowsAlikeOnEveryAxis) {
  FieldWin w;
  const std::int16_t i = w.AddField(4);
  const Recording rec = Record([&](platform::Dc& dc) { EXPECT_EQ(w.DrawDirectionField(dc, i), 0); });
  ASSERT_EQ(w.tried.size(), 125u);
  const long double s = 0.25L - 1e-13L;
  EXPECT_EQ(w.tried[1].z, s);        // z innermost
  EXPECT_EQ(w.tried[5].y, s);        // then y
  EXPECT_EQ(w.tried[25].x, s);       // x outermost
  EXPECT_EQ(w.tried[124].x, 4 * s);  // only the first half of the box in x
  EXPECT_FALSE(rec.lines.empty());
  // A field that is not switched on draws nothing.
  w.tried.clear();
  w.Example(i).fieldMode = 1;
  Record([&](platform::Dc& dc) { w.DrawDirectionField(dc, i); });
  EXPECT_TRUE(w.tried.empty());
}

TEST(Kinds3D, AFieldStopsBetweenPlanesOnS) {
  FieldWin w;
  const std::int16_t i = w.AddField(4);
  PressS(w);
  Record([&](platform::Dc& dc) { EXPECT_EQ(w.DrawDirectionField(dc, i), TPlotWin::kStopKey); });
  EXPECT_EQ(w.tried.size(), 25u);
}

TEST(Kinds3D, AFieldDensityBelowOneCountsAsOne) {
  FieldWin w;
  const std::int16_t i = w.AddField(0);
  Record([&](platform::Dc& dc) { w.DrawDirectionField(dc, i); });
  ASSERT_EQ(w.tried.size(), 8u);
  EXPECT_EQ(w.tried[7].x, 1 - 1e-13L);
}

}  // namespace
