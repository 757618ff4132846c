// The cobweb dialog ("tela diagrama"): the settings of the cobweb diagram of
// x(k+1) = f(x(k)) on an explicit curve, written into its record.
#pragma once

#include <cstdint>

#include "shell/TDlg.h"

class TPlotWin;

class TWebDlg : public TDlg {
 public:
  static constexpr int kStartEdit = 211;
  static constexpr int kStepsEdit = 212;
  static constexpr int kArrowEdit = 213;
  static constexpr int kArrowsBox = 271;
  static constexpr int kFromAxisBox = 272;
  static constexpr int kConstantRadio = 251;
  static constexpr int kParameterRadio = 252;
  static constexpr int kLetterCombo = 295;
  static constexpr int kCmDefine = 91;
  static constexpr int kCmUndefine = 52;
  // Not 212: the steps edit has that id.
  static constexpr int kCmColour = 214;
  static constexpr int kResultDone = 1;
  static constexpr int kLetters = 23;  // A to W
  static constexpr int kArrowBase = 10;
  static constexpr std::int16_t kMaxSteps = 1000;
  static constexpr std::int16_t kMaxArrow = 1000;
  static constexpr int kStartLimit = 50;
  static constexpr std::uint16_t kNoLetter = 15;  // "seleccione algo"

  // `colourChoice` belongs to the window: the colour window writes the
  // chosen colour there, so it must outlive the dialog.
  TWebDlg(TPlotWin& window, std::int16_t record, std::int16_t& colourChoice);

  // Reads the fields into the record: 0, 1 (start not understood), 15 (a
  // parameter start without a letter) or 17 (steps or arrow size out of
  // range); on an error the record is untouched.
  std::uint16_t ReadFields();

 protected:
  void SetupWindow() override;
  void CmOk() override {}
  void Command(int id) override;

 private:
  TPlotWin& Plot;
  std::int16_t Record;
  std::int16_t& ColourChoice;
  bool ColourChanged = false;
};
