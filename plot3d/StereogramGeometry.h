// Where the dots of a random-dot stereogram go. The picture is a client
// area of W x H pixels showing the box of the chosen surfaces; dots sit on
// rows `RowStep` pixels apart, start positions `ColumnStep` apart across
// the first strip, and each dot repeats to its right at about `Separation`,
// less where the surface is high, so that the eyes see the surface in depth.
// Made from the window's size, its stereogram settings and the box; a
// picture that cannot be drawn (too small a window, no box) is no geometry.
#pragma once

#include <cstdint>
#include <optional>

#include "math/Geometry.h"
#include "plot3d/Settings3D.h"

class StereogramGeometry {
 public:
  // The box must be wider and deeper than this.
  static constexpr long double kLeastExtent = 1e-13L;
  // Keeps a flat box from dividing by zero.
  static constexpr long double kFlatBox = 1e-16L;
  // Rows left free below the picture, for the guide dots.
  static constexpr std::int32_t kRowsBelow = 2;

  // nullopt when nothing can be drawn: a client narrower than two row steps
  // or lower than three, strips or a dot size outside 1..99, a depth below
  // the least one, or a box (`boxMin` to `boxMax`) without width or depth.
  static std::optional<StereogramGeometry> Make(std::int32_t width, std::int32_t height, const StereogramSettings& s,
                                                LdPoint3 boxMin, LdPoint3 boxMax);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  std::int16_t DotSize() const { return dotSize_; }
  std::int16_t Density() const { return density_; }
  // Pixels between two rows.
  std::int16_t RowStep() const { return rowStep_; }
  // Start positions across the whole width.
  std::int32_t Columns() const { return columns_; }
  // The index of the last row.
  std::int32_t RowCount() const { return rowCount_; }
  // Dots a chain holds beyond its first.
  std::int32_t ChainLength() const { return chainLength_; }
  long double PixelsPerUnit() const { return pixelsPerUnit_; }
  long double ColumnStep() const { return columnStep_; }
  long double RowStepWorld() const { return rowStepWorld_; }
  long double Separation() const { return separation_; }
  long double HalfSeparation() const { return separation_ * 0.5L; }
  long double DepthFactor() const { return depthFactor_; }
  LdPoint3 BoxMin() const { return boxMin_; }
  LdPoint3 BoxMax() const { return boxMax_; }
  // The centre of the box.
  LdPoint3 Target() const { return target_; }

  // Where the dot at x repeats when the surface midway stands at height z.
  long double PartnerX(long double x, long double z) const { return x + separation_ - depthFactor_ * (z - target_.z); }
  // The pixel column of a dot at x; false when the dot falls outside the
  // picture.
  bool DotColumn(long double x, std::int32_t& column) const;

 private:
  StereogramGeometry() = default;

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int16_t dotSize_ = 1;
  std::int16_t density_ = 0;
  std::int16_t rowStep_ = 2;
  std::int32_t columns_ = 0;
  std::int32_t rowCount_ = -1;
  std::int32_t chainLength_ = 0;
  long double pixelsPerUnit_ = 0;
  long double columnStep_ = 0;
  long double rowStepWorld_ = 0;
  long double separation_ = 0;
  long double depthFactor_ = 0;
  LdPoint3 boxMin_{};
  LdPoint3 boxMax_{};
  LdPoint3 target_{};
};
