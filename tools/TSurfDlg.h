// "superficie de revolución" (SURFREV) of the 2D window: the arc, angle
// range and axis of a surface of revolution and the command that shows it
// in a 3D window.
#pragma once

#include <array>
#include <cstdint>

#include "tools/TComboDlg.h"

class TPlotAWin;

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
