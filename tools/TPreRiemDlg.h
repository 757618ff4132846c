// The interval dialogs: one number of a curve over [a, b] with n
// subintervals. TPreRiemDlg owns the fields "límite inferior" (211),
// "límite superior" (212) and "subintervalos" (213), reads them into the
// window's integration settings (so every interval dialog opens with what
// the last one used), runs the derived dialog's computation, shows the
// value (static 235) and keeps it as a labelled point of the curve.
#pragma once

#include <cstdint>
#include <string>

#include "tools/T2ComboDlg.h"

class TPreRiemDlg : public T2ComboDlg {
 public:
  static constexpr int kLowerEdit = 211;
  static constexpr int kUpperEdit = 212;
  static constexpr int kCountEdit = 213;
  static constexpr int kValueText = 235;
  static constexpr int kCmValue = 761;
  static constexpr int kStrDefaultLabel = 175;  // "(izquierda,derecha,valor,subint)"
  static constexpr std::size_t kLabelLimit = 29;
  // The most subintervals.
  static constexpr std::int32_t kMaxCount = 2147483647;

  TPreRiemDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  // Each returns 0 or a message code (83: stopped with 'S', shown as nothing).
  virtual std::uint16_t ReadFields();
  virtual std::uint16_t Compute() { return 0; }
  virtual void ShowValue();
  virtual void RecordResult();
  // Read, compute, show and keep the value; a code is shown as its message.
  void Evaluate();

  // 1..23 when the lower limit was written "value@A".."@W", else 0.
  int LowerLink() const { return lowerLink_; }

 protected:
  void SetupWindow() override;
  void Command(int id) override;
  // Another curve chosen: what is shown was not computed for it.
  void SelectionChanged() override { ValueGoesStale(); }
  void SelectionChanged2() override { ValueGoesStale(); }
  // Empties the value shown until it is computed again.
  virtual void ValueGoesStale();
  // The result point (a, b, value, n) on record i.
  void AddResultPoint(std::int16_t i);
  // The message of a code; a stop with 'S' is a quiet cancel.
  void ShowCode(std::uint16_t code);

  TPlotWin& Plot;
  std::string Label;
  std::int16_t PointKind = 0;

 private:
  int lowerLink_ = 0;
};
