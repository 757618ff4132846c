// A menu bar makes its popups' items when they first open or when one of
// their actions is asked for; what was set before by command id reaches the
// items made after, and the answers are those of a bar made whole at once.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <vector>

#include "platform/MenuBar.h"
#include "platform/Resources.h"

namespace {

using platform::MenuItem;

MenuItem Command(int id, const char* text, bool grayed = false, bool checked = false) {
  MenuItem item;
  item.kind = MenuItem::Kind::Command;
  item.id = id;
  item.text = QString::fromUtf8(text);
  item.grayed = grayed;
  item.checked = checked;
  return item;
}

MenuItem Popup(const char* text, std::vector<MenuItem> items) {
  MenuItem item;
  item.kind = MenuItem::Kind::Popup;
  item.text = QString::fromUtf8(text);
  item.items = std::move(items);
  return item;
}

// "&Uno": A (1), B (2, grayed), a separator, "&Sub" with C (3, checked);
// "&Dos": A again (1), D (4); then E (5) on the bar itself.
platform::MenuResource Resource() {
  MenuItem separator;
  separator.kind = MenuItem::Kind::Separator;
  platform::MenuResource r;
  r.items = {Popup("&Uno", {Command(1, "&A"), Command(2, "&B", true), separator,
                            Popup("&Sub", {Command(3, "&C", false, true)})}),
             Popup("&Dos", {Command(1, "&A otra vez"), Command(4, "&D\tF4")}), Command(5, "&E")};
  return r;
}

QMenu* BarMenu(QMenuBar& bar, int entry) { return bar.actions().at(entry)->menu(); }

}  // namespace

TEST(MenuBar, PopupsMakeTheirItemsWhenFirstOpened) {
  QMenuBar bar;
  int shown = 0;
  platform::MenuBar menu(bar, Resource(), {}, [&] { ++shown; });
  ASSERT_EQ(bar.actions().size(), 3);
  EXPECT_EQ(BarMenu(bar, 0)->title(), "&Uno");
  EXPECT_TRUE(BarMenu(bar, 0)->actions().isEmpty());
  EXPECT_TRUE(BarMenu(bar, 1)->actions().isEmpty());
  // Asked before anything is made: the resource's answers.
  EXPECT_EQ(menu.CommandIds(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(menu.IsItemEnabled(1));
  EXPECT_FALSE(menu.IsItemEnabled(2));
  EXPECT_TRUE(menu.IsItemChecked(3));
  EXPECT_FALSE(menu.IsItemChecked(4));
  EXPECT_FALSE(menu.IsItemEnabled(99));

  emit BarMenu(bar, 0)->aboutToShow();
  EXPECT_EQ(shown, 1);
  const QList<QAction*> items = BarMenu(bar, 0)->actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0]->text(), "&A");
  EXPECT_FALSE(items[1]->isEnabled());
  EXPECT_TRUE(items[2]->isSeparator());
  ASSERT_NE(items[3]->menu(), nullptr);
  ASSERT_EQ(items[3]->menu()->actions().size(), 1);
  EXPECT_TRUE(items[3]->menu()->actions()[0]->isChecked());
  EXPECT_TRUE(BarMenu(bar, 1)->actions().isEmpty());  // not opened yet
  emit BarMenu(bar, 0)->aboutToShow();                 // made once
  EXPECT_EQ(BarMenu(bar, 0)->actions().size(), 4);
  EXPECT_EQ(shown, 2);
}

TEST(MenuBar, StatesSetBeforeTheItemsExistReachThem) {
  QMenuBar bar;
  std::vector<int> chosen;
  platform::MenuBar menu(bar, Resource(), [&](int id) { chosen.push_back(id); }, {});
  menu.EnableItem(4, false);
  menu.CheckItem(1, true);
  menu.EnableItem(2, true);
  EXPECT_FALSE(menu.IsItemEnabled(4));
  EXPECT_TRUE(menu.IsItemChecked(1));
  EXPECT_TRUE(menu.IsItemEnabled(2));
  QMenu* dos = menu.Popup(1);
  ASSERT_NE(dos, nullptr);
  ASSERT_EQ(dos->actions().size(), 2);
  EXPECT_TRUE(dos->actions()[0]->isChecked());
  EXPECT_FALSE(dos->actions()[1]->isEnabled());
  EXPECT_EQ(dos->actions()[1]->text(), "&D\tF4");
  // Items of one id in a popup made later get the same states.
  ASSERT_NE(menu.Action(2), nullptr);
  EXPECT_TRUE(menu.Action(2)->isEnabled());
  EXPECT_TRUE(menu.Action(1)->isChecked());
  // States set once everything is made, and the check kept on a trigger.
  menu.CheckItem(1, false);
  EXPECT_FALSE(dos->actions()[0]->isChecked());
  EXPECT_FALSE(menu.IsItemChecked(1));
  menu.Action(1)->trigger();
  EXPECT_FALSE(menu.Action(1)->isChecked());
  menu.Action(5)->trigger();
  EXPECT_EQ(chosen, (std::vector<int>{1, 5}));
}

TEST(MenuBar, AnIdsActionIsItsFirstItemInTheResource) {
  QMenuBar bar;
  platform::MenuBar menu(bar, Resource(), {}, {});
  emit BarMenu(bar, 1)->aboutToShow();  // "&Dos" made before "&Uno"
  ASSERT_NE(menu.Action(1), nullptr);
  EXPECT_EQ(menu.Action(1)->text(), "&A");
  menu.InsertCommand(0, 7, QStringLiteral("&Siete"));
  EXPECT_EQ(bar.actions().at(0), menu.Action(7));
}

TEST(MenuBar, AnEntryPutOnTheBarStartsEnabled) {
  // Even when an item of its id, not made yet, was disabled.
  QMenuBar bar;
  platform::MenuBar menu(bar, Resource(), {}, {});
  menu.EnableItem(3, false);
  menu.InsertCommand(1, 3, QStringLiteral("&Tres"));
  EXPECT_TRUE(bar.actions().at(1)->isEnabled());
  EXPECT_FALSE(menu.IsItemEnabled(3));  // the popup's item is not
  QMenu* uno = menu.Popup(0);
  ASSERT_NE(uno, nullptr);
  EXPECT_FALSE(uno->actions().at(3)->menu()->actions().at(0)->isEnabled());
}

TEST(MenuBar, ARemovedPopupTakesItsItemsMadeOrNot) {
  for (const bool made : {false, true}) {
    SCOPED_TRACE(made);
    QMenuBar bar;
    platform::MenuBar menu(bar, Resource(), {}, {});
    if (made) menu.Popup(1);
    menu.RemovePopup(1);
    EXPECT_EQ(menu.PopupCount(), 1);
    EXPECT_EQ(menu.CommandIds(), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(menu.Action(4), nullptr);
    ASSERT_NE(menu.Action(1), nullptr);
    EXPECT_EQ(menu.Action(1)->text(), "&A");
  }
}
