/*
 * Places the 3D window's settings in a generic block of int and long-double arrays and reads them
 * back. StoreSettings3D writes the values as they stand, apart from the mode; RestoreSettings3D
 * starts from the defaults, and a number that fails its range check gets a fallback. IntAt and
 * LdAt turn byte offsets into array indices for both directions, so the offset enums are the
 * stored layout: changing one makes the reader look in the wrong place in blocks already written.
 */
#include "plot3d/Settings3D.h"

#include <algorithm>
#include <cmath>

#include "plot/View3D.h"
#include "shell/MouseMode.h"
#include "shell/TFWDlg.h"

namespace {

// Offsets in the settings body.
enum IntOffset : int {
  kHelpId = 76,
  kLinkedColours = 80,
  kMode = 84,
  kShowLabels = 88,
  kMarkerStep = 92,
  kSpinFrames = 96,
  kDensity = 100,
  kStrips = 104,
  kFieldWidth = 108,
  kMinusSignOn = 112,
  kMinusChar = 116,
  kDotSize = 120,
  kTraceSteps = 132,
  kSightChecks = 140,
  kDecimals = 152,
  kAbruptAngleStop = 164,
  kPiChar = 176,
  kSpinDelay = 180,
  kAxisOption = 184,
  kSolidArrows = 188,
  kMetafileResolution = 192,
};
constexpr int kReservedOffsets[] = {124, 128, 136, 144, 148, 156, 160, 168, 172};
// kObserver is the first of three consecutive values: x at 462, y at 472, z at 482.
enum LdOffset : int { kObserver = 462, kAnimationSpeed = 492, kStepAngle = 502, kDepth = 512 };

constexpr int kIntArrayBytes = static_cast<int>(kIniIntBytes);
constexpr int kLdArrayBytes = static_cast<int>(kIniLdBytes);
constexpr int kFirstLdOffset = kIniArrayCount * kIntArrayBytes;  // 252
constexpr int kIntBytes = 4;
// The size of a long double in the settings body, whatever sizeof(long double) is in memory.
constexpr int kLdBytes = 10;

constexpr std::int32_t kTrajectoryMode = MouseModeCode(MouseMode::Trajectories);
constexpr std::int32_t kCoordinatesMode = MouseModeCode(MouseMode::Coordinates);
constexpr std::int16_t kLeastMarkerStep = 1;
constexpr std::int16_t kMostMarkerStep = 64;
constexpr std::int32_t kLeastCharCode = 32;
constexpr std::int32_t kMostCharCode = 255;
constexpr std::int32_t kPiCharFallback = 227;
constexpr long double kLeastAnimationSpeed = 0.1L;
constexpr long double kMostAnimationSpeed = 10.0L;

// The quotient picks the array and the remainder the entry: offset 96 with 84-byte arrays is array
// 1, and 12 / 4 gives entry 3.
std::int32_t& IntAt(SettingsBlock& block, int offset) {
  return block.ints[static_cast<std::size_t>(offset / kIntArrayBytes)]
                   [static_cast<std::size_t>(offset % kIntArrayBytes / kIntBytes)];
}

// The cast only reuses the lookup above; the entry is returned by value and nothing is written.
std::int32_t IntAt(const SettingsBlock& block, int offset) { return IntAt(const_cast<SettingsBlock&>(block), offset); }

// Offsets count from the start of the body, so the int arrays are taken off first: 492 - 252 =
// 240, which with 210-byte arrays is array 1, entry 30 / 10 = 3.
long double& LdAt(SettingsBlock& block, int offset) {
  const int local = offset - kFirstLdOffset;
  return block.lds[static_cast<std::size_t>(local / kLdArrayBytes)]
                  [static_cast<std::size_t>(local % kLdArrayBytes / kLdBytes)];
}

long double LdAt(const SettingsBlock& block, int offset) { return LdAt(const_cast<SettingsBlock&>(block), offset); }

std::int32_t Flag(bool on) { return on ? 1 : 0; }

// A 16-bit field of the block, or the fallback when it lies outside lo..hi.
std::int16_t Word(const SettingsBlock& block, int offset, std::int32_t lo, std::int32_t hi, std::int16_t fallback) {
  // The entry is cut to its low 16 bits before the check, so 65537 counts as 1.
  const auto v = static_cast<std::int16_t>(IntAt(block, offset));
  return v < lo || v > hi ? fallback : v;
}

long double Real(const SettingsBlock& block, int offset, long double lo, long double hi, long double fallback) {
  const long double v = LdAt(block, offset);
  // The finite test comes on top of the bounds because a caller may pass infinite ones.
  return std::isfinite(v) && v >= lo && v <= hi ? v : fallback;
}

}  // namespace

StereogramSettings StereogramSettings::Taking(std::int32_t density, std::int32_t strips, std::int32_t dotSize,
                                              long double depth) const {
  // Compares the full 32-bit value before narrowing it, so a large number cannot wrap into the
  // range. With 1..99 allowed, 400 keeps this object's own value.
  auto count = [](std::int32_t v, std::int16_t own) {
    return v < kLeast || v > kMost ? own : static_cast<std::int16_t>(v);
  };
  StereogramSettings s;
  s.density = count(density, this->density);
  s.strips = count(strips, this->strips);
  s.dotSize = count(dotSize, this->dotSize);
  // The depth has a lower bound only, so infinity has to be ruled out separately.
  s.depth = std::isfinite(depth) && depth >= kLeastDepth ? depth : this->depth;
  return s;
}

void StoreSettings3D(const Settings3D& s, SettingsBlock& block) {
  IntAt(block, kHelpId) = s.helpId;
  IntAt(block, kLinkedColours) = s.linkedColours;
  // The trajectory mode is allowed only while an initial-value dialog works on a record, so the
  // coordinates mode is stored in its place.
  IntAt(block, kMode) = s.mode == kTrajectoryMode ? kCoordinatesMode : s.mode;
  IntAt(block, kShowLabels) = Flag(s.showLabels);
  IntAt(block, kMarkerStep) = s.markerStep;
  IntAt(block, kSpinFrames) = s.spinFrames;
  IntAt(block, kDensity) = s.stereogram.density;
  IntAt(block, kStrips) = s.stereogram.strips;
  IntAt(block, kFieldWidth) = s.fieldWidth;
  IntAt(block, kMinusSignOn) = Flag(s.minusSignOn);
  IntAt(block, kMinusChar) = s.minusChar;
  IntAt(block, kDotSize) = s.stereogram.dotSize;
  IntAt(block, kTraceSteps) = s.traceSteps;
  IntAt(block, kSightChecks) = s.sightChecks;
  IntAt(block, kDecimals) = s.decimals;
  IntAt(block, kAbruptAngleStop) = Flag(s.abruptAngleStop);
  IntAt(block, kPiChar) = s.piChar;
  IntAt(block, kSpinDelay) = s.spinDelay;
  IntAt(block, kAxisOption) = Flag(s.axisOption);
  IntAt(block, kSolidArrows) = Flag(s.solidArrows);
  IntAt(block, kMetafileResolution) = Flag(s.metafileResolution);
  for (int offset : kReservedOffsets) IntAt(block, offset) = 0;
  LdAt(block, kObserver) = s.observer.x;
  LdAt(block, kObserver + kLdBytes) = s.observer.y;
  LdAt(block, kObserver + 2 * kLdBytes) = s.observer.z;
  LdAt(block, kAnimationSpeed) = s.animationSpeed;
  LdAt(block, kStepAngle) = s.stepAngle;
  LdAt(block, kDepth) = s.stereogram.depth;
}

Settings3D RestoreSettings3D(const SettingsBlock& block, const Settings3D& defaults) {
  const Settings3D& d = defaults;
  // Starting from the defaults matters for helpId and linkedColours, which are not read back and
  // so keep the caller's values.
  Settings3D s = defaults;
  s.mode = static_cast<std::int16_t>(IntAt(block, kMode));
  s.showLabels = IntAt(block, kShowLabels) != 0;
  s.markerStep = Word(block, kMarkerStep, kLeastMarkerStep, kMostMarkerStep, d.markerStep);
  s.spinFrames = Word(block, kSpinFrames, View3D::kMinSpinFrames, View3D::kMaxSpinFrames, d.spinFrames);
  // Each of the three counts is judged alone: one bad value falls back without discarding the
  // other two.
  s.stereogram = d.stereogram.Taking(static_cast<std::int16_t>(IntAt(block, kDensity)),
                                     static_cast<std::int16_t>(IntAt(block, kStrips)),
                                     static_cast<std::int16_t>(IntAt(block, kDotSize)), LdAt(block, kDepth));
  s.decimals = Word(block, kDecimals, 0, kMaxDecimals, d.decimals);
  // The field width must hold the decimals as read.
  const auto leastWidth = static_cast<std::int16_t>(LeastFieldWidth(s.decimals));
  // The fallback is raised as well: if the decimals need a width of 12 and the default is 8, a
  // stored width that fails gives 12.
  s.fieldWidth = Word(block, kFieldWidth, leastWidth, kMaxFieldWidth, std::max(d.fieldWidth, leastWidth));
  s.minusSignOn = IntAt(block, kMinusSignOn) != 0;
  // Only the low byte is used, so a stored 301 reads as 45. Codes below 32 are control characters
  // and give the default.
  const std::int32_t minus = IntAt(block, kMinusChar) & 0xFF;
  s.minusChar = static_cast<std::uint8_t>(minus < kLeastCharCode ? d.minusChar : minus);
  const std::int32_t steps = IntAt(block, kTraceSteps);
  s.traceSteps = steps < 1 ? d.traceSteps : steps;
  // The upper bound is the type's own limit, so in effect only values below 1 are replaced.
  s.sightChecks = Word(block, kSightChecks, 1, INT16_MAX, d.sightChecks);
  s.abruptAngleStop = IntAt(block, kAbruptAngleStop) != 0;
  const std::int32_t pi = IntAt(block, kPiChar);
  // Unlike its neighbours, this falls back to a fixed code and not to the value in the defaults.
  s.piChar = pi < kLeastCharCode || pi > kMostCharCode ? kPiCharFallback : pi;
  const std::int32_t delay = IntAt(block, kSpinDelay);
  // Zero is a valid delay; only negative values are replaced.
  s.spinDelay = delay < 0 ? d.spinDelay : delay;
  s.axisOption = IntAt(block, kAxisOption) != 0;
  s.solidArrows = IntAt(block, kSolidArrows) != 0;
  s.metafileResolution = IntAt(block, kMetafileResolution) != 0;
  const LdPoint3 observer{LdAt(block, kObserver), LdAt(block, kObserver + kLdBytes),
                          LdAt(block, kObserver + 2 * kLdBytes)};
  // The observer is taken whole or not at all, since mixing stored and default coordinates would
  // give a point that nobody chose.
  if (std::isfinite(observer.x) && std::isfinite(observer.y) && std::isfinite(observer.z)) s.observer = observer;
  s.animationSpeed = Real(block, kAnimationSpeed, kLeastAnimationSpeed, kMostAnimationSpeed, d.animationSpeed);
  // With infinite bounds the finite test in Real is the only check, so an angle of either sign and
  // of any finite size passes.
  s.stepAngle = Real(block, kStepAngle, -HUGE_VALL, HUGE_VALL, d.stepAngle);
  return s;
}
