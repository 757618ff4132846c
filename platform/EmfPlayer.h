// Plays an Enhanced Metafile, ours or another program's, into a drawing
// target, mapping the picture's frame onto a destination rectangle.
//
// Every read is checked against its record and the record against the bytes:
// a record whose counts or offsets run past it is skipped, a record header
// that runs past the end stops the play, unknown records are passed over, so
// a damaged file plays what it can. No Qt here (the fuzz target builds it
// alone); EmfDcTarget.h plays onto a Dc.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/DcRecorder.h"
#include "platform/DcTypes.h"

namespace platform {

struct EmfHeaderInfo {
  Rect bounds;       // inclusive, reference device pixels
  Rect frame;        // inclusive, 0.01 mm
  Size device;       // reference device, pixels
  Size millimeters;  // reference device, mm
  std::uint32_t bytes = 0;
  std::uint32_t records = 0;
  std::uint16_t handles = 0;
  std::u16string description;
};

// The header of an EMF, or nothing when the bytes do not start with one.
std::optional<EmfHeaderInfo> ReadEmfHeader(std::span<const std::uint8_t> bytes);

// A decoded device-independent bitmap, rows top-down, 0xAARRGGBB.
struct DibPixels {
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 24;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// Decodes a DIB from its info block (header and colour table) and its bits:
// 1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed or with bit fields.
// Nothing when malformed, compressed otherwise or larger than kMaxPixels.
std::optional<DibPixels> DecodeDib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits);

// A DcRecorder that also takes bitmaps as decoded pixels.
class EmfTarget : public DcRecorder {
 public:
  virtual void StretchDib(const Rect& /*dest*/, const DibPixels& /*pixels*/) {}
};

struct EmfPlayStats {
  int played = 0;          // records handled
  int skipped = 0;         // malformed or unknown records passed over
  bool truncated = false;  // a record header ran past the end
};

// Plays the records in order. False (nothing drawn) when the bytes have no
// usable header or an empty frame.
bool PlayEmf(std::span<const std::uint8_t> bytes, const Rect& dest, EmfTarget& target, EmfPlayStats* stats = nullptr);

// UTF-16 to Windows-1252 ('?' for what it lacks).
std::string Utf16ToCp1252(std::u16string_view text);

}  // namespace platform
