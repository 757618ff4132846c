// The combination tool ("combinación"): two records f and g of a graph
// window give a new derived record: f + g, f - g, f * g, f / g, f ^ g, the
// projection of a field on another and its perpendicular part, the cross
// product of two space fields, or the composition f of g. The new record
// follows its parents through the window's recomputation of derived records.
#pragma once

#include <cstdint>

#include "tools/T2ComboDlg.h"

class TPlot11Win;
class TPlotWin;

class TCombineDlg : public T2ComboDlg {
 public:
  static constexpr int kCmSum = 751;
  static constexpr int kCmDifference = 752;
  static constexpr int kCmProduct = 753;
  static constexpr int kCmQuotient = 754;  // or the projection
  static constexpr int kCmCompose = 755;   // or the cross product
  static constexpr int kCmPower = 756;     // or the perpendicular part
  static constexpr std::uint16_t kCodeProduct = 42;
  static constexpr std::uint16_t kCodeSum = 43;
  static constexpr std::uint16_t kCodeDifference = 45;
  static constexpr std::uint16_t kCodeQuotient = 47;
  static constexpr std::uint16_t kCodePower = 94;
  static constexpr std::uint16_t kCodeCross = 142;
  static constexpr std::uint16_t kCodeProjection = 150;
  static constexpr std::uint16_t kCodePerpendicular = 151;
  static constexpr std::uint16_t kCodeNode175 = 175;
  static constexpr std::uint16_t kCodeCompose = 177;

  TCombineDlg(TPlot11Win& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  // Appends the combination of f and g with `code`; "no hay espacio" with
  // a full inventory. The index of the new record, -1 when none was added.
  static std::int16_t AddCombination(TPlot11Win& window, std::uint16_t code, std::int16_t f, std::int16_t g);
  // Rebuilds record i's trees from its parents; false when a parent is
  // missing, is the record itself or stands after it, or lacks a tree.
  static bool RecomputeCombination(TPlotWin& window, std::int16_t i);
  // Whether the derivation code is one of the combinations.
  static bool IsCombinationCode(std::uint16_t code);
  // Whether f of g is composed into a record of kind `code` (its row here,
  // or its curve form's common way).
  static bool Composes(std::uint16_t code);

  // The captions and the enabled buttons for the chosen pair.
  void UpdateButtons();

 protected:
  void SetupWindow() override;
  void SelectionChanged() override { UpdateButtons(); }
  void SelectionChanged2() override { UpdateButtons(); }
  void Command(int id) override;

 private:
  bool BothFields() const;

  TPlot11Win& Plot;
};
