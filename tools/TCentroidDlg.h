// The inequalities dialog ("regiónes implícitas"): implicit curves
// f(x,y) = g(x,y) become the inequalities f < g or f > g; the window shades
// one of them or the intersection of all, or throws darts to estimate the
// region's centroid.
#pragma once

#include <cstdint>

#include "shell/TDlg.h"

class TPlot11Win;

class TCentroidDlg : public TDlg {
 public:
  static constexpr int kCurveList = 295;
  static constexpr int kInequalityList = 296;
  static constexpr int kDartsEdit = 212;
  static constexpr int kResultText = 231;
  static constexpr int kDartsLabel = 232;
  static constexpr int kFrame = 233;
  static constexpr int kCentroidRadio = 251;
  static constexpr int kShadeRadio = 252;
  static constexpr int kIntersectionBox = 271;
  static constexpr int kShowDartsBox = 272;
  static constexpr int kCmThrow = 91;
  static constexpr int kCmColour = 211;
  static constexpr int kCmToLess = 770;
  static constexpr int kCmToGreater = 771;
  static constexpr int kCmErase = 52;
  static constexpr int kCmEraseAll = 54;
  static constexpr int kCmHelp = 354;
  static constexpr int kRegionColourSlot = 11;
  static constexpr int kDartsLimit = 20;

  explicit TCentroidDlg(TPlot11Win& window);

  // Darts are shown: "centroide" and "mostrar dardos" both checked.
  bool ShowDarts() const;
  // -1 for the intersection (or no entry), else the record of the chosen inequality.
  std::int16_t SelectedInequality() const;
  // Both lists again from the inventory.
  void RefillLists();
  bool IsHidden() const { return hidden_; }
  void HideDialog() override;
  void ShowDialog();

  // The window's region-display mode: (centroid ? 1 : 0) + (intersection ? 0 : 2).
  std::int32_t Mode() const;
  // Sets it, and the settings word documents keep it in.
  void SetMode(std::int32_t mode);

 protected:
  void SetupWindow() override;
  void CmOk() override {}
  void CmCancel() override;
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;

 private:
  void ShowSettings();
  void CmToLess() { SetSign(1); }
  void CmToGreater() { SetSign(-1); }
  void SetSign(std::int16_t sign);
  void CmErase();
  void CmEraseAll();
  void CmMode();
  void CmThrowDarts();
  void CmColour();
  // The record behind the list's entry as the user chose it: the only
  // entry, else the selected one; -1 after telling why.
  std::int16_t ChooseEntry(int list, bool quiet = false) const;

  TPlot11Win& Plot;
  bool hidden_ = false;
  bool ColourWindowOpened = false;
};
