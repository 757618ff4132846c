/*
 * Pins the on-disk layout of the settings file and the promises of its reader and writer. Sample()
 * describes one file as a structure and SampleBytes() builds the same file byte by byte, so
 * writing and reading are each held to fixed bytes and not only to each other. Read tests start
 * from Different(), whose values are unlike the sample's, which shows whether a parse replaced
 * them or left them alone. Later tests go on to refused input, the file system and damaged bytes.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "header_fixture.h"
#include "platform/FileRead.h"
#include "shell/SettingsFile.h"

using namespace fixture;
using platform::Rgb;

namespace {

constexpr int32_t kKind = 961;

SettingsFileData Sample() {
  SettingsFileData d;
  d.area.kind = kKind;
  d.area.placement = {5, 6, 700, 500, false};
  const FontSlots fs = DefaultFontSlots(96);
  for (int i = 0; i < kFontSlotCount; ++i) {
    d.area.pointSizes[i] = fs[i].pointSize;
    d.area.fonts[i] = fs[i].font;
  }
  // StoreCurveColors fills ints[0][0] to ints[0][11]: the delay 250, the count 10, then the ten
  // colours. The values set by hand below start at index 12 so that they do not disturb these.
  StoreCurveColors(d.block, 250, CurveColors{24, 6, 7, 0, 10, 8, 13, 2, 14, -17});
  d.block.ints[0][12] = 1000;
  // [2][20] is the last element of a 3 by 21 table, so a wrong row length or element size would
  // move it.
  d.block.ints[2][20] = -5;
  d.block.lds[0][0] = 1.5L;
  d.block.lds[2][20] = -2.25L;
  d.block.bytes[1][3] = 9;
  d.block.bytes[2][20] = 255;
  d.lastPath = "/home/u/curva.kv2";
  return d;
}

// The sample's body built from the layout table, after a leading area made
// by the header writer (its bytes are pinned by the header tests).
std::vector<uint8_t> SampleBytes() {
  ByteWriter area;
  WriteLeadingArea(area, Sample().area);
  // The buffer starts zeroed, so the bytes not set below are expected to be zero in the written
  // file too.
  std::vector<uint8_t> b(kSettingsEnd, 0);
  std::copy(area.Data().begin(), area.Data().end(), b.begin());
  const int32_t first[12] = {250, 10, 24, 6, 7, 0, 10, 8, 13, 2, 14, -17};
  for (int i = 0; i < 12; ++i) PutI32(b, kIniIntAt + 4 * i, first[i]);
  PutI32(b, kIniIntAt + 48, 1000);
  // A row is 21 values of 4 bytes, 84 in all, so ints[2][20] lies 2 * 84 + 20 * 4 = 248 bytes into
  // the table.
  PutI32(b, kIniIntAt + 2 * 84 + 80, -5);
  // A long double takes 10 bytes in the file, whatever its size in memory, so a row of 21 takes
  // 210.
  for (int a = 0; a < 3; ++a)
    for (int i = 0; i < 21; ++i) PutLd(b, kIniLdAt + 210 * a + 10 * i, 0.0L);
  PutLd(b, kIniLdAt, 1.5L);
  PutLd(b, kIniLdAt + 2 * 210 + 200, -2.25L);
  b.at(kIniByteAt + 21 + 3) = 9;
  b.at(kIniByteAt + 2 * 21 + 20) = 255;
  PutText(b, kLastPathAt, "/home/u/curva.kv2");
  return b;
}

SettingsFileData Different() {
  SettingsFileData d;
  d.area.kind = kKind;
  d.area.fonts.fill(platform::LogFont{});
  // The sample has 0 here, so a complete read must overwrite the 42 and a refused one must keep
  // it.
  d.block.ints[1][1] = 42;
  d.lastPath = "old";
  return d;
}

}  // namespace

TEST(SettingsFile, IsExactly2303BytesLaidOutAsTheTableSays) {
  const auto bytes = SerializeSettingsFile(Sample());
  ASSERT_EQ(bytes.size(), 2303u);
  EXPECT_EQ(GetI32(bytes, 32), 61);
  // Offsets 60 and 64 hold the font count and the slot count; the refusal cases below damage these
  // same two.
  EXPECT_EQ(GetI32(bytes, 60), 10);
  EXPECT_EQ(GetI32(bytes, 64), 15);
  EXPECT_EQ(GetI32(bytes, 76), 0);
  EXPECT_EQ(bytes, SampleBytes());
}

TEST(SettingsFile, RoundTripsEveryPart) {
  const auto bytes = SampleBytes();
  SettingsFileData got = Different();
  ASSERT_EQ(ParseSettingsFile(bytes, kKind, got), SettingsReadStatus::Complete);
  const SettingsFileData want = Sample();
  EXPECT_EQ(got.block, want.block);
  EXPECT_EQ(got.lastPath, want.lastPath);
  EXPECT_EQ(got.area.fonts, want.area.fonts);
  EXPECT_EQ(got.area.placement, want.area.placement);
  // Writing the result again also covers the parts of the leading area that are not compared one
  // by one above.
  EXPECT_EQ(SerializeSettingsFile(got), bytes);
}

TEST(SettingsFile, LastPathIsCutToFitAndAlwaysTerminated) {
  SettingsFileData d = Sample();
  // 400 characters are more than the field holds. The file must not grow for them, and its last
  // byte stays the terminator.
  d.lastPath = std::string(400, 'x');
  auto bytes = SerializeSettingsFile(d);
  ASSERT_EQ(bytes.size(), 2303u);
  EXPECT_EQ(bytes[kSettingsEnd - 1], 0);
  // A stored path without any zero reads as the 255 bytes the field holds.
  std::fill(bytes.begin() + kLastPathAt, bytes.end(), 'y');
  SettingsFileData got = Different();
  ASSERT_EQ(ParseSettingsFile(bytes, kKind, got), SettingsReadStatus::Complete);
  EXPECT_EQ(got.lastPath, std::string(255, 'y'));
}

TEST(SettingsFile, RefusalTable) {
  struct Case {
    const char* what;
    // The lambdas in the table capture nothing, so they convert to plain function pointers.
    void (*damage)(std::vector<uint8_t>&);
    SettingsReadStatus status;
  } cases[] = {
      {"another kind", [](std::vector<uint8_t>& b) { PutI32(b, 0, 841); }, SettingsReadStatus::OtherKind},
      {"short body", [](std::vector<uint8_t>& b) { b.resize(2302); }, SettingsReadStatus::Unreadable},
      {"short area", [](std::vector<uint8_t>& b) { b.resize(900); }, SettingsReadStatus::Unreadable},
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, SettingsReadStatus::Unreadable},
      {"negative font count", [](std::vector<uint8_t>& b) { PutI32(b, 60, -4); }, SettingsReadStatus::Unreadable},
      {"huge slot count", [](std::vector<uint8_t>& b) { PutI32(b, 64, 1 << 30); }, SettingsReadStatus::Unreadable},
  };
  for (const Case& c : cases) {
    auto bytes = SampleBytes();
    c.damage(bytes);
    // A fresh target for each case: a refusal must leave it exactly as Different() made it, with
    // no half-read parts.
    SettingsFileData got = Different();
    EXPECT_EQ(ParseSettingsFile(bytes, kKind, got), c.status) << c.what;
    EXPECT_EQ(got.block, Different().block) << c.what;
    EXPECT_EQ(got.lastPath, "old") << c.what;
    EXPECT_EQ(got.area.fonts, Different().area.fonts) << c.what;
    EXPECT_FALSE(SettingsBodyRead(c.status));
  }
}

TEST(SettingsFile, VersionBelowOneTakesTheLeadingAreaOnly) {
  auto bytes = SampleBytes();
  // Offset 4 holds the version. At 0 the reader takes the leading area and stops, so the block and
  // the path keep their earlier values.
  PutI32(bytes, 4, 0);
  bytes.resize(kAreaEnd);  // the body is never looked at
  SettingsFileData got = Different();
  ASSERT_EQ(ParseSettingsFile(bytes, kKind, got), SettingsReadStatus::HeaderOnly);
  EXPECT_EQ(got.area.fonts, Sample().area.fonts);
  EXPECT_EQ(got.block, Different().block);
  EXPECT_EQ(got.lastPath, "old");
  EXPECT_FALSE(SettingsBodyRead(SettingsReadStatus::HeaderOnly));
}

TEST(SettingsFile, NewerVersionIsReadAsItStands) {
  auto bytes = SampleBytes();
  PutI32(bytes, 4, 26);
  SettingsFileData got = Different();
  EXPECT_EQ(ParseSettingsFile(bytes, kKind, got), SettingsReadStatus::Complete);
  EXPECT_EQ(got.area.version, 26);
}

// The stored count is limited to 0 to 10 before use. A count of 4 sets colours 0 to 3 to 40 to 43
// and leaves colour 4 at its built-in 10; 50 sets all ten and -3 sets none. The delay is loaded
// whatever the count is.
TEST(SettingsFile, CurveColoursFollowTheStoredCount) {
  const CurveColors builtIn{24, 6, 7, 0, 10, 8, 13, 2, 14, 17};
  struct Case {
    int32_t count;
    int changed;  // how many colours the block sets
  } cases[] = {{0, 0}, {-3, 0}, {1, 1}, {4, 4}, {10, 10}, {50, 10}};
  for (const Case& c : cases) {
    SettingsBlock block;
    block.ints[0][0] = 33;
    block.ints[0][1] = c.count;
    // 0x10000 + 40 is 65576, whose low 16 bits are 40.
    for (int i = 0; i < 10; ++i) block.ints[0][2 + i] = 0x10000 + 40 + i;  // high bits dropped
    int32_t delay = 0;
    CurveColors colors = builtIn;
    LoadCurveColors(block, delay, colors);
    EXPECT_EQ(delay, 33);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(colors[i], i < c.changed ? 40 + i : builtIn[i]) << c.count << " " << i;
  }
}

TEST(SettingsFile, SavedAndLoadedThroughTheFileSystem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("kv3.ini").toStdString();
  ASSERT_TRUE(SaveSettingsFile(path, Sample()));
  const auto bytes = platform::ReadWholeFile(path, 10000);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, SampleBytes());
  SettingsFileData got = Different();
  EXPECT_EQ(LoadSettingsFile(path, kKind, got), SettingsReadStatus::Complete);
  EXPECT_EQ(got.block, Sample().block);
  SettingsFileData none = Different();
  EXPECT_EQ(LoadSettingsFile(dir.filePath("missing.ini").toStdString(), kKind, none), SettingsReadStatus::NotFound);
  // A file that cannot be created leaves nothing behind and reports failure.
  EXPECT_FALSE(SaveSettingsFile(dir.filePath("no/such/dir/kv3.ini").toStdString(), Sample()));
}

TEST(SettingsFile, EmptyNameMeansNoFile) {
  EXPECT_EQ(SettingsFilePath(""), "");
  EXPECT_FALSE(SaveSettingsFile("", Sample()));
  SettingsFileData d = Different();
  EXPECT_EQ(LoadSettingsFile("", kKind, d), SettingsReadStatus::NotFound);
  const std::string path = SettingsFilePath("kv2.ini");
  // "/kv2.ini" has 8 characters, so a path longer than the 7 of the bare name makes size() - 8 a
  // valid offset.
  EXPECT_GT(path.size(), std::string("kv2.ini").size());
  EXPECT_EQ(path.substr(path.size() - 8), "/kv2.ini");
}

TEST(SettingsFile, DamagedBytesNeverCrashAndLeaveAllOrNothing) {
  // Every header field set to hostile values, and random bytes over the
  // counts and beyond: each read either completes or changes nothing.
  const auto good = SampleBytes();
  // 9, 11, 14, 16, 60 and 62 are one off the 10, 15 and 61 that the good header stores, where a
  // loose comparison would let them through.
  const int32_t hostile[] = {0, 1, -1, 9, 11, 14, 16, 60, 62, 70, 1000, 0x7FFFFFFF, INT32_MIN};
  uint32_t seed = 12345;
  // Unsigned arithmetic wraps by definition and the seed is fixed, so each run tries the same
  // inputs.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  // Twenty fields of 4 bytes cover offsets 0 to 79, and with them the kind, the version and both
  // counts.
  for (int field = 0; field < 20; ++field) {
    for (int32_t value : hostile) {
      auto bytes = good;
      PutI32(bytes, 4 * field, value);
      if (next() % 2) bytes.resize(next() % (bytes.size() + 1));
      SettingsFileData got = Different();
      const auto status = ParseSettingsFile(bytes, kKind, got);
      // Complete and HeaderOnly are allowed to change the target, so only the other results are
      // held to the old values.
      if (status != SettingsReadStatus::Complete && status != SettingsReadStatus::HeaderOnly) {
        EXPECT_EQ(got.area.fonts, Different().area.fonts) << field << " " << value;
        EXPECT_EQ(got.block, Different().block);
      }
    }
  }
  for (int round = 0; round < 200; ++round) {
    auto bytes = good;
    for (int k = 0; k < 8; ++k) bytes[next() % bytes.size()] = static_cast<uint8_t>(next());
    SettingsFileData got = Different();
    // The status is not checked, because random bytes may still form a readable file; the call
    // only has to return.
    ParseSettingsFile(bytes, kKind, got);
  }
}
