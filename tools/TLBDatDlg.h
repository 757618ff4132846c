// "datos boton izquierda" (LBDATA) of the 2D window: the modal choice of the
// curve whose data the left mouse button reports.
#pragma once

#include <cstdint>
#include <string>

#include "shell/TDlg.h"

class TPlotWin;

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
