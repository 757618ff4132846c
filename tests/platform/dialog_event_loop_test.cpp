// The real modal path (no script): Execute runs Qt's event loop and ends
// on the clicks, keys and close requests a user makes.
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

#include "dialog_test_support.h"

#include <gtest/gtest.h>
#include <QCloseEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <vector>

namespace {

using platform::Dialog;

class RealLoop : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetTestMode(false); }
  void TearDown() override { platform::ResetTestMode(); }

  // Runs `user` once the dialog's loop runs; a guard ends a stuck dialog.
  static int RunWithUser(Dialog& dlg, std::function<void(QDialog*)> user) {
    QTimer::singleShot(0, [&dlg, user] {
      if (dlg.Widget() != nullptr) user(dlg.Widget());
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&dlg] { dlg.EndDialog(-99); });
    guard.start(5000);
    return dlg.Execute();
  }
};

QPushButton* ButtonLabelled(QDialog* w, const QString& text) {
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

class CountingDlg : public Dialog {
 public:
  explicit CountingDlg(std::string templ) : Dialog(nullptr, std::move(templ)) {}
  int canCloseCalls = 0;
  bool refuse = false;

 protected:
  bool CanClose() override {
    ++canCloseCalls;
    return !refuse;
  }
  void Command(int id) override {
    if (id == 88) EndDialog(kIdYes);
    if (id == 89) EndDialog(kIdNo);
  }
};

TEST_F(RealLoop, ClickingOkAsksCanCloseAndEndsWithOne) {
  CountingDlg dlg("ONEINPUT");
  EXPECT_EQ(RunWithUser(dlg, [](QDialog* w) { ButtonLabelled(w, "ok")->click(); }), Dialog::kIdOk);
  EXPECT_EQ(dlg.canCloseCalls, 1);
  EXPECT_FALSE(dlg.IsCreated());
}

TEST_F(RealLoop, RefusedOkKeepsTheLoopRunningUntilCancel) {
  CountingDlg dlg("ONEINPUT");
  dlg.refuse = true;
  EXPECT_EQ(RunWithUser(dlg,
                        [](QDialog* w) {
                          ButtonLabelled(w, "ok")->click();
                          QTimer::singleShot(0, w, [w] { ButtonLabelled(w, "cancelar")->click(); });
                        }),
            Dialog::kIdCancel);
  EXPECT_EQ(dlg.canCloseCalls, 1);
}

TEST_F(RealLoop, EscapeAndCloseBoxEndWithTwo) {
  {
    CountingDlg dlg("YNMBOX");
    EXPECT_EQ(RunWithUser(dlg,
                          [](QDialog* w) {
                            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                            QCoreApplication::sendEvent(w, &esc);
                          }),
              Dialog::kIdCancel);
    EXPECT_EQ(dlg.canCloseCalls, 0);
  }
  {
    CountingDlg dlg("YNMBOX");
    EXPECT_EQ(RunWithUser(dlg, [](QDialog* w) { w->close(); }), Dialog::kIdCancel);
  }
}

// A window the dialog shows (a colour table, a help text) is the dialog's
// transient child while it runs, so the dialog's modality lets it take
// input; shown again afterwards it stands by its owner.
TEST_F(RealLoop, AWindowTheDialogShowsTakesInputWhileItRuns) {
  platform::Window owner;
  owner.SetDeleteOnClose(false);
  owner.Show();
  platform::Window palette(&owner);
  palette.SetDeleteOnClose(false);
  palette.SetStyle(platform::Window::Style::Tool);
  palette.Create();
  CountingDlg dlg("ONEINPUT");
  QWindow* seenParent = nullptr;
  QWindow* dialogWindow = nullptr;
  RunWithUser(dlg, [&](QDialog* w) {
    palette.Show();
    dialogWindow = w->windowHandle();
    seenParent = palette.Widget()->windowHandle()->transientParent();
    ButtonLabelled(w, "cancelar")->click();
  });
  ASSERT_NE(dialogWindow, nullptr);
  EXPECT_EQ(seenParent, dialogWindow);
  palette.Hide();
  palette.Show();
  EXPECT_EQ(palette.Widget()->windowHandle()->transientParent(), owner.Widget()->windowHandle());
}

// A window that counts the clicks it takes and the times it paints.
class CountingWin : public platform::Window {
 public:
  using platform::Window::Window;
  int clicks = 0;
  int paints = 0;
  std::function<void()> onClick;

 protected:
  void MouseDown(const platform::MouseEvent&) override {
    ++clicks;
    if (onClick) onClick();
  }
  void Paint(platform::Dc&) override { ++paints; }
};

void Click(platform::Window& w) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w.Client(), &press);
}

// A dialog opened by a handler runs inside it: the window the dialog shows
// (a colour button's colour table) still takes clicks and paints, while
// the other windows wait for the handler to end.
TEST_F(RealLoop, TheWindowADialogShowsServesItInsideTheHandlerThatOpenedIt) {
  CountingWin owner;
  owner.SetDeleteOnClose(false);
  owner.Show();
  CountingWin palette(&owner);
  palette.SetDeleteOnClose(false);
  palette.SetStyle(platform::Window::Style::Tool);
  palette.Create();
  CountingWin other;
  other.SetDeleteOnClose(false);
  other.Show();
  QApplication::processEvents();
  CountingDlg dlg("ONEINPUT");
  int paintsBefore = 0;
  owner.onClick = [&] {
    RunWithUser(dlg, [&](QDialog* w) {
      palette.Show();
      paintsBefore = palette.paints;
      Click(palette);
      Click(other);
      palette.Invalidate();
      QApplication::processEvents();
      ButtonLabelled(w, "cancelar")->click();
    });
  };
  Click(owner);
  EXPECT_EQ(palette.clicks, 1);
  EXPECT_GT(palette.paints, paintsBefore);
  EXPECT_EQ(other.clicks, 0);
}

// A window whose close box hides it, as the help, notebook and colour
// windows do: at once when it may, else once the handlers have returned.
class HidingWin : public CountingWin {
 public:
  using CountingWin::CountingWin;
  int closeRequests = 0;

 protected:
  void CloseRequested() override {
    ++closeRequests;
    if (CloseBoxMayActNow())
      Hide();
    else
      RequestCloseAfterHandlers();
  }
};

void PressCloseBox(platform::Window& w) {
  QCloseEvent close;
  QApplication::sendEvent(w.Widget(), &close);
}

// The help a dialog opens stands beside it, not over its buttons, and its
// close box hides it while the dialog runs; a window the dialog does not
// use hides once the handler that runs the dialog has returned.
TEST_F(RealLoop, TheCloseBoxOfAWindowTheDialogShowsActsWhileItRuns) {
  CountingWin owner;
  owner.SetDeleteOnClose(false);
  owner.Show();
  HidingWin help(&owner);
  help.SetDeleteOnClose(false);
  help.SetStyle(platform::Window::Style::Tool);
  help.Create();
  HidingWin notebook(&owner);
  notebook.SetDeleteOnClose(false);
  notebook.Show();
  QApplication::processEvents();
  CountingDlg dlg("ONEINPUT");
  bool helpShownBeside = false;
  bool helpHiddenAtOnce = false;
  bool notebookStillShown = false;
  owner.onClick = [&] {
    RunWithUser(dlg, [&](QDialog* w) {
      // Where the help would cover the dialog.
      help.MoveWindow(w->frameGeometry().x() + 10, w->frameGeometry().y() + 10, 200, 150);
      help.Show();
      helpShownBeside = !help.Widget()->frameGeometry().intersects(w->frameGeometry());
      PressCloseBox(help);
      helpHiddenAtOnce = !help.IsVisible();
      PressCloseBox(notebook);
      notebookStillShown = notebook.IsVisible();
      ButtonLabelled(w, "cancelar")->click();
    });
  };
  Click(owner);
  EXPECT_TRUE(helpShownBeside);
  EXPECT_TRUE(helpHiddenAtOnce);
  EXPECT_TRUE(notebookStillShown);
  EXPECT_EQ(help.closeRequests, 1);
  QApplication::processEvents();
  EXPECT_FALSE(notebook.IsVisible());
  EXPECT_EQ(notebook.closeRequests, 2);
}

// Where a window is as it shows: a window manager keeps a window where it
// first shows it, and a move just after may be lost.
class ShownAt : public QObject {
 public:
  QRect frame;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show) frame = static_cast<QWidget*>(object)->frameGeometry();
    return false;
  }
};

// A help too large to stand beside the dialog stands, from its first
// showing, where it hides none of the dialog's buttons.
TEST_F(RealLoop, AHelpWithNoRoomBesideTheDialogHidesNoneOfItsButtons) {
  platform::Window owner;
  owner.SetDeleteOnClose(false);
  owner.Show();
  platform::Window help(&owner);
  help.SetDeleteOnClose(false);
  help.SetStyle(platform::Window::Style::Tool);
  help.Create();
  ShownAt shownAt;
  help.Widget()->installEventFilter(&shownAt);
  CountingDlg dlg("ONEINPUT");
  QRect area;
  QRect helpFrame;
  std::vector<QRect> buttons;
  RunWithUser(dlg, [&](QDialog* w) {
    area = w->screen()->availableGeometry();
    const QRect d = w->frameGeometry();
    // Over the dialog, and wider and taller than the room on any side of it.
    help.MoveWindow(d.x(), d.y(), area.width() * 3 / 4, area.height() * 3 / 4);
    help.Show();
    helpFrame = help.Widget()->frameGeometry();
    for (const QPushButton* b : w->findChildren<QPushButton*>())
      buttons.emplace_back(b->mapToGlobal(QPoint(0, 0)), b->size());
    ButtonLabelled(w, "cancelar")->click();
  });
  ASSERT_FALSE(buttons.empty());
  EXPECT_TRUE(area.contains(helpFrame));
  for (const QRect& b : buttons) EXPECT_FALSE(helpFrame.intersects(b)) << b.x() << "," << b.y();
  // As it showed it stood there already (give or take its border, known
  // only once it shows).
  EXPECT_LE((shownAt.frame.topLeft() - helpFrame.topLeft()).manhattanLength(), 20) << "placed only after it showed";
}

TEST_F(RealLoop, OtherButtonsReachCommand) {
  CountingDlg dlg("YNMBOX");
  EXPECT_EQ(RunWithUser(dlg, [](QDialog* w) { ButtonLabelled(w, "&si")->click(); }), Dialog::kIdYes);
}

// A message box answers the bare letter its button underlines ("&no")
// while a button has the focus, as the desktop's dialogs do.
TEST_F(RealLoop, ABareLetterAnswersAMessageBox) {
  CountingDlg dlg("YNMBOX");
  EXPECT_EQ(RunWithUser(dlg,
                        [](QDialog* w) {
                          QPushButton* yes = ButtonLabelled(w, "&si");
                          yes->setFocus();
                          QKeyEvent n(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
                          QCoreApplication::sendEvent(yes, &n);
                        }),
            Dialog::kIdNo);
}

}  // namespace
