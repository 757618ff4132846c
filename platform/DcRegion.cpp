/*
 * Builds regions from a rectangle or polygon, storing the clamped source shape beside the pixel
 * set so that both describe the same area.
 */
#include "platform/DcRegion.h"

#include <QPolygon>
#include <algorithm>

#include "platform/DcRaster.h"

namespace platform {

Region Region::FromRect(const Rect& rect) {
  Region r;
  // Corners may come in any order; equal edges give an empty region.
  r.rect_ = Rect{ClampCoord(std::min(rect.left, rect.right)), ClampCoord(std::min(rect.top, rect.bottom)),
                 ClampCoord(std::max(rect.left, rect.right)), ClampCoord(std::max(rect.top, rect.bottom))};
  r.pixels_ = QRegion(r.rect_.left, r.rect_.top, r.rect_.Width(), r.rect_.Height());
  return r;
}

Region Region::FromPolygon(std::span<const Point> points, FillMode mode) {
  Region r;
  r.isRect_ = false;
  r.mode_ = mode;
  QPolygon polygon;
  for (const Point& p : points) {
    r.polygon_.push_back(ClampPoint(p));
    polygon.append(QPoint(r.polygon_.back().x, r.polygon_.back().y));
  }
  r.pixels_ = QRegion(polygon, mode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
  return r;
}

Rect Region::Bounds() const {
  const QRect b = pixels_.boundingRect();
  // Adds the width because QRect::right() is the last column inside, while Rect excludes its right
  // edge.
  return Rect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
}

}  // namespace platform
