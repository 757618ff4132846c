// The equation dialog: what it writes into the record, what it refuses, and
// the road from the command to the compiled example.
#include <gtest/gtest.h>

#include "../platform/dialog_test_support.h"
#include "curve_test_window.h"
#include "platform/Codepage.h"
#include "plot/EquationFields.h"
#include "plot/RecordFields.h"
#include "plot/TEditExmpDlg.h"
#include "plot_test_window.h"

namespace {

using kvtest::CurveWin;

// Runs the dialog of example i with the given field texts; returns the
// dialog's result and leaves the messages in the log.
struct Field {
  // Ids from 250 to 289 are set as check boxes by RunDialog; text typed for other ids goes into an
  // edit field.
  int id;
  std::string text;
};

// The fields are entered in the order given and then OK is pressed. When OK is expected to be
// refused, pass thenCancel: the dialog is still open and needs the second press to end. The result
// is then 2, while an accepted OK gives 1, so the return value alone tells whether the dialog
// stayed open.
int RunDialog(TPlot1Win& win, std::int16_t i, const std::vector<Field>& fields, std::uint32_t* mask = nullptr,
              bool thenCancel = false) {
  kvtest::StrictScript script;
  auto& step = script.Expect(EquationTemplate(win.Example(i).kind));
  for (const Field& f : fields) {
    // For a check box the text "1" ticks it and other texts clear it.
    if (f.id >= 250 && f.id < 290)
      step.SetCheck(f.id, f.text == "1" ? 1 : 0);
    else
      step.SetText(f.id, f.text);
  }
  step.Press(1);
  if (thenCancel) step.Press(2);
  TEditExmpDlg dialog(win, i, mask);
  return dialog.Execute();
}

// Expected messages in the program's own bytes.
std::vector<std::string> Messages(std::initializer_list<const char*> utf8) {
  std::vector<std::string> out;
  for (const char* m : utf8) out.push_back(platform::Utf8ToCp1252(m));
  return out;
}

// The message log outlives a single test. It is emptied before each one, since many tests compare
// the whole log and not just its last entry.
class EquationDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
  }
};

TEST_F(EquationDialog, StoresAnExplicitCurve) {
  CurveWin win;
  ASSERT_TRUE(win.AddItem(kind::Explicit, -5, 5, "", "xsin(x)"));
  std::uint32_t mask = 0;
  // One OK changes the formula and the pen width together, so both the Recompile and the Look bit
  // are due in the mask. The description is not typed; the dialog builds "y = x^2" from the
  // formula.
  EXPECT_EQ(RunDialog(win, 0, {{212, "x^2"}, {227, "3"}}, &mask), 1);
  const ExmpRec& r = win.Example(0);
  EXPECT_EQ(r.text[TextY], "x^2");
  EXPECT_EQ(r.pen.b, 3);
  EXPECT_EQ(r.text[TextDescription], "y = x^2");
  EXPECT_TRUE(mask & change::Recompile);
  EXPECT_TRUE(mask & change::Look);
  EXPECT_TRUE(kvtest::LoggedTexts().empty());
}

// Each case types a value that OK must refuse with one message, then cancels. The result 2 proves
// that the first press did not close the dialog.
TEST_F(EquationDialog, RefusedFieldsKeepTheDialogOpenAndTheRecord) {
  struct Case {
    std::uint16_t kind;
    // Formula texts for AddItem in its order; a kind that needs its fifth text, such as Implicit,
    // fills the earlier ones with empty strings.
    std::vector<std::string> texts;
    std::vector<Field> fields;
    const char* message;
  };
  // The values sit just past a limit or break a rule between fields. For 215 both 0 and 10001 are
  // refused; the polar record starts at -1, so an upper end of -10 would lie below its start.
  // "1/0" parses but has no value, and it is answered like an unreadable text, not like a number
  // out of range.
  const Case cases[] = {
      {kind::Explicit, {"", "x"}, {{212, "x#"}}, "no entiendo"},
      {kind::Explicit, {"", "x"}, {{212, "sin(x"}}, "falta paréntesis"},
      {kind::Explicit, {"", "x"}, {{215, "0"}}, "fuera de límites"},
      {kind::Explicit, {"", "x"}, {{215, "10001"}}, "fuera de límites"},
      {kind::Explicit, {"", "x"}, {{227, "31"}}, "fuera de límites"},
      {kind::Explicit, {"", "x"}, {{227, "1/0"}}, "no entiendo"},
      {kind::Polar, {"", "", "1"}, {{223, "-10"}}, "datos inconsistentes"},
      {kind::Parametric, {"t", "t"}, {{235, "0"}}, "fuera de límites"},
      {kind::Implicit, {"", "", "", "", "x=y"}, {{218, "x+y"}}, "falta ="},
      {kind::Cycloid, {}, {{235, "-1"}}, "valor positivo?"},
      {kind::Trajectory, {"y", "-x"}, {{225, "0.1"}}, "fuera de límites"},
      {kind::Trajectory, {"y", "-x"}, {{225, "1@Z"}}, "no entiendo"},
      {kind::Trajectory, {"y", "-x"}, {{226, "101"}}, "fuera de límites"},
      {kind::Series, {"n", "1/n^2"}, {{211, "n+1"}}, "no entiendo"},
      {kind::Series, {"n", "1/n^2"}, {{217, "-1"}}, "datos inconsistentes"},
      {kind::Surface, {"", "", "x*y"}, {{216, "100"}, {217, "60"}}, "fuera de límites"},  // 101 x 61 cells
      {kind::Surface, {"", "", "x*y"}, {{219, "0"}}, "fuera de límites"},
      {kind::Surface, {"", "", "x*y"}, {{220, "1"}}, "fuera de límites"},
  };
  for (const Case& c : cases) {
    CurveWin win;
    std::string s[5];
    // Texts a case does not list stay empty, so one AddItem call serves all kinds.
    for (std::size_t k = 0; k < c.texts.size(); ++k) s[k] = c.texts[k];
    ASSERT_TRUE(win.AddItem(c.kind, -1, 1, s[0], s[1], s[2], s[3], s[4]));
    if (c.kind == kind::Cycloid) exmp::SecondValue(win.Example(0)) = 1;
    // This has to be a copy: Example returns the live record, and a reference would compare the
    // record with itself.
    const ExmpRec before = win.Example(0);
    const std::string what = std::to_string(c.kind) + " " + c.fields.back().text;
    EXPECT_EQ(RunDialog(win, 0, c.fields, nullptr, true), 2) << what;
    // The whole log must equal one message. As it is cleared only in SetUp, reading the texts has
    // to empty it as well, or the second case would find two.
    EXPECT_EQ(kvtest::LoggedTexts(), Messages({c.message})) << what;
    const ExmpRec& after = win.Example(0);
    // A dialog that stored each field as soon as it was read would leave a half-changed record
    // when a later field is refused, and the comparisons from here on would show it.
    EXPECT_EQ(after.text, before.text) << what;
    EXPECT_EQ(after.density, before.density);
    EXPECT_EQ(after.pen.b, before.pen.b);
    EXPECT_EQ(after.divisions, before.divisions);
    EXPECT_EQ(after.domainHigh.x, before.domainHigh.x);
  }
}

TEST_F(EquationDialog, IntervalMarksFollowTheLock) {
  CurveWin win;
  ASSERT_TRUE(win.AddItem(kind::Explicit, -5, 5, "", "x"));
  // With the lock ticked, "1@@3" is taken apart: 1 becomes the lower end, and also the start of
  // the table, and 3 becomes the dot mark at that end.
  EXPECT_EQ(RunDialog(win, 0, {{271, "1"}, {221, "1@@3"}, {223, "4"}}), 1);
  EXPECT_EQ(win.Example(0).domainLow.x, 1.0L);
  EXPECT_EQ(exmp::LowerDot(win.Example(0)), 3.0L);
  EXPECT_EQ(win.Example(0).tableLow, 1.0L);
  // The same texts go in again with the lock cleared. The mark falls back to 0, and the typed end
  // 1 gives way to the view's left edge.
  EXPECT_EQ(RunDialog(win, 0, {{271, "0"}, {221, "1@@3"}, {223, "4"}}), 1);
  EXPECT_EQ(exmp::LowerDot(win.Example(0)), 0.0L);
  // Without the lock the curve spans the view.
  EXPECT_EQ(win.Example(0).domainLow.x, win.View().Limits().xmin);
}

// The first OK meets a good formula and a bad 215. The refusal must not use up the news that the
// formula changed, because on the second OK only 215 is different from what the first one saw.
TEST_F(EquationDialog, AFormulaTypedBeforeARefusedOkIsCompiledOnTheNextOk) {
  CurveWin win;
  ASSERT_TRUE(win.AddItem(kind::Explicit, -5, 5, "", "x"));
  // Compiling first gives the record a tree for "x". If the new formula were stored but not
  // compiled, the value at 3 would be 3 and not 9.
  win.CompileExample(0);
  kvtest::StrictScript script;
  script.Expect("EQUA201").SetText(212, "x^2").SetText(215, "0").Press(1).SetText(215, "5").Press(1);
  EXPECT_TRUE(win.EditItem(0, false));
  EXPECT_EQ(kvtest::LoggedTexts(), Messages({"fuera de límites"}));
  // The tree reads x from the interpreter's variable slot, so the slot is set before Evaluate.
  win.Interp().SetVariable(VarTable::SlotX, 3);
  ExprNode* f = win.Example(0).tree[TreeY].get();
  ASSERT_TRUE(f != nullptr && win.Interp().Evaluate(f));
  EXPECT_EQ(f->value.re, 9.0L);
}

// "hacer periódica" and the period it repeats are compiled into the curve:
// OK on either draws the curve they give.
TEST_F(EquationDialog, MakingAGraphPeriodicOrChangingItsPeriodRedrawsIt) {
  CurveWin win;
  ASSERT_TRUE(win.AddItem(kind::Explicit, -5, 5, "", "x"));
  win.CompileExample(0);
  // Gives the curve's value at x through its compiled tree. The tree is fetched on every call
  // because an edit may have replaced it; a missing tree fails the test and yields 0.
  const auto y = [&](long double x) {
    win.Interp().SetVariable(VarTable::SlotX, x);
    ExprNode* f = win.Example(0).tree[TreeY].get();
    EXPECT_TRUE(f != nullptr && win.Interp().Evaluate(f));
    return f != nullptr ? static_cast<double>(f->value.re) : 0.0;
  };
  // Goes through EditItem and not the bare dialog, since the test is about the recompiling that
  // follows OK.
  const auto edit = [&](std::vector<Field> fields) {
    kvtest::StrictScript script;
    auto& step = script.Expect("EQUA201");
    for (const Field& f : fields) {
      if (f.id == equa::kCheck1 || f.id == equa::kCheck2)
        step.SetCheck(f.id, f.text == "1" ? 1 : 0);
      else
        step.SetText(f.id, f.text);
    }
    step.Press(1);
    EXPECT_TRUE(win.EditItem(0, false));
  };
  // The view's ends as texts, typed back in the last edit so that the curve again covers 3.5 once
  // the period is gone.
  const std::string low = win.FormatNumber(win.View().Limits().xmin);
  const std::string high = win.FormatNumber(win.View().Limits().xmax);
  // The curve y = x repeats its piece from 0 to 1, so 3.5 is moved back by 3 and gives 0.5.
  edit({{equa::kCheck1, "0"}, {equa::kCheck2, "1"}, {equa::kLow1, "0"}, {equa::kHigh1, "1"}});
  EXPECT_NEAR(y(3.5L), 0.5, 1e-12) << "ticked";
  // Only the period changes, with the box left ticked: over 0 to 2 the value at 3.5 is that at
  // 1.5. A tree kept from the edit before would still give 0.5.
  edit({{equa::kLow1, "0"}, {equa::kHigh1, "2"}});
  EXPECT_NEAR(y(3.5L), 1.5, 1e-12) << "a new period";
  edit({{equa::kCheck2, "0"}, {equa::kLow1, low}, {equa::kHigh1, high}});
  EXPECT_NEAR(y(3.5L), 3.5, 1e-12) << "cleared";
  EXPECT_TRUE(kvtest::LoggedTexts().empty());
}

TEST_F(EquationDialog, RevolutionBandsAroundAnAxisKeepTheirCode) {
  CurveWin win;
  ASSERT_TRUE(win.AddItem(kind::Revolution, 0, 1, "t", "t", "t"));
  RevolutionFields(win.Example(0)).AxisCode() = 2;
  exmp::Divisions1(win.Example(0)) = 10;
  {
    // The field shows the divisions of one side and the axis code; OK takes them back.
    kvtest::StrictScript script;
    // The stored 10 divisions appear as 6 in front of the axis code 2, so the number in the field
    // is not the one in the record; OK without typing must leave 10.
    script.Expect("EQUA307").ExpectText(216, "6@2").Press(1);
    TEditExmpDlg dialog(win, 0, nullptr);
    EXPECT_EQ(dialog.Execute(), 1);
  }
  EXPECT_TRUE(kvtest::LoggedTexts().empty());
  EXPECT_EQ(exmp::Divisions1(win.Example(0)), 10);
  std::uint32_t mask = 0;
  // The code after "@" is read whole, as 13 and not as 1. The divisions come out at 10 again, so
  // the Recompile bit here stands for the change of axis from 2 to 13.
  EXPECT_EQ(RunDialog(win, 0, {{216, "5@13"}}, &mask), 1);
  EXPECT_TRUE(kvtest::LoggedTexts().empty());
  EXPECT_EQ(exmp::Divisions1(win.Example(0)), 10);  // 2 x 5 around a code of two digits
  EXPECT_EQ(RevolutionFields(win.Example(0)).AxisCode(), 13);
  EXPECT_TRUE(mask & change::Recompile);
}

TEST_F(EquationDialog, ImplicitEquationIsSplitAtTheEqualsSign) {
  CurveWin win;
  ASSERT_TRUE(win.AddItem(kind::Implicit, -1, 1));
  EXPECT_EQ(RunDialog(win, 0, {{218, "x^2+y^2=1"}}), 1);
  EXPECT_EQ(win.Example(0).text[TextDescription], "x^2+y^2=1");
  // The stored formula is the right side minus the left, zero on the curve. The brackets matter:
  // without them 1-x^2+y^2 would describe another curve.
  EXPECT_EQ(win.Example(0).text[TextZ], "1-(x^2+y^2)");
}

TEST_F(EquationDialog, PolynomialFormUsesItsOwnControlsAndStaysExplicit) {
  CurveWin win;
  ASSERT_TRUE(win.AddItem(kind::Lagrange, -1, 1));
  EXPECT_EQ(EquationTemplate(kind::Lagrange), "EQUA213");
  kvtest::StrictScript script;
  script.Expect("EQUA213").SetText(225, "7").Press(1);
  TEditExmpDlg dialog(win, 0, nullptr);
  EXPECT_EQ(dialog.Execute(), 1);
  // The form is chosen by the kind Lagrange, yet the record reads Explicit after OK, with the 7
  // typed into 225 kept in rows.
  EXPECT_EQ(win.Example(0).kind, kind::Explicit);
  EXPECT_EQ(win.Example(0).rows, 7);
}

TEST_F(EquationDialog, DerivedExampleKeepsItsFormulas) {
  CurveWin win;
  ASSERT_TRUE(win.AddItem(kind::Explicit, -1, 1, "", "2x"));
  win.Example(0).derivation = 68;
  kvtest::StrictScript script;
  // For a derived example the field shows a notice in place of the formula. OK must recognise it
  // and not store the notice over "2x".
  script.Expect("EQUA201").ExpectText(212, "no puedo editar eso").Press(1);
  TEditExmpDlg dialog(win, 0, nullptr);
  EXPECT_EQ(dialog.Execute(), 1);
  EXPECT_EQ(win.Example(0).text[TextY], "2x");
}

TEST_F(EquationDialog, LongRadiusOfASphericalSurfaceIsRefused) {
  CurveWin win;
  ASSERT_TRUE(win.AddItem(kind::SphSurface, 0, 1, "", "", "", "1"));
  // The radius is wrapped into longer formulas: 245 digits and the 14 characters of
  // "()sin(u)cos(t)" make 259, so the length that counts is that of the result and not of the
  // typed text.
  const std::string r(245, '1');
  EXPECT_EQ(RunDialog(win, 0, {{214, r}}, nullptr, true), 2);
  EXPECT_EQ(kvtest::LoggedTexts(), Messages({"fuera de límites"}));
  EXPECT_EQ(RunDialog(win, 0, {{214, "2"}}), 1);
  EXPECT_EQ(win.Example(0).text[TextX], "(2)sin(u)cos(t)");
}

TEST_F(EquationDialog, EveryKindOpensItsTemplateAndAcceptsItsDefaults) {
  for (std::uint16_t k : {201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 215, 218, 301,
                          302, 303, 304, 305, 306, 307, 308, 309, 310, 312, 315, 316, 317, 401, 402}) {
    CurveWin win;
    // These kinds take an equation in their fifth text, and OK refuses one without an equals sign.
    const bool implicit = k == kind::Implicit || k == kind::ImplicitSurface || k == kind::Intersection;
    ASSERT_TRUE(win.AddItem(k, 0, 1, k == kind::Series ? "n" : "1", "1", "1", k == kind::Plane ? "1,1,1" : "1",
                            implicit ? "x=1" : "1"));
    // Kinds differ in which values they accept, and a cycloid refuses a negative one. Setting all
    // three to 1 before the dialog opens gives each form something it can take back.
    exmp::FirstValue(win.Example(0)) = exmp::SecondValue(win.Example(0)) = exmp::ThirdValue(win.Example(0)) = 1;
    win.Example(0).SetText(TextFifth, "1");
    win.Example(0).SetText(TextSixth, "1");
    kvtest::StrictScript script;
    script.Expect(EquationTemplate(k)).Press(1);
    TEditExmpDlg dialog(win, 0, nullptr);
    EXPECT_EQ(dialog.Execute(), 1) << k;
    EXPECT_TRUE(kvtest::LoggedTexts().empty()) << k;
  }
}

TEST_F(EquationDialog, CommandAddsTheCurveAndCancelRemovesIt) {
  CurveWin win;
  {
    kvtest::StrictScript script;
    script.Expect("EQUA201").SetText(212, "x^2").Press(1);
    EXPECT_TRUE(win.Command(kvtest::kCmExplicit));
  }
  ASSERT_EQ(win.ExampleCount(), 1);
  EXPECT_NE(win.Example(0).tree[TreeY], nullptr);
  {
    kvtest::StrictScript script;
    script.Expect("EQUA201").SetText(212, "x^3").Press(2);
    EXPECT_TRUE(win.Command(kvtest::kCmExplicit));
  }
  EXPECT_EQ(win.ExampleCount(), 1);
  // Slot 1 lies past the last example but can still be read; a cancelled command must leave no
  // compiled tree in it.
  EXPECT_EQ(win.Example(1).tree[TreeY], nullptr);
  EXPECT_EQ(win.Example(0).text[TextY], "x^2");
}

TEST_F(EquationDialog, LastSlotStaysFreeForDerivedExamples) {
  CurveWin win;
  // AddItem fills the inventory directly, without dialogs, up to the point where only the reserved
  // slot is left.
  for (int i = 0; i < 35; ++i) ASSERT_TRUE(win.AddItem(kind::Explicit, 0, 1, "", "x"));
  EXPECT_TRUE(win.Command(kvtest::kCmExplicit));  // no dialog opens
  EXPECT_EQ(kvtest::LoggedTexts(), std::vector<std::string>{"no hay espacio"});
  EXPECT_EQ(win.ExampleCount(), 35);
  ASSERT_TRUE(win.ResizeInventory(49, true));
  // After the resize there is room for 14 more, 35 + 14 = 49, and each of these commands opens its
  // dialog. The one after the loop must add nothing.
  for (int i = 0; i < 14; ++i) {
    kvtest::StrictScript script;
    script.Expect("EQUA201").Press(1);
    win.Command(kvtest::kCmExplicit);
  }
  EXPECT_EQ(win.ExampleCount(), 49);
  win.Command(kvtest::kCmExplicit);
  EXPECT_EQ(win.ExampleCount(), 49);
}

}  // namespace
