// Where a printout goes on the page, in inches. Of PrintWidth and
// PrintInterval, the negative one is the one not in use.
#pragma once

#include <cstdint>

inline constexpr long double kCmPerInch = 2.54L;

struct PrintSpecRec {
  long double PrintWidth = 3.0L;
  long double PrintCornerX = 1.0L;
  long double PrintCornerY = 1.0L;
  long double PrintInterval = -1.0L / kCmPerInch;  // 1 cm per world unit, not in use
  std::uint8_t PrintFrame = 0;
  // A new picture prints in colour; the print layout can turn it off.
  std::uint8_t PrintColor = 1;

  bool operator==(const PrintSpecRec&) const = default;
};
