// A clipping or hit-test region: a rectangle or a polygon with its fill mode,
// as a set of pixels (pixel centres inside the shape; right and bottom edges
// of a rectangle excluded).
#pragma once

#include <QRegion>
#include <span>
#include <vector>

#include "platform/DcTypes.h"

namespace platform {

class Region {
 public:
  Region() = default;  // empty
  static Region FromRect(const Rect& rect);
  static Region FromPolygon(std::span<const Point> points, FillMode mode = FillMode::Alternate);

  bool IsEmpty() const { return pixels_.isEmpty(); }
  bool Contains(int x, int y) const { return pixels_.contains(QPoint(x, y)); }
  Rect Bounds() const;

  // What it was made from (a recorder writes this).
  bool IsRect() const { return isRect_; }
  const Rect& SourceRect() const { return rect_; }
  const std::vector<Point>& SourcePolygon() const { return polygon_; }
  FillMode SourceFillMode() const { return mode_; }
  const QRegion& Pixels() const { return pixels_; }

 private:
  QRegion pixels_;
  bool isRect_ = true;
  Rect rect_;
  std::vector<Point> polygon_;
  FillMode mode_ = FillMode::Alternate;
};

}  // namespace platform
