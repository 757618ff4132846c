// Waiting on a real window manager, for the tests run under one.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace kvtest {

// Lets Qt run until `done` holds; false when it does not within `limitMs`
// (a guard against a manager that never answers, not a measure of time).
inline bool RunUntil(const std::function<bool()>& done, int limitMs = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.hasExpired(limitMs)) return false;
    QEventLoop wait;
    QTimer::singleShot(10, &wait, &QEventLoop::quit);
    wait.exec();
  }
  return true;
}

// The window manager has framed `w`: it shows, and its frame is known.
inline bool Framed(const QWidget& w) {
  const QWindow* handle = w.windowHandle();
  return w.isVisible() && handle != nullptr && handle->isExposed() && !handle->frameMargins().isNull();
}

}  // namespace kvtest
