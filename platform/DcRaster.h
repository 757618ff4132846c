// Pixel sets of shapes the raster back end draws itself, so small shapes come
// out the same on every machine and XOR covers each pixel once.
#pragma once

#include <cstddef>
#include <utility>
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

// Coordinates the drawing calls accept; larger ones are clamped to this, as
// the classic device limits them to 27 bits.
inline constexpr int kCoordLimit = 1 << 27;
int ClampCoord(int v);
Point ClampPoint(Point p);

// Pixels of the segment from a to b, b left out (Bresenham), appended to out.
// Only pixels in bounds are produced; a segment reaching outside bounds is cut
// to them first (so a far end costs nothing).
void AppendLinePixels(Point a, Point b, const Rect& bounds, std::vector<Point>& out);

// Walks a 1-pixel pen's on/off pattern along the pixels of a path; the phase
// carries over from segment to segment until Reset.
class DashWalker {
 public:
  // An empty pattern is solid.
  explicit DashWalker(std::vector<int> pattern = {}) : pattern_(std::move(pattern)) { Reset(); }
  void Reset();
  // True when the next pixel is drawn in the pen colour (advances the phase).
  bool Next();

 private:
  std::vector<int> pattern_;
  size_t index_ = 0;
  int left_ = 0;
};

// The pixels whose centres lie in the ellipse inscribed in the box (right and
// bottom exclusive), as far as they lie in bounds (give bounds a margin of a
// pixel beyond what is visible); an empty box gives nothing.
EllipsePixels RasterizeEllipse(const Rect& box, const Rect& bounds);

// The outline pixels of the ellipse that lie on the counter-clockwise sweep
// from the radial through start to the radial through end (equal radials: all).
std::vector<Point> ArcPixels(const Rect& box, Point start, Point end, const Rect& bounds);

}  // namespace platform
