// The modeless view dialog ("ver"): shows the window's view as corners or
// as centre and width, and applies a typed view. Made on first use, hidden
// by "cerrar", destroyed with its window.
#pragma once

#include <string>

#include "math/Geometry.h"
#include "shell/TDlg.h"

class TQUIWing;

// Control ids of the view dialog.
inline constexpr int kIdViewXmin = 211;
inline constexpr int kIdViewXmax = 212;
inline constexpr int kIdViewYmin = 213;
inline constexpr int kIdViewYmax = 214;
inline constexpr int kIdViewCentreX = 215;
inline constexpr int kIdViewCentreY = 216;
inline constexpr int kIdViewWidth = 217;
inline constexpr int kIdViewCentreMode = 251;
inline constexpr int kIdViewCornersMode = 252;

class TViewDlg : public TDlg {
 public:
  TViewDlg(TQUIWing* parent, std::string templateName);

  // The window's view into the fields; with selectCentre the centre-x text
  // is selected.
  void FillFields(bool selectCentre);
  // The typed view. True only when it was read without error and differs
  // from the window's; errors have shown their message.
  bool ReadFields(LdPoint2& centre, LdPoint2& halfWidths, bool& freeAspect);
  // "aplicar": a changed view goes to the window; the dialog stays open.
  void ApplyFields();

  // Closed by the user; the window shows it again instead of making another.
  bool Hidden() const { return hidden_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }

 protected:
  void SetupWindow() override;
  void CmOk() override { ApplyFields(); }
  // "cerrar" and the close box only hide the dialog.
  void CmCancel() override;

 private:
  // 0, or the message code of a field that does not read.
  std::uint16_t ReadValue(int id, long double& out);
  bool ReadCorners(LdPoint2& centre, LdPoint2& halfWidths);
  bool ReadCentre(LdPoint2& centre, LdPoint2& halfWidths);
  void ShowError(std::uint16_t code);

  TQUIWing* window_;
  bool hidden_ = false;
};
