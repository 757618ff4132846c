// The cobweb diagram of an explicit curve: the diagonal y = x, then the
// orbit of x(k+1) = f(x(k)) as a staircase between the curve and the
// diagonal, each step optionally marked with a chevron along the way.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/Dc.h"
#include "plot/RecordFields.h"
#include "plot2d/CurveFields.h"
#include "plot2d/TPlotCWin.h"
#include "tools/TWebDlg.h"

namespace {

// Draws the line y = x and the staircase of an iterated orbit, and runs the dialog that edits the
// staircase's settings. DrawCobweb gets the orbit values, settles pen and chevron size, then hands
// each step to DrawCobwebSegment as a vertical and a horizontal piece. That routine clips to the
// target area and draws in pixels while carrying matching world coordinates along for the export
// formats. Whoever selects a pen here selects the old one again before returning.
constexpr int kBackgroundSlot = 0;
constexpr int kDiagonalSlot = 12;
constexpr long double kDiagonalInset = 0.1L;
constexpr int kArrowBase = 10;

}  // namespace

void TPlotCWin::DrawDiagonal(platform::Dc& dc) {
  // The replacement colour is written into the window's slot table, so it outlasts this call.
  if (ColorSlot()[kDiagonalSlot] == ColorSlot()[kBackgroundSlot]) ColorSlot()[kDiagonalSlot] = 0;
  const std::int16_t colour = ColorSlot()[kDiagonalSlot];
  const int width = OverlayPenWidth(1);
  const platform::Pen old = dc.SelectPen(MakePen(PenCode(colour, static_cast<std::int16_t>(width)), 0));
  const LdRect box = View().Limits();
  // Both ends start on the diagonal at the left and right limits, and clipping pulls them into the
  // box. With x from -2 to 3 and y from 0 to 5 the ends become (0, 0) and (3, 3), and after the
  // inset (0.1, 0.1) and (2.9, 2.9).
  LdPoint2 a{box.xmin, box.xmin}, b{box.xmax, box.xmax};
  if (ClipSegmentToBox(box.xmin, box.xmax, box.ymin, box.ymax, a, b, false)) {
    a = {a.x + kDiagonalInset, a.y + kDiagonalInset};
    b = {b.x - kDiagonalInset, b.y - kDiagonalInset};
    DrawSegment(dc, a, b, ExportPen{ResolveColor(colour, true), width, 0});
  }
  dc.SelectPen(old);
}

void TPlotCWin::DrawCobweb(platform::Dc& dc, std::int16_t index) {
  if (!IsValidIndex(index)) return;
  ExmpRec& r = Example(index);
  const ExplicitFields web(r);
  const int n = exmp::WebSteps(r);
  if (n <= 0) return;
  std::vector<long double> orbit;
  // The loop reads orbit[0] to orbit[n], so n = 3 steps need four values. Leaving here is still
  // free of cleanup, as no pen is selected yet.
  if (!EvalExampleAtVar(index, orbit) || orbit.size() < static_cast<std::size_t>(n) + 1) return;

  const std::int16_t colour = ValidColorIndex(static_cast<std::int16_t>(web.WebColour()));
  const int width = OverlayPenWidth(1);
  const platform::Pen old = dc.SelectPen(MakePen(PenCode(colour, static_cast<std::int16_t>(width)), 0));
  const ShortTriple pen{static_cast<std::uint16_t>(colour), static_cast<std::uint16_t>(width), 0};
  // Zero turns the chevrons off in DrawCobwebSegment; a setting of 2 gives arms of 12 pixels.
  const int a = web.WebArrows() != 0 ? web.WebArrowSetting() + kArrowBase : 0;
  // The world size is kept in the record by screen drawing, and printing reads it back unchanged.
  // At 0.02 units per pixel, 12 pixels store 0.24.
  if (!Device().Printing()) web.WebArrowSize() = View().UnitsPerPixel().x * a;
  const long double size = web.WebArrowSize();

  const long double x0 = orbit[0];
  LdPoint2 from{x0, web.WebFromAxis() != 0 ? 0.0L : x0};
  // An orbit 8, 4, 2 runs (8, 8) to (8, 4) to (4, 4), then to (4, 2) and (2, 2). The result of
  // each segment is ignored, so a step outside the view does not end the staircase.
  for (int k = 1; k <= n; ++k) {
    const LdPoint2 b{orbit[static_cast<std::size_t>(k - 1)], orbit[static_cast<std::size_t>(k)]};
    DrawCobwebSegment(dc, from, b, true, pen, a, size);
    from = {b.y, b.y};
    DrawCobwebSegment(dc, b, from, false, pen, a, size);
  }
  dc.SelectPen(old);
}

// Returns false when the piece lies wholly outside the target. The order of p1 and p2 sets the
// chevron's direction; a is its arm in pixels, size the same arm in world units.
bool TPlotCWin::DrawCobwebSegment(platform::Dc& dc, LdPoint2 p1, LdPoint2 p2, bool vertical, const ShortTriple& pen,
                                  int a, long double size) {
  // Pixels as long doubles: a far-off orbit must not wrap an integer.
  const long double W = TargetWidth(), H = TargetHeight();
  long double x1 = WorldToPixelXf(p1.x), y1 = WorldToPixelYf(p1.y);
  long double x2 = WorldToPixelXf(p2.x), y2 = WorldToPixelYf(p2.y);
  if (vertical) {
    // Written as a negated range test so that a NaN in the shared coordinate is rejected too.
    if (!(x1 >= 0 && x1 <= W) || (y1 < 0 && y2 < 0) || (y1 > H && y2 > H)) return false;
  } else {
    if (!(y1 >= 0 && y1 <= H) || (x1 < 0 && x2 < 0) || (x1 > W && x2 > W)) return false;
  }
  const LdRect box = View().Limits();
  // Pixel and world value move together: with W = 800, an x of 950 becomes 800 and its world twin
  // becomes xmax.
  auto clampX = [&](long double& x, long double& wx) {
    if (x < 0) x = 0, wx = box.xmin;
    if (x > W) x = W, wx = box.xmax;
  };
  auto clampY = [&](long double& y, long double& wy) {
    if (y > H) y = H, wy = box.ymin;
    if (y < 0) y = 0, wy = box.ymax;
  };
  LdPoint2 w1 = p1, w2 = p2;
  clampX(x1, w1.x), clampX(x2, w2.x), clampY(y1, w1.y), clampY(y2, w2.y);
  // Ends inside the area land on the pixels every other line takes.
  auto column = [&](long double x, long double wx) { return x > 0 && x < W ? WorldToPixelX(wx) : static_cast<int>(x); };
  auto row = [&](long double y, long double wy) { return y > 0 && y < H ? WorldToPixelY(wy) : static_cast<int>(y); };
  const platform::Point q1{column(x1, w1.x), row(y1, w1.y)};
  const platform::Point q2{column(x2, w2.x), row(y2, w2.y)};

  // The twins: pixel lines in EPS and SVG, the world ends in PicTeX.
  const ExportPen line{ResolveColor(static_cast<std::int16_t>(pen.a), true), static_cast<std::int32_t>(pen.b),
                       static_cast<std::int16_t>(pen.c)};
  DrawPixelSegment(dc, q1, q2, w1, w2, line);

  // One of the two differences is zero, so the sum is the visible length. With a = 12, pieces
  // under 48 pixels stay bare.
  if (a >= 1 && std::abs(q1.x - q2.x) + std::abs(q1.y - q2.y) >= 4 * a) {
    const platform::Point m{(q1.x + q2.x) / 2, (q1.y + q2.y) / 2};
    platform::Point e1, e2;
    if (vertical) {
      // The tip sits at m and both arms trail behind the travel. Going from (100, 50) down to
      // (100, 150) with a = 12 puts them at (112, 88) and (88, 88).
      const int s = q1.y < q2.y ? -a : a;
      e1 = {m.x + a, m.y + s};
      e2 = {m.x - a, m.y + s};
    } else {
      const int s = q1.x <= q2.x ? -a : a;
      e1 = {m.x + s, m.y + a};
      e2 = {m.x + s, m.y - a};
    }
    // The same strokes about the world midpoint, in world units; a pixel
    // row grows downwards where y grows upwards.
    const LdPoint2 wm{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    // Dividing by a, at least 1 here, turns the pixel offset into plus or minus 1 before scaling
    // by size.
    const auto worldEnd = [&](platform::Point e) {
      return LdPoint2{wm.x + (e.x - m.x) / static_cast<long double>(a) * size,
                      wm.y - (e.y - m.y) / static_cast<long double>(a) * size};
    };
    DrawPixelSegment(dc, m, e1, wm, worldEnd(e1), line);
    DrawPixelSegment(dc, m, e2, wm, worldEnd(e2), line);
  }
  return true;
}

void TPlotCWin::CmCobweb(std::int16_t i) {
  if (!IsValidIndex(i) || !kind::IsGraph(Example(i).kind)) return;
  TWebDlg dialog(*this, i, webColourChoice_);
  // Any result but 1 leaves before the symbols, description and modified flag are touched.
  if (dialog.Execute() != 1) return;
  RecomputeUsedSymbols();
  MakeDescription(i);
  RefreshInventoryDialog(i);
  Repaint(1);
  Document().SetModified(true);
}
