/*
 * Converts between parameter values and positions 0..n, and moves the animation along them; the
 * CanStep check keeps both conversions from dividing by zero.
 */
#include "plot3d/SliceSteps.h"

#include <cmath>

#include "math/NumberFormat.h"

namespace slice {

bool CanStep(long double min, long double max, std::int32_t n) {
  return n >= 1 && std::isfinite(max - min) && max - min > 0;
}

std::int32_t PositionOf(long double value, long double min, long double max, std::int32_t n) {
  if (!CanStep(min, max, n)) return 0;
  // Over [0, 10] with n = 20, the value 2.5 gives position 5.
  return RoundToInt(static_cast<long double>(n) * (value - min) / (max - min));
}

long double ValueAt(std::int32_t i, long double min, long double max, std::int32_t n, long double current) {
  if (!CanStep(min, max, n)) return current;
  return min + (max - min) / static_cast<long double>(n) * static_cast<long double>(i);
}

void Step(std::int32_t& i, int& d, std::int32_t n, bool reverse) {
  if (n < 1) {
    i = 0;
    return;
  }
  i += d;
  if (i < 0) {
    if (reverse) {
      // Position 0 was just shown, so the way back starts at 1.
      i = 1;
      d = 1;
    } else {
      i = n;
    }
  } else if (i > n) {
    if (reverse) {
      i = n - 1;
      d = -1;
    } else {
      i = 0;
    }
  }
}

}  // namespace slice
