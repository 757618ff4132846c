#include "shell/LauncherSettings.h"

#include "platform/BinaryIo.h"
#include "platform/FileRead.h"

#include <cstdint>

namespace {

// Far more than the file ever holds; a bigger file is not read at all.
constexpr std::size_t kMaxReadBytes = 4096;

void WriteAll(platform::BinaryWriter& out, const LauncherSettings& s) {
  out.WriteI32(s.placement.x);
  out.WriteI32(s.placement.y);
  out.WriteI32(s.placement.width);
  out.WriteI32(s.placement.height);
  out.WriteU8(s.placement.zoomed);
  out.WriteU8(s.openLast);
  out.WriteU8(s.defaults);
}

}  // namespace

std::array<std::uint8_t, kLauncherIniSize> SerializeLauncherSettings(const LauncherSettings& settings) {
  platform::VectorWriter out;
  WriteAll(out, settings);
  std::array<std::uint8_t, kLauncherIniSize> bytes{};
  std::copy(out.Bytes().begin(), out.Bytes().end(), bytes.begin());
  return bytes;
}

std::optional<LauncherSettings> ParseLauncherSettings(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kLauncherIniSize) return std::nullopt;
  platform::BinaryReader in(bytes);
  LauncherSettings s;
  in.ReadI32(s.placement.x);
  in.ReadI32(s.placement.y);
  in.ReadI32(s.placement.width);
  in.ReadI32(s.placement.height);
  in.ReadU8(s.placement.zoomed);
  in.ReadU8(s.openLast);
  in.ReadU8(s.defaults);
  if (!in.Ok()) return std::nullopt;
  return s;
}

std::optional<LauncherSettings> LoadLauncherSettings(const std::string& path) {
  const auto bytes = platform::ReadWholeFile(path, kMaxReadBytes);
  if (!bytes) return std::nullopt;
  return ParseLauncherSettings(*bytes);
}

bool SaveLauncherSettings(const std::string& path, const LauncherSettings& settings) {
  platform::FileWriter out(path);
  if (!out.IsOpen()) return false;
  WriteAll(out, settings);
  return out.Ok() && out.Commit();
}
