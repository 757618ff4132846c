// How the 2D window keeps its tool dialogs: one of each, made on first use,
// shown again by its command, closed for good when its kinds are gone.
#pragma once

#include <memory>

namespace tooldlg {

// Closes a dialog for good; the window makes a new one on the next command.
template <class D>
void CloseDialog(std::unique_ptr<D>& dialog) {
  if (!dialog) return;
  if (dialog->IsCreated()) dialog->DestroyWindow();
  dialog.reset();
}

// Makes the dialog on first use; otherwise runs `again` on it. Then shows it.
template <class D, class Make, class Again>
void OpenToolDialog(std::unique_ptr<D>& dialog, Make make, Again again) {
  if (!dialog) {
    dialog = make();
    if (!dialog->Create()) {
      dialog.reset();
      return;
    }
  } else {
    again(*dialog);
  }
  dialog->ShowDialog();
}

// The same when a second use only shows the dialog again.
template <class D, class Make>
void OpenToolDialog(std::unique_ptr<D>& dialog, Make make) {
  OpenToolDialog(dialog, make, [](D&) {});
}

}  // namespace tooldlg
