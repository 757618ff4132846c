/*
 * Adjusts the ends of boxes and single ranges in place, so that flat or one-sided extents get some
 * room.
 */
#include "plot3d/Extents.h"

#include <utility>

void TenthStep(LdPoint3& a, LdPoint3& b) {
  constexpr long double kTenth = 0.1L;
  for (auto [lo, hi] : {std::pair{&a.x, &b.x}, std::pair{&a.y, &b.y}, std::pair{&a.z, &b.z}}) {
    // Taken before either end moves, so both get the same step: 0..10 becomes -1..11.
    const long double e = (*hi - *lo) * kTenth;
    *hi += e;
    *lo -= e;
  }
}

void WidenRange(long double& a, long double& b, long double w) {
  if (b < a + EqualEps) {
    a -= w;
    b += w;
  }
}

void PointExtents(LdPoint3 p, LdPoint3& low, LdPoint3& high) {
  constexpr long double kReach = 0.25L;
  low = {p.x - kReach, p.y - kReach, p.z - kReach};
  high = {p.x + kReach, p.y + kReach, p.z + kReach};
}

// Each end is tested alone: 2..5 with reach 1 becomes -1..5.
void OpenAroundZero(long double& low, long double& high, long double reach) {
  if (high < EqualEps) high = reach;
  if (EqualEps + low > 0) low = -reach;
}
