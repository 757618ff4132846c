// The hidden equations of the guess game: scripted draws give exact texts,
// views and asymptotes; the searches end without a key; the judge.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <numbers>

#include "math/Random.h"
#include "plot2d/GuessGenerators.h"

namespace {

using guess::Generator;

// Draws that return the scripted values (each below the n of its r(n)), then
// zeros.
struct Script {
  std::deque<std::int32_t> values;
  std::int32_t operator()() {
    // A spent script goes on with zeros, so a generator that draws more often than the test lists
    // still gets an answer.
    if (values.empty()) return 0;
    const std::int32_t v = values.front();
    values.pop_front();
    return v;
  }
};

Generator Scripted(std::initializer_list<std::int32_t> draws, guess::Settings s = {}) {
  // Copying a std::function copies what its lambda holds. With the shared pointer all copies of
  // env.rand take from one queue; a Script held by value would start over in each copy.
  auto script = std::make_shared<Script>();
  script->values.assign(draws);
  guess::Env env;
  env.rand = [script] { return (*script)(); };
  return Generator(s, env);
}

TEST(GuessTexts, ScriptedDrawsWriteTheFamiliesForms) {
  // a = 2, b = 3, c0 = 1; r(5) = 1 keeps the sign.
  EXPECT_EQ(Scripted({6, 7, 5, 1}).MakeShiftedQuadratic().text, "3-(1/2)(x-2)(x-2)");
  // A = 2 negated, B = 1 kept, K = 3.
  EXPECT_EQ(Scripted({2, 0, 1, 1, 3}).MakeTrig(4).text, "-2sin(3x)+1");
  // d = 2 negated, b = 3, a = 2 kept, c = 1 negated.
  guess::Result r;
  EXPECT_TRUE(Scripted({2, 0, 1, 2, 1, 1, 0}).MakeExponential(r));
  EXPECT_EQ(r.text, "2*3^(x+1)-2");
  ASSERT_EQ(r.horizontal.size(), 1u);
  // 3^(x+1) goes to 0 towards the left, which leaves -2 as the level the curve approaches.
  EXPECT_EQ(r.horizontal[0], -2);
  // h = 2, k = 1, b = 3, "+".
  EXPECT_EQ(Scripted({2, 1, 1, 1, 1, 1}).MakeLog(11).text, "1+log(x-2)/log(3)");
  // p = 2, q = 3, h = +1, k = -2.
  EXPECT_EQ(Scripted({1, 2, 1, 0, 2, 1}).MakePower().text, "pow(2,root(3,x+1))-2");
}

TEST(GuessTexts, LogArgumentsAndAbsoluteForms) {
  // family 12 with h = 0 writes "x" as family 11 does; family 13 wraps abs.
  EXPECT_EQ(Scripted({0, 1, 1, 1, 1, 1}).MakeLog(12).text, "1+log(x)/log(3)");
  // The fifth draw chooses the base, 0 for 2 and 1 for 3, and the sixth the sign before the log, 0
  // for minus. Here both are 0, hence "-log(2+x)/log(2)".
  EXPECT_EQ(Scripted({2, 0, 1, 1, 0, 0}).MakeLog(12).text, "1-log(2+x)/log(2)");
  // A constant of 0 is still written out, as "0+".
  EXPECT_EQ(Scripted({2, 1, 0, 1, 0, 1}).MakeLog(13).text, "0+log(abs(x-2))/log(2)");
  guess::Settings abs;
  abs.Set(0, true);
  // The first six draws are those of the plain family 11 form in the test above. With option 0 on,
  // the further draw of 0 wraps the whole text in abs.
  EXPECT_EQ(Scripted({2, 1, 1, 1, 1, 1, 0}, abs).MakeLog(11).text, "abs(1+log(x-2)/log(3))");
}

TEST(GuessTexts, NoAbsoluteFormWithTheOptionOff) {
  // A fixed seed repeats the same draws in every run, so a failure can be reproduced.
  SeedRandom(7);
  guess::Settings s;
  s.flags.fill(true);
  // The fill has switched on option 0 as well, so it must be switched off afterwards.
  s.Set(0, false);
  s.minDegree = 1;
  s.maxDegree = 5;
  guess::Env env;
  env.rand = [] { return NextRandom(); };
  Generator g(s, env);
  for (int k = 0; k < 300; ++k) {
    const guess::Result r = g.Make(g.ChooseFamily());
    // Searching backwards from position 0 tests only the start of the text. An abs further in, as
    // family 13 writes inside its log, is allowed.
    EXPECT_NE(r.text.rfind("abs(", 0), 0u) << r.text;
    EXPECT_FALSE(r.text.empty());
  }
}

TEST(GuessLinear, SlopeTableAndRoot) {
  const struct {
    std::int32_t t, u;  // r(4) = t - 1, r(5) = u - 1
    const char* text;
  } cases[] = {
      {2, 4, "2(x-2)"}, {4, 2, "(1/2)(x-4)"}, {1, 3, "3(x-1)"}, {3, 3, "x-3"}, {3, 5, "(5/3)(x-3)"},
  };
  // The slope is u/t in lowest terms and the root is t, so the line meets the y axis at -u, a
  // whole number. For t = 4 and u = 2 the slope is 1/2 and the value at 0 is -2. A slope of 1 is
  // not written.
  for (const auto& c : cases) {
    // no abs option: root sign plus (1), slope sign plus (1)
    const guess::Result r = Scripted({1, 1, c.t - 1, c.u - 1}).MakeLinear();
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.view.centre.x, c.t);
    EXPECT_EQ(r.view.halfWidth, 7);
  }
  // Both signs are drawn as 0, so root and slope turn negative: t = 3 and u = 3 give root -3 and
  // slope -1.
  EXPECT_EQ(Scripted({0, 0, 2, 2}).MakeLinear().text, "-(x+3)");
}

TEST(GuessTrig, TangentAsymptotesInsideTheView) {
  // A = +1, B = 0, K = 2
  const guess::Result r = Scripted({1, 0, 1, 2}).MakeTrig(6);
  EXPECT_EQ(r.text, "tan(2x)");
  EXPECT_EQ(r.view.halfWidth, 6.4L);
  const long double pi = std::numbers::pi_v<long double>;
  // tan(2x) has its asymptotes at odd multiples of pi/4. The last inside the half-width 6.4 is
  // 7pi/4, about 5.50; 9pi/4, about 7.07, lies outside, which leaves four on each side.
  const long double expected[] = {-7, -5, -3, -1, 1, 3, 5, 7};
  ASSERT_EQ(r.vertical.size(), 8u);
  for (std::size_t k = 0; k < 8; ++k) EXPECT_NEAR(r.vertical[k], expected[k] * pi / 4, 1e-12L);
}

TEST(GuessTrig, SineViewWidensUntilTheWaveFits) {
  // A = 3, B = 3: |A| + |B| + 1 = 7 needs a half-height above 7.
  guess::Env env;
  // The script is built by hand because Scripted leaves the plot size at its default, and the size
  // matters here.
  auto script = std::make_shared<Script>();
  script->values = {3, 1, 3, 1, 1};
  env.rand = [script] { return (*script)(); };
  env.width = 400;
  env.height = 200;
  Generator g({}, env);
  const guess::Result r = g.MakeTrig(4);
  EXPECT_GT(g.SquareHalfHeight(r.view.halfWidth), 7);
  // One unit narrower no longer fits, so the widening must stop at the first half-width that does.
  EXPECT_LE(g.SquareHalfHeight(r.view.halfWidth - 1), 7);
}

TEST(GuessPolynomial, RationalOfDegreeTwoHasOneAsymptote) {
  SeedRandom(3);
  guess::Settings s;
  s.Set(2, true);
  guess::Env env;
  env.rand = [] { return NextRandom(); };
  env.width = 500;
  env.height = 400;
  for (int k = 0; k < 20; ++k) {
    Generator g(s, env);
    const guess::Result r = g.MakePolynomial(false);
    // The text could hold several factors below the bar; exactly one asymptote is wanted for each
    // draw.
    ASSERT_EQ(r.vertical.size(), 1u) << r.text;
    EXPECT_NE(r.text.find('/'), std::string::npos);
  }
}

TEST(GuessPolynomial, DegreeOneIsAStraightLineThroughItsRoot) {
  SeedRandom(11);
  guess::Settings s;
  s.minDegree = s.maxDegree = 1;
  guess::Env env;
  env.rand = [] { return NextRandom(); };
  Generator g(s, env);
  for (int k = 0; k < 30; ++k) {
    const guess::Result r = g.MakePolynomial(true);
    // The view is centred on the root, which may be negative, so its absolute value is compared.
    const long double t = std::fabs(r.view.centre.x);
    EXPECT_GE(t, 1);
    EXPECT_LE(t, 4);
    EXPECT_EQ(r.text.find('^'), std::string::npos);
  }
}

TEST(GuessPolynomial, SearchWithoutAcceptableFactorsEndsOnTheFallback) {
  // Every draw 0: roots keep coming out 0 so no factor set is ever made;
  // the search must still end, on its fixed text.
  guess::Settings s;
  guess::Env env;
  env.rand = [] { return 4; };  // r(9) - 4 = 0 forever
  Generator g(s, env);
  // The argument chooses the form: true gives a product, false a quotient, and each has its own
  // fallback.
  EXPECT_EQ(g.MakePolynomial(true).text, "(x-1)(x-2)(x+1)");
  EXPECT_EQ(g.MakePolynomial(false).text, "(x-1)(x-2)/(x+1)");
  int polls = 0;
  // The callback asks for the end on its third call. The count must then be exactly 3, so the
  // search may not poll again after being told to stop.
  env.stop = [&polls] { return ++polls == 3; };
  Generator stopped(s, env);
  EXPECT_EQ(stopped.MakePolynomial(true).text, "(x-1)(x-2)(x+1)");
  EXPECT_EQ(polls, 3);
}

TEST(GuessPolynomial, AcceptedCoefficientMakesTheValueAtZeroWhole) {
  SeedRandom(5);
  guess::Settings s;
  s.minDegree = 2;
  s.maxDegree = 4;
  guess::Env env;
  env.rand = [] { return NextRandom(); };
  env.width = 600;
  env.height = 400;
  Generator g(s, env);
  int accepted = 0;
  for (int k = 0; k < 40; ++k) {
    guess::FactorSet e{};
    int lo = 0, hi = 0;
    // Both steps may refuse a draw, and such a draw is skipped. The count after the loop keeps the
    // test from passing with nothing checked.
    if (!g.MakeFactors(e, true, 3, lo, hi)) continue;
    long double ymin = 0, ymax = 0;
    std::int64_t p = 0, q = 0;
    if (!g.AcceptFactors(e, lo, hi, ymin, ymax, p, q)) continue;
    ++accepted;
    // p is converted before the division; as integers, p / q would lose its fraction. Scaling by
    // p/q has to turn the factors' value at 0 into a whole number other than 0.
    const long double at0 = std::fabs(static_cast<long double>(p) / q * Generator::EvalFactors(e, 0));
    EXPECT_NEAR(at0, std::round(at0), 1e-9L);
    EXPECT_GE(at0, 1);
  }
  EXPECT_GT(accepted, 0);
}

TEST(GuessPolynomial, FactorTextsAndFractions) {
  guess::FactorSet e{};
  // Entry 4 + r holds the exponent of (x-r), and a negative exponent puts the factor below the
  // bar.
  e[4 + 2] = 2;   // (x-2)^2
  e[4 - 3] = -1;  // 1/(x+3)
  std::vector<long double> v;
  EXPECT_EQ(Generator::FactorsToText(e, v), "(x-2)(x-2)/(x+3)");
  // The list receives the roots of the denominator, here -3, which are the vertical asymptotes.
  EXPECT_EQ(v, std::vector<long double>{-3});
  e[4 + 1] = -1;
  v.clear();
  // Two factors below the bar need brackets around them both; without these the second would
  // multiply the quotient.
  EXPECT_EQ(Generator::FactorsToText(e, v), "(x-2)(x-2)/((x+3)(x-1))");
  std::int64_t p = 12, q = 18;
  // Both numbers are changed in place, divided by their common factor 6.
  Generator::ReduceFraction(p, q);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(q, 3);
}

TEST(GuessExponential, RetriesEndEvenWhenNoDrawFits) {
  // A tiny plot area: no value at 0 is ever inside; Make still returns.
  guess::Env env;
  env.rand = [] { return NextRandom(); };
  env.width = 1000;
  // No seed is set here: whatever draws come, the retries must end and leave a text.
  env.height = 1;
  Generator g({}, env);
  EXPECT_FALSE(g.Make(10).text.empty());
}

TEST(GuessJudge, SharedDefinedSamplesDecide) {
  // x from -5 in steps of 0.4, afresh for each judging
  const auto xs = [] { return std::function<long double()>([k = 0]() mutable { return -5.0L + 0.4L * (k++); }); };
  // This is (x+1)^2 multiplied out. The same curve in another form must be accepted although the
  // two may round differently.
  const auto hidden = [](long double x) { return guess::Sample{true, x * x + 2 * x + 1}; };
  const auto same = [](long double x) { return guess::Sample{true, (x + 1) * (x + 1)}; };
  const auto off = [](long double x) { return guess::Sample{true, (x + 1) * (x + 1) + 0.002L}; };
  const auto nowhere = [](long double) { return guess::Sample{false, 0}; };
  // The values agree wherever this is defined, but the first thirteen samples, -5 to -0.2, fall
  // outside its domain. Agreement on a part is not enough.
  const auto half = [](long double x) { return guess::Sample{x > 0, (x + 1) * (x + 1)}; };
  EXPECT_TRUE(guess::Judge(xs(), hidden, same));
  EXPECT_FALSE(guess::Judge(xs(), hidden, off));
  EXPECT_FALSE(guess::Judge(xs(), hidden, nowhere));
  // Two curves without a defined sample do not count as equal, though nothing contradicts them.
  EXPECT_FALSE(guess::Judge(xs(), nowhere, nowhere));
  EXPECT_FALSE(guess::Judge(xs(), hidden, half));
}

TEST(GuessSettings, FlagsTextAndDegrees) {
  guess::FamilyFlags f{};
  f[0] = f[3] = f[14] = true;
  // One letter for each flag in index order, so the T's stand at positions 0, 3 and 14 of fifteen.
  EXPECT_EQ(guess::FlagsToText(f), "TFFTFFFFFFFFFFT");
  EXPECT_EQ(guess::FlagsFromText("TFFTFFFFFFFFFFT"), f);
  const guess::FamilyFlags none = guess::FlagsFromText("FFFFFFFFFFFFFFF");
  // A text with every flag off switches family 1 on, so there is still a family to choose.
  EXPECT_TRUE(none[1]);
  EXPECT_EQ(guess::FlagsToText(guess::FlagsFromText("")), "FTFFFFFFFFFFFFF");
  const struct {
    int lo, hi, wantLo, wantHi;
  } cases[] = {{1, 8, 1, 8}, {3, 2, 2, 2}, {0, 4, 2, 2}, {2, 9, 2, 2}, {5, 5, 5, 5}};
  // The pair is kept when 1 <= lo <= hi <= 8. Otherwise both become 2 and neither is clamped: 2
  // and 9 give 2 and 2, not 2 and 8.
  for (const auto& c : cases) {
    int lo = c.lo, hi = c.hi;
    guess::RepairDegrees(lo, hi);
    EXPECT_EQ(lo, c.wantLo);
    EXPECT_EQ(hi, c.wantHi);
  }
}

}  // namespace
