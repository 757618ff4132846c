/*
 * Derives the dot spacing and depth factor of a stereogram from the window size, settings and box.
 * Make rejects unusable input step by step, each check coming before the divisions that need it.
 */
#include "plot3d/StereogramGeometry.h"

#include <cmath>

#include "math/NumberFormat.h"

std::optional<StereogramGeometry> StereogramGeometry::Make(std::int32_t width, std::int32_t height,
                                                           const StereogramSettings& s, LdPoint3 boxMin,
                                                           LdPoint3 boxMax) {
  auto within = [](std::int16_t v) { return v >= StereogramSettings::kLeast && v <= StereogramSettings::kMost; };
  // The dot size and strips are divisors below; the negated comparison also rejects a NaN depth.
  if (!within(s.dotSize) || !within(s.strips) || !within(s.density) || !(s.depth >= StereogramSettings::kLeastDepth))
    return std::nullopt;
  StereogramGeometry g;
  g.width_ = width;
  g.height_ = height;
  g.dotSize_ = s.dotSize;
  g.density_ = s.density;
  g.rowStep_ = static_cast<std::int16_t>(2 * s.dotSize);
  g.columns_ = (width + 1) / g.rowStep_;
  g.rowCount_ = height / g.rowStep_ - kRowsBelow;
  // Fewer than two columns leave no step between start positions.
  if (width < 1 || height < 1 || g.columns_ < 2 || g.rowCount_ < 0) return std::nullopt;
  const long double x = boxMax.x - boxMin.x;
  const long double y = boxMax.y - boxMin.y;
  const long double depth = boxMax.z - boxMin.z;
  if (!(x > kLeastExtent) || !(y > kLeastExtent) || !std::isfinite(x) || !std::isfinite(y) || !(depth >= 0) ||
      !std::isfinite(depth))
    return std::nullopt;
  g.boxMin_ = boxMin;
  g.boxMax_ = boxMax;
  LdPoint3::Average(g.target_, boxMin, boxMax);
  g.columnStep_ = x / (g.columns_ - 1);
  g.pixelsPerUnit_ = width / x;
  // The integer quotient keeps the separation a whole number of column steps: 100 columns in 8
  // strips give 12.
  g.separation_ = g.columnStep_ * (g.columns_ / s.strips);
  g.chainLength_ = 3 * s.strips;
  g.rowStepWorld_ = y * g.rowStep_ / height;
  g.depthFactor_ = x * s.depth / ((depth + kFlatBox) * s.strips);
  return g;
}

bool StereogramGeometry::DotColumn(long double x, std::int32_t& column) const {
  if (!(x >= boxMin_.x)) return false;
  const std::int32_t px = RoundToInt(pixelsPerUnit_ * (x - boxMin_.x));
  // The whole dot must fit: at width 100 and dot size 3, column 97 is the last.
  if (width_ < dotSize_ + px) return false;
  column = px;
  return true;
}
