// Implicit curves through the tracer, point examples and draw lists, and
// curves sampled from parameter trees.
#include <gtest/gtest.h>

#include <cmath>

#include "math/Random.h"
#include "plot/RecordFields.h"
#include "render_window.h"
#include "tools/RecordDrawing.h"

namespace {

using kvtest::Recording;
using kvtest::RenderWin;
constexpr long double kPi = 3.14159265358979323846264338327950288L;

// How many of 24 points around the circle of radius r have ink of colour c
// within a pixel.
int InkedAround(RenderWin& win, long double r, platform::ColorRef c) {
  platform::Dc dc(win.image);
  int found = 0;
  for (int k = 0; k < 24; ++k) {
    const platform::Point px = win.Pixel(r * std::cos(k * kPi / 12), r * std::sin(k * kPi / 12));
    bool hit = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) hit = hit || dc.GetPixel(px.x + dx, px.y + dy) == c;
    found += hit ? 1 : 0;
  }
  return found;
}

TEST(Implicit, CircleThroughTwoThreeIsClosedAndRemembered) {
  RenderWin win;
  // Seeding draws on random numbers, so a fixed start makes the search repeatable.
  SeedRandom(1);
  const int i = win.Add(kind::Implicit, {"", "", "x^2+y^2-13"});
  // This mark asks the next draw to search for the curve; the draw clears it again, as checked
  // below.
  win.Example(i).flags[7] = 1;
  win.image.fill(win.GetColor(win.ColorSlot()[0]));
  win.Draw();
  EXPECT_EQ(InkedAround(win, std::sqrt(13.0L), win.Ink(i)), 24);
  // The circle's radius is about 3.61, so ink at radius 2 would mean stray strokes inside it.
  EXPECT_EQ(InkedAround(win, 2, win.Ink(i)), 0);
  const ExmpRec& r = win.Example(i);
  EXPECT_FALSE(r.defList.empty());
  EXPECT_EQ(r.flags[7], 0);
  EXPECT_EQ(r.flags[9], 0);
  // The next picture only retraces what was found.
  const std::size_t kept = r.defList.size();
  // Wiping the picture matters: otherwise ink left by the first draw would satisfy the last check
  // even if nothing were retraced.
  win.image.fill(win.GetColor(win.ColorSlot()[0]));
  win.Draw();
  EXPECT_EQ(win.Example(i).defList.size(), kept);
  EXPECT_EQ(InkedAround(win, std::sqrt(13.0L), win.Ink(i)), 24);
}

TEST(Implicit, WithoutTheSeedingMarkNothingIsSearched) {
  RenderWin win;
  const int i = win.Add(kind::Implicit, {"", "", "x^2+y^2-4"});
  ExmpRec& r = win.Example(i);
  // Both the mark and the record's seed search setting are off, so the draw has no cause to look
  // for seeds and the list stays empty.
  r.flags[7] = 0;
  SeedTraceFields(r).SeedSearch() = 0;
  win.Draw();
  EXPECT_TRUE(win.Example(i).defList.empty());
}

TEST(Implicit, SStopsUnlimitedSeedingAndClearsTheMark) {
  for (bool polling : {true, false}) {
    RenderWin win;
    SeedRandom(1);
    const int i = win.Add(kind::Implicit, {"", "", "x^2+y^2-4"});
    ExmpRec& r = win.Example(i);
    r.flags[6] = 1;  // unlimited
    r.flags[7] = 1;
    win.flags.noPolling = !polling;
    // The key has to be waiting before the draw, which returns only once seeding has ended. The
    // result 83 is the code of the S key, and it is expected with polling on and off alike.
    win.PressKey(Qt::Key_S, 's');
    platform::Dc dc(win.image);
    EXPECT_EQ(records::DrawRecordCurves(win, dc, i, win.flags), 83) << polling;
    EXPECT_EQ(win.Example(i).flags[7], 0);
  }
}

TEST(Implicit, UnpolledUnlimitedSeedingEnds) {
  RenderWin win;
  SeedRandom(1);
  const int i = win.Add(kind::Implicit, {"", "", "x^2+y^2+1"});  // no curve: seeds never found
  ExmpRec& r = win.Example(i);
  r.flags[6] = 1;
  r.flags[7] = 1;
  win.flags.noPolling = true;
  platform::Dc dc(win.image);
  // No key is pressed here, so the search has to end by itself, and 0 tells that no key stopped
  // it.
  EXPECT_EQ(records::DrawRecordCurves(win, dc, i, win.flags), 0);
}

TEST(Implicit, FamilyRunsEveryMember) {
  RenderWin win;
  SeedRandom(1);
  const int i = win.Add(kind::Implicit, {"", "", "x^2+y^2-a"});
  ExmpRec& r = win.Example(i);
  r.flags[7] = 1;
  r.sweepOn = 1;
  // Four steps from 1 to 9 are 2 apart and give five members, a = 1, 3, 5, 7 and 9, with radii
  // from 1 to 3.
  r.sweepSteps = 4;
  r.sweepFrom = 1;
  r.sweepTo = 9;
  platform::Dc dc(win.image);
  win.image.fill(win.GetColor(win.ColorSlot()[0]));
  records::DrawRecordCurves(win, dc, i, win.flags);
  EXPECT_EQ(win.Interp().GetVariable(1), 11);  // one step past the fifth member
  for (long double a : {1.0L, 3.0L, 9.0L}) EXPECT_GT(InkedAround(win, std::sqrt(a), win.Ink(i)), 20) << a;
}

TEST(Points, LandOnTheirPixels) {
  const struct {
    const char* x;
    const char* y;
    bool polar;
    long double px, py;
  } cases[] = {{"1", "2", false, 1, 2}, {"2", "pi/2", true, 0, 2}, {"-3", "-4", false, -3, -4}};
  for (const auto& c : cases) {
    RenderWin win;
    const int i = win.Add(kind::Point, {c.x, c.y});
    PointFields(win.Example(i)).Polar() = c.polar ? 1 : 0;
    const Recording rec = win.Draw();
    ASSERT_EQ(rec.discs.size(), 1u) << c.x;
    const platform::Point centre = kvtest::DiscCentre(rec.discs[0]);
    EXPECT_EQ(centre.x, win.Pixel(c.px, c.py).x) << c.x;
    EXPECT_EQ(centre.y, win.Pixel(c.px, c.py).y) << c.x;
  }
}

TEST(Points, SpacePointsInCylindricalAndSphericalCoordinates) {
  const struct {
    std::int16_t mode;
    const char *a, *b, *c;
  } cases[] = {{0, "0", "0.5", "0"}, {1, "0.5", "pi/2", "0"}, {2, "0.5", "pi/2", "pi/2"}};
  for (const auto& c : cases) {
    RenderWin win;
    const int i = win.Add(kind::Point3, {c.a, c.b, c.c});
    win.Example(i).aux[4] = c.mode;
    platform::Dc dc(win.image);
    records::DrawRecordAt(win, dc, i, win.flags);
    const LdPoint3& p = win.Example(i).extra[0];
    EXPECT_NEAR(static_cast<double>(p.x), 0, 1e-15) << c.mode;
    EXPECT_NEAR(static_cast<double>(p.y), 0.5, 1e-15) << c.mode;
    EXPECT_NEAR(static_cast<double>(p.z), 0, 1e-15) << c.mode;
  }
}

TEST(Points, PointOutsideTheViewIsNotDrawn) {
  RenderWin win;
  win.Add(kind::Point, {"7", "0"});
  EXPECT_TRUE(win.Draw().discs.empty());
}

TEST(Points, AnimatedFamilyShowsEveryPoint) {
  RenderWin win;
  win.CountFrames();
  const int i = win.Add(kind::Point, {"a", "0"});
  ExmpRec& r = win.Example(i);
  r.sweepOn = 1;
  // The negative sign selects the animated family and the size gives the steps: 3 steps make 4
  // points, each with a frame of its own.
  r.sweepSteps = -3;
  r.sweepTo = 3;
  const Recording rec = win.Draw();
  EXPECT_EQ(rec.discs.size(), 4u);
  EXPECT_EQ(win.frames, 4);
}

TEST(Points, DrawListKeepsValuesInItsRange) {
  RenderWin win;
  const int i = win.Add(kind::PointList, {});
  ExmpRec& r = win.Example(i);
  r.aux[0] = kind::Explicit;
  r.misc3 = VarTable::SlotX;
  r.tree[TreeY] = win.CompileOrNull("x^2/4");  // the curve the list was made from
  // The unused entries are zeros, which lie inside the accepted range, so listCount has to keep
  // them from being drawn as points.
  r.values.assign(ExmpRec::ListValues, 0);
  r.values[0] = -2, r.values[1] = 1, r.values[2] = 3;
  r.listCount = 3;
  // x and y hold the lower and upper bound of the accepted values: -2 and 1 pass, 3 does not. The
  // second disc then sits at 1^2/4 = 0.25.
  r.extra[1] = {-2.5L, 2.5L, 0};
  const Recording rec = win.Draw();
  ASSERT_EQ(rec.discs.size(), 2u);  // 3 lies outside the accepted values
  EXPECT_EQ(kvtest::DiscCentre(rec.discs[1]).y, win.Pixel(1, 0.25L).y);
  r.extra[1] = {5, 6, 0};
  EXPECT_TRUE(win.Draw().discs.empty());
}

TEST(Sampled, CurveNeedsThreePointsInTheView) {
  RenderWin win;
  const int i = win.Add(kind::Parametric, {"t", "t"});
  ExmpRec& r = win.Example(i);
  platform::Dc dc(win.image);
  // From -4, eight steps of 1 give nine points in view and so eight lines. From 4.9 the curve
  // leaves the view too soon to keep three points, so nothing is drawn.
  for (const auto& [t0, count] : {std::pair{-4.0L, 8u}, std::pair{4.9L, 0u}}) {
    Recording rec;
    dc.SetRecorder(&rec);
    records::DrawSampledCurve(win, dc, r.tree[TreeX].get(), r.tree[TreeY].get(), t0, t0 + 8, 8, false, {0, 1});
    // The recording ends with each pass while the device context lives on, so it is detached
    // first.
    dc.SetRecorder(nullptr);
    EXPECT_EQ(rec.lines.size(), count) << static_cast<double>(t0);
  }
}

TEST(Sampled, EvalRecordOfASurfaceInPolarCoordinates) {
  RenderWin win;
  const int i = win.Add(kind::CylSurface, {"", "", "r"});
  LdPoint3 p{};
  // With r = 2 and angle 0 the surface z = r gives (2, 0, 2); swapped arguments would give r = 0
  // and fail.
  ASSERT_TRUE(records::EvalRecord(win, i, p, 2, 0));
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.z, 2);
}

}  // namespace
