// Under a file-size limit (RLIMIT_FSIZE) a write past it raises SIGXFSZ,
// which ends a process by default: the program ignores it from start-up, so
// the save fails as on a full disk and the old file stays.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "platform/Application.h"
#include "platform/FileBytes.h"
#include "platform/FileRead.h"

namespace {

constexpr rlim_t kLimit = 1024;
const std::string kOld = "old contents";

// Runs in the death test's child: 0 when the save failed and the old file is
// whole; a signal ends the child otherwise.
[[noreturn]] void SaveUnderTheLimit(const std::string& path) {
  std::signal(SIGXFSZ, SIG_DFL);
  int argc = 1;
  char name[] = "kurvato";
  char* argv[] = {name, nullptr};
  platform::Application app(argc, argv);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = kLimit;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(2);
  platform::FileWriter out(path);
  out.Write(std::vector<std::uint8_t>(4 * kLimit));
  const bool saved = out.Ok() && out.Commit();
  const auto kept = platform::ReadWholeFile(path, kLimit);
  const bool intact = kept && std::string(kept->begin(), kept->end()) == kOld;
  std::_Exit(!saved && intact ? 0 : 1);
}

TEST(FileSizeSignal, AWritePastTheLimitFailsAndKeepsTheOldFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir dir;
  const std::string path = dir.filePath("doc.kv2").toStdString();
  {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kOld.data(), static_cast<qint64>(kOld.size()));
  }
  EXPECT_EXIT(SaveUnderTheLimit(path), ::testing::ExitedWithCode(0), "");
}

}  // namespace
