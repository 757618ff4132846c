// A window shown from a modal dialog (the help) under a real X server and
// window manager, which draw the frames the offscreen platform has not: the
// first time it shows, its whole frame, title bar included, stands on the
// screen and clear of the dialog's buttons, wherever the dialog stands.
// The runner (run-under-window-manager) starts the server and the manager.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "window_manager.h"

namespace {

using kvtest::Framed;
using kvtest::RunUntil;

// Its frame as the window manager drew it.
QRect FrameOf(const QWidget& w) { return w.windowHandle()->frameGeometry(); }

struct Case {
  const char* name;
  // Where the dialog's frame is moved, as parts of the room the screen
  // leaves around it (0: its left or top edge on the screen's, 1: its right
  // or bottom edge on the screen's); none: left where it opens.
  bool moved;
  double across = 0;
  double down = 0;
};

// What the help's frame and the dialog's buttons were, once framed.
struct Seen {
  QRect area;
  QRect dialog;
  QRect help;
  std::vector<QRect> buttons;
  std::string failure;
};

class HelpUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    platform::SetTestMode(false);
    owner_.SetDeleteOnClose(false);
    // In the middle of the screen: a dialog opening over it leaves no room
    // beside it for the help.
    owner_.MoveWindow(400, 100, 800, 800);
    owner_.Show();
    ASSERT_TRUE(RunUntil([&] { return Framed(*owner_.Widget()); })) << "no window manager framed a window";
  }
  void TearDown() override { platform::ResetTestMode(); }

  // Opens an equation dialog over the owner, moves it as `c` says, then
  // shows a help never shown before from inside it.
  Seen ShowHelpFrom(const Case& c) {
    platform::Window help(&owner_);
    help.SetDeleteOnClose(false);
    help.SetStyle(platform::Window::Style::Tool);
    help.Create();
    // Where the program's text windows ask to stand.
    help.MoveWindow(400, 60, 800, 520);
    platform::Dialog dialog(owner_.Widget(), "EQUA201");
    Seen seen;
    QTimer::singleShot(0, [&] {
      QDialog* d = dialog.Widget();
      if (!RunUntil([&] { return Framed(*d); })) seen.failure = "the dialog was not framed";
      seen.area = d->screen()->availableGeometry();
      if (c.moved) {
        const QSize size = FrameOf(*d).size();
        const QPoint to(seen.area.left() + int(c.across * (seen.area.width() - size.width())),
                        seen.area.top() + int(c.down * (seen.area.height() - size.height())));
        d->windowHandle()->setFramePosition(to);
        if (!RunUntil([&] { return FrameOf(*d).topLeft() == to; })) seen.failure = "the dialog did not move";
      }
      seen.dialog = FrameOf(*d);
      help.Show();
      if (!RunUntil([&] { return Framed(*help.Widget()); })) seen.failure = "the help was not framed";
      seen.help = FrameOf(*help.Widget());
      for (const QAbstractButton* b : d->findChildren<QAbstractButton*>())
        if (b->isVisible()) seen.buttons.emplace_back(b->mapToGlobal(QPoint(0, 0)), b->size());
      dialog.EndDialog(platform::Dialog::kIdCancel);
    });
    // A guard ends a dialog that something kept open.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { dialog.EndDialog(-99); });
    guard.start(30000);
    EXPECT_EQ(dialog.Execute(), platform::Dialog::kIdCancel) << c.name;
    return seen;
  }

  platform::Window owner_;
};

TEST_F(HelpUnderWindowManager, TheFirstHelpStandsOnTheScreenClearOfTheDialogsButtons) {
  // First the places users met the fault at: the first help of a run, over
  // the dialog where the program opens it (no room beside it: the help
  // stands below its buttons) and where it opens over a window in the
  // middle of the screen (the help stands at the screen's top).
  const Case cases[] = {
      {"where the program opens it", true, 0.45, 0.4},
      {"where it opens", false},
      {"top left", true, 0, 0},
      {"top right", true, 1, 0},
      {"bottom left", true, 0, 1},
      {"bottom right", true, 1, 1},
      {"top middle", true, 0.5, 0},
      {"bottom middle", true, 0.5, 1},
      {"left middle", true, 0, 0.5},
  };
  for (const Case& c : cases) {
    const Seen seen = ShowHelpFrom(c);
    ASSERT_TRUE(seen.failure.empty()) << c.name << ": " << seen.failure;
    const auto at = [](const QRect& r) {
      return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
             std::to_string(r.height());
    };
    EXPECT_TRUE(seen.area.contains(seen.help))
        << c.name << ": the help's frame " << at(seen.help) << " leaves the screen " << at(seen.area);
    ASSERT_FALSE(seen.buttons.empty()) << c.name;
    for (const QRect& b : seen.buttons)
      EXPECT_FALSE(seen.help.intersects(b))
          << c.name << ": the help's frame " << at(seen.help) << " covers the button at " << at(b) << " of the dialog "
          << at(seen.dialog);
  }
}

}  // namespace
