// A document or launcher frame: a Window with a menu bar from a menu
// resource, the window's accelerators, an icon, accepted file drops, and an
// optional client window (a Window painting the frame's client area).
//
// Its command table handles kCmExit ("Sal&ir"): the frame closes, with its
// children. Menu items are enabled and checked by the enablers of the frame's
// tables before a popup opens and after every command; an item with neither
// an enabler nor a handler is greyed. CheckMenuItem sets a check mark directly
// (enablers that call SetCheck override it).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/CommandTable.h"
#include "platform/MenuBar.h"
#include "platform/Window.h"

class QIcon;

namespace platform {

// The exit command of frames.
inline constexpr int kCmExit = 24310;

class FrameWindow : public Window {
  KV_DECLARE_COMMANDS(FrameWindow, Window);

 public:
  // `client` (owned, may be null) paints the client area instead of the frame.
  explicit FrameWindow(Window* parent = nullptr, const std::string& title = {}, Window* client = nullptr);
  ~FrameWindow() override;

  // Creates the client window first, then this frame.
  bool Create() override;

  // Sets the menu bar from the named menu resource; false (and no menu)
  // when it is missing. The bar is built when the frame is first shown or
  // its menu first used.
  bool AssignMenu(const std::string& name);
  void RemoveMenu();
  MenuBar* Menu();

  void CheckMenuItem(int id, bool on);
  void EnableMenuItem(int id, bool on);
  bool IsMenuItemChecked(int id);
  bool IsMenuItemEnabled(int id);
  void EnableMenuPopup(int position, bool on);
  void DrawMenuBar() {}  // Qt redraws the bar by itself

  // Runs the enablers into the menu items.
  void UpdateCommandStates() override;

  // Icon from the embedded resources (":/kvres/<name>.png", any case); false
  // when there is none.
  bool SetIcon(const std::string& name);

  // Accepts files dropped on the frame; they reach FilesDropped.
  void DragAcceptFiles(bool on);

  Window* ClientWindow() const { return clientWindow_.Get(); }
  // Makes a Qt widget (an edit control) the client area; the frame owns it.
  using Window::SetClientWidget;

 protected:
  void AboutToShow() override;

 private:
  void CmExit();
  void BuildPendingMenu();

  std::unique_ptr<MenuBar> menu_;
  const MenuResource* pendingMenu_ = nullptr;
  // Check marks set before the bar is built, applied when it is.
  std::map<int, bool> pendingChecks_;
  WindowRef<Window> clientWindow_;  // one of the children
};

}  // namespace platform
