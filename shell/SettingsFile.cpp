/*
 * Turns a window kind's settings into the bytes of its file and back. Saving writes the leading
 * area and then the body in one fixed order; loading reads the file whole, checks the leading area
 * against the expected kind and only then reads the body. Parsing fills local copies and assigns
 * them to the caller's data once the reads have succeeded.
 */
#include "shell/SettingsFile.h"

#include <algorithm>

#include "platform/FileBytes.h"
#include "platform/FileRead.h"
#include "platform/SettingsDir.h"

namespace {

// The order and widths of these writes are the file format, so a change here needs the same change
// in ReadBody.
void WriteBody(ByteWriter& out, const SettingsFileData& data) {
  for (const auto& array : data.block.ints)
    for (std::int32_t v : array) out.I32(v);
  for (const auto& array : data.block.lds)
    for (long double v : array) out.Ld(v);
  for (const auto& array : data.block.bytes) out.Bytes(array);
  out.FixedString(data.lastPath, kLastPathSize);
}

bool ReadBody(ByteReader& in, SettingsBlock& block, std::string& lastPath) {
  for (auto& array : block.ints)
    for (std::int32_t& v : array) v = in.I32();
  for (auto& array : block.lds)
    for (long double& v : array) v = in.Ld();
  for (auto& array : block.bytes) in.Bytes(std::span<std::uint8_t>(array));
  // A field stored without its zero reads as the 255 bytes it can hold.
  lastPath = in.FixedString(kLastPathSize);
  // The reads are checked once, here; on false the block may be partly filled and the caller must
  // drop it.
  return in.Ok();
}

}  // namespace

void StoreCurveColors(SettingsBlock& block, std::int32_t animationDelay, const CurveColors& colors) {
  auto& first = block.ints[0];
  first[kIniAnimationDelay] = animationDelay;
  first[kIniCurveColorCount] = kCurveColorCount;
  for (int i = 0; i < kCurveColorCount; ++i) first[kIniFirstCurveColor + i] = colors[i];
}

void LoadCurveColors(const SettingsBlock& block, std::int32_t& animationDelay, CurveColors& colors) {
  const auto& first = block.ints[0];
  animationDelay = first[kIniAnimationDelay];
  // The count comes from the file, so it is capped at the array's size: a stored 15 loads ten
  // colours, while 0 or -3 skips the loop.
  const int count = std::min(first[kIniCurveColorCount], kCurveColorCount);
  for (int i = 0; i < count; ++i)
    colors[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(first[kIniFirstCurveColor + i] & 0xFFFF));
}

std::vector<std::uint8_t> SerializeSettingsFile(const SettingsFileData& data) {
  std::vector<std::uint8_t> bytes;
  ByteWriter out(bytes);
  WriteLeadingArea(out, data.area);
  WriteBody(out, data);
  return bytes;
}

SettingsReadStatus ParseSettingsFile(std::span<const std::uint8_t> bytes, std::int32_t kind, SettingsFileData& data) {
  ByteReader in(bytes);
  // Starts from the caller's area but stays a copy, so a refused header leaves the original alone.
  LeadingArea area = data.area;
  switch (ReadLeadingArea(in, kind, area)) {
    case HeaderStatus::OtherKind: return SettingsReadStatus::OtherKind;
    case HeaderStatus::Unreadable: return SettingsReadStatus::Unreadable;
    case HeaderStatus::Ok: break;
  }
  if (area.version < 1) {
    data.area = area;
    return SettingsReadStatus::HeaderOnly;
  }
  SettingsBlock block;
  std::string lastPath;
  if (!ReadBody(in, block, lastPath)) return SettingsReadStatus::Unreadable;
  data.area = area;
  data.block = block;
  data.lastPath = lastPath;
  return SettingsReadStatus::Complete;
}

std::string SettingsFilePath(const std::string& fileName) {
  // An empty name must not turn into the bare directory; the empty path makes saving return false
  // and loading report NotFound.
  if (fileName.empty()) return {};
  return platform::SettingsDir() + fileName;
}

bool SaveSettingsFile(const std::string& path, const SettingsFileData& data) {
  if (path.empty()) return false;
  return platform::SaveFileBytes(path, SerializeSettingsFile(data));
}

SettingsReadStatus LoadSettingsFile(const std::string& path, std::int32_t kind, SettingsFileData& data) {
  if (path.empty()) return SettingsReadStatus::NotFound;
  const auto bytes = platform::ReadWholeFile(path, kMaxSettingsFileBytes);
  if (!bytes) return SettingsReadStatus::NotFound;
  return ParseSettingsFile(*bytes, kind, data);
}
