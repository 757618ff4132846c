// Numeric integration: the six Riemann rules, Simpson, the iterated integral,
// line integrals, flux and surface area, stopping by key, and points where the
// integrand has no value.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "math/Integration.h"
#include "math/Random.h"
#include "math/TInterpreter.h"

namespace {

constexpr int SlotX = VarTable::SlotX;
constexpr long double kPi = std::numbers::pi_v<long double>;

class IntegrationTest : public ::testing::Test {
 protected:
  ExprPtr Tree(const std::string& formula) {
    EXPECT_EQ(interp.Compile(formula), 0) << formula;
    return std::move(interp.currentTree);
  }
  ExprPtr Derivative(const ExprNode* tree, std::uint16_t letter) {
    ExprPtr out;
    EXPECT_TRUE(interp.Differentiate(tree, letter, out));
    return out;
  }
  // A curve record in t with its components and their derivatives.
  ExmpRec Curve(std::uint16_t kind, const std::string& x, const std::string& y, const std::string& z = "0") {
    ExmpRec r;
    r.kind = kind;
    const std::string texts[3] = {x, y, z};
    for (std::size_t k = 0; k < 3; ++k) {
      r.tree[k] = Tree(texts[k]);
      r.tree[TreeDx + k] = Derivative(r.tree[k].get(), OpVarT);
    }
    return r;
  }
  // A field or surface record: three component trees.
  ExmpRec Triple(const std::string& a, const std::string& b, const std::string& c) {
    ExmpRec r;
    r.kind = 303;
    r.tree[0] = Tree(a);
    r.tree[1] = Tree(b);
    r.tree[2] = Tree(c);
    return r;
  }

  void SetUp() override { SeedRandom(1); }

  TInterpreter interp;
  Integrator engine{interp, {}};
};

TEST_F(IntegrationTest, RiemannRulesOfXSquaredOnTheUnitInterval) {
  // Closed forms of each rule for x^2 on [0, 1] with n steps.
  ExprPtr f = Tree("xx");
  for (const std::int32_t n : {1, 2, 3, 10, 1000}) {
    const long double N = n;
    RiemannSumSet s{};
    const IntegrationOutcome o = engine.RiemannSums(f.get(), SlotX, {0, 1}, n, s);
    EXPECT_TRUE(o.Complete()) << n;
    const long double left = (N - 1) * (2 * N - 1) / (6 * N * N);
    const long double right = (N + 1) * (2 * N + 1) / (6 * N * N);
    EXPECT_NEAR(s[RuleLeft], left, 1e-15L) << n;
    EXPECT_NEAR(s[RuleRight], right, 1e-15L) << n;
    EXPECT_NEAR(s[RuleMidpoint], 1.0L / 3 - 1 / (12 * N * N), 1e-15L) << n;
    EXPECT_NEAR(s[RuleTrapezoid], 1.0L / 3 + 1 / (6 * N * N), 1e-15L) << n;
    EXPECT_NEAR(s[RuleSimpson], 1.0L / 3, 1e-15L) << n;
    // x^2 rises, so a random point in each step lies between the two ends.
    EXPECT_GE(s[RuleRandom], left - 1e-15L) << n;
    EXPECT_LE(s[RuleRandom], right + 1e-15L) << n;
  }
}

TEST_F(IntegrationTest, ConstantOneGivesTheIntervalLengthInEveryRule) {
  ExprPtr one = Tree("1");
  RiemannSumSet s{};
  const IntegrationSettings defaults;
  ASSERT_TRUE(engine.RiemannSums(one.get(), SlotX, defaults.riemannInterval, defaults.riemannCount, s).Complete());
  for (int k = 0; k < RiemannRuleCount; ++k) EXPECT_NEAR(s[static_cast<std::size_t>(k)], 5.0L, 1e-14L) << k;
}

TEST_F(IntegrationTest, OneStepUsesTheEndsAndTheMiddle) {
  ExprPtr f = Tree("sin(x)+x^3");
  const long double a = 0.3L, b = 1.7L;
  auto F = [](long double x) { return std::sin(x) + x * x * x; };
  RiemannSumSet s{};
  ASSERT_TRUE(engine.RiemannSums(f.get(), SlotX, {a, b}, 1, s).Complete());
  EXPECT_NEAR(s[RuleRight], (b - a) * F(b), 1e-15L);
  EXPECT_NEAR(s[RuleLeft], (b - a) * F(a), 1e-15L);
  EXPECT_NEAR(s[RuleSimpson], (b - a) * (F(a) + 4 * F((a + b) / 2) + F(b)) / 6, 1e-15L);
}

TEST_F(IntegrationTest, PointsWithoutAValueAreLeftOutAndCounted) {
  // sqrt(x) has no value left of 0: with 4 steps on [-1, 1] the first two
  // steps lose their left ends, random points and middles (x = 0 itself is
  // fine). Only values that exist enter each rule.
  ExprPtr f = Tree("sqrt(x)");
  RiemannSumSet s{};
  const IntegrationOutcome o = engine.RiemannSums(f.get(), SlotX, {-1, 1}, 4, s);
  EXPECT_EQ(o.key, 0);
  EXPECT_EQ(o.skipped, 6);
  EXPECT_FALSE(o.Complete());
  const long double h = 0.5L;
  auto r = [](long double x) { return std::sqrt(x); };
  EXPECT_NEAR(s[RuleLeft], h * (r(0) + r(0.5L)), 1e-15L);
  EXPECT_NEAR(s[RuleRight], h * (r(0.5L) + r(1)), 1e-15L);  // f(-0.5) failed as a right end
  EXPECT_NEAR(s[RuleMidpoint], h * (r(0.25L) + r(0.75L)), 1e-15L);
  EXPECT_NEAR(s[RuleTrapezoid], 0.5L * h * (r(0) + 2 * r(0.5L) + r(1)), 1e-15L);
  EXPECT_NEAR(s[RuleSimpson], h / 6 * (r(0) + 4 * r(0.25L) + 2 * r(0.5L) + 4 * r(0.75L) + r(1)), 1e-15L);
  for (long double v : s) EXPECT_TRUE(std::isfinite(v));

  // A pole inside: 1/x at x = 0 has no finite value either.
  ExprPtr g = Tree("1/x");
  long double result = 0;
  const IntegrationOutcome og = engine.SimpsonIntegral(g.get(), SlotX, 2, -1, 1, result);
  EXPECT_EQ(og.skipped, 1);
  EXPECT_TRUE(std::isfinite(result));
}

TEST_F(IntegrationTest, SimpsonIsExactForCubics) {
  ExprPtr f = Tree("x^3");
  long double result = -1;
  ASSERT_TRUE(engine.SimpsonIntegral(f.get(), SlotX, 1, 0, 1, result).Complete());
  EXPECT_EQ(result, 0.25L);
  ASSERT_TRUE(engine.SimpsonIntegral(f.get(), SlotX, 0, 0, 1, result).Complete());
  EXPECT_EQ(result, 0.0L);  // no step without a count
}

TEST_F(IntegrationTest, IteratedIntegralOfAProduct) {
  // t u over t in [0, 1], u in [0, 2]: 1/2 * 2, exact for Simpson.
  ExprPtr f = Tree("tu");
  long double result = 0;
  ASSERT_TRUE(
      engine.IntegrateOverParameter(f.get(), Integrator::kSlotT, Integrator::kSlotU, 1, 1, {0, 1}, {0, 2}, result)
          .Complete());
  EXPECT_NEAR(result, 1.0L, 1e-18L);
}

TEST_F(IntegrationTest, LineIntegralUsesTheWindowsDimension) {
  // F = (-y, x, 1) along the helix (cos t, sin t, t), t in [0, 2 pi]: the
  // plane part gives 2 pi, the third component adds another 2 pi.
  ExmpRec field = Triple("-y", "x", "1");
  ExmpRec helix = Curve(304, "cos(t)", "sin(t)", "t");
  long double plane = 0, space = 0;
  ASSERT_TRUE(engine.LineIntegral(field, helix, 2, {0, 2 * kPi}, 1000, plane).Complete());
  ASSERT_TRUE(engine.LineIntegral(field, helix, 3, {0, 2 * kPi}, 1000, space).Complete());
  EXPECT_NEAR(plane, 2 * kPi, 1e-12L);
  EXPECT_NEAR(space, 4 * kPi, 1e-12L);
}

TEST_F(IntegrationTest, FieldComponentsAreReplacedAtOnce) {
  // A curve component that holds y must not be rewritten again when y is
  // replaced afterwards.
  ExprPtr f = Tree("x+10y");
  ExprPtr cx = Tree("y");
  ExprPtr cy = Tree("2");
  ExprPtr g = Integrator::SubstituteXYZ(f.get(), {cx.get(), cy.get(), nullptr}, 2);
  interp.SetVariable(VarTable::SlotY, 3);
  ASSERT_TRUE(interp.Evaluate(g.get()));
  EXPECT_EQ(g->value.re, 23.0L);  // 3 + 10 * 2
}

TEST_F(IntegrationTest, SphereAreaAndFluxOfThePositionField) {
  ExmpRec sphere = Triple("sin(t)cos(u)", "sin(t)sin(u)", "cos(t)");
  long double area = 0;
  ASSERT_TRUE(engine.SurfaceArea(sphere, 100, 100, {0, kPi}, {0, 2 * kPi}, area).Complete());
  EXPECT_NEAR(area, 4 * kPi, 1e-8L);

  ExmpRec position = Triple("x", "y", "z");
  long double flux = 0;
  ASSERT_TRUE(engine.FluxIntegral(position, sphere, 100, 100, {0, kPi}, {0, 2 * kPi}, flux).Complete());
  EXPECT_NEAR(flux, 4 * kPi, 1e-8L);
}

TEST_F(IntegrationTest, ArcLengthIntegratesExplicitCurvesInXAndOthersInT) {
  // y = x^2/2 on [0, 1]: (sqrt 2 + asinh 1) / 2.
  ExmpRec parabola;
  parabola.kind = 201;
  parabola.tree[TreeY] = Tree("xx/2");
  parabola.tree[TreeDx] = Tree("1");
  parabola.tree[TreeDy] = Tree("x");
  parabola.tree[TreeDz] = Tree("1");  // the second derivative; a 2D window ignores it
  interp.SetVariable(VarTable::SlotT, 7);
  RiemannSumSet s{};
  ASSERT_TRUE(engine.ArcLength(parabola, 2, {0, 1}, 1000, s).Complete());
  EXPECT_NEAR(s[RuleSimpson], (std::sqrt(2.0L) + std::asinh(1.0L)) / 2, 1e-13L);

  ExmpRec circle = Curve(203, "3cos(t)", "3sin(t)");
  ASSERT_TRUE(engine.ArcLength(circle, 2, {0, 2 * kPi}, 1000, s).Complete());
  EXPECT_NEAR(s[RuleSimpson], 6 * kPi, 1e-12L);

  ExmpRec empty;
  empty.kind = 203;
  EXPECT_EQ(engine.ArcLength(empty, 2, {0, 1}, 10, s).error, Integrator::kNoIntegrand);
}

TEST_F(IntegrationTest, OnlyTheStopKeyEndsARun) {
  ExprPtr one = Tree("1");
  int polls = 0;
  Integrator stopping(interp, [&polls] { return ++polls == 3 ? 83 : 0; });
  RiemannSumSet s{};
  const IntegrationOutcome o = stopping.RiemannSums(one.get(), SlotX, {0, 5}, 1000, s);
  EXPECT_EQ(o.key, 83);
  EXPECT_EQ(polls, 3);                           // the loop ends with the stop
  EXPECT_NEAR(s[RuleLeft], 3 * 0.005L, 1e-17L);  // partial, scaled

  // Any other key is ignored, at every level of a nested run.
  Integrator typing(interp, [] { return 'A'; });
  long double result = 0;
  ExprPtr f = Tree("tu");
  const IntegrationOutcome t =
      typing.IntegrateOverParameter(f.get(), Integrator::kSlotT, Integrator::kSlotU, 4, 4, {0, 1}, {0, 2}, result);
  EXPECT_TRUE(t.Complete());
  EXPECT_NEAR(result, 1.0L, 1e-17L);

  // A stop inside an inner integral ends the outer one.
  polls = 0;
  const IntegrationOutcome n =
      stopping.IntegrateOverParameter(f.get(), Integrator::kSlotT, Integrator::kSlotU, 4, 4, {0, 1}, {0, 2}, result);
  EXPECT_EQ(n.key, 83);
  EXPECT_EQ(polls, 3);
}

}  // namespace
