// Level curves of a surface: the direction-angle dialog, the level range the
// level dialog steps through, the level-curve window's cursor readouts, and
// the dialog's searches with keeping or discarding what they store.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../support/recording.h"
#include "math/Random.h"
#include "platform/Bitmap.h"
#include "platform/Dc.h"
#include "platform/DialogScript.h"
#include "platform/KeyPoll.h"
#include "plot/EquationControls.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TEditCoorDlg.h"
#include "plot3d/LevelRange.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/SurfaceTrees.h"
#include "plot3d/TLevelDlg.h"
#include "plot3d/TLevelWin.h"
#include "plot3d/TPctDlg.h"
#include "plot3d/TRDSWin.h"
#include "plot3d_test_window.h"

namespace {

using kvtest::Plot3DWin;

constexpr long double kTurn = 2.0L * std::numbers::pi_v<long double>;

// ------------------------------------------------------------ the angle

TEST(DirectionAngle, ATypedAngleIsTakenModuloAFullTurn) {
  struct Case {
    const char* typed;
    long double theta;
    int position;
  } cases[] = {
      {"7", 0.716814692820414L, 11},
      {"-1", 5.283185307179586L, 84},
      {"-7", 5.566370614359172L, 89},
      {"1", 1.0L, 16},
      // The formulas' pi makes whole and half turns.
      {"2*pi", 0.0L, 0},
      {"-4*pi", 0.0L, 0},
      {"pi", 3.141592653589793L, 50},
  };
  Plot3DWin w;
  for (const Case& c : cases) {
    long double value = 3;
    TPctDlg d(w, value);
    ASSERT_TRUE(d.Create());
    d.SetText(TPctDlg::kValueEdit, c.typed);
    d.PressEnter(TPctDlg::kValueEdit);
    EXPECT_NEAR(static_cast<double>(value), static_cast<double>(c.theta), 1e-12) << c.typed;
    EXPECT_EQ(d.Bar().Position(), c.position) << c.typed;
    // The edit keeps what was typed.
    EXPECT_EQ(d.GetText(TPctDlg::kValueEdit), c.typed);
  }
  EXPECT_TRUE(kvtest::Logged().empty());
}

TEST(DirectionAngle, TheBarGoesOnceAroundAndAsksTheWindowToFollow) {
  Plot3DWin w;
  long double value = 0;
  TPctDlg d(w, value);
  // Before the dialog is set up a moved bar changes nothing.
  d.Bar().SetPosition(25);
  EXPECT_EQ(value, 0);
  ASSERT_TRUE(d.Create());
  const int n = d.Bar().Positions();
  ASSERT_EQ(n, 100);
  d.Bar().SetPosition(25);
  EXPECT_NEAR(static_cast<double>(value), std::numbers::pi / 2, 1e-15);
  d.Bar().SetPosition(n + 7);
  EXPECT_EQ(d.Bar().Position(), n);
  EXPECT_NEAR(static_cast<double>(value), static_cast<double>(kTurn), 1e-15);
  // The slider dialog's own controls are hidden.
  for (int id : {TPctDlg::kSlidesEdit, TPctDlg::kAutoShow, TPctDlg::kDefI, TPctDlg::kCloseButton})
    EXPECT_FALSE(d.IsControlVisible(id)) << id;
}

TEST(DirectionAngle, AnAngleThatCannotBeReadChangesNothing) {
  Plot3DWin w;
  long double value = 1.5L;
  TPctDlg d(w, value);
  ASSERT_TRUE(d.Create());
  const int position = d.Bar().Position();
  d.SetText(TPctDlg::kValueEdit, "2*");
  d.PressEnter(TPctDlg::kValueEdit);
  EXPECT_EQ(value, 1.5L);
  EXPECT_EQ(d.Bar().Position(), position);
  EXPECT_EQ(kvtest::Logged(), std::vector<std::string>{"no entiendo"});
}

// ------------------------------------------------------------ the levels

TEST(LevelSteps, NextAndPreviousStepThroughTheRangeAndWrap) {
  const auto range = LevelRange::Make(0, 1, 11);
  ASSERT_TRUE(range);
  struct Case {
    long double from;
    long double next;
    long double previous;
  } cases[] = {
      {0.5L, 0.6L, 0.4L}, {1.0L, 0.0L, 0.9L}, {0.0L, 0.1L, 1.0L},
      {0.995L, 1.0L, 0.9L}, {0.55L, 0.6L, 0.5L}, {0.601L, 0.7L, 0.5L},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(static_cast<double>(range->Next(c.from)), static_cast<double>(c.next), 1e-15) << c.from;
    EXPECT_NEAR(static_cast<double>(range->Previous(c.from)), static_cast<double>(c.previous), 1e-15) << c.from;
  }
}

TEST(LevelSteps, ARangeNeedsTwoLevelsAtMostASixteenBitCountAndAWidth) {
  EXPECT_FALSE(LevelRange::Make(0, 1, 1));
  EXPECT_FALSE(LevelRange::Make(0, 1, 65537));
  EXPECT_FALSE(LevelRange::Make(0, 1, 65536L * 65536L + 3));
  EXPECT_FALSE(LevelRange::Make(1, 1, 5));
  EXPECT_FALSE(LevelRange::Make(2, 1, 5));
  const auto most = LevelRange::Make(0, 1, 65536);
  ASSERT_TRUE(most);
  EXPECT_EQ(most->Steps(), 65535);
  EXPECT_EQ(most->Level(most->Steps()), 1.0L);
}

// ------------------------------------------------------------ the window

// A 3D window with the surface z = xx + yy over [-2, 2]^2.
class LevelCurves : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = w.Add3(kind::Surface, {"", "", "xx+yy"}, {-2, 2}, {-2, 2});
    ASSERT_EQ(w.Example(surface).kind, kind::Surface);
  }
  TLevelWin* Open(std::int16_t variable, const LevelRequest& request = {}) {
    EXPECT_TRUE(w.OpenLevelWindow(static_cast<std::int16_t>(surface), variable, 1, request));
    return w.LevelWin();
  }
  TLevelDlg* Dialog() {
    w.CmLevels(static_cast<std::int16_t>(surface));
    return dynamic_cast<TLevelDlg*>(w.Tool3Dialog(Tool3::Levels));
  }
  std::vector<DefRec>& Stored() { return w.Example(surface).defList; }

  Plot3DWin w;
  int surface = -1;
};

TEST_F(LevelCurves, TheCursorReadsZTheGradientAndTheDirectionalDerivative) {
  TLevelWin* lw = Open(DefRec::SelectZ);
  ASSERT_NE(lw, nullptr);
  lw->SetMode(MouseMode::Cursor);
  ASSERT_EQ(lw->Mode(), MouseMode::Cursor);
  lw->SetCursor({1, 2});
  const CursorReadout& r = lw->Readout();
  EXPECT_NEAR(static_cast<double>(r.Point().z), 5.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(r.Gradient().x), 2.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(r.Gradient().y), 4.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(r.Derivative()), 2.8048960, 1e-7);
  // The angle dialog turns the direction; theta 0 reads the x derivative.
  lw->SetDirectionAngle(0);
  lw->ParentChanged();
  EXPECT_NEAR(static_cast<double>(r.Derivative()), 2.0, 1e-15);
  // The cursor as a point record.
  EXPECT_EQ(lw->CursorRecord().kind, kind::Point3);
  EXPECT_EQ(lw->CursorRecord().tree[TreeZ]->value.re, r.Point().z);
}

// Both paints of the cursor's level curve (the 3D window's and the level
// window's overlay) trace it from start points of their own: a paint can
// run inside another trace's key poll, which holds a record of the list,
// so the stored start points must not move, even when the list is full.
TEST_F(LevelCurves, TheCursorsCurveLeavesTheStoredStartPointsInPlace) {
  TLevelWin* lw = Open(DefRec::SelectZ);
  ASSERT_NE(lw, nullptr);
  lw->SetMode(MouseMode::Cursor);
  lw->SetCursor({1, 2});
  const auto at = static_cast<std::int16_t>(surface);
  for (int k = 0; k < 3; ++k) w.NewStartRecord(at, {0.5L * k, 1, 0}, 0, 0, 1, 0, 1, 1);
  std::vector<DefRec>& list = Stored();
  list.shrink_to_fit();
  const DefRec* where = list.data();
  const std::size_t count = list.size();
  std::vector<std::uint16_t> seqs;
  for (const DefRec& d : list) seqs.push_back(d.seq);
  platform::Bitmap picture(400, 300);
  platform::Dc dc(picture);
  lw->DrawOverlays(dc);
  w.PaintBuffered(dc);
  EXPECT_EQ(list.data(), where);
  ASSERT_EQ(list.size(), count);
  for (std::size_t k = 0; k < count; ++k) EXPECT_EQ(list[k].seq, seqs[k]);
}

TEST_F(LevelCurves, TheCoordinateDialogStartsAtTheClickAndCancelLeavesTheCursorThere) {
  TLevelWin* lw = Open(DefRec::SelectZ);
  ASSERT_NE(lw, nullptr);
  lw->SetMode(MouseMode::Cursor);
  lw->SetCursor({0, 0});
  platform::Point px{};
  ASSERT_TRUE(lw->WorldToPixelPoint({1, -0.5L}, px));
  LdPoint2 clicked{};
  lw->PixelToWorldPoint(px, clicked);
  platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
  script.Expect(kCoordinateDialogTemplate).Press(platform::Dialog::kIdCancel);
  lw->CmLagrangePoint(px);
  EXPECT_EQ(lw->Readout().Point().x, clicked.x);
  EXPECT_EQ(lw->Readout().Point().y, clicked.y);
  EXPECT_NEAR(static_cast<double>(lw->Readout().Point().z), static_cast<double>(clicked.x * clicked.x + clicked.y * clicked.y),
              1e-15);
  // Typed, the cursor goes where it was typed.
  script.Expect(kCoordinateDialogTemplate)
      .SetText(TEditCoorDlg::kIdX, "0.25")
      .SetText(TEditCoorDlg::kIdY, "0.5")
      .Press(platform::Dialog::kIdOk);
  lw->CmLagrangePoint(px);
  EXPECT_EQ(lw->Readout().Point().x, 0.25L);
  EXPECT_EQ(lw->Readout().Point().z, 0.3125L);
}

// The level and the stereogram windows stand beside their parent: after
// what the lower window levels draw, the left edge and then the top are
// drawn from the one generator.
TEST_F(LevelCurves, ChildWindowsArePlacedBesideTheParentLeftEdgeFirst) {
  constexpr std::uint32_t kSeed = 7;
  SeedRandom(kSeed);
  delete new TPlotQWin(&w, "ref.kv3");
  const std::int32_t left = NextRandom() % TChild3Win::kPlacementSpreadX;
  const std::int32_t top = NextRandom() % TChild3Win::kPlacementSpreadY;
  for (int k = 0; k < 2; ++k) {
    SeedRandom(kSeed);
    TPlotQWin* child = nullptr;
    if (k == 0) {
      child = Open(DefRec::SelectZ);
    } else {
      w.OpenStereogram();
      child = w.StereogramWin();
    }
    ASSERT_NE(child, nullptr) << k;
    EXPECT_EQ(child->Placement().x, left + w.HalfScreenW()) << k;
    EXPECT_EQ(child->Placement().y, top + w.CaptionMenuH()) << k;
    EXPECT_EQ(child->Placement().width, w.HalfScreenW() * 4 / 5) << k;
  }
}

// The window takes its parent's decimals; the field width it read for
// fewer of them widens to hold them, as the format dialog would, so that
// "lev.ini" reads back as it was written.
TEST_F(LevelCurves, TheParentsDecimalsWidenTheFieldToHoldThem) {
  TLevelWin* lw = Open(DefRec::SelectZ);
  ASSERT_NE(lw, nullptr);
  struct Case {
    std::int16_t decimals, width, expected;
  } cases[] = {{5, 6, 7}, {8, 3, 10}, {2, 20, 20}, {0, 3, 3}};
  for (const Case& c : cases) {
    w.NumberFormat().SetDecimals(c.decimals);
    lw->NumberFormat().SetDecimalsAndWidth(0, c.width);
    ASSERT_EQ(Open(DefRec::SelectZ), lw);
    EXPECT_EQ(lw->NumberFormat().Decimals(), c.decimals);
    EXPECT_EQ(lw->NumberFormat().FieldWidth(), c.expected) << c.decimals << " " << c.width;
  }
}

TEST_F(LevelCurves, TheCursorIsForZLevelsOfAnExplicitSurfaceOnly) {
  TLevelWin* lw = Open(DefRec::SelectZ);
  ASSERT_NE(lw, nullptr);
  lw->UpdateCommandStates();
  EXPECT_TRUE(lw->IsMenuItemEnabled(MouseModeCommand(MouseMode::Cursor)));
  lw->SetMode(MouseMode::Cursor);
  lw->Command(TLevelWin::kCmGradient);
  EXPECT_TRUE(lw->ShowGradient());
  // x levels: no cursor, and its readouts go.
  Open(DefRec::SelectX);
  lw->UpdateCommandStates();
  EXPECT_FALSE(lw->IsMenuItemEnabled(MouseModeCommand(MouseMode::Cursor)));
  EXPECT_FALSE(lw->ShowGradient());
  // A search leaves the cursor mode.
  Open(DefRec::SelectZ);
  lw->SetMode(MouseMode::Cursor);
  Open(DefRec::SelectZ, {false, false, false, true});
  EXPECT_NE(lw->Mode(), MouseMode::Cursor);
}

TEST_F(LevelCurves, AutoStoresACurveOnEachLevelAndDiscardingTakesThemBack) {
  TLevelDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->SelectorFilter(), DefRec::SelectZ);
  // z = f(x, y) has z levels only.
  EXPECT_FALSE(d->IsControlVisible(TLevelDlg::kRadioX));
  d->SetText(TLevelDlg::kLowerEdit, "0");
  d->SetText(TLevelDlg::kUpperEdit, "2");
  d->SetText(TLevelDlg::kCountEdit, "3");
  d->SetText(TLevelDlg::kCurrentEdit, "0");
  ASSERT_TRUE(d->Press(TLevelDlg::kCmAutoLevels));
  ASSERT_NE(w.LevelWin(), nullptr);
  bool onLevel[3] = {};
  for (const DefRec& s : Stored()) {
    EXPECT_EQ(s.selector, DefRec::SelectZ);
    for (int level : {1, 2})
      if (std::fabs(static_cast<double>(s.at.x * s.at.x + s.at.y * s.at.y) - level) < 0.001 &&
          std::fabs(static_cast<double>(s.at.z) - level) < 1e-12)
        onLevel[level] = true;
  }
  EXPECT_TRUE(onLevel[1]);
  EXPECT_TRUE(onLevel[2]);
  EXPECT_EQ(static_cast<std::size_t>(d->LineItems().size()), Stored().size());
  // The range is the record's now.
  EXPECT_EQ(LevelFields(w.Example(surface)).High(2), 2.0L);
  EXPECT_EQ(LevelFields(w.Example(surface)).Steps(2), 2);
  // Searched again, a level on screen gives no second curve.
  const std::size_t found = Stored().size();
  d->SetText(TLevelDlg::kCurrentEdit, "1");
  w.OpenLevelWindow(static_cast<std::int16_t>(surface), DefRec::SelectZ, 1, {false, false, true, false});
  EXPECT_EQ(Stored().size(), found);

  d->Press(platform::Dialog::kIdCancel);
  EXPECT_TRUE(Stored().empty());
  EXPECT_FALSE(d->IsVisible());
}

// The box of a surface z = f(x, y) reaches a tenth beyond its x and y
// intervals; its level curves in the 3D picture stay over the intervals,
// where the surface is.
TEST(LevelCurves3D, ALevelCurveStaysOverTheSurfacesIntervals) {
  Plot3DWin w;
  const auto plane = static_cast<std::int16_t>(w.Add3(kind::Surface, {"", "", "x"}, {0, 1}, {0, 1}));
  ExmpRec& r = w.Example(plane);
  SurfaceFields(r).WireFrame() = 0;  // the level curves alone
  ASSERT_LT(r.boxLow.y, -0.05L);
  ASSERT_GT(r.boxHigh.y, 1.05L);
  // The line x = 1/2 of level 1/2, found in the level window.
  ASSERT_TRUE(w.OpenLevelWindow(plane, DefRec::SelectZ, 0.5L, {false, false, true, true}));
  ASSERT_FALSE(r.defList.empty());
  const kvtest::Recording drawn = kvtest::RecordDrawing([&](platform::Dc& dc) { w.DrawExample(dc, plane); });
  ASSERT_FALSE(drawn.lines.empty());
  // Each end drawn, as a share of the way from the curve's point over y = 0
  // to its point over y = 1.
  platform::Point a{}, b{};
  ASSERT_TRUE(w.ProjectToPixel({0.5L, 0, 0.5L}, a));
  ASSERT_TRUE(w.ProjectToPixel({0.5L, 1, 0.5L}, b));
  const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
  ASSERT_GT(length2, 100.0);
  const double slack = 2.0 / std::sqrt(length2);
  double lowest = 1, highest = 0;
  for (const kvtest::Recording::Line& l : drawn.lines)
    for (const platform::Point p : {l.a, l.b}) {
      const double s = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
      lowest = std::min(lowest, s);
      highest = std::max(highest, s);
    }
  EXPECT_GT(lowest, -slack);
  EXPECT_LT(highest, 1 + slack);
  // And it reaches both ends.
  EXPECT_LT(lowest, 0.05);
  EXPECT_GT(highest, 0.95);
}

// "auto" draws each level as it searches it, and then leaves every level
// found on the screen, though the last one has no curve.
TEST_F(LevelCurves, AutoEndsShowingEveryLevelItFound) {
  TLevelDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->SetText(TLevelDlg::kLowerEdit, "1");
  d->SetText(TLevelDlg::kUpperEdit, "16");
  d->SetText(TLevelDlg::kCountEdit, "2");
  ASSERT_TRUE(d->Press(TLevelDlg::kCmAutoLevels));
  ASSERT_FALSE(Stored().empty());
  TLevelWin* lw = w.LevelWin();
  ASSERT_NE(lw, nullptr);
  lw->UpdateWindow();
  const QImage& screen = lw->ScreenImage();
  const QRgb background = screen.pixel(1, 1);
  // The circle of level 1 where it crosses the axes.
  for (const LdPoint2 on : {LdPoint2{1, 0}, LdPoint2{0, 1}, LdPoint2{-1, 0}}) {
    platform::Point px{};
    ASSERT_TRUE(lw->WorldToPixelPoint(on, px));
    bool drawn = false;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (screen.valid(px.x + dx, px.y + dy) && screen.pixel(px.x + dx, px.y + dy) != background) drawn = true;
    EXPECT_TRUE(drawn) << on.x << " " << on.y;
  }
}

TEST_F(LevelCurves, KeepingLeavesTheCurvesAndTheNextOpeningSavesThem) {
  TLevelDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->SetText(TLevelDlg::kLowerEdit, "1");
  d->SetText(TLevelDlg::kUpperEdit, "2");
  d->SetText(TLevelDlg::kCountEdit, "2");
  d->Press(TLevelDlg::kCmAutoLevels);
  const std::size_t kept = Stored().size();
  ASSERT_GT(kept, 0u);
  d->Press(platform::Dialog::kIdOk);
  EXPECT_EQ(Stored().size(), kept);
  // Opened again, one deleted, discarded: back to what was kept.
  d = Dialog();
  d->Press(TLevelDlg::kCmDeleteOne);
  EXPECT_EQ(Stored().size(), kept - 1);
  d->Press(platform::Dialog::kIdCancel);
  EXPECT_EQ(Stored().size(), kept);
}

TEST_F(LevelCurves, AnEndlessSearchStoresUntilSAndDiscardingTakesItBack) {
  TLevelDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  // Opened once, so that 'S' waits in its queue for the search.
  TLevelWin* lw = Open(DefRec::SelectZ);
  ASSERT_NE(lw, nullptr);
  d->SetText(TLevelDlg::kCurrentEdit, "1");
  d->SetText(TLevelDlg::kLowerEdit, "0");
  d->SetText(TLevelDlg::kUpperEdit, "2");
  d->SetText(TLevelDlg::kCountEdit, "3");
  lw->InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
  ASSERT_TRUE(d->Press(TLevelDlg::kCmFindLevel));
  ASSERT_FALSE(Stored().empty());
  EXPECT_TRUE(d->ListChanged());
  d->Press(platform::Dialog::kIdCancel);
  EXPECT_TRUE(Stored().empty());
}

TEST_F(LevelCurves, FieldsThatMakeNoRangeAreRefused) {
  TLevelDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  struct Case {
    const char* lower;
    const char* upper;
    const char* count;
    const char* current;
    int command;
  } cases[] = {
      {"0", "1", "1", "0", TLevelDlg::kCmNextLevel},       // one level
      {"0", "1", "70000", "0", TLevelDlg::kCmNextLevel},   // more than 16 bits can count
      {"1", "1", "5", "1", TLevelDlg::kCmPrevLevel},       // no width
      {"0", "1", "5", "2", TLevelDlg::kCmShowCurrent},     // outside, not clamped
      {"0", "1", "x", "0", TLevelDlg::kCmNextLevel},       // no count
      {"0", "(", "5", "0", TLevelDlg::kCmNextLevel},       // no number
  };
  for (const Case& c : cases) {
    kvtest::Logged();
    d->SetText(TLevelDlg::kLowerEdit, c.lower);
    d->SetText(TLevelDlg::kUpperEdit, c.upper);
    d->SetText(TLevelDlg::kCountEdit, c.count);
    d->SetText(TLevelDlg::kCurrentEdit, c.current);
    d->Press(c.command);
    EXPECT_EQ(kvtest::Logged(), std::vector<std::string>{"no entiendo"}) << c.count << " " << c.upper;
  }
  EXPECT_TRUE(Stored().empty());
  // Outside the range "sigu nivel" starts from the lower end.
  d->SetText(TLevelDlg::kUpperEdit, "1");
  d->SetText(TLevelDlg::kCountEdit, "11");
  d->SetText(TLevelDlg::kCurrentEdit, "7");
  d->Press(TLevelDlg::kCmNextLevel);
  EXPECT_NEAR(static_cast<double>(d->CurrentLevel()), 0.1, 1e-15);
}

// Level curves and traces belong to some records only: the surfaces with
// level curves (an explicit and an implicit surface) and the intersection
// curves. Asked for another record, the window opens nothing and leaves the
// record's bytes as they were.
TEST_F(LevelCurves, OnlySurfacesWithLevelsAndIntersectionCurvesOpenTheirWindows) {
  const int curve = w.Add3(kind::SpaceCurve, {"cos(t)", "sin(t)", "t"}, {0, 3});
  const int cylinder = w.Add3(kind::CylSurface, {"", "", "r"}, {0, 1}, {0, 6});
  for (const int other : {curve, cylinder}) {
    const ExmpRec before = w.Example(other);
    w.CmLevels(static_cast<std::int16_t>(other));
    EXPECT_EQ(w.Tool3Dialog(Tool3::Levels), nullptr) << other;
    EXPECT_FALSE(w.OpenLevelWindow(static_cast<std::int16_t>(other), DefRec::SelectZ, 0, {})) << other;
    EXPECT_FALSE(w.OpenTraceWindow(static_cast<std::int16_t>(other), {})) << other;
    EXPECT_EQ(w.LevelWin(), nullptr);
    EXPECT_EQ(w.TraceWin(), nullptr);
    EXPECT_EQ(w.Example(other).flags, before.flags) << other;
    EXPECT_EQ(w.Example(other).aux, before.aux) << other;
  }
  EXPECT_NE(Dialog(), nullptr);
  EXPECT_NE(Open(DefRec::SelectZ), nullptr);
}

// The level and intersection-curve dialogs hold the window's equation lock
// until they keep or discard their changes. A document opened while one is
// up closes it: the lock goes with it, and the window takes examples again.
TEST(EquationLock, ADocumentOpenedOverARecordDialogLeavesTheWindowFree) {
  kvtest::ScratchConfig config;
  const std::string path = config.Path("otro.kv3");
  {
    Plot3DWin saved;
    saved.Add3(kind::Surface, {"", "", "x*y"}, {-1, 1}, {-1, 1});
    saved.Document().SetFileName(path);
    ASSERT_TRUE(saved.WriteDocument());
  }
  struct Case {
    const char* name;
    Tool3 slot;
    void (*open)(Plot3DWin&, std::int16_t surface, std::int16_t sphere);
  } cases[] = {
      {"niveles", Tool3::Levels, [](Plot3DWin& w, std::int16_t surface, std::int16_t) { w.CmLevels(surface); }},
      {"curvas de intersección", Tool3::IntersectionCurves,
       [](Plot3DWin& w, std::int16_t surface, std::int16_t sphere) {
         std::uint16_t ka = kind::ImplicitSurface, kb = kind::Surface;
         const std::uint16_t code = surface3::OrderPair(ka, kb, sphere, surface);
         w.CmIntersectionCurves(w.AddIntersectionRecord(sphere, surface, code));
       }},
  };
  for (const Case& c : cases) {
    Plot3DWin w;
    const auto surface = static_cast<std::int16_t>(w.Add3(kind::Surface, {"", "", "xx+yy"}, {-2, 2}, {-2, 2}));
    const auto sphere = static_cast<std::int16_t>(w.AddSphere());
    c.open(w, surface, sphere);
    w.Document().SetModified(false);
    ASSERT_NE(w.Tool3Dialog(c.slot), nullptr) << c.name;
    ASSERT_TRUE(w.EditingEquation()) << c.name;

    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    script.ExpectOpenFile(path);
    w.Command(kCmOpen);
    EXPECT_EQ(w.Tool3Dialog(c.slot), nullptr) << c.name;
    EXPECT_EQ(w.Inventory().LastUsed(), 0) << c.name;
    EXPECT_FALSE(w.EditingEquation()) << c.name;

    script.Expect(EquationTemplate(kind::Surface)).Press(1);
    w.Command(cm3::kNewExplicit);
    EXPECT_TRUE(script.Done()) << c.name;
    EXPECT_EQ(w.Inventory().LastUsed(), 1) << c.name;
    EXPECT_TRUE(kvtest::Logged().empty()) << c.name;
  }
}

}  // namespace

