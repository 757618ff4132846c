// The settings and layers of a 2D window that its renderers call on: the
// shared drawing flags plus the pieces other layers of the window supply
// (the cobweb diagram, the region layers, series and the kinds with their
// own renderers).
#pragma once

#include <cstdint>
#include <functional>

#include "shell/MouseMode.h"
#include "tools/DrawFlags.h"

struct Draw2dFlags : DrawFlags {
  MouseMode mouseMode = MouseMode::None;  // the window's mouse-button mode
  using RecordDrawer = std::function<std::uint16_t(platform::Dc&, std::int16_t)>;
  // Kinds 206, 207, 211 and 218; unset: nothing is drawn for them.
  RecordDrawer drawIntegral, drawCycloid, drawSlopeField, drawSeries;
  // The diagonal and the orbit of an explicit curve's cobweb diagram.
  std::function<void(platform::Dc&, std::int16_t)> drawDiagonal, drawCobweb;
  // The shade and region-dot layers under the axes.
  std::function<void(platform::Dc&)> drawRegions;
};
