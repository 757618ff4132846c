// The formula compiler: text in, tree shape (prefix form) or error code out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "math/Constants.h"
#include "math/TInterpreter.h"
#include "math/TreePrinter.h"

namespace {

struct Case {
  const char* formula;
  const char* expected;  // prefix form of the tree, or "#code"
};

// Googletest builds a new fixture for each test, so modes and user functions set on interp don't
// reach the next test. Within one test the rows of a table share the interpreter.
class CompilerTest : public ::testing::Test {
 protected:
  // With simplifying off the tables show the tree as parsed: 1+2 stays +(1,2).
  CompilerTest() { interp.simplifyFlag = false; }

  // Turns either outcome into one string, so that a table can mix trees and errors: code 108
  // becomes "#108". It also checks, for each failing row, that a refused formula leaves no tree
  // behind.
  std::string Compile(const std::string& text) {
    const std::uint16_t code = interp.Compile(text);
    if (code != 0) {
      EXPECT_EQ(interp.currentTree, nullptr) << text;
      return "#" + std::to_string(code);
    }
    return TreeToText(interp.currentTree.get());
  }

  void CheckTable(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(Compile(c.formula), c.expected) << "formula: " << c.formula;
  }

  TInterpreter interp;
};

// Equal counts of brackets aren't enough: ")X(" closes before it opens and gets 108 like a missing
// bracket. "()" is balanced but lacks an operand, hence 6.
TEST_F(CompilerTest, EmptyAndBracketErrors) {
  CheckTable({
      {"", "#9"},
      {"   ", "#9"},
      {"SIN(X", "#108"},
      {"SIN(X))", "#108"},
      {")X(", "#108"},
      {"[X+1]*{2}", "*(+(X,1),2)"},
      {"((((X))))", "X"},
      {"()", "#6"},
  });
}

// A leading minus becomes a product by -1 that binds weaker than ^, so -2^2 is -1*(2^2), while on
// a plain number it folds into the number. Powers group to the right, differences and quotients to
// the left.
TEST_F(CompilerTest, CaseBlanksAndPrecedence) {
  CheckTable({
      {"x + 1", "+(X,1)"},
      {"2X^2", "*(2,^(X,2))"},
      {"-2^2", "*(-1,^(2,2))"},
      {"2^-1", "^(2,-1)"},
      {"X^2^3", "^(X,^(2,3))"},
      {"-X^2", "*(-1,^(X,2))"},
      {"--2", "2"},
      {"A+B*C", "+(A,*(B,C))"},
      {"A-B-C", "-(-(A,B),C)"},
      {"A/B/C", "/(/(A,B),C)"},
      {"A*-B", "*(A,*(-1,B))"},
      {"MAX(1+2,3)", "MAX(+(1,2),3)"},
  });
}

// Function names need their bracket right behind them, or they fall apart into a product of
// letters. Numbers have no exponent form, so 1E5 is 1*E*5. The argument count matters too: in real
// mode ARG(X) is letters but ARG(1,1) a call, and in LOG(2,8) the first argument is the base.
TEST_F(CompilerTest, NamesSplitIntoLettersWhenUnknown) {
  CheckTable({
      {"SINX", "*(*(*(S,I),N),X)"},
      {"SIN X", "*(*(*(S,I),N),X)"},
      {"XSIN(X)", "*(X,SIN(X))"},
      {"PIX", "*(*(P,I),X)"},
      {"2PI", "*(2,3.14159265358979)"},
      {"1E5", "*(*(1,E),5)"},
      {"AXX+BX+C", "+(+(*(*(A,X),X),*(B,X)),C)"},
      {"RE(X)", "*(*(R,E),X)"},
      {"ARG(X)", "*(*(*(A,R),G),X)"},
      {"ARG(1,1)", "ARG(1,1)"},
      {"ABS(3,4)", "ABS(3,4)"},
      {"ABS(X)", "ABS(X)"},
      {"LOG(2,8)", "/(LN(8),LN(2))"},
      {"LG(2,8)", "/(LN(8),LN(2))"},
      {"LOG(8)", "LOG(8)"},
      {"ARCSEC(X)", "ARCCOS(/(1,X))"},
      {"ARGCSCH(X)", "ARGSINH(/(1,X))"},
      {"SQRT(X)+SQR(X)", "+(SQRT(X),SQRT(X))"},
  });
}

TEST_F(CompilerTest, ComplexModeNames) {
  // The mode is set before the name tables are built. With the real-mode tables of the test above,
  // RE(X) is the product R*E*X.
  interp.complexMode = true;
  interp.BuildNameTables();
  interp.simplifyFlag = false;
  CheckTable({
      {"RE(X)", "RE(X)"},
      {"IM(X)+CIS(X)", "+(IM(X),CIS(X))"},
      {"ARG(X)", "ARG(X)"},
      {"CONJ(X)", "CONJ(X)"},
  });
}

TEST_F(CompilerTest, NamedConstantsAndNumbers) {
  ASSERT_EQ(interp.Compile("PI"), 0);
  EXPECT_EQ(interp.currentTree->value.re, static_cast<long double>(3.141592653589793));  // the double pi
  ASSERT_EQ(interp.Compile("DEG"), 0);
  EXPECT_EQ(interp.currentTree->value.re, static_cast<long double>(0.017453292519943295));
  ASSERT_EQ(interp.Compile("PHI"), 0);
  EXPECT_EQ(interp.currentTree->value.re, GoldenRatio);
  ASSERT_EQ(interp.Compile("PINF"), 0);
  EXPECT_EQ(interp.currentTree->value.re, BigValue);
  ASSERT_EQ(interp.Compile("NINF"), 0);
  EXPECT_EQ(interp.currentTree->value.re, -BigValue);
  ASSERT_EQ(interp.Compile("0.1"), 0);
  EXPECT_EQ(interp.currentTree->value.re, 0.1L);  // full extended precision
  // A second point ends the number and the rest is dropped. 49 digits pass and 50 are refused. The
  // strings behind c_str() are temporaries that live to the end of this whole call, so the list
  // must stay inside it.
  CheckTable({
      {"1.2.3", "1.2"},
      {".", "0"},
      {".5", "0.5"},
      {"5.", "5"},
      {"007", "7"},
      {std::string(49, '9').c_str(), "1e+49"},
      {std::string(50, '9').c_str(), "#17"},
  });
}

// A number before ROOT becomes its degree, while before SIN it is a factor. A missing operand
// gives 6, a character with no place in a formula gives 1.
TEST_F(CompilerTest, ImplicitProductsAndAdjacency) {
  CheckTable({
      {"2(X+1)", "*(2,+(X,1))"},
      {"(X)(Y)", "*(X,Y)"},
      {"X(2)", "*(X,2)"},
      {"2SIN(X)", "*(2,SIN(X))"},
      {"2ROOT(8)", "ROOT(2,8)"},
      {"X**2", "#6"},
      {"X+", "#6"},
      {"*X", "#6"},
      {"SIN", "#6"},
      {"ROOT(8)", "#6"},
      {"X=1", "#1"},
      {"X#1", "#1"},
      {"X;1", "#1"},
  });
}

// Extra arguments fold to the left where the function allows them: MOD(7,2,3) is (7 mod 2) mod 3.
// ROOT and BINOM refuse a third with 101. ITER's count must be a positive number as typed, so even
// 1+1 is refused.
TEST_F(CompilerTest, MultiArgumentFunctions) {
  CheckTable({
      {"MAX(1,2,3)", "MAX(MAX(1,2),3)"},
      {"MIN(A,B)", "MIN(A,B)"},
      {"GCD(12,18)", "GCD(12,18)"},
      {"MOD(7,2,3)", "MOD(MOD(7,2),3)"},
      {"ROOT(2,9,1)", "#101"},
      {"BINOM(5,2,1)", "#101"},
      {"POWER(3,MOD(2,5))", "POWER(3,MOD(2,5))"},
      {"X,2", "#1"},
      {"(1,2)", "#1"},
      {"SIN(1,2)", "#1"},
      {"MAX(1,(2,3))", "#1"},
      {"ITER(3,X^2)", "ITER(3,^(X,2))"},
      {"ITER(N,X^2)", "#17"},
      {"ITER(0,X)", "#17"},
      {"ITER(-3,X)", "#17"},
      {"ITER(1+1,X)", "#17"},
  });
  ASSERT_EQ(interp.Compile("ITER(3,X^2)"), 0);
  EXPECT_EQ(interp.currentTree->aux, 3);
  // The count is cut, not rounded: 2.7 gives 2 rounds.
  ASSERT_EQ(interp.Compile("ITER(2.7,X)"), 0);
  EXPECT_EQ(interp.currentTree->aux, 2);
}

// The tree pairs the body with its variable in BIND and the limits in RANGE; an inner limit may
// use the outer variable, as N does in the nested PROD. CHI(a,b,X) becomes the product
// HVS(X-a)*HVS(b-X).
TEST_F(CompilerTest, SumProductAndChi) {
  CheckTable({
      {"SUM(N^2,N,1,10)", "SUM(BIND(^(N,2),N),RANGE(1,10))"},
      {"PROD(N,N,1,4)", "PROD(BIND(N,N),RANGE(1,4))"},
      {"SUM(N^2,NN,1,10)", "#1"},
      {"SUM(X,2,1,3)", "#17"},
      {"SUM(X,@,1,3)", "#17"},
      {"SUM", "#1"},
      {"SUM X", "*(*(*(S,U),M),X)"},
      {"SUM(N,N,1)", "#1"},
      {"SUM(N)", "#1"},
      {"SUM(PROD(K,K,1,N),N,1,3)", "SUM(BIND(PROD(BIND(K,K),RANGE(1,N)),N),RANGE(1,3))"},
      {"SUM(N,N,MAX(1,2),5)", "SUM(BIND(N,N),RANGE(MAX(1,2),5))"},
      {"2SUM(N,N,1,2)", "*(2,SUM(BIND(N,N),RANGE(1,2)))"},
      {"CHI(0,1,X)", "*(HVS(-(X,0)),HVS(-(1,X)))"},
      {"CHI(0,1)", "#1"},
      {"CHI", "#1"},
      {"CHI(MAX(0,1),2,X)", "*(HVS(-(X,MAX(0,1))),HVS(-(2,X)))"},
  });
}

// The sign takes just the number, letter, bracket or call before it, ahead of products and minus,
// so 2X! is 2*FACT(X). X!! is the factorial of a factorial: 3 gives 6, then 720.
TEST_F(CompilerTest, FactorialBecomesFunction) {
  CheckTable({
      {"3!", "FACT(3)"},
      {"12!", "FACT(12)"},
      {"!3", "#1"},
      {"(X+1)!", "FACT(+(X,1))"},
      {"2X!", "*(2,FACT(X))"},
      {"X!!", "FACT(FACT(X))"},
      {"SIN(X)!", "FACT(SIN(X))"},
      {"-(X)!", "*(-1,FACT(X))"},
      {"X!+1", "+(FACT(X),1)"},
      {"X)!", "#108"},
  });
}

// The value after the bar moves to the node's third place, and further pieces nest in the second.
// In the second row 0 goes with X+1 and 2 with 1-X*X. A bar in the last argument is an error.
TEST_F(CompilerTest, JoinAndIfPosFoldTheBar) {
  CheckTable({
      {"JOINX(X^2|1,X)", "JOINX(^(X,2),X,1)"},
      {"JOINX(X+1|0,1-X*X|2,-1)", "JOINX(+(X,1),JOINX(-(1,*(X,X)),-1,2),0)"},
      {"JOINT(1|2,3)", "JOINT(1,3,2)"},
      {"IFPOS(1|X,2)", "IFPOS(1,2,X)"},
      {"X|2", "#1"},
      {"IFPOS(1,2|X)", "#1"},
  });
  ASSERT_EQ(interp.Compile("JOINT(1|2,3)"), 0);
  EXPECT_EQ(interp.currentTree->aux, 20);
}

// The byte acts as ^2 with the precedence of a power. In these literals a hex escape swallows any
// hex digits that follow, so a letter A to F can't come straight after it.
TEST_F(CompilerTest, SquareSignIsByteB2) {
  CheckTable({
      {"X\xB2", "^(X,2)"},
      {"2X\xB2+1", "+(*(2,^(X,2)),1)"},
      {"X\xFD", "#1"},
  });
}

// Each entry is body, name and argument count. Arguments go in as units, so F(X+1) squares the
// whole sum, and the X inside the names EXP and MAX is left alone. A wrong count or an empty
// argument gives 24.
TEST_F(CompilerTest, UserFunctionsExpandAsText) {
  interp.userFunctions.push_back({"X^2", "F", 1});
  interp.userFunctions.push_back({"X*Y+Z", "H", 3});
  interp.userFunctions.push_back({"EXP(X)+MAX(X,1)", "E", 1});
  interp.RegisterXYZNames();
  CheckTable({
      {"F(2)+F(X)", "+(^(2,2),^(X,2))"},
      {"f(x+1)", "^(+(X,1),2)"},
      {"H(1,2,3)", "+(*(1,2),3)"},
      {"H(1,2)", "#24"},
      {"H(,2,3)", "#24"},
      {"H()", "#108"},
      {"F(())", "#108"},
      {"E(2)", "+(EXP(2),MAX(2,1))"},
      {"F", "F"},
      {"F(H(1,2,3))", "^(+(*(1,2),3),2)"},
  });
}

TEST_F(CompilerTest, SelfCallingUserFunctionHitsTheLimit) {
  // Each expansion of G leaves another call of G in the text, so only a limit can end it.
  interp.userFunctions.push_back({"G(X)+1", "G", 1});
  CheckTable({{"G(1)", "#17"}});
}

TEST_F(CompilerTest, LaterFunctionIsNotExpandedInEarlierOne) {
  // List order decides: inside F's body K isn't a function yet, so F(2) is the letter K times 2.
  interp.userFunctions.push_back({"K(X)", "F", 1});  // K defined after F
  interp.userFunctions.push_back({"X+1", "K", 1});
  CheckTable({{"F(2)", "*(K,2)"}, {"K(F(2))", "+(*(K,2),1)"}});
}

TEST_F(CompilerTest, LongInputIsRefusedWithoutOverrun) {
  // Grows the sum to the longest that fits; two more characters must then be refused.
  std::string sum = "1";
  while (sum.size() + 2 <= TInterpreter::MaxFormulaLength) sum += "+1";
  EXPECT_EQ(interp.Compile(sum), 0);
  EXPECT_EQ(interp.Compile(sum + "+1"), 17);
  EXPECT_EQ(interp.Compile(std::string(100000, 'X')), 17);
  // A name split into letters doubles the text.
  EXPECT_EQ(interp.Compile(std::string(4000, 'A')), 17);
  // 4999 characters compile in the next test, so 3000 aren't refused for the length as typed.
  EXPECT_EQ(interp.Compile(std::string(3000, '\xB2')), 17);
}

// X inside `depth` pairs of brackets.
std::string Bracketed(std::size_t depth) {
  std::string text(depth, '(');
  text += 'X';
  text.append(depth, ')');
  return text;
}

TEST_F(CompilerTest, DeepNestingCompilesOrFailsCleanly) {
  // 2499 pairs and the X make 4999 characters. Brackets add no nodes to the tree.
  EXPECT_EQ(Compile(Bracketed(2499)), "X");
  EXPECT_EQ(interp.Compile(Bracketed(5000)), 17);

  std::string minus(4998, '-');
  ASSERT_EQ(interp.Compile(minus + "X"), 0);
  // Each minus is a product node over the next, and the leaf counts as one: 4998 + 1. Nothing
  // folds here, since X isn't a number.
  EXPECT_EQ(ExprNode::Depth(interp.currentTree.get()), 4999u);

  std::string sines;
  for (int i = 0; i < 900; ++i) sines += "SIN(";
  ASSERT_EQ(interp.Compile(sines + "X" + std::string(900, ')')), 0);
  EXPECT_EQ(ExprNode::Depth(interp.currentTree.get()), 901u);

  std::string powers = "X";
  for (int i = 0; i < 2400; ++i) powers += "^X";
  ASSERT_EQ(interp.Compile(powers), 0);
  // Powers nest to the right, so 2400 of them stand above the last X.
  EXPECT_EQ(ExprNode::Depth(interp.currentTree.get()), 2401u);
}

TEST_F(CompilerTest, EveryByteAnywhereGivesTreeOrCode) {
  const std::string base = "SIN(X)+2";
  for (int b = 0; b < 256; ++b) {
    // Position base.size() appends, which makes nine places for each byte value. Byte 0 goes in as
    // an ordinary character, not as the end of the text.
    for (std::size_t pos = 0; pos <= base.size(); ++pos) {
      std::string text = base;
      text.insert(pos, 1, static_cast<char>(b));
      const std::uint16_t code = interp.Compile(text);
      if (code == 0)
        EXPECT_NE(interp.currentTree, nullptr);
      else
        EXPECT_EQ(interp.currentTree, nullptr);
    }
  }
  // Op-code bytes typed by the user are not names.
  EXPECT_EQ(interp.Compile(std::string("\x8E(X)")), 1);
  EXPECT_EQ(interp.Compile(std::string("X\xDCN")), 1);
}

TEST_F(CompilerTest, CompileReplacesTheCurrentTree) {
  ASSERT_EQ(interp.Compile("X+1"), 0);
  // Moving the tree out makes the caller its owner, so later compiles neither free nor change it.
  ExprPtr mine = std::move(interp.currentTree);
  ASSERT_EQ(interp.Compile("Y"), 0);
  EXPECT_EQ(TreeToText(mine.get()), "+(X,1)");
  EXPECT_EQ(interp.Compile("Y+"), 6);
  EXPECT_EQ(interp.currentTree, nullptr);
}

}  // namespace

namespace {

// What the compiled shapes mean, checked through the evaluator.
TEST(CompiledValueTest, EdgeCasesEvaluateAsWritten) {
  struct Row {
    const char* formula;
    long double x;
    long double expected;
  };
  // Formulas without X carry a dummy 0. ABS(3,4) is the length of the vector (3,4) and ARG(1,1)
  // the angle of (1,1), pi/4, in both modes.
  const Row rows[] = {
      {"-2^2", 0, -4},
      {"2^-1", 0, 0.5L},
      {"2X^2", 3, 18},
      {"ABS(3,4)", 0, 5},
      {"LOG(2,8)", 0, 3},
      {"ARG(1,1)", 0, 3.141592653589793L / 4},
      {"1E5", 0, 5 * std::exp(1.0L)},
      {"MAX(1+2,3)", 0, 3},
      {"X!!", 3, 720},
      {"CHI(0,1,X)", 0.5L, 1},
      {"CHI(0,1,X)", 2, 0},
  };
  // Each of the four mode pairs gets a new interpreter and must give the same values.
  for (bool complexMode : {false, true}) {
    for (bool simplify : {false, true}) {
      TInterpreter in;
      in.complexMode = complexMode;
      in.BuildNameTables();
      in.simplifyFlag = simplify;
      for (const Row& r : rows) {
        ASSERT_EQ(in.Compile(r.formula), 0) << r.formula;
        long double y = 0;
        ASSERT_TRUE(in.EvalAt(in.currentTree.get(), VarTable::SlotX, r.x, y)) << r.formula;
        // The tolerance is relative above 1 and absolute below: 7.2e-11 for 720, 1e-13 for 0.
        EXPECT_NEAR(static_cast<double>(y), static_cast<double>(r.expected),
                    1e-13 * std::max(1.0, std::fabs(static_cast<double>(r.expected))))
            << r.formula << (complexMode ? " complex" : " real") << (simplify ? " simplified" : "");
      }
    }
  }
}

}  // namespace
