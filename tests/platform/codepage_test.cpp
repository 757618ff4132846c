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

// A native name is UTF-8; bytes that are not stand for their own characters,
// so the system's own text kept as a name keeps its accents.
TEST(Codepage, NativeTextTakesBytesThatAreNotUtf8AsTheirCharacters) {
  struct Case {
    const char* native;
    const char* cp1252;
  };
  for (const Case& c : {Case{"ecuaci\xC3\xB3n", "ecuaci\xF3n"}, Case{"ecuaci\xF3n", "ecuaci\xF3n"},
                        Case{"\xC3\xB1 y \xF1", "\xF1 y \xF1"}, Case{"fin\xC3", "fin\xC3"},
                        Case{"\xC0\xAF", "\xC0\xAF"},          // an overlong '/'
                        Case{"\xED\xA0\x80", "\xED\xA0\x80"},  // a surrogate
                        Case{"\xE2\x82\xAC", "\x80"}}) {
    EXPECT_EQ(platform::Utf8ToCp1252(c.native), c.cp1252) << c.native;
  }
  EXPECT_EQ(platform::FromNative("a\xF0\x9F\x98\x80"), QString::fromUtf8("a\U0001F600"));
}

}  // namespace
