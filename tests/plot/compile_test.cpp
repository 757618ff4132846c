// Compiling examples: which text goes into which tree, and the derivative,
// curvature and surface trees built from them, checked by their values.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot_test_window.h"

namespace {

using kvtest::PlotWin;
constexpr int X = VarTable::SlotX;
constexpr int T = VarTable::SlotT;
constexpr int SlotU = OpVarU - OpVarAt;

// Slots filled after compiling, as a string of seven '1'/'0'.
std::string Filled(const ExmpRec& r) {
  // The position in the string is the index in tree, so a failed comparison shows at once which
  // slot differs: "1100000" means that just tree[0] and tree[1] were built.
  std::string s;
  for (const auto& t : r.tree) s += t ? '1' : '0';
  return s;
}

// The slots count derived trees as well as typed formulas. The complex map z^2 has one text but
// fills two slots, and a segment's four coordinates end up in six. A kind that starts or stops
// building a tree needs its row changed here.
TEST(Compile, SlotTablePerKind) {
  struct Case {
    std::uint16_t kind;
    std::vector<std::string> texts;
    const char* filled;
  };
  const Case cases[] = {
      {kind::Explicit, {"", "x^2"}, "1101111"},
      {kind::Polar, {"", "", "1+cos(t)"}, "1111111"},
      {kind::Parametric, {"cos(t)", "sin(t)"}, "1111111"},
      {kind::Implicit, {"", "", "x^2+y^2-1"}, "0010110"},
      {kind::Segment, {"0", "0", "1", "2"}, "1111011"},
      {kind::Line, {"1", "2", "3"}, "1110011"},
      {kind::Point, {"1", "2"}, "1100000"},
      {kind::Trajectory, {"y", "-x"}, "1110000"},
      {kind::SlopeField, {"", "", "x*y"}, "0010000"},
      {kind::Cycloid, {}, "0000000"},
      {kind::ComplexMap, {"z^2"}, "1000100"},
      {kind::PlaneMap, {"x+y", "x-y"}, "1101111"},
  };
  for (const Case& c : cases) {
    PlotWin win;
    // AddItem takes five texts, so those a row leaves out stay empty strings. The cycloid row
    // passes five empty ones and must still be accepted.
    std::string s[5];
    for (std::size_t k = 0; k < c.texts.size(); ++k) s[k] = c.texts[k];
    ASSERT_TRUE(win.AddItem(c.kind, -1, 1, s[0], s[1], s[2], s[3], s[4]));
    win.CompileExample(0);
    EXPECT_EQ(Filled(win.Example(0)), c.filled) << c.kind;
  }
}

// For y = x^3 the x tree is x itself with derivative 1. At x = 2 the first derivative is 3*4 = 12
// and the second 6*2 = 12. At x = 1 they are 3 and 6, so the curvature is 6 / 10^1.5.
TEST(Compile, ExplicitDerivativesAndCurvature) {
  PlotWin win;
  const int i = win.Add(kind::Explicit, {"", "x^3"});
  EXPECT_EQ(win.At(i, TreeX, 2), 2.0L);
  EXPECT_EQ(win.At(i, TreeDx, 2), 1.0L);
  EXPECT_NEAR(static_cast<double>(win.At(i, TreeDy, 2)), 12.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(win.At(i, TreeDz, 2)), 12.0, 1e-15);
  // y'' / (1 + y'^2)^(3/2)
  EXPECT_NEAR(static_cast<double>(win.At(i, TreeCurvature, 1)), 6.0 / std::pow(10.0, 1.5), 1e-14);
}

// A circle of radius R has curvature 1/R everywhere, here 1/3 and 1/2, so several t must agree.
// The trees of both kinds are functions of t, which is why T is passed as the variable. The polar
// form stores only r = 2, and compiling has to supply x = r cos(t).
TEST(Compile, CircleCurvatureIsOneOverRadius) {
  PlotWin win;
  const int param = win.Add(kind::Parametric, {"3cos(t)", "3sin(t)"});
  const int polar = win.Add(kind::Polar, {"", "", "2"});
  for (long double t : {0.0L, 0.7L, 2.5L}) {
    EXPECT_NEAR(static_cast<double>(win.At(param, TreeCurvature, t, T)), 1.0 / 3, 1e-15);
    EXPECT_NEAR(static_cast<double>(win.At(polar, TreeCurvature, t, T)), 0.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(win.At(polar, TreeX, t, T)), 2 * std::cos(static_cast<double>(t)), 1e-15);
    EXPECT_NEAR(static_cast<double>(win.At(param, TreeZ, t, T)), 9.0, 1e-14);  // x^2 + y^2
  }
}

TEST(Compile, PolarParametricBecomesCartesian) {
  PlotWin win;
  ASSERT_TRUE(win.AddItem(kind::Parametric, 0, 1, "2", "t"));
  // The flag has to be set before compiling, because it decides whether the two texts are read as
  // x and y or as radius and angle. With r = 2 and angle t, the point at t = 1 is (2 cos 1, 2 sin
  // 1).
  ParametricFields(win.Example(0)).Polar() = 1;
  win.CompileExample(0);
  EXPECT_NEAR(static_cast<double>(win.At(0, TreeX, 1, T)), 2 * std::cos(1.0), 1e-15);
  EXPECT_NEAR(static_cast<double>(win.At(0, TreeY, 1, T)), 2 * std::sin(1.0), 1e-15);
}

// The second record has no formulas of its own; its trees are built from those of its parent. For
// y = x^2 we have y' = 2t and y'' = 2, so x - y'(1 + y'^2)/y'' = -4t^3 and y + (1 + y'^2)/y'' =
// 1/2 + 3t^2. At t = -0.5 that is (0.5, 1.25).
TEST(Compile, CentreOfCurvatureOfTheParabola) {
  PlotWin win;
  const int parent = win.Add(kind::Explicit, {"", "x^2"});
  ASSERT_TRUE(win.AddItem(kind::Parametric, 0, 1));
  const int evolute = win.Inventory().LastUsed();
  // The parent link must be in place before the trees are built, since it is what names the curve
  // to take the derivatives from.
  win.Example(evolute).parentA = static_cast<std::int16_t>(parent);
  win.BuildCurvatureTrees(static_cast<std::int16_t>(evolute));
  // At t: (-4t^3, 1/2 + 3t^2).
  for (long double t : {0.0L, 1.0L, -0.5L}) {
    const double td = static_cast<double>(t);
    EXPECT_NEAR(static_cast<double>(win.At(evolute, TreeX, t, T)), -4 * td * td * td, 1e-14);
    EXPECT_NEAR(static_cast<double>(win.At(evolute, TreeY, t, T)), 0.5 + 3 * td * td, 1e-14);
  }
}

TEST(Compile, SegmentAndLineGiveTheirLine) {
  PlotWin win;
  const int seg = win.Add(kind::Segment, {"0", "1", "2", "5"});
  const int line = win.Add(kind::Line, {"1", "2", "4"});
  EXPECT_NEAR(static_cast<double>(win.At(seg, TreeDz, 1)), 3.0, 1e-15);
  // The slope is a constant, so it can be read at x = 7, well past the segment's end at x = 2.
  EXPECT_NEAR(static_cast<double>(win.At(seg, TreeDy, 7)), 2.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(win.At(line, TreeDz, 2)), 1.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(win.At(line, TreeDy, 2)), -0.5, 1e-15);
}

// The polynomial form is its coefficient table, whatever the parameters
// A to I hold.
TEST(Compile, PolynomialFormIsItsCoefficientTable) {
  PlotWin win;
  ASSERT_TRUE(win.AddItem(kind::Lagrange, 0, 1));
  win.Example(0).values.assign(9, 0.0L);
  for (int c = 0; c < 9; ++c) {
    win.Example(0).values[static_cast<std::size_t>(c)] = c + 1;  // 1 + 2 x + ... + 9 x^8
    // Slots 1 to 9 are the parameters A to I. They get 100 to 108, far from the coefficients 1 to
    // 9, so a tree that read a parameter in place of the table would give a clearly different
    // value.
    win.Interp().SetVariable(c + 1, 100 + c);
  }
  win.CompileExample(0);
  long double expect = 0;
  // Horner's scheme from the highest coefficient down at x = 2: 9, then 8 + 2*9 = 26, then 7 +
  // 2*26 = 59, and so on to 4097. These are whole numbers that long double holds exactly, so the
  // comparison can be exact.
  for (int c = 8; c >= 0; --c) expect = (c + 1) + 2 * expect;
  EXPECT_EQ(win.At(0, TreeY, 2), expect);
}

// The period covers 0 to 2. 5.5 is moved down by two periods to 1.5, and -0.5 up by one period to
// 1.5, so both give 2.25. The negative argument matters: a remainder that kept its sign would give
// (-0.5)^2 = 0.25.
TEST(Compile, PeriodicExplicitRepeatsItsPeriod) {
  PlotWin win;
  ASSERT_TRUE(win.AddItem(kind::Explicit, 0, 1, "", "x^2"));
  ExmpRec& r = win.Example(0);
  ExplicitFields(r).Periodic() = 1;
  ExplicitFields(r).PeriodStart() = 0;
  ExplicitFields(r).PeriodLength() = 2;
  win.CompileExample(0);
  EXPECT_NEAR(static_cast<double>(win.At(0, TreeY, 5.5)), 2.25, 1e-15);
  EXPECT_NEAR(static_cast<double>(win.At(0, TreeY, -0.5)), 2.25, 1e-15);
}

// Compiling replaces the trees of a record, so a second run must neither take up further symbols
// nor lose some. The parameter A is in the formula so that a letter besides t takes part. The same
// trees give the same bits, hence the exact comparison of the curvature.
TEST(Compile, CompilingTwiceGivesTheSameTreesAndSymbols) {
  PlotWin win;
  const int i = win.Add(kind::Parametric, {"A*cos(t)", "sin(t)"});
  const auto symbols = win.Inventory().UsedSymbols();
  const std::string before = Filled(win.Example(i));
  const long double x = win.At(i, TreeCurvature, 0.3L, T);
  win.CompileExample(static_cast<std::int16_t>(i));
  EXPECT_EQ(win.Inventory().UsedSymbols(), symbols);
  EXPECT_EQ(Filled(win.Example(i)), before);
  EXPECT_EQ(win.At(i, TreeCurvature, 0.3L, T), x);
}

// The open parenthesis spoils just the x formula. The record is still added and its y tree is
// kept, but the curvature needs both coordinates and so stays null. Code that uses a tree has to
// test it for null first.
TEST(Compile, FormulaThatDoesNotCompileLeavesItsSlotEmpty) {
  PlotWin win;
  const int i = win.Add(kind::Parametric, {"cos(t", "sin(t)"});
  EXPECT_EQ(win.ExampleCount(), 1);
  EXPECT_EQ(win.Example(i).tree[TreeX], nullptr);
  EXPECT_NE(win.Example(i).tree[TreeY], nullptr);
  EXPECT_EQ(win.Example(i).tree[TreeCurvature], nullptr);
}

// A piece that cannot be read also turns those after it into zero: "1,,3" gives 1, 0, 0 although
// the 3 would be readable. The pieces before it keep their values. A nonzero code reports the
// failure.
TEST(Compile, TripleTurnsUnreadablePiecesIntoZero) {
  struct Case {
    const char* text;
    long double a, b, c;
    bool ok;
  };
  const Case cases[] = {
      {"1,2,3", 1, 2, 3, true},
      {"1,2", 1, 2, 0, false},
      {"1,,3", 1, 0, 0, false},
      {"(1,2,3", 0, 0, 0, false},
  };
  PlotWin win;
  for (const Case& c : cases) {
    std::array<ExprPtr, 3> out;
    const std::uint16_t code = win.CompileTriple(c.text, out);
    EXPECT_EQ(code == 0, c.ok) << c.text;
    const long double want[3] = {c.a, c.b, c.c};
    for (int k = 0; k < 3; ++k) {
      // Even after a failure all three trees exist, so a caller may evaluate them without testing
      // for null.
      ASSERT_NE(out[static_cast<std::size_t>(k)], nullptr) << c.text;
      ASSERT_TRUE(win.Interp().Evaluate(out[static_cast<std::size_t>(k)].get()));
      // Evaluate leaves its result in the root node, where it is read back.
      EXPECT_EQ(out[static_cast<std::size_t>(k)]->value.re, want[k]) << c.text << " piece " << k;
    }
  }
}

TEST(Compile, SpaceCurveCurvatureIn3D) {
  PlotWin win;
  // The dimension is set before the example is added, as Add already compiles it.
  win.Space().SetDimension(3);
  // A helix (cos t, sin t, t) has curvature 1/2.
  const int i = win.Add(kind::SpaceCurve, {"cos(t)", "sin(t)", "t"});
  // For a space curve the curvature slot holds several parts in one tree. Part 3 is the curvature
  // itself and part 0 the second derivative of x. For the helix, |r' x r''| / |r'|^3 = sqrt(2) /
  // (2 sqrt(2)) = 1/2 at every t.
  const ExprNode* k = TPlotWin::Curvature3Part(win.Example(i).tree[TreeCurvature].get(), 3);
  ASSERT_NE(k, nullptr);
  long double v = 0;
  // The part comes back as a pointer to const, but evaluating writes values into the nodes, so the
  // const has to be cast away.
  ASSERT_TRUE(win.Interp().EvalAt(const_cast<ExprNode*>(k), T, 0.4L, v));
  EXPECT_NEAR(static_cast<double>(v), 0.5, 1e-15);
  const ExprNode* xx = TPlotWin::Curvature3Part(win.Example(i).tree[TreeCurvature].get(), 0);
  ASSERT_TRUE(win.Interp().EvalAt(const_cast<ExprNode*>(xx), T, 0.0L, v));
  EXPECT_NEAR(static_cast<double>(v), -1.0, 1e-15);  // x'' = -cos t
}

// A surface z = f(x, y) gets the implicit form f - z. With x = 2, y = 3 and z = 1 that is 6 - 1 =
// 5, and its derivative by z is -1 everywhere.
TEST(Compile, SurfacesGetTheirImplicitFormAndRayTree) {
  PlotWin win;
  win.Space().SetDimension(3);
  const int i = win.Add(kind::Surface, {"", "", "x*y"});
  win.Interp().SetVariable(VarTable::SlotX, 2);
  win.Interp().SetVariable(VarTable::SlotY, 3);
  EXPECT_EQ(win.At(i, TreeCurvature, 1, VarTable::SlotZ), 5.0L);  // x y - z
  EXPECT_EQ(win.At(i, TreeDz, 0), -1.0L);
  // The ray from (0, 0, 1) along (1, 1, 0) meets z = x y at t = 1.
  ExprNode* ray = win.Inventory().RayTree(i).get();
  ASSERT_NE(ray, nullptr);
  // Slots 27 to 29 take the start of the ray and 30 to 32 its direction, each as a real and an
  // imaginary part. At t = 1 the ray is at (1, 1, 1), where x y - z = 0, so a root of this tree in
  // t is a hit on the surface.
  win.Interp().VariableSlot(27) = {0, 0};
  win.Interp().VariableSlot(28) = {0, 0};
  win.Interp().VariableSlot(29) = {1, 0};
  win.Interp().VariableSlot(30) = {1, 0};
  win.Interp().VariableSlot(31) = {1, 0};
  win.Interp().VariableSlot(32) = {0, 0};
  long double v = 0;
  ASSERT_TRUE(win.Interp().EvalAt(ray, T, 1, v));
  EXPECT_EQ(v, 0.0L);
}

TEST(Compile, ThreeDimensionalSegmentRunsFromEndToEnd) {
  PlotWin win;
  win.Space().SetDimension(3);
  const int i = win.Add(kind::Segment3, {"0", "0", "0", "1"});
  win.Example(i).SetText(TextFifth, "2");
  win.Example(i).SetText(TextSixth, "3");
  // Add has compiled the example before its fifth and sixth texts were set, so it must be compiled
  // again to take them in. The ends are then (0,0,0) and (1,2,3), reached at t = 0 and t = 1, and
  // z is 1.5 halfway.
  win.CompileExample(static_cast<std::int16_t>(i));
  EXPECT_EQ(win.At(i, TreeX, 1, T), 1.0L);
  EXPECT_EQ(win.At(i, TreeY, 1, T), 2.0L);
  EXPECT_EQ(win.At(i, TreeZ, 0.5L, T), 1.5L);
}

// The patch is a square of side 4 with t and u running from 0 to 1, so (0.5, 0.5) is its centre.
// The second normal lies along the z axis, where a direction in the plane built from the normal's
// x and y parts alone would have length zero.
TEST(Compile, PlanePatchIsCentredOnItsPointAndPerpendicularToItsNormal) {
  const std::array<std::array<const char*, 3>, 2> normals = {{{"1", "2", "2"}, {"0", "0", "1"}}};
  for (const auto& abc : normals) {
    const std::string normal = std::string(abc[0]) + "," + abc[1] + "," + abc[2];
    PlotWin win;
    win.Space().SetDimension(3);
    std::array<ExprPtr, 3> n;
    // The normal is compiled separately here, so the check below does not depend on the trees of
    // the plane it tests.
    win.CompileTriple(normal, n);
    const int i = win.Add(kind::Plane, {abc[0], abc[1], abc[2], "1,2,3"});
    win.Example(i).SetText(TextFifth, "4");
    win.CompileExample(static_cast<std::int16_t>(i));
    auto point = [&](long double t, long double u) { return win.PointAt(i, t, u); };
    const LdPoint3 centre = point(0.5L, 0.5L);
    EXPECT_NEAR(static_cast<double>(centre.x), 1, 1e-15) << normal;
    EXPECT_NEAR(static_cast<double>(centre.y), 2, 1e-15) << normal;
    EXPECT_NEAR(static_cast<double>(centre.z), 3, 1e-15) << normal;
    // Two opposite corners. Their offset from the centre must have a zero dot product with the
    // normal. It is 2 along each side of the square, so its length is 2 sqrt(2).
    for (auto [t, u] : {std::pair{0.0L, 1.0L}, std::pair{1.0L, 0.0L}}) {
      const LdPoint3 p = point(t, u);
      std::array<long double, 3> nv{};
      for (int c = 0; c < 3; ++c) {
        win.Interp().Evaluate(n[static_cast<std::size_t>(c)].get());
        nv[static_cast<std::size_t>(c)] = n[static_cast<std::size_t>(c)]->value.re;
      }
      const long double dot = (p.x - 1) * nv[0] + (p.y - 2) * nv[1] + (p.z - 3) * nv[2];
      EXPECT_NEAR(static_cast<double>(dot), 0, 1e-14) << normal;
      const long double reach = hypotl(hypotl(p.x - 1, p.y - 2), p.z - 3);
      EXPECT_NEAR(static_cast<double>(reach), 2 * std::sqrt(2.0), 1e-14) << normal;  // half the size, both ways
    }
  }
}

// At fixed t, u turns the point around the curve, so the distance to (cos t, sin t, t) must be the
// fourth formula, 0.5, for each u. The nested hypotl calls give the length in three dimensions.
TEST(Compile, TubeKeepsItsRadiusFromTheCurve) {
  PlotWin win;
  win.Space().SetDimension(3);
  const int i = win.Add(kind::Tube, {"cos(t)", "sin(t)", "t", "0.5"});
  for (long double u : {0.0L, 1.0L, 2.0L}) {
    const LdPoint3 q = win.PointAt(i, 0.8L, u);
    const long double p[3] = {q.x, q.y, q.z};
    const long double d = hypotl(hypotl(p[0] - cosl(0.8L), p[1] - sinl(0.8L)), p[2] - 0.8L);
    EXPECT_NEAR(static_cast<double>(d), 0.5, 1e-15);
  }
}

// The profile y = 2 + x is 3 above the x axis at x = 1. Turning by u must keep x at 1 and the
// distance hypot(y, z) at 3.
TEST(Compile, RevolutionTurnsTheProfileAboutTheAxis) {
  PlotWin win;
  win.Space().SetDimension(3);
  ASSERT_TRUE(win.AddItem(kind::Revolution, 0, 1, "", "2+x"));
  ExmpRec& r = win.Example(0);
  RevolutionFields(r).Profile() = kind::Explicit;
  // The three numbers are a, b and c of the axis ax + by = c.
  r.extra[0] = LdPoint3{0, 1, 0};  // the x axis: y = 0
  win.CompileExample(0);
  for (long double u : {0.0L, 1.0L, 3.0L}) {
    const LdPoint3 q = win.PointAt(0, 1, u);
    const long double p[3] = {q.x, q.y, q.z};
    EXPECT_NEAR(static_cast<double>(p[0]), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(hypotl(p[1], p[2])), 3, 1e-15);
  }
}

// Both the index and the switch have to be set before a point is moved. Until then EvalExample
// still succeeds and leaves the point as it is. Both formulas must read the old point: (2, 3) goes
// to (5, 6), whereas using the new x for y would give 15.
TEST(Compile, MappingExampleMovesPoints) {
  PlotWin win;
  const int i = win.Add(kind::PlaneMap, {"x+y", "x*y"});
  LdPoint2 p{2, 3};
  EXPECT_TRUE(win.EvalExample(p));
  EXPECT_EQ(p.x, 2.0L);  // no mapping active
  win.Space().SetMappingIndex(static_cast<std::int16_t>(i));
  win.Space().SetMappingOn(true);
  EXPECT_TRUE(win.EvalExample(p));
  EXPECT_EQ(p.x, 5.0L);
  EXPECT_EQ(p.y, 6.0L);
}

// The notice depends on the derivation code, and the text stays in the record: once the code is
// that of a point list, the same formula is shown again.
TEST(Compile, DerivedExampleShowsANoticeInsteadOfItsFormula) {
  PlotWin win;
  win.Add(kind::Explicit, {"", "x^2"});
  EXPECT_EQ(win.FormulaForControl(0, TextY), "x^2");
  win.Example(0).derivation = 68;
  EXPECT_EQ(win.FormulaForControl(0, TextY), "no puedo editar eso");
  win.Example(0).derivation = derivation::PointListCode;
  EXPECT_EQ(win.FormulaForControl(0, TextY), "x^2");
}

}  // namespace
