/*
 * Converts the area at the start of a document between memory and bytes: a header of twenty 32-bit
 * integers, then point sizes, fonts, font colours, a reserved gap, colour slots and colours.
 * Nothing in the stream marks where a part begins, so writer and reader must keep the same order
 * and sizes. The counts in the header let a file hold fewer or more records than the tables here.
 * Reading fills a copy and hands it to the caller only on success.
 */
#include "shell/FileHeader.h"

#include <algorithm>

#include "math/NumberFormat.h"

namespace {

constexpr long double kHundredths = 100.0L;
constexpr long double kPerHundredth = 0.01L;
constexpr std::size_t kPointSizeBytes = 4;
constexpr std::size_t kFontColorBytes = 4;
constexpr std::size_t kColorSlotBytes = 2;
constexpr std::size_t kColorBytes = 4;

std::int32_t Flag(bool on) { return on ? 1 : 0; }

}  // namespace

// Stored as whole hundredths, so finer digits are lost: 1.25 becomes 125 and returns as 1.25, but
// 1.234 returns as 1.23.
std::int32_t PrintValueToHeader(long double inches) { return RoundToInt(inches * kHundredths); }

long double PrintValueFromHeader(std::int32_t stored) { return stored * kPerHundredth; }

long double PrintIntervalFromHeader(std::int32_t stored) {
  // A stored 0 means the default, so an interval such as 0.004, which rounds to 0, does not come
  // back as itself.
  return stored == 0 ? kDefaultPrintInterval : PrintValueFromHeader(stored);
}

void FileHeader::Write(ByteWriter& out) const {
  // The order of this list is the file layout, 80 bytes in all, and must match the list in Read.
  for (std::int32_t v : {kind,           version,       x,          y,
                         width,          height,        zoomed,     coloursAreDocument,
                         colorCount,     printInterval, printWidth, printCornerX,
                         printCornerY,   printFrame,    printColor, fontCount,
                         colorSlotCount, magic1,        magic2,     reserved})
    out.I32(v);
}

bool FileHeader::Read(ByteReader& in, FileHeader& header) {
  FileHeader h;
  for (std::int32_t* v : {&h.kind,           &h.version,       &h.x,          &h.y,
                          &h.width,          &h.height,        &h.zoomed,     &h.coloursAreDocument,
                          &h.colorCount,     &h.printInterval, &h.printWidth, &h.printCornerX,
                          &h.printCornerY,   &h.printFrame,    &h.printColor, &h.fontCount,
                          &h.colorSlotCount, &h.magic1,        &h.magic2,     &h.reserved})
    *v = in.I32();
  if (!in.Ok()) return false;
  header = h;
  return true;
}

FileHeader LeadingArea::MakeHeader() const {
  FileHeader h;
  h.kind = kind;
  h.version = version;
  h.x = placement.x;
  h.y = placement.y;
  h.width = placement.width;
  h.height = placement.height;
  h.zoomed = Flag(placement.zoomed);
  h.coloursAreDocument = Flag(coloursAreDocument);
  // Readers find the later parts by these counts, so they must equal the number of records
  // WriteLeadingArea writes from each array.
  h.colorCount = kColorCount;
  h.printInterval = PrintValueToHeader(printInterval);
  h.printWidth = PrintValueToHeader(printWidth);
  h.printCornerX = PrintValueToHeader(printCornerX);
  h.printCornerY = PrintValueToHeader(printCornerY);
  h.printFrame = Flag(printFrame);
  h.printColor = Flag(printColor);
  h.fontCount = kFontSlotCount;
  h.colorSlotCount = kColorSlotCount;
  h.magic1 = kHeaderMagic1;
  h.magic2 = kHeaderMagic2;
  h.reserved = 0;
  return h;
}

void WriteLeadingArea(ByteWriter& out, const LeadingArea& area) {
  area.MakeHeader().Write(out);
  for (std::int32_t size : area.pointSizes) out.I32(size);
  for (const platform::LogFont& font : area.fonts) font.WriteTo(out);
  for (platform::ColorRef color : area.fontColors) out.U32(color);
  out.Zeros(kReservedAreaSize);
  for (std::int16_t slot : area.colorSlots) out.I16(slot);
  for (platform::ColorRef color : area.colors) out.U32(color);
}

namespace {

// Reads `count` records, keeping the first `kept` through `take`; the rest
// are skipped.
template <typename Take>
void ReadRecords(ByteReader& in, std::int32_t count, std::size_t kept, std::size_t recordSize, Take take) {
  // The count must not be negative, as the cast would make it huge; ReadLeadingArea checks that
  // first. With 70 colours stored and 61 kept, 61 are read and 9 * 4 = 36 bytes skipped. With 10
  // stored, nothing is skipped and the remaining entries keep their values.
  const std::size_t n = static_cast<std::size_t>(count);
  const std::size_t stored = std::min(n, kept);
  for (std::size_t i = 0; i < stored && in.Ok(); ++i) take(i);
  in.Skip((n - stored) * recordSize);
}

}  // namespace

HeaderStatus ReadLeadingArea(ByteReader& in, std::int32_t expectedKind, LeadingArea& area) {
  FileHeader h;
  if (!FileHeader::Read(in, h)) return HeaderStatus::Unreadable;
  if (h.kind != expectedKind) return HeaderStatus::OtherKind;
  if (h.fontCount < 0 || h.colorSlotCount < 0 || h.colorCount < 0) return HeaderStatus::Unreadable;

  // Starts from the caller's values, so slots the file does not hold keep them.
  LeadingArea a = area;
  a.kind = h.kind;
  a.version = h.version;
  a.placement = platform::WindowPlacement{h.x, h.y, h.width, h.height, h.zoomed != 0};
  a.coloursAreDocument = h.coloursAreDocument != 0;
  a.printInterval = PrintIntervalFromHeader(h.printInterval);
  a.printWidth = PrintValueFromHeader(h.printWidth);
  a.printCornerX = PrintValueFromHeader(h.printCornerX);
  a.printCornerY = PrintValueFromHeader(h.printCornerY);
  a.printFrame = h.printFrame != 0;
  a.printColor = h.printColor != 0;

  // A font slot's size in points sets its height when printing and its
  // tenths in the font dialog: held as the heights are.
  ReadRecords(in, h.fontCount, kFontSlotCount, kPointSizeBytes, [&](std::size_t i) {
    a.pointSizes[i] = std::clamp(in.I32(), -platform::LogFont::kMaxHeight, platform::LogFont::kMaxHeight);
  });
  ReadRecords(in, h.fontCount, kFontSlotCount, platform::LogFont::kRecordSize, [&](std::size_t i) {
    const platform::LogFont font = platform::LogFont::ReadFrom(in);
    if (in.Ok()) a.fonts[i] = font;
  });
  ReadRecords(in, h.fontCount, kFontSlotCount, kFontColorBytes, [&](std::size_t i) { a.fontColors[i] = in.U32(); });
  in.Skip(kReservedAreaSize);
  ReadRecords(in, h.colorSlotCount, kColorSlotCount, kColorSlotBytes,
              [&](std::size_t i) { a.colorSlots[i] = in.I16(); });

  // The colours are read even when the magic numbers do not match, so that the stream still ends
  // up past them; they are then dropped and the former ones stay.
  const bool takeColors = h.MagicValid();
  ColorTable::Entries colors = a.colors;
  ReadRecords(in, h.colorCount, kColorCount, kColorBytes, [&](std::size_t i) { colors[i] = in.U32(); });
  // One test covers all the parts above, since area has not been touched yet.
  if (!in.Ok()) return HeaderStatus::Unreadable;
  a.colorsRead = takeColors && h.colorCount > 0;
  if (takeColors) a.colors = colors;

  area = a;
  return HeaderStatus::Ok;
}

std::int16_t ReadDocumentLeadingArea(ByteReader& in, std::int32_t expectedKind, std::int32_t ownVersion,
                                     LeadingArea& area) {
  // A second copy is needed because ReadLeadingArea succeeds for any version and would already
  // have changed area before a newer document is refused. With ownVersion 5, versions 1 to 5 pass,
  // 6 gives kErrNewerVersion and 0 gives kErrCannotOpen.
  LeadingArea a = area;
  if (ReadLeadingArea(in, expectedKind, a) != HeaderStatus::Ok || a.version < 1) return kErrCannotOpen;
  if (a.version > ownVersion) return kErrNewerVersion;
  area = a;
  return 0;
}
