// The interval dialogs: one number of a curve over [a, b] with n
// subintervals. TPreRiemDlg owns the fields "límite inferior" (211),
// "límite superior" (212) and "subintervalos" (213), reads them into the
// window's integration settings (so every interval dialog opens with what
// the last one used), runs the derived dialog's computation, shows the
// value (static 235) and keeps it as a labelled point of the curve.
//
// TRiemDlg ("RIEM") shows the six Riemann sums of f, or of f - g, chooses
// which the window draws as an overlay, steps the count with "+"/"--" and
// adds the indefinite integral as a new curve ("indefinida").
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/T2ComboDlg.h"

class TPlotAWin;

class TPreRiemDlg : public T2ComboDlg {
 public:
  static constexpr int kLowerEdit = 211;
  static constexpr int kUpperEdit = 212;
  static constexpr int kCountEdit = 213;
  static constexpr int kValueText = 235;
  static constexpr int kCmValue = 761;
  static constexpr int kStrDefaultLabel = 175;  // "(izquierda,derecha,valor,subint)"
  static constexpr std::size_t kLabelLimit = 29;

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

class TRiemDlg : public TPreRiemDlg {
 public:
  static constexpr int kFirstCheck = 271;  // 271..276 the sums, 277 "cubierta"
  static constexpr int kOverlayBit = 64;
  static constexpr int kCmIndefinite = 760;
  static constexpr int kCmMore = 751;
  static constexpr int kCmLess = 752;
  // The colour button; 213 is the count's edit here.
  static constexpr int kCmColour = 219;
  static constexpr int kStrCaption = 194;  // "integración"
  // The static of each sum, in the order of the sums.
  static constexpr std::array<int, 6> kSumTexts{231, 232, 233, 234, 235, 236};
  static constexpr std::int16_t kPointKindBase = 50;

  TRiemDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  // 1: the integral of f; 2: of f - g (list 296 shown).
  void SetMode(int mode);
  int Mode() const { return mode_; }
  // Chooses the records as a stored document names them.
  void SelectRecords(std::int16_t first, std::int16_t second);

  std::uint16_t ReadFields() override;
  std::uint16_t Compute() override;
  void ShowValue() override;
  void RecordResult() override;
  void CmIndefinite();
  void StepSubintervals(int delta);
  void CmColor();

 protected:
  void SetupWindow() override;
  void Command(int id) override;
  // A rule or "cubierta" checked or cleared: the overlay follows at once.
  void Notify(int id, platform::ControlEvent event) override;
  void Destroy() override;

 private:
  // Checks the boxes of the window's mask (never unchecks).
  void CheckRules();
  int mode_ = 1;
  TPlotAWin& Calculus;
};
