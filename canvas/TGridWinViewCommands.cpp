// The view commands of the grid level: square, reset, last window and the
// view dialog.
#include "canvas/TGridWin.h"
#include "canvas/TViewDlg.h"

void TGridWin::CeLastWindow(platform::CommandEnabler& ce) { ce.Enable(!SavedViews().Empty()); }

void TGridWin::CeSquare(platform::CommandEnabler& ce) { ce.Enable(View().FreeAspect()); }

void TGridWin::CmSquare() {
  if (View().FreeAspect()) ApplyViewRequest(View().Squared());
}

void TGridWin::CmReset() {
  ResetView();
  ClearHeldFlag(CurrentBitmap());
  // The picture shows another view now: it must be drawn again.
  Layers().SetViewUnchanged(false);
  Document().SetModified(true);
  Invalidate(false);
}

void TGridWin::CmView() {
  if (viewDialog_ == nullptr) {
    auto dialog = std::make_unique<TViewDlg>(this, kViewDialogTemplate);
    if (!dialog->Create()) return;
    viewDialog_ = std::move(dialog);
  }
  viewDialog_->SetHidden(false);
  viewDialog_->Show();
  viewDialog_->FillFields(true);
}
