// A window that takes surfaces another window makes (a dependent 3D window
// showing the solids of a 2D window's curves). It hands itself in
// (TPlot11Win::SetSurfaceSink); a window without one takes no surface.
#pragma once

#include <cstdint>
#include <string>

#include "math/Geometry.h"

class SurfaceSink {
 public:
  virtual ~SurfaceSink() = default;
  // A parametric surface (kind 303) of formula texts in (t, u) over the
  // ranges, its grid counts packed as m + 65536 n; the new index, or -1
  // when nothing was added.
  virtual std::int16_t AddParametricSurface(const std::string& x, const std::string& y, const std::string& z,
                                            LdPoint2 t, LdPoint2 u, std::int32_t grid) = 0;
  // The parameters that surface i's link codes name take its ranges (a
  // solid of revolution handed over with its links).
  virtual void LinkSurface(std::int16_t i) = 0;
};
