#include "shell/SettingsFile.h"

#include <algorithm>

#include "platform/FileRead.h"
#include "platform/SettingsDir.h"

using platform::BinaryReader;
using platform::BinaryWriter;

namespace {

void WriteBody(BinaryWriter& out, const SettingsFileData& data) {
  for (const auto& array : data.block.ints)
    for (std::int32_t v : array) out.WriteI32(v);
  for (const auto& array : data.block.lds)
    for (long double v : array) out.WriteLongDouble(v);
  for (const auto& array : data.block.bytes) out.WriteBytes(array.data(), array.size());
  out.WriteFixedString(data.lastPath, kLastPathSize);
}

bool ReadBody(BinaryReader& in, SettingsBlock& block, std::string& lastPath) {
  for (auto& array : block.ints)
    for (std::int32_t& v : array) in.ReadI32(v);
  for (auto& array : block.lds)
    for (long double& v : array) in.ReadLongDouble(v);
  for (auto& array : block.bytes) in.ReadBytes(std::span<std::uint8_t>(array));
  in.ReadFixedString(kLastPathSize, lastPath);
  // The field holds a terminated path: one stored without its zero is cut.
  if (lastPath.size() >= kLastPathSize) lastPath.resize(kLastPathSize - 1);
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
  const int count = std::min(first[kIniCurveColorCount], kCurveColorCount);
  for (int i = 0; i < count; ++i)
    colors[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(first[kIniFirstCurveColor + i] & 0xFFFF));
}

std::vector<std::uint8_t> SerializeSettingsFile(const SettingsFileData& data) {
  platform::VectorWriter out;
  WriteLeadingArea(out, data.area);
  WriteBody(out, data);
  return out.Bytes();
}

SettingsReadStatus ParseSettingsFile(std::span<const std::uint8_t> bytes, std::int32_t kind, SettingsFileData& data) {
  BinaryReader in(bytes);
  LeadingArea area = data.area;
  switch (ReadLeadingArea(in, kind, area)) {
    case HeaderStatus::OtherKind:
      return SettingsReadStatus::OtherKind;
    case HeaderStatus::Unreadable:
      return SettingsReadStatus::Unreadable;
    case HeaderStatus::Ok:
      break;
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
  if (fileName.empty()) return {};
  return platform::SettingsDir() + fileName;
}

bool SaveSettingsFile(const std::string& path, const SettingsFileData& data) {
  if (path.empty()) return false;
  platform::FileWriter out(path);
  if (!out.IsOpen()) return false;
  WriteLeadingArea(out, data.area);
  WriteBody(out, data);
  return out.Ok() && out.Commit();
}

SettingsReadStatus LoadSettingsFile(const std::string& path, std::int32_t kind, SettingsFileData& data) {
  if (path.empty()) return SettingsReadStatus::NotFound;
  const auto bytes = platform::ReadWholeFile(path, kMaxSettingsFileBytes);
  if (!bytes) return SettingsReadStatus::NotFound;
  return ParseSettingsFile(*bytes, kind, data);
}
