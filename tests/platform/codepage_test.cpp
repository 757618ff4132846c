// Windows-1252 <-> Unicode at the layer's edge.
#include "platform/Codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const QString unicode = platform::FromCp1252(all);
  ASSERT_EQ(unicode.size(), 256);
  EXPECT_EQ(platform::ToCp1252(unicode), all);
  EXPECT_EQ(platform::Utf8ToCp1252(platform::Cp1252ToUtf8(all)), all);
}

TEST(Codepage, MapsTheWindowsRangeToItsCharacters) {
  struct Case {
    unsigned char byte;
    char32_t unicode;
  };
  for (const Case& c : {Case{0x80, 0x20AC}, Case{0x96, 0x2013}, Case{0x97, 0x2014}, Case{0x99, 0x2122},
                        Case{0x9F, 0x0178}, Case{0xB2, 0x00B2}, Case{0xB0, 0x00B0}, Case{0xF1, 0x00F1},
                        Case{0x81, 0x0081}, Case{0x9D, 0x009D}, Case{'A', 'A'}}) {
    EXPECT_EQ(platform::Cp1252ToUnicode(c.byte), c.unicode) << int(c.byte);
    EXPECT_EQ(static_cast<unsigned char>(platform::UnicodeToCp1252(c.unicode)), c.byte) << int(c.byte);
  }
}

TEST(Codepage, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(platform::ToCp1252(QString::fromUtf8("π≤x")), "??x");
  EXPECT_EQ(platform::ToCp1252(QString::fromUtf8("a\U0001F600b")), "a?b");  // one '?' for a surrogate pair
  EXPECT_EQ(platform::Utf8ToCp1252("año"), "a\xF1o");
  EXPECT_EQ(platform::ToCp1252(QString(QChar(0x0080))), "?");  // C1 0x80 is not byte 0x80 (that is the euro)
}

}  // namespace
