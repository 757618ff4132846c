// Whole files written through a temporary beside the target and read back
// with a size limit.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "../support/file_size_limit.h"
#include "math/ByteIo.h"
#include "platform/FileBytes.h"
#include "platform/FileRead.h"

namespace {

TEST(FileBytes, WritesThroughATemporaryAndCommits) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("doc.bin").toStdString();
  ByteWriter bytes;
  bytes.String("kurvato");
  bytes.Ld(2.5L);
  {
    platform::FileWriter w(path);
    ASSERT_TRUE(w.IsOpen());
    // The bytes go to the temporary, so the target path must still be empty until Commit moves
    // them there.
    EXPECT_TRUE(w.Write(bytes.Data()));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << "nothing at the target before commit";
    EXPECT_TRUE(w.Commit());
  }
  // The reader returns an optional, so this comparison also fails when the file could not be read.
  EXPECT_EQ(platform::ReadWholeFile(path, 1024), bytes.Data());
  EXPECT_FALSE(platform::ReadWholeFile(path, 4).has_value()) << "larger than the limit";
  EXPECT_TRUE(platform::SaveFileBytes(path, std::vector<std::uint8_t>{1, 2}));
  // Two bytes and no more: saving over a longer file replaces it instead of writing over its
  // start.
  EXPECT_EQ(platform::ReadWholeFile(path, 1024)->size(), 2u);
}

TEST(FileBytes, FailedOrAbandonedWriteLeavesTheTargetUntouched) {
  QTemporaryDir dir;
  const QString target = dir.filePath("keep.bin");
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  {
    platform::FileWriter w(target.toStdString());
    // Leaving the block without Commit abandons the write. The old content has 3 bytes and the new
    // one 14, so the size alone tells which is there.
    w.Write("new and longer");
  }  // never committed
  EXPECT_EQ(platform::ReadWholeFile(target.toStdString(), 100)->size(), 3u);

  const std::string nowhere = dir.filePath("no/such/dir/x.bin").toStdString();
  // The folders on the path do not exist and are not created. A writer that failed to open can
  // still be called, and each call reports failure.
  platform::FileWriter bad(nowhere);
  EXPECT_FALSE(bad.IsOpen());
  EXPECT_FALSE(bad.Write("x"));
  EXPECT_FALSE(bad.Commit());
  EXPECT_FALSE(platform::SaveFileBytes(nowhere, std::vector<std::uint8_t>{1}));
  EXPECT_FALSE(platform::ReadWholeFile(dir.filePath("missing").toStdString(), 100).has_value());
}

TEST(FileBytes, ADiskFullAtTheFinalFlushFailsTheCommit) {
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
  w.Write(std::vector<std::uint8_t>(3000));
  {
    // The limit comes after the write, so the 3000 buffered bytes meet it at the flush, where 1024
    // is too few.
    kvtest::FileSizeLimit full(1024);
    EXPECT_FALSE(w.Commit());
  }
  EXPECT_EQ(platform::ReadWholeFile(target, 100)->size(), 3u);
  // The failed commit must also remove its temporary from the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.bin"});
}

}  // namespace
