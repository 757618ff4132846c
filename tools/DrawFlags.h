// The window settings the example renderers read besides the plot core's
// own fields. The concrete windows fill one from their state before they
// draw; the renderers keep none between calls.
#pragma once

#include <cstdint>
#include <functional>

#include "math/Geometry.h"

namespace platform {
class Dc;
}

struct DrawFlags {
  // A mapping's range window draws the images of its domain's records:
  // implicit curves only retrace what the domain found, points draw no
  // components.
  bool mappingRange = false;
  bool noPolling = false;      // the window polls no keys while drawing
  bool noInterrupt = false;    // the whole picture is redrawn in one go
  bool animating = false;      // an animation runs: its own loop polls keys
  bool connectPoints = true;   // off: every curve sample is a single pixel
  bool greyMode = false;       // grey pictures: no watched tracing
  std::int16_t planeMode = 0;  // 3D level views: 3 z, 5 y, 6 x fixed
  long double planeValue = 0;
  // Copies the picture drawn so far on `dc` to the screen and waits `delay`
  // busy units (a frame of an animated family).
  std::function<void(platform::Dc& dc, int delay)> showFrame;
  // Shows the picture drawn so far on `dc` on the screen: a long search of
  // level curves shows each curve as soon as it is traced.
  std::function<void(platform::Dc& dc)> showCurve;
  // The point hooks of the point examples: the first for examples with the
  // extra-drawing flag, the second for every point drawn.
  std::function<void(platform::Dc&, std::int16_t, LdPoint3)> extraPointHook;
  std::function<void(platform::Dc&, std::int16_t, LdPoint3)> pointHook;
};
