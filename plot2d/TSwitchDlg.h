// The guessing window's family choice ("SWITCH", "activar tipos").
#pragma once

#include "shell/TDlg.h"

class TPlotGWin;

// "SWITCH": which families may come up, and the degree range.
class TSwitchDlg : public TDlg {
 public:
  static constexpr int kFirstCheck = 270;
  static constexpr int kIdMinDegree = 211;
  static constexpr int kIdMaxDegree = 212;
  static constexpr int kFieldLimit = 8;

  TSwitchDlg(TPlotGWin& window);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  TPlotGWin& win_;
};
