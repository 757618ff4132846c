// "coordenadas del observador" ("SETOBS"): the observer of a 3D window read
// and typed in rectangular or spherical coordinates, the angles in radians
// or degrees. Modeless; "cerrar" and Escape hide it, Enter does nothing.
#pragma once

#include "math/Geometry.h"
#include "shell/TDlg.h"

class TPlotRWin;

class TObsDlg : public TDlg {
 public:
  static constexpr char kTemplate[] = "SETOBS";
  static constexpr int kFirstEdit = 211;     // 211..213: the three coordinates
  static constexpr int kFirstCaption = 231;  // 231..233: their labels
  static constexpr int kSpherical = 271;     // "esférica"
  static constexpr int kDegrees = 272;       // "degrees"
  static constexpr int kCmApply = 91;        // "aplicar"
  // The message codes of a point refused as too near or too far.
  static constexpr int kMsgTooNear = 115;
  static constexpr int kMsgTooFar = 118;

  TObsDlg(TPlotRWin& window, DlgPosition* remembered);

  bool IsSpherical() const;
  bool IsDegrees() const;
  // The labels of the coordinates now asked for (only while showing), then
  // the observer in them.
  void ShowCaptions();
  // The window's observer in the three fields.
  void ShowObserver();
  // Reads the three fields and moves the window's observer there; a field
  // that does not evaluate, or a point too near or too far, shows its
  // message and leaves the observer.
  void CmApply();

  // The observer's spherical coordinates (rho, theta, phi), angles in
  // radians.
  static LdPoint3 ToSpherical(LdPoint3 p);

 protected:
  void SetupWindow() override;
  void CmOk() override {}
  void CmCancel() override { HideDialog(); }
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;

 private:
  TPlotRWin& window_;
};
