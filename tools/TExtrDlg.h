// The extreme-values tool ("valores extremos"): one extreme of the chosen
// quantity along the chosen curve per press of "siguiente extremo de";
// shown, kept as a labelled point of the curve, stored in a parameter or
// plotted as a point record.
#pragma once

#include <cstdint>

#include "tools/CurveExtremes.h"
#include "tools/TComboDlg.h"
#include "tools/TPlotAWin.h"

class TExtrDlg : public TComboDlg {
 public:
  static constexpr int kCmNext = 743;
  static constexpr int kCmSave = 57;
  static constexpr int kCmPlotPoint = 712;
  static constexpr int kResultText = 231;
  static constexpr int kQuantityCombo = 296;
  static constexpr int kCoordinateCombo = 297;
  static constexpr int kParameterCombo = 298;
  static constexpr std::size_t kResultLimit = 256;

  TExtrDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  void FindExtremes();
  void ShowExtreme(bool found);

  // The last search found an extreme, and where.
  bool Found() const { return found_; }
  const ExtremeSearch& Search() const { return search_; }

 protected:
  void SetupWindow() override;
  void SelectionChanged() override;
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;

 private:
  void UpdateButtons();
  static void FillNames(platform::Dialog& d, int id, const std::vector<std::string>& names);

  TPlotAWin& Plot;
  std::int16_t CoordinateCode = ExtremeSearch::kX;
  std::int16_t ParameterSlot = 1;
  bool found_ = false;
  ExtremeSearch search_;
};
