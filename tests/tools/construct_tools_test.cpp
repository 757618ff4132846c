// The construction tools: combinations of two records, reflected, rotated
// and translated copies, roulettes and evolutes, and the shading dialog.
// Results are checked by evaluating the new records' trees.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/Codepage.h"
#include "plot/ExmpKind.h"
#include "tool_test_window.h"
#include "tools/TCombineDlg.h"
#include "tools/TRoulDlg.h"
#include "tools/TShadeDlg.h"
#include "tools/TTransformDlg.h"

namespace {

// Builds new records from existing ones with the construction tools and checks them by value. Most
// tests add source records to a ToolWin, call the tool directly or through its dialog, and
// evaluate the trees of the appended record at points worked out by hand. New records go to the
// end of the inventory, so results are found at the source index plus one or at LastUsed().
// Refusals are checked twice over: the inventory must not grow, and the message log, cleared just
// before the action, must hold the expected text. The shading tests look at the window's list of
// regions instead of new records.
constexpr long double kPi = std::numbers::pi_v<long double>;

// Messages are kept in Windows-1252 and converted here, so they can be compared with the UTF-8
// literals of this source.
std::vector<std::string> Logged() {
  std::vector<std::string> out;
  for (const auto& m : platform::MessageLog::Take()) out.push_back(platform::Cp1252ToUtf8(m.text));
  return out;
}

// AtPoint sets T to x as well, so for a parametric record the argument x is the parameter t.
// Coefficients that depend on no variable are read at 0.
long double At(kvtest::ToolWin& w, int i, int slot, long double x, long double y = 0) {
  return w.AtPoint(i, slot, x, y);
}

// Record lists end in -1, so a single record still needs the terminator.
const std::vector<std::int16_t> kOne(std::int16_t i) { return {i, -1}; }

}  // namespace

// ------------------------------------------------------------ combinations

TEST(Combination, SumOfTwoExplicitCurvesTakesTheSecondsInterval) {
  kvtest::ToolWin w;
  const auto f = w.Add(kind::Explicit, {"", "x^2"}, 0, 1);
  const auto g = w.Add(kind::Explicit, {"", "x"}, 2, 3);
  const auto i = TCombineDlg::AddCombination(w, TCombineDlg::kCodeSum, f, g);
  ASSERT_EQ(i, g + 1);
  const ExmpRec& r = w.Example(i);
  EXPECT_EQ(r.kind, kind::Explicit);
  EXPECT_EQ(r.derivation, TCombineDlg::kCodeSum);
  EXPECT_EQ(r.parentA, f);
  EXPECT_EQ(r.parentB, g);
  // The parents' intervals, [0, 1] and [2, 3], do not overlap, so the result shows that the second
  // one is taken over rather than an intersection. At 2.5 the sum is x^2 + x = 6.25 + 2.5.
  EXPECT_EQ(r.domainLow.x, 2);
  EXPECT_EQ(r.domainHigh.x, 3);
  EXPECT_NEAR(static_cast<double>(At(w, i, TreeY, 2.5L)), 6.25 + 2.5, 1e-12);
}

TEST(Combination, EachOperationOfTwoExplicitCurves) {
  struct Case {
    std::uint16_t code;
    double expected;  // f = x + 1, g = sin(x) at x = 2
  };
  // At x = 2, f is 3 and g is sin(2). The expected values are computed in double while the trees
  // use long double, which is why the tolerance is 1e-12.
  const double s = std::sin(2.0);
  const Case cases[] = {
      {TCombineDlg::kCodeSum, 3 + s},
      {TCombineDlg::kCodeDifference, 3 - s},
      {TCombineDlg::kCodeProduct, 3 * s},
      {TCombineDlg::kCodeQuotient, 3 / s},
      {TCombineDlg::kCodePower, std::pow(3.0, s)},
      {TCombineDlg::kCodeCompose, std::sin(2.0) + 1},  // f(g(x))
  };
  for (const Case& c : cases) {
    // A fresh window for each code keeps f and g as the only parents and the result free of
    // earlier combinations.
    kvtest::ToolWin w;
    const auto f = w.Add(kind::Explicit, {"", "x+1"});
    const auto g = w.Add(kind::Explicit, {"", "sin(x)"});
    const auto i = TCombineDlg::AddCombination(w, c.code, f, g);
    ASSERT_GE(i, 0) << c.code;
    EXPECT_NEAR(static_cast<double>(At(w, i, TreeY, 2)), c.expected, 1e-12) << c.code;
  }
}

TEST(Combination, CompositionReachesInsideFunctionArguments) {
  kvtest::ToolWin w;
  const auto f = w.Add(kind::Explicit, {"", "exp(x)+x"});
  const auto g = w.Add(kind::Explicit, {"", "2x"});
  const auto i = TCombineDlg::AddCombination(w, TCombineDlg::kCodeCompose, f, g);
  ASSERT_GE(i, 0);
  // Both x's of exp(x)+x must become 2x: at 0.5 that gives exp(1) + 1. If the argument of exp were
  // missed, the value would be exp(0.5) + 1.
  EXPECT_NEAR(static_cast<double>(At(w, i, TreeY, 0.5L)), std::exp(1.0) + 1, 1e-12);
}

TEST(Combination, ProjectionAndPerpendicularPartOfTwoFields) {
  kvtest::ToolWin w;
  const auto f = w.Add(kind::Trajectory, {"1", "1"});
  const auto g = w.Add(kind::Trajectory, {"1", "0"});
  // The projection of (1, 1) on (1, 0) is ((1*1 + 1*0) / 1) * (1, 0) = (1, 0), and the
  // perpendicular part is what remains, (0, 1). The fields are constant, so the point they are
  // read at does not matter.
  const auto p = TCombineDlg::AddCombination(w, TCombineDlg::kCodeProjection, f, g);
  const auto q = TCombineDlg::AddCombination(w, TCombineDlg::kCodePerpendicular, f, g);
  ASSERT_GE(p, 0);
  ASSERT_GE(q, 0);
  EXPECT_NEAR(static_cast<double>(At(w, p, 0, 0.3L, 0.7L)), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(At(w, p, 1, 0.3L, 0.7L)), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(At(w, q, 0, 0.3L, 0.7L)), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(At(w, q, 1, 0.3L, 0.7L)), 1, 1e-15);
}

TEST(Combination, AMapOfAParametricCurveIsAParametricCurveOfBothParents) {
  kvtest::ToolWin w;
  const auto map = w.Add(kind::PlaneMap, {"x+y", "x*y"});
  const auto curve = w.Add(kind::Parametric, {"t", "2t"});
  const auto i = TCombineDlg::AddCombination(w, TCombineDlg::kCodeCompose, map, curve);
  ASSERT_GE(i, 0);
  EXPECT_EQ(w.Example(i).kind, kind::Parametric);
  EXPECT_EQ(w.Example(i).parentA, map);
  EXPECT_EQ(w.Example(i).parentB, curve);
  // At t = 1 the curve is at (1, 2), which the map takes to (1 + 2, 1 * 2) = (3, 2).
  EXPECT_NEAR(static_cast<double>(At(w, i, TreeX, 1)), 3, 1e-15);
  EXPECT_NEAR(static_cast<double>(At(w, i, TreeY, 1)), 2, 1e-15);
}

TEST(Combination, APlaneMapComposedWithItselfReadsBothOldCoordinates) {
  kvtest::ToolWin w;
  const auto f = w.Add(kind::PlaneMap, {"y", "x+1"});
  // The two coordinates have to be substituted at the same time. Replacing x by y first and then y
  // by x+1 would turn the second tree, x+1, into y+1 and then x+2, which is 4 at (2, 5) instead of
  // 6.
  const auto i = TCombineDlg::AddCombination(w, TCombineDlg::kCodeCompose, f, f);
  ASSERT_GE(i, 0);
  // f(f(x, y)) = f(y, x + 1) = (x + 1, y + 1)
  EXPECT_NEAR(static_cast<double>(At(w, i, TreeX, 2, 5)), 3, 1e-15);
  EXPECT_NEAR(static_cast<double>(At(w, i, TreeY, 2, 5)), 6, 1e-15);
}

TEST(Combination, AParentThatIsTheRecordItselfOrLaterIsRefused) {
  kvtest::ToolWin w;
  const auto f = w.Add(kind::Explicit, {"", "x^2"});
  const auto g = w.Add(kind::Explicit, {"", "x"});
  const auto i = TCombineDlg::AddCombination(w, TCombineDlg::kCodeSum, f, g);
  ASSERT_GE(i, 0);
  const long double before = At(w, i, TreeY, 3);
  // A parent must come before the record made from it, so both the record itself and the index
  // after it are refused.
  for (std::int16_t bad : {i, static_cast<std::int16_t>(i + 1)}) {
    w.Example(i).parentA = bad;
    // The refusal has to come before the old trees are touched, since the next check reads the
    // same value as before.
    EXPECT_FALSE(TCombineDlg::RecomputeCombination(w, i));
    EXPECT_EQ(At(w, i, TreeY, 3), before);  // the trees it had stay
  }
}

TEST(Combination, AFullInventoryAddsNothing) {
  kvtest::ToolWin w;
  const auto f = w.Add(kind::Explicit, {"", "x"});
  while (w.Inventory().HasRoom()) w.Add(kind::Explicit, {"", "1"});
  const auto last = w.Inventory().LastUsed();
  // Cleared after the inventory is filled, so only the refused combination can account for the
  // message.
  platform::MessageLog::Clear();
  EXPECT_EQ(TCombineDlg::AddCombination(w, TCombineDlg::kCodeSum, f, f), -1);
  EXPECT_EQ(w.Inventory().LastUsed(), last);
  EXPECT_EQ(Logged(), std::vector<std::string>{"no hay espacio"});
}

TEST(CombinationDialog, FieldButtonsReadProjectionUntilTheKindsDiffer) {
  kvtest::ToolWin w;
  w.Add(kind::Trajectory, {"1", "1"});
  w.Add(kind::Trajectory, {"1", "0"});
  w.Add(kind::Explicit, {"", "x"});
  TCombineDlg d(w, "COMBOS", nullptr, {201, 202, 203, 210, 211, 212, 401, 402, -1});
  ASSERT_TRUE(d.Create());
  ASSERT_TRUE(d.UserSelect(TComboDlg::kComboId, {0}));
  ASSERT_TRUE(d.UserSelect(T2ComboDlg::kCombo2Id, {1}));
  // For two fields the quotient and power buttons take on a second meaning, projection and
  // perpendicular part, and their captions say so. Composition keeps its caption but is disabled.
  EXPECT_EQ(d.GetText(TCombineDlg::kCmQuotient), "f proy g");
  EXPECT_EQ(d.GetText(TCombineDlg::kCmPower), "f perp g");
  EXPECT_EQ(d.GetText(TCombineDlg::kCmCompose), "f <-- g");
  EXPECT_TRUE(d.IsControlEnabled(TCombineDlg::kCmQuotient));
  EXPECT_FALSE(d.IsControlEnabled(TCombineDlg::kCmCompose));
  ASSERT_TRUE(d.Press(TCombineDlg::kCmQuotient));
  // The same button that divides curves must record the projection code here, not the quotient
  // code.
  EXPECT_EQ(w.Example(w.Inventory().LastUsed()).derivation, TCombineDlg::kCodeProjection);

  // A field and an explicit curve cannot be combined, so the captions return to the plain
  // operations and the buttons checked below are disabled.
  ASSERT_TRUE(d.UserSelect(T2ComboDlg::kCombo2Id, {2}));  // the explicit curve
  EXPECT_EQ(d.GetText(TCombineDlg::kCmQuotient), "f / g");
  EXPECT_EQ(d.GetText(TCombineDlg::kCmPower), "f ^ g");
  for (int id : {TCombineDlg::kCmSum, TCombineDlg::kCmQuotient, TCombineDlg::kCmCompose})
    EXPECT_FALSE(d.IsControlEnabled(id)) << id;
  d.DestroyWindow();
}

// f <-- g is offered for two records of a kind that composes, and for a
// mapping of a curve it carries; never the other way round.
TEST(CombinationDialog, ComposeIsOfferedForTheRecordsThatCompose) {
  // A pair reads as f of g. Note 401 with 203 is allowed but 203 with 401 is not, and two
  // different mappings, 401 of 402, do not compose.
  const struct {
    std::uint16_t f, g;
    bool composes;
  } kCases[] = {
      {201, 201, true},  {401, 401, true},  {402, 402, true},  {401, 203, true},  {402, 203, true},
      {202, 202, false}, {203, 203, false}, {210, 210, false}, {203, 401, false}, {401, 402, false},
      {401, 201, false}, {201, 202, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.f) + " of " + std::to_string(c.g));
    kvtest::ToolWin w;
    w.Add(c.f, {"x", "y"});
    w.Add(c.g, {"x", "y"});
    TCombineDlg d(w, "COMBOS", nullptr, {201, 202, 203, 210, 211, 212, 401, 402, -1});
    ASSERT_TRUE(d.Create());
    // f was added first and g second, so they stand at positions 0 and 1. Both are chosen
    // explicitly because the order of the pair decides the answer.
    ASSERT_TRUE(d.UserSelect(TComboDlg::kComboId, {0}));
    ASSERT_TRUE(d.UserSelect(T2ComboDlg::kCombo2Id, {1}));
    EXPECT_EQ(d.IsControlEnabled(TCombineDlg::kCmCompose), c.composes);
    d.DestroyWindow();
  }
}

TEST(CombinationDialog, ParametricCurvesNeitherDivideNorRaise) {
  kvtest::ToolWin w;
  w.Add(kind::Parametric, {"t", "t^2"});
  w.Add(kind::Parametric, {"t", "1"});
  TCombineDlg d(w, "COMBOS", nullptr, {201, 202, 203, 210, 211, 212, 401, 402, -1});
  ASSERT_TRUE(d.Create());
  // No selection is needed: the two lists start on the first and the last entry, which are the two
  // curves.
  EXPECT_TRUE(d.IsControlEnabled(TCombineDlg::kCmSum));
  EXPECT_FALSE(d.IsControlEnabled(TCombineDlg::kCmQuotient));
  EXPECT_FALSE(d.IsControlEnabled(TCombineDlg::kCmPower));
  d.DestroyWindow();
}

// ------------------------------------------------------------ reflections and rotations

TEST(Reflection, ExplicitCurveInTheYAxisMirrorsItsInterval) {
  kvtest::ToolWin w;
  const auto s = w.Add(kind::Explicit, {"", "x^2"}, 1, 2);
  w.ApplyTransform(kOne(s), TPlotAWin::kCodeReflectY, "", "", "");
  ASSERT_EQ(w.Inventory().LastUsed(), s + 1);
  const ExmpRec& r = w.Example(s + 1);
  EXPECT_EQ(r.kind, kind::Explicit);
  // The interval [1, 2] changes sign and its ends change places, giving [-2, -1]. Without the swap
  // the low end would lie above the high end. The copy at -1.5 is the source at 1.5, so 2.25.
  EXPECT_EQ(r.domainLow.x, -2);
  EXPECT_EQ(r.domainHigh.x, -1);
  EXPECT_NEAR(static_cast<double>(At(w, s + 1, TreeY, -1.5L)), 2.25, 1e-15);
}

TEST(Reflection, ExplicitCurveStaysExplicitInTheXAxisAndTurnsParametricInXEqualsY) {
  kvtest::ToolWin w;
  const auto s = w.Add(kind::Explicit, {"", "x^2"});
  w.ApplyTransform(kOne(s), TPlotAWin::kCodeReflectX, "", "", "");
  w.ApplyTransform(kOne(s), TPlotAWin::kCodeReflectDiagonal, "", "", "");
  // Both copies are made from the source s, not one from the other, and follow it in the order of
  // the calls.
  ASSERT_EQ(w.Inventory().LastUsed(), s + 2);
  EXPECT_EQ(w.Example(s + 1).kind, kind::Explicit);
  EXPECT_NEAR(static_cast<double>(At(w, s + 1, TreeY, 3)), -9, 1e-15);
  // Swapping the coordinates of (t, t^2) gives (t^2, t), which has two y values for one x and so
  // cannot stay explicit. At t = 3 the point is (9, 3).
  EXPECT_EQ(w.Example(s + 2).kind, kind::Parametric);
  EXPECT_NEAR(static_cast<double>(At(w, s + 2, TreeX, 3)), 9, 1e-15);
  EXPECT_NEAR(static_cast<double>(At(w, s + 2, TreeY, 3)), 3, 1e-15);
}

TEST(Reflection, LineCoefficients) {
  struct Case {
    int code;
    const char *a, *b, *c;
    long double A, B, C;
  };
  const Case cases[] = {
      {TPlotAWin::kCodeReflectX, "", "", "", 1, -2, 3},       {TPlotAWin::kCodeReflectLine, "0", "1", "0", 1, -2, 3},
      {TPlotAWin::kCodeReflectY, "", "", "", -1, 2, 3},       {TPlotAWin::kCodeReflectDiagonal, "", "", "", 2, 1, 3},
      {TPlotAWin::kCodeReflectLine, "1", "0", "1", -1, 2, 1},  // in x = 1: (3, 0), (1, 1) -> (-1, 0), (1, 1)
  };
  for (const Case& c : cases) {
    kvtest::ToolWin w;
    // The three texts are A, B and C of A x + B y = C, here x + 2y = 3. The mirror given by texts
    // uses the same form, so "0", "1", "0" is the x-axis and must agree with the first case.
    const auto s = w.Add(kind::Line, {"1", "2", "3"});
    w.ApplyTransform(kOne(s), c.code, c.a, c.b, c.c);
    ASSERT_EQ(w.Inventory().LastUsed(), s + 1) << c.code;
    // Compares the coefficients themselves, not their ratios, so a change that multiplied the
    // whole equation by -1 would fail although the line stayed the same.
    EXPECT_NEAR(static_cast<double>(At(w, s + 1, 0, 0)), static_cast<double>(c.A), 1e-15) << c.code;
    EXPECT_NEAR(static_cast<double>(At(w, s + 1, 1, 0)), static_cast<double>(c.B), 1e-15) << c.code;
    EXPECT_NEAR(static_cast<double>(At(w, s + 1, 2, 0)), static_cast<double>(c.C), 1e-15) << c.code;
  }
}

TEST(Rotation, LineAboutACentreOffTheOrigin) {
  kvtest::ToolWin w;
  const auto s = w.Add(kind::Line, {"1", "0", "0"});  // x = 0
  // The texts are the angle and then the centre's x and y.
  w.ApplyTransform(kOne(s), TPlotAWin::kCodeHalfTurn, "pi", "1", "0");
  const auto i = s + 1;
  ASSERT_EQ(w.Inventory().LastUsed(), i);
  // The half-turn about (1, 0) takes x = 0 to x = 2.
  const long double A = At(w, i, 0, 0), C = At(w, i, 2, 0);
  // Any multiple of the coefficients describes the same line, so only C / A is checked: the line A
  // x = C is x = 2.
  EXPECT_NEAR(static_cast<double>(C / A), 2, 1e-15);
  EXPECT_NEAR(static_cast<double>(At(w, i, 1, 0)), 0, 1e-15);
}

TEST(Reflection, FieldsTurnTheirVectorsAndSlopes) {
  struct Case {
    std::uint16_t kind;
    std::initializer_list<std::string> texts;
    int code;
    const char *a, *b, *c;
    long double x, y;              // where the copy is read
    long double expect0, expect1;  // trees 0 and 1, or the slope in tree 2
  };
  const Case cases[] = {
      // dy/dx = 1 in the x-axis has slope -1.
      {kind::SlopeField, {"", "", "1"}, TPlotAWin::kCodeReflectX, "", "", "", 0.3L, 0.4L, -1, 0},
      // The field (1, 0) in the line x = 1 is (-1, 0).
      {kind::Trajectory, {"1", "0"}, TPlotAWin::kCodeReflectLine, "1", "0", "1", 0.3L, 0.7L, -1, 0},
      // (1, 0) turned by pi/2 about 0 is (0, 1).
      {kind::Trajectory, {"1", "0"}, TPlotAWin::kCodeRotate, "pi/2", "0", "0", 0.3L, 0.7L, 0, 1},
      // (x, 0) in x = 1, read at (0.5, 0): the source at (1.5, 0) is (1.5, 0).
      {kind::Trajectory, {"x", "0"}, TPlotAWin::kCodeReflectLine, "1", "0", "1", 0.5L, 0, -1.5L, 0},
      // (x, 0) turned by pi/2 about (1, 0), read at (1, 2): the source at (3, 0).
      {kind::Trajectory, {"x", "0"}, TPlotAWin::kCodeRotate, "pi/2", "1", "0", 1, 2, 0, 3},
      // A slope of 0 turned by pi/4 is 1, read where the source is y = x.
      {kind::SlopeField, {"", "", "y-x"}, TPlotAWin::kCodeRotate, "pi/4", "0", "0", 0, 1, 1, 0},
  };
  // Each copy is read at a point P by finding the source point that lands on P and then turning
  // the vector found there. In the last case (0, 1) comes from (0.707, 0.707), where y - x = 0;
  // the slope 0 turned by pi/4 becomes tan(pi/4) = 1.
  for (const Case& c : cases) {
    kvtest::ToolWin w;
    const auto s = w.Add(c.kind, c.texts);
    w.ApplyTransform(kOne(s), c.code, c.a, c.b, c.c);
    ASSERT_EQ(w.Inventory().LastUsed(), s + 1) << c.code;
    // A slope field has its single expression in tree Z, so expect1 is not looked at for it and is
    // just 0 in the table.
    if (c.kind == kind::SlopeField) {
      EXPECT_NEAR(static_cast<double>(At(w, s + 1, TreeZ, c.x, c.y)), static_cast<double>(c.expect0), 1e-15) << c.code;
    } else {
      EXPECT_NEAR(static_cast<double>(At(w, s + 1, 0, c.x, c.y)), static_cast<double>(c.expect0), 1e-15) << c.code;
      EXPECT_NEAR(static_cast<double>(At(w, s + 1, 1, c.x, c.y)), static_cast<double>(c.expect1), 1e-15) << c.code;
    }
  }
}

TEST(Rotation, ImplicitCurveIsReadAtTheInverseAngle) {
  kvtest::ToolWin w;
  const auto s = w.Add(kind::Implicit, {"", "", "x^2+4y^2-4"});
  w.ApplyTransform(kOne(s), TPlotAWin::kCodeRotate, "pi/2", "0", "0");
  ASSERT_EQ(w.Inventory().LastUsed(), s + 1);
  // (2, 0) turned by pi/2 is (0, 2): on the copy; (2, 0) is not.
  EXPECT_NEAR(static_cast<double>(At(w, s + 1, TreeZ, 0, 2)), 0, 1e-15);
  // Turning (2, 0) back by pi/2 gives (0, -2), where x^2 + 4y^2 - 4 = 12, well away from the
  // curve. A copy turned the wrong way is not what this pair tells apart, since the ellipse is
  // symmetric about the origin.
  EXPECT_GT(std::fabs(static_cast<double>(At(w, s + 1, TreeZ, 2, 0))), 1);
  EXPECT_NE(w.Example(s + 1).flags[7], 0);  // traced anew
}

TEST(Rotation, HalfTurnOfAnExplicitCurveStaysExplicit) {
  kvtest::ToolWin w;
  const auto s = w.Add(kind::Explicit, {"", "x^2"});
  kvtest::ToolWin* pw = &w;
  TRotaDlg d(*pw, "ROTATE", nullptr, {201, 202, 203, 204, 205, 208, 209, 210, 211, 212, -1});
  ASSERT_TRUE(d.Create());
  // This angle does not reach the copy: the record is expected to hold "pi" instead. Only a
  // half-turn keeps this curve explicit, and the centre (1, 2) is what the other two fields
  // supply.
  ASSERT_TRUE(d.UserSetText(TTransformDlg::kEditA, "pi/7"));
  ASSERT_TRUE(d.UserSetText(TTransformDlg::kEditB, "1"));
  ASSERT_TRUE(d.UserSetText(TTransformDlg::kEditC, "2"));
  ASSERT_TRUE(d.Press(TTransformDlg::kCmApply));
  ASSERT_EQ(w.Inventory().LastUsed(), s + 1);
  const ExmpRec& r = w.Example(s + 1);
  EXPECT_EQ(r.text[TextX], "pi");
  EXPECT_EQ(r.kind, kind::Explicit);
  // y = 2k - f(2h - x) = 4 - (2 - x)^2
  EXPECT_NEAR(static_cast<double>(At(w, s + 1, TreeY, 5)), 4 - 9, 1e-15);
  d.DestroyWindow();
}

TEST(Rotation, ParametricCurveByAnAngleAboutACentre) {
  kvtest::ToolWin w;
  const auto s = w.Add(kind::Parametric, {"t", "0"});
  w.ApplyTransform(kOne(s), TPlotAWin::kCodeRotate, "pi/2", "1", "1");
  ASSERT_EQ(w.Inventory().LastUsed(), s + 1);
  // (3, 0) about (1, 1) by pi/2: (1, 1) + R(2, -1) = (2, 3).
  EXPECT_NEAR(static_cast<double>(At(w, s + 1, TreeX, 3)), 2, 1e-15);
  EXPECT_NEAR(static_cast<double>(At(w, s + 1, TreeY, 3)), 3, 1e-15);
}

TEST(Reflection, ParameterTextsThatDoNotCompileKeepNothing) {
  kvtest::ToolWin w;
  const auto s = w.Add(kind::Explicit, {"", "x"});
  platform::MessageLog::Clear();
  w.ApplyTransform(kOne(s), TPlotAWin::kCodeReflectLine, "1+", "1", "0");
  EXPECT_EQ(w.Inventory().LastUsed(), s);
  // Exactly one message is expected, and the record count above shows that no half-made copy is
  // left behind.
  EXPECT_EQ(Logged(), std::vector<std::string>{"no entiendo"});
}

TEST(ReflectDialog, AGroupGetsItsCopiesThenOneMirrorLineAndEraseTakesThemBack) {
  kvtest::ToolWin w;
  const auto a = w.Add(kind::Explicit, {"", "x"});
  const auto b = w.Add(kind::Explicit, {"", "x^2"});
  const auto c = w.Add(kind::Parametric, {"t", "t^3"});
  // Marks all three records, so one Apply works on the whole group rather than on the chosen curve
  // alone.
  for (auto i : {a, b, c}) w.Inventory().Mark(i) = 1;
  TReflDlg d(w, "REFLECT", nullptr, {201, 202, 203, 204, 205, 208, 209, 210, 211, 212, -1});
  ASSERT_TRUE(d.Create());
  ASSERT_TRUE(d.UserSelect(TComboDlg::kComboId, {1}));  // b
  EXPECT_FALSE(d.IsControlEnabled(TTransformDlg::kCmErase));
  ASSERT_TRUE(d.UserSetCheck(TReflDlg::kShowLine, 1));
  ASSERT_TRUE(d.Press(TTransformDlg::kCmApply));
  // Three copies and one mirror line make four new records. The line is added once for the group,
  // after the last copy, and names that copy as its parent.
  ASSERT_EQ(w.Inventory().LastUsed(), c + 4);
  EXPECT_EQ(w.Example(c + 1).parentA, b);  // the chosen one first
  EXPECT_EQ(w.Example(c + 2).parentA, a);
  EXPECT_EQ(w.Example(c + 3).parentA, c);
  const ExmpRec& line = w.Example(c + 4);
  EXPECT_EQ(line.kind, kind::Line);
  EXPECT_EQ(line.derivation, TPlotAWin::kCodeMirrorLine);
  EXPECT_EQ(line.parentA, c + 3);
  EXPECT_EQ(line.text[0], "0");
  EXPECT_EQ(line.text[1], "1");

  EXPECT_TRUE(d.IsControlEnabled(TTransformDlg::kCmErase));
  ASSERT_TRUE(d.Press(TTransformDlg::kCmErase));
  // Each press takes back one record from the end: first the mirror line, then the copy of c. The
  // copies of b and a remain after the second press.
  ASSERT_EQ(w.Inventory().LastUsed(), c + 3);
  EXPECT_EQ(w.Example(w.Inventory().LastUsed()).derivation, TPlotAWin::kCodeReflectX);
  ASSERT_TRUE(d.Press(TTransformDlg::kCmErase));
  EXPECT_EQ(w.Inventory().LastUsed(), c + 2);
  d.DestroyWindow();
}

// ------------------------------------------------------------ translations

TEST(Translation, EachKindMovesByAB) {
  // The slot is the tree to read, and at and y are the point, or the parameter, to read it at.
  struct Case {
    std::uint16_t kind;
    std::initializer_list<std::string> texts;
    int slot;
    long double at, y, expected;
  };
  const Case cases[] = {
      {kind::Explicit, {"", "x^2"}, TreeY, 3, 0, 6},            // (3 - 1)^2 + 2
      {kind::Parametric, {"t", "t^2"}, TreeX, 2, 0, 3},         // 2 + 1
      {kind::Parametric, {"t", "t^2"}, TreeY, 2, 0, 6},         // 4 + 2
      {kind::Implicit, {"", "", "x^2+y^2-1"}, TreeZ, 2, 2, 0},  // (1, 0) moved to (2, 2)
      {kind::Point, {"1", "1"}, 1, 0, 0, 3},
      {kind::Line, {"1", "1", "0"}, 2, 0, 0, 3},  // x + y = 0 through (1, 2): x + y = 3
  };
  for (const Case& c : cases) {
    kvtest::ToolWin w;
    const auto s = w.Add(c.kind, c.texts);
    // The third amount is given but must have no effect on these plane records: all the expected
    // values follow from the move by (1, 2) alone.
    w.ApplyTransform(kOne(s), TPlotAWin::kCodeTranslate, "1", "2", "3");
    ASSERT_EQ(w.Inventory().LastUsed(), s + 1) << c.kind;
    EXPECT_EQ(w.Example(s + 1).derivation, TPlotAWin::kCodeTranslate);
    EXPECT_NEAR(static_cast<double>(At(w, s + 1, c.slot, c.at, c.y)), static_cast<double>(c.expected), 1e-15) << c.kind;
  }
}

TEST(Translation, AKindItCannotMoveIsRefusedNotCopied) {
  kvtest::ToolWin w;
  const auto polar = w.Add(kind::Polar, {"", "", "1"});
  const auto field = w.Add(kind::Trajectory, {"1", "0"});
  platform::MessageLog::Clear();
  w.ApplyTransform({polar, field, -1}, TPlotAWin::kCodeTranslate, "1", "2", "3");
  EXPECT_EQ(w.Inventory().LastUsed(), field);
  // Two records are refused in one call, yet the message appears once, not once per record.
  EXPECT_EQ(Logged(), std::vector<std::string>{"no se puede transformar esa curva"});
  // The direct call returns the reason as a code, where ApplyTransform reports it as a message.
  EXPECT_EQ(w.AddTransformedCopy(field, "1", "2", "3"), TPlotAWin::kCannotTransform);
  EXPECT_EQ(w.Inventory().LastUsed(), field);
}

TEST(Translation, AmountsThatUseXOrYOrDoNotCompileAddNothing) {
  kvtest::ToolWin w;
  const auto s = w.Add(kind::Explicit, {"", "x"});
  // An amount has to be a constant, so x and y are refused with code 1 even though they compile.
  // For the text that does not compile, only a nonzero code is required.
  EXPECT_EQ(w.AddTransformedCopy(s, "y", "1", "0"), 1);
  EXPECT_EQ(w.AddTransformedCopy(s, "1", "x", "0"), 1);
  EXPECT_NE(w.AddTransformedCopy(s, "1", "(", "0"), 0);
  EXPECT_EQ(w.Inventory().LastUsed(), s);
}

TEST(TranslateDialog, ItsCaptionAndTheHiddenThirdFieldIn2D) {
  kvtest::ToolWin w;
  w.Add(kind::Explicit, {"", "x"});
  TTranDlg d(w, "TRANSLATE", nullptr, {201, 203, 204, 205, 208, 209, -1});
  ASSERT_TRUE(d.Create());
  // The caption is Windows-1252 like the messages and contains an accented letter, so it would not
  // match the literal without the conversion.
  EXPECT_EQ(platform::Cp1252ToUtf8(d.Caption()), "traslación por [a,b]");
  EXPECT_FALSE(d.IsControlVisible(TTransformDlg::kEditC));
  EXPECT_EQ(d.GetText(TTransformDlg::kEditA), "1.0");
  d.DestroyWindow();
}

// ------------------------------------------------------------ roulettes and evolutes

TEST(Evolute, OfACircleIsItsCentreAndOfAParabolaAtOne) {
  kvtest::ToolWin w;
  const auto circle = w.Add(kind::Parametric, {"cos(t)", "sin(t)"});
  const auto parabola = w.Add(kind::Explicit, {"", "x^2"});
  // A result of 0 means success and is not an index. The new record is found through LastUsed(),
  // which must be read before the next call moves it.
  ASSERT_EQ(w.AddEvoluteRecord(circle), 0);
  const auto e1 = w.Inventory().LastUsed();
  ASSERT_EQ(w.AddEvoluteRecord(parabola), 0);
  const auto e2 = w.Inventory().LastUsed();
  // Several parameters are tried because a circle's centre of curvature must stay at the origin
  // all the way round.
  for (long double t : {0.0L, 0.7L, 2.0L}) {
    EXPECT_NEAR(static_cast<double>(At(w, e1, TreeX, t)), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(At(w, e1, TreeY, t)), 0, 1e-15);
  }
  EXPECT_EQ(w.Example(e2).kind, kind::Parametric);
  EXPECT_EQ(w.Example(e2).derivation, TPlotAWin::kCodeEvolute);
  // The evolute of y = x^2 is (-4t^3, 3t^2 + 1/2), so t = 1 gives (-4, 3.5).
  EXPECT_NEAR(static_cast<double>(At(w, e2, TreeX, 1)), -4, 1e-15);
  EXPECT_NEAR(static_cast<double>(At(w, e2, TreeY, 1)), 3.5, 1e-15);
}

TEST(Roulette, RecordCarriesTheSourceAndTheRollingSettings) {
  kvtest::ToolWin w;
  const auto s = w.Add(kind::Explicit, {"", "x^2"});
  ASSERT_EQ(w.AddRouletteRecord(s, true, 0, 1, 4, 2, 3), 0);
  const ExmpRec& r = w.Example(w.Inventory().LastUsed());
  EXPECT_EQ(r.kind, kind::Cycloid);
  EXPECT_EQ(r.derivation, TPlotAWin::kCodeRoulette);
  EXPECT_EQ(r.domainLow.x, 0);
  EXPECT_EQ(r.domainHigh.x, 4);
  EXPECT_EQ(r.flags[6], 1);
  EXPECT_EQ(r.extra[0].x, 1);
  // The last two arguments, 2 and 3, are not stored as given: the record is expected to hold 0.5
  // and 1.5.
  EXPECT_EQ(r.extra[1].x, 0.5L);
  EXPECT_EQ(r.extra[1].y, 1.5L);
  // The base curve in t: (t, t^2) with its derivatives (1, 2t).
  EXPECT_NEAR(static_cast<double>(At(w, w.Inventory().LastUsed(), TreeX, 3)), 3, 1e-15);
  EXPECT_NEAR(static_cast<double>(At(w, w.Inventory().LastUsed(), TreeY, 3)), 9, 1e-15);
  // The derivative trees belong to the record too: 2t at t = 3 is 6.
  EXPECT_NEAR(static_cast<double>(At(w, w.Inventory().LastUsed(), TreeDy, 3)), 6, 1e-15);
}

TEST(RouletteDialog, RefusesBoundsOutOfOrderAndARadiusThatIsNotPositive) {
  struct Case {
    const char *min, *start, *max, *radius;
    // 6 stands for values that are readable but inconsistent and is checked exactly. 1 only means
    // some nonzero code, for texts that do not compile or have no finite value. The start may
    // equal the minimum, but minimum and maximum may not coincide.
    std::uint16_t expected;
  };
  const Case cases[] = {
      {"0", "0", "0", "1", 6},  {"0", "0", "1", "1", 0},    {"0", "-1", "1", "1", 6},
      {"0", "2", "1", "1", 6},  {"0", "0", "1", "0", 6},    {"0", "0", "1", "-2", 6},
      {"0", "0", "1", "1+", 1}, {"-1/0", "0", "1", "1", 1}, {"0", "0", "1/0", "1", 1},
  };
  kvtest::ToolWin w;
  w.Add(kind::Explicit, {"", "x"});
  TRoulDlg d(w, "ROUL", nullptr, {201, 202, 203, -1});
  ASSERT_TRUE(d.Create());
  EXPECT_EQ(d.GetText(TRoulDlg::kEditMax), "2pi");
  for (const Case& c : cases) {
    d.SetText(TRoulDlg::kEditMin, c.min);
    d.SetText(TRoulDlg::kEditStart, c.start);
    d.SetText(TRoulDlg::kEditMax, c.max);
    d.SetText(TRoulDlg::kEditRadius, c.radius);
    TRoulDlg::Fields f;
    const std::uint16_t code = d.ReadFields(f);
    if (c.expected == 0)
      EXPECT_EQ(code, 0) << c.min << " " << c.start << " " << c.max << " " << c.radius;
    else
      EXPECT_NE(code, 0) << c.min << " " << c.start << " " << c.max << " " << c.radius;
    if (c.expected == 6) {
      EXPECT_EQ(code, 6);
    }
  }
  const auto before = w.Inventory().LastUsed();
  d.SetText(TRoulDlg::kEditMax, "1");
  d.SetText(TRoulDlg::kEditRadius, "0");
  platform::MessageLog::Clear();
  // The same refusal through the button: a radius of 0 must add no record and log a single
  // message.
  ASSERT_TRUE(d.Press(TRoulDlg::kCmDraw));
  EXPECT_EQ(w.Inventory().LastUsed(), before);
  EXPECT_EQ(Logged(), std::vector<std::string>{"datos inconsistentes"});
  d.DestroyWindow();
}

// ------------------------------------------------------------ shading

namespace {

// The order of the members matters. The window must exist before records are added to it, the
// parabola becomes record 0 and the line record 1, and the dialog comes last because it lists them
// when created. On the way out the dialog's window is destroyed first, while the plot window still
// exists.
struct ShadeFixture {
  kvtest::ToolWin w;
  std::int16_t parabola = w.Add(kind::Explicit, {"", "x^2"});
  std::int16_t line = w.Add(kind::Explicit, {"", "x"});
  TShadeDlg d{w, "SHADE", nullptr, {kind::Explicit, -1}};
  ShadeFixture() { EXPECT_TRUE(d.Create()); }
  ~ShadeFixture() { d.DestroyWindow(); }
  // Sets all three radio buttons, so exactly one is on whatever the previous call left. A failed
  // ASSERT returns from this function only, and the calling test goes on.
  void Shade(int position, int radio) {
    ASSERT_TRUE(d.UserSelect(TComboDlg::kComboId, {position}));
    for (int id : {TShadeDlg::kRadioAbove, TShadeDlg::kRadioBelow, TShadeDlg::kRadioBetween})
      d.SetCheck(id, id == radio ? 1 : 0);
    ASSERT_TRUE(d.Press(TShadeDlg::kCmShade));
  }
};

}  // namespace

TEST(ShadeDialog, NewRegionsComeFirstWithTheNextPattern) {
  ShadeFixture f;
  EXPECT_FALSE(f.d.IsControlEnabled(TShadeDlg::kCmErase));
  EXPECT_FALSE(f.d.IsControlEnabled(TShadeDlg::kCmEraseAll));
  f.Shade(0, TShadeDlg::kRadioAbove);
  f.Shade(1, TShadeDlg::kRadioBelow);
  ASSERT_EQ(f.w.Regions().Shades().size(), 2u);
  // Index 0 is the newest region, so the second one, with pattern 1, comes before the first, with
  // pattern 0.
  EXPECT_EQ(f.w.Regions().Shades()[0].Pattern(), 1);
  EXPECT_EQ(f.w.Regions().Shades()[0].second, ShadeRec::Below);
  EXPECT_EQ(f.w.Regions().Shades()[1].Pattern(), 0);
  EXPECT_EQ(f.w.Regions().Shades()[1].second, ShadeRec::Above);
  EXPECT_EQ(f.d.ComboCount(TShadeDlg::kRegionCombo), 2);
  // A search with rfind limited to position 0 succeeds only when the text starts with the given
  // words.
  EXPECT_EQ(f.d.ComboText(TShadeDlg::kRegionCombo, 0).rfind("debajo {", 0), 0u);
  EXPECT_EQ(f.d.ComboText(TShadeDlg::kRegionCombo, 1).rfind("encima {", 0), 0u);
  EXPECT_TRUE(f.d.IsControlEnabled(TShadeDlg::kCmErase));
  EXPECT_TRUE(f.w.Document().Modified());
}

TEST(ShadeDialog, TenRegionsCycleThroughTheNinePatterns) {
  ShadeFixture f;
  // Patterns are numbered 0 to 8, so the tenth region starts again at 0.
  for (int n = 0; n < 10; ++n) f.Shade(0, TShadeDlg::kRadioAbove);
  ASSERT_EQ(f.w.Regions().Shades().size(), 10u);
  // Newest first: the tenth region (pattern 0) heads the list.
  const int expected[] = {0, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  for (int n = 0; n < 10; ++n)
    EXPECT_EQ(f.w.Regions().Shades()[static_cast<std::size_t>(n)].Pattern(), expected[n]) << n;
}

TEST(ShadeDialog, BetweenOneCurveAndItselfAsksForTwo) {
  ShadeFixture f;
  // The second list starts on its last entry, the line, so the same curve in both lists has to be
  // chosen on purpose.
  ASSERT_TRUE(f.d.UserSelect(T2ComboDlg::kCombo2Id, {0}));
  platform::MessageLog::Clear();
  f.Shade(0, TShadeDlg::kRadioBetween);
  EXPECT_TRUE(f.w.Regions().Shades().empty());
  EXPECT_EQ(Logged(), std::vector<std::string>{"seleccione dos"});
  ASSERT_TRUE(f.d.UserSelect(T2ComboDlg::kCombo2Id, {1}));
  f.Shade(0, TShadeDlg::kRadioBetween);
  ASSERT_EQ(f.w.Regions().Shades().size(), 1u);
  // For a region between curves this field holds the index of the second record; for the other two
  // sorts it holds Above or Below.
  EXPECT_EQ(f.w.Regions().Shades()[0].second, f.line);
  EXPECT_EQ(f.d.ComboText(TShadeDlg::kRegionCombo, 0).rfind("entre {", 0), 0u);
  EXPECT_NE(f.d.ComboText(TShadeDlg::kRegionCombo, 0).find(" ; "), std::string::npos);
}

TEST(ShadeDialog, ABoundTiedToAParameterSetsItAndShowsTheLetter) {
  ShadeFixture f;
  f.d.SetCheck(TShadeDlg::kIntervalBox, 1);
  // The part before @ is the value and the letter after it is the parameter the bound is tied to.
  // Shading then ties the left bound to slot 2, sets B to 1, and leaves the plain right bound with
  // 0, meaning no parameter.
  f.d.SetText(TShadeDlg::kEditLeft, "1@B");
  f.d.SetText(TShadeDlg::kEditRight, "3");
  f.Shade(0, TShadeDlg::kRadioAbove);
  ASSERT_EQ(f.w.Regions().Shades().size(), 1u);
  EXPECT_EQ(f.w.Regions().Shades()[0].LeftParam(), 2);
  EXPECT_EQ(f.w.Regions().Shades()[0].RightParam(), 0);
  EXPECT_EQ(f.w.Regions().Shades()[0].limited, 1);
  EXPECT_EQ(f.w.Interp().GetVariable(2), 1);
  EXPECT_TRUE(f.w.UsesLetter(2));  // a slider on B redraws the shading
  EXPECT_FALSE(f.w.UsesLetter(3));
  // Emptied first, so the text read back can only have come from the stored region.
  f.d.SetText(TShadeDlg::kEditLeft, "");
  f.d.ShowRegion();
  EXPECT_EQ(f.d.GetText(TShadeDlg::kEditLeft), f.w.FormatNumber(1) + "@B");
  EXPECT_EQ(f.d.GetText(TShadeDlg::kEditRight), f.w.FormatNumber(3));

  ASSERT_TRUE(f.d.Press(TShadeDlg::kCmEraseAll));
  // A letter counts as used only while some region refers to it, so erasing the regions releases
  // B.
  EXPECT_FALSE(f.w.UsesLetter(2));
  f.Shade(0, TShadeDlg::kRadioAbove);
  // A bound that does not compile must add no region, so the count stays at the one shaded just
  // before, and must log one message.
  f.d.SetText(TShadeDlg::kEditLeft, "1+");
  platform::MessageLog::Clear();
  f.Shade(0, TShadeDlg::kRadioAbove);
  EXPECT_EQ(f.w.Regions().Shades().size(), 1u);
  EXPECT_EQ(Logged().size(), 1u);
}

TEST(ShadeDialog, EraseTakesThePickedRegionAndEraseAllEveryOne) {
  ShadeFixture f;
  for (int n = 0; n < 3; ++n) f.Shade(n % 2, TShadeDlg::kRadioAbove);
  // The three regions get patterns 0, 1 and 2, so their styles differ and this value can identify
  // the erased one. Position 1 in the region list is the same region as index 1 here.
  const std::uint16_t secondNewest = f.w.Regions().Shades()[1].style;
  ASSERT_TRUE(f.d.UserSelect(TShadeDlg::kRegionCombo, {1}));
  ASSERT_TRUE(f.d.Press(TShadeDlg::kCmErase));
  ASSERT_EQ(f.w.Regions().Shades().size(), 2u);
  for (const ShadeRec& s : f.w.Regions().Shades()) EXPECT_NE(s.style, secondNewest);
  ASSERT_TRUE(f.d.Press(TShadeDlg::kCmEraseAll));
  EXPECT_TRUE(f.w.Regions().Shades().empty());
  EXPECT_FALSE(f.d.IsControlEnabled(TShadeDlg::kCmEraseAll));
}
