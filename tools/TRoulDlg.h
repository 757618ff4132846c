// The roulette tool ("roulettes") of the 2D window: one curve gives a
// derived curve that follows it.
#pragma once

#include <cstdint>
#include <string>

#include "tools/TComboDlg.h"

class TPlotAWin;

class TRoulDlg : public TComboDlg {
 public:
  static constexpr int kCmDraw = 91;
  static constexpr int kEditMin = 211;
  static constexpr int kEditStart = 212;
  static constexpr int kEditMax = 213;
  static constexpr int kEditRadius = 214;
  static constexpr int kEditArm = 215;
  static constexpr int kRadioLeft = 251;
  static constexpr int kRadioRight = 252;
  static constexpr std::size_t kTextLimit = 49;

  struct Fields {
    long double min = 0, start = 0, max = 0, radius = 1, arm = 1;
    bool left = true;
  };

  TRoulDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  // The fields: 0, an evaluation's code, or 6 "datos inconsistentes" for
  // bounds out of order or a radius that is not positive.
  std::uint16_t ReadFields(Fields& out);

 protected:
  void SetupWindow() override;
  void Command(int id) override;

 private:
  TPlotAWin& Plot;
};
