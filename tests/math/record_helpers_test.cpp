// The small text and list routines beside the example records.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "math/RecordHelpers.h"

namespace {

// Runs the text and list routines over small tables and compares whole results, including what is
// left in the output when the input is refused or runs out. Destinations start with a known
// content, "kept" or zeros, so that an unwanted write shows up. The routines share no state, and
// the tests can run in any order.
TEST(RecordHelpersTest, SplitAtEquals) {
  struct Case {
    const char* text;
    bool ok;
    const char* result;
  };
  const Case cases[] = {
      {"x^2+y^2=4", true, "4-(x^2+y^2)"},
      {"a=b", true, "b-(a)"},
      {"=b", true, "b-()"},
      {"a=b=c", true, "b=c-(a)"},
      {"y=", false, "kept"},
      {"abc", false, "kept"},
      {"", false, "kept"},
  };
  for (const Case& c : cases) {
    std::string dest = "kept";
    EXPECT_EQ(SplitAtEquals(dest, c.text), c.ok) << c.text;
    EXPECT_EQ(dest, c.result) << c.text;
  }
  // A result that would not fit its 255-byte text is refused, not cut.
  const std::string full = std::string(126, 'x') + "=" + std::string(126, 'y');
  // The result is the 126 y, the three characters "-(" and ")", and the 126 x, exactly 255; one
  // more y makes 256 and must leave dest untouched.
  std::string dest = "kept";
  EXPECT_TRUE(SplitAtEquals(dest, full));
  EXPECT_EQ(dest.size(), 255u);
  dest = "kept";
  EXPECT_FALSE(SplitAtEquals(dest, full + "y"));
  EXPECT_EQ(dest, "kept");
}

TEST(RecordHelpersTest, ScanNumberList) {
  struct Case {
    const char* text;
    std::vector<long double> values;
  };
  // A malformed token is dropped whole, not read up to its fault: "1.2.3 4" yields just 4 and
  // "7-1" yields nothing. A lone sign or point is skipped.
  const Case cases[] = {
      {"1, -2.5 ; 3.75", {1, -2.5L, 3.75L}}, {"1.2.3 4", {4}}, {"7-1", {}},
      {"-.5 .25 - . 8", {-0.5L, 0.25L, 8}},  {"abc", {}},
  };
  for (const Case& c : cases) {
    std::array<long double, 128> out{};
    const auto n = ScanNumberList(c.text, out);
    ASSERT_EQ(n, static_cast<std::int16_t>(c.values.size())) << c.text;
    for (std::size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(out[i], static_cast<long double>(static_cast<double>(c.values[i]))) << c.text;
  }
  // Converted as doubles, then widened.
  std::array<long double, 1> one{};
  ASSERT_EQ(ScanNumberList("0.1", one), 1);
  EXPECT_EQ(one[0], static_cast<long double>(0.1));

  std::string many;
  for (int i = 0; i < 200; ++i) many += std::to_string(i) + " ";
  std::array<long double, 300> big{};
  // The count stops at 128 even though the array has room for 300, and the element after the last
  // stored one stays zero.
  EXPECT_EQ(ScanNumberList(many, big), 128);
  EXPECT_EQ(big[127], 127.0L);
  EXPECT_EQ(big[128], 0.0L);
  std::array<long double, 3> small{};
  EXPECT_EQ(ScanNumberList(many, small), 3);
}

TEST(RecordHelpersTest, BuildSortedValueList) {
  std::vector<long double> a{1, 2};
  // The first value differs from 1 by 1e-14 and counts as a duplicate of it, so the value already
  // in the list is the one kept.
  const std::vector<long double> b{1.00000000000001L, 3};
  BuildSortedValueList(a, b);
  EXPECT_EQ(a, (std::vector<long double>{1, 2, 3}));
  EXPECT_EQ(b, (std::vector<long double>{1.00000000000001L, 3}));  // left alone

  std::vector<long double> c{};
  BuildSortedValueList(c, std::vector<long double>{5, -1, 2, 2});
  EXPECT_EQ(c, (std::vector<long double>{-1, 2, 5}));
  std::vector<long double> d{0.5L};
  BuildSortedValueList(d, {});
  EXPECT_EQ(d, (std::vector<long double>{0.5L}));
}

TEST(RecordHelpersTest, SplitPackedIndex) {
  EXPECT_EQ(SplitPackedIndex(0), (std::pair<std::int32_t, std::int32_t>{0, 0}));
  // The index is divided by 9 and the remainder dropped: 1602 / 9 = 178, then 178 % 25 = 3 and 178
  // / 25 = 7. Adding 8 stays within the same group of nine.
  EXPECT_EQ(SplitPackedIndex(9 * (3 + 25 * 7)), (std::pair<std::int32_t, std::int32_t>{3, 7}));
  EXPECT_EQ(SplitPackedIndex(9 * (3 + 25 * 7) + 8), (std::pair<std::int32_t, std::int32_t>{3, 7}));
  EXPECT_EQ(SplitPackedIndex(65535), (std::pair<std::int32_t, std::int32_t>{7281 % 25, 7281 / 25}));
}

}  // namespace
