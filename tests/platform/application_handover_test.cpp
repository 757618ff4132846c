// The single-instance hand-over: a second start sends its command line to the
// running instance and learns that it was handled; with no instance running
// the send fails at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"

namespace {

// Passed where no instance is expected to answer, so a sender that waited out its whole timeout
// would still hold the test up only briefly.
constexpr int kShortTimeoutMs = 300;
// Bounds the event loop in SendFromSecondStart, so a sender that never reports a result ends the
// loop instead of spinning in it forever.
constexpr int kWaitLimitMs = 5000;

// Points XDG_RUNTIME_DIR at a fresh temporary directory for each test, so the socket path falls
// inside it and neither a real running instance nor another test can answer. The directory must be
// in place before anything asks for HandOverSocketPath.
class HandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtimeDir_.isValid());
    saved_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toLocal8Bit());
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved_); }

  // Runs the second start on its own thread while this one runs the loop.
  bool SendFromSecondStart(const std::string& line) {
    // -1 means the sender is still busy, 0 that nobody took the line, 1 that it was handled. It is
    // atomic because the sender's thread writes it while this thread polls it.
    std::atomic<int> result{-1};
    std::thread second([&] { result = platform::Application::HandOverToRunningInstance(line) ? 1 : 0; });
    QElapsedTimer clock;
    clock.start();
    while (result < 0 && clock.elapsed() < kWaitLimitMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
    // The thread refers to locals of this function, so it has to end before they go out of scope,
    // even when the loop above gave up at its limit.
    second.join();
    return result == 1;
  }

  // A sender that writes raw bytes and leaves without waiting.
  static void SendRawAndLeave(const std::string& bytes) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = platform::Application::HandOverSocketPath();
    // The address was zero-initialised, which supplies the terminating zero after the copied
    // bytes; the path therefore has to be shorter than sun_path.
    std::memcpy(addr.sun_path, path.data(), path.size());
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    if (!bytes.empty()) {
      // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE would
      // end the whole test program.
      ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    ::close(fd);
    // The descriptor is already closed here. These 50 ms of event handling give the listener time
    // to meet the broken connection before the next sender arrives.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 50) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  QTemporaryDir runtimeDir_;
  QByteArray saved_;
};

TEST_F(HandOverTest, NoRunningInstanceMeansNoHandOver) {
  EXPECT_FALSE(platform::Application::HandOverToRunningInstance("a.kv2", kShortTimeoutMs));
}

TEST_F(HandOverTest, LineReachesTheRunningInstanceBeforeTheSenderEnds) {
  int argc = 0;
  platform::Application app(argc, nullptr);
  std::vector<std::string> received;
  ASSERT_TRUE(app.ListenForHandOver([&](const std::string& line) { received.push_back(line); }));
  // rfind with position 0 can match only at the start, so this checks that the socket path begins
  // with the temporary directory.
  EXPECT_EQ(platform::Application::HandOverSocketPath().rfind(runtimeDir_.path().toStdString(), 0), 0u);

  EXPECT_TRUE(SendFromSecondStart("/home/u/a.kv2"));
  EXPECT_TRUE(SendFromSecondStart(""));  // no arguments: an empty line still goes over
  EXPECT_EQ(received, (std::vector<std::string>{"/home/u/a.kv2", ""}));
}

TEST_F(HandOverTest, LongLineIsCutToTheLimit) {
  int argc = 0;
  platform::Application app(argc, nullptr);
  std::string got;
  ASSERT_TRUE(app.ListenForHandOver([&](const std::string& line) { got = line; }));
  // The line must be longer than kMaxHandOverBytes for the cut to show. The sender still gets a
  // success: cutting is not a failure.
  EXPECT_TRUE(SendFromSecondStart(std::string(1000, 'x')));
  EXPECT_EQ(got, std::string(platform::Application::kMaxHandOverBytes, 'x'));
}

TEST_F(HandOverTest, StaleSocketOfAnEndedInstanceIsReplaced) {
  // What an instance that crashed leaves behind: the socket's file, nobody listening.
  QFile leftover(QString::fromStdString(platform::Application::HandOverSocketPath()));
  // A plain file at the socket's path is enough to stand in the way: connecting to it fails, and
  // listening works only once it has been replaced.
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.close();
  EXPECT_FALSE(platform::Application::HandOverToRunningInstance("a.kv2", kShortTimeoutMs));
  int argc = 0;
  platform::Application second(argc, nullptr);
  std::string got;
  ASSERT_TRUE(second.ListenForHandOver([&](const std::string& line) { got = line; }));
  EXPECT_TRUE(SendFromSecondStart("b.kv3"));
  EXPECT_EQ(got, "b.kv3");
}

TEST_F(HandOverTest, SocketIsPrivateToTheUserAndGoesWithTheInstance) {
  int argc = 0;
  const std::string path = platform::Application::HandOverSocketPath();
  {
    // The inner block ends the instance's life before the second stat, which expects its
    // destructor to have removed the socket file.
    platform::Application app(argc, nullptr);
    ASSERT_TRUE(app.ListenForHandOver([](const std::string&) {}));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & (S_IRWXG | S_IRWXO), 0u);
  }
  struct stat st {};
  EXPECT_NE(::stat(path.c_str(), &st), 0);
  EXPECT_FALSE(platform::Application::HandOverToRunningInstance("a.kv2", kShortTimeoutMs));
}

TEST_F(HandOverTest, BrokenSendersDoNotStopTheNextOne) {
  int argc = 0;
  platform::Application app(argc, nullptr);
  std::vector<std::string> received;
  ASSERT_TRUE(app.ListenForHandOver([&](const std::string& line) { received.push_back(line); }));
  SendRawAndLeave("");  // connects and leaves
  // The length 4 is given explicitly because the data holds a zero byte, at which a plain C string
  // would end. The literal is split so that the hex escape does not swallow the letters after it.
  // The leading bytes 05 00 announce five bytes, and only two follow.
  SendRawAndLeave(
      std::string("\x05"
                  "\x00"
                  "ab",
                  4));  // leaves mid-line
  SendRawAndLeave(
      std::string("\xff"
                  "\xff"
                  "xyz",
                  5));  // claims more than a line may hold
  EXPECT_TRUE(SendFromSecondStart("c.kv2"));
  // Neither fragment may reach the callback, not even as an empty or shortened line.
  EXPECT_EQ(received, (std::vector<std::string>{"c.kv2"}));
}

}  // namespace
