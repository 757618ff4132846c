// The shadings of a plot window and how regions show: the list of shadings
// (newest first), drawn as dot patterns or, with fill on, as filled
// polygons; the pixel step of the dot patterns; and how the regions of
// implicit inequalities show (0 or below: their intersection dotted, 2:
// each region dotted apart, 1 and 3: none).
//
// Invariant: the dot spacing is at least one pixel.
#pragma once

#include <cstdint>

#include "plot/ShadeRec.h"

class RegionShading {
 public:
  // The list as documents store it; the shading dialog edits it in place.
  const ShadeList& Shades() const { return shades_; }
  ShadeList& Shades() { return shades_; }

  // Shadings are filled as explicit inequalities instead of dotted.
  bool Fill() const { return fill_; }
  void SetFill(bool on) { fill_ = on; }

  std::int16_t DotSpacing() const { return dotSpacing_; }

  std::int32_t DisplayMode() const { return displayMode_; }
  void SetDisplayMode(std::int32_t mode) { displayMode_ = mode; }
  bool DotsIntersection() const { return displayMode_ < 1; }
  bool DotsEachRegion() const { return displayMode_ == 2; }

 private:
  ShadeList shades_;
  bool fill_ = false;
  std::int16_t dotSpacing_ = 3;
  std::int32_t displayMode_ = 0;
};
