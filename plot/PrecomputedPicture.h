// A window that draws from geometry it computes ahead of the picture (the 3D
// window's surface grids and curve points) and puts a live cursor over what
// reaches the screen (its level cursor). That window hands one in
// (TPlotWin::SetPrecomputedPicture); without one the picture is drawn
// straight from the formulas and nothing goes over the screen copy.
#pragma once

#include <cstdint>

namespace platform {
class Dc;
}

class PrecomputedPicture {
 public:
  virtual ~PrecomputedPicture() = default;
  // Every example's geometry computed again from the current parameters,
  // before a picture that follows their change.
  virtual void RecomputeGeometry() = 0;
  // Drawn on dc after each copy of the buffered picture to it; never into
  // the buffers themselves.
  virtual void PaintOverScreen(platform::Dc& dc) = 0;
  // Example i computed again (with recompute) and the picture shown at
  // once, without a full repaint.
  virtual void ShowAnimationFrame(std::int16_t i, bool recompute) = 0;
};
