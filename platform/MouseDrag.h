// The modal loop of a left-button drag inside a handler: the window's mouse
// events are taken one by one until the button goes up.
#pragma once

#include <functional>

#include "platform/DcTypes.h"

namespace platform {

class Window;

// Calls onMove with each position the mouse reaches while the left button is
// held, and returns the position where it went up. The loop also ends when
// the window goes or no button is held any more (a release the window never
// saw), with the last position reached. The mouse is captured meanwhile.
Point TrackLeftDrag(Window& window, Point start, const std::function<void(Point)>& onMove);

}  // namespace platform
