#include "plot2d/TPlotDWin.h"

#include <QMenu>
#include <QMenuBar>

#include "platform/FrameWindow.h"
#include "platform/MenuBar.h"

namespace {
// Removes the popup with that title from the window's menu bar.
void RemovePopup(platform::FrameWindow& window, const char* title) {
  platform::MenuBar* menu = window.Menu();
  if (menu == nullptr) return;
  for (int i = 0; i < menu->PopupCount(); ++i) {
    QMenu* popup = menu->Popup(i);
    if (popup != nullptr && popup->title() == QString::fromUtf8(title)) {
      menu->RemovePopup(i);
      return;
    }
  }
}
}  // namespace

TPlotDWin::TPlotDWin(platform::Window* owner, const std::string& documentPath, TPlotDWin** ownerLink)
    : TPlotCWin(owner, documentPath), ownerLink_(ownerLink) {}

TPlotDWin::~TPlotDWin() {
  if (ownerLink_ != nullptr && *ownerLink_ == this) *ownerLink_ = nullptr;
}

void TPlotDWin::SetupWindow() {
  TPlotCWin::SetupWindow();
  // No parameter controls here: they belong to the owner, which can also
  // not be given a dependent window of its own from here.
  RemovePopup(*this, kAnimPopupTitle);
  StartClean();
  SetupView();
  UpdateMenuChecks(true);
}

void TPlotDWin::Destroy() {
  if (ownerLink_ != nullptr && *ownerLink_ == this) *ownerLink_ = nullptr;
  ownerLink_ = nullptr;
  StoreViewSettings();
  TPlotCWin::Destroy();
}
