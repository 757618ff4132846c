// The family dialog: an example drawn again and again while one parameter
// steps from a first to a last value. "definir" stores the family,
// "desdefinir" switches it off and keeps the values for next time.
#pragma once

#include <cstdint>

#include "shell/TDlg.h"

class TPlotWin;

inline constexpr char kFamilyDialogTemplate[] = "FAM";

class TFamDlg : public TDlg {
 public:
  static constexpr int kIdMin = 211;
  static constexpr int kIdMax = 212;
  static constexpr int kIdSteps = 213;
  static constexpr int kIdLetter = 214;
  static constexpr int kIdDelay = 215;
  static constexpr int kIdWatch = 271;
  static constexpr int kIdDefine = 91;
  static constexpr int kIdUndefine = 52;
  static constexpr int kFieldLimit = 50;
  static constexpr std::int16_t kMaxSteps = 4000;
  static constexpr std::int16_t kMaxDelay = 32750;
  static constexpr int kTitleString = 134;  // "familia"

  TFamDlg(TPlotWin& window, std::int16_t index);

  // Reads every field; on success writes the family into the record and
  // returns true, otherwise shows the message of the last failing test and
  // leaves the record as it was.
  bool Store();

 protected:
  void SetupWindow() override;
  void CmOk() override {}  // Enter does nothing here
  void Command(int id) override;

 private:
  TPlotWin& win_;
  std::int16_t index_;
};
