// The classic logical-font record as documents store it (60 bytes, little-endian),
// and its conversion to and from a QFont.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "math/ByteIo.h"

class QFont;

namespace platform {

// Character sets the program names.
inline constexpr uint8_t kAnsiCharset = 0;
inline constexpr uint8_t kDefaultCharset = 1;
inline constexpr uint8_t kSymbolCharset = 2;

// Weights.
inline constexpr int32_t kWeightDontCare = 0;
inline constexpr int32_t kWeightNormal = 400;
inline constexpr int32_t kWeightBold = 700;

// Pitch and family byte: low 2 bits pitch, high nibble family.
inline constexpr uint8_t kDefaultPitch = 0x00;
inline constexpr uint8_t kFixedPitch = 0x01;
inline constexpr uint8_t kVariablePitch = 0x02;
inline constexpr uint8_t kFamilyRoman = 0x10;
inline constexpr uint8_t kFamilySwiss = 0x20;
inline constexpr uint8_t kFamilyModern = 0x30;

struct LogFont {
  static constexpr size_t kFaceSize = 32;    // bytes, zero-terminated inside
  static constexpr size_t kRecordSize = 60;  // serialised size
  // The largest height, in pixels, a font is drawn with.
  static constexpr int32_t kMaxHeight = 2000;
  static constexpr int32_t kMaxWeight = 1000;

  int32_t height = 0;       // < 0: character (em) height, > 0: cell height, 0: default
  int32_t width = 0;        // average character width, 0: natural
  int32_t escapement = 0;   // tenths of a degree, counter-clockwise
  int32_t orientation = 0;  // tenths of a degree
  int32_t weight = kWeightNormal;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charset = kAnsiCharset;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
  std::array<char, kFaceSize> face{};  // Windows-1252 bytes, zero-padded

  // Face name up to the first zero (at most 31 bytes).
  std::string FaceName() const;
  // Stores at most 31 bytes of the name and zero-pads the rest.
  void SetFaceName(std::string_view name);

  // The kRecordSize bytes of the record.
  void WriteTo(ByteWriter& out) const;
  // The face is forced zero-terminated, the height held within
  // +-kMaxHeight and the weight within 0..kMaxWeight; a short input fails
  // the reader.
  static LogFont ReadFrom(ByteReader& in);

  bool operator==(const LogFont&) const = default;
};

// The QFont that draws this record (mapped family, pixel size from the height,
// hinting off so extents match on every machine).
QFont ToQFont(const LogFont& font);
// The record for a QFont chosen in the font dialog: the negative character
// height in pixels (point sizes at the given vertical dots per inch), weight,
// italic, underline, strike-out and the stored face; the other fields (charset,
// precisions, pitch and family) come from base.
LogFont FromQFont(const QFont& font, int logPixelsY, const LogFont& base = LogFont{});

// -MulDiv(points, dpi, 72): the character height of a font of that many points.
int32_t HeightFromPoints(int points, int logPixelsY);
// number * numerator / denominator with 64-bit product, rounded half away from
// zero; -1 on a zero denominator or overflow, as the classic call answers.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

}  // namespace platform
