// Number text, rounding and the small string helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/NumberFormat.h"
#include "math/TextHelpers.h"

namespace {

// Checks how numbers are turned into text and back, how they are rounded to 32-bit integers, and
// how small strings are padded, split and cleaned. The tables put ordinary values beside
// infinities, NaN, extreme widths and empty strings, because these routines answer such input with
// a defined result. Many string helpers change their argument in place, so those tests build a
// fresh string and inspect it after the call.
constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNan = std::numeric_limits<long double>::quiet_NaN();

TEST(FormatLdTest, FixedPointTable) {
  struct Row {
    long double value;
    int width;
    int decimals;
    const char* text;
  };
  // Large values change to exponent form, as 1e40 does, and the field width still applies:
  // -2.5e100 takes 11 characters and gets two blanks to fill 13. Infinities and NaN carry an
  // explicit sign.
  const Row rows[] = {
      {3.14159L, 7, 2, "   3.14"},
      {-1.5L, 7, 2, "  -1.50"},
      {123456.789L, 4, 2, "123456.79"},  // wider than the field: not cut
      {2.5L, 5, 0, "    2"},             // no point; printf rounds the binary value to even
      {3.7L, 0, 0, "4"},
      {1.5L, -7, 2, "1.50   "},  // negative width: left aligned
      {0.1L, 0, 20, "0.10000000000000000000"},
      {-0.0001L, 6, 2, " -0.00"},
      {123.4L, 7, 5, "123.40000"},
      {1.0L, 3, 99, "1.0000000000000000000000000000000000000000"},  // 40 decimals at most
      {kInf, 7, 2, "   +INF"},
      {-kInf, 7, 2, "   -INF"},
      {kNan, 5, 2, " +NAN"},
      {-kNan, 0, 2, "-NAN"},
      {1e40L, 0, 2, "1.00E+40"},
      {-2.5e100L, 13, 3, "  -2.500E+100"},
  };
  for (const Row& r : rows) {
    std::string text;
    const int n = FormatLd(r.value, r.width, r.decimals, text);
    EXPECT_EQ(text, r.text) << "value " << static_cast<double>(r.value) << " width " << r.width;
    EXPECT_EQ(n, static_cast<int>(text.size()));
  }
}

TEST(FormatLdTest, HugeWidthIsBounded) {
  EXPECT_EQ(FormatLd(1.0L, 1 << 30, 0).size(), static_cast<std::size_t>(FormatLdMaxWidth));
  // The smallest int has no positive counterpart, so a left-aligned width cannot be found by plain
  // negation; it must end at the same limit as a huge positive one.
  EXPECT_EQ(FormatLd(1.0L, std::numeric_limits<int>::min(), 0).size(), static_cast<std::size_t>(FormatLdMaxWidth));
}

TEST(FormatLdExpTest, ExponentFormWithAndWithoutTimesTen) {
  EXPECT_EQ(FormatLdExp(1500.0L, 2, true), "1.50*10^+03");
  EXPECT_EQ(FormatLdExp(1500.0L, 2, false), "1.50E+03");
  EXPECT_EQ(FormatLdExp(-0.00025L, 1, true), "-2.5*10^-04");
  EXPECT_EQ(FormatLdExp(kInf, 2, true), "  INF");
  // With all 99 decimals the text would pass 100 characters, so this bound also shows that the
  // decimals are limited.
  EXPECT_LE(FormatLdExp(-1e-4000L, 99, true).size(), 51u);
}

TEST(RoundToIntTest, HalvesGoTowardZeroAndTheRangeSaturates) {
  struct Row {
    long double value;
    std::int32_t expected;
  };
  // An exact half goes toward zero, so 2.5 gives 2, but the next long double above it gives 3.
  // Narrowing to double first would turn that neighbour back into 2.5 and lose the difference.
  // Saturation is symmetric: the lower end is -2147483647, not the smallest int, and NaN gives 0.
  const Row rows[] = {
      {2.5L, 2},
      {2.51L, 3},
      {-2.5L, -2},
      {-2.51L, -3},
      {2.5000001L, 3},
      {-0.7L, -1},
      {0.5L, 0},
      {0.0L, 0},
      {3e9L, 2147483647},
      {-3e9L, -2147483647},
      {kInf, 2147483647},
      {-kInf, -2147483647},
      {kNan, 0},
      {2147483647.0L, 2147483647},
      {2147483646.6L, 2147483647},
      {-2147483647.4L, -2147483647},
      // Neighbours of halves and integers that a double cannot tell apart.
      {std::nextafter(2.5L, 3.0L), 3},
      {std::nextafter(2.5L, 2.0L), 2},
      {std::nextafter(-2.5L, -3.0L), -3},
      {std::nextafter(3.0L, 0.0L), 3},
      {std::nextafter(0.5L, 0.0L), 0},
      {std::nextafter(1048576.5L, 2e6L), 1048577},
      {std::nextafter(2147483646.5L, 0.0L), 2147483646},
  };
  for (const Row& r : rows) EXPECT_EQ(RoundToInt(r.value), r.expected) << static_cast<double>(r.value);
}

TEST(ParseLdTest, LongestNumberPrefix) {
  EXPECT_EQ(ParseLd("  1.5e3xyz"), 1500.0L);
  EXPECT_EQ(ParseLd("-0.1"), -0.1L);
  EXPECT_EQ(ParseLd("+7"), 7.0L);
  EXPECT_EQ(ParseLd("abc"), 0.0L);
  EXPECT_EQ(ParseLd(""), 0.0L);
  EXPECT_EQ(ParseLd("--1"), 0.0L);
  // An exponent mark without digits is not part of the number, so the prefix "2" counts.
  EXPECT_EQ(ParseLd("2e"), 2.0L);
  // Overflow yields infinity and underflow yields 0; neither is reported as an error.
  EXPECT_TRUE(std::isinf(ParseLd("1e99999")));
  EXPECT_EQ(ParseLd("1e-99999"), 0.0L);
}

TEST(TimeHelpersTest, HundredthsSinceMidnight) {
  EXPECT_EQ(TimeOfDayHundredths(0, 0, 0, 0), 0);
  // The last hundredth of a day is one less than 24 * 360000 = 8640000.
  EXPECT_EQ(TimeOfDayHundredths(23, 59, 59, 99), 8639999);
  EXPECT_EQ(TimeOfDayHundredths(1, 2, 3, 4), 360000 + 12000 + 300 + 4);
  // Zero and negative delays just have to return; no elapsed time is checked.
  BusyDelay(-1);
  BusyDelay(0);
  BusyDelay(1);
}

TEST(StringHelpersTest, AppendAndPad) {
  std::string s = "a";
  // The function takes exactly eight pieces, so unused places are filled with empty strings, which
  // add nothing.
  StrCat8(s, "b", "", "cd", "", "", "", "", "e");
  EXPECT_EQ(s, "abcde");
  AppendChar(s, 'f');
  EXPECT_EQ(s, "abcdef");

  std::string five = "5";
  PadLeft(2, five, '0');
  EXPECT_EQ(five, "05");
  std::string long3 = "123";
  PadLeft(2, long3, '0');
  // The width is an exact length, not a minimum: a longer text keeps its first characters and
  // loses the rest.
  EXPECT_EQ(long3, "12");
  std::string none = "x";
  PadLeft(-3, none, '0');
  EXPECT_EQ(none, "");
}

TEST(StringHelpersTest, PathsAndBlanks) {
  std::string dir = "C:\\WINDOWS";
  EnsureTrailingBackslash(dir);
  EXPECT_EQ(dir, "C:\\WINDOWS\\");
  std::string root = "C:\\";
  EnsureTrailingBackslash(root);
  EXPECT_EQ(root, "C:\\");
  std::string empty;
  // An empty path stays empty, since a lone backslash would name the root directory instead.
  EnsureTrailingBackslash(empty);
  EXPECT_EQ(empty, "");
  std::string unixDir = "/home/ana";
  EnsureTrailingBackslash(unixDir, '/');
  EXPECT_EQ(unixDir, "/home/ana/");

  EXPECT_EQ(FileNamePart("C:\\datos\\curva.kv2"), "curva.kv2");
  EXPECT_EQ(FileNamePart("/home/ana/curva.kv2"), "curva.kv2");
  // A drive colon ends the directory part just as a slash or backslash does.
  EXPECT_EQ(FileNamePart("C:curva.kv2"), "curva.kv2");
  EXPECT_EQ(FileNamePart("C:\\datos\\"), "");
  EXPECT_EQ(FileNamePart("curva"), "curva");

  EXPECT_EQ(BlanksToDashes("a b  c"), "a-b--c");
  std::string dashes = "a-b-c";
  DashesToChar(dashes, ' ');
  EXPECT_EQ(dashes, "a b c");
  std::string blanks = " a b  c ";
  RemoveBlanks(blanks);
  EXPECT_EQ(blanks, "abc");
}

TEST(StringHelpersTest, SplitCommaListFieldsEndAtCommas) {
  // A field counts once a comma closes it, so in "a,b" the b is lost and its place stays empty.
  // The result is filled up with empty strings to the requested number.
  EXPECT_EQ(SplitCommaList("a,b,", 2), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitCommaList("a,b", 2), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(SplitCommaList("a,,c,", 3), (std::vector<std::string>{"a", "", "c"}));
  EXPECT_EQ(SplitCommaList("x", 3), (std::vector<std::string>{"", "", ""}));
  EXPECT_TRUE(SplitCommaList("a,b,", 0).empty());
  EXPECT_TRUE(SplitCommaList("a,b,", -2).empty());
  // Eight fields are closed and nine are asked for, yet the list stops at six.
  EXPECT_EQ(SplitCommaList("1,2,3,4,5,6,7,8,", 9).size(), 6u);
}

}  // namespace
