// Polynomials through points: the new polynomial of 913, its edit mode,
// the points moved, set and removed with the mouse, the solver behind it,
// the coefficient listing and documents that keep the points.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Codepage.h"
#include "platform/DialogScript.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot2d/CurveFields.h"
#include "plot2d/NewCurveKinds.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d_test_window.h"
#include "shell/TTextWin.h"

namespace {

using kvtest::Plot2DWin;
using Points = std::array<LdPoint2, TPlotCWin::kPolynomialPoints>;

platform::DialogScript Script() {
  return platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; });
}

struct PolynomialMode : ::testing::Test {
  PolynomialMode() {
    w.SetViewLimits(0, 0, 5, 5, true);
    EXPECT_TRUE(w.Command(kCmLagrangePoly));
    platform::MessageLog::Clear();
  }
  ExmpRec& R() { return w.Example(0); }
  int Degree() { return ExplicitFields(R()).PolynomialDegree(); }
  platform::Point Pixel(long double x, long double y) {
    platform::Point p;
    w.WorldToPixelPoint({x, y}, p);
    return p;
  }
  LdPoint2 At(int k) { return {R().points[k].x, R().points[k].y}; }
  Plot2DWin w;
};

TEST_F(PolynomialMode, TheNewPolynomialIsTheParabolaThroughThreePoints) {
  ASSERT_EQ(w.Inventory().LastUsed(), 0);
  EXPECT_TRUE(exmp::IsPolynomial(R()));
  EXPECT_EQ(Degree(), 2);
  EXPECT_EQ(At(0).x, -3.5L);
  EXPECT_EQ(At(1).y, -3.0L);
  EXPECT_EQ(At(2).x, 3.5L);
  // y = (12/49) x^2 - 3
  EXPECT_NEAR(static_cast<double>(R().values[0]), -3.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(R().values[1]), 0.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(R().values[2]), 12.0 / 49.0, 1e-15);
  EXPECT_EQ(w.Mode(), MouseMode::PolynomialEdit);
  EXPECT_EQ(w.EditedPolynomial(), 0);
  EXPECT_EQ(w.Title(), platform::LoadString(203));
  EXPECT_TRUE(w.IsCommandEnabled(kCmPolynomialEquation));
  EXPECT_TRUE(w.EditingEquation());  // the inventory waits for the mode's end
}

// A polynomial mirrored in x = y is a parametric curve over t: its degree,
// in the word a parametric curve keeps a letter of its own in, names none.
TEST_F(PolynomialMode, MirroredInTheDiagonalItRunsOverT) {
  ASSERT_TRUE(w.Command(kCmEndPolynomial));
  w.ApplyTransform({0, -1}, TPlotAWin::kCodeReflectDiagonal, "", "", "");
  ASSERT_EQ(w.Inventory().LastUsed(), 1);
  const ExmpRec& copy = w.Example(1);
  EXPECT_EQ(copy.kind, kind::Parametric);
  EXPECT_EQ(CurveParameterSlot(copy), VarTable::SlotT);
}

TEST_F(PolynomialMode, TheSolverInterpolatesOrKeepsTheTable) {
  struct Case {
    Points points;
    int degree;
    bool solved;
    std::vector<long double> expected;
  };
  const std::vector<long double> previous{9, 9, 9, 9, 9, 9, 9, 9, 9};
  const Case cases[] = {
      {{{{0, 1}, {1, 3}, {2, 7}}}, 2, true, {1, 1, 1, 0, 0, 0, 0, 0, 0}},
      {{{{0, 0}, {1, 1}, {1, 2}}}, 2, false, previous},  // two points with one x
      {{{{-1, 2}, {3, 10}}}, 1, true, {4, 2, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<long double> table = previous;
    EXPECT_EQ(w.SolvePolynomial(c.points, c.degree, table), c.solved);
    ASSERT_EQ(table.size(), c.expected.size());
    for (std::size_t k = 0; k < table.size(); ++k) EXPECT_NEAR(static_cast<double>(table[k]), c.expected[k], 1e-12);
  }
  // Degree 8: all nine points, x^8 through them.
  Points nine{};
  for (int k = 0; k < 9; ++k) nine[k] = {k * 0.5L - 2, std::pow(k * 0.5L - 2, 8.0L)};
  std::vector<long double> table;
  ASSERT_TRUE(w.SolvePolynomial(nine, 8, table));
  EXPECT_NEAR(static_cast<double>(table[8]), 1.0, 1e-8);
  EXPECT_NEAR(static_cast<double>(table[0]), 0.0, 1e-8);
}

// The polynomial of a coefficient table, as the stored formula computes it.
long double Horner(const std::vector<long double>& c, long double x) {
  long double p = 0;
  for (std::size_t k = c.size(); k-- > 0;) p = c[k] + x * p;
  return p;
}

TEST_F(PolynomialMode, ThePolynomialPassesThroughPointsFarFromZero) {
  // Degree 8 through x = 10 ... 18: the powers of x alone make the system
  // lose everything but a few digits.
  const struct {
    const char* name;
    long double (*y)(long double);
  } data[] = {
      {"constant", [](long double) { return 1.0L; }},
      {"sine", [](long double x) { return std::sin(x); }},
      {"scattered", [](long double x) { return std::fmod(x * 7.31L, 3.0L) - 1.3L; }},
      {"quadratic", [](long double x) { return x * x; }},
  };
  for (const auto& d : data) {
    Points points{};
    for (int k = 0; k < 9; ++k) points[k] = {10.0L + k, d.y(10.0L + k)};
    std::vector<long double> table;
    ASSERT_TRUE(w.SolvePolynomial(points, 8, table)) << d.name;
    ASSERT_EQ(table.size(), 9u);
    for (const LdPoint2& p : points)
      EXPECT_NEAR(static_cast<double>(Horner(table, p.x)), static_cast<double>(p.y),
                  1e-9 * std::fabs(static_cast<double>(p.y)))
          << d.name << " at x = " << static_cast<double>(p.x);
  }
  // The same through the edited record: the formula the mode leaves behind.
  R().points.assign(TPlotCWin::kPolynomialPoints, LdPoint3{});
  for (int k = 0; k < 9; ++k) R().points[k] = {10.0L + k, std::sin(10.0L + k), 0};
  ExplicitFields(R()).PolynomialDegree() = 8;
  w.ComputePolynomialCoefficients(0);
  ASSERT_TRUE(w.PolynomialSolved());
  ASSERT_TRUE(w.Command(kCmEndPolynomial));
  for (int k = 0; k < 9; ++k) {
    const long double x = 10.0L + k;
    EXPECT_NEAR(static_cast<double>(w.At(0, TreeY, x)), static_cast<double>(std::sin(x)),
                1e-9 * std::fabs(static_cast<double>(std::sin(x))))
        << "x = " << k + 10;
  }
}

TEST_F(PolynomialMode, AHitIsStrictlyWithinFourPixels) {
  const LdPoint2 upp = w.View().UnitsPerPixel();
  const LdPoint2 p = At(1);
  EXPECT_EQ(w.FindLagrangePoint({p.x + 3.9L * upp.x, p.y}), 1);
  EXPECT_EQ(w.FindLagrangePoint({p.x, p.y - 3.9L * upp.y}), 1);
  EXPECT_EQ(w.FindLagrangePoint({p.x + 4 * upp.x, p.y}), -1);
  EXPECT_EQ(w.FindLagrangePoint({p.x, p.y + 4 * upp.y}), -1);
  // Two points near the click: the first one counts.
  R().points[2] = {p.x + 2 * upp.x, p.y, 0};
  EXPECT_EQ(w.FindLagrangePoint({p.x + 1.5L * upp.x, p.y}), 1);
}

TEST_F(PolynomialMode, TheRightButtonSetsAndRemovesPoints) {
  // Beside the points: a new last point, and the document is changed.
  w.Document().SetModified(false);
  w.EditLagrangePoint(Pixel(1, 2));
  ASSERT_EQ(Degree(), 3);
  EXPECT_NEAR(static_cast<double>(At(3).x), 1.0, 0.05);
  EXPECT_TRUE(w.Document().Modified());
  // On a point: removed, the later ones keep their order.
  const LdPoint2 third = At(2), fourth = At(3);
  w.Document().SetModified(false);
  w.EditLagrangePoint(Pixel(At(1).x, At(1).y));
  ASSERT_EQ(Degree(), 2);
  EXPECT_EQ(At(1).x, third.x);
  EXPECT_EQ(At(2).x, fourth.x);
  EXPECT_TRUE(w.Document().Modified());
  // Down to two points, then no further.
  w.EditLagrangePoint(Pixel(At(0).x, At(0).y));
  ASSERT_EQ(Degree(), 1);
  w.EditLagrangePoint(Pixel(At(0).x, At(0).y));
  EXPECT_EQ(Degree(), 1);
  EXPECT_EQ(platform::MessageLog::Take().back().text, platform::LoadString(426));
  // Nine points at most.
  for (int k = 0; k < 7; ++k) w.EditLagrangePoint(Pixel(-4 + k, 4));
  ASSERT_EQ(Degree(), 8);
  w.EditLagrangePoint(Pixel(4.5L, -4));
  EXPECT_EQ(Degree(), 8);
  EXPECT_EQ(platform::MessageLog::Take().back().text, platform::LoadString(404));
}

TEST_F(PolynomialMode, CoordinatesAreTypedInTheirDialog) {
  ASSERT_TRUE(w.Command(kCmPolynomialCoordinates));
  ASSERT_TRUE(w.PolynomialCoordinates());
  const LdPoint2 before = At(1);
  {
    auto script = Script();
    script.Expect("LAGPT").Press(2);  // cancel: nothing
    w.EditLagrangePoint(Pixel(before.x, before.y));
  }
  EXPECT_EQ(Degree(), 2);
  EXPECT_EQ(At(1).x, before.x);
  {
    auto script = Script();
    script.Expect("LAGPT").SetText(211, "1").SetText(212, "sqrt(4)").Press(1);
    w.EditLagrangePoint(Pixel(before.x, before.y));
  }
  EXPECT_EQ(At(1).x, 1.0L);
  EXPECT_EQ(At(1).y, 2.0L);
  {
    auto script = Script();
    script.Expect("LAGPT").Press(52);  // "borrar"
    w.EditLagrangePoint(Pixel(1, 2));
  }
  EXPECT_EQ(Degree(), 1);
}

TEST_F(PolynomialMode, AFailedSolveKeepsTheCurveAndSaysSo) {
  const std::vector<long double> before = R().values;
  w.EditLagrangePoint(Pixel(At(1).x, At(1).y));  // removes the middle point
  const std::vector<long double> line = R().values;
  EXPECT_NE(line, before);
  // A new point typed above the first one: no polynomial passes both.
  w.SetPolynomialCoordinates(true);
  {
    auto script = Script();
    script.Expect("LAGPT").SetText(211, "-3.5").SetText(212, "1").Press(1);
    w.EditLagrangePoint(Pixel(0, 3));
  }
  ASSERT_EQ(Degree(), 2);
  ASSERT_EQ(platform::MessageLog::Entries().size(), 1u);
  EXPECT_EQ(platform::MessageLog::Take()[0].text, platform::LoadString(406));
  EXPECT_EQ(R().values, line);  // the curve stays where it was
  EXPECT_FALSE(w.PolynomialSolved());
}

TEST_F(PolynomialMode, DraggingAPointMovesTheCurve) {
  using K = platform::MouseEvent::Kind;
  const platform::Point from = Pixel(At(1).x, At(1).y);
  const platform::Point to = Pixel(0, 1);
  w.InjectMouse({K::Move, platform::MouseButton::None, to.x, to.y - 20, {}, Qt::LeftButton});
  w.InjectMouse({K::Up, platform::MouseButton::Left, to.x, to.y, {}, Qt::NoButton});
  w.Document().SetModified(false);
  w.RunAsHandler([&] { w.DragLagrangePoint(from); });
  EXPECT_NEAR(static_cast<double>(At(1).y), 1.0, 0.05);
  // The curve passes through the point where it was dropped.
  const long double x = At(1).x;
  const std::vector<long double>& c = R().values;
  EXPECT_NEAR(static_cast<double>(c[0] + x * (c[1] + x * c[2])), static_cast<double>(At(1).y), 1e-12);
  EXPECT_TRUE(w.Document().Modified());
}

TEST_F(PolynomialMode, EndingTheModeMakesTheCoefficientsTheFormula) {
  ASSERT_TRUE(w.Command(kCmEndPolynomial));
  EXPECT_EQ(w.Mode(), MouseMode::Coordinates);
  EXPECT_EQ(w.EditedPolynomial(), -1);
  EXPECT_FALSE(w.EditingEquation());
  EXPECT_FALSE(w.IsCommandEnabled(kCmPolynomialEquation));
  // A and C no longer matter: the tree holds the numbers.
  w.Interp().SetVariable(1, 100);
  w.Interp().SetVariable(3, 100);
  EXPECT_NEAR(static_cast<double>(w.At(0, TreeY, 3.5L)), 0.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(w.At(0, TreeY, 0)), -3.0, 1e-12);
}

// "polinómica n #": n is the number of points, whatever size their marks.
TEST_F(PolynomialMode, TheInventoryLineCountsThePoints) {
  EXPECT_EQ(R().text[TextDescription], platform::Utf8ToCp1252("polinómica 3 #"));
  w.EditLagrangePoint(Pixel(1, 2));  // a fourth point
  ASSERT_TRUE(w.Command(kCmEndPolynomial));
  EXPECT_EQ(R().text[TextDescription], platform::Utf8ToCp1252("polinómica 4 #"));
}

TEST_F(PolynomialMode, ANewDocumentLeavesTheMode) {
  w.ClearDocument();
  EXPECT_EQ(w.EditedPolynomial(), -1);
  EXPECT_EQ(w.Mode(), MouseMode::Coordinates);
  EXPECT_FALSE(w.EditingEquation());
  EXPECT_NE(w.Title(), platform::LoadString(203));
}

TEST_F(PolynomialMode, TheListingShowsOneLinePerCoefficient) {
  ASSERT_TRUE(w.Command(kCmPolynomialEquation));
  TTextWin* out = w.OutputWin();
  ASSERT_NE(out, nullptr);
  out->TakeText();
  const std::string text = out->TextBuf();
  EXPECT_EQ(text.find("x^0 :  "), 0u);
  EXPECT_NE(text.find("x^2 :  "), std::string::npos);
  EXPECT_EQ(text.find("x^3"), std::string::npos);
  EXPECT_NE(text.find("-3.0000000000000000\r\n"), std::string::npos);
  EXPECT_EQ(out->Document().FileName(), "lagrange1.txt");
}

TEST_F(PolynomialMode, ADocumentKeepsThePointsAndRefusesADegreeAboveEight) {
  R().points[1] = {0.5L, -2, 0};
  w.ComputePolynomialCoefficients(0);
  const std::vector<long double> values = R().values;
  QTemporaryDir dir;
  const std::string path = dir.filePath("p.kv2").toStdString();
  w.Document().SetFileName(path);
  ASSERT_TRUE(w.WriteDocument());

  Plot2DWin back(false);
  back.Document().SetFileName(path);
  ASSERT_EQ(back.ReadDocument(), 0);
  ASSERT_EQ(back.Inventory().LastUsed(), 0);
  EXPECT_EQ(back.Example(0).points[1].x, 0.5L);
  EXPECT_EQ(back.Mode(), MouseMode::Coordinates);
  for (std::size_t k = 0; k < values.size(); ++k) EXPECT_EQ(back.Example(0).values[k], values[k]);
  EXPECT_NEAR(static_cast<double>(back.At(0, TreeY, 0.5L)), -2.0, 1e-12);

  ExplicitFields(R()).PolynomialDegree() = 9;
  ASSERT_TRUE(w.WriteDocument());
  Plot2DWin refused(false);
  refused.Document().SetFileName(path);
  EXPECT_NE(refused.ReadDocument(), 0);
  EXPECT_EQ(refused.Inventory().LastUsed(), -1);
}

}  // namespace
