// A window's menu bar built from a menu resource: popups and items with their
// '&' mnemonics and key hints ("&2-dim\tF2" shows F2 right-aligned). Items
// carry their command ids; the bar keeps their enabled and checked states,
// which enablers and CheckItem set. Choosing an item calls the handler given
// at construction; before a popup opens, the aboutToShow hook runs.
//
// The bar's own entries are made at once; the items of each popup when it
// first opens or something asks for one of its actions (most popups of a
// window are never opened, and a large menu is a good part of the time a
// window takes to appear). The states set before then are kept by command
// id and given to the items when they are made.
#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QString;
class QWidget;

namespace platform {

struct MenuItem;
struct MenuResource;

class MenuBar {
 public:
  using CommandHandler = std::function<void(int id)>;
  using ShowHook = std::function<void()>;

  // Fills `bar` (replacing what it held) from the resource.
  MenuBar(QMenuBar& bar, const MenuResource& menu, CommandHandler onCommand, ShowHook beforeShow);
  MenuBar(const MenuBar&) = delete;
  MenuBar& operator=(const MenuBar&) = delete;

  QMenuBar& Bar() const { return bar_; }
  // The item of a command id (the first, when a menu repeats an id), or null.
  QAction* Action(int id);
  std::vector<int> CommandIds() const;

  void EnableItem(int id, bool on);
  void CheckItem(int id, bool on);
  bool IsItemEnabled(int id) const;
  bool IsItemChecked(int id) const;

  // Top-level popups by position (0 = leftmost).
  int PopupCount() const { return static_cast<int>(popups_.size()); }
  QMenu* Popup(int position);
  void EnablePopup(int position, bool on);
  // Takes the popup at that position off the bar with every item in it; the
  // popups after it move up one position.
  void RemovePopup(int position);
  // Puts a command item on the bar itself, at that position among the bar's
  // entries (after the last when there are fewer).
  void InsertCommand(int position, int id, const QString& text);

 private:
  // A popup of the bar, the items it still has to make (none once made)
  // and the place of its first item in the resource's order.
  struct BarPopup {
    QMenu* menu;
    std::vector<MenuItem> items;
    int first;
    bool made;
  };

  // `order` counts the items in the resource's order as they are made.
  void AddItems(QMenu& menu, const std::vector<MenuItem>& items, int& order);
  QMenu* AddPopup(QWidget& parent, const MenuItem& item, int& order);
  QAction* MakeCommandAction(QWidget& parent, const MenuItem& item, int order);
  void Make(BarPopup& popup);
  void MakeAll();
  // Takes the popup's items not made yet out of unmade_.
  void Unindex(const BarPopup& popup);
  // The first item of that id not made yet, or null.
  const MenuItem* Unmade(int id) const;
  // The items of that id made so far, in the resource's order.
  std::vector<QAction*> Made(int id) const;

  QMenuBar& bar_;
  CommandHandler onCommand_;
  ShowHook beforeShow_;
  // The items made, by command id and place in the resource's order.
  std::map<std::pair<int, int>, QAction*> actions_;
  std::vector<BarPopup> popups_;
  // The commands not made yet, by command id and place in the resource's
  // order, pointing into their popup's items.
  std::map<std::pair<int, int>, const MenuItem*> unmade_;
  int nextOrder_ = 0;
  // The states set by id while some item of that id was not made yet.
  std::map<int, bool> enabled_;
  std::map<int, bool> checked_;
};

}  // namespace platform
