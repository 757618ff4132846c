#include "platform/DcRaster.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double kInsideSlack = 1e-9;

// Filled span of each row, or an empty span (x0 > x1).
std::vector<PixelSpan> FilledRows(const Rect& box) {
  std::vector<PixelSpan> rows;
  const double a = box.Width() / 2.0;
  const double b = box.Height() / 2.0;
  const double cx = box.left + a - 0.5;
  const double cy = box.top + b - 0.5;
  rows.reserve(static_cast<size_t>(box.Height()));
  for (int y = box.top; y < box.bottom; ++y) {
    const double v = (y - cy) / b;
    const double rest = 1.0 + kInsideSlack - v * v;
    PixelSpan span{y, 0, -1};
    if (rest >= 0) {
      const double half = a * std::sqrt(rest);
      span.x0 = std::max(box.left, static_cast<int>(std::ceil(cx - half)));
      span.x1 = std::min(box.right - 1, static_cast<int>(std::floor(cx + half)));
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
  return std::atan2(-dy / b, dx / a) * kDegreesPerRadian;
}

double Wrap(double degrees) {
  double d = std::fmod(degrees, kFullTurn);
  return d < 0 ? d + kFullTurn : d;
}

}  // namespace

void AppendLinePixels(Point a, Point b, std::vector<Point>& out) {
  const int dx = std::abs(b.x - a.x);
  const int dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1;
  const int sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  Point p = a;
  while (p != b) {
    out.push_back(p);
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

void DashWalker::Reset() {
  index_ = 0;
  left_ = pattern_.empty() ? 0 : pattern_[0];
}

bool DashWalker::Next() {
  if (pattern_.empty()) return true;
  const bool on = index_ % 2 == 0;
  if (--left_ <= 0) {
    index_ = (index_ + 1) % pattern_.size();
    left_ = pattern_[index_];
  }
  return on;
}

std::vector<Point> ArcPixels(const Rect& box, Point start, Point end) {
  std::vector<Point> out;
  if (box.Width() <= 0 || box.Height() <= 0) return out;
  const double a = box.Width() / 2.0;
  const double b = box.Height() / 2.0;
  const double cx = box.left + a - 0.5;
  const double cy = box.top + b - 0.5;
  const double from = RadialDegrees(start.x - cx, start.y - cy, a, b);
  double sweep = Wrap(RadialDegrees(end.x - cx, end.y - cy, a, b) - from);
  if (sweep <= kAngleSlack) sweep = kFullTurn;
  for (const PixelSpan& s : RasterizeEllipse(box).outline) {
    for (int x = s.x0; x <= s.x1; ++x) {
      if (Wrap(RadialDegrees(x - cx, s.y - cy, a, b) - from) <= sweep + kAngleSlack) out.push_back(Point{x, s.y});
    }
  }
  return out;
}

EllipsePixels RasterizeEllipse(const Rect& box) {
  EllipsePixels result;
  if (box.Width() <= 0 || box.Height() <= 0) return result;
  const std::vector<PixelSpan> rows = FilledRows(box);
  for (size_t i = 0; i < rows.size(); ++i) {
    const PixelSpan& row = rows[i];
    if (row.x0 > row.x1) continue;
    const PixelSpan* above = i > 0 ? &rows[i - 1] : nullptr;
    const PixelSpan* below = i + 1 < rows.size() ? &rows[i + 1] : nullptr;
    // Walk the row, splitting it into outline and interior runs.
    int runStart = row.x0;
    bool runOutline = true;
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
