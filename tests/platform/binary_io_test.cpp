/*
 * Checks the binary reader and writers byte for byte, then the file layer beneath saved documents.
 * Most of the in-memory tests write values with VectorWriter, compare the bytes with a fixed
 * layout and feed them to BinaryReader, which must return the same values in the same order, since
 * the stream carries no type marks. Malformed input must make the reader fail without touching the
 * output, and the failure lasts for that reader's life. FileWriter is held to all or nothing: its
 * data appears at the target only after a successful Commit.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "../support/file_size_limit.h"
#include "platform/BinaryIo.h"
#include "platform/FileRead.h"

using platform::BinaryReader;
using platform::VectorWriter;

namespace {

// Takes ints so that byte values above 127 and character literals can share one list; the
// iterator-range constructor then narrows each to a byte, which a braced vector of uint8_t would
// refuse for non-constant ints.
std::vector<uint8_t> Hex(std::initializer_list<int> bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }

struct LongDoubleImage {
  const char* name;
  long double value;
  std::vector<uint8_t> bytes;  // file order: mantissa little-endian, then exponent word
};

TEST(BinaryIoLongDouble, TenByteImagesMatchTheExtendedFormat) {
  // The format stores the leading mantissa bit explicitly: -1 has mantissa 0x8000000000000000 and
  // exponent word 0xBFFF, the sign bit 0x8000 plus the bias 0x3FFF. A widened double fills only 53
  // of the 64 mantissa bits, so its lowest 11 bits are zero. That is why the two images of pi
  // differ in their first two bytes, 00 C0 against 35 C2.
  const std::vector<LongDoubleImage> cases = {
      {"1e-16 widened from double", static_cast<long double>(1e-16),
       Hex({0x00, 0xE0, 0x4D, 0xC4, 0xBE, 0x94, 0x95, 0xE6, 0xC9, 0x3F})},
      {"double pi widened", static_cast<long double>(M_PI),
       Hex({0x00, 0xC0, 0x68, 0x21, 0xA2, 0xDA, 0x0F, 0xC9, 0x00, 0x40})},
      {"long double pi", 3.14159265358979323846264338327950288L,
       Hex({0x35, 0xC2, 0x68, 0x21, 0xA2, 0xDA, 0x0F, 0xC9, 0x00, 0x40})},
      {"zero", 0.0L, Hex({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"minus one", -1.0L, Hex({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VectorWriter w;
    ASSERT_TRUE(w.WriteLongDouble(c.value));
    EXPECT_EQ(w.Bytes(), c.bytes);
    BinaryReader r(w.Bytes());
    // Starts at 1, a value no case holds, so a read that stored nothing would show.
    long double back = 1;
    ASSERT_TRUE(r.ReadLongDouble(back));
    EXPECT_EQ(back, c.value);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(BinaryIoLongDouble, FullPrecisionAndSpecialValuesRoundTrip) {
  // 1e4000 and -1e-4000 lie outside the range of a double, so any detour through double would turn
  // them into infinity and zero.
  const long double values[] = {1e-16L, 1e4000L, -1e-4000L, std::numeric_limits<long double>::infinity(),
                                std::numeric_limits<long double>::denorm_min()};
  for (long double v : values) {
    const auto bytes = platform::LongDoubleToBytes(v);
    BinaryReader r(bytes);
    long double back = 0;
    ASSERT_TRUE(r.ReadLongDouble(back));
    EXPECT_EQ(back, v);
  }
  long double nan = 0;
  const auto bytes = platform::LongDoubleToBytes(std::numeric_limits<long double>::quiet_NaN());
  BinaryReader r(bytes);
  ASSERT_TRUE(r.ReadLongDouble(nan));
  // NaN compares unequal even to itself, so it cannot join the loop above.
  EXPECT_TRUE(std::isnan(nan));
}

TEST(BinaryIoIntegers, LittleEndianLayoutAndRoundTrip) {
  VectorWriter w;
  w.WriteU8(0xAB);
  w.WriteI16(-2);
  w.WriteU16(0x1234);
  w.WriteI32(-19451947);
  w.WriteU32(0xDEADBEEF);
  w.WriteI64(-5);
  EXPECT_TRUE(w.Ok());
  const auto& b = w.Bytes();
  // The fields start at offsets 0, 1, 3, 5, 9 and 13 with no padding between them, 21 bytes in
  // all. The checks below follow from that: -2 is 0xFFFE, giving FE at 1 and FF at 2, and
  // 0xDEADBEEF runs from EF at 9 to DE at 12.
  ASSERT_EQ(b.size(), 1u + 2 + 2 + 4 + 4 + 8);
  EXPECT_EQ(b[1], 0xFE);
  EXPECT_EQ(b[2], 0xFF);
  EXPECT_EQ(b[3], 0x34);
  EXPECT_EQ(b[4], 0x12);
  EXPECT_EQ(b[9], 0xEF);
  EXPECT_EQ(b[12], 0xDE);

  BinaryReader r(b);
  uint8_t u8 = 0;
  int16_t i16 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  EXPECT_TRUE(r.ReadU8(u8) && r.ReadI16(i16) && r.ReadU16(u16) && r.ReadI32(i32) && r.ReadU32(u32) && r.ReadI64(i64));
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(i32, -19451947);
  EXPECT_EQ(u32, 0xDEADBEEFu);
  EXPECT_EQ(i64, -5);
  EXPECT_TRUE(r.AtEnd());
}

TEST(BinaryIoStrings, LengthCountsTheTerminatingZero) {
  VectorWriter w;
  w.WriteString("");
  w.WriteString("abc");
  // The length is a two-byte word, low byte first. An empty string stores length 1 and its zero,
  // three bytes in all; "abc" stores length 4.
  EXPECT_EQ(w.Bytes(), Hex({1, 0, 0, 4, 0, 'a', 'b', 'c', 0}));
  BinaryReader r(w.Bytes());
  // Not empty beforehand, so reading the empty string has to clear it.
  std::string a = "x";
  std::string b;
  EXPECT_TRUE(r.ReadString(a));
  EXPECT_TRUE(r.ReadString(b));
  EXPECT_EQ(a, "");
  EXPECT_EQ(b, "abc");
  EXPECT_TRUE(r.AtEnd());
}

TEST(BinaryIoStrings, FixedStringsAreCutAndZeroPadded) {
  VectorWriter w;
  w.WriteFixedString("hello", 4);
  w.WriteFixedString("hi", 4);
  w.WriteFixedString("full", 4, /*terminated=*/false);
  // A terminated field of 4 keeps at most three characters, so "hello" becomes "hel" and a zero.
  // Without the terminator all four bytes carry text, and the reader must stop at the field's
  // width instead of looking for a zero.
  EXPECT_EQ(w.Bytes(), Hex({'h', 'e', 'l', 0, 'h', 'i', 0, 0, 'f', 'u', 'l', 'l'}));
  BinaryReader r(w.Bytes());
  std::string a, b, c;
  EXPECT_TRUE(r.ReadFixedString(4, a) && r.ReadFixedString(4, b) && r.ReadFixedString(4, c));
  EXPECT_EQ(a, "hel");
  EXPECT_EQ(b, "hi");
  EXPECT_EQ(c, "full");
}

TEST(BinaryIoReader, TruncatedInputFailsAndStaysFailed) {
  const std::vector<uint8_t> three = {1, 2, 3};
  BinaryReader r(three);
  uint32_t v = 77;
  EXPECT_FALSE(r.ReadU32(v));
  EXPECT_EQ(v, 77u) << "a failed read leaves the output alone";
  EXPECT_FALSE(r.Ok());
  uint8_t b = 0;
  EXPECT_FALSE(r.ReadU8(b)) << "the error is sticky";
  // Three bytes were never consumed, yet a failed reader reports none left, so a loop that runs on
  // Remaining ends after an error.
  EXPECT_EQ(r.Remaining(), 0u);

  BinaryReader ld(three);
  long double x = 0;
  EXPECT_FALSE(ld.ReadLongDouble(x));
}

TEST(BinaryIoReader, HostileLengthsNeverReadPastTheEnd) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t limit;
  };
  // In the second case the word claims four bytes and three follow. In the third all five claimed
  // bytes are present, so only the limit of 3 can refuse them.
  const std::vector<Case> cases = {
      {"length beyond the data", Hex({0xFF, 0xFF, 'a', 'b', 0}), platform::kMaxStoredStringBytes},
      {"length one past the data", Hex({4, 0, 'a', 'b', 0}), platform::kMaxStoredStringBytes},
      {"length over the field limit", Hex({5, 0, 'a', 'b', 'c', 'd', 0}), 3},
      {"length word cut", Hex({5}), platform::kMaxStoredStringBytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Exact-size heap copy so a sanitizer sees any overrun.
    auto data = std::make_unique<uint8_t[]>(c.bytes.size());
    std::copy(c.bytes.begin(), c.bytes.end(), data.get());
    BinaryReader r(std::span<const uint8_t>(data.get(), c.bytes.size()));
    std::string out = "kept";
    EXPECT_FALSE(r.ReadString(out, c.limit));
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(r.Ok());
  }
  std::vector<uint8_t> some(8);
  BinaryReader r(some);
  std::vector<uint8_t> out;
  // The request is for a tebibyte, so the size has to be checked against the data before the
  // output is grown.
  EXPECT_FALSE(r.ReadBytes(size_t{1} << 40, out));
  EXPECT_TRUE(out.empty());
  // A new reader is needed, as the failure above would make any later call on the old one fail
  // too.
  BinaryReader s(some);
  EXPECT_FALSE(s.Skip(9));
}

TEST(BinaryIoFile, WritesThroughATemporaryAndCommits) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("doc.bin").toStdString();
  {
    platform::FileWriter w(path);
    ASSERT_TRUE(w.IsOpen());
    w.WriteString("kurvato");
    w.WriteLongDouble(2.5L);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << "nothing at the target before commit";
    EXPECT_TRUE(w.Commit());
  }
  const auto bytes = platform::ReadWholeFile(path, 1024);
  ASSERT_TRUE(bytes.has_value());
  // The string takes 2 bytes of length, 7 letters and a zero; the long double takes 10, which
  // makes 20.
  EXPECT_EQ(bytes->size(), 2u + 8 + 10);
  EXPECT_FALSE(platform::ReadWholeFile(path, 4).has_value()) << "larger than the limit";
}

TEST(BinaryIoFile, FailedOrAbandonedWriteLeavesTheTargetUntouched) {
  QTemporaryDir dir;
  const QString target = dir.filePath("keep.bin");
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  { platform::FileWriter w(target.toStdString()); w.WriteString("new"); }  // never committed
  EXPECT_EQ(platform::ReadWholeFile(target.toStdString(), 100)->size(), 3u);

  platform::FileWriter bad(dir.filePath("no/such/dir/x.bin").toStdString());
  EXPECT_FALSE(bad.IsOpen());
  // A writer that never opened accepts calls without harm, and each reports failure, so a caller
  // may write everything and check only at the end.
  EXPECT_FALSE(bad.WriteU32(1));
  EXPECT_FALSE(bad.Ok());
  EXPECT_FALSE(bad.Commit());
  EXPECT_FALSE(platform::ReadWholeFile(dir.filePath("missing").toStdString(), 100).has_value());
}

TEST(BinaryIoFile, ADiskFullAtTheFinalFlushFailsTheCommit) {
  // Small writes stay in the device's buffer until the commit flushes them;
  // that flush failing must fail the commit and keep the old file.
  QTemporaryDir dir;
  const std::string target = dir.filePath("keep.bin").toStdString();
  {
    QFile f(QString::fromStdString(target));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  platform::FileWriter w(target);
  ASSERT_TRUE(w.IsOpen());
  // 3000 bytes are few enough to stay buffered but more than the 1024 allowed below, so the first
  // write to disk, at the commit, is the one that fails.
  w.WriteZeros(3000);
  {
    // The limit is set only after the writer has opened, and the block confines it to the commit.
    kvtest::FileSizeLimit full(1024);
    EXPECT_FALSE(w.Commit());
  }
  EXPECT_EQ(platform::ReadWholeFile(target, 100)->size(), 3u);
  // The temporary must be gone as well, leaving the old file alone in the directory.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.bin"});
}

}  // namespace
