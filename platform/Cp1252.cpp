/*
 * Converts single characters by value. Only 0x80..0x9F needs a table, read forwards by index and
 * backwards by a linear search; all other bytes equal their code points.
 */
#include "platform/Cp1252.h"

#include <array>
#include <cstddef>

namespace platform {
namespace {

constexpr unsigned char kFirstSpecial = 0x80;
constexpr unsigned char kLastSpecial = 0x9F;

// 0x80..0x9F; undefined bytes keep their own value (C1 controls).
constexpr std::array<char16_t, 32> kSpecials = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= kFirstSpecial && byte <= kLastSpecial) return kSpecials[byte - kFirstSpecial];
  return byte;  // ASCII and 0xA0..0xFF are Latin-1
}

char UnicodeToCp1252(char32_t ch) {
  if (ch < kFirstSpecial || (ch > kLastSpecial && ch <= 0xFF)) return static_cast<char>(ch);
  // The index gives the byte back: U+20AC at index 0 becomes 0x80, and U+2122 at index 25 becomes
  // 0x99. A character not found falls through to the unmappable byte.
  for (std::size_t i = 0; i < kSpecials.size(); ++i) {
    if (kSpecials[i] == ch) return static_cast<char>(kFirstSpecial + i);
  }
  return kUnmappableByte;
}

}  // namespace platform
