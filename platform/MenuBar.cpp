/*
 * Builds a menu bar from a resource and makes the items of each top-level popup only when they are
 * needed. Until then its commands are found through unmade_, which points into the popup's stored
 * items; Make moves them into actions_ as real QActions. Both maps are keyed by command id and
 * place in the resource, so a popup must get the same numbers whether it is indexed, counted or
 * made. State queries and setters consult both maps, and states set early wait in enabled_ and
 * checked_. The Qt connections capture this object, so it has to outlive the signals of its menus.
 */
#include "platform/MenuBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <climits>
#include <iterator>
#include <set>

#include "platform/Resources.h"
#include "platform/Translations.h"

namespace platform {

namespace {
// The item's own check state; Qt's automatic toggling is undone on trigger.
constexpr const char* kCheckedProperty = "kvChecked";
// Only a checked item is checkable: an unchecked checkable item would show
// an empty box, which classic menus never draw.
void SetActionCheck(QAction& action, bool on) {
  // The property holds the state that counts, since Qt flips the action's own check mark on a
  // click. setCheckable comes before setChecked, which has no effect on an action that is not
  // checkable.
  action.setProperty(kCheckedProperty, on);
  action.setCheckable(on);
  action.setChecked(on);
}

// The items of a resource list, popups within popups counted.
int CountItems(const std::vector<MenuItem>& items) {
  // Separators and popups count as well, because AddItems uses up a number for each of them. A
  // separator beside a popup of two commands counts 1 + (1 + 2) = 4.
  int n = 0;
  for (const MenuItem& item : items) n += 1 + CountItems(item.items);
  return n;
}

// Calls fn(item, place) for every command of the list, numbering the items
// from `order` in the resource's order as AddItems does.
template <class F>
void ForEachCommand(const std::vector<MenuItem>& items, int& order, F&& fn) {
  for (const MenuItem& item : items) {
    // An item takes its number before its children do; changing this order here but not in
    // AddItems would leave stale keys in unmade_.
    const int at = order++;
    if (item.kind == MenuItem::Kind::Command) fn(item, at);
    ForEachCommand(item.items, order, fn);
  }
}

}  // namespace

MenuBar::MenuBar(QMenuBar& bar, const MenuResource& menu, CommandHandler onCommand, ShowHook beforeShow)
    : bar_(bar), onCommand_(std::move(onCommand)), beforeShow_(std::move(beforeShow)) {
  bar_.clear();
  for (const MenuItem& item : menu.items) {
    const int order = nextOrder_++;
    switch (item.kind) {
      case MenuItem::Kind::Popup: {
        auto* popup = new QMenu(item.text, &bar_);
        popup->menuAction()->setEnabled(!item.grayed);
        // Looks the popup up by its menu pointer, because entries of popups_ move when the vector
        // grows or RemovePopup erases one. The items are made before the hook runs, so the hook
        // can already set their states.
        QObject::connect(popup, &QMenu::aboutToShow, popup, [this, popup] {
          for (BarPopup& p : popups_)
            if (p.menu == popup) Make(p);
          if (beforeShow_) beforeShow_();
        });
        bar_.addMenu(popup);
        // nextOrder_ is already past the popup's own number, so it is the place of its first item.
        popups_.push_back({popup, item.items, nextOrder_, false});
        // The vector's buffer moves with the popup: the pointers stay good.
        int at = nextOrder_;
        ForEachCommand(popups_.back().items, at, [this](const MenuItem& command, int place) {
          unmade_.emplace(std::make_pair(command.id, place), &command);
        });
        // Reserves the numbers of the items not made yet, so that later entries sort after them
        // however late these are made.
        nextOrder_ += CountItems(item.items);
        break;
      }
      case MenuItem::Kind::Command: bar_.addAction(MakeCommandAction(bar_, item, order)); break;
      case MenuItem::Kind::Separator: bar_.addSeparator(); break;
    }
  }
}

void MenuBar::Make(BarPopup& popup) {
  if (popup.made) return;
  popup.made = true;
  // Must run before the items are moved out: it walks popup.items to rebuild the keys, and the
  // pointers in unmade_ would dangle once the local vector is gone.
  Unindex(popup);
  const std::vector<MenuItem> items = std::move(popup.items);
  popup.items.clear();
  int order = popup.first;
  AddItems(*popup.menu, items, order);
}

void MenuBar::MakeAll() {
  for (BarPopup& p : popups_) Make(p);
}

void MenuBar::Unindex(const BarPopup& popup) {
  // Rebuilds the keys the constructor used by counting from the same first place. A popup already
  // made has no items left, so nothing is erased.
  int at = popup.first;
  ForEachCommand(popup.items, at,
                 [this](const MenuItem& command, int place) { unmade_.erase(std::make_pair(command.id, place)); });
}

const MenuItem* MenuBar::Unmade(int id) const {
  // INT_MIN sorts before every place, so the search lands on the first entry of this id, or on a
  // later id when it has none.
  const auto it = unmade_.lower_bound({id, INT_MIN});
  return it != unmade_.end() && it->first.first == id ? it->second : nullptr;
}

QMenu* MenuBar::AddPopup(QWidget& parent, const MenuItem& item, int& order) {
  auto* popup = new QMenu(item.text, &parent);
  popup->menuAction()->setEnabled(!item.grayed);
  // A nested popup is filled together with its parent, so opening it only needs to run the hook.
  QObject::connect(popup, &QMenu::aboutToShow, popup, [this] {
    if (beforeShow_) beforeShow_();
  });
  AddItems(*popup, item.items, order);
  return popup;
}

void MenuBar::AddItems(QMenu& menu, const std::vector<MenuItem>& items, int& order) {
  for (const MenuItem& item : items) {
    const int at = order++;
    switch (item.kind) {
      case MenuItem::Kind::Popup: menu.addMenu(AddPopup(menu, item, order)); break;
      case MenuItem::Kind::Command: menu.addAction(MakeCommandAction(menu, item, at)); break;
      case MenuItem::Kind::Separator: menu.addSeparator(); break;
    }
  }
}

QAction* MenuBar::MakeCommandAction(QWidget& parent, const MenuItem& item, int order) {
  // The text keeps "\t" and the key hint (in the local key names): QMenu
  // shows it in the shortcut column without binding a shortcut
  // (accelerators are the window's).
  const QString hint = item.KeyHint();
  const QString text = hint.isEmpty() ? item.text : item.Label() + QLatin1Char('\t') + LocalKeyHint(hint);
  auto* action = new QAction(text, &parent);
  const int id = item.id;
  // A state set by id before the item existed wins over the resource's own grayed and checked
  // flags.
  const auto enabled = enabled_.find(id);
  const auto checked = checked_.find(id);
  SetActionCheck(*action, checked != checked_.end() ? checked->second : item.checked);
  action->setEnabled(enabled != enabled_.end() ? enabled->second : !item.grayed);
  action->setData(id);
  QObject::connect(action, &QAction::triggered, action, [this, action, id] {
    // Puts back the check mark Qt has just toggled; only SetActionCheck changes the stored state,
    // for instance when the handler calls CheckItem.
    SetActionCheck(*action, action->property(kCheckedProperty).toBool());
    if (onCommand_) onCommand_(id);
  });
  actions_.emplace(std::make_pair(id, order), action);
  return action;
}

std::vector<QAction*> MenuBar::Made(int id) const {
  std::vector<QAction*> made;
  for (auto it = actions_.lower_bound({id, INT_MIN}); it != actions_.end() && it->first.first == id; ++it)
    made.push_back(it->second);
  return made;
}

QAction* MenuBar::Action(int id) {
  // An unmade item of this id may come before one already made, so everything is made first and
  // the front of the list is then the first in resource order.
  if (Unmade(id) != nullptr) MakeAll();
  const std::vector<QAction*> made = Made(id);
  return made.empty() ? nullptr : made.front();
}

std::vector<int> MenuBar::CommandIds() const {
  // The set merges ids found in both maps and returns them once each, in ascending order.
  std::set<int> ids;
  for (const auto& [key, action] : actions_) ids.insert(key.first);
  for (const auto& [key, item] : unmade_) ids.insert(key.first);
  return {ids.begin(), ids.end()};
}

void MenuBar::EnableItem(int id, bool on) {
  for (QAction* action : Made(id)) action->setEnabled(on);
  // Remembered only while some item of the id is still unmade; for an id the menu lacks, the call
  // changes nothing.
  if (Unmade(id) != nullptr) enabled_[id] = on;
}

void MenuBar::CheckItem(int id, bool on) {
  for (QAction* action : Made(id)) SetActionCheck(*action, on);
  if (Unmade(id) != nullptr) checked_[id] = on;
}

bool MenuBar::IsItemEnabled(int id) const {
  // Answers without making any items. While one of this id is unmade, the saved state, or else its
  // resource flag, decides.
  const MenuItem* unmade = Unmade(id);
  if (unmade == nullptr) {
    const std::vector<QAction*> made = Made(id);
    return !made.empty() && made.front()->isEnabled();
  }
  const auto set = enabled_.find(id);
  return set != enabled_.end() ? set->second : !unmade->grayed;
}

bool MenuBar::IsItemChecked(int id) const {
  const MenuItem* unmade = Unmade(id);
  if (unmade == nullptr) {
    const std::vector<QAction*> made = Made(id);
    return !made.empty() && made.front()->property(kCheckedProperty).toBool();
  }
  const auto set = checked_.find(id);
  return set != checked_.end() ? set->second : unmade->checked;
}

void MenuBar::InsertCommand(int position, int id, const QString& text) {
  MenuItem item;
  item.kind = MenuItem::Kind::Command;
  item.id = id;
  item.text = text;
  // Takes the next free number, so among items repeating this id it sorts last, wherever it is
  // placed on the bar.
  QAction* action = MakeCommandAction(bar_, item, nextOrder_++);
  // A new entry starts enabled and unchecked, whatever was set for items
  // of its id not made yet.
  SetActionCheck(*action, false);
  action->setEnabled(true);
  const QList<QAction*> entries = bar_.actions();
  // The position counts all entries of the bar, separators and commands included, unlike Popup's.
  // A negative one appends.
  if (position >= 0 && position < entries.size())
    bar_.insertAction(entries[position], action);
  else
    bar_.addAction(action);
}

QMenu* MenuBar::Popup(int position) {
  if (position < 0 || position >= PopupCount()) return nullptr;
  BarPopup& popup = popups_[static_cast<size_t>(position)];
  // Callers get the menu with its items in place, even if it was never opened.
  Make(popup);
  return popup.menu;
}

void MenuBar::EnablePopup(int position, bool on) {
  if (position < 0 || position >= PopupCount()) return;
  popups_[static_cast<size_t>(position)].menu->menuAction()->setEnabled(on);
}

void MenuBar::RemovePopup(int position) {
  if (position < 0 || position >= PopupCount()) return;
  QMenu* popup = popups_[static_cast<size_t>(position)].menu;
  // Has to come before the erase below, since unmade_ points into this popup's items.
  Unindex(popups_[static_cast<size_t>(position)]);
  // Walks up the parents, because an action in a nested popup belongs to that submenu, which in
  // turn belongs to this one.
  auto inside = [popup](const QObject* o) {
    for (; o != nullptr; o = o->parent()) {
      if (o == popup) return true;
    }
    return false;
  };
  // Drops the pointers to actions that will be deleted along with the popup.
  for (auto it = actions_.begin(); it != actions_.end();) {
    it = inside(it->second) ? actions_.erase(it) : std::next(it);
  }
  bar_.removeAction(popup->menuAction());
  popups_.erase(popups_.begin() + position);
  // Deletion waits for the event loop, so a signal handler of this menu that is still running can
  // return first.
  popup->deleteLater();
}

}  // namespace platform
