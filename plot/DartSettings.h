// Dart throwing: how many darts a throw makes and the box they fall in.
//
// Invariants: the count is not negative; the box's low corner is below its
// high corner on every axis, or the box is the empty default before the
// first throw.
#pragma once

#include <cstdint>

#include "math/Geometry.h"

class DartSettings {
 public:
  static constexpr std::int32_t kDefaultCount = 10000;

  std::int32_t Count() const { return count_; }
  // Refuses a negative count (false, the count unchanged).
  bool SetCount(std::int32_t count) {
    if (count < 0) return false;
    count_ = count;
    return true;
  }

  LdPoint3 BoxLow() const { return low_; }
  LdPoint3 BoxHigh() const { return high_; }
  LdPoint3 BoxSize() const { return {high_.x - low_.x, high_.y - low_.y, high_.z - low_.z}; }
  // The plane view's limits, with z from 0 to 1.
  void SetBoxFromView(const LdRect& view) {
    low_ = {view.xmin, view.ymin, 0.0L};
    high_ = {view.xmax, view.ymax, 1.0L};
  }

 private:
  std::int32_t count_ = kDefaultCount;
  LdPoint3 low_{};
  LdPoint3 high_{};
};
