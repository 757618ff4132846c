/*
 * Checks the leading area of a document file: a header of twenty 32-bit fields, then point sizes,
 * fonts, font colours, colour slots and the colour table. SampleArea gives one area as an object
 * and SampleBytes the same area as bytes placed by hand; writing must turn the first into the
 * second, and reading must go the other way. Further tests patch header fields or write lists of
 * unusual length, then read into OtherArea, whose different contents show what the read took. A
 * refused read must leave its target as it was.
 */
#include <gtest/gtest.h>

#include "header_fixture.h"
#include "shell/FileHeader.h"

using namespace fixture;
using platform::Rgb;

namespace {

// The kind stored in the sample. Tests ask for 842 or 961 to get a mismatch.
constexpr int32_t kKind = 841;

LeadingArea SampleArea() {
  LeadingArea a;
  a.kind = kKind;
  a.version = kFileVersion;
  a.placement = {10, 20, 300, 200, true};
  a.coloursAreDocument = false;
  a.printWidth = 3.0L;
  a.printCornerX = 1.0L;
  a.printCornerY = 1.234L;
  a.printInterval = kDefaultPrintInterval;
  a.printFrame = true;
  a.printColor = false;
  const FontSlots fs = DefaultFontSlots(96);
  for (int i = 0; i < kFontSlotCount; ++i) {
    a.pointSizes[i] = fs[i].pointSize;
    a.fonts[i] = fs[i].font;
    // Red is the lowest byte of a colour, so slot i is stored as the plain number i, which is what
    // SampleBytes puts there.
    a.fontColors[i] = Rgb(i, 0, 0);
  }
  for (int i = 0; i < kColorSlotCount; ++i) a.colorSlots[i] = static_cast<int16_t>(i + 1);
  a.colors[5] = Rgb(1, 2, 3);
  return a;
}

// The sample's bytes, built from the layout table.
std::vector<uint8_t> SampleBytes() {
  // Starting from zeros also covers the 68 zero bytes between the font colours and the colour
  // slots.
  std::vector<uint8_t> b(kAreaEnd, 0);
  // In file order: kind, version, four placement numbers, zoomed flag, document-colours flag,
  // colour count 61, print interval, width and corner in hundredths, frame and colour flags, font
  // count 10, slot count 15, two magic numbers and a zero. Field n starts at byte 4 * n, which is
  // how the tests below find the one to patch.
  const int32_t header[20] = {kKind, 25,  10,  20, 300, 200, 1,  0,        61,       -39,
                              300,   100, 123, 1,  0,   10,  15, 19451947, 19471945, 0};
  for (int i = 0; i < 20; ++i) PutI32(b, 4 * i, header[i]);
  const int points[10] = {12, 10, 10, 8, 12, 10, 10, 10, 10, 10};
  const int32_t heights[10] = {-16, -13, -13, -11, -16, -13, -13, -13, -13, -13};
  for (int i = 0; i < 10; ++i) {
    PutI32(b, kPointSizesAt + 4 * i, points[i]);
    const bool times = i == 4 || i == 5;
    PutFont(b, kFontsAt + 60 * i, heights[i], 400, i == 1 ? 2 : 0, times ? 0x02 : 0x31,
            i == 1  ? "Symbol"
            : times ? "Times"
                    : "Courier New");
    PutU32(b, kFontColorsAt + 4 * i, static_cast<uint32_t>(i));
  }
  for (int i = 0; i < 15; ++i) PutI16(b, kColorSlotsAt + 2 * i, static_cast<int16_t>(i + 1));
  for (int i = 0; i < 61; ++i) PutU32(b, kColorsAt + 4 * i, ColorTable::Defaults()[i]);
  // Rgb(1, 2, 3) with red in the lowest byte: 0x01 + 0x0200 + 0x030000.
  PutU32(b, kColorsAt + 4 * 5, 0x00030201);
  return b;
}

std::vector<uint8_t> Write(const LeadingArea& a) {
  ByteWriter out;
  WriteLeadingArea(out, a);
  return out.Data();
}

// An area that differs from the sample in every part, to see what a read takes.
LeadingArea OtherArea() {
  LeadingArea a;
  a.kind = kKind;
  a.placement = {1, 1, 1, 1, false};
  a.fonts.fill(platform::LogFont{});
  a.pointSizes.fill(99);
  a.colorSlots.fill(7);
  a.colors.fill(Rgb(9, 9, 9));
  return a;
}

}  // namespace

TEST(FileHeader, WritesTheLeadingAreaByteForByte) {
  const auto bytes = Write(SampleArea());
  // 80 header bytes, 10 * 4 of point sizes, 10 * 60 of fonts, 10 * 4 of font colours, 68 zeros, 15
  // * 2 of colour slots and 61 * 4 of colours add up to 1102.
  ASSERT_EQ(bytes.size(), 1102u);
  EXPECT_EQ(bytes, SampleBytes());
}

TEST(FileHeader, ReadsBackWhatItWrote) {
  const auto bytes = SampleBytes();
  ByteReader in(bytes);
  LeadingArea got = OtherArea();
  ASSERT_EQ(ReadLeadingArea(in, kKind, got), HeaderStatus::Ok);
  EXPECT_TRUE(in.AtEnd());
  const LeadingArea want = SampleArea();
  EXPECT_EQ(got.version, 25);
  EXPECT_EQ(got.placement, want.placement);
  EXPECT_FALSE(got.coloursAreDocument);
  EXPECT_EQ(got.printWidth, 3.0L);
  EXPECT_EQ(got.printCornerX, 1.0L);
  // The file keeps only hundredths, so these two values are compared with what it can hold and not
  // with the sample. 3 and 1 survive exactly.
  EXPECT_NEAR(static_cast<double>(got.printCornerY), 1.23, 1e-12);  // 1.234 is stored as 123
  EXPECT_NEAR(static_cast<double>(got.printInterval), -0.39, 1e-12);
  EXPECT_TRUE(got.printFrame);
  EXPECT_FALSE(got.printColor);
  EXPECT_EQ(got.pointSizes, want.pointSizes);
  EXPECT_EQ(got.fonts, want.fonts);
  EXPECT_EQ(got.fontColors, want.fontColors);
  EXPECT_EQ(got.colorSlots, want.colorSlots);
  EXPECT_EQ(got.colors, want.colors);
  EXPECT_TRUE(got.colorsRead);
}

TEST(FileHeader, PrintValuesRoundWithHalvesTowardZeroAndZeroIntervalIsTheDefault) {
  EXPECT_EQ(PrintValueToHeader(1.234L), 123);
  // 0.025 is 2.5 hundredths and goes to 2; its negative goes to -2. Rounding halves away from zero
  // would give 3 and -3 and change the stored bytes.
  EXPECT_EQ(PrintValueToHeader(0.025L), 2);
  EXPECT_EQ(PrintValueToHeader(-0.025L), -2);
  // A stored 0 is replaced only for the interval, by about -0.3937. For the other print values 0
  // means 0.
  EXPECT_EQ(PrintIntervalFromHeader(0), -1.0L / 2.54L);
  EXPECT_EQ(PrintValueFromHeader(0), 0.0L);
}

TEST(FileHeader, RefusesAnotherKindAndTakesNothing) {
  auto bytes = SampleBytes();
  ByteReader in(bytes);
  LeadingArea area = OtherArea();
  const LeadingArea before = area;
  EXPECT_EQ(ReadLeadingArea(in, 842, area), HeaderStatus::OtherKind);
  EXPECT_EQ(area.placement, before.placement);
  EXPECT_EQ(area.fonts, before.fonts);
  EXPECT_EQ(area.colors, before.colors);
}

TEST(FileHeader, WrongMagicKeepsTheColourTableButTakesFontsAndSlots) {
  // Fields 17 and 18 are the magic numbers, and one wrong value is enough to reject the colour
  // table. Its bytes are still consumed, so the reader ends at the end of the area. The status
  // stays Ok, and only colorsRead tells the caller that the old colours were kept.
  for (size_t field : {17u, 18u}) {
    auto bytes = SampleBytes();
    PutI32(bytes, 4 * field, 12345);
    ByteReader in(bytes);
    LeadingArea area = OtherArea();
    ASSERT_EQ(ReadLeadingArea(in, kKind, area), HeaderStatus::Ok) << field;
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(area.colors, OtherArea().colors);
    EXPECT_FALSE(area.colorsRead);
    EXPECT_EQ(area.fonts, SampleArea().fonts);
    EXPECT_EQ(area.colorSlots, SampleArea().colorSlots);
    EXPECT_EQ(area.placement, SampleArea().placement);
  }
}

TEST(FileHeader, DocumentReaderRefusesNewerVersionsAndVersionsBelowOne) {
  struct Case {
    int32_t version;
    int16_t code;
  } cases[] = {{25, 0}, {1, 0}, {26, 8}, {0, 11}, {-3, 11}};
  // Version 25 is the newest accepted here and 1 the oldest. 26 gives code 8, while 0 and -3 give
  // 11. In the refused cases the fonts must not have been stored, even though the rest of the area
  // is readable.
  for (const Case& c : cases) {
    auto bytes = SampleBytes();
    PutI32(bytes, 4, c.version);
    ByteReader in(bytes);
    LeadingArea area = OtherArea();
    EXPECT_EQ(ReadDocumentLeadingArea(in, kKind, kFileVersion, area), c.code) << c.version;
    if (c.code != 0)
      EXPECT_EQ(area.fonts, OtherArea().fonts) << c.version;
    else
      EXPECT_EQ(area.fonts, SampleArea().fonts);
  }
  auto bytes = SampleBytes();
  ByteReader in(bytes);
  LeadingArea area = OtherArea();
  // A wrong kind returns the same 11 as a version below one, so the code alone does not tell the
  // two apart.
  EXPECT_EQ(ReadDocumentLeadingArea(in, 961, kFileVersion, area), 11);
}

TEST(FileHeader, ShortFilesAreRefusedWholeAtEveryCut) {
  const auto full = SampleBytes();
  // The cuts fall inside the header, right after it (80), within the fonts (500), after the font
  // colours (760), within the colour slots (830) and one byte before the end. At 760 the fonts are
  // complete and must still not reach the area: it may change only once everything has been read.
  for (size_t cut : {0u, 40u, 79u, 80u, 500u, 760u, 830u, 1101u}) {
    std::vector<uint8_t> bytes(full.begin(), full.begin() + cut);
    ByteReader in(bytes);
    LeadingArea area = OtherArea();
    EXPECT_EQ(ReadLeadingArea(in, kKind, area), HeaderStatus::Unreadable) << cut;
    EXPECT_EQ(area.fonts, OtherArea().fonts) << cut;
    EXPECT_EQ(area.placement, OtherArea().placement) << cut;
  }
}

TEST(FileHeader, NegativeOrHugeCountsNeverOverrun) {
  // These are the colour, font and slot counts. INT32_MAX fonts of 60 bytes would overflow a
  // 32-bit size, and a negative count would turn huge if taken as unsigned, so a count must be
  // checked before it is used to size a read.
  for (size_t field : {8u, 15u, 16u}) {
    for (int32_t count : {-1, INT32_MIN, INT32_MAX}) {
      auto bytes = SampleBytes();
      PutI32(bytes, 4 * field, count);
      ByteReader in(bytes);
      LeadingArea area = OtherArea();
      EXPECT_EQ(ReadLeadingArea(in, kKind, area), HeaderStatus::Unreadable) << field << " " << count;
      EXPECT_EQ(area.fonts, OtherArea().fonts);
    }
  }
}

TEST(FileHeader, ColourCountOf70KeepsTheFirst61AndZeroReadsNone) {
  // 70 colours: entries 61..69 follow the table and are dropped.
  auto bytes = SampleBytes();
  // Byte 32 is field 8, the colour count. The file grows by 70 - 61 = 9 colours and one marker
  // number. Reading the marker next shows that the surplus colours were consumed and not left for
  // whatever reads on.
  PutI32(bytes, 32, 70);
  bytes.resize(kAreaEnd + 9 * 4 + 4, 0);
  PutI32(bytes, kAreaEnd + 9 * 4, 0x7777);  // what follows the area
  {
    ByteReader in(bytes);
    LeadingArea area = OtherArea();
    ASSERT_EQ(ReadLeadingArea(in, kKind, area), HeaderStatus::Ok);
    EXPECT_EQ(area.colors, SampleArea().colors);
    EXPECT_EQ(in.I32(), 0x7777);
    EXPECT_TRUE(in.Ok());
  }
  auto none = SampleBytes();
  // With a count of 0, a file that ends where the colours would begin is complete, not short. The
  // outcome matches a wrong magic number: old colours kept, colorsRead false.
  PutI32(none, 32, 0);
  none.resize(kColorsAt);
  ByteReader in(none);
  LeadingArea area = OtherArea();
  ASSERT_EQ(ReadLeadingArea(in, kKind, area), HeaderStatus::Ok);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(area.colors, OtherArea().colors);
  EXPECT_FALSE(area.colorsRead);
}

TEST(FileHeader, FontAndSlotCountsAboveTheSlotsAreReadAndDropped) {
  // Eleven fonts and sixteen colour slots, written by hand.
  ByteWriter out;
  FileHeader h = SampleArea().MakeHeader();
  // The header's counts set the length of the lists that follow, so each loop below must write
  // exactly that many entries. The surplus entry ends its list; a reader that failed to skip it
  // would shift everything after it.
  h.fontCount = 11;
  h.colorSlotCount = 16;
  h.Write(out);
  const LeadingArea sample = SampleArea();
  for (int i = 0; i < 11; ++i) out.I32(i < 10 ? sample.pointSizes[i] : 77);
  for (int i = 0; i < 11; ++i) sample.fonts[i < 10 ? i : 0].WriteTo(out);
  for (int i = 0; i < 11; ++i) out.U32(i < 10 ? sample.fontColors[i] : 0xABCDEF);
  // The gap stays at 68 bytes whatever the font count is.
  out.Zeros(68);
  for (int i = 0; i < 16; ++i) out.I16(i < 15 ? sample.colorSlots[i] : 55);
  for (auto c : sample.colors) out.U32(c);
  ByteReader in(out.Data());
  LeadingArea area = OtherArea();
  ASSERT_EQ(ReadLeadingArea(in, kKind, area), HeaderStatus::Ok);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(area.pointSizes, sample.pointSizes);
  EXPECT_EQ(area.fontColors, sample.fontColors);
  EXPECT_EQ(area.colorSlots, sample.colorSlots);
  EXPECT_EQ(area.colors, sample.colors);
}

TEST(FileHeader, FewerFontsThanSlotsTakeOnlyThoseSlots) {
  ByteWriter out;
  FileHeader h = SampleArea().MakeHeader();
  h.fontCount = 2;
  h.colorSlotCount = 1;
  h.Write(out);
  out.I32(30);
  out.I32(31);
  const LeadingArea sample = SampleArea();
  // The two fonts go out swapped, so slot 0 can only get the right one from the file and not from
  // a default. Slots beyond the counts keep what OtherArea had: 99 points, an empty font, colour
  // slot 7.
  sample.fonts[1].WriteTo(out);
  sample.fonts[0].WriteTo(out);
  out.U32(1);
  out.U32(2);
  out.Zeros(68);
  out.I16(44);
  for (auto c : sample.colors) out.U32(c);
  ByteReader in(out.Data());
  LeadingArea area = OtherArea();
  ASSERT_EQ(ReadLeadingArea(in, kKind, area), HeaderStatus::Ok);
  EXPECT_EQ(area.pointSizes[0], 30);
  EXPECT_EQ(area.pointSizes[1], 31);
  EXPECT_EQ(area.pointSizes[2], 99);
  EXPECT_EQ(area.fonts[0], sample.fonts[1]);
  EXPECT_EQ(area.fonts[2], platform::LogFont{});
  EXPECT_EQ(area.colorSlots[0], 44);
  EXPECT_EQ(area.colorSlots[1], 7);
}

TEST(FileHeader, FlagsReadAsNonZero) {
  auto bytes = SampleBytes();
  // The offsets are four times the field index: 24 is field 6, 28 is field 7, 56 is field 14 and
  // 36 is field 9.
  PutI32(bytes, 24, 5);   // zoomed
  PutI32(bytes, 28, -1);  // colours are the document's
  PutI32(bytes, 56, 2);   // print in colour
  PutI32(bytes, 36, 0);   // interval 0
  ByteReader in(bytes);
  LeadingArea area = OtherArea();
  ASSERT_EQ(ReadLeadingArea(in, kKind, area), HeaderStatus::Ok);
  EXPECT_TRUE(area.placement.zoomed);
  EXPECT_TRUE(area.coloursAreDocument);
  EXPECT_TRUE(area.printColor);
  EXPECT_EQ(area.printInterval, -1.0L / 2.54L);
  // Rewritten, the flags become 0/1 again.
  const auto again = Write(area);
  EXPECT_EQ(GetI32(again, 24), 1);
  EXPECT_EQ(GetI32(again, 28), 1);
  EXPECT_EQ(GetI32(again, 56), 1);
}
