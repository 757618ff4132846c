// Dialogs built from templates and driven through the scripted answers:
// results, caller's storage, limits, refusals, unexpected dialogs.
#include "platform/Dialog.h"
#include "platform/Codepage.h"
#include "platform/DialogScript.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include "dialog_test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>

#include <vector>

namespace {

using platform::Dialog;
using platform::MessageLog;

// Each test starts with the test templates registered and an empty message log. AddTestTemplates
// parses its script once per process, so calling it before every test costs nothing, while the log
// is shared between tests and must be cleared each time for the counts of logged messages to hold.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::AddTestTemplates();
    MessageLog::Clear();
  }
};

// A message box: yes and no end the dialog with 6 and 7.
class MsgDlg : public Dialog {
 public:
  MsgDlg(std::string templ, std::string text) : Dialog(nullptr, std::move(templ)), text_(std::move(text)) {}

 protected:
  // The text goes in while the dialog is being set up, so a script step such as ExpectText(231,
  // ...) already sees it. A template used with this class needs a control 231, since setting the
  // text of a control that does not exist ends the dialog with kIdFailed.
  void SetupWindow() override { SetText(231, text_); }
  // Other ids are ignored here. OK and cancel do not depend on this method: button 2 of YNCMBOX
  // still ends the dialog with 2.
  void Command(int id) override {
    if (id == 88) EndDialog(kIdYes);
    if (id == 89) EndDialog(kIdNo);
  }

 private:
  std::string text_;
};

// One input line on the caller's buffer, written back only on OK.
class InputDlg : public Dialog {
 public:
  // The dialog keeps a reference to the caller's string, so the string must outlive the dialog.
  // Its contents are read when Execute sets the dialog up, not when the dialog is constructed.
  InputDlg(std::string& buffer, int size) : Dialog(nullptr, "ONEINPUT"), buffer_(buffer), size_(size) {}
  bool refuseEmpty = false;
  int canCloseCalls = 0;

 protected:
  void SetupWindow() override {
    // The size counts two more than the characters allowed, so a size of 10 lets 8 be typed. The
    // limit is set before the initial text, which is cut as well: "0123456789" shows as
    // "01234567".
    SetTextLimit(211, size_ - 2);
    SetText(211, buffer_);
  }
  // OK comes through here and cancel does not. The buffer is assigned only after the check has
  // passed, so a refused OK leaves the caller's text as it was.
  bool CanClose() override {
    ++canCloseCalls;
    const std::string text = GetText(211);
    if (refuseEmpty && text.empty()) {
      // Under these tests the message lands in MessageLog instead of waiting for an answer, and
      // the tests read it from there.
      platform::ShowMessage(Widget(), "?", "faltan datos");
      return false;
    }
    buffer_ = text;
    return true;
  }

 private:
  std::string& buffer_;
  int size_;
};

TEST_F(DialogTest, ExecuteReturnsTheEndingButton) {
  struct Case {
    const char* templ;
    int button;
    int expected;
  };
  for (const Case& c : {Case{"OKMBOX", 1, 1}, Case{"YNMBOX", 88, 6}, Case{"YNMBOX", 89, 7}, Case{"YNCMBOX", 2, 2},
                        Case{"YNCMBOX", 89, 7}}) {
    // The script must exist before Execute runs, as it supplies the answers. A new one for each
    // case keeps leftover steps from reaching the next template.
    kvtest::StrictScript script;
    script.Expect(c.templ).ExpectText(231, "hola").Press(c.button);
    MsgDlg dlg(c.templ, "hola");
    EXPECT_EQ(dlg.Execute(), c.expected) << c.templ << " " << c.button;
    EXPECT_TRUE(script.Done());
  }
}

TEST_F(DialogTest, CloseBoxEndsWithCancelWithoutAsking) {
  kvtest::StrictScript script;
  script.Expect("YNMBOX").CloseBox();
  MsgDlg dlg("YNMBOX", "x");
  EXPECT_EQ(dlg.Execute(), Dialog::kIdCancel);
}

TEST_F(DialogTest, OkWritesTheBufferAndCancelLeavesIt) {
  std::string buffer = "inicial";
  {
    kvtest::StrictScript script;
    // The typed "cambiado" reaches the control but not the buffer, because button 2 ends the
    // dialog without calling CanClose, which is the only place that writes back.
    script.Expect("ONEINPUT").ExpectText(211, "inicial").SetText(211, "cambiado").Press(2);
    InputDlg dlg(buffer, 50);
    EXPECT_EQ(dlg.Execute(), Dialog::kIdCancel);
    EXPECT_EQ(dlg.canCloseCalls, 0);
  }
  EXPECT_EQ(buffer, "inicial");
  {
    kvtest::StrictScript script;
    // The hex escape stops at F1 because "o" is not a hex digit, so the string is three bytes
    // long.
    script.Expect("ONEINPUT").SetText(211, "a\xF1o").Press(1);
    InputDlg dlg(buffer, 50);
    EXPECT_EQ(dlg.Execute(), Dialog::kIdOk);
  }
  EXPECT_EQ(buffer, "a\xF1o");  // cp1252 bytes survive the control
}

TEST_F(DialogTest, EditLimitCutsText) {
  std::string buffer = "0123456789";  // longer than the 8 characters a size of 10 allows
  kvtest::StrictScript script;
  script.Expect("ONEINPUT")
      .ExpectText(211, "01234567")
      .SetText(211, "abcdefghijkl")
      .ExpectText(211, "abcdefgh")
      .Press(1);
  // With a size of 10 the limit is 8, so both the initial ten characters and the twelve set by the
  // script are cut, and OK writes back the eight that the control holds.
  InputDlg dlg(buffer, 10);
  EXPECT_EQ(dlg.Execute(), Dialog::kIdOk);
  EXPECT_EQ(buffer, "abcdefgh");
}

TEST_F(DialogTest, CanCloseRefusalKeepsTheDialogOpen) {
  std::string buffer;
  kvtest::StrictScript script;
  // The first press finds an empty field and is refused, and the check in between sees the dialog
  // still open. After "x" is set the second press is accepted, which gives two CanClose calls but
  // one logged message.
  script.Expect("ONEINPUT").Press(1).Do([](Dialog& d) { EXPECT_FALSE(d.HasEnded()); }).SetText(211, "x").Press(1);
  InputDlg dlg(buffer, 50);
  dlg.refuseEmpty = true;
  EXPECT_EQ(dlg.Execute(), Dialog::kIdOk);
  EXPECT_EQ(dlg.canCloseCalls, 2);
  EXPECT_EQ(buffer, "x");
  const auto log = MessageLog::Take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text, "faltan datos");
}

TEST_F(DialogTest, RefusalThenCancelLeavesStorage) {
  std::string buffer = "keep";
  kvtest::StrictScript script;
  // The emptied field is refused on OK, then cancel ends the dialog. Neither path assigns the
  // buffer.
  script.Expect("ONEINPUT").SetText(211, "").Press(1).Press(2);
  InputDlg dlg(buffer, 50);
  dlg.refuseEmpty = true;
  EXPECT_EQ(dlg.Execute(), Dialog::kIdCancel);
  EXPECT_EQ(buffer, "keep");
}

TEST_F(DialogTest, UnexpectedDialogFailsClearlyAndEndsWithCancel) {
  // The failure is what this test looks for, so it uses the script that collects failures. A
  // StrictScript would fail the test itself.
  kvtest::LenientScript script;
  script.Expect("ONEINPUT").Press(1);
  MsgDlg dlg("YNMBOX", "x");
  EXPECT_EQ(dlg.Execute(), Dialog::kIdCancel);
  ASSERT_EQ(script.Failures().size(), 1u);
  EXPECT_NE(script.Failures()[0].find("unexpected dialog YNMBOX (expected dialog ONEINPUT)"), std::string::npos)
      << script.Failures()[0];
  // A dialog that does not match leaves the expected entry in the queue.
  EXPECT_EQ(script.Remaining(), 1u);
}

TEST_F(DialogTest, DialogLeftOpenByItsStepsFailsAndEnds) {
  kvtest::LenientScript script;
  script.Expect("YNMBOX").Press(1);  // YNMBOX has no button 1
  MsgDlg dlg("YNMBOX", "x");
  EXPECT_EQ(dlg.Execute(), Dialog::kIdCancel);
  ASSERT_FALSE(script.Failures().empty());
  EXPECT_NE(script.Failures()[0].find("cannot press button 1"), std::string::npos) << script.Failures()[0];
}

TEST_F(DialogTest, WithoutAScriptATestDialogDoesNotHang) {
  // With no script to receive the failure, the report goes to MessageLog and the dialog ends with
  // cancel.
  MsgDlg dlg("OKMBOX", "x");
  EXPECT_EQ(dlg.Execute(), Dialog::kIdCancel);
  const auto log = MessageLog::Take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].text.find("unexpected dialog OKMBOX"), std::string::npos);
}

TEST_F(DialogTest, UnusedStepsAreAFailure) {
  std::vector<std::string> failures;
  {
    // The script reports its unused steps when it is destroyed, hence the inner block. The vector
    // is declared outside so that it outlives the script and can be checked afterwards.
    platform::DialogScript script([&](const std::string& m) { failures.push_back(m); });
    script.Expect("OKMBOX").Press(1);
  }
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("not used"), std::string::npos);
}

TEST_F(DialogTest, AnsweringEveryDialogPressesOneButtonAfterTheQueuedSteps) {
  kvtest::StrictScript script;
  script.Expect("YNMBOX").Press(89);
  // The standing answer is used only once the queue is empty: the first dialog gets 89 and returns
  // 7, the second gets 88 and returns 6.
  script.AnswerEveryDialog(88);
  EXPECT_EQ(MsgDlg("YNMBOX", "x").Execute(), Dialog::kIdNo);  // the queue first
  EXPECT_EQ(MsgDlg("YNMBOX", "x").Execute(), Dialog::kIdYes);
  // A dialog without that button, or refusing it, ends with cancel.
  EXPECT_EQ(MsgDlg("OKMBOX", "x").Execute(), Dialog::kIdCancel);
  std::string buffer = "keep";
  InputDlg refusing(buffer, 50);
  refusing.refuseEmpty = true;
  script.AnswerEveryDialog(Dialog::kIdOk);
  // Clearing the string after the dialog is constructed still works, because the dialog holds a
  // reference and fills its field on Execute. The standing OK then meets an empty field, is
  // refused, and the dialog ends with cancel.
  buffer.clear();
  EXPECT_EQ(refusing.Execute(), Dialog::kIdCancel);
  MessageLog::Clear();
  platform::FileDialogOptions options;
  options.title = "abrir";
  EXPECT_EQ(platform::GetOpenFileName(nullptr, options), std::nullopt);
  EXPECT_EQ(platform::GetSaveFileName(nullptr, options), std::nullopt);
  // Falling back to cancel under a standing answer is not a script failure, unlike a queued step
  // that cannot be carried out.
  EXPECT_TRUE(script.Failures().empty());
}

TEST_F(DialogTest, MissingTemplateIsAnErrorNotACrash) {
  kvtest::LenientScript script;
  Dialog dlg(nullptr, "NOSUCHDLG");
  EXPECT_EQ(dlg.Execute(), Dialog::kIdFailed);
  EXPECT_NE(dlg.LastError().find("NOSUCHDLG"), std::string::npos);
  EXPECT_FALSE(dlg.Create());
}

// Its setup names a control that OKMBOX does not have, which raises an error inside a hook. The
// flag shows that the Destroy hook still runs after such a failure.
class BadSetupDlg : public Dialog {
 public:
  BadSetupDlg() : Dialog(nullptr, "OKMBOX") {}
  bool destroyed = false;

 protected:
  void SetupWindow() override { SetText(999, "x"); }
  void Destroy() override { destroyed = true; }
};

TEST_F(DialogTest, ErrorInAHookEndsTheDialogNamingTheControl) {
  kvtest::LenientScript script;
  BadSetupDlg dlg;
  EXPECT_EQ(dlg.Execute(), Dialog::kIdFailed);
  EXPECT_NE(dlg.LastError().find("no control 999"), std::string::npos) << dlg.LastError();
  EXPECT_TRUE(dlg.destroyed);
  EXPECT_FALSE(dlg.IsCreated());
}

// A refusal that asks a nested question: the nested dialog takes the next step.
class ConfirmDlg : public Dialog {
 public:
  ConfirmDlg() : Dialog(nullptr, "ONEINPUT") {}

 protected:
  // The outer dialog is still open while the nested one runs, and only a yes lets it close.
  bool CanClose() override {
    MsgDlg ask("YNMBOX", "seguro?");
    return ask.Execute() == kIdYes;
  }
};

TEST_F(DialogTest, NestedDialogsTakeTheFollowingSteps) {
  kvtest::StrictScript script;
  // Both presses belong to the outer dialog's entry, and each one opens a YNMBOX that takes the
  // next entry in the queue. The first is answered 89, so OK is refused. The second is answered
  // 88, so the outer dialog ends with OK.
  script.Expect("ONEINPUT").Press(1).Press(1);
  script.Expect("YNMBOX").ExpectText(231, "seguro?").Press(89);
  script.Expect("YNMBOX").Press(88);
  ConfirmDlg dlg;
  EXPECT_EQ(dlg.Execute(), Dialog::kIdOk);
  EXPECT_EQ(script.Opened(), (std::vector<std::string>{"ONEINPUT", "YNMBOX", "YNMBOX"}));
}

}  // namespace

namespace {

// Records what reaches it; OK keeps it open, as a modeless dialog does.
class EnterDlg : public Dialog {
 public:
  explicit EnterDlg(std::string templ) : Dialog(nullptr, std::move(templ)) {}
  std::vector<int> reached;

 protected:
  // The base method is not called, so OK is recorded and the dialog stays open. Ids of other
  // buttons arrive through Command, and both share one list, which keeps their order.
  void CmOk() override { reached.push_back(kIdOk); }
  void Command(int id) override { reached.push_back(id); }
};

// The static initialiser registers the templates once per process, however often this is called. A
// script error is reported as a failure of the test that made the first call.
void AddEnterTemplates() {
  static const bool added = [] {
    const auto errors = platform::Resources::Global().AddScript("enter.rc", R"(
ENTERHIDDEN DIALOG 0, 0, 120, 60
BEGIN
  EDITTEXT 211, 8, 6, 100, 12
  PUSHBUTTON "otro", 307, 8, 24, 40, 14
  PUSHBUTTON "cerrar", 2, 60, 24, 40, 14
  DEFPUSHBUTTON "", 1, 0, 0, 6, 6, NOT WS_VISIBLE
END
ENTERSHOWN DIALOG 0, 0, 120, 60
BEGIN
  EDITTEXT 211, 8, 6, 100, 12
  PUSHBUTTON "otro", 307, 8, 24, 40, 14
  DEFPUSHBUTTON "aplicar", 91, 60, 24, 40, 14
  PUSHBUTTON "ok", 1, 8, 42, 40, 14
END
ENTERNONE DIALOG 0, 0, 120, 60
BEGIN
  EDITTEXT 211, 8, 6, 100, 12
  PUSHBUTTON "otro", 307, 8, 24, 40, 14
  PUSHBUTTON "cerrar", 2, 60, 24, 40, 14
END
ENTEROFF DIALOG 0, 0, 120, 60
BEGIN
  EDITTEXT 211, 8, 6, 100, 12
  DEFPUSHBUTTON "aplicar", 91, 60, 24, 40, 14, WS_DISABLED
END
)");
    for (const auto& e : errors) ADD_FAILURE() << e;
    return true;
  }();
  (void)added;
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonShownOrNot) {
  AddEnterTemplates();
  struct Case {
    const char* templ;
    int typedInto;  // the control that has the focus
    std::vector<int> reached;
  };
  const Case cases[] = {
      {"ENTERHIDDEN", 211, {Dialog::kIdOk}},  // a hidden default button
      {"ENTERSHOWN", 211, {91}},              // a shown one, whatever its id
      {"ENTERNONE", 211, {Dialog::kIdOk}},    // none: OK, as the classic dialogs
      {"ENTEROFF", 211, {}},                  // a disabled default does nothing
      {"ENTERSHOWN", 307, {307}},             // a push button with the focus is pressed
  };
  for (const Case& c : cases) {
    // Enter must act the same whether the window is shown or was only created hidden, so each case
    // runs both ways with a fresh dialog and an empty list.
    for (const bool shown : {false, true}) {
      EnterDlg dlg(c.templ);
      ASSERT_TRUE(shown ? dlg.Create() : dlg.CreateHidden()) << c.templ;
      ASSERT_TRUE(dlg.PressEnter(c.typedInto)) << c.templ;
      EXPECT_EQ(dlg.reached, c.reached) << c.templ << (shown ? " shown" : " hidden");
      EXPECT_TRUE(dlg.IsCreated()) << c.templ;
      dlg.DestroyWindow();
    }
  }
}

// A letter typed while a button has the focus presses the control whose
// text underlines it, as the classic dialogs do; in an edit it is typed.
TEST_F(DialogTest, BareUnderlinedLetterPressesFromAButton) {
  static const bool added = [] {
    // "&oculto" and "&ok" share the letter o, one hidden and the other disabled, so typing "o"
    // must press neither. The check box shows its click through its state, not through the
    // recorded ids.
    const auto errors = platform::Resources::Global().AddScript("mnemonic.rc", R"(
MNEMONIC DIALOG 0, 0, 160, 60
BEGIN
  EDITTEXT 211, 8, 6, 100, 12
  AUTOCHECKBOX "&uno", 271, 8, 22, 50, 10
  PUSHBUTTON "&si", 88, 8, 40, 40, 14
  PUSHBUTTON "&no", 89, 52, 40, 40, 14
  PUSHBUTTON "&oculto", 305, 96, 40, 40, 14, NOT WS_VISIBLE
  PUSHBUTTON "&ok", 1, 110, 22, 40, 14, WS_DISABLED
END
)");
    for (const auto& e : errors) ADD_FAILURE() << e;
    return true;
  }();
  (void)added;
  struct Case {
    int focus;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* text;
    std::vector<int> reached;
    int checked;       // the check box afterwards
    const char* edit;  // the edit's text afterwards
  };
  const Case cases[] = {
      {88, Qt::Key_N, Qt::NoModifier, "n", {89}, 0, ""},
      {88, Qt::Key_N, Qt::ShiftModifier, "N", {89}, 0, ""},   // either case
      {271, Qt::Key_N, Qt::NoModifier, "n", {89}, 0, ""},     // from a check box too
      {89, Qt::Key_U, Qt::NoModifier, "u", {}, 1, ""},        // a check box is clicked
      {211, Qt::Key_N, Qt::NoModifier, "n", {}, 0, "n"},      // an edit takes its letters
      {88, Qt::Key_X, Qt::NoModifier, "x", {}, 0, ""},        // no control underlines it
      {88, Qt::Key_O, Qt::NoModifier, "o", {}, 0, ""},        // hidden or disabled ones don't count
      {88, Qt::Key_N, Qt::ControlModifier, "\x0e", {}, 0, ""},  // not a bare letter
  };
  for (const Case& c : cases) {
    EnterDlg dlg("MNEMONIC");
    ASSERT_TRUE(dlg.Create());
    dlg.SetFocus(c.focus);
    // The key is sent straight to the child that holds the focus within the dialog, so the test
    // does not need the window to be the active one.
    QWidget* focus = dlg.Widget()->focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.text));
    // sendEvent returns after the event has been handled, so the results can be checked at once
    // without running the event loop.
    QCoreApplication::sendEvent(focus, &press);
    const std::string where = std::to_string(c.focus) + " '" + c.text + "'";
    EXPECT_EQ(dlg.reached, c.reached) << where;
    EXPECT_EQ(dlg.GetCheck(271), c.checked) << where;
    EXPECT_EQ(dlg.GetText(211), c.edit) << where;
    dlg.DestroyWindow();
  }
}

}  // namespace
