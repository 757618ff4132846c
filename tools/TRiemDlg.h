// The Riemann sums dialog ("RIEM"): shows the six Riemann sums of f, or of
// f - g, chooses which the window draws as an overlay, steps the count with
// "+"/"--" and adds the indefinite integral as a new curve ("indefinida").
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/TPreRiemDlg.h"

class TPlotAWin;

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
  // The six sums go, and the overlay follows the curves and the mode at once.
  void ValueGoesStale() override;
  // A rule or "cubierta" checked or cleared: the overlay follows at once.
  void Notify(int id, platform::ControlEvent event) override;
  void Destroy() override;

 private:
  // Checks the boxes of the window's mask (never unchecks).
  void CheckRules();
  int mode_ = 1;
  TPlotAWin& Calculus;
};
