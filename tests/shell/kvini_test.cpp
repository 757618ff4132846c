// The launcher's settings file "kv.ini": 19 bytes exactly, read only whole,
// written through a temporary.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/LauncherSettings.h"
#include "shell_test_support.h"

namespace {

// The negative x shows that the sign survives, and the unequal last two values would reveal a
// swapped order.
const LauncherSettings kSample{{-5, 300, 640, 480, 1}, 1, 0};

TEST(KvIni, BytesAreThePlacementThenTheTwoChoices) {
  const auto bytes = SerializeLauncherSettings(kSample);
  // Four little-endian int32, then three single bytes: 4 * 4 + 3 = 19. So -5 is FB FF FF FF, and
  // 300 = 0x012C is stored as 2C 01 00 00.
  const std::vector<std::uint8_t> expected{0xFB, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0, 0, 0x80, 0x02,
                                           0,    0,    0xE0, 0x01, 0,    0,    1, 1, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);
}

TEST(KvIni, FileRoundTripIsNineteenBytes) {
  kvtest::ScratchDir dir;
  const std::string path = dir.Path(kLauncherIniName);
  ASSERT_TRUE(SaveLauncherSettings(path, kSample));
  EXPECT_EQ(kvtest::ReadBytes(path).size(), 19u);
  const auto read = LoadLauncherSettings(path);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, kSample);
}

// The missing file is tried first, before anything is written to the path.
TEST(KvIni, ShortLongOrMissingFileGivesNothing) {
  kvtest::ScratchDir dir;
  const std::string path = dir.Path(kLauncherIniName);
  EXPECT_FALSE(LoadLauncherSettings(path).has_value());
  const auto bytes = SerializeLauncherSettings(kSample);
  std::vector<std::uint8_t> whole(bytes.begin(), bytes.end());
  // 17 bytes hold the complete placement without the choices, and 18 lack only the last byte;
  // neither may be read in part.
  for (std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{17}, std::size_t{18}}) {
    kvtest::WriteBytes(path, std::vector<std::uint8_t>(whole.begin(), whole.begin() + size));
    EXPECT_FALSE(LoadLauncherSettings(path).has_value()) << size << " bytes";
  }
  whole.push_back(0);
  kvtest::WriteBytes(path, whole);
  EXPECT_FALSE(LoadLauncherSettings(path).has_value()) << "20 bytes";
}

// The second save aims at a folder that does not exist. It must report false, and the settings
// saved before must still load unchanged.
TEST(KvIni, FailedSaveLeavesTheOldFile) {
  kvtest::ScratchDir dir;
  const std::string path = dir.Path(kLauncherIniName);
  ASSERT_TRUE(SaveLauncherSettings(path, kSample));
  EXPECT_FALSE(SaveLauncherSettings(dir.Path("no/such/dir/kv.ini"), LauncherSettings{}));
  EXPECT_EQ(LoadLauncherSettings(path), kSample);
}

}  // namespace
