// The program's dialog templates: every one builds, and its visible
// controls sit inside the dialog without covering one another.
#include "platform/Dialog.h"
#include "platform/Resources.h"

#include "dialog_test_support.h"

#include <gtest/gtest.h>
#include <QRect>

#include <algorithm>

namespace {

using platform::ControlKind;
using platform::DialogControl;
using platform::Resources;

QRect UnitsRect(const DialogControl& c) { return QRect(c.x, c.y, c.w, c.h); }

TEST(DialogTemplates, VisibleControlsFitAndDoNotOverlap) {
  for (const std::string& name : Resources::Global().TemplateNames()) {
    if (name.rfind("TEST", 0) == 0) continue;  // the tests' own templates
    const auto& t = Resources::Global().Template(name);
    const QRect dialog(0, 0, t.width, t.height);
    std::vector<const DialogControl*> visible;
    for (const auto& c : t.controls)
      if (!c.Has(platform::StyleHidden)) visible.push_back(&c);
    for (std::size_t i = 0; i < visible.size(); ++i) {
      const DialogControl& a = *visible[i];
      EXPECT_TRUE(dialog.contains(UnitsRect(a))) << name << " line " << a.line;
      if (a.kind == ControlKind::GroupBox) continue;  // a group box frames others
      for (std::size_t j = i + 1; j < visible.size(); ++j) {
        const DialogControl& b = *visible[j];
        if (b.kind == ControlKind::GroupBox) continue;
        EXPECT_FALSE(UnitsRect(a).intersects(UnitsRect(b))) << name << " lines " << a.line << " and " << b.line;
      }
    }
  }
}

bool IsStatic(const DialogControl& c) {
  return c.kind == ControlKind::LeftText || c.kind == ControlKind::CenterText || c.kind == ControlKind::RightText;
}

// A static with a text, or with an id through which code gives it one.
bool CanLabel(const DialogControl& c) { return IsStatic(c) && (c.id != -1 || !c.text.trimmed().isEmpty()); }

// `label` names `edit`: it stands on the edit's row and ends at its left,
// or stands just above it.
bool Labels(const DialogControl& label, const DialogControl& edit) {
  constexpr int kAboveGap = 4;  // dialog units between a label and the field under it
  const bool sameRow = label.y < edit.y + edit.h && edit.y < label.y + label.h;
  const bool leftOf = label.x + label.w <= edit.x;
  const bool above = label.y + label.h <= edit.y && edit.y - (label.y + label.h) <= kAboveGap &&
                     label.x < edit.x + edit.w && edit.x < label.x + label.w;
  return (sameRow && leftOf) || above;
}

// No label of a template stays blank for good: a static without an id can
// never be given its text.
TEST(DialogTemplates, NoLabelIsBlank) {
  for (const std::string& name : Resources::Global().TemplateNames()) {
    if (name.rfind("TEST", 0) == 0) continue;
    for (const auto& c : Resources::Global().Template(name).controls) {
      if (IsStatic(c) && c.id == -1) {
        EXPECT_FALSE(c.text.trimmed().isEmpty()) << name << " line " << c.line;
      }
    }
  }
}

// Every field of an equation dialog says what it holds, at its left or
// just above it.
TEST(DialogTemplates, EveryEquationFieldHasALabel) {
  for (const std::string& name : Resources::Global().TemplateNames()) {
    if (name.rfind("EQUA", 0) != 0) continue;
    const auto& t = Resources::Global().Template(name);
    for (const auto& c : t.controls) {
      if (c.kind != ControlKind::Edit || c.Has(platform::StyleHidden)) continue;
      const bool labelled = std::any_of(t.controls.begin(), t.controls.end(),
                                        [&](const DialogControl& l) { return CanLabel(l) && Labels(l, c); });
      EXPECT_TRUE(labelled) << name << " line " << c.line << ": field " << c.id << " has no label";
    }
  }
}

TEST(DialogTemplates, EveryTemplateOpensUnderAScript) {
  for (const std::string& name : Resources::Global().TemplateNames()) {
    kvtest::StrictScript script;
    script.Expect(name).CloseBox();
    platform::Dialog dlg(nullptr, name);
    EXPECT_EQ(dlg.Execute(), platform::Dialog::kIdCancel) << name;
  }
}

// The print placement's radios choose between width and interval: a click
// on one clears the other, the check boxes are independent.
TEST(DialogTemplates, PrintPlacementRadiosAndChecks) {
  kvtest::StrictScript script;
  script.Expect("PRNSPX2")
      .Do([](platform::Dialog& d) {
        d.SetCheck(251, 1);
        d.SetText(211, "7.62");
      })
      .SetCheck(252, 1)
      .SetCheck(271, 1)
      .Do([](platform::Dialog& d) {
        EXPECT_EQ(d.GetCheck(251), 0);
        EXPECT_EQ(d.GetCheck(252), 1);
        EXPECT_EQ(d.GetCheck(271), 1);
        EXPECT_EQ(d.GetCheck(272), 0);
        EXPECT_EQ(d.GetText(211), "7.62");
      })
      .Press(1);
  platform::Dialog dlg(nullptr, "PRNSPX2");
  EXPECT_EQ(dlg.Execute(), platform::Dialog::kIdOk);
}

}  // namespace
