// The hidden-point tests the projection asks of a 3D window: whether surface
// example i lies between the observer and point p. The window that draws
// surfaces hands one in (TPlotWin::SetOccluder); without one nothing hides.
#pragma once

#include <cstdint>

#include "math/Geometry.h"

class Occluder {
 public:
  // Kind 302.
  virtual bool HiddenByCylindrical(std::int16_t i, LdPoint3 p) = 0;
  // Kind 305.
  virtual bool HiddenByImplicit(std::int16_t i, LdPoint3 p) = 0;
  // Kinds 303, 306, 307 and 316.
  virtual bool HiddenByParametric(std::int16_t i, LdPoint3 p) = 0;
  // Kind 315.
  virtual bool HiddenByPlane(std::int16_t i, LdPoint3 p) = 0;
  // Kind 301.
  virtual bool HiddenByExplicit(std::int16_t i, LdPoint3 p) = 0;

  virtual ~Occluder() = default;
};
