// The equation dialog's forms: what each control of a kind edits agrees with
// the controls the kind's template has, and the dialog shows the record in
// them and takes it back unchanged.
#include <gtest/gtest.h>

#include <functional>

#include "../platform/dialog_test_support.h"
#include "curve_test_window.h"
#include "platform/Codepage.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "plot/EquationControls.h"
#include "plot/EquationFields.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TEditExmpDlg.h"

namespace {

using kvtest::CurveWin;

const platform::DialogTemplate* TemplateOf(const EquationForm& form) {
  return platform::Resources::Global().FindTemplate(EquationTemplate(form.kind));
}

// The dialog reads the controls its template has: a row for a control the
// template lacks would be skipped without a word.
TEST(EquationForms, EveryRowNamesAControlOfItsKind) {
  for (const EquationForm& form : EquationForms()) {
    const platform::DialogTemplate* t = TemplateOf(form);
    ASSERT_NE(t, nullptr) << form.kind;
    auto has = [t](int id) { return t->Find(id) != nullptr; };
    for (const FormulaRow& row : form.formulas) EXPECT_TRUE(has(row.id)) << form.kind << " " << row.id;
    for (const NumberRow& row : form.numbers) EXPECT_TRUE(has(row.id)) << form.kind << " " << row.id;
    for (const CheckRow& row : form.checks) EXPECT_TRUE(has(row.id)) << form.kind << " " << row.id;
    for (const RadioRow& row : form.radios) EXPECT_TRUE(has(row.first)) << form.kind << " " << row.first;
  }
}

// Formula edit 211 + k shows text k in every kind that has it.
TEST(EquationForms, EveryFormulaEditShowsItsText) {
  for (const EquationForm& form : EquationForms()) {
    const platform::DialogTemplate* t = TemplateOf(form);
    ASSERT_NE(t, nullptr) << form.kind;
    for (int id = equa::kFormula1; id <= equa::kFormula4; ++id) {
      if (t->Find(id) == nullptr) continue;
      const auto row =
          std::find_if(form.formulas.begin(), form.formulas.end(), [id](const FormulaRow& r) { return r.id == id; });
      ASSERT_NE(row, form.formulas.end()) << form.kind << " " << id;
      EXPECT_EQ(row->text, id - equa::kFormula1) << form.kind << " " << id;
    }
  }
}

// Button 210 colours a painted surface's patch edges: a template with the
// button and a form that does not store its colour would lose the choice.
TEST(EquationForms, EveryEdgeColourButtonHasItsField) {
  for (const EquationForm& form : EquationForms()) {
    const platform::DialogTemplate* t = platform::Resources::Global().FindTemplate(EquationTemplate(form.kind));
    if (t == nullptr) continue;
    EXPECT_EQ(t->Find(210) != nullptr, (form.traits & trait::EdgeColour) != 0) << form.kind;
  }
}

class EquationSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
  }
};

// What a field shows when the dialog opens, and that OK on it stores the
// record as it was.
TEST_F(EquationSetup, FieldsShowTheRecordAndOkKeepsIt) {
  struct Case {
    std::uint16_t kind;
    std::function<void(ExmpRec&)> prepare;
    int id;
    const char* shown;
  };
  const Case cases[] = {
      {kind::Explicit,
       [](ExmpRec& r) {
         exmp::LockByte(r) = 1;
         exmp::LowerDot(r) = 3;
       },
       equa::kLow1, "-1.00000@@3"},
      {kind::Polar, [](ExmpRec& r) { exmp::UpperDot(r) = 2; }, equa::kHigh1, "1.00000@@2"},
      {kind::Parametric, [](ExmpRec& r) { exmp::UpperDot(r) = -2; }, equa::kHigh1, "1.00000@2"},
      {kind::Explicit,
       [](ExmpRec& r) {
         ExplicitFields(r).Periodic() = 1;
         ExplicitFields(r).PeriodStart() = 0.5;
         ExplicitFields(r).PeriodLength() = 2;
       },
       equa::kHigh1, "2.50000"},
      {kind::Parametric, [](ExmpRec& r) { ArrowFields(r).Setting() = 5; }, equa::kValue2, "15"},
      {kind::Series, [](ExmpRec& r) { SeriesFields(r).PointSize() = 0; }, equa::kValue2, "1"},
      {kind::Trajectory, [](ExmpRec& r) { exmp::FieldLength(r) = 25; }, equa::kLength, "2.500"},
      {kind::Surface, [](ExmpRec& r) { exmp::Divisions1(r) = 12; }, equa::kDivisions1, "12"},
      {kind::Revolution,
       [](ExmpRec& r) {
         RevolutionFields(r).Params() = 1;
         RevolutionFields(r).High1() = 0.5;
         RevolutionFields(r).Letters1() = 201;  // 223 "@B", 221 "@A"
       },
       equa::kHigh1, "0.50000@B"},
  };
  for (const Case& c : cases) {
    CurveWin win;
    ASSERT_TRUE(win.AddItem(c.kind, -1, 1, c.kind == kind::Series ? "n" : "t", "t", "t"));
    c.prepare(win.Example(0));
    ExmpRec before = win.Example(0);
    kvtest::StrictScript script;
    script.Expect(EquationTemplate(c.kind)).ExpectText(c.id, c.shown).Press(1);
    TEditExmpDlg dialog(win, 0, nullptr);
    EXPECT_EQ(dialog.Execute(), 1) << c.kind << " " << c.id;
    EXPECT_TRUE(platform::MessageLog::Take().empty()) << c.kind << " " << c.id;
    ExmpRec& after = win.Example(0);
    EXPECT_EQ(exmp::LowerDot(after), exmp::LowerDot(before)) << c.kind;
    EXPECT_EQ(exmp::UpperDot(after), exmp::UpperDot(before)) << c.kind;
    // The kind-dependent slots, by storage: OK leaves them whatever they mean.
    EXPECT_EQ(after.aux[3], before.aux[3]) << c.kind;
    EXPECT_EQ(exmp::FieldLength(after), exmp::FieldLength(before)) << c.kind;
    EXPECT_EQ(exmp::Divisions1(after), exmp::Divisions1(before)) << c.kind;
    EXPECT_EQ(after.extra[1].x, before.extra[1].x) << c.kind;
  }
}

// Check boxes show and set their bytes, some the other way round.
TEST_F(EquationSetup, CheckBoxesSetTheirBytes) {
  struct Case {
    std::uint16_t kind;
    int id;
    std::function<int(ExmpRec&)> byte;
    int whenChecked;
  };
  const Case cases[] = {
      {kind::Surface, equa::kCheck4, [](ExmpRec& r) { return SurfaceFields(r).WireFrame(); }, 0},  // "dibujo rápido"
      {kind::Surface, equa::kCheck6, [](ExmpRec& r) { return SurfaceFields(r).PatchEdges(); }, 1},
      {kind::Trajectory, equa::kCheck6, [](ExmpRec& r) { return exmp::ZeroStopByte(r); }, 0},
      {kind::Trajectory3, equa::kCheck1, [](ExmpRec& r) { return exmp::ChoiceWord(r); }, 2},  // vectors
      {kind::Point, equa::kCheck7, [](ExmpRec& r) { return PointFields(r).Thick(); }, 1},
  };
  for (const Case& c : cases) {
    for (int state : {1, 0}) {
      CurveWin win;
      ASSERT_TRUE(win.AddItem(c.kind, -1, 1, "t", "t", "t", "t"));
      kvtest::StrictScript script;
      script.Expect(EquationTemplate(c.kind)).SetCheck(c.id, state).Press(1);
      TEditExmpDlg dialog(win, 0, nullptr);
      EXPECT_EQ(dialog.Execute(), 1);
      const int expected = state == 1 ? c.whenChecked : (c.whenChecked == 0 ? 1 : 0);
      EXPECT_EQ(c.byte(win.Example(0)), expected) << c.kind << " " << c.id << " " << state;
      // And the box opens as it was left.
      kvtest::StrictScript again;
      again.Expect(EquationTemplate(c.kind))
          .Do([&](platform::Dialog& d) { EXPECT_EQ(d.GetCheck(c.id), state) << c.kind << " " << c.id; })
          .Press(2);
      TEditExmpDlg reopened(win, 0, nullptr);
      reopened.Execute();
    }
  }
}

// The line type of segments, lines and points is their pen's style too.
TEST_F(EquationSetup, LineTypeRadiosSetThePenStyle) {
  CurveWin win;
  ASSERT_TRUE(win.AddItem(kind::Line, -1, 1, "1", "1", "1"));
  kvtest::StrictScript script;
  script.Expect("EQUA208").SetCheck(equa::kRadio1 + 1, 1).Press(1);
  std::uint32_t mask = 0;
  TEditExmpDlg dialog(win, 0, &mask);
  EXPECT_EQ(dialog.Execute(), 1);
  EXPECT_EQ(exmp::LineStyle(win.Example(0)), 1);  // "punteado"
  EXPECT_TRUE(mask & change::Look);
}

// A changed value is reported, so the window redraws and keeps it.
TEST_F(EquationSetup, ChangedValuesAreReported) {
  struct Case {
    std::uint16_t kind;
    int id;
    const char* typed;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {kind::Cycloid, equa::kValue2, "2", change::Data},  // the radius
      {kind::Cycloid, equa::kValue1, "0.5", change::Data},
      {kind::Revolution, equa::kValue3, "4", change::Data | change::Recompile},  // the axis
      {kind::Parametric, equa::kValue1, "0.25", change::Data},                   // where the arrow sits
  };
  for (const Case& c : cases) {
    CurveWin win;
    ASSERT_TRUE(win.AddItem(c.kind, 0, 1, "t", "t", "t"));
    exmp::FirstValue(win.Example(0)) = exmp::SecondValue(win.Example(0)) = exmp::ThirdValue(win.Example(0)) = 1;
    kvtest::StrictScript script;
    script.Expect(EquationTemplate(c.kind)).SetText(c.id, c.typed).Press(1);
    std::uint32_t mask = 0;
    TEditExmpDlg dialog(win, 0, &mask);
    EXPECT_EQ(dialog.Execute(), 1) << c.kind << " " << c.id;
    EXPECT_EQ(mask & c.bits, c.bits) << c.kind << " " << c.id;
    EXPECT_EQ(exmp::ModifiedByte(win.Example(0)), 1) << c.kind << " " << c.id;
  }
}

}  // namespace
