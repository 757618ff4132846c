// A second start hands its command line to the running launcher and ends
// with 0; the running launcher opens the document by its extension. The
// second start is this test binary run again as its own process, so the
// hand-over crosses a real process boundary.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "shell/OwlMain.h"
#include "shell/TFileMsgWin.h"
#include "shell/TPlotFrame.h"

namespace {

// Carries the argument to the child process and also marks it as the child. Unset means an
// ordinary test run; set but empty means a second start without arguments.
constexpr char kSecondStartVar[] = "KV_TEST_SECOND_START";
// Must match the suite and name of the last test in this file, since it is passed as the child's
// filter. After a rename of only one of them the child would not run that test.
constexpr char kSecondStartTest[] = "SecondStart.RunsOwlMainAndHandsOver";
constexpr int kWaitLimitMs = 20000;

class PlainDocWin : public TFileMsgWin {
 public:
  using TFileMsgWin::TFileMsgWin;
  bool IsModified() override { return false; }
};

// Plays the running launcher inside the test process. Runtime and configuration directories are
// temporary ones, which keeps the test apart from a launcher and settings of the user.
class HandOverToLauncher : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_.isValid());
    ASSERT_TRUE(config_.isValid());
    savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    savedConfig_ = qgetenv("XDG_CONFIG_HOME");
    // Set before the application is made and before a child starts. The child gets a copy of this
    // environment, so both processes look in the same directories.
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    platform::Application::RegisterMaker(kKindPlot2D, [this](platform::Window* parent, const std::string& title) {
      auto* w = new PlainDocWin(parent, title);
      made_.push_back(w);
      return w;
    });
    app_ = std::make_unique<platform::Application>(argc_, nullptr);
    frame_ = new TPlotFrame("Kurvato");
    // TearDown deletes the frame itself; a frame that deleted itself on closing would be freed
    // twice.
    frame_->SetDeleteOnClose(false);
    frame_->Show();
  }

  void TearDown() override {
    // The window has to go while the application object still exists.
    delete frame_;
    app_.reset();
    qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    qputenv("XDG_CONFIG_HOME", savedConfig_);
  }

  // Runs the second start as its own process while this one runs the loop;
  // its exit code, or -1 when it did not end.
  int RunSecondStart(const std::string& argument) {
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kSecondStartVar, QString::fromStdString(argument));
    second.setProcessEnvironment(env);
    second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + kSecondStartTest});
    QElapsedTimer clock;
    clock.start();
    // Both calls are needed: processEvents lets this process answer the hand-over, and the short
    // wait lets QProcess notice the child's end. One long blocking wait would leave the child
    // without an answer.
    while (second.state() != QProcess::NotRunning && clock.elapsed() < kWaitLimitMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      second.waitForFinished(5);
    }
    if (second.state() != QProcess::NotRunning) {
      second.kill();
      second.waitForFinished();
      return -1;
    }
    // A crashed child counts as -1, so it cannot pass for an exit code of 0.
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
  }

  int argc_ = 0;
  QTemporaryDir runtime_;
  QTemporaryDir config_;
  QByteArray savedRuntime_;
  QByteArray savedConfig_;
  std::unique_ptr<platform::Application> app_;
  TPlotFrame* frame_ = nullptr;
  std::vector<PlainDocWin*> made_;
};

TEST_F(HandOverToLauncher, SecondStartOpensItsDocumentInTheRunningInstance) {
  // Minimised first, so the last check shows that the hand-over brings the launcher back up.
  frame_->Minimize();
  EXPECT_EQ(RunSecondStart("/home/u/my.dir/a.kv2"), 0);
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_EQ(made_[0]->Document().InitialPath(), "/home/u/my.dir/a.kv2");
  // The title is still the numbered default; the path handed over is kept apart from it as the
  // initial path.
  EXPECT_EQ(made_[0]->Title(), "sinnombre1.kv2");
  EXPECT_TRUE(made_[0]->IsVisible());
  EXPECT_FALSE(frame_->IsMinimized());
}

TEST_F(HandOverToLauncher, SecondStartWithoutArgumentsStillEndsWithZero) {
  EXPECT_EQ(RunSecondStart(""), 0);
  EXPECT_TRUE(made_.empty());
}

TEST_F(HandOverToLauncher, TooLongALineIsNotHandedOverCut) {
  const std::string longPath = "/home/u/" + std::string(300, 'd') + "/a.kv2";
  // The path has 8 + 300 + 6 = 314 bytes. An expectation that fails in the child makes its exit
  // code nonzero, so the 0 here covers the child's checks too.
  EXPECT_EQ(RunSecondStart(longPath), 0);  // the child checks its message
  EXPECT_TRUE(made_.empty());
}

// Called directly in this process: the application still runs, but with the launcher window
// destroyed nobody takes the line.
TEST_F(HandOverToLauncher, NoSecondStartOnceTheLauncherIsGone) {
  frame_->DestroyWindow();
  EXPECT_FALSE(platform::Application::HandOverToRunningInstance("/d/a.kv2", 300));
}

// The second process: runs only when the test above starts it.
TEST(SecondStart, RunsOwlMainAndHandsOver) {
  const char* argument = std::getenv(kSecondStartVar);
  if (argument == nullptr) GTEST_SKIP() << "runs as the second start of the hand-over tests";
  platform::MessageLog::Clear();
  std::string arg(argument);
  std::vector<char*> argv{const_cast<char*>("kurvato")};
  if (!arg.empty()) argv.push_back(arg.data());
  // The closing null pointer belongs to the vector but not to the count, hence size() - 1 below.
  argv.push_back(nullptr);
  EXPECT_EQ(OwlMain(static_cast<int>(argv.size()) - 1, argv.data()), 0);
  const auto messages = platform::MessageLog::Take();
  // Only a line over the limit gives a message. It is compared by its beginning (rfind at position
  // 0), so text may follow the resource string.
  if (arg.size() > static_cast<std::size_t>(platform::Application::kMaxHandOverBytes)) {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.rfind(platform::LoadString(411), 0), 0u);
  } else {
    EXPECT_TRUE(messages.empty());
  }
}

}  // namespace
