// The evenly spaced levels of one coordinate that the level dialog steps
// through: lower + i s for i = 0 .. steps, with s = (upper - lower) / steps.
// A range exists only when it has at least two levels, at most as many as
// the record's 16-bit step count can name, and a width that counts.
#pragma once

#include <cstdint>
#include <optional>

class LevelRange {
 public:
  static constexpr std::int64_t kFewestLevels = 2;
  static constexpr std::int64_t kMostLevels = 65536;
  static constexpr long double kLeastWidth = 1e-13L;
  // A hundredth of a step: a level this close to the current one is not
  // the next one.
  static constexpr long double kStepFraction = 0.01L;

  // nullopt for fewer than two or more than kMostLevels levels, or an upper
  // end not above the lower one by kLeastWidth.
  static std::optional<LevelRange> Make(long double lower, long double upper, std::int64_t levels);

  long double Lower() const { return lower_; }
  long double Upper() const { return upper_; }
  // Levels - 1, as the record stores it.
  std::uint16_t Steps() const { return steps_; }
  long double Step() const { return step_; }
  long double Level(std::int32_t i) const { return lower_ + static_cast<long double>(i) * step_; }
  bool Contains(long double v) const { return lower_ <= v && v <= upper_; }

  // The first level above current by more than a hundredth of a step;
  // after the last one, the first.
  long double Next(long double current) const;
  // The last level below current by more than a hundredth of a step;
  // before the first one, the upper end.
  long double Previous(long double current) const;

 private:
  LevelRange(long double lower, long double upper, std::uint16_t steps);

  long double lower_;
  long double upper_;
  std::uint16_t steps_;
  long double step_;
};
