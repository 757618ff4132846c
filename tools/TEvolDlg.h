// The evolute tool ("evoluta") of the 2D window: one curve gives a derived
// curve that follows it.
#pragma once

#include <string>

#include "tools/TComboDlg.h"

class TPlotAWin;

class TEvolDlg : public TComboDlg {
 public:
  static constexpr int kCmDraw = 91;

  TEvolDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

 protected:
  void Command(int id) override;

 private:
  TPlotAWin& Plot;
};
