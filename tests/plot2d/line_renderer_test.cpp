// Segments and lines: where they land, what they record for the tools,
// their arrowheads and their families.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/RecordFields.h"
#include "plot2d/CurveFields.h"
#include "plot2d/LineRenderers.h"
#include "render_window.h"

namespace {

using kvtest::Recording;
using kvtest::RenderWin;

TEST(Segment, LandsOnItsEndPixels) {
  RenderWin win;
  // The four texts are x1, y1, x2 and y2 in that order, so this segment runs from (-2, -1) to (3,
  // 2).
  const int i = win.Add(kind::Segment, {"-2", "-1", "3", "2"});
  const auto lines = win.Draw().LinesOf(win.Ink(i));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].a.x, win.Pixel(-2, -1).x);
  EXPECT_EQ(lines[0].a.y, win.Pixel(-2, -1).y);
  EXPECT_EQ(lines[0].b.x, win.Pixel(3, 2).x);
  EXPECT_EQ(lines[0].b.y, win.Pixel(3, 2).y);
  const ExmpRec& r = win.Example(i);
  // Drawing also writes the ends into the record's bounds, where other code can read them: x1 = -2
  // becomes the low corner's x and y2 = 2 the high corner's y.
  EXPECT_EQ(r.domainLow.x, -2);
  EXPECT_EQ(r.domainHigh.y, 2);
}

TEST(Segment, NotVerticalFlagFollowsTheEnds) {
  const struct {
    const char* x2;
    // An end 10^(-17) away in x still counts as vertical, so the flag rests on a tolerance and not
    // on an exact comparison with zero.
    bool notVertical;
  } cases[] = {{"0", false}, {"10^(-17)", false}, {"1", true}};
  for (const auto& c : cases) {
    RenderWin win;
    const int i = win.Add(kind::Segment, {"0", "0", c.x2, "3"});
    win.Draw();
    EXPECT_EQ(LineFields(win.Example(i)).NotVertical() != 0, c.notVertical) << c.x2;
  }
}

TEST(Segment, OutsideTheViewDrawsNothingAndKeepsItsBounds) {
  RenderWin win;
  const int i = win.Add(kind::Segment, {"6", "6", "8", "9"});
  // The value -7 is a sentinel: no end has it, so finding it after the drawing shows that the
  // bounds were not written.
  win.Example(i).domainLow = {-7, -7};
  EXPECT_TRUE(win.Draw().LinesOf(win.Ink(i)).empty());
  EXPECT_EQ(win.Example(i).domainLow.x, -7);
}

TEST(Segment, PolarEndsAreConverted) {
  RenderWin win;
  // Read as polar, the second end has radius 2 and angle pi/2, which is the point (0, 2).
  const int i = win.Add(kind::Segment, {"0", "0", "2", "pi/2"});
  SegmentFields(win.Example(i)).Polar() = 1;
  const auto lines = win.Draw().LinesOf(win.Ink(i));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].b.x, win.Pixel(0, 2).x);
  EXPECT_EQ(lines[0].b.y, win.Pixel(0, 2).y);
}

TEST(Segment, AFormulaThatFailsStopsThePicture) {
  RenderWin win;
  // sqrt(-1) has no real value. The failure ends the whole drawing with code 1, so the curve added
  // after this segment is missing too.
  const int i = win.Add(kind::Segment, {"0", "0", "sqrt(-1)", "1"});
  const int j = win.Add(kind::Explicit, {"", "x"});
  std::uint16_t code = 0;
  const Recording rec = win.Draw(&code);
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(rec.LinesOf(win.Ink(i)).empty());
  EXPECT_TRUE(rec.LinesOf(win.Ink(j)).empty());
}

TEST(Segment, ArrowheadsOnlyAtVisibleEnds) {
  const struct {
    std::int16_t mode;
    const char* x2;
    // Mode 1 puts a head at the first end, 2 at the second, 3 at both. With x2 = 9 the second end
    // leaves the view: mode 3 keeps one head and mode 2 none.
    std::size_t heads;
  } cases[] = {{0, "3", 0}, {1, "3", 1}, {2, "3", 1}, {3, "3", 2}, {3, "9", 1}, {2, "9", 0}};
  for (const auto& c : cases) {
    RenderWin win;
    const int i = win.Add(kind::Segment, {"0", "0", c.x2, "1"});
    win.Example(i).aux[4] = c.mode;
    const Recording rec = win.Draw();
    EXPECT_EQ(rec.polygons.size(), c.heads) << c.mode << " " << c.x2;
  }
}

TEST(Segment, NegativeFamilyCountShowsEveryMember) {
  // Five steps give six members. A negative count draws the same six but also shows a frame for
  // each, which is why frames is 6 there and 0 for the positive count.
  for (std::int16_t count : {5, -5}) {
    RenderWin win;
    win.CountFrames();
    const int i = win.Add(kind::Segment, {"0", "0", "3", "a"});
    ExmpRec& r = win.Example(i);
    r.sweepOn = 1;
    r.sweepSteps = count;
    EXPECT_EQ(win.Draw().LinesOf(win.Ink(i)).size(), 6u);
    EXPECT_EQ(win.frames, count < 0 ? 6 : 0);
  }
}

TEST(Line, HorizontalAndVerticalLinesCrossTheShrunkView) {
  RenderWin win;
  // The texts are a, b and c of ax + by = c: 2y = 4 gives y = 2, and 3x = 6 below gives x = 2.
  const int h = win.Add(kind::Line, {"0", "2", "4"});
  const int v = win.Add(kind::Line, {"3", "0", "6"});
  const Recording rec = win.Draw();
  const auto hl = rec.LinesOf(win.Ink(h));
  ASSERT_EQ(hl.size(), 1u);
  EXPECT_EQ(hl[0].a.y, win.Pixel(0, 2).y);
  EXPECT_EQ(std::abs(hl[0].a.x - hl[0].b.x), RenderWin::kSize - 3);
  EXPECT_EQ(LineFields(win.Example(h)).NotVertical(), 1);
  EXPECT_EQ(LineFields(win.Example(h)).Visible(), 1);
  const auto vl = rec.LinesOf(win.Ink(v));
  ASSERT_EQ(vl.size(), 1u);
  EXPECT_EQ(vl[0].a.x, win.Pixel(2, 0).x);
  EXPECT_EQ(LineFields(win.Example(v)).NotVertical(), 0);
  EXPECT_EQ(win.Example(v).domainLow.x, 2);
}

TEST(Line, NoLineWhenBothCoefficientsVanish) {
  RenderWin win;
  const int i = win.Add(kind::Line, {"0", "0", "1"});
  EXPECT_TRUE(win.Draw().LinesOf(win.Ink(i)).empty());
  EXPECT_EQ(LineFields(win.Example(i)).Visible(), 0);
}

TEST(Line, AKeyEndsTheFamilyAfterTheCurrentMember) {
  RenderWin win;
  const int i = win.Add(kind::Line, {"1", "1", "a"});
  ExmpRec& r = win.Example(i);
  r.sweepOn = 1;
  r.sweepSteps = 5;
  // The key is already waiting when the drawing starts. One member out of six is still drawn
  // before the key is looked at and returned as 'A'.
  win.PressKey(Qt::Key_A, 'a');
  platform::Dc dc(win.image);
  kvtest::Recording rec;
  dc.SetRecorder(&rec);
  EXPECT_EQ(plot2d::DrawLine(win, dc, i, win.flags), 'A');
  EXPECT_EQ(rec.LinesOf(win.Ink(i)).size(), 1u);
  // While the whole picture is redrawn in one go keys are left alone.
  win.flags.noInterrupt = true;
  win.PressKey(Qt::Key_A, 'a');
  EXPECT_EQ(plot2d::DrawLine(win, dc, i, win.flags), 0);
}

}  // namespace
