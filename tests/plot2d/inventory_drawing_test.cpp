// The curve layer: every kind reaches its renderer, in inventory order
// with points on top, hidden examples cost nothing, a key ends the picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "math/Random.h"
#include "plot2d/CurveFields.h"
#include "render_window.h"

namespace {

using kvtest::Recording;
using kvtest::RenderWin;

// Whether anything was drawn in colour c.
bool Inked(const Recording& rec, platform::ColorRef c) {
  // Lines settle most cases; a point leaves a disc instead, so a disc counts when either its rim
  // or its filling has the colour.
  if (!rec.LinesOf(c).empty()) return true;
  return std::any_of(rec.discs.begin(), rec.discs.end(), [&](const auto& d) { return d.pen == c || d.brush == c; });
}

// The examples each "&Ecua" command proposes, as OK in its dialog keeps them.
TEST(Inventory, TheDefaultExampleOfEveryKindAppears) {
  const long double twoPi = 2 * 3.14159265358979323846L;
  // The texts go by position, so "" holds a slot open: the polar formula 3cos(2t) has to land in
  // the third one.
  const struct {
    std::uint16_t kind;
    std::initializer_list<std::string> texts;
    long double low, high;
  } cases[] = {
      {kind::Explicit, {"", "xsin(x)"}, -5, 5},
      {kind::Polar, {"", "", "3cos(2t)"}, 0, twoPi},
      {kind::Parametric, {"3cos(3t)", "3sin(4t)"}, 0, twoPi},
      {kind::Implicit, {"", "", "xx+yy-13", "", "xx+yy=13"}, 0, 1},
      {kind::Segment, {"-1.5", "3.0", "3.5", "1.0"}, 0, 1},
      {kind::Line, {"2.54", "1.732", "3.141"}, 0, 1},
      {kind::Point, {"2.54", "pi/3"}, 0, 1},
  };
  for (const auto& c : cases) {
    RenderWin win;
    // Seeding anew for each case keeps its result independent of the cases before it.
    SeedRandom(1);
    const int i = win.Add(c.kind, c.texts, c.low, c.high);
    win.Example(i).flags[7] = 1;  // a new implicit curve is looked for
    const Recording rec = win.Draw();
    EXPECT_TRUE(Inked(rec, win.Ink(i))) << c.kind;
  }
}

TEST(Inventory, PointsLieOnTopOfTheCurves) {
  RenderWin win;
  // The point goes in first on purpose: plain inventory order would draw it below both lines, so
  // finding it last shows that points are held back.
  const int p = win.Add(kind::Point, {"1", "1"});
  const int c = win.Add(kind::Explicit, {"", "x"});
  const int d = win.Add(kind::Explicit, {"", "-x"});
  std::vector<platform::ColorRef> order;
  // Notes the sequence of pen colours. Consecutive strokes of one pen collapse into one entry,
  // while a disc adds an entry each time. The overrides use out unchecked, so it must be set
  // before anything is drawn.
  struct Order : Recording {
    std::vector<platform::ColorRef>* out;
    void LineTo(platform::Point q) override {
      if (out->empty() || out->back() != pen) out->push_back(pen);
      Recording::LineTo(q);
    }
    void Polyline(std::span<const platform::Point> points) override {
      if (out->empty() || out->back() != pen) out->push_back(pen);
      Recording::Polyline(points);
    }
    void Ellipse(const platform::Rect& r) override {
      out->push_back(pen);
      Recording::Ellipse(r);
    }
  } rec;
  rec.out = &order;
  platform::Dc dc(win.image);
  dc.SetRecorder(&rec);
  win.DrawAll(dc);
  // Gives the position of a colour's first appearance, or order.size() when it never appears. A
  // missing point would therefore still pass as later than d, which is why the last check asks
  // that its position be below the size.
  auto at = [&](platform::ColorRef colour) { return std::find(order.begin(), order.end(), colour) - order.begin(); };
  EXPECT_LT(at(win.Ink(c)), at(win.Ink(d)));
  EXPECT_LT(at(win.Ink(d)), at(win.Ink(p)));
  EXPECT_LT(at(win.Ink(p)), static_cast<long>(order.size()));
}

TEST(Inventory, HiddenExamplesAreNotDrawnNorPolled) {
  RenderWin win;
  const int i = win.Add(kind::Explicit, {"", "x"});
  win.Example(i).visible = 0;
  // The key waits in the queue before drawing starts. A drawing loop that polled for it would take
  // it out, and both code and the final KeyPressed would differ; 83 is the code of capital S.
  win.PressKey(Qt::Key_S, 's');
  platform::Dc dc(win.image);
  EXPECT_EQ(win.DrawExample(dc, i), 0);
  std::uint16_t code = 0;
  win.Draw(&code);
  EXPECT_EQ(code, 0);  // the key stays queued for whoever polls next
  EXPECT_EQ(win.KeyPressed(), 83);
}

TEST(Inventory, VariablesAreTheSameAfterwardsAndPolynomialsDrawTheirCoefficients) {
  RenderWin win;
  // The variable a holds 7 while the stored coefficient is 2, so the height of the line tells
  // which one was used: y = 7 would mean the variable, y = 2 the coefficient. Drawing must also
  // leave the 7 in place.
  win.Interp().SetVariable(1, 7);
  const int i = win.Add(kind::Explicit, {"", "a+b*x"});
  ExmpRec& r = win.Example(i);
  r.flags[ExmpRec::LagrangeFlag] = 1;
  // assign gives the vector its size, so it has to come before values[0] is written. The zeros
  // make b = 0 and the line level, so its height can be compared at x = 0.
  r.values.assign(ExmpRec::LagrangePoints, 0);
  r.values[0] = 2;  // A
  win.flags.mouseMode = MouseMode::PolynomialEdit;
  const auto lines = win.Draw().LinesOf(win.Ink(i));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].a.y, win.Pixel(0, 2).y);  // y = 2 + 0 x
  EXPECT_EQ(win.Interp().GetVariable(1), 7);
}

TEST(Inventory, EmptyInventoryDrawsOnlyAxes) {
  RenderWin win;
  // Starts at 1 so that the 0 expected below can only come from Draw writing it.
  std::uint16_t code = 1;
  const Recording rec = win.Draw(&code);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(rec.lines.empty());  // the axes
}

TEST(Inventory, CaptionPromptsForSWhileDrawingAndComesBack) {
  RenderWin win;
  win.Add(kind::Explicit, {"", "x"});
  // Copies the caption at the first line drawn, because the prompt is gone again once DrawAll
  // returns and could not be seen from outside.
  struct Peek : Recording {
    RenderWin* w;
    std::string seen;
    void LineTo(platform::Point q) override {
      if (seen.empty()) seen = w->Title();
      Recording::LineTo(q);
    }
  } rec;
  rec.w = &win;
  platform::Dc dc(win.image);
  dc.SetRecorder(&rec);
  win.DrawAll(dc);
  EXPECT_NE(rec.seen.find("presione S"), std::string::npos) << rec.seen;
  EXPECT_EQ(win.Title().find("presione S"), std::string::npos);
}

}  // namespace
