#include "platform/MenuBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <iterator>

#include "platform/Resources.h"
#include "platform/Translations.h"

namespace platform {

namespace {
// The item's own check state; Qt's automatic toggling is undone on trigger.
constexpr const char* kCheckedProperty = "kvChecked";
// Only a checked item is checkable: an unchecked checkable item would show
// an empty box, which classic menus never draw.
void SetActionCheck(QAction& action, bool on) {
  action.setProperty(kCheckedProperty, on);
  action.setCheckable(on);
  action.setChecked(on);
}

}  // namespace

MenuBar::MenuBar(QMenuBar& bar, const MenuResource& menu, CommandHandler onCommand, ShowHook beforeShow)
    : bar_(bar), onCommand_(std::move(onCommand)), beforeShow_(std::move(beforeShow)) {
  bar_.clear();
  for (const MenuItem& item : menu.items) {
    switch (item.kind) {
      case MenuItem::Kind::Popup: {
        QMenu* popup = AddPopup(bar_, item);
        bar_.addMenu(popup);
        popups_.push_back(popup);
        break;
      }
      case MenuItem::Kind::Command: bar_.addAction(MakeCommandAction(bar_, item)); break;
      case MenuItem::Kind::Separator: bar_.addSeparator(); break;
    }
  }
}

QMenu* MenuBar::AddPopup(QWidget& parent, const MenuItem& item) {
  auto* popup = new QMenu(item.text, &parent);
  popup->menuAction()->setEnabled(!item.grayed);
  QObject::connect(popup, &QMenu::aboutToShow, popup, [this] {
    if (beforeShow_) beforeShow_();
  });
  AddItems(*popup, item.items);
  return popup;
}

void MenuBar::AddItems(QMenu& menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    switch (item.kind) {
      case MenuItem::Kind::Popup: menu.addMenu(AddPopup(menu, item)); break;
      case MenuItem::Kind::Command: menu.addAction(MakeCommandAction(menu, item)); break;
      case MenuItem::Kind::Separator: menu.addSeparator(); break;
    }
  }
}

QAction* MenuBar::MakeCommandAction(QWidget& parent, const MenuItem& item) {
  // The text keeps "\t" and the key hint (in the local key names): QMenu
  // shows it in the shortcut column without binding a shortcut
  // (accelerators are the window's).
  const QString hint = item.KeyHint();
  const QString text = hint.isEmpty() ? item.text : item.Label() + QLatin1Char('\t') + LocalKeyHint(hint);
  auto* action = new QAction(text, &parent);
  const int id = item.id;
  SetActionCheck(*action, item.checked);
  action->setEnabled(!item.grayed);
  action->setData(id);
  QObject::connect(action, &QAction::triggered, action, [this, action, id] {
    SetActionCheck(*action, action->property(kCheckedProperty).toBool());
    if (onCommand_) onCommand_(id);
  });
  actions_.emplace(id, action);
  return action;
}

QAction* MenuBar::Action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

std::vector<int> MenuBar::CommandIds() const {
  std::vector<int> ids;
  for (auto it = actions_.begin(); it != actions_.end(); it = actions_.upper_bound(it->first)) {
    ids.push_back(it->first);
  }
  return ids;
}

void MenuBar::EnableItem(int id, bool on) {
  auto [first, last] = actions_.equal_range(id);
  for (auto it = first; it != last; ++it) it->second->setEnabled(on);
}

void MenuBar::CheckItem(int id, bool on) {
  auto [first, last] = actions_.equal_range(id);
  for (auto it = first; it != last; ++it) SetActionCheck(*it->second, on);
}

bool MenuBar::IsItemEnabled(int id) const {
  const QAction* a = Action(id);
  return a && a->isEnabled();
}

bool MenuBar::IsItemChecked(int id) const {
  const QAction* a = Action(id);
  return a && a->property(kCheckedProperty).toBool();
}

void MenuBar::InsertCommand(int position, int id, const QString& text) {
  MenuItem item;
  item.kind = MenuItem::Kind::Command;
  item.id = id;
  item.text = text;
  QAction* action = MakeCommandAction(bar_, item);
  const QList<QAction*> entries = bar_.actions();
  if (position >= 0 && position < entries.size())
    bar_.insertAction(entries[position], action);
  else
    bar_.addAction(action);
}

QMenu* MenuBar::Popup(int position) const {
  if (position < 0 || position >= PopupCount()) return nullptr;
  return popups_[static_cast<size_t>(position)];
}

void MenuBar::EnablePopup(int position, bool on) {
  if (QMenu* popup = Popup(position)) popup->menuAction()->setEnabled(on);
}

void MenuBar::RemovePopup(int position) {
  QMenu* popup = Popup(position);
  if (popup == nullptr) return;
  auto inside = [popup](const QObject* o) {
    for (; o != nullptr; o = o->parent()) {
      if (o == popup) return true;
    }
    return false;
  };
  for (auto it = actions_.begin(); it != actions_.end();) {
    it = inside(it->second) ? actions_.erase(it) : std::next(it);
  }
  bar_.removeAction(popup->menuAction());
  popups_.erase(popups_.begin() + position);
  popup->deleteLater();
}

}  // namespace platform
