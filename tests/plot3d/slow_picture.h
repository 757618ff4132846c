// A 3D window whose picture lasts past the key poll's interval, so that the
// poll in its middle lets Qt run, as a long picture's polls do: for the
// tests of what that poll lets through (a paint, a resize).
#pragma once

#include <QThread>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/Bitmap.h"
#include "platform/Dc.h"

namespace kvtest {

template <class Base>
class SlowPicture : public Base {
 public:
  using Base::Base;

  // Posted just before the next picture's poll: what the poll lets through.
  void DuringNextDraw(std::function<void()> action) { during_ = std::move(action); }
  // Posted now: what the first poll of the next work lets through.
  static void Post(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

  int draws = 0;
  int nested = 0;          // pictures and paints begun while a picture or a reading ran
  bool bufferKept = true;  // each picture ended on the back buffer it began on
  bool reading = false;

  std::uint16_t DrawAll(platform::Dc& dc) override {
    ++draws;
    if (drawing_ || reading) ++nested;
    drawing_ = true;
    const platform::Bitmap* base = this->BackingBitmap(1);
    const std::uint16_t key = Base::DrawAll(dc);
    if (during_) Post(std::exchange(during_, nullptr));
    QThread::msleep(Base::kPollIntervalMs + 5);
    this->KeyPressed();
    if (this->BackingBitmap(1) != base) bufferKept = false;
    drawing_ = false;
    return key;
  }
  void Paint(platform::Dc& dc) override {
    if (drawing_ || reading) ++nested;
    Base::Paint(dc);
  }
  std::uint16_t OpenDocument() override {
    reading = true;
    const std::uint16_t code = Base::OpenDocument();
    reading = false;
    return code;
  }

 private:
  std::function<void()> during_;
  bool drawing_ = false;
};

}  // namespace kvtest
