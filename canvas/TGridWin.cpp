#include "canvas/TGridWin.h"

#include "canvas/CanvasCommands.h"
#include "canvas/TGridDlg.h"
#include "canvas/TViewDlg.h"

KV_DEFINE_COMMANDS(TGridWin) = {
    {kCmZoomOut, &TGridWin::CmZoomOut},
    {kCmZoomIn, &TGridWin::CmZoomIn},
    {kCmLastWindow, &TGridWin::CmLastWindow, &TGridWin::CeLastWindow},
    {kCmSquare, &TGridWin::CmSquare, &TGridWin::CeSquare},
    {kCmReset, &TGridWin::CmReset},
    {kCmView, &TGridWin::CmView},
    {kCmGrid, &TGridWin::CmGrid},
};

TGridWin::TGridWin(platform::Window* parent, const std::string& title) : TQUIWing(parent, title) {
  // The view, axes and grid commands join the base menu and keys; the plot
  // kinds load their own over these.
  AssignMenu(kGridMenu);
  LoadAccelerators(kGridMenu);
}

TGridWin::~TGridWin() = default;

void TGridWin::SetupView() {
  TQUIWing::SetupView();
  // An open view dialog always shows the current view.
  if (viewDialog_ != nullptr && !viewDialog_->Hidden()) viewDialog_->FillFields(false);
}

void TGridWin::Destroy() {
  DestroyGridDialog();
  if (viewDialog_ != nullptr) {
    viewDialog_->DestroyWindow();
    viewDialog_.reset();
  }
  TQUIWing::Destroy();
}

void TGridWin::ShowGridDialog() {
  if (gridDialog_ == nullptr) {
    auto dialog = std::make_unique<TGridDlg>(this, this);
    if (!dialog->Create()) return;
    gridDialog_ = std::move(dialog);
  } else {
    // The painting may have changed intervals and decimals meanwhile.
    gridDialog_->ShowDecimals();
    gridDialog_->ShowIntervals();
  }
  gridDialog_->SetHidden(false);
  gridDialog_->Show();
  gridDialog_->BringToFront();
}

void TGridWin::DestroyGridDialog() {
  if (gridDialog_ == nullptr) return;
  gridDialog_->DestroyWindow();
  gridDialog_.reset();
}
