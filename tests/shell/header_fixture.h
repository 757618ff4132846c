// Hand-built file images for the header and settings-file tests: bytes are
// put at the offsets of the file layout, independently of the writers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "math/ByteIo.h"

namespace fixture {

inline void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(u >> (8 * i));
}
inline void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) { PutI32(b, at, static_cast<int32_t>(v)); }
inline void PutI16(std::vector<uint8_t>& b, size_t at, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  b.at(at) = static_cast<uint8_t>(u);
  b.at(at + 1) = static_cast<uint8_t>(u >> 8);
}
inline int32_t GetI32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b.at(at + i)) << (8 * i);
  return static_cast<int32_t>(u);
}
inline void PutLd(std::vector<uint8_t>& b, size_t at, long double v) {
  const auto bytes = LdToBytes(v);
  std::memcpy(&b.at(at), bytes.data(), bytes.size());
}
inline void PutText(std::vector<uint8_t>& b, size_t at, const std::string& s) {
  std::memcpy(&b.at(at), s.data(), s.size());
}

// Offsets of the leading area and the settings body.
inline constexpr size_t kPointSizesAt = 80;
inline constexpr size_t kFontsAt = 120;
inline constexpr size_t kFontColorsAt = 720;
inline constexpr size_t kReservedAt = 760;
inline constexpr size_t kColorSlotsAt = 828;
inline constexpr size_t kColorsAt = 858;
inline constexpr size_t kAreaEnd = 1102;
inline constexpr size_t kIniIntAt = 1102;
inline constexpr size_t kIniLdAt = 1354;
inline constexpr size_t kIniByteAt = 1984;
inline constexpr size_t kLastPathAt = 2047;
inline constexpr size_t kSettingsEnd = 2303;

// A LogFont image at `at`: the five int32, eight bytes, the face.
inline void PutFont(std::vector<uint8_t>& b, size_t at, int32_t height, int32_t weight, uint8_t charset, uint8_t pitch,
                    const std::string& face) {
  PutI32(b, at + 0, height);
  PutI32(b, at + 16, weight);
  b.at(at + 23) = charset;
  b.at(at + 24) = 8;  // output precision
  b.at(at + 25) = 2;  // clip precision
  b.at(at + 26) = 1;  // quality
  b.at(at + 27) = pitch;
  PutText(b, at + 28, face);
}

}  // namespace fixture
