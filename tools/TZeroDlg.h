// The zeros tool ("ceros"): one zero of the chosen curve per press of
// "siguiente", shown, kept as a "corte-x" point of the curve, stored in a
// parameter or plotted as a point record.
#pragma once

#include <cstdint>

#include "tools/CurveZeros.h"
#include "tools/TComboDlg.h"
#include "tools/TPlotAWin.h"

class TZeroDlg : public TComboDlg {
 public:
  static constexpr int kCmNext = 743;
  static constexpr int kCmSave = 57;
  static constexpr int kCmPlotPoint = 712;
  static constexpr int kResultText = 231;
  static constexpr int kParameterCombo = 298;
  static constexpr std::size_t kResultLimit = 50;

  TZeroDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  // Searches the chosen curve from the step after the last zero and shows the result.
  void FindZeros();
  // code: search::kFound, kNotFound or kTooMany.
  void ShowZero(int code);

  // A zero was found and is shown.
  bool ZeroValid() const { return zeroValid_; }
  // The search and the zero it found last.
  const ZeroSearch& Search() const { return search_; }

 protected:
  void SetupWindow() override;
  void SelectionChanged() override { FindZeros(); }
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;

 private:
  void UpdateButtons();

  TPlotAWin& Plot;
  std::int16_t ParameterSlot = 1;
  bool zeroValid_ = false;
  ZeroSearch search_;
};
