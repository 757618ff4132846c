/*
 * Builds a checked range of evenly spaced levels and steps through it up or down, wrapping round
 * at the ends.
 */
#include "plot3d/LevelRange.h"

#include <algorithm>
#include <cmath>

std::optional<LevelRange> LevelRange::Make(long double lower, long double upper, std::int64_t levels) {
  if (levels < kFewestLevels || levels > kMostLevels) return std::nullopt;
  if (!std::isfinite(lower) || !std::isfinite(upper) || !(upper >= lower + kLeastWidth)) return std::nullopt;
  // 65536 levels give 65535 steps, the most 16 bits hold; 2 levels give 1, so the constructor does
  // not divide by zero.
  return LevelRange(lower, upper, static_cast<std::uint16_t>(levels - 1));
}

LevelRange::LevelRange(long double lower, long double upper, std::uint16_t steps)
    : lower_(lower), upper_(upper), steps_(steps), step_((upper - lower) / steps) {}

// For levels 0, 1 .. 10, a current 3 gives target 3.01 and level 4, while 3.995 gives 4.005 and so
// skips to 5. From 10 the target passes the upper end and the result is 0.
long double LevelRange::Next(long double current) const {
  const long double target = current + kStepFraction * step_;
  if (!(target <= upper_)) return lower_;
  // The estimate, then the exact smallest i with Level(i) >= target.
  std::int32_t i = static_cast<std::int32_t>(std::clamp<long double>(std::ceil((target - lower_) / step_), 0, steps_));
  while (i > 0 && Level(i - 1) >= target) --i;
  while (i < steps_ && Level(i) < target) ++i;
  return Level(i);
}

// Mirrors Next: 3 gives 2, and 0 wraps to 10.
long double LevelRange::Previous(long double current) const {
  const long double target = current - kStepFraction * step_;
  if (!(lower_ <= target)) return upper_;
  // The estimate, then the exact largest i with Level(i) <= target.
  std::int32_t i = static_cast<std::int32_t>(std::clamp<long double>(std::floor((target - lower_) / step_), 0, steps_));
  while (i < steps_ && Level(i + 1) <= target) ++i;
  while (i > 0 && Level(i) > target) --i;
  return Level(i);
}
