// The dialog base places dialogs (remembered corner or near (480, 300)) and
// stores the corner back on every ending; the generic dialogs show the
// caller's storage, write it back on OK only, and keep to their length limits.
#include "math/Random.h"
#include "platform/Dialog.h"
#include "shell/AskInt.h"
#include "shell/TDlg.h"
#include "shell/TGenBoolDlg.h"
#include "shell/TGenDlg.h"
#include "shell/TInp2Dlg.h"
#include "shell/TInpDlg.h"
#include "shell/TMsgDlg.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

namespace {

using platform::Dialog;

// Fixture for the tests below. The message log is shared by the whole process, so it is emptied
// first and a test does not see boxes that an earlier one left in it.
class GenericDialogs : public ::testing::Test {
 protected:
  void SetUp() override { platform::MessageLog::Clear(); }
};

// The expected corner is found by replaying the generator: the test seeds it, makes the two draws
// itself, seeds it again with the same value and lets the dialog draw. The comparison holds only
// if the dialog makes the same draws in the same order and nothing else draws before it.
TEST_F(GenericDialogs, UnplacedDialogOpensNearTheDefaultCornerWithXDrawnFirst) {
  for (uint32_t seed : {1u, 7u, 12345u}) {
    SeedRandom(seed);
    // Two statements fix the order of the draws, x before y. Inside one constructor call the
    // compiler would be free to evaluate them either way round.
    const int expectX = TDlg::kDefaultX + NextRandom() % TDlg::kRandomSpread;
    const int expectY = TDlg::kDefaultY + NextRandom() % TDlg::kRandomSpread;
    // Puts the generator back to where it was before the two draws above, so the dialog gets the
    // same numbers.
    SeedRandom(seed);
    kvtest::StrictScript script;
    QPoint seen;
    // The script is laid down before Execute, which blocks until a button is pressed. The position
    // has to be noted from inside the running dialog, because the test gets control back only
    // after it has ended.
    script.Expect("OKMBOX").Do([&](Dialog& d) { seen = d.Position(); }).Press(1);
    TMsgDlg dlg(nullptr, "OKMBOX", "", "hola");
    EXPECT_EQ(dlg.Execute(), 1);
    EXPECT_EQ(seen, QPoint(expectX, expectY)) << seed;
    // Literal bounds, independent of the TDlg constants: a remainder of 0 to 49 added to 480 ends
    // at 529, and added to 300 at 349.
    EXPECT_GE(seen.x(), 480);
    EXPECT_LE(seen.x(), 529);
    EXPECT_GE(seen.y(), 300);
    EXPECT_LE(seen.y(), 349);
  }
}

// Zero is a valid remembered coordinate, so {0, 0} is used as it stands. One negative coordinate
// is enough to discard the pair: with {50, -3} the dialog does not open at x = 50 but at 480 or
// more.
TEST_F(GenericDialogs, RememberedCornerIsUsedUnlessNegative) {
  struct Case {
    DlgPosition stored;
    bool used;
  };
  for (const Case& c : {Case{{0, 0}, true}, Case{{120, 40}, true}, Case{{-1, -1}, false}, Case{{-1, 50}, false},
                        Case{{50, -3}, false}}) {
    DlgPosition pos = c.stored;
    // The generator state is compared before and after. A needless draw would shift every later
    // random placement, even if the dialog still opened at the right corner.
    const uint64_t before = RandomState();
    kvtest::StrictScript script;
    QPoint seen;
    script.Expect("ONEINPUT").Do([&](Dialog& d) { seen = d.Position(); }).Press(2);
    TDlg dlg(nullptr, "ONEINPUT", &pos);
    dlg.Execute();
    if (c.used) {
      EXPECT_EQ(seen, QPoint(c.stored.x, c.stored.y));
      EXPECT_EQ(RandomState(), before) << "a remembered corner draws nothing";
    } else {
      EXPECT_GE(seen.x(), 480);
      EXPECT_LE(seen.y(), 349);
    }
  }
}

// Button 1 (OK) and button 2 (cancel) must both store the corner. This differs from the contents
// of a dialog, which cancel throws away.
TEST_F(GenericDialogs, CornerIsStoredOnEveryEnding) {
  for (int button : {1, 2}) {
    // Starts as "nothing remembered", so 77 and 88 can only have come from the move made while the
    // dialog was open.
    DlgPosition pos{-1, -1};
    kvtest::StrictScript script;
    script.Expect("ONEINPUT").Do([](Dialog& d) { d.SetPosition(77, 88); }).Press(button);
    TDlg dlg(nullptr, "ONEINPUT", &pos);
    dlg.Execute();
    EXPECT_EQ(pos.x, 77) << button;
    EXPECT_EQ(pos.y, 88) << button;
  }
}

// Create does not block as Execute does, so no script is needed and the test drives the window
// directly. The dialog writes through the pointer it was given, so pos is declared first and
// outlives it.
TEST_F(GenericDialogs, ModelessDialogHidesAndStoresItsCornerWhenDestroyed) {
  DlgPosition pos{10, 20};
  TDlg dlg(nullptr, "ONEINPUT", &pos);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.Position(), QPoint(10, 20));
  // Hiding only takes the window off the screen. It stays created and can be shown again; the
  // corner is checked after DestroyWindow.
  dlg.HideDialog();
  EXPECT_TRUE(dlg.IsCreated());
  EXPECT_FALSE(dlg.IsVisible());
  dlg.Show();
  dlg.SetPosition(31, 41);
  dlg.DestroyWindow();
  EXPECT_EQ(pos.x, 31);
  EXPECT_EQ(pos.y, 41);
}

// The result is not always the id of the button pressed: 88 gives 6 and 89 gives 7, while 1 and 2
// give themselves. The close box gives 2, the same as button 2.
TEST_F(GenericDialogs, MessageDialogButtonsGiveTheirResults) {
  struct Case {
    const char* templ;
    int press;  // 0: the close box
    int result;
  };
  for (const Case& c : {Case{"OKMBOX", 1, 1}, Case{"YNMBOX", 88, 6}, Case{"YNMBOX", 89, 7}, Case{"YNMBOX", 0, 2},
                        Case{"YNCMBOX", 88, 6}, Case{"YNCMBOX", 89, 7}, Case{"YNCMBOX", 2, 2}}) {
    kvtest::StrictScript script;
    auto& step = script.Expect(c.templ).ExpectText(231, "texto");
    // Zero is no button of these templates and stands for the close box in the table.
    if (c.press == 0)
      step.CloseBox();
    else
      step.Press(c.press);
    TMsgDlg dlg(nullptr, c.templ, "titulo", "texto");
    EXPECT_EQ(dlg.Execute(), c.result) << c.templ << " " << c.press;
  }
}

// With a size of 10 the line takes 8 characters, so the 12 typed ones are cut to "abcdefgh". The
// second run starts from that text and cancels, which must leave it unchanged.
TEST_F(GenericDialogs, InputLineKeepsToSizeMinusTwoAndWritesOnlyOnOk) {
  std::string buffer = "inicial";
  {
    kvtest::StrictScript script;
    script.Expect("ONEINPUT").ExpectText(211, "inicial").ExpectText(231, "valor").SetText(211, "abcdefghijkl").Press(1);
    TInpDlg dlg(nullptr, "titulo", "valor", buffer, 10);
    EXPECT_EQ(dlg.Execute(), 1);
  }
  EXPECT_EQ(buffer, "abcdefgh");
  {
    kvtest::StrictScript script;
    script.Expect("ONEINPUT").SetText(211, "otro").Press(2);
    TInpDlg dlg(nullptr, "titulo", "valor", buffer, 10);
    EXPECT_EQ(dlg.Execute(), 2);
  }
  EXPECT_EQ(buffer, "abcdefgh");
}

// The same limit of size minus two applies to both fields: 6 leaves 4, so "x1234567" becomes
// "x123", while "y" fits whole.
TEST_F(GenericDialogs, TwoInputsWriteBothOnOkOnly) {
  std::string a = "uno", b = "dos";
  {
    kvtest::StrictScript script;
    script.Expect("TWOINPUT").ExpectText(232, "p2").SetText(211, "x1234567").SetText(212, "y").Press(1);
    TInp2Dlg dlg(nullptr, "t", "TWOINPUT", "p1", "p2", a, b, 6);
    EXPECT_EQ(dlg.Execute(), 1);
  }
  EXPECT_EQ(a, "x123");
  EXPECT_EQ(b, "y");
  {
    kvtest::StrictScript script;
    script.Expect("TWOINPUT").SetText(211, "zz").SetText(212, "zz").Press(2);
    TInp2Dlg dlg(nullptr, "t", "TWOINPUT", "p1", "p2", a, b, 6);
    dlg.Execute();
  }
  EXPECT_EQ(a, "x123");
  EXPECT_EQ(b, "y");
}

// The limit here is length minus one, not minus two as in the input dialogs: with 20, the 25 typed
// letters are cut to 19.
TEST_F(GenericDialogs, GenDlgFieldsTakeLengthMinusOneAndCancelKeepsThem) {
  std::string one = "a", two = "b";
  const std::string typed(25, 'q');
  {
    kvtest::StrictScript script;
    script.Expect("TWOINPUT").ExpectText(211, "a").ExpectText(212, "b").SetText(211, typed).SetText(212, "c").Press(1);
    TGenDlg dlg(nullptr, "TWOINPUT", 20, &one, &two);
    EXPECT_EQ(dlg.Execute(), 1);
  }
  EXPECT_EQ(one, std::string(19, 'q'));
  EXPECT_EQ(two, "c");
  {
    kvtest::StrictScript script;
    script.Expect("TWOINPUT").SetText(211, "edited").SetText(212, "edited").Press(2);
    TGenDlg dlg(nullptr, "TWOINPUT", 20, &one, &two);
    dlg.Execute();
  }
  EXPECT_EQ(one, std::string(19, 'q'));
  EXPECT_EQ(two, "c");
}

// The template has two edits but only one buffer is passed. The second edit, 212, starts empty and
// what is typed there is dropped; it must not spill into the buffer of 211.
TEST_F(GenericDialogs, GenDlgLeavesEditsWithoutBufferAlone) {
  std::string only = "solo";
  kvtest::StrictScript script;
  script.Expect("TWOINPUT").ExpectText(212, "").SetText(212, "ignorado").Press(1);
  TGenDlg dlg(nullptr, "TWOINPUT", 20, &only);
  EXPECT_EQ(dlg.Execute(), 1);
  EXPECT_EQ(only, "solo");
}

TEST_F(GenericDialogs, GenBoolDlgWritesFlagsAndBuffersOnOkOnly) {
  // Adds a template with two check boxes and one edit to the global resources. The flags go to 271
  // and 272 in the order they are passed, and the text buffer to 211.
  platform::Resources::Global().AddScript("shelltest.rc", R"(
TESTBOOL DIALOG 0, 0, 160, 70
CAPTION "prueba"
BEGIN
  EDITTEXT 211, 8, 8, 100, 12
  AUTOCHECKBOX "uno", 271, 8, 26, 50, 10
  AUTOCHECKBOX "dos", 272, 60, 26, 50, 10
  DEFPUSHBUTTON "ok", 1, 20, 50, 50, 14
  PUSHBUTTON "cancelar", 2, 80, 50, 50, 14
END
)");
  // The flags start out different, so the OK run checks both directions, 1 to 0 and 0 to 1, and
  // swapped boxes would show.
  uint8_t f1 = 1, f2 = 0;
  std::string text = "t";
  {
    kvtest::StrictScript script;
    script.Expect("TESTBOOL").SetCheck(271, 0).SetCheck(272, 1).Press(2);
    TGenBoolDlg dlg(nullptr, "TESTBOOL", &f1, &f2, 10, &text);
    dlg.Execute();
  }
  EXPECT_EQ(f1, 1);
  EXPECT_EQ(f2, 0);
  {
    kvtest::StrictScript script;
    // The callback stands before the SetCheck steps, so it sees the boxes as the dialog loaded
    // them from the flags after the cancelled run.
    script.Expect("TESTBOOL")
        .Do([](Dialog& d) {
          EXPECT_EQ(d.GetCheck(271), 1);
          EXPECT_EQ(d.GetCheck(272), 0);
        })
        .SetCheck(271, 0)
        .SetCheck(272, 1)
        .SetText(211, "nuevo")
        .Press(1);
    TGenBoolDlg dlg(nullptr, "TESTBOOL", &f1, &f2, 10, &text);
    EXPECT_EQ(dlg.Execute(), 1);
  }
  EXPECT_EQ(f1, 0);
  EXPECT_EQ(f2, 1);
  EXPECT_EQ(text, "nuevo");
}

// Code 0 means accepted, 17 out of range and 12 cancelled. Leading blanks are skipped and reading
// stops at the first character that is no digit, so "  17xyz" gives 17. Text without digits gives
// 0, and a number too large becomes 2147483647; both lie in the range asked for and are accepted.
TEST_F(GenericDialogs, AskIntCodes) {
  struct Case {
    const char* typed;  // null: cancel
    int code;
    int32_t value;
  };
  for (const Case& c : {Case{"42", 0, 42}, Case{"  17xyz", 0, 17}, Case{"-5", 17, -5}, Case{"abc", 0, 0},
                        Case{"99999999999999999999", 0, 2147483647}, Case{nullptr, 12, 3}}) {
    int32_t value = 3;
    kvtest::StrictScript script;
    auto& step = script.Expect("ONEINPUT").ExpectText(211, "3");
    // The cancel case types 8 first, so the 3 found afterwards shows that the edit was discarded.
    if (c.typed == nullptr)
      step.SetText(211, "8").Press(2);
    else
      step.SetText(211, c.typed).Press(1);
    EXPECT_EQ(AskInt(nullptr, "n", "numero", 0, 2147483647, &value), c.code) << (c.typed ? c.typed : "cancel");
    EXPECT_EQ(value, c.value) << (c.typed ? c.typed : "cancel");
  }
}

// Both limits, 10 and 20, are accepted. Out of range the typed number is stored all the same: 21
// gives code 17 and a value of 21, so a caller must look at the code before it uses the value.
TEST_F(GenericDialogs, AskIntRangeIsInclusive) {
  for (int32_t typed : {10, 20}) {
    int32_t value = 0;
    kvtest::StrictScript script;
    script.Expect("ONEINPUT").SetText(211, std::to_string(typed)).Press(1);
    EXPECT_EQ(AskInt(nullptr, "", "", 10, 20, &value), 0);
  }
  int32_t value = 0;
  kvtest::StrictScript script;
  script.Expect("ONEINPUT").SetText(211, "21").Press(1);
  EXPECT_EQ(AskInt(nullptr, "", "", 10, 20, &value), 17);
  EXPECT_EQ(value, 21);
}

}  // namespace
