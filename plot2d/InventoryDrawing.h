// The curve layer of a 2D window: every visible example drawn by the
// renderer of its kind, in inventory order, points and draw lists last so
// they lie on top of the curves. A key the poll reads between examples
// ends the picture ('S', or any other key).
#pragma once

#include <cstdint>

#include "plot2d/Draw2dFlags.h"

class TPlot1Win;
namespace platform {
class Dc;
}

namespace plot2d {

// Whether a plane kind is drawn at all (by a row of its own here, or by its
// curve form's common code).
bool DrawsKind(std::uint16_t code);

// Example i by its kind, its variables saved around it; 0 to go on.
std::uint16_t DrawExampleByKind(TPlot1Win& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags);

// Regions, axes and grid, then every example through the window's own
// DrawExample; 0, or the code that stopped the drawing.
std::uint16_t DrawInventory(TPlot1Win& win, platform::Dc& dc, const Draw2dFlags& flags);

}  // namespace plot2d
