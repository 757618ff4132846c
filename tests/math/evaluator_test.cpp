#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "math/Constants.h"
#include "math/Operators.h"
#include "math/TInterpreter.h"

namespace {

constexpr int SlotN = OpVarN - OpVarAt;

class EvaluatorTest : public ::testing::Test {
 protected:
  TInterpreter interp;

  void Compile(const char* text) {
    ASSERT_EQ(interp.Compile(text), 0) << text;
    ASSERT_NE(interp.currentTree, nullptr) << text;
  }
  bool EvalAtX(long double x) {
    interp.vars[VarTable::SlotX] = {x, 0};
    return interp.Evaluate(interp.currentTree.get());
  }
  long double Value() const { return interp.currentTree->value.re; }
  ComplexLd ComplexValue() const { return interp.currentTree->value; }

  void SetComplexMode(bool on) {
    interp.complexMode = on;
    interp.BuildNameTables();
  }
};

struct FormulaCase {
  const char* formula;
  long double x;
  bool ok;
  long double value;
};

void CheckTable(EvaluatorTest& test, const FormulaCase* cases, std::size_t count, TInterpreter& interp) {
  (void)test;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& c = cases[i];
    ASSERT_EQ(interp.Compile(c.formula), 0) << c.formula;
    interp.vars[VarTable::SlotX] = {c.x, 0};
    const bool ok = interp.Evaluate(interp.currentTree.get());
    EXPECT_EQ(ok, c.ok) << c.formula << " at " << static_cast<double>(c.x);
    if (ok && c.ok) {
      const long double got = interp.currentTree->value.re;
      if (c.value == 0)
        EXPECT_NEAR(static_cast<double>(got), 0.0, 1e-15) << c.formula;
      else
        EXPECT_NEAR(static_cast<double>(got / c.value), 1.0, 1e-13)
            << c.formula << " at " << static_cast<double>(c.x) << " gave " << static_cast<double>(got);
    }
  }
}

TEST_F(EvaluatorTest, RealModeFormulas) {
  const FormulaCase cases[] = {
      {"2x^2", 3, true, 18},
      {"-2^2", 0, true, -4},
      {"2^-1", 0, true, 0.5L},
      {"(-2)^3", 0, true, -8},
      {"(-8)^(1/3)", 0, false, 0},
      {"x^0.5", 0, true, 0},  // 0^y = 0 for y > 0
      {"x^(-0.5)", 0, false, 0},
      {"1/x", 0, false, 0},
      {"ln(-1)", 0, false, 0},
      {"ABS(3,4)", 0, true, 5},
      {"ABS(x)", -2.5L, true, 2.5L},
      {"LOG(2,8)", 0, true, 3},
      {"ARG(1,1)", 0, true, DoublePi / 4},
      {"ARG(-1,0)", 0, true, DoublePi},
      {"ARG(0,0)", 0, true, HalfDoublePi},
      {"SUM(n,n,1,4)", 0, true, 10},
      {"PROD(n,n,1,4)", 0, true, 24},
      {"SUM(n,n,3,2)", 0, false, 0},
      {"SUM(n,n,1,2.5)", 0, false, 0},
      {"SUM(x*n,n,1,3)", 2, true, 12},
      {"ITER(3,x*x)", 2, true, 256},
      {"JOINX(x+1|0,1-x*x|2,-1)", 0, true, 1},
      {"JOINX(x+1|0,1-x*x|2,-1)", 2, true, -1},
      {"JOINX(x+1|0,1-x*x|2,-1)", -1, true, 0},
      {"ROOT(2.5,x)", 4, false, 0},
      {"ROOT(3,x)", -8, true, -2},
      {"POWER(2.5,x)", 4, false, 0},
      {"POWER(3,x)", 2, true, 8},
      {"POWER(3,MOD(2,5))", 0, true, 3},
      {"POWER(5,MOD(3,7))", 0, true, 5},
      {"POWER(3,MOD(2,1))", 0, false, 0},
      {"BINOM(5,2)", 0, true, 10},
      {"BINOM(5,2.5)", 0, false, 0},
      {"GCD(12,18)", 0, true, 6},
      {"GCD(0.4,7)", 0, true, 0},
      {"GCD(3000000000,2)", 0, false, 0},
      {"ZETA(2)", 0, true, DoublePi * DoublePi / 6},
      {"ZETA(1)", 0, false, 0},
      {"GAMMA(5)", 0, true, 24},
      {"FACT(3)", 0, true, 6},
      {"MAX(x,2,-1)", 5, true, 5},
      {"MIN(x,2,-1)", 5, true, -1},
      {"MOD(-2.7,1)", 0, true, 0.3L},
      {"e", 0, true, 2.718281828459045L},
      {"IFPOS(1|0,2)", 0, true, 2},
      {"IFPOS(1|x,2)", 3, true, 1},
      {"IFPOS(1|ln(-1),2)", 0, false, 0},
      {"IFPOS(ln(-1)|-1,2)", 0, true, 2},  // the piece not taken may fail
      {"IFPOS(ln(-1)|1,2)", 0, false, 0},
      {"RAND(0)", 0, true, 0},
      {"SQRT(-4)", 0, false, 0},
  };
  CheckTable(*this, cases, std::size(cases), interp);
}

TEST_F(EvaluatorTest, ComplexModeFormulas) {
  SetComplexMode(true);
  struct Case {
    const char* formula;
    ComplexLd z;
    ComplexLd value;
    bool indexRestored = false;  // a SUM's index, read through Z, is Z again afterwards
  };
  const Case cases[] = {
      {"SQRT(-4)", {0, 0}, {0, 2}},
      {"LN(-1)", {0, 0}, {0, DoublePi}},
      {"ROOT(2,-4)", {0, 0}, {0, 2}},
      {"ROOT(3,-8)", {0, 0}, {1, 1.7320508075688772L}},  // principal root
      {"z*z", {1, 2}, {-3, 4}},
      {"x+y", {1, 2}, {3, 0}},  // X and Y are the parts of Z
      {"1/z", {1e-9L, 0}, {1e9L, 0}},
      {"ITER(3,z*z)", {0, 1}, {1, 0}},  // i^8; iteration moves Z in complex mode
      {"ITER(2,z+1)", {0.5L, 2}, {2.5L, 2}},
      {"CONJ(z)", {1, 2}, {1, -2}},
      {"IM(z)", {1, 2}, {2, 0}},
      {"ARGCOSH(2)", {0, 0}, {1.3169578969248167L, 0}},
      {"SUM(x,x,1,3)", {7, 5}, {6, 0}, true},  // the index is X, read through Z
      {"SGN(3+4i)", {0, 0}, {0.6L, 0.8L}},
      {"GAMMA(-0.5)", {0, 0}, {-2 * sqrtl(DoublePi), 0}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(interp.Compile(c.formula), 0) << c.formula;
    interp.vars[VarTable::SlotZ] = c.z;
    ASSERT_TRUE(interp.Evaluate(interp.currentTree.get())) << c.formula;
    const ComplexLd got = ComplexValue();
    EXPECT_NEAR(static_cast<double>(got.re), static_cast<double>(c.value.re),
                1e-13 * std::max(1.0, std::fabs(static_cast<double>(c.value.re))))
        << c.formula;
    EXPECT_NEAR(static_cast<double>(got.im), static_cast<double>(c.value.im),
                1e-13 * std::max(1.0, std::fabs(static_cast<double>(c.value.im))))
        << c.formula;
    if (c.indexRestored) {
      EXPECT_EQ(interp.vars[VarTable::SlotZ], c.z) << "index restored";
    }
  }
}

TEST_F(EvaluatorTest, NullTreeAndConstantsAreUntouched) {
  interp.jumpFlag = true;
  EXPECT_TRUE(interp.Evaluate(nullptr));
  EXPECT_TRUE(interp.jumpFlag);
  ExprNode constant(OpConst, 4.5L);
  constant.value.im = 2;
  EXPECT_TRUE(interp.Evaluate(&constant));
  EXPECT_EQ(constant.value, (ComplexLd{4.5L, 2}));
}

TEST_F(EvaluatorTest, LoopsRestoreTheirVariables) {
  interp.vars[SlotN] = {-7, 0};
  Compile("SUM(n,n,1,4)");
  ASSERT_TRUE(EvalAtX(0));
  EXPECT_EQ(interp.vars[SlotN], (ComplexLd{-7, 0}));
  Compile("ITER(3,x*x)");
  ASSERT_TRUE(EvalAtX(2));
  EXPECT_EQ(interp.vars[VarTable::SlotX], (ComplexLd{2, 0}));
  Compile("ITER(3,ln(x))");
  EXPECT_FALSE(EvalAtX(0.5L));  // ln of a negative on the second step
  EXPECT_EQ(interp.vars[VarTable::SlotX], (ComplexLd{0.5L, 0}));
}

TEST_F(EvaluatorTest, HugeLoopsStopWithOutOfRange) {
  Compile("SUM(n,n,1,2147483646)");
  EXPECT_FALSE(EvalAtX(0));
  EXPECT_EQ(interp.evalError, TInterpreter::EvalOutOfRange);
  // Nested loops share one budget per evaluation.
  Compile("SUM(SUM(k,k,1,100000),n,1,1000)");
  EXPECT_FALSE(EvalAtX(0));
  EXPECT_EQ(interp.evalError, TInterpreter::EvalOutOfRange);
  Compile("SUM(BINOM(2000000000.5,2000000000),n,1,1000)");
  EXPECT_FALSE(EvalAtX(0));
  EXPECT_EQ(interp.evalError, TInterpreter::EvalOutOfRange);
  Compile("ITER(2000000000,x*0.5)");
  EXPECT_FALSE(EvalAtX(1));
  EXPECT_EQ(interp.evalError, TInterpreter::EvalOutOfRange);
  // A limit is not a failure that the either-or code can paper over.
  Compile("SUM(n,n,1,1000)");
  ASSERT_TRUE(EvalAtX(0));
  EXPECT_EQ(Value(), 500500.0L);
  EXPECT_EQ(interp.evalError, 0);
}

std::string Repeated(const std::string& term, const std::string& glue, int count) {
  std::string out = term;
  for (int i = 1; i < count; ++i) out += glue + term;
  return out;
}

// A formula a few hundred characters long may not hold the program: the work
// inside loops counts, not their steps, and costly functions count more.
TEST_F(EvaluatorTest, ShortFormulasWithHugeWorkStopWithOutOfRange) {
  const std::string formulas[] = {
      "SUM(" + Repeated("N", "+", 100) + ",N,1,9999999)",
      "ITER(99999999," + Repeated("X", "+", 400) + ")",
      "SUM(N*N*N*N*N*N*N*N*N*N,N,1,9999999)",
      "SUM(SUM(M,M,1,4000),N,1,4000)",
      "SUM(ZETA(N/1000+2),N,1,100000)",
      "PROD(1+ERF(N/100000)/1000000,N,1,1000000)",
      "SUM(BINOM(0.5,1000000),N,1,20)",
  };
  for (bool complexMode : {false, true}) {
    SetComplexMode(complexMode);
    for (bool simplify : {false, true}) {
      interp.simplifyFlag = simplify;
      for (const std::string& f : formulas) {
        ASSERT_EQ(interp.Compile(f), 0) << f;
        interp.vars[VarTable::SlotZ] = {0.5L, 0};
        EXPECT_FALSE(EvalAtX(0.5L)) << f;
        EXPECT_EQ(interp.evalError, TInterpreter::EvalOutOfRange) << f;
      }
    }
  }
}

// The engines that may run a formula, one value each: the walk in both
// modes, the step forms one point at a time, compiled code, a batch.
enum class Engine { Walk, WalkComplex, Steps, Code, Batch };

// Evaluates the tree at X = x in the engine; false when it failed.
bool EvaluateIn(TInterpreter& in, Engine engine, ExprNode* tree, long double x) {
  in.fastEvaluation = engine != Engine::Walk && engine != Engine::WalkComplex;
  in.runsBeforeCode = engine == Engine::Code ? 0 : 1 << 30;
  if (engine != Engine::Batch) {
    in.SetVariable(VarTable::SlotX, x);
    return in.Evaluate(tree);
  }
  const long double xs[2] = {x, x};
  std::uint8_t ok[2] = {};
  EvalPoints points;
  points.count = 2;
  points.slot[0] = VarTable::SlotX;
  points.value[0] = xs;
  in.EvaluateBatch(tree, points, {nullptr, ok, nullptr});
  return ok[1] != 0;
}

// The worst short formulas in every engine (loops whose terms the limit
// allows but whose bodies do not): each stops where its work reaches the
// limit of one evaluation (plus the last charge of one node),
// whatever the engine, and the work units cost about what the table says
// (bench/work_cost_bench), so that bounds how long one value takes.
TEST(EvaluatorWork, HostileFormulasStopAtTheLimitInEveryEngine) {
  const std::string formulas[] = {
      "ITER(99999999," + Repeated("X", "+", 400) + ")",
      "SUM(" + Repeated("N", "+", 100) + ",N,1,7000000)",
      "PROD(1+1/(N+1E9),N,1,7000000)",
      "SUM(SUM(SUM(K,K,1,300),M,1,300),N,1,300)",
      "ITER(99999999,IFPOS(X-0.5|X/2,JOINX(X|0.3,1-X)))",
      "SUM(MOD(N*X,0.3)+GAUSS(N)+FRAC(N*X)+INT(N/X),N,1,7000000)",
      "SUM(ZETA(N/1000+2)+GAMMA(N/1000+1)+ERF(N/1000),N,1,7000000)",
      "SUM(POWER(2147483646,0.9-X/(N+1))+(1-X/N)^2147483646,N,1,7000000)",
      "ITER(99999999," + Repeated("SIN(", "", 300) + "X" + std::string(300, ')') + ")",
  };
  // The node that reaches the limit is charged its whole weight: the work
  // may pass the limit by the dearest one, and by nothing more.
  long long overshoot = 0;
  for (int code = 0; code < 256; ++code)
    overshoot = std::max<long long>({overshoot, OperatorRow(code).costReal, OperatorRow(code).costComplex});
  for (const Engine engine : {Engine::Walk, Engine::WalkComplex, Engine::Steps, Engine::Code, Engine::Batch}) {
    TInterpreter in;
    in.complexMode = engine == Engine::WalkComplex;
    in.BuildNameTables();
    in.simplifyFlag = false;
    for (const std::string& f : formulas) {
      ASSERT_EQ(in.Compile(f), 0) << f;
      EXPECT_FALSE(EvaluateIn(in, engine, in.currentTree.get(), 0.5L)) << f;
      EXPECT_EQ(in.evalError, TInterpreter::EvalOutOfRange) << f << " in engine " << static_cast<int>(engine);
      EXPECT_LE(in.EvalWork(), TInterpreter::EvalWorkLimit + overshoot) << f;
    }
  }
}

// A constant's text is compiled, simplified and evaluated: the simplifier's
// tries together and the evaluation each keep to one evaluation's limit,
// which the key poll counts (a poll every PollInterval units past
// PollStart). The second formula fails by its logarithm after six million
// units, so the simplifier tries it again at another point.
TEST(EvaluatorWork, AConstantsSimplificationAndValueKeepToOneLimitEach) {
  class Polls : public TInterpreter {
   public:
    long long polls = 0;
    bool StopRequested() override {
      ++polls;
      return false;
    }
  };
  const std::string formulas[] = {"ITER(99999999," + Repeated("X", "+", 400) + ")",
                                  "SUM(SUM(M,M,1,3000),N,1,2000)+LN(-1-X*X)"};
  const long long perLimit = (TInterpreter::EvalWorkLimit - TInterpreter::PollStart) / TInterpreter::PollInterval + 1;
  for (const std::string& f : formulas) {
    Polls in;
    long double v = 0;
    EXPECT_NE(in.EvalConstant(f, v), 0) << f;
    EXPECT_GT(in.polls, 0) << f;
    EXPECT_LE(in.polls, 2 * perLimit) << f;
  }
}

TEST_F(EvaluatorTest, FormulasTypedForPlotsStayWithinTheBudget) {
  const char* formulas[] = {
      "SUM(SIN(N*X)/N,N,1,100000)",        "SUM(X^N/N,N,1,20000)",    "ITER(100000,COS(X))",
      "PROD(1-X^2/(N*N*PI^2),N,1,100000)", "SUM(ZETA(N+1),N,1,1000)", "SUM(SUM(M*N,M,1,1000),N,1,1000)",
  };
  for (const char* f : formulas) {
    Compile(f);
    EXPECT_TRUE(EvalAtX(0.5L)) << f;
    EXPECT_EQ(interp.evalError, 0) << f;
  }
}

// Counts the polls of long evaluations and answers 'S' from the given one on.
class PollingInterpreter : public TInterpreter {
 public:
  int polls = 0;
  int stopAt = 0;  // 0: never
  bool StopRequested() override { return ++polls == stopAt || (stopAt > 0 && polls > stopAt); }
};

TEST(EvaluatorPoll, TheKeyPollStopsLongEvaluationsOnly) {
  PollingInterpreter in;
  ASSERT_EQ(in.Compile("SUM(N,N,1,1000)+X"), 0);
  ASSERT_TRUE(in.Evaluate(in.currentTree.get()));
  EXPECT_EQ(in.polls, 0) << "a short evaluation never polls";

  // The stop reaches through loops and the either-or code.
  ASSERT_EQ(in.Compile("SUM(SUM(M,M,1,1000),N,1,3000)"), 0);
  in.polls = 0;
  in.stopAt = 3;
  ExprPtr either = ExprNode::MakeNode(OpEither, std::move(in.currentTree), ExprNode::MakeConstant(1));
  EXPECT_FALSE(in.Evaluate(either.get()));
  EXPECT_EQ(in.evalError, TInterpreter::EvalStopped);
  EXPECT_EQ(in.polls, 3);
  EXPECT_LT(in.EvalWork(), TInterpreter::PollStart + 3 * TInterpreter::PollInterval);

  long double v = 0;
  EXPECT_EQ(in.EvalConstant("SUM(SUM(M,M,1,1000),N,1,3000)", v), TInterpreter::EvalStopped);
}

TEST(EvaluatorPoll, TheSimplifierSpendsOneBudgetOnAllItsTries) {
  // Nine million units of work, then a logarithm that fails at every point.
  PollingInterpreter in;
  ASSERT_EQ(in.Compile("SUM(SUM(M,M,1,3000),N,1,3000)+LN(-1-X*X)"), 0);
  // Every poll comes after at least PollInterval units more work.
  EXPECT_GT(in.polls, 0);
  EXPECT_LE(in.polls, TInterpreter::SimplifyWorkLimit / TInterpreter::PollInterval);

  // A constant's text is simplified and then evaluated out of that one
  // budget: a value that costs the whole of it (an ITER past the limit) or
  // most of it (evaluated once by each) is out of range, not paid twice.
  std::string sum = "X";
  for (int k = 0; k < 40; ++k) sum += "+X";
  for (const std::string& text : {"ITER(99999999," + sum + ")", std::string("SUM(ZETA(1+N/1E4),N,1,11000)")}) {
    in.polls = 0;
    long double v = 0;
    EXPECT_EQ(in.EvalConstant(text, v), TInterpreter::EvalOutOfRange) << text;
    EXPECT_GT(in.polls, 0) << text;
    EXPECT_LE(in.polls, TInterpreter::SimplifyWorkLimit / TInterpreter::PollInterval) << text;
  }
}

TEST_F(EvaluatorTest, DeepTreesFailInsteadOfOverflowingTheStack) {
  // Built directly: 100000 nested additions.
  ExprPtr tree = ExprNode::MakeLeaf(OpVarX);
  for (int i = 0; i < 100000; ++i) tree = ExprNode::MakeNode(OpAdd, std::move(tree), ExprNode::MakeConstant(1));
  EXPECT_FALSE(interp.Evaluate(tree.get()));
  EXPECT_EQ(interp.evalError, TInterpreter::EvalOutOfRange);

  ExprPtr shallow = ExprNode::MakeLeaf(OpVarX);
  for (int i = 0; i < 1000; ++i) shallow = ExprNode::MakeNode(OpAdd, std::move(shallow), ExprNode::MakeConstant(1));
  interp.vars[VarTable::SlotX] = {1, 0};
  ASSERT_TRUE(interp.Evaluate(shallow.get()));
  EXPECT_EQ(shallow->value.re, 1001.0L);
}

TEST_F(EvaluatorTest, EitherOrTakesTheSecondValueWhenTheFirstFails) {
  ExprPtr tree = ExprNode::MakeNode(OpEither, ExprNode::MakeNode(OpLn, nullptr, ExprNode::MakeConstant(-1)),
                                    ExprNode::MakeConstant(3));
  ASSERT_TRUE(interp.Evaluate(tree.get()));
  EXPECT_EQ(tree->value.re, 3.0L);
  tree->right = ExprNode::MakeNode(OpLn, nullptr, ExprNode::MakeConstant(-1));
  EXPECT_FALSE(interp.Evaluate(tree.get()));
}

TEST_F(EvaluatorTest, PeriodicContinuationAndMaxDerivative) {
  // f = X^2 repeated over [0, 2) with period 2.
  ExprPtr periodic = ExprNode::MakeNode(
      OpPeriodic, ExprNode::MakeConstant(0),
      ExprNode::MakeNode(OpMul, ExprNode::MakeLeaf(OpVarX), ExprNode::MakeLeaf(OpVarX)), ExprNode::MakeConstant(2));
  interp.vars[VarTable::SlotX] = {5.5L, 0};
  ASSERT_TRUE(interp.Evaluate(periodic.get()));
  EXPECT_EQ(periodic->value.re, 2.25L);
  EXPECT_EQ(interp.vars[VarTable::SlotX].re, 5.5L);
  periodic->third->value.re = 0;  // zero period: no value
  EXPECT_FALSE(interp.Evaluate(periodic.get()));

  // d/dx MAX(x, 2 - x): a' = 1, b' = -1, third = a - b = 2x - 2.
  ExprPtr maxDerivative = ExprNode::MakeNode(
      OpMaxDeriv, ExprNode::MakeConstant(1), ExprNode::MakeConstant(-1),
      ExprNode::MakeNode(OpSub, ExprNode::MakeProduct(2, ExprNode::MakeLeaf(OpVarX).get()), ExprNode::MakeConstant(2)));
  interp.vars[VarTable::SlotX] = {0.5L, 0};
  interp.jumpFlag = false;
  ASSERT_TRUE(interp.Evaluate(maxDerivative.get()));
  EXPECT_EQ(maxDerivative->value.re, -1.0L);
  interp.jumpFlag = false;
  interp.vars[VarTable::SlotX] = {1.5L, 0};
  ASSERT_TRUE(interp.Evaluate(maxDerivative.get()));
  EXPECT_EQ(maxDerivative->value.re, 1.0L);
  EXPECT_TRUE(interp.jumpFlag);
}

// Jump detection: evaluate at a, clear the flag, evaluate at b, read the flag.
TEST_F(EvaluatorTest, JumpDetection) {
  struct Case {
    const char* formula;
    long double a, b;
    bool jump;
  };
  const Case cases[] = {
      {"tan(x)", 1.5L, 1.7L, true},
      {"tan(x)", 1.0L, 1.2L, false},
      {"1/x", -0.0001L, 0.0001L, true},
      {"1/x", -1, 1, false},
      {"FLOOR(x)", 0.9L, 1.1L, true},
      {"FLOOR(x)", 0.2L, 0.8L, false},
      {"SGN(x)", -1, 1, true},
      {"MOD(x,1)", 0.9L, 1.1L, true},
      {"GAMMA(x)", -0.5L, 0.5L, true},
      {"GAMMA(x)", 1.5L, 2.5L, false},
      {"JOINX(x|1,2)", 0.5L, 1.5L, true},
      {"IFPOS(1|x,2)", 1, -1, true},
      {"INT(x)", 1.2L, 2.2L, true},
      {"HVS(x)", -1, 1, true},
      {"GCD(x,6)", 2, 3, true},
  };
  for (const auto& c : cases) {
    Compile(c.formula);
    EvalAtX(c.a);
    interp.jumpFlag = false;
    EvalAtX(c.b);
    EXPECT_EQ(interp.jumpFlag, c.jump) << c.formula << " from " << static_cast<double>(c.a) << " to "
                                       << static_cast<double>(c.b);
  }

  // Switched off: nothing is flagged.
  interp.jumpDetection = false;
  Compile("tan(x)");
  EvalAtX(1.5L);
  interp.jumpFlag = false;
  EvalAtX(1.7L);
  EXPECT_FALSE(interp.jumpFlag);
  interp.jumpDetection = true;

  // SUM clears the flag when it finishes.
  Compile("FLOOR(x)+SUM(n,n,1,2)");
  EvalAtX(0.5L);
  interp.jumpFlag = false;
  EvalAtX(1.5L);
  EXPECT_FALSE(interp.jumpFlag);
}

TEST_F(EvaluatorTest, EvalAtWritesTheSlotAndReportsTheRealPart) {
  Compile("x*x+1");
  long double out = -1;
  EXPECT_TRUE(interp.EvalAt(interp.currentTree.get(), VarTable::SlotX, 3, out));
  EXPECT_EQ(out, 10.0L);
  Compile("ln(x)");
  EXPECT_FALSE(interp.EvalAt(interp.currentTree.get(), VarTable::SlotX, -3, out));
  EXPECT_EQ(out, 0.0L);  // the root's value after the failure
  EXPECT_FALSE(interp.EvalAt(interp.currentTree.get(), 40, 1, out));
  // The point and the value in one variable: the point is read first.
  Compile("x*x+1");
  long double v = 2;
  EXPECT_TRUE(interp.EvalAt(interp.currentTree.get(), VarTable::SlotX, v, v));
  EXPECT_EQ(v, 5.0L);

  SetComplexMode(true);
  Compile("x*x");
  EXPECT_TRUE(interp.EvalAt(interp.currentTree.get(), VarTable::SlotX, 3, out));
  EXPECT_EQ(out, 9.0L);  // reaches the X leaves through Z
}

TEST_F(EvaluatorTest, ConstantsAndAssignments) {
  long double out = 0;
  EXPECT_EQ(interp.EvalConstant("2*3+1", out), 0);
  EXPECT_EQ(out, 7.0L);
  EXPECT_EQ(interp.EvalConstant("ln(-1)", out), 1);
  EXPECT_EQ(interp.currentTree, nullptr);
  EXPECT_NE(interp.EvalConstant("2*(3", out), 0);
  EXPECT_EQ(interp.EvalConstant("SUM(n,n,1,2000000000)", out), 17);

  SetComplexMode(true);
  EXPECT_EQ(interp.EvalConstant("sqr(-1)", out), 1);  // constants are real
  EXPECT_TRUE(interp.complexMode);
  SetComplexMode(false);

  struct Case {
    const char* text;
    std::uint16_t code;
    long double value;
    int target;
    const char* rest;
  };
  const Case cases[] = {
      {"3+4@B", 0, 7, 2, "3+4"}, {"3+4@b", 0, 7, 2, "3+4"},   {"3+4@X", 1, 0, 0, "3+4@X"},
      {"3+4", 0, 7, 0, "3+4"},   {"5@W junk", 0, 5, 23, "5"}, {"5@", 1, 0, 0, "5@"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    int target = -1;
    out = 0;
    EXPECT_EQ(interp.EvalAssignment(text, out, target), c.code) << c.text;
    EXPECT_EQ(target, c.target) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
    if (c.code == 0) {
      EXPECT_EQ(out, c.value) << c.text;
    }
  }
}

TEST_F(EvaluatorTest, IntegersInRange) {
  std::int32_t out = 99;
  EXPECT_EQ(interp.EvalIntInRange("2.5", 0, 10, out), 0);
  EXPECT_EQ(out, 2);  // halves toward zero
  EXPECT_EQ(interp.EvalIntInRange("-2.5", -10, 10, out), 0);
  EXPECT_EQ(out, -2);
  EXPECT_EQ(interp.EvalIntInRange("2.6", 0, 10, out), 0);
  EXPECT_EQ(out, 3);
  out = 99;
  EXPECT_EQ(interp.EvalIntInRange("11", 0, 10, out), 17);
  EXPECT_EQ(out, 99);
  EXPECT_EQ(interp.EvalIntInRange("ln(-1)", 0, 10, out), 1);

  std::int16_t s = 5;
  EXPECT_EQ(interp.EvalShortInRange("300", 0, 1000, s), 0);
  EXPECT_EQ(s, 300);
  EXPECT_EQ(interp.EvalShortInRange("3000", 0, 1000, s), 17);
  EXPECT_EQ(s, 0);  // always written
}

}  // namespace

namespace {

TEST_F(EvaluatorTest, IterDerivativeMultipliesTheSlopesAlongTheOrbit) {
  // d/dX ITER(3, X*X) = f'(x0) f'(f(x0)) f'(f(f(x0))) with f' = 2X.
  ExprPtr tree = ExprNode::MakeNode(OpIterDeriv, ExprNode::MakeProduct(2, ExprNode::MakeLeaf(OpVarX).get()),
                                    ExprNode::MakeNode(OpMul, ExprNode::MakeLeaf(OpVarX), ExprNode::MakeLeaf(OpVarX)));
  tree->aux = 3;
  interp.vars[VarTable::SlotX] = {2, 0};
  ASSERT_TRUE(interp.Evaluate(tree.get()));
  EXPECT_EQ(tree->value.re, 1024.0L);
  EXPECT_EQ(interp.vars[VarTable::SlotX], (ComplexLd{2, 0}));
}

TEST_F(EvaluatorTest, StepSlopeNodes) {
  ExprPtr tree = ExprNode::MakeNode(OpStepSlope, nullptr, ExprNode::MakeLeaf(OpVarX));
  tree->fnCode = OpFrac;
  interp.vars[VarTable::SlotX] = {0.5L, 0};
  ASSERT_TRUE(interp.Evaluate(tree.get()));
  EXPECT_EQ(tree->value.re, 1.0L);
  interp.vars[VarTable::SlotX] = {2, 0};
  EXPECT_FALSE(interp.Evaluate(tree.get()));
}

TEST_F(EvaluatorTest, FailuresLeaveZeroAtTheRoot) {
  Compile("ln(x)+1");
  long double out = -1;
  EXPECT_TRUE(interp.EvalAt(interp.currentTree.get(), VarTable::SlotX, 1, out));
  EXPECT_EQ(out, 1.0L);
  EXPECT_FALSE(interp.EvalAt(interp.currentTree.get(), VarTable::SlotX, -1, out));
  EXPECT_EQ(out, 0.0L);
}

TEST_F(EvaluatorTest, JumpsInComplexMode) {
  SetComplexMode(true);
  struct Case {
    const char* formula;
    long double a, b;
    bool jump;
  };
  const Case cases[] = {
      {"tan(x)", 1.5L, 1.7L, false},  // branch numbers of TAN count in real mode only
      {"1/x", -0.0001L, 0.0001L, false},
      {"INT(x)", 1.2L, 2.2L, true},
      {"FLOOR(x)", 0.9L, 1.1L, true},
  };
  for (const auto& c : cases) {
    Compile(c.formula);
    interp.vars[VarTable::SlotZ] = {c.a, 0};
    interp.Evaluate(interp.currentTree.get());
    interp.jumpFlag = false;
    interp.vars[VarTable::SlotZ] = {c.b, 0};
    interp.Evaluate(interp.currentTree.get());
    EXPECT_EQ(interp.jumpFlag, c.jump) << c.formula;
  }
}

TEST_F(EvaluatorTest, IntegerPowersAgreeAcrossPaths) {
  // The evaluator's shortcut for moderate bases must give the guarded result.
  struct Case {
    const char* formula;
    long double x, value;
    bool ok;
  };
  const Case cases[] = {
      {"x^3", -1.5L, -3.375L, true},
      {"x^0", 0, 1, true},
      {"x^-2", 0.5L, 4, true},
      {"x^-1", 0, 0, false},
      {"x^64", 2, 18446744073709551616.0L, true},
      {"x^3000", 10, HugeValue, true},  // clamped at the real bound
      {"x^2", 1e-3000L, 0, true},       // below the bound: 0
  };
  for (const auto& c : cases) {
    Compile(c.formula);
    EXPECT_EQ(EvalAtX(c.x), c.ok) << c.formula;
    if (c.ok) {
      EXPECT_EQ(Value(), c.value) << c.formula;
    }
  }
}

}  // namespace

namespace {

TEST_F(EvaluatorTest, RandomValuesStayInTheirRange) {
  Compile("RAND(2)");
  long double low = 2, high = -2;
  for (int i = 0; i < 2000; ++i) {
    ASSERT_TRUE(EvalAtX(0));
    low = std::min(low, Value());
    high = std::max(high, Value());
  }
  EXPECT_GE(low, -2.0L);
  EXPECT_LT(high, 2.0L);
  EXPECT_LT(low, -1.5L);  // spread over the range, not stuck
  EXPECT_GT(high, 1.5L);
}

TEST_F(EvaluatorTest, OverflowVariablesReadTheirSlots) {
  interp.overflow[0] = {4.5L, 1};
  interp.overflow[5] = {-2, 0};
  ExprPtr tree = ExprNode::MakeNode(OpAdd, ExprNode::MakeLeaf(OpOverflowVar), ExprNode::MakeLeaf(OpOverflowVarLast));
  ASSERT_TRUE(interp.Evaluate(tree.get()));
  EXPECT_EQ(tree->value, (ComplexLd{2.5L, 1}));
}

}  // namespace
