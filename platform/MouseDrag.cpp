/*
 * Runs a nested wait loop that turns one window's captured mouse events into position callbacks
 * until the drag ends.
 */
#include "platform/MouseDrag.h"

#include <QGuiApplication>

#include "platform/Window.h"

namespace platform {
namespace {

constexpr int kWaitMs = 50;

}  // namespace

Point TrackLeftDrag(Window& window, Point start, const std::function<void(Point)>& onMove) {
  Point last = start;
  window.SetCapture();
  while (!window.IsDestroyed()) {
    // The timeout lets the loop recheck the button and the window when no events arrive.
    const std::optional<MouseEvent> event = window.WaitMouseEvent(kWaitMs);
    if (!event) {
      if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) break;
      continue;
    }
    last = Point{event->x, event->y};
    if (event->kind == MouseEvent::Kind::Up && event->button == MouseButton::Left) break;
    if (event->kind == MouseEvent::Kind::Move) {
      // Called before the button check, so the final move is still reported.
      onMove(last);
      if (!(event->buttons & Qt::LeftButton) && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) break;
    }
  }
  window.ReleaseCapture();
  return last;
}

}  // namespace platform
