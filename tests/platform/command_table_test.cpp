// Command tables: most-derived table first, then the bases; enablers reach
// the menu items; accelerators run commands through the same tables.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/FrameWindow.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace {

// The ids that the menu script also uses must stay equal to the plain numbers written there,
// because the raw string cannot refer to these constants.
constexpr int kCmBaseOnly = 501;
constexpr int kCmOverridden = 502;
constexpr int kCmDerivedOnly = 503;
constexpr int kCmRangeFirst = 510;
constexpr int kCmRangeLast = 514;
constexpr int kCmToggle = 520;
constexpr int kCmGreyed = 521;
// This id has a menu item but no entry in either window's table, which is the case for greying an
// item without a handler.
constexpr int kCmUnhandled = 522;
constexpr int kCmUnknown = 999;

// This is a raw string, so \t stays as a backslash and a letter here; the resource script reader
// turns it into the real tab that the menu test expects. The menu and the accelerators share one
// name, and F5 and Ctrl+G point at commands 503 and 521.
const char* const kTestMenuScript = R"(
TESTMENU MENU
BEGIN
  POPUP "&Uno"
  BEGIN
    MENUITEM "&Base", 501
    MENUITEM "&Derivada\tF5", 503
    MENUITEM SEPARATOR
    MENUITEM "&Cambiar", 520
    MENUITEM "&Gris", 521
    MENUITEM "&Nada", 522
  END
  POPUP "&Dos"
  BEGIN
    MENUITEM "&Otra", 502
  END
END

TESTMENU ACCELERATORS
BEGIN
  VK_F5, 503, VIRTKEY
  "G", 521, VIRTKEY, CONTROL
END
)";

// The script is added once per process, since the resources are global. A failed ASSERT returns
// only from this function, not from the calling test, and leaves the flag false so that the next
// caller tries again.
void LoadTestResources() {
  static bool loaded = false;
  if (loaded) return;
  const std::vector<std::string> errors =
      platform::Resources::Global().AddScript("test_menu.rc", QString::fromUtf8(kTestMenuScript));
  ASSERT_TRUE(errors.empty()) << errors.front();
  loaded = true;
}

// Handlers log which class ran and for which id, so a test can tell whose table was used. The two
// enablers only read the public flags, which lets a test change the state without running a
// command.
class BaseWin : public platform::FrameWindow {
  KV_DECLARE_COMMANDS(BaseWin, platform::FrameWindow);

 public:
  // The tests keep their windows as local variables or fixture members, so closing one must not
  // delete it.
  BaseWin() { SetDeleteOnClose(false); }
  std::vector<std::string> log;
  bool toggled = false;
  bool greyedAllowed = false;

 protected:
  void CmBaseOnly() { log.push_back("base:501"); }
  void CmOverridden() { log.push_back("base:502"); }
  void CmToggle() { toggled = !toggled; }
  void CeToggle(platform::CommandEnabler& ce) { ce.SetCheck(toggled); }
  void CmGreyed() { log.push_back("base:521"); }
  void CeGreyed(platform::CommandEnabler& ce) { ce.Enable(greyedAllowed); }
};

// An entry holds the id, the handler and, optionally, an enabler. Ids 501 and 502 have none, so
// their items are enabled simply because a handler exists.
KV_DEFINE_COMMANDS(BaseWin) = {
    {kCmBaseOnly, &BaseWin::CmBaseOnly},
    {kCmOverridden, &BaseWin::CmOverridden},
    {kCmToggle, &BaseWin::CmToggle, &BaseWin::CeToggle},
    {kCmGreyed, &BaseWin::CmGreyed, &BaseWin::CeGreyed},
};

// CmOverridden is not virtual: it hides the base's method. Which one runs for 502 depends on the
// table searched first, not on C++ overriding.
class DerivedWin : public BaseWin {
  KV_DECLARE_COMMANDS(DerivedWin, BaseWin);

 public:
  std::vector<int> rangeIds;

 private:
  void CmOverridden() { log.push_back("derived:502"); }
  void CmDerivedOnly() { log.push_back("derived:503"); }
  void CmRange(int id) { rangeIds.push_back(id); }
};

// The range entry covers several ids with one handler, which takes the id as its argument to tell
// them apart.
KV_DEFINE_COMMANDS(DerivedWin) = {
    {kCmOverridden, &DerivedWin::CmOverridden},
    {kCmDerivedOnly, &DerivedWin::CmDerivedOnly},
    {platform::CommandRange{kCmRangeFirst, kCmRangeLast}, &DerivedWin::CmRange},
};

// A class without a table of its own uses its base's.
class PlainWin : public DerivedWin {};

// PlainWin starts the search in DerivedWin's table. There 502 is found before BaseWin's entry for
// the same id, while 501 is missing and is taken from BaseWin.
TEST(CommandTable, DerivedTableFirstThenBase) {
  PlainWin win;
  EXPECT_TRUE(win.Command(kCmOverridden));
  EXPECT_TRUE(win.Command(kCmBaseOnly));
  EXPECT_TRUE(win.Command(kCmDerivedOnly));
  EXPECT_EQ(win.log, (std::vector<std::string>{"derived:502", "base:501", "derived:503"}));
}

TEST(CommandTable, BaseClassAloneKeepsItsOwnHandlers) {
  BaseWin win;
  EXPECT_TRUE(win.Command(kCmOverridden));
  EXPECT_FALSE(win.Command(kCmDerivedOnly));
  EXPECT_EQ(win.log, (std::vector<std::string>{"base:502"}));
}

TEST(CommandTable, UnknownIdIsIgnored) {
  DerivedWin win;
  EXPECT_FALSE(win.Command(kCmUnknown));
  EXPECT_FALSE(win.HasCommand(kCmUnknown));
  EXPECT_TRUE(win.log.empty());
}

// Both ends of the range belong to it: 510 and 514 reach the handler, while 515 does not.
TEST(CommandTable, RangeHandlerGetsTheId) {
  DerivedWin win;
  for (int id : {kCmRangeFirst, kCmRangeLast, kCmRangeLast + 1}) win.Command(id);
  EXPECT_EQ(win.rangeIds, (std::vector<int>{kCmRangeFirst, kCmRangeLast}));
}

// Neither test class lists this id, so the search must go on to the FrameWindow base.
TEST(CommandTable, FrameExitCommandClosesTheFrame) {
  DerivedWin win;
  win.Show();
  EXPECT_TRUE(win.Command(platform::kCmExit));
  QApplication::processEvents();  // the close waits until the command has returned
  EXPECT_TRUE(win.IsDestroyed());
}

// Each test gets a fresh window with menu and accelerators assigned but not yet shown. Log, flags
// and check marks therefore start clean, while the loaded script is shared.
class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadTestResources();
    ASSERT_TRUE(win.AssignMenu("TESTMENU"));
    ASSERT_TRUE(win.LoadAccelerators("TESTMENU"));
  }
  DerivedWin win;
};

TEST_F(MenuFixture, MenuKeepsTextsMnemonicsAndKeyHints) {
  ASSERT_EQ(win.Menu()->PopupCount(), 2);
  EXPECT_EQ(win.Menu()->Popup(0)->title(), "&Uno");
  ASSERT_NE(win.Menu()->Action(kCmDerivedOnly), nullptr);
  EXPECT_EQ(win.Menu()->Action(kCmDerivedOnly)->text(), "&Derivada\tF5");
}

TEST_F(MenuFixture, EnablersSetEnabledAndCheckedStateOfItems) {
  // Item 521 is grey because its enabler says so, 522 because nothing handles it, and 501 is
  // enabled because it has a handler and no enabler to object.
  win.UpdateCommandStates();
  EXPECT_FALSE(win.IsMenuItemEnabled(kCmGreyed));
  EXPECT_FALSE(win.IsMenuItemChecked(kCmToggle));
  EXPECT_FALSE(win.IsMenuItemEnabled(kCmUnhandled));  // no handler anywhere
  EXPECT_TRUE(win.IsMenuItemEnabled(kCmBaseOnly));

  win.greyedAllowed = true;
  // The command flips toggled, and the enabler pass after it sets the check. The same pass also
  // picks up greyedAllowed, changed just before.
  EXPECT_TRUE(win.Command(kCmToggle));  // enablers run again after each command
  EXPECT_TRUE(win.IsMenuItemChecked(kCmToggle));
  EXPECT_TRUE(win.IsMenuItemEnabled(kCmGreyed));
  EXPECT_TRUE(win.Menu()->Action(kCmToggle)->isChecked());
}

TEST_F(MenuFixture, EnablersRunBeforeAPopupOpens) {
  win.UpdateCommandStates();
  win.greyedAllowed = true;
  win.toggled = true;
  // The flags were changed without a command, so only this signal can bring the items up to date.
  // Emitting it by hand stands for opening the popup.
  emit win.Menu()->Popup(0)->aboutToShow();
  EXPECT_TRUE(win.IsMenuItemEnabled(kCmGreyed));
  EXPECT_TRUE(win.IsMenuItemChecked(kCmToggle));
}

TEST_F(MenuFixture, ChoosingAnItemRunsItsCommandAndKeepsCheckMarksOurs) {
  win.UpdateCommandStates();
  win.Menu()->Action(kCmBaseOnly)->trigger();
  EXPECT_EQ(win.log, (std::vector<std::string>{"base:501"}));
  // Qt would toggle a checkable item by itself; the check is the enabler's.
  win.Menu()->Action(kCmBaseOnly)->trigger();
  EXPECT_FALSE(win.IsMenuItemChecked(kCmBaseOnly));
}

TEST_F(MenuFixture, CheckMenuItemSetsTheMarkDirectly) {
  win.CheckMenuItem(kCmBaseOnly, true);
  EXPECT_TRUE(win.IsMenuItemChecked(kCmBaseOnly));
  win.UpdateCommandStates();  // no enabler: the mark stays
  EXPECT_TRUE(win.IsMenuItemChecked(kCmBaseOnly));
  win.CheckMenuItem(kCmBaseOnly, false);
  EXPECT_FALSE(win.IsMenuItemChecked(kCmBaseOnly));
}

TEST_F(MenuFixture, PopupCanBeGreyed) {
  // Popups are counted from zero, so 1 is "&Dos" and 7 is past the end.
  win.EnableMenuPopup(1, false);
  EXPECT_FALSE(win.Menu()->Popup(1)->menuAction()->isEnabled());
  win.EnableMenuPopup(1, true);
  EXPECT_TRUE(win.Menu()->Popup(1)->menuAction()->isEnabled());
  win.EnableMenuPopup(7, false);  // no such popup: nothing happens
}

TEST_F(MenuFixture, AcceleratorKeysRunTheirCommands) {
  // The result tells whether the key was an accelerator: F5 is taken, and F6, which has no entry,
  // is left for others.
  EXPECT_TRUE(win.TranslateAccelerator(platform::MakeKeyEvent(Qt::Key_F5)));
  EXPECT_FALSE(win.TranslateAccelerator(platform::MakeKeyEvent(Qt::Key_F6)));
  EXPECT_EQ(win.log, (std::vector<std::string>{"derived:503"}));
}

TEST_F(MenuFixture, AcceleratorOfAGreyedCommandDoesNothing) {
  const auto ctrlG = platform::MakeKeyEvent(Qt::Key_G, Qt::ControlModifier);
  // The greyed key still counts as taken although its command does not run. Once the flag changes,
  // the next press works without a call to UpdateCommandStates, so the enabler's answer is current
  // at each key press.
  EXPECT_TRUE(win.TranslateAccelerator(ctrlG));
  EXPECT_TRUE(win.log.empty());
  win.greyedAllowed = true;
  win.TranslateAccelerator(ctrlG);
  EXPECT_EQ(win.log, (std::vector<std::string>{"base:521"}));
}

TEST_F(MenuFixture, KeyPressOnTheWindowGoesThroughItsAccelerators) {
  win.Show();
  // A posted event must come from new, because Qt deletes it after delivery. It is delivered only
  // when processEvents runs.
  QApplication::postEvent(win.Client(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
  QApplication::processEvents();
  EXPECT_EQ(win.log, (std::vector<std::string>{"derived:503"}));
}

TEST(FrameWindowMenu, AWindowNeverShownBuildsNoMenuBar) {
  LoadTestResources();
  BaseWin win;
  ASSERT_TRUE(win.AssignMenu("TESTMENU"));
  win.Create();
  win.Command(kCmToggle);  // commands run without the bar
  // The host widget is asked for the bar because calling win.Menu() would itself build it and
  // spoil the check.
  auto* host = static_cast<QMainWindow*>(win.Widget());
  EXPECT_EQ(host->menuWidget(), nullptr);
  win.Show();
  ASSERT_NE(host->menuWidget(), nullptr);
  EXPECT_TRUE(host->menuWidget()->isVisible());
  ASSERT_NE(win.Menu(), nullptr);
  EXPECT_EQ(win.Menu()->PopupCount(), 2);
}

TEST(FrameWindowMenu, AMenuBuiltLaterKeepsTheClientSizeAskedFor) {
  LoadTestResources();
  BaseWin win;
  ASSERT_TRUE(win.AssignMenu("TESTMENU"));
  win.Create();
  // The client size is set while no bar exists. Building the bar afterwards must not take its
  // height out of the 200 asked for.
  win.SetClientSize(300, 200);
  ASSERT_NE(win.Menu(), nullptr);  // first use builds the bar
  EXPECT_EQ(win.ClientSize().cx, 300);
  EXPECT_EQ(win.ClientSize().cy, 200);
}

// Unlike SetClientSize, MoveWindow fixes the outer frame. The window without a menu serves as the
// measure: both frames must be equally high, and the one with a bar must have the lower client.
TEST(FrameWindowMenu, AMenuBuiltAtTheFirstShowTakesItsRoomFromTheFrame) {
  LoadTestResources();
  BaseWin bare;
  bare.Create();
  bare.MoveWindow(0, 0, 300, 200);
  bare.Show();
  BaseWin win;
  ASSERT_TRUE(win.AssignMenu("TESTMENU"));
  win.Create();
  win.MoveWindow(0, 0, 300, 200);
  win.Show();
  ASSERT_NE(static_cast<QMainWindow*>(win.Widget())->menuWidget(), nullptr);
  // The frame keeps the size it was given; the client gives the bar its room.
  EXPECT_EQ(win.Widget()->height(), bare.Widget()->height());
  EXPECT_LT(win.ClientSize().cy, bare.ClientSize().cy);
}

TEST(FrameWindowMenu, MissingMenuIsReportedNotFatal) {
  BaseWin win;
  EXPECT_FALSE(win.AssignMenu("NOSUCHMENU"));
  EXPECT_EQ(win.Menu(), nullptr);
  EXPECT_FALSE(win.LoadAccelerators("NOSUCHMENU"));
  win.CheckMenuItem(kCmBaseOnly, true);  // no menu: ignored
}

}  // namespace

namespace {

TEST_F(MenuFixture, AcceleratorWinsOverAnEditControlClientAndOtherKeysReachIt) {
  auto* edit = new QLineEdit();
  win.SetClientWidget(edit);
  EXPECT_EQ(win.Client(), edit);
  win.Show();
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so these events can live on the stack.
  // F5 goes to the edit control first, yet the window must catch it; the letter must pass through
  // and be typed.
  QApplication::sendEvent(edit, &f5);
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(edit, &a);
  EXPECT_EQ(win.log, (std::vector<std::string>{"derived:503"}));
  EXPECT_EQ(edit->text(), "a");
}

}  // namespace

namespace {

class ThrowingWin : public platform::FrameWindow {
  KV_DECLARE_COMMANDS(ThrowingWin, platform::FrameWindow);

 public:
  ThrowingWin() { SetDeleteOnClose(false); }
  int calls = 0;

 private:
  void CmFail() {
    ++calls;
    throw std::runtime_error("sin memoria");
  }
};

KV_DEFINE_COMMANDS(ThrowingWin) = {
    {600, &ThrowingWin::CmFail},
};

// The exception must not leave Command, which still returns true because the id was handled. Its
// text goes to the message log, which is shared and so emptied first. The second call shows that
// the running state was reset after the failure.
TEST(CommandTable, FailingHandlerEndsInAMessageAndTheWindowGoesOn) {
  platform::MessageLog::Clear();
  ThrowingWin win;
  EXPECT_TRUE(win.Command(600));
  EXPECT_FALSE(win.IsBusy());
  EXPECT_TRUE(win.Command(600));  // not stuck as running
  EXPECT_EQ(win.calls, 2);
  const std::vector<platform::LoggedMessage> log = platform::MessageLog::Take();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, "sin memoria");
}

}  // namespace

TEST(FrameWindowMenu, CheckMarksSetBeforeTheBarIsBuiltAreKept) {
  LoadTestResources();
  BaseWin win;
  ASSERT_TRUE(win.AssignMenu("TESTMENU"));
  win.Create();
  win.CheckMenuItem(kCmBaseOnly, true);
  win.CheckMenuItem(kCmUnhandled, true);
  win.CheckMenuItem(kCmUnhandled, false);  // the last mark counts
  EXPECT_TRUE(win.IsMenuItemChecked(kCmBaseOnly));
  auto* host = static_cast<QMainWindow*>(win.Widget());
  EXPECT_EQ(host->menuWidget(), nullptr);  // marks alone build no bar
  win.Show();
  ASSERT_NE(win.Menu(), nullptr);
  EXPECT_TRUE(win.Menu()->Action(kCmBaseOnly)->isChecked());
  EXPECT_FALSE(win.Menu()->Action(kCmUnhandled)->isChecked());
  // A new menu starts from its own marks.
  win.CheckMenuItem(kCmBaseOnly, true);
  ASSERT_TRUE(win.AssignMenu("TESTMENU"));
  EXPECT_FALSE(win.Menu()->Action(kCmBaseOnly)->isChecked());
}
