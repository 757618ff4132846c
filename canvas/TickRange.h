// The tick indices of the view: ticks lie at index x interval, anchored at 0.
// Kept in the order of a rectangle (left, top, right, bottom): first x, last
// y, last x, first y. An axis whose indices cannot be counted gets an empty
// range (first above last).
#pragma once

#include <cstdint>

struct TickRange {
  std::int32_t firstX = 1;
  std::int32_t lastY = 0;
  std::int32_t lastX = 0;
  std::int32_t firstY = 1;
};
