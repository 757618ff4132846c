// The images of a window's examples under its chosen mapping, shown by
// another window (a mapping's range window), kept in step with the window
// through this. The window whose images are shown hands one in
// (TPlot1Win::SetMappedImages); without one no other window follows.
#pragma once

#include <cstdint>

class MappedImages {
 public:
  virtual ~MappedImages() = default;
  // Mapping example i (below 0: none) chosen for the images.
  virtual void SelectMapping(std::int16_t i) = 0;
  // After example n (below 0: everything) was drawn at once as a frame.
  virtual void FrameDrawn(std::int16_t n) = 0;
  // After examples were removed and the window refreshed.
  virtual void ExamplesRemoved() = 0;
};
