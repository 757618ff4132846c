/*
 * Pins the stored form of a font record, its conversion to and from QFont, and the lookups for
 * faces, heights and symbols. Sample() supplies a filled record; BytesOf() serialises it, and
 * ReadFrom() must give it back. The same record goes through ToQFont() and returns through
 * FromQFont(), which takes a base record for what a QFont does not carry. The tests share no
 * changing state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include "platform/Dc.h"
#include "platform/FontMap.h"
#include "platform/LogFont.h"

using platform::LogFont;

namespace {

// Height and orientation are negative so that sign extension shows in the stored bytes, and the
// zero underline sits between two set flags so that a shifted field is noticed.
LogFont Sample() {
  LogFont f;
  f.height = -16;
  f.width = 7;
  f.escapement = 900;
  f.orientation = -450;
  f.weight = 700;
  f.italic = 1;
  f.underline = 0;
  f.strikeOut = 1;
  f.charset = platform::kSymbolCharset;
  f.outPrecision = 8;
  f.clipPrecision = 2;
  f.quality = 1;
  f.pitchAndFamily = 0x31;
  f.SetFaceName("Courier New");
  return f;
}

std::vector<uint8_t> BytesOf(const LogFont& f) {
  ByteWriter w;
  f.WriteTo(w);
  return w.Data();
}

TEST(LogFontRecord, SixtyByteLayoutRoundTrips) {
  const LogFont f = Sample();
  const auto bytes = BytesOf(f);
  ASSERT_EQ(bytes.size(), 60u);
  // Integers are little-endian and four bytes wide: 900 is 0x384, stored 84 03 00 00, and -450 is
  // stored 3E FE FF FF. Five of them and eight single bytes make 28, where the face begins.
  const uint8_t head[] = {0xF0, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 0x84, 0x03, 0, 0, 0x3E, 0xFE, 0xFF,
                          0xFF, 0xBC, 0x02, 0,    0, 1, 0, 1, 2,    8,    2, 1, 0x31, 'C',  'o'};
  for (size_t i = 0; i < sizeof head; ++i) EXPECT_EQ(bytes[i], head[i]) << "byte " << i;
  EXPECT_EQ(bytes[28 + 11], 0) << "face ends with a zero";
  ByteReader r(bytes);
  const LogFont back = LogFont::ReadFrom(r);
  ASSERT_TRUE(r.Ok() && r.AtEnd());
  EXPECT_EQ(back, f);
  EXPECT_EQ(back.FaceName(), "Courier New");
}

TEST(LogFontRecord, ShortInputAndUnterminatedFaceAreHandled) {
  const auto bytes = BytesOf(Sample());
  // One byte less than a record must leave the reader in its failed state.
  ByteReader shortInput(std::span<const uint8_t>(bytes.data(), 59));
  LogFont::ReadFrom(shortInput);
  EXPECT_FALSE(shortInput.Ok());
  std::array<uint8_t, 60> full{};
  // The face takes bytes 28 to 59, 32 in all. Filled without a zero it still reads as 31
  // characters, because the last place belongs to the terminator.
  std::fill(full.begin() + 28, full.end(), 'A');
  ByteReader r(full);
  EXPECT_EQ(LogFont::ReadFrom(r).FaceName(), std::string(31, 'A'));
  EXPECT_TRUE(r.Ok());

  LogFont g;
  g.SetFaceName(std::string(40, 'x'));
  EXPECT_EQ(g.FaceName().size(), 31u);
}

TEST(LogFontFaces, ClassicFacesMapToMetricCompatibleFamilies) {
  const struct {
    const char* face;
    uint8_t pitchAndFamily;
    const char* family;
  } cases[] = {
      {"Arial", 0, "Liberation Sans"},         {"helvetica", 0, "Liberation Sans"},
      {"MS Sans Serif", 0, "Liberation Sans"}, {"Times New Roman", 0, "Liberation Serif"},
      {"Times", 0x02, "Liberation Serif"},     {"Courier New", 0x31, "Liberation Mono"},
      {"Symbol", 0x31, "Liberation Serif"},    {"", 0x31, "Liberation Mono"},
      {"", 0x12, "Liberation Serif"},          {"No Such Face 123", 0x22, "Liberation Sans"},
  };
  // A known face wins over the pitch byte: "Symbol" with 0x31 is serif, though an empty face with
  // 0x31 is mono. QFontInfo reports the font really chosen, so the Liberation families must be
  // installed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    EXPECT_EQ(platform::MappedFamily(c.face, c.pitchAndFamily), QString(c.family));
    LogFont f;
    f.SetFaceName(c.face);
    f.pitchAndFamily = c.pitchAndFamily;
    EXPECT_EQ(QFontInfo(platform::ToQFont(f)).family(), QString(c.family)) << "installed and resolved";
  }
}

TEST(LogFontQFont, HeightWeightAndStylesCarryOver) {
  LogFont f = Sample();
  f.width = 0;
  const QFont q = platform::ToQFont(f);
  EXPECT_EQ(q.pixelSize(), 16);
  EXPECT_EQ(q.weight(), QFont::Bold);
  EXPECT_TRUE(q.italic());
  EXPECT_TRUE(q.strikeOut());
  EXPECT_FALSE(q.underline());

  LogFont cell = f;
  cell.height = 16;  // cell height: a smaller em
  EXPECT_LT(platform::ToQFont(cell).pixelSize(), 16);

  LogFont hostile = f;
  // INT32_MIN has no positive counterpart in 32 bits, so plain negation would overflow; the size
  // must still end up between 1 and 2000.
  hostile.height = INT32_MIN;
  hostile.weight = 123456;
  hostile.width = INT32_MIN;
  const QFont h = platform::ToQFont(hostile);
  EXPECT_GT(h.pixelSize(), 0);
  EXPECT_LE(h.pixelSize(), 2000);

  const LogFont back = platform::FromQFont(q, 96, f);
  EXPECT_EQ(back.height, -16);
  EXPECT_EQ(back.weight, 700);
  EXPECT_EQ(back.italic, 1);
  EXPECT_EQ(back.strikeOut, 1);
  EXPECT_EQ(back.FaceName(), "Courier New") << "stored under the classic face";
  EXPECT_EQ(back.charset, f.charset) << "fields the dialog does not edit come from the base";

  QFont points("Liberation Serif");
  points.setPointSize(12);
  EXPECT_EQ(platform::FromQFont(points, 96).height, -16);
  EXPECT_EQ(platform::FromQFont(points, 96).FaceName(), "Times New Roman");
}

TEST(LogFontHeights, PointsToPixelsRoundHalfAwayFromZero) {
  // The height is points * dpi / 72, negated: 10 * 96 / 72 is 13.33 and gives -13, 8 * 96 / 72 is
  // 10.67 and gives -11.
  EXPECT_EQ(platform::HeightFromPoints(12, 96), -16);
  EXPECT_EQ(platform::HeightFromPoints(10, 96), -13);
  EXPECT_EQ(platform::HeightFromPoints(8, 96), -11);
  EXPECT_EQ(platform::MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(platform::MulDiv(3, 1, 2), 2);
  // A zero divisor and a result too big for 32 bits both answer -1.
  EXPECT_EQ(platform::MulDiv(5, 7, 0), -1);
  EXPECT_EQ(platform::MulDiv(INT32_MAX, INT32_MAX, 1), -1);
}

TEST(SymbolCharset, LettersShowGreekAndMathSigns) {
  EXPECT_EQ(platform::SymbolToUnicode('p'), U'\u03C0');
  EXPECT_EQ(platform::SymbolToUnicode('a'), U'\u03B1');
  EXPECT_EQ(platform::SymbolToUnicode('W'), U'\u03A9');
  EXPECT_EQ(platform::SymbolToUnicode('D'), U'\u0394');
  EXPECT_EQ(platform::SymbolToUnicode(0xA5), U'\u221E');
  EXPECT_EQ(platform::SymbolToUnicode(0xB3), U'\u2265');
  EXPECT_EQ(platform::SymbolToUnicode('1'), U'1');
  EXPECT_EQ(platform::FromSymbolBytes("2p"), QString::fromUtf8("2π"));
}

}  // namespace
