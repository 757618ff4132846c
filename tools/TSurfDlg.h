// Two small dialogs of the 2D window: "datos boton izquierda" (LBDATA), the
// modal choice of the curve whose data the left mouse button reports, and
// "superficie de revolución" (SURFREV), the arc, angle range and axis of a
// surface of revolution and the command that shows it in a 3D window.
#pragma once

#include <array>
#include <cstdint>

#include "shell/TDlg.h"
#include "tools/TComboDlg.h"

class TPlotAWin;

class TLBDatDlg : public TDlg {
 public:
  static constexpr int kNoDataRadio = 251;
  static constexpr int kListRadio = 252;
  static constexpr int kList = 295;

  // `record` is the window's mouse-data record (-1 none), kept up to date
  // while the dialog runs.
  TLBDatDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, std::int16_t& record);

 protected:
  void SetupWindow() override;
  void Notify(int id, platform::ControlEvent event) override;

 private:
  void ReadChoice();
  TPlotWin& window_;
  std::int16_t& record_;
};

class TSurfDlg : public TComboDlg {
 public:
  static constexpr int kArcStartEdit = 211;
  static constexpr int kArcEndEdit = 212;
  static constexpr int kAxisEdits[3] = {214, 215, 216};
  static constexpr int kAngleLowEdit = 217;
  static constexpr int kAngleHighEdit = 218;
  static constexpr int kCmViewSurface = 91;
  static constexpr int kCmViewArc = 779;

  TSurfDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  // Arc and angles into the window (nothing stored on a failure); 0 or a code.
  std::uint16_t ReadBounds();
  std::uint16_t ReadAxis();
  // Both, a failure shown; true on success.
  bool ReadAll();
  void CmViewSurface();
  void ShowAxis();

 protected:
  void SetupWindow() override;
  void Command(int id) override;

 private:
  TPlotAWin& Calculus;
  std::array<long double, 3> Axis{};
};
