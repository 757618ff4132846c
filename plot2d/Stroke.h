// One pass of a sampled curve: screen lines from sample to sample (or
// single pixels in dots-only mode), the points of the EPS and SVG path and
// the PicTeX plot lists. Lift breaks the path at an undefined or hidden
// sample; Finish writes what is left of the export path.
#pragma once

#include <cstdint>
#include <vector>

#include "math/Geometry.h"
#include "platform/DcTypes.h"

class TPlotWin;
namespace platform {
class Dc;
}

namespace plot2d {

class Stroke {
 public:
  Stroke(TPlotWin& win, platform::Dc& dc, std::int16_t colour, std::int16_t width, bool connect);
  Stroke(const Stroke&) = delete;
  Stroke& operator=(const Stroke&) = delete;

  void Lift();
  void Add(LdPoint2 p);
  void Finish();
  // Whether the last sample was drawn (the pen is down).
  bool Down() const { return down_; }

 private:
  void ClosePicTeX();

  TPlotWin& win_;
  platform::Dc& dc_;
  std::int16_t colour_;
  std::int16_t width_;
  std::int32_t penCode_ = 0;
  bool connect_;
  bool picTeX_;
  bool down_ = false;
  platform::Point last_{};
  std::vector<LdPoint2> list_;
};

}  // namespace plot2d
