// The range window's five colours in the domain's grid record 0: the twenty
// bytes a mapping document holds at offset 371, four little-endian bytes a
// colour, whatever long doubles those bytes make.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "math/ByteIo.h"
#include "math/ExmpRec.h"
#include "math/KindCodes.h"
#include "plot/GridRecordFields.h"

namespace {

using Colours = std::array<std::uint32_t, 5>;

constexpr std::size_t kColoursAt = 371;

std::vector<std::uint8_t> Written(const ExmpRec& r) {
  std::vector<std::uint8_t> out;
  ByteWriter w(out);
  r.WriteTo(w);
  return out;
}

TEST(GridRecordColours, StandAsLittleEndianWordsAtTheirOffsetAndReadBack) {
  const Colours cases[] = {
      {0x00FFFFFF, 0x00000000, 0x000000FF, 0x00FF0000, 0x0000FF00},  // plain colours
      {0x00123456, 0x00ABCDEF, 0x0000FFFF, 0x00FFFF00, 0x00FF00FF},  // bytes 8 and 9 make x's top word 0xFFFF
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},  // every bit, as a damaged file may hold
      {0x00000001, 0x80000000, 0x00000000, 0x00000000, 0x00000001},  // tiny and denormal patterns
  };
  for (const Colours& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c[0] << ' ' << c[1] << ' ' << c[2] << ' ' << c[3] << ' ' << c[4]);
    ExmpRec r0;
    r0.Init(kind::Parametric, 1, 20);
    gridrec::PutColours(gridrec::Colours(r0), c);
    const std::vector<std::uint8_t> bytes = Written(r0);
    ASSERT_GE(bytes.size(), kColoursAt + 20);
    for (std::size_t k = 0; k < 5; ++k)
      for (std::size_t b = 0; b < 4; ++b)
        EXPECT_EQ(bytes[kColoursAt + 4 * k + b], static_cast<std::uint8_t>(c[k] >> (8 * b))) << k << ' ' << b;

    // A copy of the record, and the record read back from its bytes, give
    // the same colours and the same bytes.
    ExmpRec copy;
    copy.InitCopy(r0, true);
    EXPECT_EQ(gridrec::GetColours(gridrec::Colours(copy)), c);
    ByteReader in(bytes);
    ExmpRec read;
    ASSERT_EQ(ExmpRec::ReadFrom(in, read), 0);
    EXPECT_EQ(gridrec::GetColours(gridrec::Colours(read)), c);
    EXPECT_EQ(Written(read), bytes);
  }
}

}  // namespace
