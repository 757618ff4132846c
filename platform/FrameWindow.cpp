/*
 * Gives a window a menu bar that is built late, and keeps its items in step with the command
 * tables. Assigning a menu only remembers the resource; showing the frame, or a call that needs
 * the real bar, builds it. Until then check marks are collected in a map and applied during the
 * build. After that, the enablers set the state of the items, and choosing one sends its id back
 * as a command.
 */
#include "platform/FrameWindow.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/Resources.h"

namespace platform {

KV_DEFINE_COMMANDS(FrameWindow) = {
    {kCmExit, &FrameWindow::CmExit},
};

FrameWindow::FrameWindow(Window* parent, const std::string& title, Window* client)
    : Window(parent, title), clientWindow_(client) {
  if (client) AdoptClient(*client);
}

FrameWindow::~FrameWindow() = default;

bool FrameWindow::Create() {
  if (clientWindow_) clientWindow_->Create();
  return Window::Create();
}

bool FrameWindow::AssignMenu(const std::string& name) {
  const MenuResource* resource = nullptr;
  // A failed lookup is logged and then handled like a missing menu, so an exception of a standard
  // type does not escape into a constructor that assigns its menu.
  try {
    resource = Resources::Global().FindMenu(name);
  } catch (const std::exception& e) {
    qWarning("Kurvato: menu \"%s\" not loaded: %s", name.c_str(), e.what());
  }
  if (!resource) {
    qWarning("Kurvato: no menu \"%s\"", name.c_str());
    return false;
  }
  // Each level of a window's constructors assigns its own menu, and a window
  // may never be shown (an export, a test): the bar is built when the
  // window is first shown or its menu first used.
  menu_.reset();
  // Only the pointer is kept, so the resource has to stay alive until the bar is built.
  pendingMenu_ = resource;
  // Marks collected for an earlier menu must not show up on this one.
  pendingChecks_.clear();
  if (IsVisible()) BuildPendingMenu();
  return true;
}

void FrameWindow::BuildPendingMenu() {
  if (!pendingMenu_) return;
  // Cleared before building, so calls made from here on, such as a check mark set by an enabler,
  // reach the real bar and do not start a second build.
  const MenuResource& resource = *std::exchange(pendingMenu_, nullptr);
  menu_ = std::make_unique<MenuBar>(
      *host_->menuBar(), resource, [this](int id) { MenuCommand(id); },
      [this] {
        if (!AnyBusy() && !IsDestroyed()) UpdateCommandStates();
      });
  // Applied before the enablers run, so an enabler that sets a check has the last word.
  for (const auto& [id, on] : pendingChecks_) menu_->CheckItem(id, on);
  pendingChecks_.clear();
  host_->menuBar()->show();
  RelayOutHidden();
  UpdateCommandStates();
}

void FrameWindow::AboutToShow() { BuildPendingMenu(); }

// Null when no menu is assigned. The pointer goes stale at the next AssignMenu or RemoveMenu, so
// it should not be stored.
MenuBar* FrameWindow::Menu() {
  BuildPendingMenu();
  return menu_.get();
}

void FrameWindow::RemoveMenu() {
  pendingMenu_ = nullptr;
  pendingChecks_.clear();
  menu_.reset();
  // menuWidget() is asked because QMainWindow::menuBar() would create an empty bar if there was
  // none.
  if (auto* bar = qobject_cast<QMenuBar*>(host_->menuWidget())) {
    bar->clear();
    bar->hide();
  }
}

void FrameWindow::CheckMenuItem(int id, bool on) {
  if (pendingMenu_) {
    pendingChecks_[id] = on;
    return;
  }
  if (menu_) menu_->CheckItem(id, on);
}

void FrameWindow::EnableMenuItem(int id, bool on) {
  // A bar still to be built takes every item's state from the enablers
  // when it is built, which is where this one would be overwritten.
  if (pendingMenu_) return;
  if (menu_) menu_->EnableItem(id, on);
}

bool FrameWindow::IsMenuItemChecked(int id) {
  // A mark that was set explicitly is answered from the map without building; for other items the
  // enablers must run first.
  if (pendingMenu_) {
    if (auto it = pendingChecks_.find(id); it != pendingChecks_.end()) return it->second;
  }
  BuildPendingMenu();
  return menu_ && menu_->IsItemChecked(id);
}

bool FrameWindow::IsMenuItemEnabled(int id) {
  BuildPendingMenu();
  return menu_ && menu_->IsItemEnabled(id);
}

void FrameWindow::EnableMenuPopup(int position, bool on) {
  BuildPendingMenu();
  if (menu_) menu_->EnablePopup(position, on);
}

void FrameWindow::UpdateCommandStates() {
  if (!menu_) return;
  for (int id : menu_->CommandIds()) {
    CommandEnabler ce(id);
    if (QueryCommandEnabler(ce)) {
      menu_->EnableItem(id, ce.Enabled());
      // An enabler that says nothing about the check leaves the mark set by CheckMenuItem alone.
      if (ce.Checked()) menu_->CheckItem(id, *ce.Checked());
    } else {
      menu_->EnableItem(id, HasCommand(id));
    }
  }
}

bool FrameWindow::SetIcon(const std::string& name) {
  const QString base = QString::fromStdString(name);
  // Resource paths are case-sensitive, so "Main" is tried as Main, main and MAIN, and the first
  // file found wins.
  for (const QString& candidate : {base, base.toLower(), base.toUpper()}) {
    const QString path = QStringLiteral(":/kvres/") + candidate + QStringLiteral(".png");
    if (QFile::exists(path)) {
      host_->setWindowIcon(QIcon(path));
      return true;
    }
  }
  return false;
}

void FrameWindow::DragAcceptFiles(bool on) { host_->setAcceptDrops(on); }

void FrameWindow::CmExit() { Close(); }

}  // namespace platform
