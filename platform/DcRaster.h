// Pixel sets of shapes the raster back end draws itself, so small shapes come
// out the same on every machine and XOR covers each pixel once.
#pragma once

#include <vector>

#include "platform/DcTypes.h"

namespace platform {

// One row of pixels, x0..x1 inclusive.
struct PixelSpan {
  int y = 0;
  int x0 = 0;
  int x1 = 0;
};

struct EllipsePixels {
  std::vector<PixelSpan> outline;   // filled pixels with a 4-neighbour outside
  std::vector<PixelSpan> interior;  // the rest of the filled pixels
};

// The pixels whose centres lie in the ellipse inscribed in the box (right and
// bottom exclusive); an empty box gives nothing.
EllipsePixels RasterizeEllipse(const Rect& box);

}  // namespace platform
