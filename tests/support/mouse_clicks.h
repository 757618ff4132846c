// A mouse click on a window's client area, as the window receives it from Qt.
#pragma once

#include <QApplication>
#include <QMouseEvent>

#include "platform/Window.h"

namespace kvtest {

inline void Click(platform::Window& w, platform::Point p, Qt::MouseButton button = Qt::LeftButton) {
  const QPointF at(p.x, p.y);
  QMouseEvent press(QEvent::MouseButtonPress, at, at, button, button, Qt::NoModifier);
  QApplication::sendEvent(w.Client(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, button, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w.Client(), &release);
}

}  // namespace kvtest
