// One step of dy/dx = F(x, y) by each method, the singularity guard and the
// view classification of trajectory points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/TInterpreter.h"
#include "tools/OdeStep.h"

namespace {

// Each test compiles a right-hand side to a tree and passes it to OdeStep, which moves the point
// in place and returns 0, or returns 1 for a step it refuses. Compile moves the tree out of the
// interpreter, so the test owns it and must keep it alive while stepping; the same interpreter
// then evaluates it. ClassifyPoint needs neither, just a view and a point.
ExprPtr Compile(TInterpreter& in, const char* text) {
  EXPECT_EQ(in.Compile(text), 0) << text;
  return std::move(in.currentTree);
}

struct MethodCase {
  int method;
  long double expected;
  long double tolerance;
};

TEST(OdeStep, OneStepOfYPrimeEqualsYFromZeroOne) {
  // From y = 1 with h = 0.1, Euler adds 0.1 * 1. Modified Euler averages the slopes 1 and 1.1,
  // giving 1 + 0.1 * 1.05 = 1.105.
  const MethodCase cases[] = {
      {ode::kEuler, 1.1L, 1e-15L},
      {ode::kModifiedEuler, 1.105L, 1e-15L},
      {ode::kRungeKutta, expl(0.1L), 1e-7L},
  };
  for (const MethodCase& c : cases) {
    TInterpreter in;
    ExprPtr f = Compile(in, "y");
    LdPoint2 p{0.0L, 1.0L};
    ASSERT_EQ(OdeStep(in, f.get(), c.method, p, 0.1L, false), 0) << c.method;
    EXPECT_NEAR(static_cast<double>(p.x), 0.1, 1e-15) << c.method;
    EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(c.expected), static_cast<double>(c.tolerance))
        << c.method;
  }
  // The fourth-order step is 1.1051708... (the series of e^0.1 to h^4).
  TInterpreter in;
  ExprPtr f = Compile(in, "y");
  LdPoint2 p{0.0L, 1.0L};
  OdeStep(in, f.get(), ode::kRungeKutta, p, 0.1L, false);
  // The tolerance is tighter than the gap of about 8.5e-8 to the true e^0.1, so this pins the
  // method's own value: 1 + 0.1 + 0.005 + 0.00016667 + 0.00000417.
  EXPECT_NEAR(static_cast<double>(p.y), 1.10517083333, 1e-10);
}

TEST(OdeStep, DependsOnXAndWalksBackwardsWithANegativeStep) {
  TInterpreter in;
  ExprPtr f = Compile(in, "2x");
  LdPoint2 p{1.0L, 1.0L};  // y = x^2 through (1, 1)
  // The slope falls from 2 to 1 over the step, 1.5 on average, so y = 1 - 0.5 * 1.5 = 0.25.
  ASSERT_EQ(OdeStep(in, f.get(), ode::kRungeKutta, p, -0.5L, false), 0);
  EXPECT_NEAR(static_cast<double>(p.x), 0.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(p.y), 0.25, 1e-15);  // exact for a polynomial of degree 2
}

TEST(OdeStep, AFailedEvaluationLeavesThePointWhereItWas) {
  TInterpreter in;
  ExprPtr f = Compile(in, "ln(x)");
  for (int method : {ode::kEuler, ode::kModifiedEuler, ode::kRungeKutta}) {
    LdPoint2 p{-1.0L, 3.0L};
    EXPECT_EQ(OdeStep(in, f.get(), method, p, 0.1L, false), 1) << method;
    // Compared exactly, since a failed step must not touch the point at all.
    EXPECT_EQ(p.x, -1.0L);
    EXPECT_EQ(p.y, 3.0L);
  }
  LdPoint2 p{0.0L, 0.0L};
  EXPECT_EQ(OdeStep(in, nullptr, ode::kEuler, p, 0.1L, false), 1);
}

TEST(OdeStep, TheGuardStopsAStepAcrossASingularity) {
  // F = 1 / (x - 0.05): h F(P) = -2 and h F(P + d1) = 2 from (0, 0) with h = 0.1.
  TInterpreter in;
  ExprPtr f = Compile(in, "1/(x-0.05)");
  for (int method : {ode::kEuler, ode::kModifiedEuler}) {
    LdPoint2 p{0.0L, 0.0L};
    EXPECT_EQ(OdeStep(in, f.get(), method, p, 0.1L, true), 1) << method;
    EXPECT_EQ(p.y, 0.0L);
    // The refused step left y at 0, so the unguarded call can start from the same point.
    EXPECT_EQ(OdeStep(in, f.get(), method, p, 0.1L, false), 0) << method;
  }
  // A gentle slope passes the guard.
  ExprPtr g = Compile(in, "y");
  LdPoint2 p{0.0L, 1.0L};
  EXPECT_EQ(OdeStep(in, g.get(), ode::kRungeKutta, p, 0.1L, true), 0);
}

TEST(ClassifyPoint, InsideAboveOrBesidesTheView) {
  // The bounds are x from -1 to 1, then y from -2 to 2, edges included. x is judged first, so (-5,
  // 9) is besides although y is out too, and a NaN counts as outside in its own coordinate.
  const LdRect view{-1.0L, 1.0L, -2.0L, 2.0L};
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const struct {
    LdPoint2 p;
    int expected;
  } cases[] = {
      {{0, 0}, ode::kInside},          {{1, 2}, ode::kInside},        {{-1, -2}, ode::kInside},
      {{0, 2.5L}, ode::kAboveOrBelow}, {{0, -3}, ode::kAboveOrBelow}, {{1.01L, 0}, ode::kBesides},
      {{-5, 9}, ode::kBesides},        {{nan, 0}, ode::kBesides},     {{0, nan}, ode::kAboveOrBelow},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClassifyPoint(view, c.p), c.expected) << static_cast<double>(c.p.x) << ", " << static_cast<double>(c.p.y);
}

}  // namespace
