// A window's menu bar built from a menu resource: popups and items with their
// '&' mnemonics and key hints ("&2-dim\tF2" shows F2 right-aligned). Items
// carry their command ids; the bar keeps their enabled and checked states,
// which enablers and CheckItem set. Choosing an item calls the handler given
// at construction; before a popup opens, the aboutToShow hook runs.
#pragma once

#include <functional>
#include <map>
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
  QAction* Action(int id) const;
  std::vector<int> CommandIds() const;

  void EnableItem(int id, bool on);
  void CheckItem(int id, bool on);
  bool IsItemEnabled(int id) const;
  bool IsItemChecked(int id) const;

  // Top-level popups by position (0 = leftmost).
  int PopupCount() const { return static_cast<int>(popups_.size()); }
  QMenu* Popup(int position) const;
  void EnablePopup(int position, bool on);
  // Takes the popup at that position off the bar with every item in it; the
  // popups after it move up one position.
  void RemovePopup(int position);
  // Puts a command item on the bar itself, at that position among the bar's
  // entries (after the last when there are fewer).
  void InsertCommand(int position, int id, const QString& text);

 private:
  void AddItems(QMenu& menu, const std::vector<MenuItem>& items);
  QMenu* AddPopup(QWidget& parent, const MenuItem& item);
  QAction* MakeCommandAction(QWidget& parent, const MenuItem& item);

  QMenuBar& bar_;
  CommandHandler onCommand_;
  ShowHook beforeShow_;
  std::multimap<int, QAction*> actions_;
  std::vector<QMenu*> popups_;
};

}  // namespace platform
