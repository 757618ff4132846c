// The grid layer: the rectangular grid by quadrants, the polar grid of
// circles and sector rays, and the dots at the lattice points, each with its
// export twin.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/GridLineStyle.h"
#include "canvas/TQUIWing.h"
#include "canvas/TickRange.h"
#include "math/NumberFormat.h"

using platform::Pen;

namespace {

// Draws the grid in three independent forms: rectangular lines chosen by quadrant, marks at
// lattice points, and polar circles with sector rays. Bits of the grid style switch the line forms
// on, and tick indices times the tick interval give world positions. For the polar form,
// PolarGridPart and PolarRadiusRange first find which angles and radii the view can show, so that
// only those circles and rays are tried. The drawing methods select their pen and put the old one
// back before returning.
constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kTwoPi = 2 * kPi;
// Fraction of the view's half width by which rectangular lines stop short of the edge: a half
// width of 10 leaves a gap of 0.02.
constexpr long double kGridInset = 0.002L;
constexpr long double kFullTurnTolerance = 1e-16L;
constexpr long double kLastRayAngle = 6.283L;  // just short of a full turn
// Quadrant bits combine with the two form bits below. A style of 31 is 16 + 8 + 4 + 2 + 1, the
// rectangular grid in all four quadrants.
constexpr int kQuadrantI = 1;
constexpr int kQuadrantII = 2;
constexpr int kQuadrantIII = 4;
constexpr int kQuadrantIV = 8;
constexpr int kRectangularBit = 16;
constexpr int kPolarBit = 32;
constexpr int kMinSectors = 4;
constexpr int kMaxSectors = 100;
constexpr int kDefaultSectors = 12;
// Circles beyond this count (a free aspect far from square) would take
// minutes to draw and could not be told apart.
constexpr long double kMaxPolarCircles = 10000;

// With every = 5, indices -10, 0 and 5 are major. The first test also keeps a zero or negative
// step away from the remainder.
bool Major(std::int32_t index, std::int16_t every) { return every <= 1 || index % every == 0; }

// Direction of ray k of a turn cut into `sectors`: exact at the quarter
// turns, where the rays run along the axes and must take the axes' pixels
// (the long double pi would leave them a hair, and so a pixel, beside them).
LdPoint2 RayDirection(long double k, int sectors) {
  // Works in whole quarter turns: k = 3 of 12 sectors gives 12, then quarter 1, which is straight
  // up. Adding 4 before the second remainder brings negative rays into 0 to 3, so k = -3 gives
  // quarter 3, straight down.
  const long long quarters = static_cast<long long>(k) * 4;
  if (quarters % sectors == 0) {
    switch (((quarters / sectors) % 4 + 4) % 4) {
      case 0: return {1, 0};
      case 1: return {0, 1};
      case 2: return {-1, 0};
      default: return {0, -1};
    }
  }
  const long double angle = k * (kTwoPi / sectors);
  return {std::cos(angle), std::sin(angle)};
}

}  // namespace

// ------------------------------------------------------------ rectangular

void TQUIWing::DrawRectGrid(platform::Dc& dc, const TickRange& range, const Pen& penA, const Pen& penB,
                            const GridLineStyle& lineA, const GridLineStyle& lineB) {
  if ((Grid().Style() & kRectangularBit) == 0) return;
  const long double dx = kGridInset * View().HalfWidth().x;
  const long double dy = kGridInset * View().HalfWidth().y;
  const bool q1 = (Grid().Style() & kQuadrantI) != 0;
  const bool q2 = (Grid().Style() & kQuadrantII) != 0;
  const bool q3 = (Grid().Style() & kQuadrantIII) != 0;
  const bool q4 = (Grid().Style() & kQuadrantIV) != 0;
  const Pen old = dc.SelectPen(penA);
  ExportWriter* x = Exporter();
  // The writer receives the unclipped ends and gets lineB for major lines whenever it runs. The
  // device context uses penB only while printing; on screen major lines share penA.
  const auto line = [&](LdPoint2 a, LdPoint2 b, bool major) {
    if (x != nullptr) x->GridLine(a, b, ExportPenOf(major ? lineB : lineA));
    dc.SelectPen(Device().Printing() && major ? penB : penA);
    DrawWorldLine(dc, a, b, true);
  };
  const auto horizontal = [&](std::int32_t from, std::int32_t to, long double x0, long double x1) {
    for (std::int32_t j = from; j <= to; ++j) {
      const long double y = j * Axes().TickInterval().y;
      // Drops lines on or below the lower limit. The callers start at index 0 even when the view
      // begins far above it, and this test discards the surplus.
      if (y > View().Limits().ymin) line({x0, y}, {x1, y}, Major(j, Labels().Every(1)));
    }
  };
  const auto vertical = [&](std::int32_t from, std::int32_t to, long double y0, long double y1) {
    for (std::int32_t i = from; i <= to; ++i) {
      const long double x = i * Axes().TickInterval().x;
      if (x > View().Limits().xmin) line({x, y0}, {x, y1}, Major(i, Labels().Every(0)));
    }
  };
  const long double left = View().Limits().xmin + dx;
  const long double right = View().Limits().xmax - dx;
  const long double bottom = View().Limits().ymin + dy;
  const long double top = View().Limits().ymax - dy;
  // Each half plane spans from the axis to the view edge on the sides whose quadrant is on. With
  // quadrant III alone, horizontals run from left to 0 and verticals from bottom to 0; with III
  // and IV, horizontals run from left to right in one stroke.
  if ((q3 || q4) && range.firstY < 0) horizontal(range.firstY, 0, q3 ? left : 0, q4 ? right : 0);
  if ((q1 || q2) && range.lastY > 0) horizontal(0, range.lastY, q2 ? left : 0, q1 ? right : 0);
  if ((q2 || q3) && range.firstX < 0) vertical(range.firstX, 0, q3 ? bottom : 0, q2 ? top : 0);
  if ((q1 || q4) && range.lastX > 0) vertical(0, range.lastX, q4 ? bottom : 0, q1 ? top : 0);
  dc.SelectPen(old);
}

// ------------------------------------------------------------ dots

void TQUIWing::DrawGridMark(platform::Dc& dc, const TickRange& range, const Pen& penA, const GridLineStyle& lineA) {
  if (!Grid().Dots()) return;
  const LdPoint2 ppu = View().PixelsPerUnit();
  // The cap is applied in long double before the cast, because a strong zoom could make the mark
  // too large for an int.
  const int hx = static_cast<int>(std::min<long double>(std::fabs(Metrics().GridMarkHalf().x) * ppu.x, TargetWidth()));
  const int hy = static_cast<int>(std::min<long double>(std::fabs(Metrics().GridMarkHalf().y) * ppu.y, TargetHeight()));
  const Pen old = dc.SelectPen(penA);
  ExportWriter* x = Exporter();
  for (std::int32_t j = range.firstY; j <= range.lastY; ++j) {
    for (std::int32_t i = range.firstX; i <= range.lastX; ++i) {
      platform::Point p{};
      const LdPoint2 world{i * Axes().TickInterval().x, j * Axes().TickInterval().y};
      WorldToPixelPoint(world, p);
      // The twin takes the horizontal half size hx alone; the vertical one serves the device
      // context strokes.
      if (x != nullptr) x->GridDot(world, p, hx, ExportPenOf(lineA));
      dc.MoveTo(p.x - hx, p.y);
      dc.LineTo(p.x + hx + 1, p.y);
      dc.MoveTo(p.x, p.y - hy);
      dc.LineTo(p.x, p.y + hy + 1);
    }
  }
  dc.SelectPen(old);
}

// ------------------------------------------------------------ polar

long double TQUIWing::PolarAngle(long double x, long double y) {
  // Gives angles above -pi and up to pi, measured from the positive x axis. The near-vertical case
  // avoids the division and returns pi / 2 for the origin itself. For (-1, -1) the arctangent is
  // pi / 4, and taking away pi gives -3 pi / 4.
  if (std::fabs(x) < kFullTurnTolerance) return y < 0 ? -kPi / 2 : kPi / 2;
  const long double a = std::atan(y / x);
  if (x >= 0) return a;
  return y < 0 ? a - kPi : a + kPi;
}

// Finds the angles under which the box is seen from c. True means c lies in the box or on its edge
// and the whole turn applies. Otherwise from and to are the directions of the two corners that
// bound the view, taken counterclockwise; the flags tell where c lies relative to the box, so left
// means c is left of it.
bool TQUIWing::PolarGridPart(const LdRect& box, LdPoint2 c, long double& from, long double& to) {
  const bool above = c.y > box.ymax;
  const bool below = box.ymin > c.y;
  const bool right = c.x > box.xmax;
  const bool left = box.xmin > c.x;
  if (!above && !below && !right && !left) {
    from = 0;
    to = kTwoPi;
    return true;
  }
  const long double tl = PolarAngle(box.xmin - c.x, box.ymax - c.y);
  const long double tr = PolarAngle(box.xmax - c.x, box.ymax - c.y);
  const long double bl = PolarAngle(box.xmin - c.x, box.ymin - c.y);
  const long double br = PolarAngle(box.xmax - c.x, box.ymin - c.y);
  if (left && above) {
    from = bl, to = tr;
  } else if (left && below) {
    from = br, to = tl;
  } else if (left) {
    from = bl, to = tl;
  } else if (right && above) {
    from = tl, to = br;
  } else if (right && below) {
    from = tr, to = bl;
  } else if (right) {
    // The box lies across the cut at pi, so the end angle is lifted by a full turn. Seen from the
    // origin, a box with x from -3 to -1 and y from -1 to 1 gives 3 pi / 4 to 5 pi / 4 instead of
    // an end below its start.
    from = tr, to = br + kTwoPi;
  } else if (below) {
    from = br, to = bl;
  } else {
    from = tl, to = tr;
  }
  return false;
}

void TQUIWing::PolarRadiusRange(const LdRect& box, LdPoint2 c, long double& nearest, long double& farthest) {
  // Clamping c to the box yields its nearest point, so the distance is 0 when c is inside. Seen
  // from the origin, a box with x from 1 to 3 and y from -4 to 4 gives nearest 1 and farthest 5,
  // the latter from the corner (3, 4).
  const long double nx = std::clamp(c.x, box.xmin, box.xmax) - c.x;
  const long double ny = std::clamp(c.y, box.ymin, box.ymax) - c.y;
  nearest = std::sqrt(nx * nx + ny * ny);
  const long double fx = std::max(std::fabs(box.xmin - c.x), std::fabs(box.xmax - c.x));
  const long double fy = std::max(std::fabs(box.ymin - c.y), std::fabs(box.ymax - c.y));
  farthest = std::sqrt(fx * fx + fy * fy);
}

void TQUIWing::DrawPolarCircle(platform::Dc& dc, LdPoint2 c, long double radius, long double from,
                               long double to) const {
  const int left = RoundToInt(WorldToPixelXf(c.x - radius));
  // Pixel rows grow downwards, so the top of the circle comes from c.y + radius.
  const int top = RoundToInt(WorldToPixelYf(c.y + radius));
  const int right = RoundToInt(WorldToPixelXf(c.x + radius)) + 1;
  const int bottom = RoundToInt(WorldToPixelYf(c.y - radius)) + 1;
  // PolarGridPart hands out exactly 0 and a full turn when the centre is in view. Such a circle is
  // drawn as an ellipse, with a null brush so that it does not paint over what lies inside.
  if (std::fabs(to - from - kTwoPi) < kFullTurnTolerance) {
    const platform::Brush old = dc.SelectBrush(platform::Brush::NullBrush());
    dc.Ellipse(left, top, right, bottom);
    dc.SelectBrush(old);
    return;
  }
  const auto pixelAt = [&](long double angle, int& x, int& y) {
    x = RoundToInt(WorldToPixelXf(c.x + radius * std::cos(angle)));
    y = RoundToInt(WorldToPixelYf(c.y + radius * std::sin(angle)));
  };
  int xs = 0, ys = 0, xe = 0, ye = 0;
  pixelAt(from, xs, ys);
  pixelAt(to, xe, ye);
  dc.Arc(left, top, right, bottom, xs, ys, xe, ye);
}

void TQUIWing::DrawPolarGrid(platform::Dc& dc, const Pen& penA, const GridLineStyle& lineA) {
  if ((Grid().Style() & kPolarBit) == 0) return;
  const LdPoint2 origin{0, 0};
  long double a1 = 0;
  long double a2 = 0;
  const bool inside = PolarGridPart(View().Limits(), origin, a1, a2);
  long double rmin = 0;
  long double rmax = 0;
  PolarRadiusRange(View().Limits(), origin, rmin, rmax);
  const Pen old = dc.SelectPen(penA);
  const long double interval = Axes().TickInterval().x;
  // Circles are numbered by multiples of the interval, starting just past rmin. With rmin = 2.5
  // and interval 1 the first is 3. The last number may overshoot, and the strict test in the loop
  // rejects it along with a circle that merely touches the farthest corner.
  const long double firstCircle = std::floor(rmin / interval) + 1;
  const long double lastCircle = std::floor(rmax / interval) + 1;
  if (interval > 0 && lastCircle - firstCircle < kMaxPolarCircles) {
    for (long double i = firstCircle; i <= lastCircle; ++i) {
      const long double rho = i * interval;
      if (rmin < rho && rho < rmax) DrawPolarCircle(dc, origin, rho, a1, a2);
    }
  }
  // A stored count outside the dialog's range would divide by zero or draw
  // a solid disc of rays.
  const int sectors = (Grid().PolarSectors() >= kMinSectors && Grid().PolarSectors() <= kMaxSectors) ? Grid().PolarSectors() : kDefaultSectors;
  const long double step = kTwoPi / sectors;
  // Takes the first ray strictly after a1, so a view holding the origin starts at ray 1. Ray 0,
  // along the positive x axis, is added below for axis kinds 0, 2 and 4 only.
  long double k0 = std::floor(a1 / step) + 1;
  // Stops before ray 0 would come round again: with 12 sectors, 6.283 divided by the step is just
  // under 12, so the last ray is 11.
  if (inside) a2 = kLastRayAngle;
  const long double k1 = std::floor(a2 / step);
  if (k0 == 1 && (Axes().Kind() == 0 || Axes().Kind() == 2 || Axes().Kind() == 4)) k0 = 0;
  const LdRect inner = View().InnerLimits();
  for (long double k = k0; k <= k1; ++k) {
    LdPoint2 a = origin;
    const LdPoint2 direction = RayDirection(k, sectors);
    LdPoint2 b{rmax * direction.x, rmax * direction.y};
    // The ray starts at the origin and reaches as far as the farthest corner. Clipping moves its
    // start to the view's edge when the origin is outside, and a ray that misses the view is
    // skipped.
    if (!ClipSegmentToBox(inner.xmin, inner.xmax, inner.ymin, inner.ymax, a, b, false)) continue;
    if (ExportWriter* x = Exporter()) x->PolarRay(a, b, ExportPenOf(lineA));
    DrawWorldLine(dc, a, b, true);
  }
  dc.SelectPen(old);
}
