// The search engines of the zero, intersection and extreme dialogs on real
// curves: results in order, wrap-around, the failure texts and the labelled
// points they leave on the curves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../plot/plot_test_window.h"
#include "platform/Codepage.h"
#include "plot/ExmpKind.h"
#include "tools/CurveExtremes.h"
#include "tools/CurveIntersections.h"
#include "tools/CurveZeros.h"
#include "tools/SearchSteps.h"

namespace {

// Serves both as a domain end for the closed curves and as an expected value; the L suffix keeps
// the long double digits that a plain literal would round to double.
constexpr long double kPi = 3.14159265358979323846264338327950288L;

// EXPECT_NEAR works in double, so results are narrowed here first. The exact EXPECT_EQ checks on
// coordinates skip this and compare in long double.
double D(long double v) { return static_cast<double>(v); }

// The program's own text (Windows-1252) of a UTF-8 literal.
std::string Cp(const char* utf8) { return platform::Utf8ToCp1252(utf8); }

// A segment or line the renderers found vertical: x position `x`, y-range [c, d].
void MakeVertical(kvtest::PlotWin& w, int i, long double x, long double c, long double d) {
  ExmpRec& r = w.Example(i);
  // Zero marks the record as vertical; the category test sets 1 on its slanted line for the
  // opposite. Both domain ends then hold the same x, and their y values carry the range from c to
  // d.
  r.flags[11] = 0;
  r.domainLow = {x, c};
  r.domainHigh = {x, d};
}

// ---- zeros

TEST(ZeroSearch, PressesCycleThroughTheZerosOfXSquaredMinusOne) {
  kvtest::PlotWin w;
  const int i = w.Add(kind::Explicit, {"", "x^2-1"});
  // One object serves all three presses because the search carries on from its last zero. With a
  // new object per press the steps from -1 to 1 and back round to -1 could not be seen.
  ZeroSearch s;
  std::vector<double> seen;
  for (int press = 0; press < 3; ++press) {
    ASSERT_EQ(s.Find(w, static_cast<std::int16_t>(i)), search::kFound);
    seen.push_back(D(s.X()));
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0], -1, 1e-12);
  EXPECT_NEAR(seen[1], 1, 1e-12);
  EXPECT_NEAR(seen[2], -1, 1e-12);
}

TEST(ZeroSearch, CurvesWithoutAPlainCrossing) {
  const struct {
    const char* formula;
    int code;
    const char* text;  // what the dialog shows
  } cases[] = {
      {"x^2", search::kFound, nullptr},              // touches the axis at 0
      {"0", search::kTooMany, "demasiado"},          // zero on the whole domain
      {"1/x", search::kNotFound, "no se encontró"},  // the sign change is a pole
      {"x^2+1", search::kNotFound, "no se encontró"},
  };
  // Each formula gets its own window and search, so no position or point list carries over from
  // the case before.
  for (const auto& c : cases) {
    kvtest::PlotWin w;
    const auto i = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", c.formula}));
    ZeroSearch s;
    const int code = s.Find(w, i);
    EXPECT_EQ(code, c.code) << c.formula;
    // A null text means the case ends in a number rather than a fixed message, so Show is not
    // compared for it.
    if (c.text != nullptr) {
      // Cp is needed because the texts are compared byte by byte: the accented o is two bytes in
      // UTF-8 but one in Windows-1252.
      EXPECT_EQ(s.Show(w, i, code), Cp(c.text)) << c.formula;
    }
    // X is read only after a successful search; the failure codes promise no position.
    if (code == search::kFound) {
      EXPECT_NEAR(D(s.X()), 0, 1e-12) << c.formula;
    }
  }
}

// Rising and falling lines are tried at both ends, so the zero is approached from either sign. For
// 5-x the values run from 10 at -5 down to 0 at 5, and no sign change lies inside the domain.
TEST(ZeroSearch, ZerosOnTheEndsOfTheDomainAreFound) {
  const struct {
    const char* formula;
    long double zero;
  } cases[] = {{"5-x", 5}, {"-x-5", -5}, {"x-5", 5}, {"x+5", -5}};
  for (const auto& c : cases) {
    kvtest::PlotWin w;
    const auto i = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", c.formula}));
    // The expected zeros rest on the default domain being -5 to 5, so that is checked before
    // searching.
    ASSERT_EQ(w.Example(i).domainLow.x, -5.0L);
    ASSERT_EQ(w.Example(i).domainHigh.x, 5.0L);
    ZeroSearch s;
    // Each press finds the one zero again, after a full turn of the domain.
    for (int press = 0; press < 2; ++press) {
      ASSERT_EQ(s.Find(w, i), search::kFound) << c.formula;
      // Compared without a tolerance: the zero must be the domain end itself, not a value close to
      // it.
      EXPECT_EQ(s.X(), c.zero) << c.formula;
    }
  }
}

TEST(ZeroSearch, AZeroFoundTwiceIsKeptOnce) {
  kvtest::PlotWin w;
  const auto i = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "x-2"}));
  ZeroSearch s;
  // With a single zero at 2, the second press goes round the domain and returns to it. Find and
  // Show thus both run twice on the same place, yet the list must still hold one point.
  for (int press = 0; press < 2; ++press) {
    const int code = s.Find(w, i);
    ASSERT_EQ(code, search::kFound);
    EXPECT_EQ(s.Show(w, i, code), w.FormatNumber(2.0L));
  }
  ASSERT_EQ(w.Example(i).pointList.size(), 1u);
  const ExmpPointRec& p = w.Example(i).pointList.front();
  EXPECT_EQ(p.kind, search::kZeroPoint);
  EXPECT_EQ(p.label, "corte-x");
  EXPECT_NEAR(D(p.coord[0]), 2, 1e-12);
}

TEST(ZeroSearch, VerticalSegmentsAreAZeroOnlyWhereTheyCrossTheAxis) {
  kvtest::PlotWin w;
  // The y-range -1 to 3 contains 0, so the segment crosses the axis at x = 2. The second segment
  // has the same x but runs from 1 to 3 and stays above the axis.
  const auto across = static_cast<std::int16_t>(w.Add(kind::Segment, {"2", "-1", "2", "3"}));
  const auto above = static_cast<std::int16_t>(w.Add(kind::Segment, {"2", "1", "2", "3"}));
  MakeVertical(w, across, 2, -1, 3);
  MakeVertical(w, above, 2, 1, 3);
  ZeroSearch s;
  EXPECT_EQ(s.Find(w, across), search::kFound);
  EXPECT_EQ(s.X(), 2.0L);
  EXPECT_EQ(s.Find(w, above), search::kNotFound);
}

// ---- intersections

TEST(IntersectionSearch, MethodOfEveryPairOfCategories) {
  using S = IntersectionSearch;
  // Argument order matters. Swapping a mixed pair adds 8 to its method: vertical with explicit is
  // 4, explicit with vertical is 12. The 8 for two implicit curves is a method of its own, and two
  // verticals or two parametrics have none, shown by -1.
  const int V = S::kVertical, E = S::kExplicit, P = S::kParametric, I = S::kImplicit;
  const struct {
    int a, b, method;
  } cases[] = {
      {V, V, -1}, {V, E, 4}, {V, P, 5},  {V, I, 6}, {E, V, 12}, {E, E, 0},  {E, P, 1},  {E, I, 2},
      {P, V, 13}, {P, E, 9}, {P, P, -1}, {P, I, 3}, {I, V, 14}, {I, E, 10}, {I, P, 11}, {I, I, 8},
  };
  for (const auto& c : cases) EXPECT_EQ(S::MethodOf(c.a, c.b), c.method) << c.a << " x " << c.b;
}

TEST(IntersectionSearch, RecordsFallIntoTheirCategories) {
  kvtest::PlotWin w;
  const auto e = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "x"}));
  const auto line = static_cast<std::int16_t>(w.Add(kind::Line, {"1", "1", "3"}));
  const auto p = static_cast<std::int16_t>(w.Add(kind::Polar, {"", "", "2"}, 0, 6));
  const auto imp = static_cast<std::int16_t>(w.Add(kind::Implicit, {"", "", "x^2+y^2-1"}));
  const auto seg = static_cast<std::int16_t>(w.Add(kind::Segment, {"2", "-1", "2", "3"}));
  // A line counts as explicit only while it is not vertical. With 1 here the pair with the curve
  // gives 0, the code of two explicit curves.
  w.Example(line).flags[11] = 1;
  MakeVertical(w, seg, 2, -1, 3);
  using S = IntersectionSearch;
  EXPECT_EQ(S::ClassifyPair(w, e, line), 0);
  EXPECT_EQ(S::ClassifyPair(w, seg, e), 4);
  // The polar record falls in with the parametric curves, hence 3, the method for parametric with
  // implicit.
  EXPECT_EQ(S::ClassifyPair(w, p, imp), 3);
  EXPECT_EQ(S::ClassifyPair(w, imp, seg), 14);
  // Two different explicit curves would give 0, so the -1 comes from the record being paired with
  // itself.
  EXPECT_EQ(S::ClassifyPair(w, e, e), -1);  // one record twice
}

TEST(IntersectionSearch, CrossingLinesMeetAtARightAngle) {
  kvtest::PlotWin w;
  const auto a = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "x"}));
  const auto b = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "-x+2"}));
  IntersectionSearch s;
  const int code = s.Find(w, a, b);
  ASSERT_EQ(code, search::kFound);
  EXPECT_NEAR(D(s.X()), 1, 1e-12);
  EXPECT_NEAR(D(s.Y()), 1, 1e-12);
  // The slopes 1 and -1 are perpendicular, giving half of pi in radians. The tolerance is 1e-7
  // because the literal has only seven decimals.
  EXPECT_NEAR(D(s.Angle()), 1.5707963, 1e-7);
  // The last argument picks the unit of the angle: true prints 90 degrees, false further down
  // prints the radians of Angle().
  const std::string text = s.Show(w, a, b, code, true);
  EXPECT_NE(text.find("z = " + w.FormatNumber(90.0L)), std::string::npos) << text;
  // Position 0 means the text must begin with the coordinates, while the angle may stand anywhere
  // after them.
  EXPECT_EQ(text.find("x = " + w.FormatNumber(s.X()) + "\r\ny = "), 0u) << text;
  // The meeting point is left on both curves, once on each.
  for (std::int16_t i : {a, b}) {
    ASSERT_EQ(w.Example(i).pointList.size(), 1u);
    EXPECT_EQ(w.Example(i).pointList.front().kind, search::kIntersectionPoint);
    EXPECT_EQ(w.Example(i).pointList.front().label, Cp("intersección"));
  }
  EXPECT_NE(s.Show(w, a, b, code, false).find("z = " + w.FormatNumber(s.Angle())), std::string::npos);
}

// Both partners reach 5 at x = 5: 10-5 and 125-120. Neither meets y = x elsewhere in the domain,
// so the end is the only possible answer.
TEST(IntersectionSearch, CurvesMeetingOnAnEndOfTheDomainMeetThere) {
  for (const char* other : {"10-x", "x^3-120"}) {
    kvtest::PlotWin w;
    const auto a = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "x"}));
    const auto b = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", other}));
    IntersectionSearch s;
    ASSERT_EQ(s.Find(w, a, b), search::kFound) << other;
    EXPECT_NEAR(D(s.X()), 5, 1e-15) << other;
    EXPECT_NEAR(D(s.Y()), 5, 1e-15) << other;
  }
}

// The difference x^2-(2x-1) is (x-1)^2, which touches zero at 1 without changing sign, so looking
// for a sign change alone would miss it. Both slopes are 2 there, hence the angle 0.
TEST(IntersectionSearch, ATangentLineIsFoundThroughTheDerivative) {
  kvtest::PlotWin w;
  const auto a = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "x^2"}));
  const auto b = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "2x-1"}));
  IntersectionSearch s;
  ASSERT_EQ(s.Find(w, a, b), search::kFound);
  EXPECT_NEAR(D(s.X()), 1, 1e-9);
  EXPECT_NEAR(D(s.Y()), 1, 1e-9);
  EXPECT_NEAR(D(s.Angle()), 0, 1e-9);
}

TEST(IntersectionSearch, AVerticalLineMeetsACurveOnlyWithinItsDrawnRange) {
  kvtest::PlotWin w;
  const auto line = static_cast<std::int16_t>(w.Add(kind::Line, {"1", "0", "2"}));  // x = 2
  const auto curve = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "x^2"}));
  MakeVertical(w, line, 2, -5, 5);
  IntersectionSearch s;
  ASSERT_EQ(s.Find(w, line, curve), search::kFound);
  EXPECT_EQ(s.Method(), 4);
  EXPECT_NEAR(D(s.X()), 2, 1e-15);
  EXPECT_NEAR(D(s.Y()), 4, 1e-15);
  // The curve is at height 4 where x = 2. The range up to 5 contained that; lowering the top to 3
  // leaves it outside, and the same search must now fail.
  MakeVertical(w, line, 2, -5, 3);
  EXPECT_EQ(s.Find(w, line, curve), search::kNotFound);
}

TEST(IntersectionSearch, AParametricCurveAgainstAnExplicitOne) {
  kvtest::PlotWin w;
  // The circle meets the diagonal at t = pi/4 and t = 5pi/4. Results follow t rather than x, so
  // the positive x comes first.
  const auto circle = static_cast<std::int16_t>(w.Add(kind::Parametric, {"cos(t)", "sin(t)"}, 0, 2 * kPi));
  const auto diagonal = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "x"}));
  IntersectionSearch s;
  std::vector<double> xs;
  for (int press = 0; press < 2; ++press) {
    ASSERT_EQ(s.Find(w, circle, diagonal), search::kFound);
    EXPECT_NEAR(D(s.Y()), D(s.X()), 1e-9);
    xs.push_back(D(s.X()));
  }
  // The method is 9 because the parametric curve is passed first; the reverse order would give 1.
  EXPECT_EQ(s.Method(), 9);
  EXPECT_NEAR(xs[0], std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(xs[1], -std::sqrt(0.5), 1e-9);
}

TEST(IntersectionSearch, AnImplicitCircleAndTheDiagonal) {
  kvtest::PlotWin w;
  const auto line = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "x"}));
  const auto circle = static_cast<std::int16_t>(w.Add(kind::Implicit, {"", "", "x^2+y^2-1"}));
  IntersectionSearch s;
  ASSERT_EQ(s.Find(w, line, circle), search::kFound);
  EXPECT_EQ(s.Method(), 2);
  // The circle is crossed at two opposite points and either may come first, so only the size of x
  // is checked. The next check ties y to x and so fixes the sign.
  EXPECT_NEAR(std::fabs(D(s.X())), std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(D(s.Y()), D(s.X()), 1e-9);
  EXPECT_NEAR(D(s.Angle()), D(kPi / 2), 1e-9);  // the radius is the diagonal
}

TEST(IntersectionSearch, UnsupportedPairsAndUntracedImplicitCurvesFindNothing) {
  kvtest::PlotWin w;
  const auto a = static_cast<std::int16_t>(w.Add(kind::Implicit, {"", "", "x^2+y^2-1"}));
  const auto b = static_cast<std::int16_t>(w.Add(kind::Implicit, {"", "", "x-y"}));
  IntersectionSearch s;
  EXPECT_EQ(s.Find(w, a, a), search::kNotFound);
  EXPECT_EQ(s.Show(w, a, a, search::kNotFound, false), Cp("no se encontró"));
  EXPECT_EQ(s.Find(w, a, b), search::kNotFound);  // b has no traced branch
  // The method is set even though nothing was found. This tells a supported pair without a result
  // from the pair above, which is refused because it names one record twice.
  EXPECT_EQ(s.Method(), IntersectionSearch::kBothImplicit);
}

// ---- extremes

TEST(ExtremeSearch, TheExtremesOfACubicAlternate) {
  kvtest::PlotWin w;
  const auto i = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "x^3-3x"}));
  ExtremeSearch s;
  // Restart is given the kind of curve before the first Find, as in every test here.
  s.Restart(kind::Explicit);
  // The slope 3x^2-3 vanishes at -1 and 1, where the curve has the values 2 and -2. The third
  // press wraps round to the first extreme.
  const double expected[][2] = {{-1, 2}, {1, -2}, {-1, 2}};
  for (const auto& e : expected) {
    ASSERT_TRUE(s.Find(w, i));
    EXPECT_NEAR(D(s.X()), e[0], 1e-12);
    EXPECT_NEAR(D(s.Y()), e[1], 1e-12);
  }
  const std::string text = s.Show(w, i, true);
  EXPECT_EQ(text, "x = " + w.FormatNumber(s.X()) + "\r\ny = " + w.FormatNumber(s.Y()) + "\r\n");
  // Three searches visited two different extremes, but Show ran once, so only the last one is on
  // the curve.
  ASSERT_EQ(w.Example(i).pointList.size(), 1u);
  EXPECT_EQ(w.Example(i).pointList.front().kind, 30);
  // Two coordinates are stored, x and y; searching for another quantity adds a third.
  EXPECT_EQ(w.Example(i).pointList.front().count, 2);
  EXPECT_EQ(w.Example(i).pointList.front().label, "extremo y: (x,y)");
}

TEST(ExtremeSearch, ALockedIntervalOffersItsEnds) {
  kvtest::PlotWin w;
  const auto i = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "x^3-3x"}));
  w.Example(i).lockInterval = 1;
  ExtremeSearch s;
  s.Restart(kind::Explicit);
  std::vector<double> xs;
  for (int press = 0; press < 6; ++press) {
    ASSERT_TRUE(s.Find(w, i));
    xs.push_back(D(s.X()));
  }
  // A locked interval adds its ends to the extremes in order of x, and the turn starts again at -5
  // after 5.
  const double expected[] = {-5, -1, 1, 5, -5, -1};
  for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(xs[k], expected[k], 1e-12) << k;
}

TEST(ExtremeSearch, AnUnlockedIntervalForgetsAnEndItWasAt) {
  kvtest::PlotWin w;
  const auto i = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "x^3-3x"}));
  w.Example(i).lockInterval = 1;
  ExtremeSearch s;
  s.Restart(kind::Explicit);
  ASSERT_TRUE(s.Find(w, i));  // the lower end
  // The search still stands on -5, which is no longer offered once the interval is unlocked. The
  // next press must go on to the extreme at -1.
  w.Example(i).lockInterval = 0;
  ASSERT_TRUE(s.Find(w, i));
  EXPECT_NEAR(D(s.X()), -1, 1e-12);
}

TEST(ExtremeSearch, OtherQuantities) {
  {
    kvtest::PlotWin w;
    // The curve x^3 has no extreme of its own in y, but its slope 3x^2 has a minimum of 0 at x =
    // 0, so this shows which quantity is searched.
    const auto i = static_cast<std::int16_t>(w.Add(kind::Explicit, {"", "x^3"}));
    ExtremeSearch s;
    s.Restart(kind::Explicit);
    s.SetQuantity(ExtremeSearch::QuantityAt(kind::Explicit, 1));  // "Y'"
    ASSERT_TRUE(s.Find(w, i));
    EXPECT_NEAR(D(s.X()), 0, 1e-12);
    EXPECT_NEAR(D(s.Third()), 0, 1e-12);
    const std::string text = s.Show(w, i, true);
    // Taking the text from "y' = " to its end also checks that this is the last line. If the label
    // were missing, substr would throw and fail the test.
    EXPECT_EQ(text.substr(text.find("y' = ")), "y' = " + w.FormatNumber(s.Third()) + "\r\n");
    EXPECT_EQ(w.Example(i).pointList.front().count, 3);
  }
  {
    kvtest::PlotWin w;
    const auto i = static_cast<std::int16_t>(w.Add(kind::Polar, {"", "", "2"}, 0, 2 * kPi));
    ExtremeSearch s;
    s.Restart(kind::Polar);
    s.SetQuantity(ExtremeSearch::QuantityAt(kind::Polar, 2));  // "R"
    // The radius is 2 for every t, so its derivative is zero everywhere and no single place counts
    // as an extreme.
    EXPECT_FALSE(s.Find(w, i));
    EXPECT_EQ(s.Show(w, i, false), "?");
  }
  {
    kvtest::PlotWin w;
    // The domain starts at -1 to put t = 0 inside it, and stops at 6, short of 2 pi. Only the
    // maximum 3 at t = 0 and the minimum 1 at t = pi remain; there x = 1*cos(pi) = -1.
    const auto i = static_cast<std::int16_t>(w.Add(kind::Polar, {"", "", "2+cos(t)"}, -1, 6));
    ExtremeSearch s;
    s.Restart(kind::Polar);
    s.SetQuantity(ExtremeSearch::QuantityAt(kind::Polar, 2));
    ASSERT_TRUE(s.Find(w, i));
    EXPECT_NEAR(D(s.T()), 0, 1e-12);
    EXPECT_NEAR(D(s.Third()), 3, 1e-12);
    ASSERT_TRUE(s.Find(w, i));
    EXPECT_NEAR(D(s.T()), D(kPi), 1e-12);
    EXPECT_NEAR(D(s.Third()), 1, 1e-12);
    EXPECT_NEAR(D(s.X()), -1, 1e-12);
    const std::string text = s.Show(w, i, true);
    EXPECT_NE(text.find("r = "), std::string::npos);
    EXPECT_NE(text.find("t = "), std::string::npos);
    EXPECT_EQ(w.Example(i).pointList.front().kind, 33);
  }
}

TEST(ExtremeSearch, CoordinateCodesOfTheSaveList) {
  // The same index means different things for different kinds: 2 is the slope for an explicit
  // curve but the radius for a polar one. An index must therefore be looked up with the kind it
  // belongs to.
  EXPECT_EQ(ExtremeSearch::CoordinateAt(kind::Explicit, 2), ExtremeSearch::kSlope);
  EXPECT_EQ(ExtremeSearch::CoordinateAt(kind::Polar, 2), ExtremeSearch::kRadius);
  EXPECT_EQ(ExtremeSearch::CoordinateAt(kind::Parametric, 3), ExtremeSearch::kT);
  EXPECT_EQ(ExtremeSearch::CoordinateAt(kind::Parametric, 1), ExtremeSearch::kY);
}

}  // namespace
