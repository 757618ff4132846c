// The one binary codec: little-endian fields, 10-byte long doubles, fixed and
// counted strings, and reads that never pass the end or a field's limit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "math/ByteIo.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The 64-bit mantissa keeps its leading 1 as a stored bit, so 1.0 is 0x80 in the eighth byte
// followed by the exponent word 0x3FFF. The sign is the top bit of the last byte, the one place
// where 1 and -1 differ (0x3F, 0xBF). A widened double has its low 11 mantissa bits zero, which is
// how the two pi rows tell a rounded constant from a full one.
TEST(ByteIo, LongDoublesAreTheirTenByteExtendedImage) {
  const struct {
    const char* name;
    long double value;
    Bytes bytes;  // mantissa little-endian, then the sign and exponent word
  } cases[] = {
      {"1e-16 widened from double",
       static_cast<long double>(1e-16),
       {0x00, 0xE0, 0x4D, 0xC4, 0xBE, 0x94, 0x95, 0xE6, 0xC9, 0x3F}},
      {"double pi widened",
       static_cast<long double>(std::numbers::pi),
       {0x00, 0xC0, 0x68, 0x21, 0xA2, 0xDA, 0x0F, 0xC9, 0x00, 0x40}},
      {"long double pi", std::numbers::pi_v<long double>, {0x35, 0xC2, 0x68, 0x21, 0xA2, 0xDA, 0x0F, 0xC9, 0x00, 0x40}},
      {"one", 1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {"minus one", -1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}},
      {"zero", 0.0L, Bytes(10, 0)},
  };
  for (const auto& c : cases) {
    ByteWriter w;
    w.Ld(c.value);
    EXPECT_EQ(w.Data(), c.bytes) << c.name;
    ByteReader r(w.Data());
    EXPECT_EQ(r.Ld(), c.value) << c.name;
    EXPECT_TRUE(r.Ok() && r.AtEnd()) << c.name;
  }
}

TEST(ByteIo, ExtremeLongDoublesComeBackBitForBit) {
  // All but the first finite value lie outside the range of double, so a codec that passed through
  // double would turn them into 0 or infinity.
  const long double values[] = {1e-16L, 1e4000L, -1e-4000L, std::numeric_limits<long double>::infinity(),
                                std::numeric_limits<long double>::denorm_min()};
  for (long double v : values) {
    const auto bytes = LdToBytes(v);
    EXPECT_EQ(LdFromBytes(bytes.data()), v);
  }
  // NaN is unequal to itself and can't go through the loop's comparison; only its being a NaN is
  // checked, not its payload.
  EXPECT_TRUE(std::isnan(LdFromBytes(LdToBytes(std::numeric_limits<long double>::quiet_NaN()).data())));
}

TEST(ByteIo, IntegersAreLittleEndian) {
  ByteWriter w;
  w.U8(0xAB);
  w.I8(-3);
  w.I16(-2);
  w.U16(0x1234);
  w.I32(-19451947);
  w.U32(0xDEADBEEF);
  w.I64(-5);
  w.U64(0x0102030405060708);
  const Bytes& b = w.Data();
  // The fields start at offsets 0, 1, 2, 4, 6, 10, 14 and 22 with no padding, 30 bytes in all.
  // This has to be an ASSERT, as the indexing below would overrun a shorter buffer.
  ASSERT_EQ(b.size(), 1u + 1 + 2 + 2 + 4 + 4 + 8 + 8);
  EXPECT_EQ(b[2], 0xFE);
  EXPECT_EQ(b[4], 0x34);
  EXPECT_EQ(b[5], 0x12);
  EXPECT_EQ(b[10], 0xEF);
  EXPECT_EQ(b[13], 0xDE);
  EXPECT_EQ(b[22], 0x08);

  // The bytes carry no type marks, so the reads must repeat the order and widths of the writes.
  ByteReader r(b);
  EXPECT_EQ(r.U8(), 0xAB);
  EXPECT_EQ(r.I8(), -3);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.I32(), -19451947);
  EXPECT_EQ(r.U32(), 0xDEADBEEFu);
  EXPECT_EQ(r.I64(), -5);
  EXPECT_EQ(r.U64(), 0x0102030405060708u);
  EXPECT_TRUE(r.Ok() && r.AtEnd());
}

TEST(ByteIo, StringsAreCutPaddedAndCounted) {
  ByteWriter w;
  // A fixed field spends one of its bytes on the closing zero: width 4 keeps "hel", pads "hi" with
  // two zeros, and width 0 writes nothing.
  w.FixedString("hello", 4);
  w.FixedString("hi", 4);
  w.FixedString("gone", 0);
  // A counted string starts with a 16-bit length that includes the closing zero, so "" is 1 0 0
  // and "abc" has length 4.
  w.String("");
  w.String("abc");
  EXPECT_EQ(w.Data(), (Bytes{'h', 'e', 'l', 0, 'h', 'i', 0, 0, 1, 0, 0, 4, 0, 'a', 'b', 'c', 0}));

  ByteReader r(w.Data());
  bool terminated = false;
  EXPECT_EQ(r.FixedString(4, &terminated), "hel");
  EXPECT_TRUE(terminated);
  EXPECT_EQ(r.FixedString(4), "hi");
  EXPECT_EQ(r.String(), "");
  EXPECT_EQ(r.String(), "abc");
  EXPECT_TRUE(r.Ok() && r.AtEnd());

  // A field with no zero is cut so that it always has room for one.
  const Bytes full{'f', 'u', 'l', 'l'};
  // terminated is still true from the first read, so the false below shows that the call writes it
  // either way.
  ByteReader f(full);
  EXPECT_EQ(f.FixedString(4, &terminated), "ful");
  EXPECT_FALSE(terminated);
}

TEST(ByteIo, ReadsPastTheEndFailForGood) {
  const Bytes three{1, 2, 3};
  ByteReader r(three);
  EXPECT_EQ(r.U16(), 0x0201);
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_FALSE(r.Ok());
  // One byte is left and would satisfy this read, but the failed U32 has ended the reader.
  EXPECT_EQ(r.U8(), 0) << "the failure is sticky";
  EXPECT_EQ(r.Remaining(), 0u);

  ByteReader ld(three);
  EXPECT_EQ(ld.Ld(), 0.0L);
  EXPECT_FALSE(ld.Ok());

  ByteReader fixed(three);
  EXPECT_EQ(fixed.FixedString(4), "");
  EXPECT_FALSE(fixed.Ok());
}

TEST(ByteIo, HostileLengthsNeverReadPastTheEndOrTheLimit) {
  const struct {
    const char* name;
    Bytes bytes;
    std::size_t limit;
  } cases[] = {
      {"length beyond the data", {0xFF, 0xFF, 'a', 'b', 0}, MaxStoredStringBytes},
      {"length one past the data", {4, 0, 'a', 'b', 0}, MaxStoredStringBytes},
      {"length over the field limit", {5, 0, 'a', 'b', 'c', 'd', 0}, 3},
      {"length word cut", {5}, MaxStoredStringBytes},
  };
  for (const auto& c : cases) {
    // An exact-size heap copy, so a sanitizer sees any overrun.
    auto data = std::make_unique<std::uint8_t[]>(c.bytes.size());
    std::copy(c.bytes.begin(), c.bytes.end(), data.get());
    ByteReader r(std::span<const std::uint8_t>(data.get(), c.bytes.size()));
    EXPECT_EQ(r.String(c.limit), "") << c.name;
    EXPECT_FALSE(r.Ok()) << c.name;
  }
  // Parentheses give eight zero bytes; braces would give one byte of value 8.
  const Bytes some(8);
  ByteReader huge(some);
  EXPECT_TRUE(huge.Bytes(std::size_t{1} << 40).empty()) << "checked before anything is allocated";
  EXPECT_FALSE(huge.Ok());
  ByteReader skip(some);
  skip.Skip(9);
  EXPECT_FALSE(skip.Ok());
  // Failures are sticky, so each of these checks needs a reader of its own.
  ByteReader exact(some);
  std::array<std::uint8_t, 9> out{7};
  EXPECT_FALSE(exact.Bytes(out));
  EXPECT_EQ(out[0], 7) << "a failed read leaves the output alone";
}

}  // namespace
