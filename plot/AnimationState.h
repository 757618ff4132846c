// How the parameters play: the sliders' resolution, the speed of an
// animation and the pace of a slide show, the real-time mode of '@' and the
// parameters that move together.
//
// Invariants: slot 0 ('@') is never linked and only the animatable slots
// 1..kParameterCount-1 can be; the slider's step count taken as a divisor
// is at least one, whatever a document stored.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

class AnimationState {
 public:
  // The animatable parameters: '@' (slot 0) and A..W (slots 1..23).
  static constexpr int kParameterCount = 24;

  // The step of a playing parameter: its slider range times the speed, per
  // short slider step.
  long double Speed() const { return speed_; }
  void SetSpeed(long double speed) { speed_ = speed; }
  // R (faster) and L (slower) while an animation plays.
  void ScaleSpeed(long double factor) { speed_ *= factor; }

  // Short steps across a slider bar (its range is 0..SliderSteps) and the
  // bar's page, in short steps.
  std::int32_t SliderSteps() const { return sliderSteps_; }
  void SetSliderSteps(std::int32_t steps) { sliderSteps_ = steps; }
  std::int32_t SliderPage() const { return sliderPage_; }
  void SetSliderPage(std::int32_t page) { sliderPage_ = page; }
  // SliderSteps as a divisor.
  long double SliderStepCount() const { return sliderSteps_ > 0 ? static_cast<long double>(sliderSteps_) : 1.0L; }

  // Busy-delay units between two slides of a slide show.
  std::int32_t FrameDelay() const { return frameDelay_; }
  void SetFrameDelay(std::int32_t delay) { frameDelay_ = delay; }

  // Set by the '@' dialog for one real-time run.
  bool TimeMode() const { return timeMode_; }
  void SetTimeMode(bool on) { timeMode_ = on; }
  // A real-time run has measured the rate of '@'.
  bool TimeRateKnown() const { return timeRateKnown_; }
  void SetTimeRateKnown(bool known) { timeRateKnown_ = known; }

  // Whether parameter `slot` moves with the other linked ones.
  bool IsLinked(int slot) const { return slot > 0 && slot < kParameterCount && linked_[Index(slot)]; }
  // Links or unlinks `slot`; '@' and slots outside the table stay unlinked.
  void SetLinked(int slot, bool on) {
    if (slot > 0 && slot < kParameterCount) linked_[Index(slot)] = on;
  }
  int LinkedCount() const { return static_cast<int>(std::count(linked_.begin(), linked_.end(), true)); }

 private:
  static std::size_t Index(int slot) { return static_cast<std::size_t>(slot); }

  long double speed_ = 1.0L;
  std::int32_t sliderSteps_ = 100;
  std::int32_t sliderPage_ = 10;
  std::int32_t frameDelay_ = 150;
  bool timeMode_ = false;
  bool timeRateKnown_ = false;
  std::array<bool, kParameterCount> linked_{};
};
