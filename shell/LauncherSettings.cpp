/*
 * Turns the launcher's settings into a fixed 19-byte image and back, and loads or saves that image
 * as a whole file. Load passes the bytes it read to Parse, and Save passes Serialize's result to
 * the file writer.
 */
#include "shell/LauncherSettings.h"

#include "math/ByteIo.h"
#include "platform/FileBytes.h"
#include "platform/FileRead.h"

#include <algorithm>
#include <cstdint>

namespace {

// Far more than the file ever holds; a bigger file is not read at all.
constexpr std::size_t kMaxReadBytes = 4096;

}  // namespace

std::array<std::uint8_t, kLauncherIniSize> SerializeLauncherSettings(const LauncherSettings& s) {
  ByteWriter out;
  for (const std::int32_t v : {s.placement.x, s.placement.y, s.placement.width, s.placement.height}) out.I32(v);
  for (const std::uint8_t v : {s.placement.zoomed, s.openLast, s.defaults}) out.U8(v);
  std::array<std::uint8_t, kLauncherIniSize> bytes{};
  // Four int32 and three bytes make 16 + 3 = 19, the array's size; min keeps the copy within both
  // buffers.
  std::copy_n(out.Data().begin(), std::min(out.Size(), bytes.size()), bytes.begin());
  return bytes;
}

std::optional<LauncherSettings> ParseLauncherSettings(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kLauncherIniSize) return std::nullopt;
  ByteReader in(bytes);
  LauncherSettings s;
  // The order has to match SerializeLauncherSettings, as the bytes carry no field marks.
  for (std::int32_t* v : {&s.placement.x, &s.placement.y, &s.placement.width, &s.placement.height}) *v = in.I32();
  for (std::uint8_t* v : {&s.placement.zoomed, &s.openLast, &s.defaults}) *v = in.U8();
  if (!in.Ok()) return std::nullopt;
  return s;
}

std::optional<LauncherSettings> LoadLauncherSettings(const std::string& path) {
  const auto bytes = platform::ReadWholeFile(path, kMaxReadBytes);
  if (!bytes) return std::nullopt;
  return ParseLauncherSettings(*bytes);
}

bool SaveLauncherSettings(const std::string& path, const LauncherSettings& settings) {
  return platform::SaveFileBytes(path, SerializeLauncherSettings(settings));
}
