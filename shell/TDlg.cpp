/*
 * Carries a dialog's corner from one showing to the next through the caller's record, read in
 * SetupWindow and written in Destroy.
 */
#include "shell/TDlg.h"

#include "math/Random.h"
#include "platform/Window.h"

#include <QMainWindow>

namespace {

// A null parent is passed on as a null host widget.
QWidget* HostWidget(platform::Window* window) {
  return window != nullptr ? static_cast<QWidget*>(window->Widget()) : nullptr;
}

}  // namespace

TDlg::TDlg(platform::Window* parent, std::string templateName, DlgPosition* remembered)
    : platform::Dialog(HostWidget(parent), std::move(templateName)), parentWindow_(parent), remembered_(remembered) {}

void TDlg::SetupWindow() {
  platform::Dialog::SetupWindow();
  // Both coordinates must be non-negative: a stored corner of (-5, 40) is ignored and a new one
  // drawn.
  if (remembered_ != nullptr && remembered_->x >= 0 && remembered_->y >= 0) {
    SetPosition(remembered_->x, remembered_->y);
    return;
  }
  // x is drawn before y: the order keeps seeded runs reproducible.
  const int x = kDefaultX + NextRandom() % kRandomSpread;
  // A draw of 120 gives 300 + 20 = 320.
  const int y = kDefaultY + NextRandom() % kRandomSpread;
  SetPosition(x, y);
}

void TDlg::Destroy() {
  if (remembered_ != nullptr) {
    // The corner is read before the base class destroys the window.
    const QPoint corner = Position();
    remembered_->x = corner.x();
    remembered_->y = corner.y();
  }
  platform::Dialog::Destroy();
}

void TDlg::HideDialog() { Hide(); }
