// The inventory dialog: its lines, its selection, every button's enabler and
// what each button does to the window.
#include <gtest/gtest.h>

#include "platform/Clipboard.h"
#include "platform/DialogScript.h"
#include "platform/MessageBox.h"
#include "plot/ExmpKind.h"
#include "plot/PlaneExampleEdits.h"
#include "plot/TFamDlg.h"
#include "plot/TFnListDlg.h"
#include "plot/TSlideDlg.h"
#include "plot_test_window.h"
#include "shell/TTableWin.h"

namespace {

using Dlg = TFnListDlg;

// Records the edits only the 2D curve window makes, which the buttons ask
// of it.
class InvWin : public kvtest::PlotWin, public PlaneExampleEdits {
 public:
  // The window registers itself as the receiver of these edits, so pressing a button that asks for
  // one adds an entry to calls.
  InvWin() { SetPlaneExampleEdits(this); }
  // The PlaneExampleEdits base is destroyed before the PlotWin base, so the pointer is withdrawn
  // here while both still exist.
  ~InvWin() override { SetPlaneExampleEdits(nullptr); }
  std::vector<std::string> calls;
  void CmCobweb(std::int16_t i) override { Log("cobweb", i); }
  void DeriveRecord(std::int16_t i) override { Log("derive", i); }
  // This edit names no example, so its entry carries -1 where the others carry an index.
  void EditOrbitalSystem() override { Log("orbital", -1); }
  void EnterLagrangeMode(std::int16_t /*i*/) override {}
  // An entry is the word, a space and the index, for example "derive 0"; the button test compares
  // these strings and their order.
  void Log(const char* what, int i) { calls.push_back(std::string(what) + " " + std::to_string(i)); }
};

// Each message the script reports becomes a failure of the running test. ADD_FAILURE does not stop
// it, so the expectations after it are still checked.
platform::DialogScript Strict() {
  return platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; });
}

// The tests add their examples, call Open once, and then go through Select and Press. Open has to
// come first, because Select takes the dialog from the window without creating it.
class InventoryDialog : public ::testing::Test {
 protected:
  InventoryDialog() {
    win.Create();
    // The clipboard is set through static calls and so is not part of the window; emptying it
    // keeps text from an earlier test out of the copy test.
    platform::Clipboard::SetText("");
  }
  // The reference stays usable after the close button, which hides the dialog but leaves it
  // created.
  Dlg& Open() {
    win.ShowInventoryDialog();
    EXPECT_NE(win.InventoryDialog(), nullptr);
    return *win.InventoryDialog();
  }
  // Rows are zero-based and replace the former selection; an empty list deselects.
  Dlg& Select(std::vector<int> rows) {
    Dlg& d = *win.InventoryDialog();
    EXPECT_TRUE(d.UserSelect(Dlg::kList, rows));
    return d;
  }
  InvWin win;
};

TEST_F(InventoryDialog, LinesShowTheFamilyMarkTheHiddenMarkerAndTheName) {
  win.Add(kind::Explicit, {"", "sin(x)"});
  win.Add(kind::Explicit, {"", "x^2"});
  win.Inventory().Name(1) = "parabola";
  // Example 1 gets the hidden state here and the family mark below, while example 0 keeps its
  // defaults, so its line must be the bare description.
  win.Example(1).visible = 0;
  win.Inventory().Mark(1) = 1;
  Dlg& d = Open();
  ASSERT_EQ(d.ListCount(Dlg::kList), 2);
  EXPECT_EQ(d.ListText(Dlg::kList, 0), win.Example(0).text[TextDescription]);
  // The order of the parts is fixed: mark, hidden marker, name with a colon, description.
  EXPECT_EQ(d.ListText(Dlg::kList, 1), "$ [oculto] parabola: " + win.Example(1).text[TextDescription]);
  // rfind with position 0 finds the text at the very start or not at all, so this is a test of the
  // caption's beginning.
  EXPECT_EQ(d.Caption().rfind("inventario [", 0), 0u) << d.Caption();
}

TEST_F(InventoryDialog, ASingleExampleIsAlwaysTheSelection) {
  win.Add(kind::Explicit, {"", "x"});
  Dlg& d = Open();
  // Deselecting has no effect on what the buttons work on: with one example, SelectedExamples
  // still answers index 0.
  d.UserSelect(Dlg::kList, {});
  EXPECT_EQ(d.SelectedExamples(), (std::vector<std::int16_t>{0}));
  EXPECT_TRUE(d.IsControlEnabled(Dlg::kEdit));
}

TEST_F(InventoryDialog, EnablersFollowTheSelectionAndTheKinds) {
  win.Add(kind::Explicit, {"", "x"});              // 0
  win.Add(kind::Trajectory, {"-y", "x"});          // 1: a table once it has a start
  win.Add(kind::Implicit, {"", "", "x^2+y^2-1"});  // 2
  win.Add(kind::Orbital, {});                      // 3
  win.Add(kind::Explicit, {"", "x^3"});            // 4: a family
  win.Example(4).sweepOn = 1;
  Dlg& d = Open();
  struct Case {
    std::vector<int> rows;
    int button;
    bool enabled;
  };
  // Edit wants a single row. The orbital example (3) blocks Delete even beside another row, while
  // Family and Equation need just one suitable row, so {0, 3} enables them and {3} does not.
  // Derive takes two rows as a swap but refuses three. Box takes the plain explicit curve, not the
  // family or the implicit one.
  const Case cases[] = {
      {{0}, Dlg::kEdit, true},        {{0, 1}, Dlg::kEdit, false},      {{0, 1}, Dlg::kDelete, true},
      {{0, 3}, Dlg::kDelete, false},  {{3}, Dlg::kDuplicate, false},    {{3}, Dlg::kCopy, false},
      {{3}, Dlg::kName, false},       {{0}, Dlg::kTable, true},         {{1}, Dlg::kTable, false},
      {{2}, Dlg::kFamily, true},      {{3}, Dlg::kFamily, false},       {{0, 3}, Dlg::kFamily, true},
      {{0, 2}, Dlg::kDerive, true},   {{0, 1, 2}, Dlg::kDerive, false}, {{0}, Dlg::kDerive, true},
      {{1}, Dlg::kDerive, false},     {{0}, Dlg::kBox, true},           {{4}, Dlg::kBox, false},
      {{2}, Dlg::kBox, false},        {{3}, Dlg::kGraph, true},         {{3}, Dlg::kEquation, false},
      {{0, 3}, Dlg::kEquation, true}, {{}, Dlg::kGraph, false},
  };
  for (const Case& c : cases) {
    Select(c.rows);
    EXPECT_EQ(d.IsControlEnabled(c.button), c.enabled) << "button " << c.button << " rows " << c.rows.size();
    // Whether a press is possible has to agree with the enabled state, so the two are checked side
    // by side.
    EXPECT_EQ(d.CanPress(c.button), c.enabled);
  }
  // Row 1 was refused by the table button in the cases above; the start record is the one thing
  // that changes before it is selected again.
  win.NewStartRecord(1, {1, 0, 0}, 0, 0, 1, 0, 1, 1);
  Select({1});
  EXPECT_TRUE(d.IsControlEnabled(Dlg::kTable));
}

TEST_F(InventoryDialog, TwoRowsSwapThroughTheDeriveButton) {
  win.Add(kind::Explicit, {"", "x"});
  win.Add(kind::Explicit, {"", "x^2"});
  Dlg& d = Open();
  Select({0});
  // The same button serves two jobs, and its label follows the number of selected rows: one row
  // derives, two rows swap.
  EXPECT_EQ(d.GetText(Dlg::kDerive), "derivar");
  Select({0, 1});
  EXPECT_EQ(d.GetText(Dlg::kDerive), "intercambio");
  ASSERT_TRUE(d.Press(Dlg::kDerive));
  EXPECT_EQ(win.Example(0).text[TextY], "x^2");
  EXPECT_EQ(win.Example(1).text[TextY], "x");
  EXPECT_TRUE(win.Document().Modified());
  // An example derived from the other cannot come before it.
  win.Example(1).derivation = 68;
  // Example 1 now names example 0 as its parent, so swapping them would put the child at index 0
  // and its parent at 1.
  win.Example(1).parentA = 0;
  // The log is emptied so that the refusal is the one text found below.
  platform::MessageLog::Clear();
  Select({0, 1});
  d.Press(Dlg::kDerive);
  EXPECT_EQ(kvtest::LoggedTexts(), (std::vector<std::string>{"no se pueden intercambiar"}));
  EXPECT_EQ(win.Example(0).text[TextY], "x^2");
  EXPECT_EQ(win.Example(1).parentA, 0);
}

// The steps build on each other, so their order matters: the count goes from 3 to 4 with the first
// copy, 5 with the gradient field, 6 with the frozen copy, 7 with the last copy, and down to 4
// after the deletion.
TEST_F(InventoryDialog, ButtonsWorkOnTheSelection) {
  win.Add(kind::Explicit, {"", "x"});              // 0
  win.Add(kind::Implicit, {"", "", "x^2+y^2-1"});  // 1
  win.Add(kind::Explicit, {"", "a*x"});            // 2
  Dlg& d = Open();
  // A failed ASSERT in here leaves the lambda, not the test, so the steps after it still run.
  const auto press = [&](std::vector<int> rows, int button) {
    Select(rows);
    ASSERT_TRUE(d.Press(button)) << button;
  };
  {
    auto script = Strict();
    script.Expect("EQUA201").ExpectText(212, "x").Press(platform::Dialog::kIdCancel);
    press({0}, Dlg::kEdit);
  }
  // Cancelling the formula dialog adds no example.
  EXPECT_EQ(win.ExampleCount(), 3);
  {
    auto script = Strict();
    script.Expect("EQUA201").ExpectText(212, "x").Press(platform::Dialog::kIdOk);
    press({0}, Dlg::kDuplicate);
  }
  ASSERT_EQ(win.ExampleCount(), 4);
  // The copy is appended, so it takes index 3 and the indices used in the later steps stay as they
  // are.
  EXPECT_EQ(win.Example(3).text[TextY], "x");
  press({0}, Dlg::kTable);
  ASSERT_NE(win.TableWindow(), nullptr);
  EXPECT_EQ(win.TableWindow()->ExampleIndex(), 0);
  {
    auto script = Strict();
    script.Expect(kFamilyDialogTemplate)
        .SetText(TFamDlg::kIdLetter, "a")
        .SetText(TFamDlg::kIdMin, "0")
        .SetText(TFamDlg::kIdMax, "1")
        .SetText(TFamDlg::kIdSteps, "4")
        .SetText(TFamDlg::kIdDelay, "0")
        .Press(TFamDlg::kIdDefine);
    press({1}, Dlg::kFamily);
  }
  EXPECT_EQ(win.Example(1).sweepOn, 1);
  // An implicit curve derives its gradient field.
  press({1}, Dlg::kDerive);
  ASSERT_EQ(win.ExampleCount(), 5);
  EXPECT_EQ(win.Example(4).kind, kind::Trajectory);
  // The parent link to example 1 is what ties the field to its curve; example 1 is not deleted
  // below, so the field survives.
  EXPECT_EQ(win.Example(4).parentA, 1);
  press({0}, Dlg::kDerive);
  press({0}, Dlg::kBox);
  // For an explicit curve both buttons hand over to the window's edits, so the inventory itself
  // does not grow here.
  EXPECT_EQ(win.calls, (std::vector<std::string>{"derive 0", "cobweb 0"}));
  // With a's slider showing, a copy of an example using a freezes it; a copy
  // of one without a goes through its dialog.
  win.Command(kCmEvaluateParameters);
  win.OpenSlider(TSlideDlg::kCombinedIndex);
  // Letters are numbered from 1, so 1 is a.
  ASSERT_EQ(win.SelectedParameter(), 1);
  {
    // The script expects nothing yet when row 2 is copied, because freezing asks no question; the
    // formula dialog is announced just before row 0 is copied.
    auto script = Strict();
    press({2}, Dlg::kDuplicate);
    ASSERT_EQ(win.ExampleCount(), 6);
    EXPECT_EQ(win.Example(5).parentA, 2);
    EXPECT_EQ(win.Example(5).listCount, 1);
    script.Expect("EQUA201").ExpectText(212, "x").Press(platform::Dialog::kIdOk);
    press({0}, Dlg::kDuplicate);
  }
  ASSERT_EQ(win.ExampleCount(), 7);
  EXPECT_EQ(win.Example(6).text[TextY], "x");
  // Deleting takes what was derived from the deleted too (the frozen copy).
  press({0, 2}, Dlg::kDelete);
  // Rows 0 and 2 go and take the frozen copy at 5 with them. Left are the old 1, 3, 4 and 6: the
  // implicit curve, the first copy, the gradient field and the last copy.
  std::vector<std::uint16_t> kinds;
  for (int i = 0; i < win.ExampleCount(); ++i) kinds.push_back(win.Example(i).kind);
  EXPECT_EQ(kinds, (std::vector<std::uint16_t>{kind::Implicit, kind::Explicit, kind::Trajectory, kind::Explicit}));
}

// With several rows the family button flips the mark of each selected row, and if a single mark is
// left afterwards it is cleared, since one marked example makes no group.
TEST_F(InventoryDialog, FamilyMarksToggleAndALoneMarkIsCleared) {
  for (const char* f : {"x", "x^2", "x^3"}) win.Add(kind::Explicit, {"", f});
  Dlg& d = Open();
  {
    auto script = Strict();  // several rows: no family dialog
    Select({0, 1});
    d.Press(Dlg::kFamily);
  }
  EXPECT_EQ(win.Inventory().Mark(0), 1);
  EXPECT_EQ(win.Inventory().Mark(1), 1);
  EXPECT_EQ(d.ListText(Dlg::kList, 0).rfind("$", 0), 0u);
  // 1 off and 2 on: two marked, both stay.
  Select({1, 2});
  d.Press(Dlg::kFamily);
  // The marks go from 1, 1, 0 to 1, 0, 1, so the sum over rows 0 and 2 is 2.
  EXPECT_EQ(win.Inventory().Mark(0) + win.Inventory().Mark(2), 2);
  EXPECT_EQ(win.Inventory().Mark(1), 0);
  // 0 off and 1 on, 2 off: 1 alone would be marked, so it is cleared too.
  Select({0, 1, 2});
  d.Press(Dlg::kFamily);
  EXPECT_EQ(win.Inventory().Mark(0) + win.Inventory().Mark(1) + win.Inventory().Mark(2), 0);
}

TEST_F(InventoryDialog, GraphAndEquationTogglesAndRename) {
  win.Add(kind::Explicit, {"", "x"});
  win.AddEquationCaption(0);
  // The starting state is kept because the test asks for a change, not for a particular value.
  const std::uint8_t captionShown = win.Captions().at(0).visible;
  Dlg& d = Open();
  // The base picture is declared valid first, so finding it invalid below is the effect of the
  // graph button.
  win.Layers().SetBaseValid(true);
  // No row is selected beforehand: a single example counts as the selection.
  d.Press(Dlg::kGraph);
  EXPECT_EQ(win.Example(0).visible, 0);
  EXPECT_NE(d.ListText(Dlg::kList, 0).find("[oculto]"), std::string::npos);
  EXPECT_FALSE(win.Layers().BaseValid()) << "the picture is drawn again";
  d.Press(Dlg::kEquation);
  EXPECT_NE(win.Captions().at(0).visible, captionShown);
  {
    platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
    script.Expect("ONEINPUT").ExpectText(231, "nombre del ejemplo").SetText(211, "recta").Press(1);
    d.Press(Dlg::kName);
  }
  EXPECT_EQ(win.Inventory().Name(0), "recta");
  EXPECT_NE(d.ListText(Dlg::kList, 0).find("recta"), std::string::npos);
}

TEST_F(InventoryDialog, CopyPutsTheFirstFormulaOnTheClipboard) {
  win.Add(kind::Trajectory, {"-y+1", "x"});
  Dlg& d = Open();
  // A trajectory has two formulas here; the text of the first goes to the clipboard as it was
  // typed, without the second.
  ASSERT_TRUE(d.Press(Dlg::kCopy));
  // An empty clipboard gives no value, which value_or turns into a plain mismatch.
  EXPECT_EQ(platform::Clipboard::GetText().value_or(""), "-y+1");
}

TEST_F(InventoryDialog, CloseHidesItAndTheCommandShowsItAgain) {
  win.Add(kind::Explicit, {"", "x"});
  Dlg& d = Open();
  ASSERT_TRUE(d.IsVisible());
  d.Press(Dlg::kClose);
  EXPECT_FALSE(d.IsVisible());
  EXPECT_TRUE(d.IsCreated());
  // This example arrives while the dialog is hidden; it has to be in the list once the command
  // shows the dialog again.
  win.Add(kind::Explicit, {"", "x^2"});
  win.Command(kCmShowInventory);
  // The old reference is asked on purpose: the command must bring back the same dialog.
  EXPECT_TRUE(d.IsVisible());
  EXPECT_EQ(d.ListCount(Dlg::kList), 2);
}

}  // namespace
