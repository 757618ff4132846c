// The key poll of long computations: the first held key press, 'S' for any
// accelerator key, upper-cased letters, 0 when nothing waits; a stop behind
// other keys is seen at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <vector>

#include "platform/KeyPoll.h"
#include "platform/Resources.h"
#include "platform/Window.h"

namespace {

const char* const kPollKeysScript = R"(
POLLKEYS ACCELERATORS
BEGIN
  VK_F2, 402, VIRTKEY
  "N", 78, VIRTKEY, CONTROL
END
)";

class PollWin : public platform::Window {
 public:
  PollWin() {
    SetDeleteOnClose(false);
    static bool loaded = false;
    if (!loaded) {
      platform::Resources::Global().AddScript("poll_keys.rc", QString::fromUtf8(kPollKeysScript));
      loaded = true;
    }
    LoadAccelerators("POLLKEYS");
  }
};

struct PollCase {
  const char* name;
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  int character;
  int expected;
};

TEST(KeyPoll, AnswersForOneHeldKey) {
  const std::vector<PollCase> cases = {
      {"lower s", Qt::Key_S, Qt::NoModifier, 's', 'S'},
      {"capital P", Qt::Key_P, Qt::ShiftModifier, 'P', 'P'},
      {"lower f", Qt::Key_F, Qt::NoModifier, 'f', 'F'},
      {"escape", Qt::Key_Escape, Qt::NoModifier, 0, 27},
      {"accelerator F2", Qt::Key_F2, Qt::NoModifier, 0, 'S'},
      {"accelerator Ctrl+N", Qt::Key_N, Qt::ControlModifier, 0x0E, 'S'},
      {"plain n is no accelerator", Qt::Key_N, Qt::NoModifier, 'n', 'N'},
      {"digit", Qt::Key_7, Qt::NoModifier, '7', '7'},
      {"n tilde stays", Qt::Key_Ntilde, Qt::NoModifier, 0xF1, 0xF1},
      {"arrow gives its key code", Qt::Key_Left, Qt::NoModifier, 0, platform::vk::kLeft},
      // F1..F11 share their codes with 'p'..'z' but are no letters: F4 is not 'S'.
      {"F4 without binding", Qt::Key_F4, Qt::NoModifier, 0, platform::vk::kF1 + 3},
      {"F1 without binding", Qt::Key_F1, Qt::NoModifier, 0, platform::vk::kF1},
  };
  PollWin win;
  for (const PollCase& c : cases) {
    win.InjectKey(platform::MakeKeyEvent(c.qtKey, c.modifiers, c.character));
    EXPECT_EQ(win.PollKey(), c.expected) << c.name;
  }
}

TEST(KeyPoll, EmptyQueueGivesZero) {
  PollWin win;
  EXPECT_EQ(win.PollKey(), 0);
}

platform::KeyEvent Letter(char ch) { return platform::MakeKeyEvent(Qt::Key_A + (ch - 'a'), Qt::NoModifier, ch); }

TEST(KeyPoll, KeysComeOutInOrderOnePerPoll) {
  PollWin win;
  for (char ch : {'p', 'q', 's'}) win.InjectKey(Letter(ch));
  EXPECT_EQ(win.PollKey(), 'P');
  EXPECT_EQ(win.PollKey(), 'Q');
  EXPECT_EQ(win.PollKey(), 'S');
  EXPECT_EQ(win.PollKey(), 0);
}

// A stop typed behind other keys is seen at once by the check deep inside a
// computation, which stops there; the polls read the keys typed before it,
// in their order, and then the stop.
TEST(KeyPoll, AStopBehindOtherKeysIsSeenAtOnceAndPolledInItsTurn) {
  const platform::KeyEvent f2 = platform::MakeKeyEvent(Qt::Key_F2);
  const platform::KeyEvent ctrlN = platform::MakeKeyEvent(Qt::Key_N, Qt::ControlModifier, 0x0E);
  struct Case {
    const char* name;
    std::vector<platform::KeyEvent> typed;
    std::vector<int> polls;  // up to the first 0
  };
  const std::vector<Case> cases = {
      {"x then s", {Letter('x'), Letter('s')}, {'X', 'S'}},
      {"two keys then s", {Letter('x'), Letter('p'), Letter('s')}, {'X', 'P', 'S'}},
      {"x then an accelerator", {Letter('x'), f2}, {'X', 'S'}},
      {"keys on both sides", {Letter('x'), ctrlN, Letter('y')}, {'X', 'S', 'Y'}},
      {"two stops", {Letter('x'), Letter('s'), Letter('y'), Letter('s')}, {'X', 'S', 'Y', 'S'}},
  };
  for (const Case& c : cases) {
    PollWin win;
    for (const platform::KeyEvent& key : c.typed) win.InjectKey(key);
    EXPECT_TRUE(win.StopKeyWaiting()) << c.name;
    std::vector<int> polls;
    while (const int k = win.PollKey()) polls.push_back(k);
    EXPECT_EQ(polls, c.polls) << c.name;
    EXPECT_FALSE(win.StopKeyWaiting()) << c.name;
  }
}

// The poll goes on letting Qt run while keys wait unread (the window paints,
// and a stop typed after them arrives).
TEST(KeyPoll, AKeyWaitingUnreadDoesNotStopThePump) {
  PollWin win;
  win.Show();
  std::vector<int> polls;
  bool waiting = false;
  win.RunAsHandler([&] {
    win.InjectKey(Letter('x'));
    QApplication::postEvent(win.Client(), new QKeyEvent(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s"));
    waiting = win.StopKeyWaiting();
    while (const int k = win.PollKey()) polls.push_back(k);
  });
  EXPECT_TRUE(waiting);
  EXPECT_EQ(polls, (std::vector<int>{'X', 'S'}));
}

TEST(KeyPoll, WithoutAcceleratorTableF2IsItsKeyCode) {
  platform::Window win;
  win.SetDeleteOnClose(false);
  win.InjectKey(platform::MakeKeyEvent(Qt::Key_F2));
  EXPECT_EQ(win.PollKey(), platform::vk::kF1 + 1);
}

// A real key event typed while a computation runs is held, not handled.
class ComputingWin : public PollWin {
 public:
  int keyDowns = 0;
  std::vector<int> polled;
  void KeyDown(const platform::KeyEvent&) override { ++keyDowns; }
  void RunComputation() { Compute(); }

 private:
  void Compute() {
    // Stands for a long computation started by a command.
    QApplication::postEvent(Client(), new QKeyEvent(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s"));
    for (int step = 0; step < 50 && polled.empty(); ++step) {
      if (int k = PollKey()) polled.push_back(k);
      QApplication::processEvents();  // never reached while the poll pumps itself
    }
  }
};

class ComputeCommandWin : public ComputingWin {
  KV_DECLARE_COMMANDS(ComputeCommandWin, ComputingWin);

 private:
  void CmCompute() { RunComputation(); }
};

KV_DEFINE_COMMANDS(ComputeCommandWin) = {
    {900, &ComputeCommandWin::CmCompute},
};

TEST(KeyPoll, KeyTypedDuringAComputationIsPolledNotHandled) {
  ComputeCommandWin win;
  win.Show();
  ASSERT_TRUE(win.Command(900));
  EXPECT_EQ(win.polled, (std::vector<int>{'S'}));
  EXPECT_EQ(win.keyDowns, 0);
}

TEST(KeyPoll, KeysLeftUnpolledAreDroppedWhenTheHandlerEnds) {
  ComputeCommandWin win;
  win.InjectKey(platform::MakeKeyEvent(Qt::Key_X, Qt::NoModifier, 'x'));
  win.InjectKey(platform::MakeKeyEvent(Qt::Key_Y, Qt::NoModifier, 'y'));
  ASSERT_TRUE(win.Command(900));  // polls the x, stops there
  EXPECT_EQ(win.polled, (std::vector<int>{'X'}));
  EXPECT_EQ(win.PollKey(), 0);
}

TEST(KeyPoll, KeyOutsideAnyHandlerGoesToKeyDown) {
  ComputingWin win;
  win.Show();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
  QApplication::sendEvent(win.Client(), &press);
  EXPECT_EQ(win.keyDowns, 1);
}

// A picture drawn in one window from another window's command (a mapping's
// range window drawn from its domain's "Nuevo"): the work stops on a stop
// typed into either window, and the commanding window's own loop still
// sees that stop afterwards.
TEST(KeyPoll, AStopTypedWhereTheWorkStartedStopsItEverywhere) {
  PollWin starter;
  PollWin drawing;
  starter.Show();
  drawing.Show();
  std::vector<int> drawingPolls;
  std::vector<int> starterPolls;
  bool waitingBefore = true;
  starter.RunAsHandler([&] {
    waitingBefore = drawing.StopKeyWaiting();
    // Typed into the commanding window while the other one draws.
    QApplication::postEvent(starter.Client(), new QKeyEvent(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s"));
    drawing.PumpEvents();  // as its poll does while it draws
    drawingPolls.push_back(drawing.PollKey());
    EXPECT_TRUE(drawing.StopKeyWaiting());
    starterPolls.push_back(starter.PollKey());
    starterPolls.push_back(starter.PollKey());
    drawingPolls.push_back(drawing.PollKey());
  });
  EXPECT_FALSE(waitingBefore);
  EXPECT_EQ(drawingPolls, (std::vector<int>{'S', 0})) << "the stop stays where it was typed, not taken";
  EXPECT_EQ(starterPolls, (std::vector<int>{'S', 0}));
}

TEST(KeyPoll, LookingForAStopTakesNothing) {
  PollWin win;
  win.InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
  EXPECT_TRUE(win.StopKeyWaiting());
  EXPECT_TRUE(win.StopKeyWaiting());
  EXPECT_EQ(win.PollKey(), 'S');
  EXPECT_FALSE(win.StopKeyWaiting());
  // Another key is no stop, and stays for the poll; a stop behind it is
  // seen, and stays for the poll after it.
  win.InjectKey(platform::MakeKeyEvent(Qt::Key_P, Qt::NoModifier, 'p'));
  EXPECT_FALSE(win.StopKeyWaiting());
  win.InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
  EXPECT_TRUE(win.StopKeyWaiting());
  EXPECT_EQ(win.PollKey(), 'P');
  EXPECT_TRUE(win.StopKeyWaiting());
  EXPECT_EQ(win.PollKey(), 'S');
  EXPECT_FALSE(win.StopKeyWaiting());
}

// A window that is not working keeps no say: its keys stop nobody else.
TEST(KeyPoll, AnIdleWindowsKeysStopNothingElsewhere) {
  PollWin idle;
  PollWin working;
  idle.InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
  int polled = -1;
  working.RunAsHandler([&] { polled = working.PollKey(); });
  EXPECT_EQ(polled, 0);
}

}  // namespace

// A key poll looks into the other windows' queues only while some queue
// holds a key: the count of held keys follows every way a key comes and goes.
TEST(KeyPoll, TheHeldKeysAreCountedOverEveryQueue) {
  using platform::InputQueue;
  const platform::KeyEvent key = platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's');
  const std::size_t before = InputQueue::KeysHeld();  // other windows' keys
  InputQueue a;
  {
    InputQueue b;
    a.PushKey(key);
    b.PushKey(key);
    b.PushKey(key);
    EXPECT_EQ(InputQueue::KeysHeld(), before + 3);
    EXPECT_TRUE(InputQueue::AnyKeyHeld());
    ASSERT_TRUE(a.TakeKey());
    EXPECT_FALSE(a.TakeKey());  // nothing left to take: nothing uncounted
    EXPECT_EQ(InputQueue::KeysHeld(), before + 2);
  }  // b goes with its two keys
  EXPECT_EQ(InputQueue::KeysHeld(), before);
  // Keys beyond the queue's bound are dropped, and not counted.
  for (std::size_t k = 0; k < InputQueue::kMaxHeld + 10; ++k) a.PushKey(key);
  EXPECT_EQ(InputQueue::KeysHeld(), before + InputQueue::kMaxHeld);
  ASSERT_TRUE(a.TakeKey());
  a.Clear();
  EXPECT_EQ(InputQueue::KeysHeld(), before);
  EXPECT_EQ(InputQueue::AnyKeyHeld(), before != 0);
}
