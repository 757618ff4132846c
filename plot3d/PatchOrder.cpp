#include "plot3d/PatchOrder.h"

#include <cmath>

#include "math/Constants.h"

namespace patches {

long double HeightScale(long double zlo, long double zhi) {
  // A flat box would make the scale infinite (a box kept from an old
  // document can be flat): its patches take full colour.
  return std::fabs(zhi - zlo) >= TinyEps ? 1.0L / (zhi - zlo) : 0.0L;
}

long double HeightShade(long double z, long double zlo, long double zhi) {
  return HeightShadeScaled(z, zlo, HeightScale(zlo, zhi));
}

long double HeightShadeScaled(long double z, long double zlo, long double scale) {
  if (scale == 0.0L) return 1.0L;
  long double t = (z - zlo) * static_cast<long double>(0.6) * scale + static_cast<long double>(0.4);
  if (static_cast<long double>(0.4) > t) t = static_cast<long double>(0.4);
  if (t + TinyEps > 1 || !std::isfinite(t)) t = 1.0L;
  return t;
}

}  // namespace patches
