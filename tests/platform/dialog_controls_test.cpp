// Controls of a live dialog: what code sets, what a user changes, and what
// the dialog hears about it.
#include "platform/Dialog.h"
#include "platform/MessageBox.h"

#include "dialog_test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

using platform::ControlEvent;
using platform::Dialog;

// A modeless dialog on the template with every control kind, recording
// the notifications it gets.
class AllDlg : public Dialog {
 public:
  AllDlg() : Dialog(nullptr, "TESTALL") {}
  std::vector<std::pair<int, ControlEvent>> events;
  std::vector<int> commands;
  bool setupSawHiddenWindow = false;
  bool destroyed = false;
  QPoint positionAtDestroy;

 protected:
  void SetupWindow() override {
    setupSawHiddenWindow = !Widget()->isVisible();
    ListAdd(301, "uno", 10);
    ListAdd(301, "dos", 20);
    ListAdd(302, "a", 1);
    ListAdd(302, "b", 2);
    ListAdd(302, "c", 3);
    ComboAdd(303, "rojo", 100);
    ComboAdd(303, "verde", 200);
  }
  void Notify(int id, ControlEvent e) override { events.emplace_back(id, e); }
  void Command(int id) override { commands.push_back(id); }
  void Destroy() override {
    destroyed = true;
    positionAtDestroy = Position();
  }
};

class DialogControls : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::AddTestTemplates();
    ASSERT_TRUE(dlg.Create());
  }
  AllDlg dlg;
};

TEST_F(DialogControls, SetupRunsBeforeTheWindowShows) {
  EXPECT_TRUE(dlg.setupSawHiddenWindow);
  EXPECT_TRUE(dlg.IsVisible());
  EXPECT_EQ(dlg.Caption(), "prueba");
  dlg.SetCaption("t\xEDtulo");
  EXPECT_EQ(dlg.Caption(), "t\xEDtulo");
}

TEST_F(DialogControls, CodeChangesDoNotNotifyButUserChangesDo) {
  dlg.SetText(211, "abc");
  dlg.SetCheck(271, 1);
  dlg.ListSetSelIndex(301, 1);
  dlg.ScrollSetPosition(304, 0);
  EXPECT_TRUE(dlg.events.empty());
  EXPECT_TRUE(dlg.UserSetText(211, "xyz"));
  EXPECT_TRUE(dlg.UserSetCheck(271, 0));
  EXPECT_TRUE(dlg.UserSelect(301, {0}));
  using E = ControlEvent;
  EXPECT_EQ(dlg.events,
            (std::vector<std::pair<int, E>>{{211, E::TextChanged}, {271, E::Clicked}, {301, E::SelectionChanged}}));
}

TEST_F(DialogControls, StaticTextsDropMnemonicsAndKeepCrLfLines) {
  EXPECT_EQ(dlg.GetText(231), "Nombre:");
  dlg.SetText(231, "a && b\r\nc");
  EXPECT_EQ(dlg.GetText(231), "a & b\r\nc");
}

TEST_F(DialogControls, PasswordAndMultilineEdits) {
  dlg.SetText(212, "secreto");
  EXPECT_EQ(dlg.GetText(212), "secreto");
  dlg.SetText(213, "l1\r\nl2");
  EXPECT_EQ(dlg.GetText(213), "l1\r\nl2");
  dlg.SetTextLimit(213, 4);
  EXPECT_EQ(dlg.GetText(213), "l1\r\nl");  // four characters: l, 1, newline, l
  dlg.SetText(211, "hola mundo");
  dlg.SelectText(211, 5);
  EXPECT_EQ(dlg.GetText(211), "hola mundo");
}

// A text wider than its field shows its start: a number keeps its sign and
// leading digits in view, as the same text in a field wide enough shows it.
TEST_F(DialogControls, TextWiderThanItsFieldShowsItsStart) {
  QLineEdit* edit = dlg.Widget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).front();  // 211
  dlg.SetFocus(307);  // no blinking cursor in the pictures
  dlg.SetText(211, "-0.75000" + std::string(40, '9'));
  ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());
  const QImage narrow = edit->grab().toImage();
  edit->resize(edit->fontMetrics().horizontalAdvance(edit->text()) + 40, edit->height());
  const QImage wide = edit->grab().toImage();
  const QRect left(0, 0, narrow.width() - 8, narrow.height());  // short of the right frame
  EXPECT_EQ(narrow.copy(left), wide.copy(left));
}

TEST_F(DialogControls, CheckBoxesAndRadioGroups) {
  EXPECT_EQ(dlg.GetCheck(271), 0);
  dlg.SetCheck(271, 1);
  EXPECT_EQ(dlg.GetCheck(271), 1);
  // A non-auto check box does not change on a click: the program decides.
  EXPECT_TRUE(dlg.UserSetCheck(272, 1));
  EXPECT_EQ(dlg.GetCheck(272), 0);
  // Code may check two radios of a group; a user's click clears the others
  // of its group only (253 starts another group).
  dlg.SetCheck(251, 1);
  dlg.SetCheck(252, 1);
  dlg.SetCheck(253, 1);
  EXPECT_EQ(dlg.GetCheck(251) + dlg.GetCheck(252), 2);
  dlg.SetCheck(252, 0);
  EXPECT_TRUE(dlg.UserSetCheck(252, 1));
  EXPECT_EQ(dlg.GetCheck(251), 0);
  EXPECT_EQ(dlg.GetCheck(252), 1);
  EXPECT_EQ(dlg.GetCheck(253), 1);
  EXPECT_FALSE(dlg.UserSetCheck(252, 0));  // a click cannot clear a radio
}

TEST_F(DialogControls, ListBoxesSingleAndMultipleWithRowData) {
  EXPECT_EQ(dlg.ListCount(301), 2);
  EXPECT_EQ(dlg.ListText(301, 1), "dos");
  EXPECT_EQ(dlg.ListData(301, 1), 20);
  EXPECT_EQ(dlg.ListSelIndex(301), -1);
  dlg.ListSetSelIndex(301, 1);
  EXPECT_EQ(dlg.ListSelIndex(301), 1);
  dlg.ListSetSelIndex(301, -1);
  EXPECT_EQ(dlg.ListSelIndex(301), -1);
  EXPECT_FALSE(dlg.UserSelect(301, {0, 1}));  // single selection
  EXPECT_FALSE(dlg.UserSelect(301, {5}));
  EXPECT_TRUE(dlg.UserSelect(302, {0, 2}));
  EXPECT_EQ(dlg.ListSelIndices(302), (std::vector<int>{0, 2}));
  dlg.ListSetSel(302, 0, false);
  dlg.ListSetSel(302, 1, true);
  EXPECT_EQ(dlg.ListSelIndices(302), (std::vector<int>{1, 2}));
  dlg.ListSetData(302, 1, -7);
  EXPECT_EQ(dlg.ListData(302, 1), -7);
  dlg.ListDelete(302, 0);
  EXPECT_EQ(dlg.ListText(302, 0), "b");
  EXPECT_EQ(dlg.ListText(302, 9), "");  // out of range reads nothing
  dlg.ListClear(302);
  EXPECT_EQ(dlg.ListCount(302), 0);
}

TEST_F(DialogControls, ComboBoxes) {
  EXPECT_EQ(dlg.ComboCount(303), 2);
  dlg.ComboSetSelIndex(303, 1);
  EXPECT_EQ(dlg.ComboSelIndex(303), 1);
  EXPECT_EQ(dlg.GetText(303), "verde");
  EXPECT_EQ(dlg.ComboData(303, 1), 200);
  EXPECT_TRUE(dlg.UserSelect(303, {0}));
  EXPECT_EQ(dlg.ComboSelIndex(303), 0);
  EXPECT_FALSE(dlg.UserSetText(303, "azul"));  // a drop-down list is not editable
}

TEST_F(DialogControls, ScrollBarRangePageAndPosition) {
  dlg.ScrollSetRange(304, 0, 100);
  dlg.ScrollSetPage(304, 10);
  EXPECT_EQ(dlg.ScrollMax(304), 91);  // the thumb covers the last page
  dlg.ScrollSetPosition(304, 500);
  EXPECT_EQ(dlg.ScrollPosition(304), 91);
  dlg.ScrollSetPosition(304, 40);
  EXPECT_EQ(dlg.ScrollPosition(304), 40);
  EXPECT_TRUE(dlg.UserScroll(304, 42));
  EXPECT_EQ(dlg.events.back(), std::make_pair(304, ControlEvent::Scrolled));
}

TEST_F(DialogControls, HiddenAndDisabledControlsCannotBeUsed) {
  EXPECT_FALSE(dlg.IsControlVisible(305));
  EXPECT_FALSE(dlg.Press(305));
  EXPECT_FALSE(dlg.IsControlEnabled(306));
  EXPECT_FALSE(dlg.Press(306));
  dlg.ShowControl(305, true);
  dlg.EnableControl(306, true);
  EXPECT_TRUE(dlg.Press(305));
  EXPECT_TRUE(dlg.Press(306));
  EXPECT_TRUE(dlg.Press(307));
  EXPECT_EQ(dlg.commands, (std::vector<int>{305, 306, 307}));
  dlg.EnableControl(211, false);
  EXPECT_FALSE(dlg.UserSetText(211, "x"));
}

TEST_F(DialogControls, WrongKindOrMissingIdThrowsNamingIt) {
  EXPECT_THROW(dlg.SetCheck(211, 1), platform::ResourceError);
  EXPECT_THROW((void)dlg.ListCount(303), platform::ResourceError);
  try {
    dlg.SetText(4242, "x");
    FAIL();
  } catch (const platform::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("TESTALL"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("4242"), std::string::npos);
  }
}

TEST_F(DialogControls, ModelessHideShowAndDestroyKeepsPosition) {
  dlg.SetPosition(480, 300);
  EXPECT_EQ(dlg.Position(), QPoint(480, 300));
  dlg.Hide();
  EXPECT_FALSE(dlg.IsVisible());
  EXPECT_TRUE(dlg.IsCreated());
  dlg.BringToFront();
  EXPECT_TRUE(dlg.IsVisible());
  dlg.SetPosition(510, 320);
  EXPECT_TRUE(dlg.Press(2));  // cancel ends a modeless dialog too
  EXPECT_TRUE(dlg.destroyed);
  EXPECT_EQ(dlg.positionAtDestroy, QPoint(510, 320));
  EXPECT_FALSE(dlg.IsCreated());
  EXPECT_EQ(dlg.Result(), Dialog::kIdCancel);
  EXPECT_TRUE(dlg.Create());  // and can be made again
  EXPECT_TRUE(dlg.IsVisible());
}

TEST_F(DialogControls, LayoutFollowsDialogUnits) {
  QDialog* w = dlg.Widget();
  const QFontMetrics fm(w->font());
  // 220 x 180 units: four x units per average character, eight y units per line.
  const double baseX = w->width() * 4.0 / 220;
  const double baseY = w->height() * 8.0 / 180;
  EXPECT_NEAR(baseY, fm.height(), 0.5);
  EXPECT_GT(baseX, 2.0);
  QWidget* ok = nullptr;
  for (QWidget* child : w->findChildren<QWidget*>())
    if (child->property("text").toString() == "ok") ok = child;
  ASSERT_NE(ok, nullptr);
  EXPECT_NEAR(ok->x(), 50 * baseX / 4, 1.0);
  EXPECT_NEAR(ok->y(), 162 * baseY / 8, 1.0);
  EXPECT_NEAR(ok->width(), 50 * baseX / 4, 1.0);
}

TEST(DialogOwnership, DeletingADialogWithAnOpenWindowIsSafe) {
  kvtest::AddTestTemplates();
  QPointer<QWidget> window;
  {
    AllDlg dlg;
    ASSERT_TRUE(dlg.Create());
    window = dlg.Widget();
  }
  ASSERT_FALSE(window.isNull()) << "deleted later: the dialog may go inside one of its signals";
  EXPECT_FALSE(window->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull()) << "the window goes with its dialog";
}

TEST(DialogOwnership, ParentDeletedUnderAModelessDialog) {
  kvtest::AddTestTemplates();
  auto* parent = new QWidget;
  class Child : public Dialog {
   public:
    explicit Child(QWidget* p) : Dialog(p, "OKMBOX") {}
  } dlg(parent);
  ASSERT_TRUE(dlg.Create());
  delete parent;  // takes the window with it
  EXPECT_FALSE(dlg.IsCreated());
  EXPECT_THROW(dlg.SetText(231, "x"), platform::ResourceError);
}

}  // namespace
