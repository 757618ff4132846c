// Crossings with implicit curves, searched along the traced branches of
// the second curve: every crossing comes in its turn, and a step that ends
// exactly on the other curve reports that crossing once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "math/Random.h"
#include "render_window.h"
#include "tools/CurveIntersections.h"
#include "tools/SearchSteps.h"

namespace {

using kvtest::RenderWin;

const long double kR2 = std::sqrt(2.0L);
const long double kR3 = std::sqrt(3.0L);

// An implicit curve that its next drawing seeds and traces.
std::int16_t AddTraced(RenderWin& w, const std::string& f) {
  const std::int16_t i = w.Add(kind::Implicit, {"", "", f});
  w.Example(i).flags[7] = 1;
  return i;
}

// The crossings that `count` successive searches report.
std::vector<LdPoint2> Crossings(RenderWin& w, std::int16_t a, std::int16_t b, int count) {
  IntersectionSearch s;
  std::vector<LdPoint2> out;
  for (int k = 0; k < count && s.Find(w, a, b) == search::kFound; ++k) out.push_back({s.X(), s.Y()});
  return out;
}

// The index of the expected point p is near (within the drift of the
// tracer along a branch, a small part of a pixel), -1 when none.
int Nearest(const std::vector<LdPoint2>& expected, LdPoint2 p) {
  for (std::size_t k = 0; k < expected.size(); ++k)
    if (std::hypot(static_cast<double>(p.x - expected[k].x), static_cast<double>(p.y - expected[k].y)) < 1e-4)
      return static_cast<int>(k);
  return -1;
}

TEST(ImplicitCrossings, EachCrossingComesInItsTurn) {
  struct Case {
    const char* name;
    std::uint16_t kindA;
    std::string a;  // y(x) of an explicit curve, else F(x, y)
    std::string b;  // F(x, y), traced
    std::vector<LdPoint2> expected;
  };
  const Case cases[] = {
      {"explicit diagonal, circle", kind::Explicit, "x", "x^2+y^2-4", {{kR2, kR2}, {-kR2, -kR2}}},
      {"implicit diagonal, circle", kind::Implicit, "y-x", "x^2+y^2-4", {{kR2, kR2}, {-kR2, -kR2}}},
      {"circle, implicit diagonal", kind::Implicit, "x^2+y^2-4", "y-x", {{kR2, kR2}, {-kR2, -kR2}}},
      {"two circles", kind::Implicit, "(x-2)^2+y^2-4", "x^2+y^2-4", {{1, kR3}, {1, -kR3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderWin w;
    SeedRandom(1);
    const std::int16_t a =
        c.kindA == kind::Explicit ? w.Add(kind::Explicit, {"", c.a}) : w.Add(kind::Implicit, {"", "", c.a});
    const std::int16_t b = AddTraced(w, c.b);
    w.Draw();
    ASSERT_FALSE(w.Example(b).defList.empty());

    const std::vector<LdPoint2> found = Crossings(w, a, b, 6);
    ASSERT_EQ(found.size(), 6u);
    std::vector<int> seen(c.expected.size(), 0);
    int previous = -1;
    for (LdPoint2 p : found) {
      const int k = Nearest(c.expected, p);
      ASSERT_GE(k, 0) << static_cast<double>(p.x) << ", " << static_cast<double>(p.y);
      EXPECT_NE(k, previous) << "a crossing reported twice in a row";
      previous = k;
      ++seen[static_cast<std::size_t>(k)];
    }
    for (int n : seen) EXPECT_GT(n, 0);
  }
}

// One step of `length` along the first traced branch of the circle of
// radius 2, with the line x = a (F = `line`) added for the search.
struct CircleStep : RenderWin {
  std::int16_t circle = -1;
  std::int16_t line = -1;
  DefRec start;
  LdPoint3 end{};

  CircleStep(long double length, const std::string& f) {
    SeedRandom(1);
    circle = AddTraced(*this, "x^2+y^2-4");
    Draw();
    EXPECT_FALSE(Example(circle).defList.empty());
    if (Example(circle).defList.empty()) return;
    start = Example(circle).defList.front();
    start.tFrom = 0;
    start.tTo = length;
    TraceFromPoint(circle, start, end);
    line = Add(kind::Implicit, {"", "", f});
  }
};

TEST(ImplicitCrossings, AStepEndingOnTheOtherCurveFindsItOnce) {
  // The vertical line through the end of one traced step, with F of either
  // sign: the next step starts on the line and must not find it again.
  for (const char* f : {"x-a", "a-x"}) {
    SCOPED_TRACE(f);
    CircleStep w(0.25L, f);
    w.Interp().SetVariable(1, w.end.x);  // A
    DefRec s = w.start;
    LdPoint3 next{};
    ASSERT_EQ(IntersectImplicitStep(w, w.circle, s, w.line, next), 0);
    EXPECT_EQ(s.at.x, w.end.x);
    EXPECT_EQ(s.at.y, w.end.y);
    EXPECT_EQ(s.tTo, w.start.tTo);  // the step is given back

    s.at = next;
    LdPoint3 after{};
    EXPECT_EQ(IntersectImplicitStep(w, w.circle, s, w.line, after), -1);
    EXPECT_EQ(s.at.x, next.x);

    // A step that does not reach the line changes nothing.
    DefRec shorter = w.start;
    shorter.tTo = 0.1L;
    EXPECT_EQ(IntersectImplicitStep(w, w.circle, shorter, w.line, after), 104);
    EXPECT_EQ(shorter.at.x, w.start.at.x);
  }
}

TEST(ImplicitCrossings, ACrossingInsideAStepIsBisectedOntoBothCurves) {
  CircleStep w(0.5L, "x-a");
  const long double half = (w.start.at.x + w.end.x) / 2;  // the line halfway along the step
  w.Interp().SetVariable(1, half);
  DefRec s = w.start;
  LdPoint3 next{};
  ASSERT_EQ(IntersectImplicitStep(w, w.circle, s, w.line, next), 0);
  EXPECT_NEAR(static_cast<double>(s.at.x), static_cast<double>(half), 1e-12);
  EXPECT_NEAR(static_cast<double>(s.at.x * s.at.x + s.at.y * s.at.y), 4.0, 1e-4);  // within the tracer's drift
  EXPECT_EQ(next.x, w.end.x);
  EXPECT_EQ(s.tTo, w.start.tTo);
}

}  // namespace
