// The simplifier run by the compiler: constant folding, neutral elements,
// exact whole powers and reciprocal circular functions.

#include <gtest/gtest.h>

#include "math/Random.h"
#include "math/TInterpreter.h"
#include "math/TreePrinter.h"

namespace {

// Compiles formulas and compares the printed tree with the expected form, since Compile simplifies
// unless simplifyFlag is off. The fixture's interpreter holds the current tree, the variables and
// the flags, and gtest builds a new fixture for each test, so a changed mode does not carry over.
// The random generator outlives the fixture, which is why the test that counts draws seeds it
// first.
class SimplifierTest : public ::testing::Test {
 protected:
  std::string Simplified(const char* formula) {
    EXPECT_EQ(interp.Compile(formula), 0) << formula;
    return TreeToText(interp.currentTree.get());
  }

  TInterpreter interp;
};

TEST_F(SimplifierTest, RuleTable) {
  struct Row {
    const char* formula;
    const char* expected;
  };
  // X^2 becomes POWER(2,X), exponent first, but X^0.5 and a power of MOD(X,5) keep the ^.
  // Arguments of ITER and JOINX stay as typed, so X*1 survives there, while SUM's term is
  // simplified. A MOD that is the second argument of POWER must stay a MOD, although MOD(2,5)^3
  // folds to 8.
  const Row rows[] = {
      {"X^2", "POWER(2,X)"},
      {"X^0.5", "^(X,0.5)"},
      {"X^-1", "POWER(-1,X)"},
      {"1^X", "1"},
      {"X^0", "1"},
      {"X^1", "X"},
      {"2*3+X", "+(6,X)"},
      {"0*LN(X)", "0"},
      {"0/X", "0"},
      {"X*0", "0"},
      {"X/2", "*(0.5,X)"},
      {"X/0", "/(X,0)"},  // never evaluates: left alone
      {"1*X+0", "X"},
      {"X-0", "X"},
      {"0+X", "X"},
      {"X/1", "X"},
      {"SIN(X)/COS(X)", "*(SIN(X),SEC(X))"},
      {"1/TANH(X)", "COTH(X)"},
      {"SIN(2)+X", "+(0.909297426825682,X)"},
      {"3!+X", "+(6,X)"},
      {"RAND(2)*1", "RAND(2)"},
      {"ITER(2,X*1)", "ITER(2,*(X,1))"},
      {"JOINX(X*1|0,2*3)", "JOINX(*(X,1),*(2,3),0)"},
      {"SUM(N*1,N,1,3)", "SUM(BIND(N,N),RANGE(1,3))"},
      {"SUM(SIN(1)+N,N,1,2)", "SUM(BIND(+(0.841470984807897,N),N),RANGE(1,2))"},
      {"POWER(3,MOD(2,5))", "POWER(3,MOD(2,5))"},
      {"POWER(3,MOD(1+1,5))", "POWER(3,MOD(2,5))"},
      {"MOD(2,5)^3", "8"},
      {"MOD(X,5)^3", "^(MOD(X,5),3)"},
  };
  for (const Row& r : rows) EXPECT_EQ(Simplified(r.formula), r.expected) << r.formula;
}

TEST_F(SimplifierTest, WholePowerWorksForNegativeBases) {
  ASSERT_EQ(interp.Compile("X^2"), 0);
  long double y = 0;
  ASSERT_TRUE(interp.EvalAt(interp.currentTree.get(), VarTable::SlotX, -3.0L, y));
  EXPECT_EQ(y, 9.0L);
}

TEST_F(SimplifierTest, TreeThatNeverEvaluatesIsLeftAlone) {
  interp.SetVariable(VarTable::SlotX, 1.25L);
  ExprPtr tree;
  // With the flag off Compile hands over the raw tree, so the direct call of Simplify below is the
  // first to work on it.
  interp.simplifyFlag = false;
  ASSERT_EQ(interp.Compile("LN(-X^2-1)+2*3"), 0);
  tree = std::move(interp.currentTree);
  const std::string before = TreeToText(tree.get());
  // The logarithm's argument is negative at the trial points, so the tree has no value to compare
  // with and even 2*3 has to stay unfolded.
  EXPECT_FALSE(interp.Simplify(tree.get()));
  EXPECT_EQ(TreeToText(tree.get()), before);
  EXPECT_EQ(interp.GetVariable(VarTable::SlotX), 1.25L);  // variables restored
}

TEST_F(SimplifierTest, VariablesAndJumpFlagAreLeftAsFound) {
  interp.SetVariable(VarTable::SlotY, 4.0L);
  interp.jumpFlag = false;
  ASSERT_EQ(interp.Compile("INT(X*Y)+FLOOR(Z)"), 0);
  EXPECT_EQ(interp.GetVariable(VarTable::SlotY), 4.0L);
  EXPECT_EQ(interp.GetVariable(VarTable::SlotX), 0.0L);
  EXPECT_FALSE(interp.jumpFlag);
}

TEST_F(SimplifierTest, ComplexModeImaginaryUnitFolds) {
  interp.complexMode = true;
  interp.BuildNameTables();
  // The 7 would show up in the folded constant if the simplifier took the variable's stored value
  // for the imaginary unit.
  interp.vars[VarTable::SlotI] = ComplexLd{7.0L, 0.0L};  // whatever I holds
  EXPECT_EQ(Simplified("2I"), "(0,2)");
  EXPECT_EQ(Simplified("X+3I"), "+(X,(0,3))");
}

TEST_F(SimplifierTest, RandomPointsComeFromTheOneGenerator) {
  SeedRandom(5);
  ASSERT_EQ(interp.Compile("X+Y+Z"), 0);
  SeedRandom(5);
  // These stand for the three values drawn for X, Y and Z; the fourth draw is then what must come
  // next after compiling.
  for (int k = 0; k < 3; ++k) NextRandom();
  const std::int32_t afterThreeDraws = NextRandom();
  SeedRandom(5);
  ASSERT_EQ(interp.Compile("X+Y+Z"), 0);  // one try: X, Y, Z drawn
  EXPECT_EQ(NextRandom(), afterThreeDraws);
}

}  // namespace
