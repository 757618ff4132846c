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

}  // namespace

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
