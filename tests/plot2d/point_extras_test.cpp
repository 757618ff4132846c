// The extras of a point example in the 2D window: components to the axes
// and the radius and arc of a point given as (r, t).
#include <gtest/gtest.h>

#include <cmath>

#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot2d_test_window.h"
#include "render_window.h"

namespace {

kvtest::Recording DrawAllOf(kvtest::Plot2DWin& win) {
  return kvtest::RecordDrawing([&win](platform::Dc& dc) { win.DrawAll(dc); });
}

platform::Point Px(const TPlotCWin& win, long double x, long double y) {
  platform::Point p{};
  win.WorldToPixelPoint({x, y}, p);
  return p;
}

bool HasLine(const kvtest::Recording& rec, platform::Point a, platform::Point b) {
  for (const auto& l : rec.lines)
    if ((std::abs(l.a.x - a.x) <= 1 && std::abs(l.a.y - a.y) <= 1 && std::abs(l.b.x - b.x) <= 1 &&
         std::abs(l.b.y - b.y) <= 1))
      return true;
  return false;
}

TEST(PointComponents, SegmentsGoToBothAxes) {
  kvtest::Plot2DWin win;
  win.Axes().SetShown(false);
  const int i = win.Add(kind::Point, {"2", "3"});
  const auto before = DrawAllOf(win).lines.size();
  win.Example(i).flags[10] = 1;
  const kvtest::Recording rec = DrawAllOf(win);
  EXPECT_TRUE(HasLine(rec, Px(win, 2, 3), Px(win, 2, 0)));
  EXPECT_TRUE(HasLine(rec, Px(win, 2, 3), Px(win, 0, 3)));
  EXPECT_EQ(rec.lines.size(), before + 2);
}

TEST(PolarArc, RadiusAndArcOfTheAngle) {
  const struct {
    const char* t;
    long double from, to;  // the arc's angles
  } cases[] = {{"7", 0, 2 * std::numbers::pi_v<long double>}, {"-pi/2", -std::numbers::pi_v<long double> / 2, 0}};
  for (const auto& c : cases) {
    kvtest::Plot2DWin win;
    win.Axes().SetShown(false);
    const int i = win.Add(kind::Point, {"2", c.t});
    ExmpRec& r = win.Example(i);
    PointFields(r).Polar() = 1;
    win.CompileExample(static_cast<std::int16_t>(i));
    const auto plain = DrawAllOf(win).lines.size();
    r.flags[8] = 1;
    const kvtest::Recording rec = DrawAllOf(win);
    EXPECT_GT(rec.lines.size(), plain + 10) << c.t;
    // the arc passes through its two ends at radius 2
    for (const long double a : {c.from, c.to}) {
      const platform::Point p = Px(win, 2 * std::cos(a), 2 * std::sin(a));
      bool near = false;
      for (const auto& l : rec.lines)
        near = near || (std::abs(l.a.x - p.x) <= 2 && std::abs(l.a.y - p.y) <= 2) ||
               (std::abs(l.b.x - p.x) <= 2 && std::abs(l.b.y - p.y) <= 2);
      EXPECT_TRUE(near) << c.t << " " << static_cast<double>(a);
    }
    // a point given as (x, y) shows no arc
    PointFields(r).Polar() = 0;
    win.CompileExample(static_cast<std::int16_t>(i));
    EXPECT_EQ(DrawAllOf(win).lines.size(), plain) << c.t;
  }
}

}  // namespace
