// The launcher's settings file "kv.ini" in the settings directory: 19 bytes,
// little-endian, no header.
//
//   offset  size  field
//      0     17   WinPlacementRec (x, y, width, height as int32, zoomed byte)
//     17      1   OpenLast ("&Abrir último"), 0 or 1
//     18      1   Defaults ("&Valores predeterminados"), 0 or 1
//
// Writing goes through a temporary renamed over the file. Reading takes the
// file only when it is exactly 19 bytes long; anything else leaves the
// caller's values as they were.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "shell/WinPlacementRec.h"

inline constexpr char kLauncherIniName[] = "kv.ini";
inline constexpr std::size_t kLauncherIniSize = WinPlacementRec::kFileSize + 2;  // 19

struct LauncherSettings {
  WinPlacementRec placement;
  std::uint8_t openLast = 0;
  std::uint8_t defaults = 1;

  bool operator==(const LauncherSettings&) const = default;
};

std::array<std::uint8_t, kLauncherIniSize> SerializeLauncherSettings(const LauncherSettings& settings);
// The settings of a file's bytes, or nothing when it is not 19 bytes long.
std::optional<LauncherSettings> ParseLauncherSettings(std::span<const std::uint8_t> bytes);

// Whole-file helpers; Load gives nothing for a missing or malformed file,
// Save false when the file could not be written (the old one stays).
std::optional<LauncherSettings> LoadLauncherSettings(const std::string& path);
bool SaveLauncherSettings(const std::string& path, const LauncherSettings& settings);
