// Reading files that may be hostile: regular files only, never past the cap.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "../support/special_files.h"
#include "platform/FileRead.h"

using platform::FileReadStatus;

namespace {

std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::string& content) {
  const QString path = dir.filePath(name);
  QFile f(path);
  // EXPECT rather than ASSERT, because an ASSERT returns without a value and this function has to
  // return the path.
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content.data(), static_cast<qint64>(content.size()));
  return path.toStdString();
}

}  // namespace

TEST(FileRead, HeadStopsAtTheCapAndTellsWhetherMoreFollows) {
  QTemporaryDir dir;
  const std::string path = WriteFile(dir, "a.bin", "abcdef");
  struct Case {
    std::size_t cap;
    std::string head;
    bool more;
  };
  // The file has 6 bytes. A cap of 6 takes them all and must report nothing more, while a cap of 0
  // takes none and must still notice that there is content.
  for (const Case& c :
       {Case{0, "", true}, Case{4, "abcd", true}, Case{6, "abcdef", false}, Case{100, "abcdef", false}}) {
    // Both outputs start out wrong, with stale bytes and the opposite flag, so the call has to set
    // each of them to pass.
    std::vector<std::uint8_t> bytes{1, 2};
    bool more = !c.more;
    ASSERT_EQ(platform::ReadFileHead(path, c.cap, bytes, more), FileReadStatus::Ok) << c.cap;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.head) << c.cap;
    EXPECT_EQ(more, c.more) << c.cap;
  }
  // The limit itself is still allowed: 6 bytes fit in 6 and are refused at 5, with no partial
  // content returned.
  EXPECT_EQ(platform::ReadWholeFile(path, 6)->size(), 6u);
  EXPECT_FALSE(platform::ReadWholeFile(path, 5).has_value());
}

TEST(FileRead, AFileLargerThanOneStepIsReadWhole) {
  QTemporaryDir dir;
  // 204807 bytes, not a round number of kilobytes, and with a different last letter, so a lost or
  // repeated tail shows up.
  std::string content(200 * 1024 + 7, 'x');
  content.back() = 'z';
  const std::string path = WriteFile(dir, "big.bin", content);
  const auto bytes = platform::ReadWholeFile(path, content.size());
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), content);
}

TEST(FileRead, DevicesPipesAndFoldersAreRefused) {
  QTemporaryDir dir;
  for (const std::string& path : kvtest::MakeSpecialFiles(dir.path().toStdString(), "kv2")) {
    std::vector<std::uint8_t> bytes;
    bool more = true;
    // Opening a pipe for reading normally waits for a writer, so a reader that did not guard
    // against it would hang here.
    EXPECT_EQ(platform::ReadFileHead(path, 1 << 20, bytes, more), FileReadStatus::NotRegularFile) << path;
    EXPECT_TRUE(bytes.empty()) << path;
    EXPECT_FALSE(platform::ReadWholeFile(path, 1 << 20).has_value()) << path;
    // This question is a different one: it does not tell a regular file from a special one, so a
    // true answer does not promise that the content can be read.
    EXPECT_TRUE(platform::CanOpenForReading(path)) << path;
  }
}

TEST(FileRead, AMissingFileCannotBeOpened) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("missing").toStdString();
  std::vector<std::uint8_t> bytes;
  bool more = true;
  // A missing file has its own status, apart from that of a path which exists but is no regular
  // file.
  EXPECT_EQ(platform::ReadFileHead(path, 10, bytes, more), FileReadStatus::CannotOpen);
  EXPECT_FALSE(platform::CanOpenForReading(path));
}

TEST(FileRead, AFileThatReportsNoSizeIsReadToItsEnd) {
  // The kernel's own files report a size of 0 and hold more.
  const std::string path = "/proc/self/status";
  if (!platform::CanOpenForReading(path)) GTEST_SKIP() << "no " << path;
  const auto bytes = platform::ReadWholeFile(path, 1 << 20);
  ASSERT_TRUE(bytes.has_value());
  const std::string text(bytes->begin(), bytes->end());
  EXPECT_NE(text.find("Name:"), std::string::npos);
  // The closing line break shows that the text was not cut on the way.
  EXPECT_EQ(text.back(), '\n');
}
