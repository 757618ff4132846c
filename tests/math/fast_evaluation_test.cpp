// The fast real form of a tree against the tree walk: random formulas at a
// run of points in both modes, with and without the simplifier, one point at
// a time and as a batch. The root's value (bit for bit), every node's branch
// number and memo, the result, the error code, the work and the jump flag
// must agree after each point. The other nodes' values are the walk's own
// business: only the simplifier reads them, and it always walks.

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "math/Operators.h"
#include "math/Random.h"
#include "math/RealForm.h"
#include "math/RealJit.h"
#include "math/TInterpreter.h"
#include "math/TreePrinter.h"

namespace {

class FormulaMaker {
 public:
  explicit FormulaMaker(unsigned seed) : rng_(seed) {}

  std::string Make(int depth) {
    const int pick = Below(depth <= 0 ? 3 : 15);
    switch (pick) {
      case 0: return Leaf();
      case 1:
      case 2: return Constant();
      case 3:
      case 4: return "(" + Make(depth - 1) + Pick({"+", "-", "*", "/", "^"}) + Make(depth - 1) + ")";
      case 5:
        // Whole and near-whole exponents, negative bases, overflow.
        return Pick({"(", "(-", "(10^300*"}) + Make(depth - 1) + ")^" +
               Pick({"0", "1", "2", "3", "4", "5", "8", "9", "-1", "-2", "2.5", "3.0000000001", "(10^5)"});
      case 6:
      case 7:
        return Pick({"SIN",     "COS",     "TAN",     "EXP",    "LN",     "SQRT",   "ABS",     "ARCTAN",
                     "ARCSIN",  "ARCCOS",  "SINH",    "COSH",   "TANH",   "SEC",    "CSC",     "COT",
                     "COTH",    "CSCH",    "SECH",    "INT",    "FRAC",   "FLOOR",  "CEIL",    "HVS",
                     "SGN",     "FACT",    "GAMMA",   "ERF",    "GAUSS",  "LOG",    "ARG",     "ARGSINH",
                     "ARGCOSH", "ARGTANH", "ARGCOTH", "ARCCOT", "ARCSEC", "ARCCSC", "ARGSECH", "ARGCSCH",
                     "RE",      "IM",      "CONJ",    "CIS",    "RAND",   "ZETA"}) +
               "(" + Make(depth - 1) + ")";
      case 8:
        if (Below(3) == 0) return "POWER(" + Pick({"2", "3", "7", "-2", "1.5"}) + "," + Make(depth - 1) + ")";
        return Pick({"ROOT", "POWER", "BINOM", "ARG", "LOG", "MAX", "MIN", "MOD", "GCD", "ABS"}) + "(" +
               Make(depth - 1) + "," + Make(depth - 1) + ")";
      case 9:
        // Pieces of any shape, tests of any shape.
        return Pick({"IFPOS(", "JOINX(", "JOINY(", "JOINN("}) + Make(depth - 1) + "|" + Make(depth - 1) + "," +
               Make(depth - 1) + ")";
      case 10: return "CHI(" + Make(depth - 1) + "," + Make(depth - 1) + "," + Make(depth - 1) + ")";
      case 11:
        // Powers over the index; an index of 0 divides by zero.
        if (Below(3) == 0)
          return "SUM(" + Pick({"X", "N", "Y", "A", "(-2)", "10^300", "0.5", "(10^(-300)*X)"}) + "^N/N,N," +
                 Pick({"-3", "0", "1", "X"}) + "," + Pick({"2", "10", "15", "Y"}) + ")";
        // Bodies of any shape (loops inside loops among them); some terms
        // fail (LN of N - 2 at N = 1, 2), some bounds are not whole or
        // depend on the point.
        return Pick({"SUM(", "PROD("}) + Pick({"", "LN(N-2)*", "N*", "1/(N-1)+", "X^N*"}) + Make(depth - 1) + "," +
               Pick({"N", "N", "M"}) + "," + Pick({"0", "1", "2", "0.5", "X", "-X"}) + "," +
               Pick({"0", "3", "4", "12", "Y", "X+2"}) + ")";
      case 12: return Polynomial();
      case 13: return "(" + Make(depth - 1) + Pick({"+", "*", "-"}) + Make(depth - 1) + ")";
      default: return "ITER(" + std::to_string(1 + Below(4)) + "," + Make(depth - 1) + ")";
    }
  }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string Pick(std::initializer_list<const char*> items) {
    return *(items.begin() + Below(static_cast<int>(items.size())));
  }
  // Sums of multiples of whole powers, ABS of a shifted leaf and quotients
  // by a nearly vanishing difference, with constants at the edges.
  std::string Polynomial() {
    std::string text;
    for (int i = 0, terms = 1 + Below(4); i < terms; ++i) {
      if (i > 0) text += Pick({"+", "-"});
      const std::string leaf = Pick({"X", "X", "Y", "A", "(-X)"});
      switch (Below(4)) {
        case 0: text += Pick({"ABS(", "1/("}) + leaf + Pick({"-", "+"}) + Pick({"1", "0.0001", "10^(-10)"}) + ")"; break;
        case 1: text += leaf; break;
        default:
          text += Pick({"", "3*", "-2*", "10^300*", "10^(-300)*", "0.5*", "4*2*"}) + leaf + "^" +
                  Pick({"0", "1", "2", "3", "4", "5", "7", "8", "9"});
      }
    }
    return "(" + text + ")";
  }
  std::string Leaf() { return Pick({"X", "X", "Y", "Z", "A", "N", "I"}); }
  std::string Constant() { return Pick({"0", "1", "2", "0.5", "3", "0.0001", "10^300", "PI", "1/3"}); }

  std::mt19937 rng_;
};

bool SameBits(const long double& a, const long double& b) { return std::memcmp(&a, &b, 10) == 0; }

// Whether formulas compile to machine code here: the compiler is built in
// and not turned off (KURVATO_NO_JIT=1), and the system gives executable
// memory. Elsewhere every form but the code runs, and the tests of the code
// itself skip.
bool MachineCode() {
  static const bool made = [] {
    TInterpreter in;
    in.simplifyFlag = false;
    if (in.Compile("X*X+1") != 0) return false;
    EvalProgram& program = *in.currentTree->program;
    return program.jit.For(program.real, VarTable::SlotX, -1, false) != nullptr;
  }();
  return made;
}
#define SKIP_WITHOUT_MACHINE_CODE()                                                    \
  do {                                                                                 \
    if (!MachineCode()) GTEST_SKIP() << "formulas are not compiled to machine code here"; \
  } while (false)

// Makes a form's machine code at its first run, so that one point at a
// time runs the code from the start.
struct CodeInterpreter : TInterpreter {
  CodeInterpreter() { runsBeforeCode = 0; }
};

// One formula on two interpreters, unsimplified: one runs compiled code at
// once, the other only walks the tree.
struct FastAndWalk {
  CodeInterpreter fast, walk;
  FastAndWalk() { walk.fastEvaluation = false; }
  std::array<TInterpreter*, 2> Both() { return {&fast, &walk}; }
  ::testing::AssertionResult Compile(const char* formula) {
    for (TInterpreter* in : Both()) {
      in->simplifyFlag = false;
      if (in->Compile(formula) != 0) return ::testing::AssertionFailure() << formula << " does not compile";
    }
    return ::testing::AssertionSuccess();
  }
};

// The first difference in branch numbers and memos of two trees of one
// shape, or empty.
std::string RecordDifference(const ExprNode* a, const ExprNode* b) {
  std::vector<std::pair<const ExprNode*, const ExprNode*>> stack{{a, b}};
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    if ((x == nullptr) != (y == nullptr)) return "shape";
    if (x == nullptr) continue;
    if (x->aux != y->aux || x->branchMemo != y->branchMemo)
      return "branch of a node of code " + std::to_string(x->code);
    stack.push_back({x->left.get(), y->left.get()});
    stack.push_back({x->right.get(), y->right.get()});
    stack.push_back({x->third.get(), y->third.get()});
  }
  return {};
}

// The first difference of two trees after a point, or empty.
std::string Difference(const ExprNode* a, const ExprNode* b) {
  if (!SameBits(a->value.re, b->value.re) || !SameBits(a->value.im, b->value.im)) return "value";
  return RecordDifference(a, b);
}

struct Point {
  long double x, y;
  ComplexLd z;
};

const Point kPoints[] = {
    {0.5L, 2, {0.5L, 2}},
    {-0.0001L, 1, {-0.0001L, 1}},
    {0.0001L, -1, {0.0001L, -1}},
    {1.5707L, 0, {1.5707L, 0}},
    {1.5709L, 0.5L, {1.5709L, -0.5L}},
    {-3, 10, {-3, 10}},
    {0, 0, {0, 0}},
    {40, -2.5L, {40, 1e-20L}},
    {-2.5L, 1e200L, {-2.5L, 3}},
    {3, -1e-300L, {3, 0}},
};

void SetPoint(TInterpreter& in, const Point& p) {
  in.vars[VarTable::SlotX] = {p.x, 0};
  in.vars[VarTable::SlotY] = {p.y, 0};
  in.vars[VarTable::SlotZ] = p.z;
  in.vars[OpVarA - OpVarAt] = {p.y, p.x};
}

// What one evaluation gave.
struct Outcome {
  bool ok;
  std::uint16_t error;
  bool jump;
  long long work;
  long double value;
};

std::string Compare(const Outcome& a, const Outcome& b) {
  if (a.ok != b.ok) return "result";
  if (a.error != b.error) return "error code";
  if (a.jump != b.jump) return "jump";
  if (a.work != b.work) return "work";
  if (!SameBits(a.value, b.value)) return "value";
  return {};
}

// The tree walked and in its real form, point by point, at every point of
// kPoints in turn (so branch numbers carry over); the first disagreement.
std::string CompareOnePoints(TInterpreter& in, ExprNode* fast, ExprNode* walked) {
  for (const Point& p : kPoints) {
    Outcome o[2];
    const std::uint64_t random = RandomState();
    for (int form = 0; form < 2; ++form) {
      SetRandomState(random);
      in.fastEvaluation = form == 0;
      SetPoint(in, p);
      in.jumpFlag = false;
      o[form].ok = in.Evaluate(form == 0 ? fast : walked);
      o[form] = {o[form].ok, in.evalError, in.jumpFlag, in.EvalWork(), (form == 0 ? fast : walked)->value.re};
    }
    in.fastEvaluation = true;
    std::string d = Compare(o[0], o[1]);
    if (d.empty()) d = Difference(fast, walked);
    if (!d.empty()) return d + " at x = " + std::to_string(static_cast<double>(p.x));
  }
  return {};
}

// A batch over the given x (and y) against the walk at each point in turn;
// the other variables as set. The first disagreement.
std::string CompareBatch(TInterpreter& in, ExprNode* batched, ExprNode* walked, const std::vector<long double>& xs,
                         const std::vector<long double>* ys = nullptr) {
  const std::int32_t n = static_cast<std::int32_t>(xs.size());
  const ComplexLd saved[2] = {in.vars[VarTable::SlotX], in.vars[VarTable::SlotY]};
  const std::uint64_t random = RandomState();
  std::vector<Outcome> walk(xs.size());
  in.fastEvaluation = false;
  for (std::int32_t i = 0; i < n; ++i) {
    in.SetVariable(VarTable::SlotX, xs[i]);
    if (ys != nullptr) in.SetVariable(VarTable::SlotY, (*ys)[i]);
    in.jumpFlag = i % 3 == 2;  // a flag the caller left set
    const bool ok = in.Evaluate(walked);
    walk[i] = {ok, in.evalError, in.jumpFlag, in.EvalWork(), walked->value.re};
  }
  const Outcome walkLast = walk.back();
  in.fastEvaluation = true;
  SetRandomState(random);
  in.vars[VarTable::SlotX] = saved[0];
  in.vars[VarTable::SlotY] = saved[1];
  std::vector<long double> value(xs.size(), -1);
  std::vector<std::uint8_t> ok(xs.size(), 2), jump(xs.size());
  for (std::int32_t i = 0; i < n; ++i) jump[i] = i % 3 == 2;
  EvalPoints points;
  points.count = n;
  points.slot[0] = VarTable::SlotX;
  points.value[0] = xs.data();
  if (ys != nullptr) {
    points.slot[1] = VarTable::SlotY;
    points.value[1] = ys->data();
  }
  if (in.EvaluateBatch(batched, points, {value.data(), ok.data(), jump.data()}) != n) return "stopped";
  for (std::int32_t i = 0; i < n; ++i) {
    const Outcome b{ok[i] != 0, walk[i].error, jump[i] != 0, walk[i].work, value[i]};
    const std::string d = Compare(b, walk[i]);
    if (!d.empty()) return "batch " + d + " at point " + std::to_string(i);
  }
  const Outcome last{ok.back() != 0, in.evalError, in.jumpFlag, in.EvalWork(), batched->value.re};
  std::string d = Compare(last, walkLast);
  if (d.empty()) d = Difference(batched, walked);
  if (d.empty() && !SameBits(in.vars[VarTable::SlotX].re, xs.back())) d = "X";
  if (!d.empty()) return "batch, after the last point: " + d;
  return {};
}

// The formula compiled, and a copy of it for the walk; nulls when it does
// not compile.
std::pair<ExprPtr, ExprPtr> CompileWithCopy(TInterpreter& in, const char* formula) {
  if (in.Compile(formula) != 0) return {};
  ExprPtr tree = std::move(in.currentTree);
  ExprPtr copy = ExprNode::Clone(tree.get());
  return {std::move(tree), std::move(copy)};
}

// x from kPoints, then a run across poles and jumps, twice round.
std::vector<long double> BatchXs() {
  std::vector<long double> xs;
  for (const Point& p : kPoints) xs.push_back(p.x);
  for (int round = 0; round < 2; ++round)
    for (int i = -20; i <= 20; ++i) xs.push_back(i * 0.2L + round * 1e-3L);
  return xs;
}

TEST(FastEvaluation, AgreesWithTheTreeWalkOnRandomFormulas) {
  FormulaMaker maker(20261212);
  TInterpreter in;
  int compiled = 0;
  int realForm = 0;
  int batched = 0;
  const std::vector<long double> xs = BatchXs();
  for (int i = 0; i < 10000; ++i) {
    const std::string formula = maker.Make(1 + i % 5);
    const bool complexMode = i % 2 == 1;
    in.complexMode = complexMode;
    in.BuildNameTables();
    in.simplifyFlag = (i / 2) % 2 == 0;
    // Half the formulas run as code from their first point, half switch to
    // it after a few points as nested calls.
    in.runsBeforeCode = (i / 4) % 2 == 0 ? 0 : 4;
    if (in.Compile(formula) != 0) continue;
    ++compiled;
    ExprPtr fast = std::move(in.currentTree);
    ExprPtr walked = ExprNode::Clone(fast.get());
    const bool hasForm = fast->program != nullptr;
    if (hasForm && !complexMode) ++realForm;
    ASSERT_EQ(CompareOnePoints(in, fast.get(), walked.get()), "") << formula << " " << TreeToText(fast.get());
    if (complexMode) continue;
    // A batch over X, from the state the points left.
    ExprPtr batch = ExprNode::Clone(walked.get());
    in.Prepare(batch.get());
    if (hasForm && !batch->program->real.random && !batch->program->real.nestedLoops) ++batched;
    SetPoint(in, kPoints[i % std::size(kPoints)]);
    ASSERT_EQ(CompareBatch(in, batch.get(), walked.get(), xs), "") << formula << " " << TreeToText(fast.get());
  }
  in.fastEvaluation = true;
  // The comparison means something only when most formulas ran fast.
  EXPECT_GT(compiled, 7000);
  EXPECT_GT(realForm, compiled / 4);
  EXPECT_GT(batched, compiled / 5);
}

// Every operator with a real kernel numbers its branches exactly when its
// row has a jump rule, and the choices and loops are all there.
TEST(FastEvaluation, RowsWithAJumpRuleHaveRecordingKernels) {
  for (int code = 0; code < 256; ++code) {
    const OpRow& row = OperatorRow(static_cast<std::uint16_t>(code));
    if (row.real == nullptr || row.real->form != RealOp::Form::Kernel) continue;
    EXPECT_EQ(row.real->records, row.jump != OpJump::None) << row.name;
  }
  for (std::uint16_t code : {OpIfPos, OpJoin, OpJoinT, OpEither, OpMaxDeriv, OpMinDeriv, OpSum, OpProd, OpIter})
    EXPECT_NE(OperatorRow(code).real, nullptr) << code;
}

// Runs tree and a copy of it (walked) at x = each of xs in turn, so that
// branch numbers carry over from point to point; the first disagreement, or
// empty.
std::string CompareAlongX(TInterpreter& in, ExprNode* tree, std::initializer_list<long double> xs) {
  ExprPtr walked = ExprNode::Clone(tree);
  int point = 0;
  for (long double x : xs) {
    bool ok[2];
    std::uint16_t error[2];
    bool jump[2];
    long long work[2];
    for (int form = 0; form < 2; ++form) {
      in.fastEvaluation = form == 0;
      in.vars[VarTable::SlotX] = {x, 0};
      in.jumpFlag = point % 3 == 2;  // a flag the caller left set
      ok[form] = in.Evaluate(form == 0 ? tree : walked.get());
      error[form] = in.evalError;
      jump[form] = in.jumpFlag;
      work[form] = in.EvalWork();
    }
    in.fastEvaluation = true;
    ++point;
    const std::string at = " at x = " + std::to_string(static_cast<double>(x));
    if (ok[0] != ok[1] || error[0] != error[1]) return "result" + at;
    if (jump[0] != jump[1]) return "jump" + at;
    if (work[0] != work[1]) return "work" + at;
    const std::string d = Difference(tree, walked.get());
    if (!d.empty()) return d + at;
  }
  return {};
}

// Real mode's own steps: whole powers as products, operands read in place,
// loops over a body of steps. Each formula here runs in that form.
TEST(FastEvaluation, RealStepsAgreeWithTheTreeWalk) {
  const char* formulas[] = {
      "X^2",
      "X^3+X^4",
      "X^8-X^5",
      "(-X)^3",
      "X^-2",
      "X^2.5",
      "X^X",
      "POWER(3,X)",
      "POWER(X,2)",
      "(10^300*X)^8",
      "10^4000*X*X",
      "1/X",
      "1/(X*X-1)",
      "LN(X)",
      "SQRT(X-1)",
      "TAN(X)",
      "SEC(X)+COT(X)",
      "ABS(X-1)",
      "EXP(10^4*X)",
      "ARCTAN(X)*COSH(X)",
      "INT(X)+FRAC(X)",
      "MOD(X,2)",
      "FACT(X)",
      "GAMMA(X)",
      "SUM(X^N/N,N,1,10)",
      "SUM(N^N/N,N,-3,14)",
      "SUM(X^N/N,N,0,3)",
      "SUM((10^1000)^N/N,N,1,6)",
      "X+SUM((-2)^N/N,N,-14,-10)",
      "SUM(LN(N-2),N,1,5)",
      "SUM(1/(N-X),N,0,4)",
      "PROD(N+X,N,1,4)",
      "PROD(10^300*N,N,1,20)",
      "SUM(SUM(N*M,M,1,N),N,1,X)",
      "SUM(N,N,X,3)",
      "SUM(N,N,1,10^9)",
      "X*SUM(N,N,0.5,3)",
      // The index as an operand a kernel reads by address, and as the
      // variable a choice tests (X itself the index).
      "SUM(FACT(N)*X+N,N,1,6)",
      "SUM(JOINX(X+1|0,1-X*X|2,-1),X,-1,3)+X",
      "PROD(X+N,X,-2,2)+X",
      "CEIL(X/7)+INT(X/3)*FRAC(X*3)",
      // Steps of constants alone, taken when compiled, and one that fails.
      "EXP(1.5)*X+SQRT(2)-X/COS(1)",
      "IFPOS(EXP(X)|1.5-X,EXP(1.5))+SUM(EXP(2)*N,N,1,3)",
      "LN(-1)+X",
      // Constant operands of quotients, whose range is known when compiled.
      "1/(X*X+1)+3/(X-2)+(X+1)/4-X/0.001",
      "3*X^3-2*X^2+X-5",
      // Constants that are not doubles: the sum of two where they are one
      // (0.1, 1/3, PI, 10^300), else ten bytes (beyond a double's range).
      "0.1*X^2-X/3+PI*0.3+10^300*X",
      "X*10^(-4000)+10^4000-X*(1+10^(-19))",
      "(X^2+1)/(X^2-4)",
      "ABS(X-1)+ABS(X+1)",
      "LN(X)*LN(-X)+1/X",
      "SQRT(X)-FACT(X)/(X*X)",
      "(10^2000*X)^7*(10^(-2000)*X)^5",
      // Functions with poles (branch numbers), saturation and domains;
      // angles beyond the limit fail with the value 0.
      "SIN(X)",
      "COS(X)",
      "TAN(X)+TAN(10^4000*X)",
      "CSC(X)*COT(X-2)",
      "SEC(X-PI/2)",
      "COTH(X)+CSCH(X)",
      "COTH(10^5*X)-CSCH(10^5*X)",
      "SINH(10^4*X)+COSH(X)",
      "COSH(10^4*X)",
      "TANH(10^4*X)*SECH(10^4*X)+SECH(X)",
      "LOG(X)+LOG(-X)",
      "ARCSIN(X)+ARCCOS(X/3)",
      "ARCSIN(X/3)*ARCCOS(X)",
      "ARCCOT(X)+ARCCOT(-X)",
      "ARGSINH(X)+ARGCOSH(X)",
      "ARGTANH(X)-ARGTANH(X/3)",
      "ARGCOTH(X)+ARGCOTH(X/3)",
      "COSH(X)*LN(1+X^2)",
  };
  CodeInterpreter in;
  in.simplifyFlag = false;
  for (const char* f : formulas) {
    ASSERT_EQ(in.Compile(f), 0) << f;
    ExprNode* tree = in.currentTree.get();
    ASSERT_NE(tree->program, nullptr) << f;
    EXPECT_FALSE(tree->program->real.steps.empty()) << f;
    EXPECT_EQ(CompareAlongX(in, tree,
                            {2, 3, -0.5L, 0, 1, 1.0001L, -1e-5L, 1e-5L, 1.5707L, 1.5709L, 1.5707963267948966L, -3,
                             1e10L, 2.5L, 1e30L}),
              "")
        << f;
  }
}

// The real steps assume what they read has no imaginary part, and take
// a whole exponent from the constant that was there when they were made.
TEST(FastEvaluation, RealStepsStepAsideWhenTheirAssumptionsFail) {
  CodeInterpreter in;
  in.simplifyFlag = false;
  ASSERT_EQ(in.Compile("LN(X+A)+X^3"), 0);
  ExprNode* tree = in.currentTree.get();
  ASSERT_NE(tree->program, nullptr);
  // A real-mode slot with an imaginary part: LN refuses it.
  in.vars[OpVarA - OpVarAt] = {1, 0.5L};
  EXPECT_EQ(CompareAlongX(in, tree, {2, 3}), "");
  in.vars[VarTable::SlotX] = {2, 0};
  EXPECT_FALSE(in.Evaluate(tree));
  // A negative zero imaginary part: the real steps step aside as well.
  in.vars[OpVarA - OpVarAt] = {1, -0.0L};
  EXPECT_EQ(CompareAlongX(in, tree, {2, 3}), "");
  in.vars[OpVarA - OpVarAt] = {1, 0};
  // The exponent 3 becomes 2.5 behind the form's back.
  tree->right->right->value.re = 2.5L;
  EXPECT_EQ(CompareAlongX(in, tree, {2, 3}), "");
  // A step of constants alone follows its constant.
  {
    CodeInterpreter other;
    other.simplifyFlag = false;
    ASSERT_EQ(other.Compile("EXP(2)+X"), 0);
    ExprNode* sum = other.currentTree.get();
    other.vars[VarTable::SlotX] = {1, 0};
    ASSERT_TRUE(other.Evaluate(sum));
    EXPECT_EQ(sum->value.re, expl(2.0L) + 1);
    sum->left->right->value.re = 3;
    ASSERT_TRUE(other.Evaluate(sum));
    EXPECT_EQ(sum->value.re, expl(3.0L) + 1);
  }
  // A constant with an imaginary part, even -0: the tree is walked.
  tree->right->right->value.im = -0.0L;
  EXPECT_FALSE(tree->program->Matches(tree));
  EXPECT_EQ(CompareAlongX(in, tree, {2, 3}), "");
  tree->right->right->value.im = 0.0L;
  in.vars[VarTable::SlotX] = {4, 0};
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, logl(5.0L) + 32);
  // Of 1/x, ARCCOS and its kin take x from its own node, which the real
  // steps never write.
  for (const char* f : {"ARCSEC(X)+ARCCSC(X)+ARGSECH(X)", "ARCCOS(1/X)*ARGCOSH(1/X)+ARCSIN(1/X)"}) {
    ASSERT_EQ(in.Compile(f), 0) << f;
    EXPECT_EQ(CompareAlongX(in, in.currentTree.get(), {2, -3, 1.0000000001L, 1, 0.5L, 4}), "") << f;
  }
}

// An angle beyond the limit fails with the value 0 in every form, never
// with the value of the point before.
TEST(FastEvaluation, AnAngleOutOfRangeFailsWithZero) {
  CodeInterpreter in;
  in.simplifyFlag = false;
  for (const char* f : {"SIN(X)", "COS(X)", "TAN(X)", "SIN(X)*1"}) {
    ASSERT_EQ(in.Compile(f), 0) << f;
    ExprNode* tree = in.currentTree.get();
    for (bool fast : {false, true}) {
      in.fastEvaluation = fast;
      in.vars[VarTable::SlotX] = {2, 0};
      ASSERT_TRUE(in.Evaluate(tree)) << f;
      in.vars[VarTable::SlotX] = {1e30L, 0};
      EXPECT_FALSE(in.Evaluate(tree)) << f;
      EXPECT_EQ(tree->value.re, 0.0L) << f << (fast ? " flat" : " walked");
    }
  }
  in.fastEvaluation = true;
}

TEST(FastEvaluation, AChangedTreeIsWalkedAndAPreparedOneRunsFlat) {
  CodeInterpreter in;
  in.simplifyFlag = false;
  ASSERT_EQ(in.Compile("X*X+SIN(X)"), 0);
  ExprNode* tree = in.currentTree.get();
  ASSERT_NE(tree->program, nullptr);
  in.vars[VarTable::SlotX] = {2, 0};
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 4 + sinl(2.0L));
  // The sine becomes a cosine and the product a sum: the old steps no longer fit.
  tree->right->code = OpCos;
  ExprNode::ReplaceCodeByConstant(tree, OpMul, 3);
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 3 + cosl(2.0L));
  in.Prepare(tree);
  ASSERT_TRUE(tree->program->Matches(tree));
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 3 + cosl(2.0L));
  // A copy is a tree of its own: it starts without a flat form.
  EXPECT_EQ(ExprNode::Clone(tree)->program, nullptr);
}

TEST(FastEvaluation, AChangedLoopBodyIsSeen) {
  CodeInterpreter in;
  in.simplifyFlag = false;
  ASSERT_EQ(in.Compile("SUM(N/2,N,1,3)"), 0);
  ExprNode* tree = in.currentTree.get();
  ASSERT_NE(tree->program, nullptr);
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 3);
  // The divisor 2 is freed and X takes its place, inside the body.
  ExprNode* quotient = tree->left->left.get();
  quotient->right = ExprNode::MakeLeaf(OpVarX);
  in.vars[VarTable::SlotX] = {3, 0};
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 2);
  // A leaf of the body renamed: N becomes X.
  quotient->left->code = OpVarX;
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 3);
}

// Changes that free no node: children swapped, subtrees moved from one
// node to another, after the fast form has run on the tree as it was.
TEST(FastEvaluation, MovedChildrenAreSeen) {
  CodeInterpreter in;
  in.simplifyFlag = false;
  ASSERT_EQ(in.Compile("(X-1)/(X+2)"), 0);
  ExprNode* tree = in.currentTree.get();
  ASSERT_NE(tree->program, nullptr);
  in.vars[VarTable::SlotX] = {3, 0};
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(in.Evaluate(tree));
    EXPECT_EQ(tree->value.re, 2.0L / 5);
  }
  std::swap(tree->left, tree->right);
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 5.0L / 2);
  tree->left.swap(tree->right);
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 2.0L / 5);
  // The constants trade places: (X-2)/(X+1).
  ExprPtr two = std::move(tree->right->right);
  tree->right->right = std::move(tree->left->right);
  tree->left->right = std::move(two);
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 1.0L / 4);
  // A leaf taken out and put back: X+1 becomes 1+X, the same value.
  ExprNode* x = tree->right->left.release();
  tree->right->left.reset(tree->right->right.release());
  tree->right->right.reset(x);
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 1.0L / 4);
  in.Prepare(tree);
  ASSERT_TRUE(tree->program->Matches(tree));
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 1.0L / 4);
}

// Compiled loops take constant bounds as they are when compiled.
TEST(FastEvaluation, ChangedLoopBoundsAreSeen) {
  CodeInterpreter in;
  in.simplifyFlag = false;
  ASSERT_EQ(in.Compile("SUM(N*X,N,1,4)"), 0);
  ExprNode* tree = in.currentTree.get();
  ASSERT_NE(tree->program, nullptr);
  in.vars[VarTable::SlotX] = {2, 0};
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 20);
  std::vector<ExprNode*> bounds;
  std::function<void(ExprNode*)> find = [&](ExprNode* n) {
    if (n == nullptr) return;
    if (n->code == OpConst && (n->value.re == 1 || n->value.re == 4)) bounds.push_back(n);
    find(n->left.get());
    find(n->right.get());
    find(n->third.get());
  };
  find(tree);
  ASSERT_EQ(bounds.size(), 2u);
  ExprNode* last = bounds[0]->value.re == 4 ? bounds[0] : bounds[1];
  ExprNode* first = last == bounds[0] ? bounds[1] : bounds[0];
  last->value.re = 6;
  EXPECT_EQ(CompareAlongX(in, tree, {2, 3}), "");
  in.vars[VarTable::SlotX] = {2, 0};
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 42);
  first->value.re = -2;
  EXPECT_EQ(CompareAlongX(in, tree, {2, 3}), "");
  // Bounds out of order, and not whole: both forms fail alike.
  first->value.re = 7;
  EXPECT_EQ(CompareAlongX(in, tree, {2}), "");
  EXPECT_FALSE(in.Evaluate(tree));
  first->value.re = 1.5L;
  EXPECT_EQ(CompareAlongX(in, tree, {2}), "");
  EXPECT_FALSE(in.Evaluate(tree));
  first->value.re = 1;
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 42);
}

// One point's code leaves the work of loops with constant bounds to its
// caller: the points count the same work as the walk, stop at the first
// check of the work where the walk does, and a loop only some points run
// (a choice's piece) or a pass count read as it runs is counted by the code.
TEST(FastEvaluation, OnePointLoopsCountTheirWorkAsTheWalkDoes) {
  CodeInterpreter in;
  for (const char* f : {"SUM(X*N,N,1,10)+ITER(4,X/2+1)", "SUM(X+N,N,1,240000)", "SUM(X+N,N,1,260000)",
                        "PROD(1+X/N,N,1,330000)", "SUM(X+N,N,1,400000)", "IFPOS(X|SUM(X*N,N,1,10),1)",
                        "IFPOS(X|ITER(3,X*X),SUM(N,N,1,X*X))", "ITER(40,X/2+1)+SUM(N,N,1,3)"}) {
    ASSERT_EQ(in.Compile(f), 0) << f;
    ExprPtr tree = std::move(in.currentTree);
    EXPECT_EQ(CompareAlongX(in, tree.get(), {1.5L, -1.0L, 2.0L, 0.5L, -3.0L, 2.0L}), "") << f;
  }
  // Beyond the limit of one evaluation: both fail there.
  ASSERT_EQ(in.Compile("SUM(X*N*N+N,N,1,3000000)"), 0);
  ExprPtr tree = std::move(in.currentTree);
  EXPECT_EQ(CompareAlongX(in, tree.get(), {1.5L, 2.0L}), "");
  EXPECT_EQ(in.evalError, TInterpreter::EvalOutOfRange);
}

TEST(FastEvaluation, LimitsAndStopsEndBothFormsAlike) {
  CodeInterpreter in;
  for (const char* f : {"SUM(N*N*N*N*N*N*N*N*N*N,N,1,9999999)", "ITER(99999999,X+X+X+X)"}) {
    ASSERT_EQ(in.Compile(f), 0);
    ExprPtr walked = ExprNode::Clone(in.currentTree.get());
    EXPECT_FALSE(in.Evaluate(in.currentTree.get()));
    EXPECT_EQ(in.evalError, TInterpreter::EvalOutOfRange);
    const long long work = in.EvalWork();
    in.fastEvaluation = false;
    EXPECT_FALSE(in.Evaluate(walked.get()));
    EXPECT_EQ(in.evalError, TInterpreter::EvalOutOfRange);
    EXPECT_EQ(in.EvalWork(), work);
    in.fastEvaluation = true;
  }
  // Deeper than the walk may go: no fast form, the walk's limit.
  ExprPtr deep = ExprNode::MakeLeaf(OpVarX);
  for (int i = 0; i < TInterpreter::EvalDepthLimit + 10; ++i)
    deep = ExprNode::MakeNode(OpAdd, std::move(deep), ExprNode::MakeConstant(1));
  in.Prepare(deep.get());
  EXPECT_EQ(deep->program, nullptr);
  EXPECT_FALSE(in.Evaluate(deep.get()));
  EXPECT_EQ(in.evalError, TInterpreter::EvalOutOfRange);
}

// A run of x that crosses poles, jumps and the edges of the domains, longer
// than one batch run.
std::vector<long double> LongRun() {
  std::vector<long double> xs;
  for (int i = 0; i < 300; ++i) xs.push_back(-6 + i * 0.04L);
  xs.push_back(0);
  xs.push_back(-0.0L);
  xs.push_back(1e30L);
  return xs;
}

// y for a batch over two variables: from start down by step.
std::vector<long double> Falling(std::size_t n, long double start, long double step) {
  std::vector<long double> ys(n);
  for (std::size_t i = 0; i < n; ++i) ys[i] = start - step * static_cast<long double>(i);
  return ys;
}

// Batches of formulas that exercise what a batch does besides kernels:
// choices, loops with bounds the same or different at every point, bodies
// whose branch numbers and memos carry from pass to pass and point to point,
// points whose work reaches the check of the work (given up, then walked).
TEST(FastEvaluation, BatchesAgreeWithTheWalkPointByPoint) {
  const char* formulas[] = {
      "X^3-2*X+1",
      "1/X+TAN(X)",
      "A*SIN(X)",
      "IFPOS(X^2-2|1/X,LN(X))",
      "JOINX(X+1|0,1-X*X|2,-1)",
      "CHI(-1,2,X)*X",
      "INT(X)+FLOOR(X/2)+SGN(X)",
      "SUM(X^N/N,N,1,10)",
      "SUM(X^N/(N+1),N,1,10)",
      "SUM(SIN((2*N+1)*X)/(2*N+1),N,0,20)",
      "SUM(1/(N-X),N,0,4)",
      "SUM(TAN(N*X)+INT(N*X),N,1,5)",
      "SUM(IFPOS(N-X|1/(N-2),FRAC(N*X)),N,1,6)",
      "PROD(1+X/N,N,1,12)",
      "PROD(N+X,N,1,X+6)",
      "SUM(N*X,N,1,X+3)",
      "SUM(N,N,-X,3)",
      "SUM(FACT(N)*X+N,N,1,6)",
      "SUM(JOINX(X+1|0,1-X*X|2,-1),X,-1,3)+X",
      // Powers of the index, across the largest exponent taken inline.
      "SUM(X^N*(-1)^N,N,-3,3)+PROD(1+X^N/N,N,60,70)",
      // Products with a factor 0, of a tiny factor too (the kernel's +0).
      "X*HVS(X-1)-X*HVS(X-2)",
      "HVS(X-1)*(-10^(-3000)*X)+HVS(X)*(10^(-3000)*X)",
      "SGN(X)*X^2+SGN(X-1)",
      // Whole parts, with the signs of their zeros and beyond 2^62.
      "CEIL(X/7)",
      "INT(X/3)",
      "FRAC(X*3)",
      "FLOOR(X)*FRAC(X*3)+CEIL(-X/2)",
      "FLOOR(10^18*X)+INT(10^30*X)",
      // Some points reach the checks of the work, or the limit.
      "SUM(N,N,1,IFPOS(IFPOS(20000000|X-5.95,2000000)|X-5.9,10))",
      "ITER(5,X^2-0.5)",
      "ITER(4,1/X+FLOOR(X))",
      "ITER(3,IFPOS(X|X-1,X+2))",
      // Loops the same at every point, reaching the check only at the points
      // an earlier loop brought close to it.
      "SUM(N*N,N,1,IFPOS(333000|X-5.9,1))+SUM(N*N,N,1,1000)",
      "SUM(N*N,N,1,IFPOS(333000|X-5.9,1))+ITER(400,X*X*0.5)",
      // A first pass that leaves TAN's branch number alone (LN fails in the
      // piece not taken): the point before's number carries on.
      "ITER(3,IFPOS(TAN(LN(X))|X-1.5,X+1))",
      "SUM(IFPOS(TAN(LN(N-X))|N-X-1.5,1),N,1,3)+SUM(1/(N-2)+FACT(N*X),N,1,3)",
      "ITER(2,SUM(X/N,N,1,3))",
      "SUM(SUM(N*M,M,1,N),N,1,X)",
      "RAND(X)+X",
      "ARCSEC(X)+ARCCSC(X*X+1)+ARGSECH(X/3)",
      "POWER(3,MOD(X,5))",
  };
  const std::vector<long double> xs = LongRun();
  const std::vector<long double> ys = Falling(xs.size(), 1.5L, 0.01L);
  CodeInterpreter in;
  in.simplifyFlag = false;
  for (const char* f : formulas) {
    auto [batched, walked] = CompileWithCopy(in, f);
    ASSERT_NE(batched, nullptr) << f;
    SetPoint(in, kPoints[0]);
    EXPECT_EQ(CompareBatch(in, batched.get(), walked.get(), xs), "") << f;
    // X and Y at once, with the branch numbers the first run left.
    EXPECT_EQ(CompareBatch(in, batched.get(), walked.get(), xs, &ys), "") << f;
  }
}

// Compiled code: deep formulas whose values leave the x87 stack, calls made
// while values are live, guards that fail at some points of a batch (the
// point is handed over and the batch resumes), records that chain across a
// handed-over point. Each formula compiles, and agrees with the walk one
// point at a time and as batches.
TEST(FastEvaluation, CompiledCodeAgreesWhereItSpillsCallsAndHandsOver) {
  SKIP_WITHOUT_MACHINE_CODE();
  const char* formulas[] = {
      // More live values than x87 registers.
      "X+(X*(X-(X*(X+(X*(X-(X*(X+(X*(X-(X*(X+1))))))))))))",
      "((X+1)*((X+2)*((X+3)*((X+4)*((X+5)*((X+6)*((X+7)*((X+8)*(X+9)))))))))",
      "(X+1)/((X+2)/((X+3)/((X+4)/((X+5)/((X+6)/((X+7)/((X+8)/(X+9))))))))",
      // Calls between live values, and their operands read again.
      "X*2+SIN(X)*(X+1)-COS(X*3)/(1+EXP(X))",
      "(X+1)*((X+2)*((X+3)*((X+4)*((X+5)*((X+6)*SIN((X+7)*COS(X)))))))",
      "ARCCOS(1/X)+ARCSEC(X*X+1)+ARGSECH(X/3)",
      // Guards that fail at some points: products beyond the quick range,
      // a divisor of 0, bases of whole powers beyond the plain range,
      // failing kernels inside pieces not taken.
      "10^(-2000)*X*X*10^2000+1/X",
      "10^2000/(10^(-2000)*X)-(-10^2000)/(10^(-2000)*X)",
      "(10^40*X)^8+(X-0.4)^3",
      "IFPOS(LN(X)|X,SQRT(-X))+X*X",
      "MAX(X,1/X)+MIN(X*X,2)+ABS(X-1)+ABS(X*10^(-9))",
      // Square roots of negative values and of -0.
      "SQRT(X-1)+SQRT(X*X-4)*X-SQRT(-X*0)",
      // Pieces made only where they are taken: values live below the
      // choice, a piece that is a constant, pieces that fail where they are
      // not taken (and where they are), a test that records, choices inside
      // a piece, and pieces that stay eager (a step read twice).
      "X*2+IFPOS(EXP(X)|X-1,COS(X)*X)*(X+1)",
      "IFPOS(2|X-1,LN(X))-IFPOS(LN(X-1)|X-2,ARCSIN(X))",
      "IFPOS(EXP(X)|TAN(X),LN(X))+JOINX(LN(X)|1,ARCSIN(X/4)|2,EXP(-X))",
      "IFPOS(ARCCOS(1/X)|X-2,X)+JOINY(SIN(X)|0,Y)",
      // Records chaining across handed-over points.
      "TAN(X)+1/(X-1)+IFPOS(X|X-2,LN(X-3))+INT(X)",
      "JOINX(1/X|0,TAN(X)|1,SGN(X))+FLOOR(LN(X+5))",
      "IFPOS(X*X|X-1,-X)+IFPOS(1/(X-2)|X-3,1)",
      // Loops: bodies with calls and records, passes that fail, points
      // whose work reaches the check (handed over) between points that run.
      "X*SUM(X^N/N,N,1,10)+PROD(1+X/N,N,1,6)",
      "SUM(TAN(N*X)+INT(N*X),N,1,5)+IFPOS(X|X-1,LN(X-2))",
      "PROD(10^300*N*X,N,1,3)+SUM(1/(N-X),N,0,4)",
      "ITER(4,1/X+FLOOR(X))*ITER(3,IFPOS(X|X-1,X+2))",
      "SUM(N,N,1,IFPOS(2000000|X-5.9,IFPOS(10|X,X+3)))+X",
      // Loops of few passes, compiled pass by pass: powers of the index and
      // of steps of it, steps of the index and constants taken when the code
      // is made (chains of them, some read by calls), terms that fail in some
      // passes, bodies that are constants, and the most passes taken so
      // beside one more.
      "SUM((-1)^N*X^N/N,N,1,10)+PROD(1+EXP(-N)*X,N,1,10)",
      "SUM(X^(2*N)/(2*N+1),N,0,8)-PROD(1-X^2/(4*N^2),N,1,10)",
      "SUM(SIN(N/2)*X+ATAN(N*X)+X^(N-3),N,1,6)",
      "SUM(LN(N-3)*X+SQRT(4-N),N,1,6)+PROD(X-N/4,N,1,8)",
      "SUM(1/N^2,N,1,20)*X+PROD((N+1)/N,N,1,9)+SUM(X/(N-3),N,1,5)",
      "SUM(X/N,N,1,32)+SUM(X/N,N,1,33)+PROD(1+X^N/N,N,60,66)",
      // Calls of the same value at every pass, made at the first and
      // loaded after: read by steps of the index, read twice, of steps
      // before the loop, failing at some points, beside calls that record
      // (TAN) or change with the index.
      "SUM(SIN(X)^N/N,N,1,8)+PROD(1+EXP(-X)/N,N,1,6)",
      "SUM(LN(X)/N+COS(2*X)*N+COS(2*X),N,1,5)*SQRT(X)",
      "SUM(SQRT(X-1)*N+TAN(X)+SIN(N*X),N,1,4)+SUM(ARCTAN(X*X+1)^N,N,0,3)",
      "SUM(EXP(SIN(X)+COS(X))/N+N,N,1,12)",
      // The same in loops of more passes: the first pass on its own.
      "SUM(SIN(X)^N/N,N,1,40)+PROD(1+EXP(-X)/N,N,1,35)",
      "SUM(LN(X)*N+SIN(N*X)+COS(X),N,2,40)",
      // ITER keeping X on the stack: one pass, bodies deep enough to spill
      // around it, edges taken with it below, choices on X; and X in
      // memory where the body calls a kernel.
      "ITER(1,X*X)+ITER(6,X/2+1/X)*ITER(3,X*10^1500)",
      "ITER(3,X+(X*(X-(X*(X+(X*(X-(X*(X+(X*(X-1)))))))))))",
      "ITER(2,((X+1)*((X+2)*((X+3)*((X+4)*((X+5)*((X+6)*((X+7)*(X+8))))))))/10^6)",
      "ITER(4,IFPOS(X*X|X-1,X+3)+SGN(X))+ITER(3,X+SIN(X))",
      // Quotients by values that may be 0, read by later steps: past the
      // divisor's test the code keeps what it knows of them, pass after
      // pass (divisors that reach 0 at a later pass, sums of them that
      // cancel to 0, products of them beyond the quick range).
      "ITER(4,1/(X-1))+ITER(5,X/2+3/X)",
      "1/(1/(X-2)+1)+1/(2/(X-1)-2)",
      "(1/(X-1))^8*10^(-300)+PROD(N/(N+X),N,1,6)/X",
      "SUM(1/(N-X)+N/(N*X-2),N,1,6)*ITER(3,1+1/(X-1))",
      // Records of quotients made again by the next pass: where no change
      // can be a jump at either pass, where it can at one of them (before or
      // after), and the last pass's record left to the node.
      "SUM(X/(N-2+X*X),N,1,4)+SUM(X/(3-N+X*X),N,1,4)+ITER(4,X/3-2/(X*X+1))",
      "SUM(X/((1.5-N)*(1-(N-1)*(N-2)/2)+(N-1)*(N-2)*(X-1.0002)),N,1,3)",
      "SUM(X/(N-2.5),N,1,5)+PROD(1+X/N,N,1,10)*ITER(5,(X+2/X)/2)",
      // Products that turn 0 inside loops: one factor 0, then both (a 0
      // kept, or -0 beside +0, where the product is +0).
      "PROD(X-N/4,N,1,8)+PROD((X-N/2)*(N-X),N,1,3)+PROD(-(X-N),N,1,3)",
      "PROD((X-N)*(X-N-1),N,1,3)",
      // A 0 whose sign the one reader shows or hides: products of two 0s
      // (+0 however signed) and quotients of -0 (+0), read by a product, a
      // sum beside a value that may be 0 or one that is not, a quotient.
      "(X-1)*(-(X-1))*3",
      "(X-1)*(-(X-1))+(-(X-1))",
      "-(X-1)/(X+1)*(-1)",
      "(X-1)*(-(X-1))/2+(1-X)*(X-1)+5+ITER(3,X*(3-X)/2)+SUM(-(X-N)/N+2,N,1,4)",
      "PROD((X+N)*(X+N+1),N,-3,-1)",
      // ... and read by a quotient as its divisor, where any 0 fails.
      "1/((X-1)*(-(X-1)))+(X+2)/((X-1)*(X-2))",
      "3/(-(X-1)/(X+1))+1/((1-X)/2)",
      // ITERs whose last read of X in a pass takes X's register itself:
      // kernel calls, failures and hand-overs in the middle of a pass.
      "ITER(4,1+1/X)+ITER(3,LN(X)+2)",
      "ITER(3,10^2000*X)+ITER(3,(X-1)/(X+1))*ITER(2,SQRT(X)-X)",
  };
  std::vector<long double> xs = LongRun();
  for (long double x : {0.0L, 1.0L, 1e-300L, -1e300L, 2.0L, 3.0L, 1.0L}) xs.push_back(x);
  const std::vector<long double> ys = Falling(xs.size(), 2.0L, 0.02L);
  CodeInterpreter in;
  in.simplifyFlag = false;
  for (const char* f : formulas) {
    auto [batched, walked] = CompileWithCopy(in, f);
    ASSERT_NE(batched, nullptr) << f;
    EvalProgram& program = *batched->program;
    for (const bool inWindow : {false, true}) {
      EXPECT_NE(program.jit.For(program.real, -1, -1, inWindow), nullptr) << f;
      EXPECT_NE(program.jit.For(program.real, VarTable::SlotX, VarTable::SlotY, inWindow), nullptr) << f;
    }
    EXPECT_EQ(CompareAlongX(in, batched.get(), {2, 3, -0.5L, 0, 1, 1.0001L, -1e-5L, 1e-5L, 1.5707L, 1.5709L, -3, 1e30L}),
              "")
        << f;
    SetPoint(in, kPoints[0]);
    EXPECT_EQ(CompareBatch(in, batched.get(), walked.get(), xs), "") << f;
    EXPECT_EQ(CompareBatch(in, batched.get(), walked.get(), xs, &ys), "") << f;
    // Without jump detection the flags stay as the caller left them.
    in.jumpDetection = false;
    EXPECT_EQ(CompareBatch(in, batched.get(), walked.get(), xs), "") << f;
    in.jumpDetection = true;
  }
}

// A value dropped right where an edge's way joins the code: the code before
// the join stays as it was (a load taken back there once sent the join into
// the middle of an instruction).
TEST(FastEvaluation, NothingBeforeAJumpTargetIsTakenBack) {
  CodeInterpreter in;
  in.simplifyFlag = false;
  ASSERT_EQ(in.Compile("CHI((10^300*1/3)^0,(-X)^(10^5),CHI(0,1,A))"), 0);
  ExprPtr fast = std::move(in.currentTree);
  ExprPtr walked = ExprNode::Clone(fast.get());
  EXPECT_EQ(CompareOnePoints(in, fast.get(), walked.get()), "");
  ExprPtr batch = ExprNode::Clone(walked.get());
  in.Prepare(batch.get());
  SetPoint(in, kPoints[0]);
  EXPECT_EQ(CompareBatch(in, batch.get(), walked.get(), BatchXs()), "");
}

// Code made for inputs in the window leaves out the guards its ranges
// prove; at the window's edges and beyond, and where a point of a batch
// leaves the window, the results stay the walk's.
TEST(FastEvaluation, CodeForTheInputWindowAgreesAtItsEdges) {
  const char* formulas[] = {
      "3*X-7",
      "0.5*X^3+1.5*X^2-2.5*X+3.5",
      "5*X^5-3*X^4+2*X^3-X^2+X-1",
      "1+X+X^2/2+X^3/6+X^4/24",
      "1/(1+X^2)",
      "(X^3+X)/(X^4+3)",
      "X^2/(1+X^4)",
      "(X-1)*(X-2)*(X-3)",
      "SQRT(X^2+1)*X",
      "-X*ABS(X)*2",
      "10^300*X^2",
      "10^(-300)*X^3+X",
      "X^64*X^40",
      "X^7*X^7",
      "3*X^7*X^5-X^6/(X^4+1)",
      "1/(X-1)+X/(X^2-4)+1/(X*X+X*2+1)",
      "X/(X-4)",
      "(X-1)/(X+1)-X^2/(-3-X^2)",
      "A*X^2+Y*X",
      "SUM(X^N/N,N,1,10)",
      "PROD(1+X/N,N,1,6)",
      "ITER(3,X^2/4+0.5)*X",
      "ITER(4,1/(1+X^2))",
      "ITER(3,X^3)-ITER(2,X^2)",
      "X^2*X^3/(X^6+1)",
      "X*X+SIN(X)*X-X/(1+X^2)",
      "X*X+ITER(2,X/2+1/X)*X",
      "X+(X+(X+(X+(X+(X+(X+(X+X*(X-1))))))))",
      "PROD(1+X/N^2,N,1,12)",
      "PROD(X-N/7,N,1,14)*(X-1)^20",
      "((X-1)/2^60)^64+((1-X)/2^60)^63",
      // Passes of an ITER whose X only quotients read, which may leave it
      // -0 for the next (0 over anything is +0, over 0 fails), and whose X
      // a product or a sum reads.
      "ITER(3,(X/(-3))/2)",
      "ITER(4,(X+2/X)/2)",
      "ITER(2,(2/X-2/X)/(-5))",
      "ITER(3,(X*(-1))/2)*(-1)+ITER(3,(X-X*2)/(-4))",
      // Products of factors whose 0 is +0 (HVS, CHI, absolute values,
      // squares), multiplied inline, beside ones whose 0 may be -0.
      "CHI(1,2,X)*X^2",
      "HVS(X)*HVS(-X)*ABS(X)",
      "HVS(X-1)*(X-1)^2*CHI(0,3,X)",
      "ABS(X)*ABS(X-1)*HVS(-X)",
      "HVS(-X)*X*HVS(X)",
      "(HVS(X)-1)*HVS(-X)*ABS(X)",
      "CHI(-1,1,X)*(0-X)*HVS(X)",
      "X*HVS(-1-X)+HVS(-1-X)*(X-X)",
      // Quotients whose -0 an even power hides and an odd one shows.
      "(X/3)^2",
      "(X/3)^3",
      "POWER(2,X/3)",
      "POWER(3,X/3)",
      "PROD(1+(X/N)^2,N,1,4)",
      // A SUM's terms, whose 0 adds the same with either sign, beside a
      // PROD's, whose -0 the product shows.
      "SUM((-1)^N*X^N/N,N,1,10)",
      "SUM(X*(-1)/N,N,1,3)",
      "PROD(X*(-1)/N,N,1,3)",
      "PROD(1+X*(-1)/N,N,1,3)*SUM(X*(-1)/N,N,1,3)",
  };
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  // The window's edges, inside and out; far beyond it; ordinary values.
  const long double low = std::ldexp(1.0L, -InputWindowExponent);
  const long double high = std::ldexp(1.0L, InputWindowExponent + 1);
  std::vector<long double> xs = {low, std::nextafter(low, 0.0L), std::nextafter(high, 0.0L), high, -high};
  for (const long double x : {0.0L, -0.0L, 1e-30L, 1e30L, 0x1p-16400L, 1e4000L, -1e-4000L, nan, inf, -inf})
    xs.push_back(x);
  for (const long double x : {2.5L, -3.0L, 1e-9L, 1e9L, 1e-19L, 1e19L, 1.0L, 2.0L, -2.0L, -1.0L}) xs.push_back(x);
  // Where X-1 cancels to its last place.
  for (const long double x : {1 + 0x1p-63L, 1 - 0x1p-64L}) xs.push_back(x);
  const std::vector<long double> inside = {2.5L, 1.0L, -0.75L, 0.0L, 1e-9L, -1e9L, 3.0L, 2.0L, -1.0L};
  std::vector<long double> startsInside = inside;
  startsInside.insert(startsInside.end(), xs.begin(), xs.end());
  std::vector<long double> startsOutside = {1e30L};
  startsOutside.insert(startsOutside.end(), inside.begin(), inside.end());
  CodeInterpreter in;
  in.simplifyFlag = false;
  for (const char* f : formulas) {
    auto [batched, walked] = CompileWithCopy(in, f);
    ASSERT_NE(batched, nullptr) << f;
    // Parameters in the window and beyond it (N, the loops' own variable,
    // too: only a loop reads it, from its bounds).
    for (const long double a : {2.0L, 1e300L}) {
      SetPoint(in, kPoints[0]);
      in.vars[OpVarA - OpVarAt] = {a, 0};
      in.vars[OpVarN - OpVarAt] = {a == 2.0L ? 0.5L : 1e4000L, 0};
      for (const long double x : xs) {
        const std::string d = CompareAlongX(in, batched.get(), {x});
        ASSERT_EQ(d, "") << f << " A = " << static_cast<double>(a);
      }
      // The batches start from the records those points left.
      walked = ExprNode::Clone(batched.get());
      in.vars[VarTable::SlotX] = {1, 0};
      EXPECT_EQ(CompareBatch(in, batched.get(), walked.get(), startsInside), "") << f;
      EXPECT_EQ(CompareBatch(in, batched.get(), walked.get(), startsOutside), "") << f;
      EXPECT_EQ(CompareBatch(in, batched.get(), walked.get(), startsInside, &startsInside), "") << f;
    }
  }
}

// EXP, SINH and COSH of a variable call the library on the value as it lies
// in the slot while its magnitude is below 2^12; the kernel's own tests
// decide elsewhere: at that edge, at ExpLimit, for 0, -0, denormals, NaN,
// infinities and an unnormal encoding (which x87 loads as invalid).
TEST(FastEvaluation, KernelsOfAVariableAgreeAtTheEdgesOfTheirLibraryRange) {
  const char* formulas[] = {
      "EXP(X)", "SINH(X)+COSH(A)", "EXP(-X)*EXP(Y)", "COSH(X)/X", "SUM(EXP(N*X)+SINH(X),N,1,3)", "ITER(2,EXP(X)/4000)"};
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  const std::vector<long double> xs = {2.5L,        -3.0L,    0x1.fffffffffffffffep11L,
                                       4096.0L,     -4096.0L, 4999.0L,
                                       -4999.5L,    5000.0L,  -5000.0L,
                                       1e-30L,      0.0L,     -0.0L,
                                       0x1p-16400L, 1e4000L,  -1e4000L,
                                       nan,         inf,      -inf};
  // 1.5 as an unnormal: the exponent of 1 with the integer bit clear.
  long double unnormal = 0.0L;
  const std::uint64_t mantissa = 0x4000000000000000ULL;
  const std::uint16_t exponent = 0x3FFF;
  std::memcpy(&unnormal, &mantissa, 8);
  std::memcpy(reinterpret_cast<char*>(&unnormal) + 8, &exponent, 2);
  CodeInterpreter in;
  in.simplifyFlag = false;
  for (const char* f : formulas) {
    auto [tree, walked] = CompileWithCopy(in, f);
    ASSERT_NE(tree, nullptr) << f;
    SetPoint(in, kPoints[0]);
    in.vars[OpVarA - OpVarAt] = {2.0L, 0};
    for (const long double x : xs) {
      in.vars[VarTable::SlotY] = {x / 2, 0};
      ASSERT_EQ(CompareAlongX(in, tree.get(), {x}), "") << f;
    }
    ASSERT_EQ(CompareBatch(in, tree.get(), walked.get(), xs), "") << f;
    // The unnormal written as it is into X's slot, then each form.
    Outcome o[2];
    for (int form = 0; form < 2; ++form) {
      in.fastEvaluation = form == 0;
      std::memcpy(&in.vars[VarTable::SlotX].re, &unnormal, 10);
      in.vars[VarTable::SlotX].im = 0.0L;
      in.jumpFlag = false;
      ExprNode* t = form == 0 ? tree.get() : walked.get();
      const bool ok = in.Evaluate(t);
      o[form] = {ok, in.evalError, in.jumpFlag, in.EvalWork(), t->value.re};
    }
    in.fastEvaluation = true;
    EXPECT_EQ(Compare(o[0], o[1]), "") << f << " at an unnormal X";
  }
}

// A polynomial's code for the window leaves out its guards and so holds
// only there; a formula with none to leave serves every input with one code.
TEST(FastEvaluation, OneCodeServesEveryInputWhenNoGuardWasLeftOut) {
  SKIP_WITHOUT_MACHINE_CODE();
  CodeInterpreter in;
  in.simplifyFlag = false;
  ASSERT_EQ(in.Compile("3*X^2-X"), 0);
  EvalProgram& poly = *in.currentTree->program;
  const RealJitCode* windowed = poly.jit.For(poly.real, VarTable::SlotX, -1, true);
  ASSERT_NE(windowed, nullptr);
  EXPECT_TRUE(windowed->NeedsWindow());
  EXPECT_NE(poly.jit.For(poly.real, VarTable::SlotX, -1, false), windowed);
  EXPECT_FALSE(poly.jit.For(poly.real, VarTable::SlotX, -1, false)->NeedsWindow());

  ASSERT_EQ(in.Compile("SIN(X)+X"), 0);
  EvalProgram& plain = *in.currentTree->program;
  const RealJitCode* one = plain.jit.For(plain.real, -1, -1, true);
  ASSERT_NE(one, nullptr);
  EXPECT_FALSE(one->NeedsWindow());
  EXPECT_EQ(plain.jit.For(plain.real, -1, -1, false), one);
}

// A constant changed under one-point code that served inputs in the window
// and beyond: the code is made again and neither kind of input runs the old.
TEST(FastEvaluation, AChangedConstantRemakesTheCodeForEveryInput) {
  CodeInterpreter in;
  in.simplifyFlag = false;
  ASSERT_EQ(in.Compile("SIN(X)+2"), 0);
  ExprNode* tree = in.currentTree.get();
  ASSERT_NE(tree->program, nullptr);
  in.SetVariable(VarTable::SlotX, 1.0L);
  ASSERT_TRUE(in.Evaluate(tree));
  in.SetVariable(VarTable::SlotX, 1e-30L);
  ASSERT_TRUE(in.Evaluate(tree));
  // The constant 2 becomes 5 in place.
  ExprNode* two = tree->right.get();
  ASSERT_EQ(two->code, OpConst);
  two->value.re = 5;
  for (const long double x : {1.0L, 1e-30L, 0.5L, -1e-40L}) {
    in.SetVariable(VarTable::SlotX, x);
    ASSERT_TRUE(in.Evaluate(tree));
    const long double fast = tree->value.re;
    in.fastEvaluation = false;
    ASSERT_TRUE(in.Evaluate(tree));
    in.fastEvaluation = true;
    EXPECT_TRUE(SameBits(fast, tree->value.re)) << static_cast<double>(x);
    EXPECT_GT(fast, 4) << static_cast<double>(x);
  }
}

// Evaluate's short way for one point runs the code the full checks last
// let run while nothing it relies on has changed. Each change below is made
// in place after that way has served the tree, with nothing else between
// (no copy, no batch, no other tree): the next point must see it.
TEST(FastEvaluation, OnePointAtATimeSeesChangesMadeInPlace) {
  struct Case {
    const char* formula;
    std::function<void(TInterpreter&, ExprNode&)> change;
    std::function<void(TInterpreter&, ExprNode&)> undo;
  };
  const auto constant = [](ExprNode& tree) -> ExprNode& {
    for (ExprNode* n : ExprNode::PreOrder(&tree))
      if (n->code == OpConst) return *n;
    return tree;
  };
  const auto lastConstant = [](ExprNode& tree) -> ExprNode& {
    ExprNode* last = &tree;
    for (ExprNode* n : ExprNode::PreOrder(&tree))
      if (n->code == OpConst) last = n;
    return *last;
  };
  const auto iterCount = [](ExprNode& tree) -> ExprNode& {
    EXPECT_EQ(tree.code, OpIter);
    EXPECT_TRUE(tree.left != nullptr && tree.left->code == OpConst);
    return tree.left != nullptr ? *tree.left : tree;
  };
  const int slotA = OpVarA - OpVarAt;
  const std::vector<Case> cases = {
      // A constant taken into the code as it was.
      {"SIN(X)+2", [&](TInterpreter&, ExprNode& t) { constant(t).value.re = 5; }, nullptr},
      {"3*X^3-2*X^2+X-5", [&](TInterpreter&, ExprNode& t) { constant(t).value.re = -4; }, nullptr},
      {"0.1*X^6-0.2*X^5+0.3*X^4-0.4*X^3+0.5*X^2-0.6*X+0.7",
       [&](TInterpreter&, ExprNode& t) { lastConstant(t).value.re = 0.9L; }, nullptr},
      // Only the sign of a constant, and its last bit.
      {"X*4-1", [&](TInterpreter&, ExprNode& t) { constant(t).value.re = -constant(t).value.re; }, nullptr},
      {"X*4-1",
       [&](TInterpreter&, ExprNode& t) {
         reinterpret_cast<unsigned char*>(&constant(t).value.re)[0] ^= 1;
       },
       nullptr},
      // The same value written again, padding and all changed.
      {"3*X-7",
       [&](TInterpreter&, ExprNode& t) {
         ComplexLd v = constant(t).value;
         std::memset(reinterpret_cast<char*>(&v.re) + 10, 0x5A, 6);
         std::memcpy(&constant(t).value, &v, sizeof v);
       },
       nullptr},
      // A constant's imaginary part, even -0: the tree is walked.
      {"X^2+3*X", [&](TInterpreter&, ExprNode& t) { constant(t).value.im = -0.0L; },
       [&](TInterpreter&, ExprNode& t) { constant(t).value.im = 0.0L; }},
      {"ABS(3)*X", [&](TInterpreter&, ExprNode& t) { constant(t).value.im = 0.5L; },
       [&](TInterpreter&, ExprNode& t) { constant(t).value.im = 0.0L; }},
      // The numerator ARCCOS relies on while it is 1.
      {"ARCCOS(1/X)", [&](TInterpreter&, ExprNode& t) { constant(t).value.re = 0.5L; }, nullptr},
      // An iteration count taken into the code.
      {"ITER(3,X^2/4+0.5)", [](TInterpreter&, ExprNode& t) { t.aux = 5; }, nullptr},
      // The count's node, whose value the passes do not read but whose
      // imaginary part they must.
      {"ITER(3,X^2/4+0.5)", [&](TInterpreter&, ExprNode& t) { iterCount(t).value.re = 7; }, nullptr},
      {"ITER(3,X^2/4+0.5)", [&](TInterpreter&, ExprNode& t) { iterCount(t).value.im = 0.5L; },
       [&](TInterpreter&, ExprNode& t) { iterCount(t).value.im = 0.0L; }},
      // The code made again fails the first point after the change (x = 2):
      // the short way takes nothing then, and must not run the code replaced.
      {"1/(X-2)+5", [&](TInterpreter&, ExprNode& t) { lastConstant(t).value.re = 6; }, nullptr},
      // An input that is no longer real, even by the sign of its 0.
      {"LN(X+A)", [&](TInterpreter& in, ExprNode&) { in.vars[slotA].im = 0.5L; },
       [&](TInterpreter& in, ExprNode&) { in.vars[slotA].im = 0.0L; }},
      {"X*A+1", [&](TInterpreter& in, ExprNode&) { in.vars[slotA].im = -0.0L; },
       [&](TInterpreter& in, ExprNode&) { in.vars[slotA].im = 0.0L; }},
      // An input's imaginary part still +0, its padding changed.
      {"X*A+1",
       [&](TInterpreter& in, ExprNode&) {
         std::memset(reinterpret_cast<char*>(&in.vars[slotA].im) + 10, 0x5A, 6);
       },
       nullptr},
      // Modes the short way must leave alone.
      {"X*X-A", [](TInterpreter& in, ExprNode&) { in.complexMode = true; },
       [](TInterpreter& in, ExprNode&) { in.complexMode = false; }},
  };
  for (const Case& c : cases) {
    CodeInterpreter in;
    in.simplifyFlag = false;
    ASSERT_EQ(in.Compile(c.formula), 0) << c.formula;
    ExprNode* tree = in.currentTree.get();
    ASSERT_NE(tree->program, nullptr) << c.formula;
    in.SetVariable(slotA, 0.75L);
    for (const long double x : {1.5L, 1.25L}) {
      in.SetVariable(VarTable::SlotX, x);
      ASSERT_TRUE(in.Evaluate(tree)) << c.formula;
    }
    c.change(in, *tree);
    for (const long double x : {2.0L, 1.5L, 0.5L}) {
      in.SetVariable(VarTable::SlotX, x);
      in.jumpFlag = false;
      const bool ok = in.Evaluate(tree);
      const ComplexLd fast = tree->value;
      const std::uint16_t error = in.evalError;
      in.fastEvaluation = false;
      in.jumpFlag = false;
      const bool walkedOk = in.Evaluate(tree);
      in.fastEvaluation = true;
      EXPECT_EQ(ok, walkedOk) << c.formula << " at " << static_cast<double>(x);
      EXPECT_EQ(error, in.evalError) << c.formula;
      if (ok && walkedOk) {
        EXPECT_TRUE(SameBits(fast.re, tree->value.re)) << c.formula << " at " << static_cast<double>(x);
        EXPECT_TRUE(SameBits(fast.im, tree->value.im)) << c.formula << " at " << static_cast<double>(x);
      }
    }
    if (c.undo) {
      c.undo(in, *tree);
      in.SetVariable(VarTable::SlotX, 1.5L);
      ASSERT_TRUE(in.Evaluate(tree)) << c.formula;
      const long double fast = tree->value.re;
      in.fastEvaluation = false;
      ASSERT_TRUE(in.Evaluate(tree)) << c.formula;
      in.fastEvaluation = true;
      EXPECT_TRUE(SameBits(fast, tree->value.re)) << c.formula << " after the change is undone";
    }
  }
}

// The short way's arguments are made once; the jump detection is the
// interpreter's at each run. The same points, detection switched between
// them, as the walk sees them.
TEST(FastEvaluation, OnePointAtATimeFollowsJumpDetection) {
  struct Point {
    bool detection;
    long double x;
  };
  const std::vector<Point> points = {{true, 1.5L},  {true, 1.25L}, {false, 0.5L}, {true, 1.5L},
                                     {true, 0.75L}, {false, 1.5L}, {false, 0.5L}, {true, 2.0L},
                                     {true, -0.0005L}, {true, 0.0005L}, {true, 0.75L}};
  for (const char* formula : {"1/(X-1)", "X+HVS(X-1)", "IFPOS(X|X-1,2)", "FLOOR(2*X)+SGN(X-1)*X", "ITER(3,X-1/X)",
                              "ITER(2,X/3-1/X)", "SUM(X/N,N,1,3)", "1/(X-1)+SUM(X/N,N,1,3)",
                              "SUM(X/N,N,1,3)+1/(X-1)"}) {
    FastAndWalk sides;
    ASSERT_TRUE(sides.Compile(formula));
    auto& [fast, walk] = sides;
    int k = 0;
    for (const Point& p : points) {
      // The flag as the point finds it: a loop's success clears it.
      const bool raised = ++k % 2 == 0;
      for (TInterpreter* in : sides.Both()) {
        in->jumpDetection = p.detection;
        in->jumpFlag = raised;
        in->SetVariable(VarTable::SlotX, p.x);
        ASSERT_TRUE(in->Evaluate(in->currentTree.get())) << formula;
      }
      EXPECT_EQ(fast.jumpFlag, walk.jumpFlag) << formula << " at " << static_cast<double>(p.x);
      EXPECT_TRUE(SameBits(fast.currentTree->value.re, walk.currentTree->value.re)) << formula;
      EXPECT_EQ(RecordDifference(fast.currentTree.get(), walk.currentTree.get()), "") << formula;
    }
  }
}

// The branch numbers a point leaves are those the walk leaves, whatever
// the nodes held before: also where every point makes a record the same
// (the code then neither reads the node's nor works it out), and where a
// record is made in some points only.
TEST(FastEvaluation, OnePointAtATimeLeavesTheWalksBranchNumbers) {
  const char* formulas[] = {"ITER(4,1/(1+X^2))", "ITER(3,(X+2/X)/2)", "1/(1+X^2)+1/(X-1)", "CHI(1,2,X)*X^2",
                            "IFPOS(1/(2+X^2)|X-1,X)", "SUM(1/(N+X^2),N,1,3)", "SUM(1/(N+X^2),N,1,FLOOR(X))",
                            "SGN(X-1)+HVS(X-2)*X", "ITER(3,X+1/X-2)", "ITER(3,X-1/X)"};
  // Branch numbers no point makes, written over every record between points.
  const auto scribble = [](ExprNode& tree, std::int32_t value) {
    for (ExprNode* n : ExprNode::PreOrder(&tree)) {
      if (n->code != OpIter && n->code != OpJoin && n->code != OpConst) n->aux = value;
      n->branchMemo = static_cast<std::int16_t>(value);
    }
  };
  for (const char* formula : formulas) {
    FastAndWalk sides;
    ASSERT_TRUE(sides.Compile(formula));
    auto& [fast, walk] = sides;
    int k = 0;
    // At 1, X+1/X-2 divides by 0 in its second pass.
    for (const long double x : {1.5L, 0.5L, 2.5L, 1.5L, -0.5L, 3.0L, 0.75L, 1.0L, 1.5L}) {
      if (++k % 2 == 0) {
        scribble(*fast.currentTree, 7 * k);
        scribble(*walk.currentTree, 7 * k);
      }
      bool ok[2] = {false, false};
      for (int side = 0; side < 2; ++side) {
        TInterpreter& in = side == 0 ? static_cast<TInterpreter&>(fast) : walk;
        in.jumpFlag = false;
        in.SetVariable(VarTable::SlotX, x);
        ok[side] = in.Evaluate(in.currentTree.get());
      }
      ASSERT_EQ(ok[0], ok[1]) << formula << " at " << static_cast<double>(x);
      EXPECT_EQ(ok[0] ? Difference(fast.currentTree.get(), walk.currentTree.get())
                      : RecordDifference(fast.currentTree.get(), walk.currentTree.get()),
                "")
          << formula << " at " << static_cast<double>(x);
      EXPECT_EQ(fast.jumpFlag, walk.jumpFlag) << formula << " at " << static_cast<double>(x);
    }
  }
}

// One point's code hands its value back on the x87 stack: a point it
// completes and one it hands over (its input outside the window the code
// was made for) both leave the stack as they found it, with no invalid
// operation raised on the way (popping a value from an empty stack raises
// one and moves the stack's top).
TEST(FastEvaluation, OnePointCodeLeavesTheX87StackAsItFoundIt) {
  SKIP_WITHOUT_MACHINE_CODE();
  TInterpreter in;
  in.simplifyFlag = false;
  ASSERT_EQ(in.Compile("3*X^2-7*X+1"), 0);
  ExprNode* tree = in.currentTree.get();
  for (int run = 0; run <= in.runsBeforeCode + 1; ++run) {
    in.SetVariable(VarTable::SlotX, 0.5L * run);
    ASSERT_TRUE(in.Evaluate(tree));
  }
  ASSERT_NE(tree->program->jit.lane.code, nullptr);
  for (const long double x : {2.5L, 1e30L, -3.0L, 1e-30L, 4.0L}) {
    std::feclearexcept(FE_ALL_EXCEPT);
    in.SetVariable(VarTable::SlotX, x);
    ASSERT_TRUE(in.Evaluate(tree)) << static_cast<double>(x);
    EXPECT_FALSE(std::fetestexcept(FE_INVALID)) << static_cast<double>(x);
    std::uint16_t status = 0;
    asm volatile("fnstsw %0" : "=m"(status));
    EXPECT_EQ((status >> 11) & 7, 0) << "x87 stack top moved at " << static_cast<double>(x);
    const long double fast = tree->value.re;
    in.fastEvaluation = false;
    ASSERT_TRUE(in.Evaluate(tree));
    in.fastEvaluation = true;
    EXPECT_TRUE(SameBits(fast, tree->value.re)) << static_cast<double>(x);
  }
}

// A quotient made pass after pass (an ITER's) records its divisor's sign at
// every pass: wherever that sign changes, between passes or between points,
// to and from small divisors (a jump) and 0 (the point fails), the record,
// the jump flag and the value one point's code leaves are the walk's, for
// either sign of the numerator.
TEST(FastEvaluation, QuotientRecordsFollowTheDivisorsSignAcrossPassesAndPoints) {
  const char* formulas[] = {
      "ITER(6,1+1/X)",      "ITER(5,(X+2/X)/2)", "ITER(4,X-1/X)",         "ITER(5,X+(-3)/X)",
      "ITER(4,X/2-1/X)+X", "ITER(3,(-2)/X)",     "ITER(4,1/X)*ITER(3,X-1/X)",
  };
  CodeInterpreter in;
  in.simplifyFlag = false;
  ASSERT_TRUE(in.jumpDetection);
  for (const char* f : formulas) {
    ASSERT_EQ(in.Compile(f), 0) << f;
    ExprPtr tree = std::move(in.currentTree);
    ASSERT_NE(tree, nullptr) << f;
    const std::string d =
        CompareAlongX(in, tree.get(),
                      {2.5L, 3.0L, 0.5L, -2.5L, -0.5L, -3.0L, 2.0L, 1e-4L, -1e-4L, 2.0L, 0.0L, -0.0L, 1.0L, -1.0L,
                       -1.0005L, 0.0005L, 1.7L, -1.7L, 1e9L, -1e-9L, 1e30L, 0.75L, -0.75L, 0.001L, -0.001L, 4.0L});
    EXPECT_EQ(d, "") << f;
  }
}

// A form run one point at a time runs as nested calls until it has run
// runsBeforeCode times, then as code; the values are the same throughout.
TEST(FastEvaluation, CodeIsMadeOnceAFormHasRunOftenEnough) {
  SKIP_WITHOUT_MACHINE_CODE();
  TInterpreter in;
  ASSERT_GT(in.runsBeforeCode, 0);
  in.simplifyFlag = false;
  ASSERT_EQ(in.Compile("X^3-2*X+1/X"), 0);
  ExprNode* tree = in.currentTree.get();
  ASSERT_NE(tree->program, nullptr);
  for (int run = 1; run <= in.runsBeforeCode + 3; ++run) {
    const long double x = 0.25L * run;
    in.SetVariable(VarTable::SlotX, x);
    ASSERT_TRUE(in.Evaluate(tree));
    const long double fast = tree->value.re;
    EXPECT_EQ(tree->program->jit.lane.code != nullptr, run > in.runsBeforeCode) << run;
    in.fastEvaluation = false;
    ASSERT_TRUE(in.Evaluate(tree));
    in.fastEvaluation = true;
    EXPECT_TRUE(SameBits(fast, tree->value.re)) << run;
  }
}

// A tree another interpreter prepared is walked with this one's variables.
TEST(FastEvaluation, OnePointAtATimeReadsItsOwnInterpretersVariables) {
  CodeInterpreter in;
  ASSERT_EQ(in.Compile("X*X+1"), 0);
  ExprNode* tree = in.currentTree.get();
  for (const long double x : {2.0L, 3.0L}) {
    in.SetVariable(VarTable::SlotX, x);
    ASSERT_TRUE(in.Evaluate(tree));
  }
  CodeInterpreter other;
  other.SetVariable(VarTable::SlotX, 5.0L);
  ASSERT_TRUE(other.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 26.0L);
  ASSERT_TRUE(in.Evaluate(tree));
  EXPECT_EQ(tree->value.re, 10.0L);
}

// ITER's count, taken when its passes are compiled one by one, changed in
// place: the code is made again, one point at a time and in a batch.
TEST(FastEvaluation, AChangedIterationCountRemakesTheCode) {
  CodeInterpreter in;
  in.simplifyFlag = false;
  auto [batched, walked] = CompileWithCopy(in, "ITER(3,X^2/4+0.5)");
  ASSERT_NE(batched, nullptr);
  const std::vector<long double> xs = {0.5L, 1.5L, -2.0L, 0.0L, 3.0L};
  in.vars[VarTable::SlotX] = {1, 0};
  ASSERT_EQ(CompareBatch(in, batched.get(), walked.get(), xs), "");
  ASSERT_EQ(CompareAlongX(in, batched.get(), {0.5L, 2.0L}), "");
  ASSERT_EQ(batched->code, OpIter);
  for (const std::int32_t count : {5, 1, 40}) {
    batched->aux = count;
    walked->aux = count;
    EXPECT_EQ(CompareBatch(in, batched.get(), walked.get(), xs), "") << count;
    EXPECT_EQ(CompareAlongX(in, batched.get(), {0.5L, 2.0L, -1.0L}), "") << count;
  }
  // Two passes of x^2/4+0.5 from 2: 1.5, then 1.0625.
  batched->aux = 2;
  in.SetVariable(VarTable::SlotX, 2.0L);
  ASSERT_TRUE(in.Evaluate(batched.get()));
  EXPECT_EQ(batched->value.re, 1.0625L);
}

// A negated constant is a real constant: its imaginary part stays +0, so
// formulas like -2x+1 keep their fast form instead of being walked.
TEST(FastEvaluation, NegatedConstantsKeepTheFastForm) {
  CodeInterpreter in;
  for (const bool simplify : {false, true}) {
    in.simplifyFlag = simplify;
    for (const char* f : {"-2X+1", "(-2)^X", "X*(-3)", "SIN(-2*X)", "-(-(2))*X", "SUM((-1)^N*X^N/N,N,1,10)"}) {
      ASSERT_EQ(in.Compile(f), 0) << f;
      ExprNode* tree = in.currentTree.get();
      for (const ExprNode* n : ExprNode::PreOrder(tree)) {
        if (n->code != OpConst) continue;
        EXPECT_FALSE(std::signbit(n->value.im)) << f;
      }
      ASSERT_NE(tree->program, nullptr) << f;
      EXPECT_TRUE(tree->program->Matches(tree)) << f;
    }
  }
}

// A key poll that stops: the batch ends with the point it stopped.
class StoppingInterpreter : public TInterpreter {
 public:
  bool StopRequested() override { return true; }
};

TEST(FastEvaluation, AStoppedPointEndsTheBatch) {
  StoppingInterpreter in;
  ASSERT_EQ(in.Compile("SUM(N,N,1,X)"), 0);
  const std::vector<long double> xs = {3, 4, 2e6L, 5};
  std::vector<long double> value(xs.size(), -1);
  std::vector<std::uint8_t> ok(xs.size(), 2);
  EvalPoints points;
  points.count = 4;
  points.slot[0] = VarTable::SlotX;
  points.value[0] = xs.data();
  EXPECT_EQ(in.EvaluateBatch(in.currentTree.get(), points, {value.data(), ok.data(), nullptr}), 3);
  EXPECT_EQ(in.evalError, TInterpreter::EvalStopped);
  EXPECT_EQ(value[0], 6);
  EXPECT_EQ(value[1], 10);
  EXPECT_EQ(ok[2], 0);
  EXPECT_EQ(value[3], -1);  // never evaluated
  EXPECT_EQ(in.vars[VarTable::SlotX].re, 2e6L);
}

// In complex mode a batch is the points one at a time, X and Y setting Z.
TEST(FastEvaluation, AComplexBatchSetsItsSlotsAsSetVariableDoes) {
  CodeInterpreter in;
  in.complexMode = true;
  in.BuildNameTables();
  ASSERT_EQ(in.Compile("Z*Z"), 0);
  const long double xs[] = {1, 2};
  long double value[2];
  EvalPoints points;
  points.count = 2;
  points.slot[0] = VarTable::SlotX;
  points.value[0] = xs;
  EXPECT_EQ(in.EvaluateBatch(in.currentTree.get(), points, {value, nullptr, nullptr}), 2);
  EXPECT_EQ(value[0], 1);
  EXPECT_EQ(value[1], 4);
}

}  // namespace
