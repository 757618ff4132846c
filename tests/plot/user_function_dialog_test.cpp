// The user-function dialog driven headless: entering, editing, copying and
// deleting functions, its messages, and the document's modified mark.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "math/TInterpreter.h"
#include "platform/Dialog.h"
#include "platform/DialogScript.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "plot/TFuncDlg.h"

namespace {

using platform::Dialog;

class StrictScript : public platform::DialogScript {
 public:
  // A complaint of the script becomes a test failure without ending the test, so the later checks
  // still run.
  StrictScript() : platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

class FuncDlgTest : public ::testing::Test {
 protected:
  // The message log is shared by the whole process, so entries left by an earlier test would
  // otherwise be counted here.
  void SetUp() override { platform::MessageLog::Clear(); }

  // The script works by being alive while the dialog runs; the parameter makes sure that the
  // caller has built it first.
  int Run(StrictScript& script) {
    (void)script;
    // The two callbacks stand in for the document and the message box: one counts the modified
    // marks, the other keeps the message codes in order.
    TFuncDlg dlg(
        nullptr, interp, [this] { ++modified; }, [this](int code) { messages.push_back(code); });
    return dlg.Execute();
  }

  // Reads the list from the open dialog, so it has to be called from a step of the script, before
  // the closing button.
  static std::vector<std::string> Rows(Dialog& d) {
    std::vector<std::string> rows;
    for (int i = 0; i < d.ListCount(TFuncDlg::IdList); ++i) rows.push_back(d.ListText(TFuncDlg::IdList, i));
    return rows;
  }

  TInterpreter interp;
  int modified = 0;
  std::vector<int> messages;
};

TEST_F(FuncDlgTest, EntersFunctionsOfOneTwoAndThreeArguments) {
  StrictScript script;
  std::vector<std::string> rows;
  // The checks 251 to 253 choose one, two or three arguments, whose formulas go into the fields
  // 212 to 214. An accepted entry empties the name and the formula, and the texts are stored in
  // capitals.
  script.Expect("FNLIB")
      .ExpectText(TFuncDlg::IdName, "")
      .Do([](Dialog& d) { EXPECT_EQ(d.GetCheck(251), 1); })
      .SetText(211, "f")
      .SetText(212, "x^2")
      .Press(91)
      .ExpectText(211, "")
      .ExpectText(212, "")
      .SetCheck(252, 1)
      .SetText(211, "suma")
      .SetText(213, "x+y")
      .Press(91)
      .SetCheck(253, 1)
      .SetText(211, "h")
      .SetText(214, "x*y*z")
      .Press(91)
      .Do([&](Dialog& d) { rows = Rows(d); })
      .Press(2);
  EXPECT_EQ(Run(script), 2);
  EXPECT_EQ(rows, (std::vector<std::string>{"F(X) = X^2", "SUMA(X,Y) = X+Y", "H(X,Y,Z) = X*Y*Z"}));
  EXPECT_EQ(modified, 3);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(interp.userFunctions.size(), 3u);
  EXPECT_EQ(interp.userFunctions[1].argCount, 2);
  ASSERT_EQ(interp.Compile("SUMA(F(3),H(1,2,3))"), 0);
  ASSERT_TRUE(interp.Evaluate(interp.currentTree.get()));
  // F(3) = 9 and H(1,2,3) = 6, so SUMA gives 15.
  EXPECT_EQ(interp.currentTree->value.re, 15.0L);
}

TEST_F(FuncDlgTest, FaultsShowTheirMessageAndSelectTheField) {
  ASSERT_EQ(interp.AddUserFunction("F", "X^2", 1), 0);
  StrictScript script;
  script.Expect("FNLIB")
      .SetText(211, "F1")
      .SetText(212, "X")
      .Press(91)
      .SetText(211, "F")
      .Press(91)
      .SetText(211, "G")
      .SetText(212, "X+")
      .Press(91)
      .ExpectText(212, "X+")  // kept for correction
      .SetText(211, "")
      .Press(91)
      .Press(2);
  EXPECT_EQ(Run(script), 2);
  // In order: F1 is refused as a name, F exists already, X+ is no complete formula, and the last
  // name is empty. A refused entry leaves the fields as they are, so X still serves for the second
  // press.
  EXPECT_EQ(messages, (std::vector<int>{144, 122, 6, 24}));
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(interp.userFunctions.size(), 1u);
}

TEST_F(FuncDlgTest, EditOverwritesAndCopyAddsANewFunction) {
  ASSERT_EQ(interp.AddUserFunction("F", "X^2", 1), 0);
  ASSERT_EQ(interp.AddUserFunction("G", "X+Y", 2), 0);
  StrictScript script;
  std::vector<std::string> rows;
  script.Expect("FNLIB")
      .Select(293, {1})
      .Press(51)  // editar G
      .ExpectText(211, "G")
      .ExpectText(213, "X+Y")
      .Do([](Dialog& d) {
        EXPECT_EQ(d.GetCheck(251), 0);
        EXPECT_EQ(d.GetCheck(252), 1);
      })
      .SetText(213, "X-Y")
      .Press(91)
      .Select(293, {0})
      .Press(95)  // copiar F
      .ExpectText(212, "X^2")
      .SetText(211, "F2X")
      .Press(91)  // the name is refused: the copy must be renamed
      .SetText(211, "FF")
      .Press(91)
      .Do([&](Dialog& d) { rows = Rows(d); })
      .Press(2);
  EXPECT_EQ(Run(script), 2);
  EXPECT_EQ(rows, (std::vector<std::string>{"F(X) = X^2", "G(X,Y) = X-Y", "FF(X) = X^2"}));
  EXPECT_EQ(messages, (std::vector<int>{144}));
  // One mark for overwriting G and one for adding FF; the refused name F2X adds none.
  EXPECT_EQ(modified, 2);
}

TEST_F(FuncDlgTest, DeleteRemovesTheSelectedFunctionAndMarksTheDocument) {
  ASSERT_EQ(interp.AddUserFunction("F", "X^2", 1), 0);
  ASSERT_EQ(interp.AddUserFunction("G", "X+1", 1), 0);
  ASSERT_EQ(interp.AddUserFunction("H", "X-1", 1), 0);
  StrictScript script;
  std::vector<std::string> rows;
  // Deleting row 0 moves H from index 2 to 1 while it is being edited. The edited record must move
  // with it, or the new formula would land in the wrong place.
  script.Expect("FNLIB")
      .Press(52)  // several rows, none selected
      .Select(293, {2})
      .Press(51)  // editar H ...
      .Select(293, {0})
      .Press(52)  // ... then F goes: H stays the edited record
      .SetText(212, "X*10")
      .Press(91)
      .Do([&](Dialog& d) { rows = Rows(d); })
      .Press(2);
  EXPECT_EQ(Run(script), 2);
  EXPECT_EQ(messages, (std::vector<int>{15}));
  EXPECT_EQ(rows, (std::vector<std::string>{"G(X) = X+1", "H(X) = X*10"}));
  EXPECT_EQ(modified, 2);
}

TEST_F(FuncDlgTest, DeletingTheEditedFunctionForgetsIt) {
  ASSERT_EQ(interp.AddUserFunction("F", "X^2", 1), 0);
  StrictScript script;
  // Deleting F leaves its texts in the fields. The next entry must add a function, since the
  // record being edited is gone, and the name F is free again.
  script.Expect("FNLIB")
      .Press(51)  // the only row needs no selection
      .Press(52)
      .Press(91)  // F is entered again as a new function
      .Press(2);
  EXPECT_EQ(Run(script), 2);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(interp.userFunctions.size(), 1u);
  EXPECT_EQ(interp.userFunctions[0].name, "F");
}

TEST_F(FuncDlgTest, EmptyListHasNothingToEdit) {
  StrictScript script;
  // With no rows, the buttons for editing, copying and deleting do nothing and stay silent, unlike
  // the message 15 for several rows with none selected.
  script.Expect("FNLIB").Press(51).Press(95).Press(52).ExpectText(211, "").Press(2);
  EXPECT_EQ(Run(script), 2);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(modified, 0);
}

TEST_F(FuncDlgTest, MessagesGoThroughTheStringTableByDefault) {
  StrictScript script;
  script.Expect("FNLIB").SetText(212, "X").Press(91).Press(2);
  // Without a fourth argument the messages take the default way. The empty name, code 24 in the
  // test with a callback, shows string 424 here.
  TFuncDlg dlg(nullptr, interp, [] {});
  EXPECT_EQ(dlg.Execute(), 2);
  const auto log = platform::MessageLog::Take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text, platform::LoadString(424));
  // Two empty texts would also compare equal, so a missing string has to be ruled out separately.
  EXPECT_FALSE(log[0].text.empty());
}

}  // namespace
