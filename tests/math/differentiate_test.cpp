// Symbolic derivatives, checked against central differences of the formula
// itself, and the volume-of-revolution integrands.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "math/Constants.h"
#include "math/TInterpreter.h"
#include "math/TreePrinter.h"

namespace {

constexpr int SlotX = VarTable::SlotX;

// The parameter is the simplifier switch, so each TEST_P runs once on raw trees and once on
// simplified ones. Expectations must therefore concern values and error codes, not the shape of a
// tree.
class DifferentiateTest : public ::testing::TestWithParam<bool> {
 protected:
  DifferentiateTest() { interp.simplifyFlag = GetParam(); }

  // Compiles a formula and hands its tree to the caller. The flag is written back after Compile,
  // so that Differentiate runs under the test's parameter whatever Compile left there. Moving the
  // tree out of the interpreter lets a test hold several trees at once, since a later Compile has
  // no hold on them.
  ExprPtr Tree(const std::string& formula) {
    const bool simplify = interp.simplifyFlag;
    EXPECT_EQ(interp.Compile(formula), 0) << formula;
    interp.simplifyFlag = simplify;
    return std::move(interp.currentTree);
  }

  // Evaluates at X = x and returns the real part. On failure it returns false and leaves out as it
  // was, so callers preset out with a value that suits their check.
  bool At(ExprNode* t, long double x, long double& out) {
    interp.SetVariable(SlotX, x);
    if (!interp.Evaluate(t)) return false;
    out = t->value.re;
    return true;
  }

  TInterpreter interp;
};

// The points must keep clear of jumps and kinks, because the test also evaluates slightly to
// either side. MAX(X^2,2-X), for instance, changes pieces at X = -2 and X = 1, and none of its
// points lies there.
struct DerivativeCase {
  const char* formula;
  long double points[3];
};

// Every op code with a rule, at points where formula and derivative exist.
const DerivativeCase kTable[] = {
    {"X^3", {-1.5L, 0.3L, 2.0L}},
    {"X^(-2)", {-1.5L, 0.3L, 2.0L}},
    {"X^0.5", {0.3L, 1.7L, 4.0L}},
    {"X^X", {0.3L, 1.1L, 2.5L}},
    {"2^X", {-1.5L, 0.3L, 2.0L}},
    {"X^2*SIN(X)", {-1.5L, 0.3L, 2.0L}},
    {"(X+1)/(X^2+1)", {-1.5L, 0.3L, 2.0L}},
    {"3-X/2+X", {-1.5L, 0.3L, 2.0L}},
    {"SIN(X)", {-1.5L, 0.3L, 2.0L}},
    {"COS(2X)", {-1.5L, 0.3L, 2.0L}},
    {"TAN(X)", {-1.2L, 0.3L, 1.0L}},
    {"SEC(X)", {-1.2L, 0.3L, 1.0L}},
    {"CSC(X)", {-1.2L, 0.3L, 2.0L}},
    {"COT(X)", {-1.2L, 0.3L, 2.0L}},
    {"SINH(X)", {-1.5L, 0.3L, 2.0L}},
    {"COSH(X)", {-1.5L, 0.3L, 2.0L}},
    {"TANH(X)", {-1.5L, 0.3L, 2.0L}},
    {"SECH(X)", {-1.5L, 0.3L, 2.0L}},
    {"COTH(X)", {-1.5L, 0.3L, 2.0L}},
    {"CSCH(X)", {-1.5L, 0.3L, 2.0L}},
    {"EXP(X^2)", {-1.5L, 0.3L, 2.0L}},
    {"LN(X^2+1)", {-1.5L, 0.3L, 2.0L}},
    {"LOG(X)", {0.3L, 1.7L, 4.0L}},
    {"LG(2,X)", {0.3L, 1.7L, 4.0L}},
    {"SQRT(X)", {0.3L, 1.7L, 4.0L}},
    {"ROOT(3,X)", {0.3L, 1.7L, 4.0L}},
    {"POWER(4,X)", {-1.5L, 0.3L, 2.0L}},
    {"5*POWER(3,X)", {-1.5L, 0.3L, 2.0L}},
    {"ARCTAN(X)", {-1.5L, 0.3L, 2.0L}},
    {"ARCCOT(X)", {-1.5L, 0.3L, 2.0L}},
    {"ARCSIN(X/2)", {-1.5L, 0.3L, 1.0L}},
    {"ARCCOS(X/2)", {-1.5L, 0.3L, 1.0L}},
    {"ARCSEC(X+2)", {-0.5L, 0.3L, 2.0L}},
    {"ARGSINH(X)", {-1.5L, 0.3L, 2.0L}},
    {"ARGCOSH(X+2)", {-0.5L, 0.3L, 2.0L}},
    {"ARGTANH(X/3)", {-1.5L, 0.3L, 2.0L}},
    {"ARGCOTH(X+2)", {-0.5L, 0.3L, 2.0L}},
    {"ABS(X-1)", {-1.5L, 0.3L, 2.0L}},
    {"ABS(X,2X+1)", {-1.5L, 0.3L, 2.0L}},
    {"ARG(X,X^2+1)", {-1.5L, 0.3L, 2.0L}},
    {"ERF(X)", {-1.5L, 0.3L, 2.0L}},
    {"GAUSS(X)", {-1.5L, 0.3L, 2.0L}},
    {"MAX(X^2,2-X)", {-1.5L, 0.3L, 2.0L}},
    {"MIN(X^2,2-X)", {-1.5L, 0.3L, 2.0L}},
    {"IFPOS(X^2|X-0.5,X^3)", {-1.5L, 0.3L, 2.0L}},
    {"JOINX(X^2|1,3X)", {-1.5L, 0.3L, 2.0L}},
    {"SUM(N*X^N,N,1,4)", {-1.5L, 0.3L, 2.0L}},
    {"PROD(X+N,N,1,3)", {-0.5L, 0.3L, 2.0L}},
    {"ITER(3,X*X-1)", {-1.5L, 0.3L, 1.1L}},
    {"ITER(2,SIN(X)+X)", {-1.5L, 0.3L, 2.0L}},
    {"MOD(X,3)*X", {-1.5L, 0.3L, 2.0L}},
    {"MOD(X^2,X+3)", {-1.5L, 0.3L, 2.0L}},
    {"FRAC(X)+X^2", {-1.5L, 0.3L, 2.5L}},
    {"FLOOR(X)+CEIL(X)+SGN(X)+HVS(X)+INT(X)+X", {-1.5L, 0.3L, 2.5L}},
    {"SIN(COS(TAN(X)))", {-1.2L, 0.3L, 1.0L}},
};

// For X^3 at 2 the quotient is 12 + h^2, so with h = 1e-6 the method's own error is about 1e-12.
// The tolerance of 1e-7 is absolute for slopes up to 1 and relative above that, here 1.2e-6. A
// much smaller h would lose digits to cancellation in fp - fm.
TEST_P(DifferentiateTest, DerivativeMatchesCentralDifferences) {
  constexpr long double h = 1e-6L;
  for (const DerivativeCase& c : kTable) {
    ExprPtr f = Tree(c.formula);
    ExprPtr d;
    ASSERT_TRUE(interp.Differentiate(f.get(), OpVarX, d)) << c.formula << " error " << interp.diffError;
    ASSERT_NE(d, nullptr);
    for (long double x : c.points) {
      long double fp = 0, fm = 0, dv = 0;
      // The source tree is evaluated after it was differentiated, so this also fails if
      // Differentiate damages or consumes its input.
      ASSERT_TRUE(At(f.get(), x + h, fp) && At(f.get(), x - h, fm)) << c.formula;
      ASSERT_TRUE(At(d.get(), x, dv)) << c.formula << " at " << static_cast<double>(x) << ": " << TreeToText(d.get());
      const long double expected = (fp - fm) / (2 * h);
      EXPECT_NEAR(static_cast<double>(dv), static_cast<double>(expected),
                  1e-7 * std::max(1.0, std::fabs(static_cast<double>(expected))))
          << c.formula << " at " << static_cast<double>(x) << ": " << TreeToText(d.get());
    }
  }
}

TEST_P(DifferentiateTest, ResultSharesNothingWithItsSource) {
  ExprPtr f = Tree("SIN(X)*EXP(X)");
  ExprPtr d;
  ASSERT_TRUE(interp.Differentiate(f.get(), OpVarX, d));
  // The source is freed before the derivative is evaluated, so any node still shared would be read
  // after its release. At X = 0 the expected value is cos(0)e^0 + sin(0)e^0 = 1.
  ExprNode::FreeTree(f);
  long double v = 0;
  ASSERT_TRUE(At(d.get(), 0.0L, v));
  EXPECT_NEAR(static_cast<double>(v), 1.0, 1e-15);
  EXPECT_EQ(interp.diffLetter, OpVarX);
}

// A subtree without the letter counts as a constant even if its function has no rule, as FACT(A)
// shows. The index of a SUM is bound, so differentiating by N gives 0, while by X the terms give 1
// + 2 + 3 = 6. INT and GCD have derivative 0 even at the whole number X = 2, where FLOOR's
// derivative would fail.
TEST_P(DifferentiateTest, LeavesAndOtherLetters) {
  struct Case {
    const char* formula;
    std::uint16_t letter;
    long double value;
  };
  const Case cases[] = {
      {"X", OpVarX, 1},
      {"Y", OpVarX, 0},
      {"7", OpVarX, 0},
      {"A*X^2", OpVarA, 4},
      {"FACT(A)+X", OpVarX, 1},
      {"SUM(N*X,N,1,3)", OpVarN, 0},
      {"SUM(N*X,N,1,3)", OpVarX, 6},
      {"INT(X)", OpVarX, 0},
      {"GCD(X,6)", OpVarX, 0},
  };
  for (const Case& c : cases) {
    ExprPtr f = Tree(c.formula);
    ExprPtr d;
    ASSERT_TRUE(interp.Differentiate(f.get(), c.letter, d)) << c.formula;
    // Slots are counted from the letter '@'. A is needed only when the derivative is evaluated, so
    // it can be set after differentiating.
    interp.SetVariable(OpVarA - OpVarAt, 1.0L);
    // Starts at -1, which no case expects, so a value that was never written cannot pass for a
    // derivative of 0.
    long double v = -1;
    ASSERT_TRUE(At(d.get(), 2.0L, v)) << c.formula;
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.value), 1e-15) << c.formula;
  }
}

// In POWER(X,2) and ROOT(X,8) the letter sits in the first argument, which has no rule; POWER(4,X)
// and ROOT(3,X) in the table above do have one.
TEST_P(DifferentiateTest, NoClosedFormIsReportedNotFaked) {
  for (const char* formula : {"FACT(X)", "GAMMA(X)", "BINOM(X,2)", "ZETA(X)", "POWER(X,2)", "ROOT(X,8)"}) {
    ExprPtr f = Tree(formula);
    // The result starts as a real tree, to show that a failed call clears it and does not leave an
    // old derivative behind.
    ExprPtr d = ExprNode::MakeConstant(5.0L);
    EXPECT_FALSE(interp.Differentiate(f.get(), OpVarX, d)) << formula;
    EXPECT_EQ(interp.diffError, TInterpreter::DiffNoClosedForm) << formula;
    EXPECT_EQ(d, nullptr) << formula;
  }
  // Only the letters '@' and A..Z are variables to differentiate by.
  ExprPtr x = Tree("X");
  ExprPtr by;
  EXPECT_FALSE(interp.Differentiate(x.get(), 0, by));
  EXPECT_FALSE(interp.Differentiate(x.get(), OpSin, by));
  EXPECT_EQ(interp.diffError, TInterpreter::EvalOutOfRange);
  // "This value, or that one where it fails" has no derivative of its own.
  ExprPtr either = ExprNode::MakeNode(OpEither, ExprNode::MakeLeaf(OpVarX), ExprNode::MakeConstant(1.0L));
  ExprPtr none;
  EXPECT_FALSE(interp.Differentiate(either.get(), OpVarX, none));
  EXPECT_EQ(interp.diffError, TInterpreter::DiffNoClosedForm);
  // Iterating X while differentiating by a parameter of the body.
  ExprPtr f = Tree("ITER(3,A*X)");
  ExprPtr d;
  EXPECT_FALSE(interp.Differentiate(f.get(), OpVarA, d));
  EXPECT_EQ(interp.diffError, TInterpreter::DiffNoClosedForm);
}

// Differentiate itself succeeds for these formulas; the failure comes only when the derivative is
// evaluated on a jump. FRAC has slope 1 at 1.5 and no value at 2. MAX(X,2-X) takes the slope of
// the larger piece: 1 at 1.5, -1 at 0.5. ITER(3,X*X) is X^8, with slope 8 * 2^7 = 1024 at X = 2.
TEST_P(DifferentiateTest, StepFunctionsFailAtTheirJumps) {
  struct Case {
    const char* formula;
    long double x;
    bool ok;
    long double value;
  };
  const Case cases[] = {
      {"FRAC(X)", 1.5L, true, 1},        {"FRAC(X)", 2.0L, false, 0},   {"FLOOR(X)", 0.5L, true, 0},
      {"FLOOR(X)", 1.0L, false, 0},      {"MOD(X,3)", 1.3L, true, 1},   {"MOD(X,3)", 3.0L, false, 0},
      {"MOD(X,3)", 0.0L, false, 0},      {"MAX(X,2-X)", 1.5L, true, 1}, {"MAX(X,2-X)", 0.5L, true, -1},
      {"ITER(3,X*X)", 2.0L, true, 1024},
  };
  for (const Case& c : cases) {
    ExprPtr f = Tree(c.formula);
    ExprPtr d;
    ASSERT_TRUE(interp.Differentiate(f.get(), OpVarX, d)) << c.formula;
    long double v = 0;
    EXPECT_EQ(At(d.get(), c.x, v), c.ok) << c.formula << " at " << static_cast<double>(c.x);
    if (c.ok) {
      EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.value), 1e-12) << c.formula;
    }
  }
}

TEST_P(DifferentiateTest, SecondDerivativesOfTheInternalCodes) {
  // MAX's derivative node differentiates piece by piece again.
  ExprPtr f = Tree("MAX(X^3,2-X)");
  ExprPtr d, dd;
  ASSERT_TRUE(interp.Differentiate(f.get(), OpVarX, d));
  ASSERT_TRUE(interp.Differentiate(d.get(), OpVarX, dd));
  long double v = 0;
  // At X = 2 the pieces are 8 and 0, so X^3 is the one in force and its second derivative 6X gives
  // 12.
  ASSERT_TRUE(At(dd.get(), 2.0L, v));
  EXPECT_NEAR(static_cast<double>(v), 12.0, 1e-12);
  // An iteration's derivative has no closed form of its own.
  ExprPtr g = Tree("ITER(2,X*X)");
  ASSERT_TRUE(interp.Differentiate(g.get(), OpVarX, d));
  EXPECT_FALSE(interp.Differentiate(d.get(), OpVarX, dd));
  EXPECT_EQ(interp.diffError, TInterpreter::DiffNoClosedForm);
}

// By the chain rule the first derivative is a product of 500 cosines, one for each nesting level
// and each with its own inner chain. Its size grows with the square of the depth, and that of the
// second derivative with about the cube. The first must still fit, while the second has to end
// with an error and no tree.
TEST_P(DifferentiateTest, HugeDerivativesStopAtTheLimit) {
  std::string nested = "X";
  for (int i = 0; i < 500; ++i) nested = "SIN(" + nested + ")";
  ExprPtr f = Tree(nested);
  ExprPtr d, dd;
  ASSERT_TRUE(interp.Differentiate(f.get(), OpVarX, d));
  EXPECT_FALSE(interp.Differentiate(d.get(), OpVarX, dd));
  EXPECT_EQ(interp.diffError, TInterpreter::EvalOutOfRange);
  EXPECT_EQ(dd, nullptr);
}

// IsConstantLeaf depends on diffLetter and complexMode, which are set by hand here because no
// Differentiate call precedes it. In complex mode Z varies with X, yet it stays constant with
// respect to A.
TEST_P(DifferentiateTest, ConstantLeavesDependOnTheLetter) {
  interp.diffLetter = OpVarX;
  EXPECT_TRUE(interp.IsConstantLeaf(OpConst));
  EXPECT_TRUE(interp.IsConstantLeaf(OpVarY));
  EXPECT_TRUE(interp.IsConstantLeaf(OpVarZ));
  EXPECT_FALSE(interp.IsConstantLeaf(OpVarX));
  EXPECT_FALSE(interp.IsConstantLeaf(OpSin));
  interp.complexMode = true;
  EXPECT_FALSE(interp.IsConstantLeaf(OpVarZ));
  interp.diffLetter = OpVarA;
  EXPECT_TRUE(interp.IsConstantLeaf(OpVarZ));
}

// Bool() supplies false and true, which gives the two runs of each test.
INSTANTIATE_TEST_SUITE_P(SimplifyOnAndOff, DifferentiateTest, ::testing::Bool());

// The mode is switched first and the name tables are rebuilt after it, before the first Compile,
// so that formulas are read with the names of complex mode.
class ComplexDifferentiateTest : public ::testing::Test {
 protected:
  ComplexDifferentiateTest() {
    interp.complexMode = true;
    interp.BuildNameTables();
  }

  // Uses EXPECT because the ASSERT macros need a function returning void. If no derivative was
  // made, the result is zero instead of a null dereference. X and Y have no values of their own
  // here: they are the parts of Z, so setting the Z slot fixes the point.
  ComplexLd DerivativeAt(const char* formula, std::uint16_t letter, ComplexLd z) {
    EXPECT_EQ(interp.Compile(formula), 0) << formula;
    ExprPtr f = std::move(interp.currentTree);
    ExprPtr d;
    EXPECT_TRUE(interp.Differentiate(f.get(), letter, d)) << formula;
    interp.vars[VarTable::SlotZ] = z;
    EXPECT_TRUE(interp.Evaluate(d.get())) << formula;
    return d ? d->value : ComplexLd{};
  }

  TInterpreter interp;
};

// With Z = X + iY, the derivative by X is 1 and the one by Y is i, at whatever point it is taken.
TEST_F(ComplexDifferentiateTest, ZDependsOnXAndY) {
  const ComplexLd dx = DerivativeAt("Z", OpVarX, {1, 1});
  EXPECT_EQ(dx.re, 1.0L);
  EXPECT_EQ(dx.im, 0.0L);
  const ComplexLd dy = DerivativeAt("Z", OpVarY, {1, 1});
  EXPECT_EQ(dy.re, 0.0L);
  EXPECT_EQ(dy.im, 1.0L);
}

TEST_F(ComplexDifferentiateTest, CisRealImaginaryAndModulus) {
  // d/dX CIS(Z) = i CIS(Z); at Z = 0 that is i.
  ComplexLd v = DerivativeAt("CIS(Z)", OpVarX, {0, 0});
  EXPECT_NEAR(static_cast<double>(v.re), 0.0, 1e-18);
  EXPECT_NEAR(static_cast<double>(v.im), 1.0, 1e-18);
  // IM(Z^2) = 2xy: its X derivative at (1, 3) is 2y = 6, a real number.
  v = DerivativeAt("IM(Z^2)", OpVarX, {1, 3});
  EXPECT_NEAR(static_cast<double>(v.re), 6.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(v.im), 0.0, 1e-15);
  // RE(Z^2) is x^2 - y^2, so its Y derivative at (1, 3) is -2y = -6.
  v = DerivativeAt("RE(Z^2)", OpVarY, {1, 3});
  EXPECT_NEAR(static_cast<double>(v.re), -6.0, 1e-15);
  // |Z| at (3, 4): d/dX = 3/5, d/dY = 4/5.
  v = DerivativeAt("ABS(Z)", OpVarX, {3, 4});
  EXPECT_NEAR(static_cast<double>(v.re), 0.6, 1e-15);
  v = DerivativeAt("ABS(Z)", OpVarY, {3, 4});
  EXPECT_NEAR(static_cast<double>(v.re), 0.8, 1e-15);
}

class VolumeIntegrandTest : public ::testing::Test {
 protected:
  ExprPtr Tree(const char* formula) {
    EXPECT_EQ(interp.Compile(formula), 0);
    return std::move(interp.currentTree);
  }
  // Takes a reference because the integrand's root is a node owned by the test, not a compiled
  // tree. A failed evaluation is reported, but the node's value is still returned.
  long double At(ExprNode& t, long double x) {
    interp.SetVariable(SlotX, x);
    EXPECT_TRUE(interp.Evaluate(&t));
    return t.value.re;
  }
  TInterpreter interp;
};

// A shell at distance X contributes 2 pi * X * height. The first case has height 1 - 0 at X = 1.5,
// hence 2 pi * 1.5. With the axis shifted by 2, f(X + 2) = 3 at X = 1, hence 2 pi * 1 * 3.
TEST_F(VolumeIntegrandTest, ShellsAboutAVerticalAxis) {
  const long double twoPi = 2 * DoublePi;
  ExprPtr one = Tree("1");
  ExprPtr zero = Tree("0");
  // Each build call below refills this one root. The source trees stay with the test, and zero is
  // used again by later calls, so building must not consume them.
  ExprNode out;
  interp.BuildVolumeIntegrand(out, one.get(), zero.get(), 0.0L, false);
  EXPECT_NEAR(static_cast<double>(At(out, 1.5L)), static_cast<double>(twoPi * 1.5L), 1e-15);

  // Shifted axis: f(X + s).
  ExprPtr f = Tree("X");
  interp.BuildVolumeIntegrand(out, f.get(), zero.get(), 2.0L, false);
  EXPECT_NEAR(static_cast<double>(At(out, 1.0L)), static_cast<double>(twoPi * 1.0L * 3.0L), 1e-14);

  // Two sides: heights 2 and 1 of the intervals [0,2] and [0,1] overlap by 1.
  ExprPtr g = Tree("1+X");
  interp.BuildVolumeIntegrand(out, g.get(), zero.get(), 0.0L, true);
  EXPECT_NEAR(static_cast<double>(At(out, 1.0L)), static_cast<double>(twoPi * 2.0L), 1e-14);
  // With the last argument true, the heights at X and at -X both count. At X = 1 the upper curve
  // gives 7 and 5 and the lower one 6 and 4, which makes two separate intervals of length 1 and a
  // total height of 2.
  ExprPtr low = Tree("5+X");
  ExprPtr high = Tree("6+X");
  // Disjoint sides: [6,7] and [4,5] count in full.
  interp.BuildVolumeIntegrand(out, high.get(), low.get(), 0.0L, true);
  EXPECT_NEAR(static_cast<double>(At(out, 1.0L)), static_cast<double>(twoPi * 2.0L), 1e-14);
}

// A washer's area is pi times the difference of the squared radii: 2 and 1 about y = 0 give pi *
// (4 - 1) = 3 pi.
TEST_F(VolumeIntegrandTest, WashersAboutAHorizontalLine) {
  ExprPtr two = Tree("2");
  ExprPtr one = Tree("1");
  ExprPtr minusOne = Tree("-1");
  ExprNode out;
  interp.BuildVolumeIntegrand2(out, two.get(), one.get(), 0.0L);
  EXPECT_NEAR(static_cast<double>(At(out, 0.0L)), static_cast<double>(3 * DoublePi), 1e-15);
  // The line y = 0 lies between the curves, so the section is a full disc of radius 1. Plainly
  // subtracting the squares would give 1 - 1 = 0 instead of pi.
  interp.BuildVolumeIntegrand2(out, one.get(), minusOne.get(), 0.0L);
  EXPECT_NEAR(static_cast<double>(At(out, 0.0L)), static_cast<double>(DoublePi), 1e-15);
  // About y = 3: radii 2 and 1 from below.
  interp.BuildVolumeIntegrand2(out, two.get(), one.get(), 3.0L);
  EXPECT_NEAR(static_cast<double>(At(out, 0.0L)), static_cast<double>(3 * DoublePi), 1e-15);
}

}  // namespace
