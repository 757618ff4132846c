// The leading area of every plot document and settings file: the 80-byte
// FileHeader (twenty little-endian int32), then the font slots, four
// reserved 17-byte records, the colour slots and the colour table
// (1,102 bytes as this program writes it).
//
// Reading never touches a window: it fills a LeadingArea, and the window
// applies it only when the whole file has been accepted. Fill the
// LeadingArea from the window first; parts the file does not carry (fonts
// beyond its count, the colours when the magic pair is wrong) then keep the
// window's values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "math/ByteIo.h"
#include "platform/LogFont.h"
#include "platform/Window.h"
#include "shell/ColorTable.h"
#include "shell/FontSlots.h"

inline constexpr std::int32_t kFileVersion = 25;
inline constexpr std::int32_t kHeaderMagic1 = 19451947;  // 0x0128D02B
inline constexpr std::int32_t kHeaderMagic2 = 19471945;  // 0x01291E49
inline constexpr std::size_t kFileHeaderSize = 80;
inline constexpr std::size_t kReservedRecordSize = 17;  // a placement record's size
inline constexpr std::size_t kReservedRecordCount = 4;
inline constexpr std::size_t kReservedAreaSize = kReservedRecordSize * kReservedRecordCount;  // 68
inline constexpr std::size_t kLeadingAreaSize = 1102;
// A stored print interval of 0 means the default: one centimetre, in inches, negative.
inline constexpr long double kDefaultPrintInterval = -1.0L / 2.54L;

// The twenty header fields, in file order.
struct FileHeader {
  std::int32_t kind = 0;
  std::int32_t version = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t zoomed = 0;
  std::int32_t coloursAreDocument = 0;
  std::int32_t colorCount = 0;
  std::int32_t printInterval = 0;  // inches x 100
  std::int32_t printWidth = 0;     // inches x 100
  std::int32_t printCornerX = 0;   // inches x 100
  std::int32_t printCornerY = 0;   // inches x 100
  std::int32_t printFrame = 0;
  std::int32_t printColor = 0;
  std::int32_t fontCount = 0;
  std::int32_t colorSlotCount = 0;
  std::int32_t magic1 = 0;
  std::int32_t magic2 = 0;
  std::int32_t reserved = 0;

  bool MagicValid() const { return magic1 == kHeaderMagic1 && magic2 == kHeaderMagic2; }
  void Write(ByteWriter& out) const;
  // False when fewer than 80 bytes remain.
  static bool Read(ByteReader& in, FileHeader& header);

  bool operator==(const FileHeader&) const = default;
};

// Everything the leading area carries, as the window holds it.
struct LeadingArea {
  std::int32_t kind = 0;
  std::int32_t version = kFileVersion;
  platform::WindowPlacement placement;
  bool coloursAreDocument = true;
  long double printWidth = 3.0L;
  long double printCornerX = 1.0L;
  long double printCornerY = 1.0L;
  long double printInterval = kDefaultPrintInterval;
  bool printFrame = false;
  bool printColor = false;
  std::array<std::int32_t, kFontSlotCount> pointSizes{};
  std::array<platform::LogFont, kFontSlotCount> fonts{};
  std::array<platform::ColorRef, kFontSlotCount> fontColors{};
  ColorSlots colorSlots = DefaultColorSlots();
  ColorTable::Entries colors = ColorTable::Defaults();
  // Set by the reader: whether the colours came from the file (magic pair valid).
  bool colorsRead = false;

  // The header this area is written with.
  FileHeader MakeHeader() const;
};

// Writes the 1,102-byte area.
void WriteLeadingArea(ByteWriter& out, const LeadingArea& area);

enum class HeaderStatus {
  Ok,          // read; `version` holds the file's version
  OtherKind,   // the kind id differs: nothing was taken
  Unreadable,  // short, or a count below zero: nothing was taken
};

// Reads the area over `area` (which the caller fills from the window first).
// Counts beyond the slots (fonts > 10, colour slots > 15, colours > 61) are
// read and the excess dropped; a wrong magic pair drops the colours. On any
// status but Ok, `area` is unchanged.
HeaderStatus ReadLeadingArea(ByteReader& in, std::int32_t expectedKind, LeadingArea& area);

// The codes a document reader gives for its leading area: 0 accepted, 11
// unreadable or another kind or version below 1, 8 a newer version than
// `ownVersion`.
inline constexpr std::int16_t kErrCannotOpen = 11;
inline constexpr std::int16_t kErrNewerVersion = 8;
std::int16_t ReadDocumentLeadingArea(ByteReader& in, std::int32_t expectedKind, std::int32_t ownVersion,
                                     LeadingArea& area);

// Print layout values in the header: inches x 100, rounded with halves toward
// zero; back as x 0.01 (a stored 0 interval is the default interval).
std::int32_t PrintValueToHeader(long double inches);
long double PrintValueFromHeader(std::int32_t stored);
long double PrintIntervalFromHeader(std::int32_t stored);
