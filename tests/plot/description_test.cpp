// The one-line descriptions of examples.
#include <gtest/gtest.h>

#include "platform/Codepage.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot_test_window.h"

namespace {

using kvtest::PlotWin;

// MakeDescription stores the line in the record itself, so this both refreshes and returns it.
// Tests on derived examples call it for the parent too, for that effect.
std::string Describe(PlotWin& win, int i) {
  win.MakeDescription(static_cast<std::int16_t>(i));
  return win.Example(i).text[TextDescription];
}

// The range of t shown for parametric curves comes from the -1 and 2 given to AddItem below,
// printed with six decimals. Each row's function changes the record after it was added, for fields
// that AddItem does not take.
TEST(Description, OnePerKind) {
  struct Case {
    std::uint16_t kind;
    std::vector<std::string> texts;
    std::function<void(ExmpRec&)> set;
    const char* expect;
  };
  const Case cases[] = {
      {kind::Explicit, {"", "sin(x)"}, {}, "y = sin(x)"},
      {kind::Polar, {"", "", "1+cos(t)"}, {}, "r = 1+cos(t)"},
      {kind::Parametric, {"cos(t)", "sin(t)"}, {}, "(x,y) = (cos(t),sin(t)); -1.000000 <= t <= 2.000000"},
      {kind::Parametric,
       {"1", "t"},
       [](ExmpRec& r) { ParametricFields(r).Polar() = 1; },
       "(r,t) = (1,t); -1.000000 <= t <= 2.000000"},
      {kind::Implicit, {"", "", "", "", "x^2+y^2=1"}, {}, "x^2+y^2=1"},
      {kind::Segment, {"0", "1", "2", "3"}, [](ExmpRec& r) { SegmentFields(r).Heads() = 2; }, "seg (0,1)-->(2,3)"},
      {kind::Segment,
       {"1", "0", "2", "1"},
       [](ExmpRec& r) {
         // The heads choose the arrow: 2 gives "-->", as in the row above, and 3 gives "<-->".
         SegmentFields(r).Heads() = 3;
         SegmentFields(r).Polar() = 1;
       },
       "polar seg (1,0)<-->(2,1)"},
      {kind::Line, {"1", "2", "3"}, {}, "(1)x + (2)y = 3"},
      {kind::Point, {"1", "2"}, {}, "(x,y) = (1,2)"},
      {kind::Point, {"1+i"}, [](ExmpRec& r) { r.flags[6] = 1; }, "z = 1+i"},
      {kind::Trajectory, {"y", "-x"}, {}, "x' = y; y' = -x"},
      {kind::SlopeField, {"", "", "x*y"}, {}, "dy/dx = x*y"},
      {kind::Recursion, {"x/2", "y+1"}, {}, "(x,y)==>(x/2,y+1)"},
      {kind::Orbital, {}, {}, "sistema orbital"},
      {kind::Surface, {"", "", "x*y"}, {}, "z = x*y"},
      {kind::SpaceCurve, {"a", "b", "c"}, {}, "x = a; y = b; z = c"},
      {kind::Tube, {"a", "b", "c", "0.5"}, {}, "tubo(a,b,c); rad = 0.5"},
      {kind::Segment3,
       {"0", "0", "0", "1"},
       [](ExmpRec& r) {
         // AddItem takes five texts and this kind needs six, so the last two coordinates are set
         // here.
         r.SetText(TextFifth, "2");
         r.SetText(TextSixth, "3");
       },
       "seg (0,0,0) to (1,2,3)"},
      {kind::Point3, {"1", "2", "3"}, [](ExmpRec& r) { r.fieldMode = 2; }, "(rho,theta,phi) = (1,2,3)"},
      {kind::Trajectory3, {"a", "b", "c"}, {}, "x' = a; y' = b; z' = c"},
      {kind::Recursion3, {"a", "b", "c"}, {}, "(x,y,z)==>(a,b,c)"},
      {kind::ComplexMap, {"z^2"}, {}, "z ==> z^2"},
      {kind::PlaneMap, {"x+y", "x-y"}, {}, "(x,y)==>(x+y,x-y)"},
      {kind::Cycloid, {}, {}, "cicloide"},
  };
  for (const Case& c : cases) {
    PlotWin win;
    std::string s[5];
    for (std::size_t k = 0; k < c.texts.size(); ++k) s[k] = c.texts[k];
    ASSERT_TRUE(win.AddItem(c.kind, -1, 2, s[0], s[1], s[2], s[3], s[4]));
    // Cleared before the row's own function runs, so that a row can still choose another mode. The
    // Point3 row does so to get its (rho,theta,phi) form.
    win.Example(0).fieldMode = 0;
    // A row with {} holds an empty std::function, which tests as false; calling it would throw.
    if (c.set) c.set(win.Example(0));
    EXPECT_EQ(Describe(win, 0), c.expect) << c.kind;
  }
}

// The kinds whose line comes from their row's pattern or a function of
// their family, and codes no kind has.
TEST(Description, TheOtherKindsAndUnknownCodes) {
  struct Case {
    std::uint16_t kind;
    std::vector<std::string> texts;
    std::function<void(ExmpRec&)> set;
    std::string expect;
  };
  // Descriptions are in code page 1252, as every record text.
  auto cp = [](const char* utf8) { return platform::Utf8ToCp1252(utf8); };
  const Case cases[] = {
      {kind::Explicit,
       {"", "x"},
       [](ExmpRec& r) {
         // The line counts points, not the degree: degree 3 is shown as 4, since a cubic is fixed
         // by four points. The polynomial flag also replaces the usual "y = ..." form, and the
         // formula x is not shown.
         ExplicitFields(r).Polynomial() = 1;
         ExplicitFields(r).PolynomialDegree() = 3;  // four points
         r.rows = 2;                                // the points' marker size
       },
       cp("polinómica 4 #")},
      {kind::IntegralData, {}, {}, "datos de integral indefinida"},
      {kind::PointList, {"", "", "", "1,2,3"}, {}, "dibujar lista 1,2,3"},
      {kind::Series,
       {"n", "1/n^2"},
       [](ExmpRec& r) {
         // The two divisions are the first and last index of the sum, shown as "1 to 10".
         r.divisions[0] = 1;
         r.divisions[1] = 10;
       },
       "suma 1/n^2 [n = 1 to 10]"},
      {kind::CylSurface, {"", "", "r*t"}, {}, "z = r*t"},
      {kind::ParamSurface, {"u", "v", "w"}, {}, "x = u; y = v; z = w"},
      {kind::ImplicitSurface, {"", "", "", "", "x^2+y^2+z^2=1"}, {}, "x^2+y^2+z^2=1"},
      {kind::SphSurface, {"", "", "", "2"}, {}, "r = 2"},
      {kind::Plane, {"1", "2", "3", "0,0,0"}, {}, "plano (1)(x-k)+(2)(y-m)+(3)(z-n)=0; (k,m,n) = (0,0,0)"},
      {kind::Revolution,
       {"", "", "1+t"},
       [](ExmpRec& r) {
         // The profile kind decides how the texts are described inside the line, here as a polar
         // curve "r = 1+t". The axis numbers a, b and c follow with three decimals and the range
         // with six.
         RevolutionFields(r).Profile() = kind::Polar;
         RevolutionFields(r).Axis() = {1, 0, 0};
       },
       "girar r = 1+t eje ax+by=c (1.000,0.000,0.000) [-1.000000,2.000000] "},
      {kind::Revolution,
       {"a", "b", "c", "d"},
       [](ExmpRec& r) {
         // With a segment as profile the four texts are its end points. No heads are set, so they
         // are joined by a plain "--".
         RevolutionFields(r).Profile() = kind::Segment;
         RevolutionFields(r).Axis() = {0, 1, 2};
       },
       "girar seg (a,b)--(c,d) eje ax+by=c (0.000,1.000,2.000) [-1.000000,2.000000] "},
      {kind::Intersection, {}, {}, cp("intersección")},
      {kind::Explicit, {"", "x"}, [](ExmpRec& r) { r.kind = kind::Lagrange; }, "#213"},
      {kind::Map3, {"x", "y", "z"}, {}, "#403"},
      {kind::Explicit, {"", "x"}, [](ExmpRec& r) { r.kind = 214; }, "#214"},
      {kind::Explicit, {"", "x"}, [](ExmpRec& r) { r.kind = 0; }, "#0"},
      {kind::Explicit, {"", "x"}, [](ExmpRec& r) { r.kind = 65535; }, "#65535"},
  };
  for (const Case& c : cases) {
    PlotWin win;
    std::string s[5];
    for (std::size_t k = 0; k < c.texts.size(); ++k) s[k] = c.texts[k];
    // The rows for codes without a line of their own add a valid explicit example first and change
    // its kind afterwards, so that this step succeeds. The line then falls back to "#" and the
    // code, with 65535 shown as an unsigned number.
    ASSERT_TRUE(win.AddItem(c.kind, -1, 2, s[0], s[1], s[2], s[3], s[4])) << c.kind;
    win.Example(0).fieldMode = 0;
    if (c.set) c.set(win.Example(0));
    EXPECT_EQ(Describe(win, 0), c.expect) << c.kind;
  }
}

// With the letter set the seed is named as the parameter A, and no number is shown for it. With
// the letter off the stored value is printed with three decimals, so 0.25 becomes 0.250. The steps
// are shown either way.
TEST(Description, WebSuffixNamesTheSeedAndTheSteps) {
  PlotWin win;
  ASSERT_TRUE(win.AddItem(kind::Explicit, 0, 1, "", "x/2"));
  ExmpRec& r = win.Example(0);
  ExplicitFields(r).Web() = 1;
  ExplicitFields(r).SeedLetter() = 1;
  exmp::WebSteps(r) = 10;
  EXPECT_EQ(Describe(win, 0), "y = x/2 red[valor semilla A; 10 pasos]");
  ExplicitFields(r).SeedLetter() = 0;
  ExplicitFields(r).SeedValue() = 0.25L;
  EXPECT_EQ(Describe(win, 0), "y = x/2 red[valor semilla 0.250; 10 pasos]");
}

TEST(Description, FamilyPartShowsTheStepCountUnsigned) {
  PlotWin win;
  ASSERT_TRUE(win.AddItem(kind::Explicit, 0, 1, "", "a*x"));
  ExmpRec& r = win.Example(0);
  r.sweepOn = 1;
  r.sweepSlot = 1;
  r.sweepFrom = 0;
  r.sweepTo = 1;
  // The sign of the step count is kept in the record but left out of the text: -10 is shown as 10.
  r.sweepSteps = -10;
  std::string text;
  // The family part is appended to what the string holds already, hence the blank at its start.
  // Slot 1 is shown as the letter a.
  win.AppendFamilyText(0, text);
  EXPECT_EQ(text, " familia[a = 0.000 to 1.000; 10 pasos]");
}

TEST(Description, DerivedExamplesReferToTheirParentByName) {
  PlotWin win;
  win.Add(kind::Explicit, {"", "x^2"});
  // The parent's line is made first, because the derived example quotes it.
  Describe(win, 0);
  ASSERT_TRUE(win.AddItem(kind::Explicit, 0, 1));
  ExmpRec& d = win.Example(1);
  d.derivation = 68;
  d.parentA = 0;
  EXPECT_EQ(Describe(win, 1), "der{y = x^2}");
  // A name takes the place of the parent's line, so from here on the same child refers to
  // "parabola".
  win.Inventory().Name(0) = "parabola";
  EXPECT_EQ(Describe(win, 1), "der{parabola}");
  // The derivation code is a character here. Such a combination names both parents, and the same
  // record may stand for both.
  d.derivation = '+';
  d.parentB = 0;
  EXPECT_EQ(Describe(win, 1), "{parabola} + {parabola}");
  // This code quotes the parent's bare formula x^2, without the "y = " of its line and without
  // braces.
  d.derivation = 71;
  win.Inventory().Name(0).clear();
  EXPECT_EQ(Describe(win, 1), "grad  x^2");
}

// Two formulas of 255 characters would need a line of more than 510. The result is cut to 255
// characters, the longest a description may be.
TEST(Description, LongFormulasAreCutToTheField) {
  PlotWin win;
  const std::string f(255, '1');
  ASSERT_TRUE(win.AddItem(kind::Parametric, 0, 1, f, f));
  EXPECT_EQ(Describe(win, 0).size(), 255u);
}

}  // namespace
