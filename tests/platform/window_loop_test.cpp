// Loops inside handlers: they read the mouse through the pump, other commands
// of the window are refused meanwhile, and closing waits for the loop's end.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "platform/FrameWindow.h"

namespace {

constexpr int kCmDrag = 700;
constexpr int kCmOther = 701;
constexpr int kCmCloseInLoop = 702;
constexpr int kLoopWaitMs = 20;
constexpr int kLoopMaxRounds = 100;

class LoopWin : public platform::FrameWindow {
  KV_DECLARE_COMMANDS(LoopWin, platform::FrameWindow);

 public:
  LoopWin() { SetDeleteOnClose(false); }

  std::vector<std::string> log;
  std::vector<platform::MouseEvent> seen;
  bool canClose = true;
  int closeQuestions = 0;
  int destroys = 0;
  // Input to post from inside the loop, before it starts reading.
  std::vector<QEvent*> toPost;

  bool CanClose() override {
    ++closeQuestions;
    log.push_back("canclose");
    return canClose;
  }
  void Destroy() override { ++destroys; }
  void MouseDown(const platform::MouseEvent& /*e*/) override {
    log.push_back("down");
    DragLoop();
  }
  void MouseMove(const platform::MouseEvent&) override { log.push_back("move-handler"); }
  void MouseUp(const platform::MouseEvent&) override { log.push_back("up-handler"); }

  // Reads mouse events until the left button comes up, as a drag does.
  void DragLoop() {
    for (QEvent* e : toPost) QApplication::postEvent(Client(), e);
    toPost.clear();
    for (int round = 0; round < kLoopMaxRounds; ++round) {
      std::optional<platform::MouseEvent> e = WaitMouseEvent(kLoopWaitMs);
      if (!e) continue;
      seen.push_back(*e);
      if (e->kind == platform::MouseEvent::Kind::Up) break;
    }
    log.push_back("loop-end");
  }

 private:
  void CmDrag() {
    log.push_back("drag");
    DragLoop();
  }
  void CmOther() { log.push_back("other"); }
  void CmCloseInLoop() {
    log.push_back("close-asked");
    EXPECT_FALSE(Close());  // noted, not done: this handler still runs
    EXPECT_FALSE(IsDestroyed());
    DragLoop();
  }
};

KV_DEFINE_COMMANDS(LoopWin) = {
    {kCmDrag, &LoopWin::CmDrag},
    {kCmOther, &LoopWin::CmOther},
    {kCmCloseInLoop, &LoopWin::CmCloseInLoop},
};

QMouseEvent* MouseAt(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
  return new QMouseEvent(type, QPointF(p), QPointF(p), button, held, Qt::NoModifier);
}

platform::MouseEvent Up(int x, int y) {
  platform::MouseEvent e;
  e.kind = platform::MouseEvent::Kind::Up;
  e.button = platform::MouseButton::Left;
  e.x = x;
  e.y = y;
  return e;
}

TEST(WindowLoop, DragLoopReadsTheMouseUntilTheButtonComesUp) {
  LoopWin win;
  win.SetClientSize(200, 150);
  win.Show();
  win.toPost = {MouseAt(QEvent::MouseMove, {10, 20}, Qt::NoButton, Qt::LeftButton),
                MouseAt(QEvent::MouseMove, {-5, 30}, Qt::NoButton, Qt::LeftButton),
                MouseAt(QEvent::MouseButtonRelease, {40, 50}, Qt::LeftButton, Qt::NoButton)};
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::ShiftModifier);
  QApplication::sendEvent(win.Client(), &press);

  // Consecutive moves merge into the latest; the handlers never saw them.
  ASSERT_EQ(win.seen.size(), 2u);
  EXPECT_EQ(win.seen[0].kind, platform::MouseEvent::Kind::Move);
  EXPECT_EQ(win.seen[0].x, -5);
  EXPECT_EQ(win.seen[0].y, 30);
  EXPECT_EQ(win.seen[1].kind, platform::MouseEvent::Kind::Up);
  EXPECT_EQ(win.seen[1].button, platform::MouseButton::Left);
  EXPECT_EQ(win.seen[1].x, 40);
  EXPECT_EQ(win.log, (std::vector<std::string>{"down", "loop-end"}));
}

TEST(WindowLoop, InjectedMouseEventsFeedTheLoop) {
  LoopWin win;
  win.InjectMouse(Up(7, 8));
  EXPECT_TRUE(win.Command(kCmDrag));
  ASSERT_EQ(win.seen.size(), 1u);
  EXPECT_EQ(win.seen[0].x, 7);
}

TEST(WindowLoop, WaitMouseEventTimesOutWithNothing) {
  LoopWin win;
  EXPECT_FALSE(win.WaitMouseEvent(kLoopWaitMs).has_value());
  EXPECT_FALSE(win.PeekMouseEvent().has_value());
}

TEST(WindowLoop, OtherCommandsOfTheWindowAreRefusedWhileALoopRuns) {
  LoopWin win;
  win.AssignMenu("PLOTMENU");  // any menu: the command comes as a queued call
  win.Show();
  win.toPost = {MouseAt(QEvent::MouseButtonRelease, {1, 1}, Qt::LeftButton, Qt::NoButton)};
  // A menu choice and a programmatic command arrive while the loop runs.
  QMetaObject::invokeMethod(
      qApp, [&win] { EXPECT_FALSE(win.MenuCommand(kCmOther)); }, Qt::QueuedConnection);
  QMetaObject::invokeMethod(
      qApp, [&win] { EXPECT_FALSE(win.Command(kCmOther)); }, Qt::QueuedConnection);
  EXPECT_TRUE(win.Command(kCmDrag));
  EXPECT_EQ(win.log, (std::vector<std::string>{"drag", "loop-end"}));
  EXPECT_TRUE(win.Command(kCmOther));  // after the loop it runs again
}

TEST(WindowLoop, CloseDuringALoopWaitsForItsEnd) {
  LoopWin win;
  win.Show();
  win.toPost = {MouseAt(QEvent::MouseButtonRelease, {1, 1}, Qt::LeftButton, Qt::NoButton)};
  // The window manager's close button, pressed while the loop runs.
  QMetaObject::invokeMethod(
      qApp,
      [&win] {
        win.Widget()->close();
        EXPECT_FALSE(win.IsDestroyed());
        EXPECT_TRUE(win.ClosePending());
      },
      Qt::QueuedConnection);
  EXPECT_TRUE(win.Command(kCmDrag));
  EXPECT_EQ(win.closeQuestions, 0);
  EXPECT_FALSE(win.IsDestroyed());
  QApplication::processEvents();
  EXPECT_EQ(win.log, (std::vector<std::string>{"drag", "loop-end", "canclose"}));
  EXPECT_TRUE(win.IsDestroyed());
  EXPECT_EQ(win.destroys, 1);
}

TEST(WindowLoop, CloseFromTheHandlerItselfWaitsToo) {
  LoopWin win;
  win.Show();
  win.InjectMouse(Up(0, 0));
  EXPECT_TRUE(win.Command(kCmCloseInLoop));
  QApplication::processEvents();
  EXPECT_EQ(win.log, (std::vector<std::string>{"close-asked", "loop-end", "canclose"}));
  EXPECT_TRUE(win.IsDestroyed());
}

TEST(WindowLoop, InputForOtherWindowsIsDroppedWhileALoopRuns) {
  LoopWin win;
  LoopWin other;
  win.Show();
  other.Show();
  // The press for the other window is posted first, so the loop sees it go by.
  QApplication::postEvent(other.Client(), MouseAt(QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton));
  win.toPost = {MouseAt(QEvent::MouseButtonRelease, {1, 1}, Qt::LeftButton, Qt::NoButton)};
  EXPECT_TRUE(win.Command(kCmDrag));
  EXPECT_EQ(win.seen.size(), 1u);
  QApplication::processEvents();
  EXPECT_TRUE(other.log.empty());
}

}  // namespace
