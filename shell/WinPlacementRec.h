// A window's placement as the settings files keep it (17 bytes on disk:
// x, y, width, height as int32, then the zoomed byte).
#pragma once

#include "platform/Window.h"

#include <cstdint>

struct WinPlacementRec {
  static constexpr int kFileSize = 17;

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
