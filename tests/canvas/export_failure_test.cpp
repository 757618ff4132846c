// An export that cannot be written completely leaves no file behind and
// says so; one the user cancels writes nothing.
#include "export_test_support.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace {

using kvtest::ExportTest;

const ExportWriter::Format kFormats[] = {ExportWriter::Format::Svg, ExportWriter::Format::Eps,
                                         ExportWriter::Format::PicTeX};

// The export runs in a child whose files cannot grow past a few hundred
// bytes, as on a full disk; the child reports through its exit code.
TEST_F(ExportTest, AFullDiskLeavesNoFileAndShowsTheMessage) {
  // Each format gets a child of its own because the lowered limit lasts for the life of the
  // process; the parent stays unlimited and can go on with the next format.
  for (const ExportWriter::Format format : kFormats) {
    const std::string name = "full." + std::to_string(static_cast<int>(format));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
      // ignored the write fails with an error instead, and the export's own failure path runs.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit small{300, 300};
      setrlimit(RLIMIT_FSIZE, &small);
      const std::string path = Export(format, name);
      const std::vector<platform::LoggedMessage> expected{{"?", "no se puede guardar el archivo"}};
      // Hidden files count too, so a leftover temporary file under another name fails the check
      // just as a partial export would.
      const bool ok = !kvtest::FileExists(path) && platform::MessageLog::Take() == expected &&
                      QDir(dir.path()).isEmpty(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
      // _exit skips destructors and exit handlers, so the child does not remove the temporary
      // folder it shares with the parent, nor run the rest of the test program.
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child ended by a signal has no exit code, so this comes before WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status)) << "format " << static_cast<int>(format);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "format " << static_cast<int>(format);
  }
}

TEST_F(ExportTest, CancellingAnyDialogWritesNothing) {
  const std::string path = PathOf("cancelled");
  {
    kvtest::StrictScript script;
    // No SVG dialog is scripted after this, as a cancelled file dialog ends the export. Below,
    // button 2 cancels the options dialog after a path was chosen. EPS has no such dialog, so it
    // is cancelled at one place only.
    script.ExpectSaveFile(std::nullopt);
    win->Command(87);
    script.ExpectSaveFile(path);
    script.Expect("SVG").Press(2);
    win->Command(87);
    script.ExpectSaveFile(std::nullopt);
    win->Command(85);
    script.ExpectSaveFile(path);
    script.Expect("PICTEX").Press(2);
    win->Command(70);
  }
  EXPECT_FALSE(kvtest::FileExists(path));
  EXPECT_TRUE(platform::MessageLog::Entries().empty());
  EXPECT_FALSE(win->Exports().Svg() || win->Exports().Eps() || win->Exports().PicTeX());
  EXPECT_EQ(win->Exporter(), nullptr);
}

TEST_F(ExportTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  const std::string path = PathOf("old.svg");
  {
    QFile old(QString::fromStdString(path));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  {
    kvtest::StrictScript script;
    script.ExpectSaveFile(path);
    // Refusing the replacement also skips the SVG dialog, which is scripted only in the second
    // run.
    script.Expect("YNCMBOX").Press(89);  // "no"
    win->Command(87);
  }
  EXPECT_EQ(kvtest::ReadFile(path), "old");
  {
    kvtest::StrictScript script;
    script.ExpectSaveFile(path);
    script.Expect("YNCMBOX").Press(88);  // "si"
    script.Expect("SVG").Press(1);
    win->Command(87);
  }
  EXPECT_EQ(kvtest::ReadFile(path).substr(0, 5), "<?xml");
}

}  // namespace

namespace {

TEST_F(ExportTest, AFileThatCannotBeMadeIsReported) {
  // The parent folders do not exist, so the failure comes when the file is opened, not during
  // writing as on a full disk; the message is the same.
  const std::string path = PathOf("missing/folder/p.eps");
  {
    kvtest::StrictScript script;
    script.ExpectSaveFile(path);
    win->Command(85);
  }
  EXPECT_FALSE(kvtest::FileExists(path));
  EXPECT_EQ(platform::MessageLog::Take(),
            (std::vector<platform::LoggedMessage>{{"?", "no se puede guardar el archivo"}}));
  EXPECT_EQ(win->Exporter(), nullptr);
}

}  // namespace
