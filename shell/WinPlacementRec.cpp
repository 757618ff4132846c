/*
 * Checks a stored window rectangle against a screen size, or makes it fit by treating the
 * horizontal and vertical axes as independent spans; neither function alters the record it is
 * given.
 */
#include "shell/WinPlacementRec.h"

#include <algorithm>

namespace {

struct Span {
  std::int32_t start;
  std::int32_t length;
};

// One axis of ClampPlacement: the length within [minimum, screen] (the
// minimum wins on a smaller screen), the start so that the span ends on it.
Span ClampSpan(std::int64_t start, std::int64_t length, std::int64_t minimum, std::int64_t screen) {
  // std::clamp needs its bounds in order, so with a minimum of 120 on a screen of 100 the upper
  // bound is raised to 120.
  const std::int64_t clampedLength = std::clamp(length, minimum, std::max(minimum, screen));
  // Uses the length already clamped: start 900, length 300 on a screen of 1000 gives 700. An
  // oversized span starts at 0.
  const std::int64_t clampedStart =
      std::clamp<std::int64_t>(start, 0, std::max<std::int64_t>(0, screen - clampedLength));
  return Span{static_cast<std::int32_t>(clampedStart), static_cast<std::int32_t>(clampedLength)};
}

}  // namespace

bool PlacementFits(const WinPlacementRec& p, int screenWidth, int screenHeight) {
  const std::int64_t right = static_cast<std::int64_t>(p.x) + p.width;
  const std::int64_t bottom = static_cast<std::int64_t>(p.y) + p.height;
  return p.x >= 0 && p.y >= 0 && p.width >= WinPlacementRec::kMinWidth && p.height >= WinPlacementRec::kMinHeight &&
         right <= screenWidth && bottom <= screenHeight;
}

WinPlacementRec ClampPlacement(const WinPlacementRec& p, int screenWidth, int screenHeight) {
  const Span across = ClampSpan(p.x, p.width, WinPlacementRec::kMinWidth, screenWidth);
  const Span down = ClampSpan(p.y, p.height, WinPlacementRec::kMinHeight, screenHeight);
  return WinPlacementRec{across.start, down.start, across.length, down.length, p.zoomed};
}
