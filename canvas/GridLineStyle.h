// The line style the axes and grid layers hand to the export twins
// beside the device pen: colour index, width, style (0 solid, 1 dotted).
#pragma once

#include <cstdint>

struct GridLineStyle {
  std::int16_t colorIndex = 0;
  std::int16_t width = 1;
  std::int16_t style = 0;
};
