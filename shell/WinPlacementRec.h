// A window's placement as the settings files keep it (17 bytes on disk:
// x, y, width, height as int32, then the zoomed byte).
#pragma once

#include "platform/Window.h"

#include <cstdint>

struct WinPlacementRec {
  static constexpr int kFileSize = 17;
  // The smallest window a placement read from a file may give.
  static constexpr int kMinWidth = 120;
  static constexpr int kMinHeight = 72;

  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint8_t zoomed = 0;

  platform::WindowPlacement ToPlatform() const { return {x, y, width, height, zoomed != 0}; }
  static WinPlacementRec FromPlatform(const platform::WindowPlacement& p) {
    return {p.x, p.y, p.width, p.height, static_cast<std::uint8_t>(p.zoomed ? 1 : 0)};
  }
  bool operator==(const WinPlacementRec&) const = default;
};

// Whether the placement lies wholly on a screen of this size, not negative
// and at least kMinWidth x kMinHeight. Sums are taken in 64 bits: a file may
// hold values near the int32 limits.
bool PlacementFits(const WinPlacementRec& p, int screenWidth, int screenHeight);

// The placement made to fit: each side cut to the screen and grown to the
// minimum, then the corner moved onto the screen. A placement that fits
// comes back unchanged; the zoomed byte is kept.
WinPlacementRec ClampPlacement(const WinPlacementRec& p, int screenWidth, int screenHeight);
