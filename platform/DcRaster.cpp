/*
 * Turns lines, ellipses and arcs into lists of pixels, computed without a painter. A line is
 * clamped, cut to the bounds if it leaves them, and stepped by Bresenham. An ellipse is first
 * solved row by row into filled spans, which are then compared with their neighbours to separate
 * outline from interior; an arc keeps those outline pixels whose angle falls in its sweep. Dash
 * state lives apart in the walker, which a caller advances once per pixel.
 */
#include "platform/DcRaster.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Keeps a pixel centre lying exactly on the curve inside despite rounding in the division and
// square.
constexpr double kInsideSlack = 1e-9;

// Filled span of each row in bounds, or an empty span (x0 > x1).
std::vector<PixelSpan> FilledRows(const Rect& box, const Rect& bounds) {
  std::vector<PixelSpan> rows;
  const double a = box.Width() / 2.0;
  const double b = box.Height() / 2.0;
  // Pixel centres sit on whole coordinates here, hence the half-pixel shift: left 0 and width 4
  // give a centre of 1.5, midway between pixels 1 and 2.
  const double cx = box.left + a - 0.5;
  const double cy = box.top + b - 0.5;
  const int top = std::max(box.top, bounds.top);
  const int bottom = std::min(box.bottom, bounds.bottom);
  const int left = std::max(box.left, bounds.left);
  const int right = std::min(box.right, bounds.right);
  if (top >= bottom || left >= right) return rows;
  rows.reserve(static_cast<size_t>(bottom - top));
  for (int y = top; y < bottom; ++y) {
    const double v = (y - cy) / b;
    const double rest = 1.0 + kInsideSlack - v * v;
    // A row that misses the ellipse still gets an entry, since the caller takes entries i - 1 and
    // i + 1 as the rows directly above and below.
    PixelSpan span{y, 0, -1};
    if (rest >= 0) {
      const double half = a * std::sqrt(rest);
      span.x0 = std::max(left, static_cast<int>(std::ceil(cx - half)));
      span.x1 = std::min(right - 1, static_cast<int>(std::floor(cx + half)));
    }
    rows.push_back(span);
  }
  return rows;
}

bool Covers(const PixelSpan* row, int x) { return row != nullptr && row->x0 <= x && x <= row->x1; }

void AppendRun(std::vector<PixelSpan>& out, int y, int x0, int x1) {
  if (x0 <= x1) out.push_back(PixelSpan{y, x0, x1});
}

constexpr double kFullTurn = 360.0;
constexpr double kAngleSlack = 1e-9;

// Parametric angle in degrees of the radial towards (dx, dy), y pointing down.
double RadialDegrees(double dx, double dy, double a, double b) {
  constexpr double kDegreesPerRadian = 57.29577951308232;
  if (a <= 0 || b <= 0) return std::atan2(-dy, dx) * kDegreesPerRadian;
  // Dividing by the half axes turns the ellipse into a circle first: with a = 4 and b = 2, the
  // offset (4, -2) gives 45 degrees. Negating dy makes angles grow counter-clockwise on screen.
  return std::atan2(-dy / b, dx / a) * kDegreesPerRadian;
}

double Wrap(double degrees) {
  // fmod keeps the sign of its argument, so a negative remainder is moved up a turn: -90 becomes
  // 270.
  double d = std::fmod(degrees, kFullTurn);
  return d < 0 ? d + kFullTurn : d;
}

}  // namespace

// Keeps differences of two clamped coordinates within 2^28, so the doubled error term in Bresenham
// fits an int.
int ClampCoord(int v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

Point ClampPoint(Point p) { return Point{ClampCoord(p.x), ClampCoord(p.y)}; }

namespace {

bool Inside(Point p, const Rect& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Liang-Barsky: cuts a..b to the box; false when nothing of it lies inside.
bool ClipToBox(Point& a, Point& b, const Rect& box) {
  const double x0 = a.x;
  const double y0 = a.y;
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  // Distances to the four sides; the -1 is there because right and bottom are exclusive. In a 10 x
  // 10 box at the origin, (-5, 0) to (15, 0) enters at t = 0.25 and leaves at t = 0.7, which gives
  // x = 0 to 9.
  const double q[4] = {x0 - box.left, box.right - 1 - x0, y0 - box.top, box.bottom - 1 - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: the segment is either wholly beyond it or not limited by it, and
    // dividing by zero is avoided.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const Point from{static_cast<int>(std::lround(x0 + t0 * dx)), static_cast<int>(std::lround(y0 + t0 * dy))};
  const Point to{static_cast<int>(std::lround(x0 + t1 * dx)), static_cast<int>(std::lround(y0 + t1 * dy))};
  a = from;
  b = to;
  return true;
}

void Bresenham(Point a, Point b, std::vector<Point>& out) {
  const int dx = std::abs(b.x - a.x);
  const int dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1;
  const int sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  Point p = a;
  // Stopping on b leaves it out, so equal ends give nothing. From (0, 0) to (3, 1) the pixels are
  // (0, 0), (1, 0) and (2, 1).
  while (p != b) {
    out.push_back(p);
    // Both tests must use the error from before this step, as the first one changes err.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      p.x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      p.y += sy;
    }
  }
}

}  // namespace

void AppendLinePixels(Point a, Point b, const Rect& bounds, std::vector<Point>& out) {
  a = ClampPoint(a);
  b = ClampPoint(b);
  if (Inside(a, bounds) && Inside(b, bounds)) {
    Bresenham(a, b, out);
    return;
  }
  // Must be asked before the cut, which overwrites b.
  const bool endInside = Inside(b, bounds);
  if (!ClipToBox(a, b, bounds)) return;
  Bresenham(a, b, out);
  if (!endInside) out.push_back(b);  // the cut end is not the real end pixel
}

void DashWalker::Reset() {
  index_ = 0;
  left_ = pattern_.empty() ? 0 : pattern_[0];
}

bool DashWalker::Next() {
  if (pattern_.empty()) return true;
  // Even entries are drawn and odd ones are gaps: {3, 1} gives three pixels on, one off. The
  // answer belongs to the current pixel, so it is taken before the phase moves on.
  const bool on = index_ % 2 == 0;
  if (--left_ <= 0) {
    index_ = (index_ + 1) % pattern_.size();
    left_ = pattern_[index_];
  }
  return on;
}

std::vector<Point> ArcPixels(const Rect& box, Point start, Point end, const Rect& bounds) {
  std::vector<Point> out;
  if (box.Width() <= 0 || box.Height() <= 0) return out;
  const double a = box.Width() / 2.0;
  const double b = box.Height() / 2.0;
  const double cx = box.left + a - 0.5;
  const double cy = box.top + b - 0.5;
  const double from = RadialDegrees(start.x - cx, start.y - cy, a, b);
  double sweep = Wrap(RadialDegrees(end.x - cx, end.y - cy, a, b) - from);
  // Radials that coincide would otherwise leave a sweep of zero and almost no pixels.
  if (sweep <= kAngleSlack) sweep = kFullTurn;
  for (const PixelSpan& s : RasterizeEllipse(box, bounds).outline) {
    for (int x = s.x0; x <= s.x1; ++x) {
      if (Wrap(RadialDegrees(x - cx, s.y - cy, a, b) - from) <= sweep + kAngleSlack) out.push_back(Point{x, s.y});
    }
  }
  return out;
}

EllipsePixels RasterizeEllipse(const Rect& box, const Rect& bounds) {
  EllipsePixels result;
  if (box.Width() <= 0 || box.Height() <= 0) return result;
  const std::vector<PixelSpan> rows = FilledRows(box, bounds);
  for (size_t i = 0; i < rows.size(); ++i) {
    const PixelSpan& row = rows[i];
    if (row.x0 > row.x1) continue;
    // A missing neighbour row counts as uncovered, so a row cut off at the bounds comes out
    // entirely as outline; the margin asked of callers keeps that out of sight.
    const PixelSpan* above = i > 0 ? &rows[i - 1] : nullptr;
    const PixelSpan* below = i + 1 < rows.size() ? &rows[i + 1] : nullptr;
    // Walk the row, splitting it into outline and interior runs.
    int runStart = row.x0;
    bool runOutline = true;
    // Runs one step past the row so that the last run is flushed too. In a 4 x 4 box, row 1 spans
    // 0..3 and splits into outline 0..0, interior 1..2 and outline 3..3.
    for (int x = row.x0; x <= row.x1 + 1; ++x) {
      bool outline = true;
      if (x <= row.x1) {
        const bool edge = x == row.x0 || x == row.x1;
        outline = edge || !Covers(above, x) || !Covers(below, x);
      }
      if (x == row.x0) {
        runOutline = outline;
        continue;
      }
      if (x > row.x1 || outline != runOutline) {
        AppendRun(runOutline ? result.outline : result.interior, row.y, runStart, x - 1);
        runStart = x;
        runOutline = outline;
      }
    }
  }
  return result;
}

}  // namespace platform
