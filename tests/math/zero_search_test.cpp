// Zero search: bisection of one bracket and the scan for crossings.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "math/TInterpreter.h"
#include "math/TreePrinter.h"

namespace {

constexpr int SlotX = VarTable::SlotX;

class ZeroSearchTest : public ::testing::Test {
 protected:
  ExprPtr Tree(const char* formula) {
    EXPECT_EQ(interp.Compile(formula), 0) << formula;
    return std::move(interp.currentTree);
  }

  TInterpreter interp;
};

TEST_F(ZeroSearchTest, BisectResultCodes) {
  struct Case {
    const char* formula;
    long double a, b;
    std::int16_t result;
    std::optional<long double> out;  // none: the point found is no zero
  };
  const Case cases[] = {
      // Halving goes on past the tolerance until the value is small.
      {"X-1", 0, 3, 0, 1},
      {"X^2+1", -1, 1, 104, std::nullopt},
      {"X", 0, 2, 0, 0},
      {"X", -2, 0, -1, 0},
      {"1/X", -1, 2, 2, std::nullopt},
      {"LN(X)", -1, 2, 1, std::nullopt},
      {"X^2-1", -2, 2, 104, std::nullopt},
      {"X-1", 3, 0, 0, 1},                      // a bracket given high end first
      {"HVS(X-1)-0.5", 0, 3, 2, std::nullopt},  // a jump is no zero
  };
  for (const Case& c : cases) {
    ExprPtr t = Tree(c.formula);
    interp.searchTolerance = 0.01L;
    interp.SetVariable(SlotX, 42.0L);
    long double out = -99.0L;
    EXPECT_EQ(interp.Bisect(t.get(), SlotX, c.a, c.b, out), c.result) << c.formula;
    if (c.out) {
      EXPECT_NEAR(static_cast<double>(out), static_cast<double>(*c.out), 0.01) << c.formula;
    }
    EXPECT_EQ(interp.GetVariable(SlotX), 42.0L) << c.formula;
  }
}

TEST_F(ZeroSearchTest, NarrowToleranceFindsTheZero) {
  ExprPtr t = Tree("X-1");
  for (auto [a, b] : {std::pair{0.0L, 3.0L}, std::pair{3.0L, 0.0L}}) {
    interp.searchTolerance = 1e-12L;
    long double out = 0;
    EXPECT_EQ(interp.Bisect(t.get(), SlotX, a, b, out), 0);
    EXPECT_NEAR(static_cast<double>(out), 1.0, 1e-12);
  }
}

TEST_F(ZeroSearchTest, BothEndsZeroGivesTheHighEnd) {
  ExprPtr t = Tree("X*(X-2)");
  long double out = 0;
  EXPECT_EQ(interp.Bisect(t.get(), SlotX, 0, 2, out), -1);
  EXPECT_EQ(out, 2.0L);
}

TEST_F(ZeroSearchTest, BisectWorksOnAnyVariableAndKeepsOthers) {
  const int slotA = OpVarA - OpVarAt;
  ExprPtr t = Tree("A^3-X");
  interp.SetVariable(SlotX, 8.0L);
  interp.SetVariable(slotA, -7.0L);
  interp.searchTolerance = 1e-12L;
  long double out = 0;
  ASSERT_EQ(interp.Bisect(t.get(), slotA, 0, 5, out), 0);
  EXPECT_NEAR(static_cast<double>(out), 2.0, 1e-11);
  EXPECT_EQ(interp.GetVariable(slotA), -7.0L);
  EXPECT_EQ(interp.GetVariable(SlotX), 8.0L);
}

TEST_F(ZeroSearchTest, BisectOfNoTreeFails) {
  long double out = 0;
  EXPECT_EQ(interp.Bisect(nullptr, SlotX, 0, 1, out), 1);
}

TEST_F(ZeroSearchTest, ComplexModeRestoresTheCoupledVariable) {
  interp.complexMode = true;
  interp.BuildNameTables();
  ExprPtr t = Tree("X-1");
  interp.SetVariable(SlotX, 5.0L);
  interp.searchTolerance = 1e-12L;
  long double out = 0;
  EXPECT_EQ(interp.Bisect(t.get(), SlotX, 0, 3, out), 0);
  EXPECT_NEAR(static_cast<double>(out), 1.0, 1e-12);
  EXPECT_EQ(interp.GetVariable(SlotX), 5.0L);
  EXPECT_EQ(interp.vars[VarTable::SlotZ].re, 5.0L);
}

TEST_F(ZeroSearchTest, FindCrossingsFindsZerosOnSubintervalBoundaries) {
  ExprPtr f = Tree("X^2");
  ExprPtr g = Tree("1");
  const std::string before = TreeToText(f.get());
  long double zeros[8] = {};
  std::int32_t count = 8;
  interp.searchTolerance = 0.01L;
  ASSERT_TRUE(interp.FindCrossings(f.get(), g.get(), LdPoint2{-2, 2}, zeros, count, 4, SlotX));
  ASSERT_GE(count, 2);
  EXPECT_NEAR(static_cast<double>(zeros[0]), -1.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(zeros[count - 1]), 1.0, 1e-15);
  // The scan's tolerance does not stay behind for later searches.
  EXPECT_EQ(interp.searchTolerance, 0.01L);
  // The input trees are the caller's and unchanged.
  EXPECT_EQ(TreeToText(f.get()), before);
}

TEST_F(ZeroSearchTest, AStepReportsAZeroOnItsLeftEndAndOnTheDomainsEnd) {
  struct Case {
    const char* formula;
    long double left, right;
    bool last;
    std::int16_t result;
    long double out;
  };
  const Case cases[] = {
      {"-X-5", -5, -4, false, 0, -5},  // zero on the left end, no sign change
      {"X+5", -5, -4, false, 0, -5},   // zero on the left end, sign change
      {"X-5", 4, 5, true, 0, 5},       // the domain's right end, no sign change
      {"5-X", 4, 5, true, 0, 5},       // the domain's right end, sign change
      {"X-5", 4, 5, false, -1, 5},     // an inner right end: left to the next step
      {"5-X", 4, 5, false, -1, 5},
      {"0*X", 4, 5, true, -1, 5},      // zero on the whole step: no single zero
      {"X-4.5", 4, 5, false, 0, 4.5},  // inside: bisection
  };
  for (const Case& c : cases) {
    ExprPtr t = Tree(c.formula);
    interp.searchTolerance = 1e-15L;
    interp.SetVariable(SlotX, 42.0L);
    long double out = -99.0L;
    EXPECT_EQ(interp.BisectStep(t.get(), SlotX, c.left, c.right, c.last, out), c.result) << c.formula;
    EXPECT_NEAR(static_cast<double>(out), static_cast<double>(c.out), 1e-14) << c.formula;
    EXPECT_EQ(interp.GetVariable(SlotX), 42.0L) << c.formula;
  }
}

TEST_F(ZeroSearchTest, FindCrossingsFindsZerosOnTheDomainsEndsOnce) {
  struct Case {
    const char* formula;
    long double zero;
  };
  // 101 steps over [-5, 5]: their sum lands short of 5, the last one does not.
  for (const Case& c : {Case{"5-X", 5}, Case{"-X-5", -5}, Case{"X-5", 5}, Case{"X+5", -5}}) {
    ExprPtr f = Tree(c.formula);
    ExprPtr g = Tree("0");
    long double zeros[4] = {};
    std::int32_t count = 4;
    ASSERT_TRUE(interp.FindCrossings(f.get(), g.get(), LdPoint2{-5, 5}, zeros, count, 101, SlotX)) << c.formula;
    ASSERT_EQ(count, 1) << c.formula;
    EXPECT_EQ(zeros[0], c.zero) << c.formula;
  }
  // A zero on the boundary of two steps is stored once, whichever way f crosses.
  for (const char* formula : {"X^2-1", "1-X^2"}) {
    ExprPtr f = Tree(formula);
    ExprPtr g = Tree("0");
    long double zeros[4] = {};
    std::int32_t count = 4;
    ASSERT_TRUE(interp.FindCrossings(f.get(), g.get(), LdPoint2{-2, 2}, zeros, count, 4, SlotX)) << formula;
    ASSERT_EQ(count, 2) << formula;
    EXPECT_EQ(zeros[0], -1.0L) << formula;
    EXPECT_EQ(zeros[1], 1.0L) << formula;
  }
}

TEST_F(ZeroSearchTest, FindCrossingsIsPreciseInsideSubintervals) {
  ExprPtr f = Tree("SIN(X)");
  ExprPtr g = Tree("0");
  long double zeros[8] = {};
  std::int32_t count = 8;
  ASSERT_TRUE(interp.FindCrossings(f.get(), g.get(), LdPoint2{0.5L, 10}, zeros, count, 7, SlotX));
  ASSERT_EQ(count, 3);
  const long double pi = 3.14159265358979323846264338327950288L;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(static_cast<double>(zeros[i] - (i + 1) * pi), 0.0, 1e-15);
}

TEST_F(ZeroSearchTest, FindCrossingsStopsAtCapacityAndRefusesNoSteps) {
  ExprPtr f = Tree("SIN(X)");
  ExprPtr g = Tree("0");
  long double zeros[1] = {};
  std::int32_t count = 1;
  ASSERT_TRUE(interp.FindCrossings(f.get(), g.get(), LdPoint2{0.5L, 10}, zeros, count, 7, SlotX));
  EXPECT_EQ(count, 1);
  EXPECT_NEAR(static_cast<double>(zeros[0]), 3.14159265358979, 1e-12);

  for (std::int32_t n : {0, -3}) {
    count = 1;
    EXPECT_FALSE(interp.FindCrossings(f.get(), g.get(), LdPoint2{0.5L, 10}, zeros, count, n, SlotX));
    EXPECT_EQ(count, 0);
  }
  count = 4;
  EXPECT_FALSE(interp.FindCrossings(f.get(), g.get(), LdPoint2{0.5L, 10}, nullptr, count, 7, SlotX));
  EXPECT_EQ(count, 0);
}

}  // namespace
