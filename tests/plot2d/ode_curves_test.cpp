// The kinds drawn by integrating or rolling: the indefinite integral, the
// cycloid and the slope field, with the bounds that keep a damaged record
// from holding the window.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <set>

#include "math/VarTable.h"
#include "plot/RecordFields.h"
#include "plot2d/OdeCurves.h"
#include "plot2d_test_window.h"
#include "render_window.h"

namespace {

using kvtest::Recording;
using kvtest::RenderWin;
constexpr long double kPi = 3.14159265358979323846264338327950288L;

// An integral of f over [low, high] from x0, drawn by its renderer.
std::int16_t AddIntegral(RenderWin& win, const std::string& f, long double low, long double high, long double x0) {
  const std::int16_t i = win.Add(kind::IntegralData, {}, low, high);
  ExmpRec& r = win.Example(i);
  // The expression goes straight into the tree and the record's texts stay empty, so compiling the
  // record again from its texts would not bring f back.
  r.tree[TreeY] = win.CompileOrNull(f);
  IntegralFields(r).Start() = x0;
  r.density = 1;
  // The callback holds win by reference and is stored in win itself, so the window has to stay
  // where it is for as long as it can draw.
  win.flags.drawIntegral = [&win](platform::Dc& dc, std::int16_t j) {
    return plot2d::DrawIndefiniteIntegral(win, dc, j, win.flags);
  };
  return i;
}

std::int16_t AddField(RenderWin& win, const std::string& f, std::int16_t rows) {
  const std::int16_t i = win.Add(kind::SlopeField, {"", "", f});
  ExmpRec& r = win.Example(i);
  r.fieldMode = 1;
  // The cast lets a negative count through as a large unsigned one: -1 is stored as 65535, which
  // is the damaged value RowsOfTheLattice relies on.
  r.rows = static_cast<std::uint16_t>(rows);
  r.arrowLength = 15;
  r.aux[0] = static_cast<std::int16_t>(r.pen.a);  // the marks in the record's ink
  r.pen.b = 1;
  win.flags.drawSlopeField = [&win](platform::Dc& dc, std::int16_t j) {
    return plot2d::DrawOdeDyDx(win, dc, j, win.flags, nullptr);
  };
  return i;
}

// Counts rows by the middle of each mark, not its ends, so that a tilted mark still counts for the
// row it is centred on. The set folds all the marks of one row into a single entry.
std::set<int> RowsOf(const std::vector<Recording::Line>& lines) {
  std::set<int> rows;
  for (const auto& l : lines) rows.insert((l.a.y + l.b.y) / 2);
  return rows;
}

TEST(IndefiniteIntegral, StepIsHalfAPixelScaledByDensity) {
  const struct {
    std::int16_t density;
    // For a pixel of 0.05, half is 0.025. Density 2 divides that to 0.0125, while -2 multiplies it
    // to 0.05, so a negative density coarsens the curve.
    long double step;
  } cases[] = {{1, 0.025L}, {2, 0.0125L}, {-2, 0.05L}, {0, 0.025L}};  // 0 counts as 1, not a zero step
  for (const auto& c : cases) EXPECT_EQ(plot2d::IntegralStep(0.05L, c.density), c.step) << c.density;
}

TEST(IndefiniteIntegral, ConstantOneGivesTheLineThroughTheStart) {
  // The integral of 1 from x0 is x - x0, so the curve has to cross zero at the start point and not
  // at the origin; a start of 1 tells the two apart.
  for (const long double x0 : {0.0L, 1.0L}) {
    RenderWin win;
    const std::int16_t i = AddIntegral(win, "1", -2, 3, x0);
    const auto lines = win.Draw().LinesOf(win.Ink(i));
    ASSERT_FALSE(lines.empty()) << x0;
    // Both begin beyond the far side of any pixel expected here, so the first line drawn replaces
    // them.
    int left = 1000, right = -1000;
    for (const auto& l : lines)
      for (const platform::Point p : {l.a, l.b}) {
        const long double x = win.PixelToWorldX(p.x);
        // At 0.05 units per pixel the tolerance is a little over two pixels, which leaves room for
        // rounding to the pixel grid.
        EXPECT_NEAR(win.PixelToWorldY(p.y), x - x0, 0.11) << x0;
        left = std::min(left, p.x);
        right = std::max(right, p.x);
      }
    EXPECT_NEAR(win.PixelToWorldX(left), -2, 0.1) << x0;
    EXPECT_NEAR(win.PixelToWorldX(right), 3, 0.1) << x0;
  }
}

TEST(IndefiniteIntegral, DensityTwoTakesTwiceTheSteps) {
  std::size_t counts[2] = {};
  for (int k = 0; k < 2; ++k) {
    RenderWin win;
    const std::int16_t i = AddIntegral(win, "1", -2, 3, 0);
    win.Example(i).density = static_cast<std::uint16_t>(k + 1);
    counts[k] = win.Draw().LinesOf(win.Ink(i)).size();
  }
  // A ratio with some slack instead of exact counts, since a shortened step at either end of the
  // interval may add or drop a line.
  EXPECT_NEAR(static_cast<double>(counts[1]) / counts[0], 2.0, 0.05);
}

TEST(IndefiniteIntegral, GoesOnPastAPointWhereFIsUndefined) {
  RenderWin win;
  win.SetViewCentre(0, 0, 3.125L);  // a step that lands on 0 exactly
  // The start lies right of the pole, so the integration runs down through 0, where 1/x has no
  // value. Lines more than five pixels left of it prove that the run went on instead of ending
  // there.
  const std::int16_t i = AddIntegral(win, "1/x", -1, 1, 0.5L);
  const auto lines = win.Draw().LinesOf(win.Ink(i));
  const int zero = win.Pixel(0, 0).x;
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.a.x < zero - 5; }));
}

TEST(IndefiniteIntegral, AHugeIntervalOrADamagedDensityStillEnds) {
  const struct {
    long double low, high, x0;
    std::uint16_t density;
  } cases[] = {{-1e15L, 1e15L, 0, 1}, {-2, 3, 0, 0}, {-1e12L, 1e12L, -1e12L, 32767}};
  for (const auto& c : cases) {
    RenderWin win;
    const std::int16_t i = AddIntegral(win, "1", c.low, c.high, c.x0);
    win.Example(i).density = c.density;
    win.Draw();  // returns
  }
}

TEST(IndefiniteIntegral, EndMarksOnlyWithTheirNumbers) {
  for (const long double mark : {0.0L, 3.0L}) {
    RenderWin win;
    const std::int16_t i = AddIntegral(win, "1", -2, 3, 0);
    // The interval is locked in both rounds, so the difference in discs comes from the numbers in
    // extra[5] alone: none for zeros, one at each end for threes.
    win.Example(i).lockInterval = 1;
    win.Example(i).extra[5] = {mark, mark, 0};
    EXPECT_EQ(win.Draw().discs.size(), mark == 0 ? 0u : 2u) << mark;
  }
}

// The common cycloid: the base x = T, y = 0 from T = 0, radius 1, arm 1.
std::int16_t AddCycloid(RenderWin& win, long double start = 0, long double high = 10) {
  const std::int16_t i = win.Add(kind::Cycloid, {"t", "0"}, 0, high);
  ExmpRec& r = win.Example(i);
  // The first number is the T where rolling begins. It is separate from the interval's upper
  // bound, so a test can start the circle at either end of the interval.
  r.extra[0] = {start, 1, 1};
  r.extra[1] = {1, 1, 0};
  r.density = 1;
  win.flags.drawCycloid = [&win](platform::Dc& dc, std::int16_t j) {
    return plot2d::DrawCycloid(win, dc, j, win.flags);
  };
  return i;
}

TEST(Cycloid, PointsOfTheCommonCycloid) {
  const struct {
    long double t;
    bool otherSide;
    LdPoint2 expected;
  } cases[] = {{0, false, {0, 0}},      {kPi / 2, false, {kPi / 2 - 1, -1}},
               {kPi, false, {kPi, -2}}, {2 * kPi, false, {2 * kPi, 0}},
               {kPi, true, {kPi, 2}},   {kPi / 2, true, {kPi / 2 - 1, 1}}};
  for (const auto& c : cases) {
    RenderWin win;
    const std::int16_t i = AddCycloid(win);
    win.Example(i).flags[6] = c.otherSide ? 1 : 0;
    // The point is computed for the current value of T, so the variable has to be set before the
    // call.
    win.Interp().SetVariable(VarTable::SlotT, c.t);
    plot2d::CycloidRun run{0, {0, 0}};  // rolled from T = 0
    LdPoint2 base{}, traced{};
    ASSERT_EQ(plot2d::CycloidPoint(win, win.Example(i), run, base, traced, false), 0) << c.t;
    EXPECT_NEAR(traced.x, c.expected.x, 1e-12) << c.t;
    EXPECT_NEAR(traced.y, c.expected.y, 1e-12) << c.t;
    // The base moves one unit of length per unit of T, so the arc rolled from 0 equals T. Even a
    // single jump to 2 pi is exact, because the base is straight.
    EXPECT_NEAR(run.arc, c.t, 1e-15);
  }
}

TEST(Cycloid, ACuspOfTheBaseIsReported) {
  RenderWin win;
  const std::int16_t i = win.Add(kind::Cycloid, {"t^2", "t^3"}, -1, 1);
  win.Example(i).extra[0] = {0, 1, 1};
  // At T = 0 both derivatives, 2t and 3t^2, vanish. The base then has no direction to set the
  // circle against, and the call has to report that instead of dividing by a zero length.
  win.Interp().SetVariable(VarTable::SlotT, 0);
  plot2d::CycloidRun run;
  LdPoint2 base{}, traced{};
  EXPECT_EQ(plot2d::CycloidPoint(win, win.Example(i), run, base, traced, false), plot2d::kNoTangent);
}

TEST(Cycloid, StepsFollowDensityAndAreCapped) {
  const struct {
    long double span;
    std::int16_t density;
    // The count is 20 per unit times the span's size times the density: 20 * 10 * 2 = 400, and the
    // same for a span of -10. Density -2 halves 200 to 100, 0 counts as 1, and a huge span stops
    // at the cap.
    std::int64_t steps;
  } cases[] = {{10, 1, 200},
               {10, 2, 400},
               {-10, 2, 400},
               {10, -2, 100},
               {10, 0, 200},
               {0, 1, 0},
               {1e12L, 1, plot2d::kCycloidStepCap}};
  for (const auto& c : cases)
    EXPECT_EQ(plot2d::CycloidSteps(20, c.span, c.density), c.steps) << c.span << " " << c.density;
}

TEST(Cycloid, DrawnArchReachesItsLowestPoint) {
  RenderWin win;
  // The interval ends at 4, past pi, so the lowest point lies inside the run and not at its end.
  const std::int16_t i = AddCycloid(win, 0, 4);
  const auto lines = win.Draw().LinesOf(win.Ink(i));
  ASSERT_FALSE(lines.empty());
  const platform::Point bottom = win.Pixel(kPi, -2);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
    return std::abs(l.b.x - bottom.x) <= 1 && std::abs(l.b.y - bottom.y) <= 1;
  }));
}

TEST(Cycloid, StartAtTheUpperBoundDrawsOnlyDownwards) {
  RenderWin win;
  // With the start equal to the upper bound nothing is left to draw upwards. For u = T - 3, at
  // most 0, the traced x is 3 + u - sin u, which never exceeds 3; the extra pixel below covers
  // rounding.
  const std::int16_t i = AddCycloid(win, 3, 3);
  const auto lines = win.Draw().LinesOf(win.Ink(i));
  ASSERT_FALSE(lines.empty());
  for (const auto& l : lines) EXPECT_LE(std::max(l.a.x, l.b.x), win.Pixel(3, 0).x + 1);
}

TEST(SlopeField, RowsOfTheLattice) {
  const struct {
    std::int16_t rows;
    std::size_t distinct;
  } cases[] = {{20, 19}, {1, 1}, {0, 1}, {-1, 1}};  // below 1 counts as 1 instead of running for ever
  for (const auto& c : cases) {
    RenderWin win;
    const std::int16_t i = AddField(win, "0", c.rows);
    const auto lines = win.Draw().LinesOf(win.Ink(i));
    EXPECT_EQ(RowsOf(lines).size(), c.distinct) << c.rows;
    if (c.rows == 20) {
      // In plain double, 10 - 2e-16 rounds back to 10, so the stored bounds need the wider long
      // double to keep this small shrinkage.
      EXPECT_EQ(win.Example(i).domainHigh.y - win.Example(i).domainLow.y, 10 - 2e-16L);
    }
  }
}

TEST(SlopeField, HorizontalMarksTwiceTheStoredLength) {
  RenderWin win;
  const std::int16_t i = AddField(win, "0", 4);
  const auto lines = win.Draw().LinesOf(win.Ink(i));
  ASSERT_FALSE(lines.empty());
  const long double stored = DirectionFields(win.Example(i)).VectorLength();
  // The stored length is half a mark in world units. On a screen 1920 pixels wide, 15 thousandths
  // are 28.8 pixels, so 0.72 is stored and the mark spans 2 * 0.72 / 0.05 = 28.8 pixels again.
  EXPECT_NEAR(stored, 15 * 0.001L * platform::ScreenCaps().horzRes * 0.05L / 2, 1e-12);
  const platform::Point centre = win.Pixel(0, 0);
  bool found = false;
  for (const auto& l : lines) {
    // Keeps only a mark on the middle row that spans the centre column. The found flag makes the
    // test fail if no mark passes, since the checks in the loop would then never run.
    if (l.a.y != centre.y || std::min(l.a.x, l.b.x) > centre.x || std::max(l.a.x, l.b.x) < centre.x) continue;
    EXPECT_EQ(l.a.y, l.b.y);
    EXPECT_NEAR(std::abs(l.b.x - l.a.x), 2 * stored / 0.05L, 1.01);
    found = true;
  }
  EXPECT_TRUE(found);
}

TEST(SlopeField, NoFieldWithoutLengthModeOrAPlainPlotWindow) {
  const struct {
    std::uint16_t length;
    std::uint16_t mode;
    std::int16_t role;
  } cases[] = {{1, 1, 3}, {15, 0, 3}, {15, 1, 9}};
  for (const auto& c : cases) {
    RenderWin win;
    const std::int16_t i = AddField(win, "0", 10);
    win.Example(i).arrowLength = c.length;
    win.Example(i).fieldMode = c.mode;
    win.Space().SetProjection(c.role);
    EXPECT_TRUE(win.Draw().LinesOf(win.Ink(i)).empty()) << c.length << " " << c.mode << " " << c.role;
  }
}

TEST(SlopeField, UndefinedPointsGetNoMarkTheirNeighboursDo) {
  RenderWin win;
  const std::int16_t i = AddField(win, "1/x", 10);
  const auto lines = win.Draw().LinesOf(win.Ink(i));
  const int centre = win.Pixel(0, 0).x;
  // One world unit, the column spacing here, so the second count looks at x = 1, where 1/x is
  // defined.
  const int columnStep = win.Pixel(1, 0).x - centre;  // 10 rows on a square view
  int atCentre = 0, atNeighbour = 0;
  for (const auto& l : lines) {
    const int mid = (l.a.x + l.b.x) / 2;
    if (std::abs(mid - centre) <= 1) ++atCentre;
    if (std::abs(mid - (centre + columnStep)) <= 1) ++atNeighbour;
  }
  EXPECT_EQ(atCentre, 0);
  EXPECT_GT(atNeighbour, 0);
}

TEST(SlopeField, AKeyStopsTheFieldAfterAColumn) {
  RenderWin win;
  const std::int16_t i = AddField(win, "0", 20);
  // The key is already waiting when drawing begins, so the field has to notice it after its first
  // column and hand the code back through Draw.
  win.PressKey(Qt::Key_S, 'S');
  std::uint16_t code = 0;
  const auto lines = win.Draw(&code).LinesOf(win.Ink(i));
  EXPECT_NE(code, 0);
  EXPECT_LE(RowsOf(lines).size(), 19u);
  std::set<int> columns;
  for (const auto& l : lines) columns.insert((l.a.x + l.b.x) / 2);
  EXPECT_LE(columns.size(), 2u);  // the centre column, mirrored onto itself
}

TEST(SlopeField, SystemVectorsKeepToTheirRestriction) {
  RenderWin win;
  // The vector is (1, 0) everywhere and the fourth text, x, is the restriction, so marks belong
  // only where x is positive. The flag is set before compiling so that the compiled record takes
  // it into account.
  const std::int16_t i = win.Add(kind::Trajectory, {"1", "0", "", "x"});
  ExmpRec& r = win.Example(i);
  r.flags[1] = 1;
  win.CompileExample(i);
  r.fieldMode = 2;
  r.rows = 10;
  r.arrowLength = 15;
  r.aux[0] = static_cast<std::int16_t>(r.pen.a);
  Recording rec;
  {
    // This kind is drawn by calling the function directly, without the window's callbacks, so the
    // test attaches its own recorder. The recorder is declared outside the block and outlives the
    // device context.
    platform::Dc dc(win.image);
    dc.SetRecorder(&rec);
    plot2d::DrawSlopeField(win, dc, i, win.flags);
    dc.SetRecorder(nullptr);
  }
  ASSERT_FALSE(rec.lines.empty());
  for (const auto& l : rec.lines) EXPECT_GT(std::min(l.a.x, l.b.x), win.Pixel(0, 0).x) << l.a.x;
}

TEST(OdeCurveRecords, MarkLengthAndEndMarksComeBackWithTheDocument) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("marks.kv2").toStdString();
  kvtest::Plot2DWin w;
  const int f = w.Add(kind::Explicit, {"", "x"});
  ASSERT_EQ(w.AddDifferenceRecord(static_cast<std::int16_t>(f), -1, 0), 0);
  const std::int16_t integral = w.Inventory().LastUsed();
  w.Example(integral).lockInterval = 1;
  w.Example(integral).extra[5] = {3, 3, 0};
  const int field = w.Add(kind::SlopeField, {"", "", "x"});
  w.Example(field).fieldMode = 1;
  w.Example(field).arrowLength = 15;
  QImage image(400, 300, platform::Bitmap::kFormat);
  platform::Dc dc(image);
  w.DrawExample(dc, static_cast<std::int16_t>(field));  // the field stores its mark length as it is drawn
  const long double length = DirectionFields(w.Example(field)).VectorLength();
  // A zero length would also match a field that was never saved, and the comparison at the end
  // would prove nothing.
  ASSERT_GT(length, 0);
  w.Document().SetFileName(path);
  ASSERT_TRUE(w.WriteDocument());

  kvtest::Plot2DWin back(false);
  back.Document().SetFileName(path);
  ASSERT_EQ(back.ReadDocument(), 0);
  // The field was added last, so this shows that the records kept their places and that the old
  // indices are valid in the new window.
  ASSERT_EQ(back.Inventory().LastUsed(), field);
  EXPECT_EQ(back.Example(integral).lockInterval, 1);
  EXPECT_EQ(back.Example(integral).extra[5].x, 3);
  EXPECT_EQ(back.Example(integral).extra[5].y, 3);
  EXPECT_EQ(DirectionFields(back.Example(field)).VectorLength(), length);
}

}  // namespace
