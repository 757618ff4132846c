// The math core's little-endian byte writer and checked reader.

#include <gtest/gtest.h>

#include <vector>

#include "math/ByteIo.h"

namespace {

TEST(ByteIoTest, FieldsAreLittleEndianAndLongDoublesTenBytes)
{
    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    w.U8(0x01);
    w.U16(0x0302);
    w.I16(-2);
    w.U32(0x07060504);
    w.Ld(1.0L);
    w.FixedString("ab", 4);
    w.FixedString("abcdef", 4);
    const std::vector<std::uint8_t> expected{
        0x01, 0x02, 0x03, 0xFE, 0xFF, 0x04, 0x05, 0x06, 0x07,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x3F, // 1.0: mantissa 8000..., exponent 3FFF
        'a',  'b',  0x00, 0x00, 'a',  'b',  'c',  0x00,
    };
    EXPECT_EQ(out, expected);

    ByteReader r(out);
    EXPECT_EQ(r.U8(), 0x01);
    EXPECT_EQ(r.U16(), 0x0302);
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.U32(), 0x07060504u);
    EXPECT_EQ(r.Ld(), 1.0L);
    bool terminated = false;
    EXPECT_EQ(r.FixedString(4, &terminated), "ab");
    EXPECT_TRUE(terminated);
    EXPECT_EQ(r.FixedString(4, &terminated), "abc");
    EXPECT_TRUE(terminated);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_TRUE(r.Ok());
}

TEST(ByteIoTest, ReadingPastTheEndFailsForGood)
{
    const std::vector<std::uint8_t> in{0x01, 0x02, 0x03, 'x', 'y'};
    ByteReader r(in);
    EXPECT_EQ(r.U16(), 0x0201);
    EXPECT_EQ(r.U32(), 0u); // only three bytes remain
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.U8(), 0);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_FALSE(r.Has(0) && r.Ok());

    const std::vector<std::uint8_t> text{'a', 'b', 'c'};
    ByteReader t(text);
    bool terminated = true;
    EXPECT_EQ(t.FixedString(3, &terminated), "ab");
    EXPECT_FALSE(terminated);
    EXPECT_EQ(t.Ld(), 0.0L);
    EXPECT_FALSE(t.Ok());
}

} // namespace
