// The base of every dialog of the program: it places the dialog when it
// opens (at the caller's remembered position, or near (480, 300) with a
// random offset) and stores the position back whenever the window goes.
// Modeless dialogs that stay alive between uses hide instead of closing.
#pragma once

#include "platform/Dialog.h"

#include <cstdint>
#include <string>

namespace platform {
class Window;
}

// A caller-owned top-left corner in screen coordinates; a negative
// coordinate means "no position yet".
struct DlgPosition {
  std::int32_t x = -1;
  std::int32_t y = -1;
};

class TDlg : public platform::Dialog {
 public:
  static constexpr int kDefaultX = 480;
  static constexpr int kDefaultY = 300;
  static constexpr int kRandomSpread = 50;

  // `remembered` (may be null) must outlive the dialog object.
  TDlg(platform::Window* parent, std::string templateName, DlgPosition* remembered = nullptr);

  virtual void HideDialog();

  platform::Window* ParentWindow() const { return parentWindow_; }

 protected:
  // Derived dialogs run this first: it places the dialog.
  void SetupWindow() override;
  // Stores the position, whatever ended the dialog.
  void Destroy() override;

 private:
  platform::Window* parentWindow_;
  DlgPosition* remembered_;
};
