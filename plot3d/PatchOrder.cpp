#include "plot3d/PatchOrder.h"

#include <cmath>

#include "math/Constants.h"

namespace patches {

long double HeightShade(long double z, long double zlo, long double zhi) {
  // A flat box would make the scale infinite: its patches take full colour.
  if (!(std::fabs(zhi - zlo) >= TinyEps)) return 1.0L;
  const long double s = 1.0L / (zhi - zlo);
  long double t = (z - zlo) * static_cast<long double>(0.6) * s + static_cast<long double>(0.4);
  if (static_cast<long double>(0.4) > t) t = static_cast<long double>(0.4);
  if (t + TinyEps > 1 || !std::isfinite(t)) t = 1.0L;
  return t;
}

}  // namespace patches
