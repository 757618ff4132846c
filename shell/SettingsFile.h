// A plot window kind's settings file in the settings directory: the leading
// area of a document (FileHeader.h), then a fixed body of generic settings
// arrays that the window kinds fill, then the last document path.
// 2,303 bytes as this program writes it:
//
//   offset  size  content
//      0   1102   leading area
//   1102  3 x 84  three arrays of 21 int32 (the first: animation delay, the
//                 count of curve colours, the ten curve colours, then the kind's own)
//   1354 3 x 210  three arrays of 21 long doubles (10 bytes each)
//   1984  3 x 21  three arrays of 21 bytes
//   2047   256    last document path, zero-terminated and zero-filled
//
// Writing goes through a temporary beside the file, renamed over it only
// when complete. Reading takes the whole file into a fresh SettingsFileData;
// the window applies it only on success, so a short, foreign or damaged
// file changes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shell/FileHeader.h"

inline constexpr int kIniArrayCount = 3;
inline constexpr int kIniArrayLength = 21;
inline constexpr std::size_t kIniIntBytes = 84;  // 21 x int32
inline constexpr std::size_t kIniLdBytes = 210;  // 21 x 10-byte long double
inline constexpr std::size_t kIniByteBytes = 21;
inline constexpr std::size_t kLastPathSize = 256;
inline constexpr std::size_t kSettingsBodySize = 1201;
inline constexpr std::size_t kSettingsFileSize = kLeadingAreaSize + kSettingsBodySize;  // 2303
// Far beyond any settings file this program writes; a bigger file is not read.
inline constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;

inline constexpr int kCurveColorCount = 10;
using CurveColors = std::array<std::int16_t, kCurveColorCount>;

// Entries of the first int array that the base plot window uses; entries
// from kIniFirstKindEntry on belong to the window kind.
inline constexpr int kIniAnimationDelay = 0;
inline constexpr int kIniCurveColorCount = 1;
inline constexpr int kIniFirstCurveColor = 2;
inline constexpr int kIniFirstKindEntry = kIniFirstCurveColor + kCurveColorCount;  // 12

struct SettingsBlock {
  std::array<std::array<std::int32_t, kIniArrayLength>, kIniArrayCount> ints{};
  std::array<std::array<long double, kIniArrayLength>, kIniArrayCount> lds{};
  std::array<std::array<std::uint8_t, kIniArrayLength>, kIniArrayCount> bytes{};

  bool operator==(const SettingsBlock&) const = default;
};

struct SettingsFileData {
  LeadingArea area;
  SettingsBlock block;
  std::string lastPath;  // at most 255 bytes are kept
};

// Entry 0 of the first int array := delay, entry 1 := 10, entries 2..11 :=
// the curve colours (sign-extended).
void StoreCurveColors(SettingsBlock& block, std::int32_t animationDelay, const CurveColors& colors);
// The delay from entry 0; with k = entry 1 >= 1, curve colour i := low 16
// bits of entry 2 + i for i < min(k, 10). A count of 0 or less keeps `colors`.
void LoadCurveColors(const SettingsBlock& block, std::int32_t& animationDelay, CurveColors& colors);

// The whole file's bytes.
std::vector<std::uint8_t> SerializeSettingsFile(const SettingsFileData& data);

enum class SettingsReadStatus {
  NotFound,    // no file, or it could not be read
  Unreadable,  // short, damaged, or a count below zero: nothing taken
  OtherKind,   // another window kind's file: nothing taken
  HeaderOnly,  // the kind's file with a version below 1: the leading area was
               // taken, the body was not
  Complete,    // leading area and body taken
};

// Parses a whole file over `data` (fill it from the window first): on
// Complete every part is replaced; on HeaderOnly only `data.area`; on every
// other status `data` is unchanged.
SettingsReadStatus ParseSettingsFile(std::span<const std::uint8_t> bytes, std::int32_t kind, SettingsFileData& data);

// The file's path in the settings directory; empty for an empty name (a
// window without a settings file).
std::string SettingsFilePath(const std::string& fileName);

// Writes through a temporary renamed over the target; false when the file
// could not be written (the old file is then untouched).
bool SaveSettingsFile(const std::string& path, const SettingsFileData& data);
SettingsReadStatus LoadSettingsFile(const std::string& path, std::int32_t kind, SettingsFileData& data);

// Whether the window kind may take the settings body: only a complete read
// counts, so a refused or header-only file leaves the kind on its defaults.
inline bool SettingsBodyRead(SettingsReadStatus status) { return status == SettingsReadStatus::Complete; }
