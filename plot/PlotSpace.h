// Where a window's examples live and how they reach the picture: the
// dimension (2 or 3), the projection of traced points, the mapping example
// applied to every point, and the plane variable of a level-curve window.
//
// Invariant: a mapping applies only while it is on and names an example of
// the inventory (Maps); an index that stops naming one (its example went)
// turns the mapping off.
#pragma once

#include <cstdint>

class PlotSpace {
 public:
  // Projection codes: 3 (x, y), 5 (z, x), 6 (y, z), 7 the 3D view, 9 to 12
  // time plots; others leave the output as it was.
  static constexpr std::int16_t kProjectXY = 3;

  std::uint16_t Dimension() const { return dimension_; }
  void SetDimension(std::uint16_t dimension) { dimension_ = dimension; }
  std::int16_t Projection() const { return projection_; }
  void SetProjection(std::int16_t code) { projection_ = code; }

  // The active mapping example (-1 none) and whether it is applied.
  std::int16_t MappingIndex() const { return mappingIndex_; }
  void SetMappingIndex(std::int16_t i) { mappingIndex_ = i; }
  bool MappingOn() const { return mappingOn_; }
  void SetMappingOn(bool on) { mappingOn_ = on; }
  // Whether the mapping applies to an inventory of `count` examples.
  bool Maps(int count) const { return mappingOn_ && mappingIndex_ >= 0 && mappingIndex_ < count; }
  // The mapping example after a renumbering (-1: it went, and the mapping
  // is off).
  void RenumberMapping(std::int16_t i) {
    mappingIndex_ = i;
    if (i < 0) mappingOn_ = false;
  }

  // DefRec::SelectX..SelectZ: the variable held constant by a level window.
  std::int16_t LevelVariable() const { return levelVariable_; }
  void SetLevelVariable(std::int16_t variable) { levelVariable_ = variable; }

 private:
  std::uint16_t dimension_ = 2;
  std::int16_t projection_ = kProjectXY;
  std::int16_t mappingIndex_ = -1;
  bool mappingOn_ = false;
  std::int16_t levelVariable_ = 0;
};
