// Compiling an example again gives the same curve: the window recompiles
// every example after each trace, so a curve whose trees are not made from
// its texts alone (a polynomial through points, a periodic graph, a curve
// given in polar form, a derived curve) must come back as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot2d/NewCurveKinds.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d_test_window.h"

namespace {

using kvtest::Plot2DWin;

// Every tree of example i at a few points (X = T = v, Y = v / 2); NaN where
// a tree is empty or undefined.
std::vector<long double> Sample(Plot2DWin& w, int i) {
  std::vector<long double> out;
  for (auto& tree : w.Example(i).tree) {
    for (long double v : {-1.3L, 0.4L, 2.1L, 3.7L}) {
      if (tree == nullptr) {
        out.push_back(NAN);
        continue;
      }
      w.Interp().SetVariable(VarTable::SlotX, v);
      w.Interp().SetVariable(VarTable::SlotY, v / 2);
      w.Interp().SetVariable(VarTable::SlotT, v);
      out.push_back(w.Interp().Evaluate(tree.get()) ? tree->value.re : NAN);
    }
  }
  return out;
}

void ExpectSame(const std::vector<long double>& before, const std::vector<long double>& after, const std::string& what) {
  ASSERT_EQ(before.size(), after.size()) << what;
  for (std::size_t k = 0; k < before.size(); ++k) {
    const auto a = static_cast<double>(before[k]);
    const auto b = static_cast<double>(after[k]);
    if (std::isnan(a)) {
      EXPECT_TRUE(std::isnan(b)) << what << ", tree " << k / 4 << ", sample " << k % 4;
      continue;
    }
    EXPECT_NEAR(b, a, 1e-12 * (1 + std::fabs(a))) << what << ", tree " << k / 4 << ", sample " << k % 4;
  }
}

// A polynomial through four points, its mode ended: its coefficients are
// not the parameters A to I.
int AddPolynomial(Plot2DWin& w) {
  EXPECT_TRUE(w.Command(kCmLagrangePoly));
  const auto i = static_cast<std::int16_t>(w.Inventory().LastUsed());
  ExmpRec& r = w.Example(i);
  r.points[3] = {1.5L, 2.5L, 0};
  ExplicitFields(r).PolynomialDegree() = 3;
  w.ComputePolynomialCoefficients(i);
  EXPECT_TRUE(w.PolynomialSolved());
  EXPECT_TRUE(w.Command(kCmEndPolynomial));
  return i;
}

struct KindCase {
  const char* name;
  std::function<int(Plot2DWin&)> add;
};

const KindCase kKinds[] = {
    {"explicit", [](Plot2DWin& w) { return w.Add(kind::Explicit, {"", "x*sin(x)"}); }},
    {"periodic explicit",
     [](Plot2DWin& w) {
       const int i = w.Add(kind::Explicit, {"", "x^2"});
       const ExplicitFields graph(w.Example(i));
       graph.Periodic() = 1;
       graph.PeriodStart() = 0;
       graph.PeriodLength() = 1;
       w.CompileExample(static_cast<std::int16_t>(i));
       return i;
     }},
    {"polynomial through points", AddPolynomial},
    {"polar", [](Plot2DWin& w) { return w.Add(kind::Polar, {"", "", "1+cos(t)"}); }},
    {"parametric", [](Plot2DWin& w) { return w.Add(kind::Parametric, {"cos(t)", "sin(2t)"}); }},
    {"parametric in polar form",
     [](Plot2DWin& w) {
       const int i = w.Add(kind::Parametric, {"2+t", "t"});
       ParametricFields(w.Example(i)).Polar() = 1;
       w.CompileExample(static_cast<std::int16_t>(i));
       return i;
     }},
    {"implicit", [](Plot2DWin& w) { return w.Add(kind::Implicit, {"", "", "x^2+y^2-4"}); }},
    {"segment", [](Plot2DWin& w) { return w.Add(kind::Segment, {"-1", "2", "3", "1"}); }},
    {"line", [](Plot2DWin& w) { return w.Add(kind::Line, {"1", "2", "3"}); }},
    {"point", [](Plot2DWin& w) { return w.Add(kind::Point, {"1", "2"}); }},
    {"slope field", [](Plot2DWin& w) { return w.Add(kind::SlopeField, {"", "", "x*y"}); }},
    {"Taylor polynomial of a curve",
     [](Plot2DWin& w) {
       const int f = w.Add(kind::Explicit, {"", "exp(x)"});
       w.AddTaylorRecord(static_cast<std::int16_t>(f), 2, "1");
       return w.Inventory().LastUsed();
     }},
};

TEST(Recompile, EveryKindKeepsItsCurveAfterARecompileAndAfterATrace) {
  for (const KindCase& c : kKinds) {
    Plot2DWin w;
    // Parameters unlike any coefficient.
    for (int slot = 1; slot <= 9; ++slot) w.Interp().SetVariable(slot, 0.25L * slot + 7);
    const int i = c.add(w);
    ASSERT_GE(i, 0) << c.name;
    const std::vector<long double> before = Sample(w, i);

    w.SetModified();  // what every trace ends with: all examples compiled again
    ExpectSame(before, Sample(w, i), std::string(c.name) + " after a recompile");

    const auto trajectory = static_cast<std::int16_t>(w.Add(kind::Trajectory, {"y", "-x"}));
    w.AnimateTrajectory(trajectory, {1, 0, 0}, 0, 1, 0, 1, 1);
    ExpectSame(before, Sample(w, i), std::string(c.name) + " after a trajectory");

    const auto sequence = static_cast<std::int16_t>(w.Add(kind::Recursion, {"x/2+1", "y/2"}));
    w.AnimateSequence(sequence, {-4, 3, 0}, 1, 8);
    ExpectSame(before, Sample(w, i), std::string(c.name) + " after a sequence");
  }
}

// The trajectory and the sequence themselves, drawn and then compiled again.
TEST(Recompile, TracedKindsKeepTheirCurves) {
  Plot2DWin w;
  const auto trajectory = static_cast<std::int16_t>(w.Add(kind::Trajectory, {"y", "-x"}));
  const auto sequence = static_cast<std::int16_t>(w.Add(kind::Recursion, {"x/2+1", "y/2"}));
  w.AnimateTrajectory(trajectory, {1, 0, 0}, 0, 1, 0, 1, 1);
  w.AnimateSequence(sequence, {-4, 3, 0}, 1, 8);
  const std::vector<long double> traced[] = {Sample(w, trajectory), Sample(w, sequence)};
  w.SetModified();
  ExpectSame(traced[0], Sample(w, trajectory), "trajectory");
  ExpectSame(traced[1], Sample(w, sequence), "sequence");
  EXPECT_EQ(w.Example(trajectory).defList.size(), 1u);
  EXPECT_EQ(w.Example(sequence).defList.size(), 1u);
}

}  // namespace
