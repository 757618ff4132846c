// The view-command level of plot windows: it owns the modeless grid and view
// dialogs (made on first use) and refreshes the open view dialog whenever the
// view is set up again.
#pragma once

#include <memory>

#include "canvas/TQUIWing.h"

class TGridDlg;
class TViewDlg;

inline constexpr char kGridDialogTemplate[] = "SETGRID";
inline constexpr char kViewDialogTemplate[] = "VIEWALL";

class TGridWin : public TQUIWing {
  KV_DECLARE_COMMANDS(TGridWin, TQUIWing);

 public:
  TGridWin(platform::Window* parent, const std::string& title);
  ~TGridWin() override;

  // Shows the grid dialog, making it on first use.
  void ShowGridDialog();
  // Closes and deletes the grid dialog (the window's Destroy).
  void DestroyGridDialog();

  void SetupView() override;

  // Made on first use, kept until the window goes; null until then.
  TGridDlg* GridDialog() const { return gridDialog_.get(); }
  TViewDlg* ViewDialog() const { return viewDialog_.get(); }

 protected:
  void Destroy() override;

  void CmZoomOut() { Zoom(true); }
  void CmZoomIn() { Zoom(false); }
  void CmLastWindow() { PopView(); }
  void CeLastWindow(platform::CommandEnabler& ce);
  void CmSquare();
  void CeSquare(platform::CommandEnabler& ce);
  void CmReset();
  void CmView();
  void CmGrid() { ShowGridDialog(); }

 private:
  std::unique_ptr<TGridDlg> gridDialog_;
  std::unique_ptr<TViewDlg> viewDialog_;
};
