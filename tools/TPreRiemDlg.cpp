/*
 * Runs an interval computation in fixed steps: Evaluate reads the fields, computes, shows the
 * value and then records it as a point, and the first nonzero code ends the run. The steps are
 * virtual, so a derived dialog can replace one and keep the order. They pass data through the
 * window's shared integration settings, not through arguments: ReadFields writes the interval and
 * count there, and the later steps read from there.
 */
#include "tools/TPreRiemDlg.h"

#include <cstdio>

#include "platform/Resources.h"
#include "plot/TPlotWin.h"
#include "tools/Integrate.h"

namespace {
constexpr std::uint16_t kCodeInconsistent = 6;  // "datos inconsistentes"

std::string IntText(std::int32_t n) { return std::to_string(n); }
}  // namespace

// ------------------------------------------------------------ TPreRiemDlg

TPreRiemDlg::TPreRiemDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : T2ComboDlg(window, std::move(templateName), remembered, kinds, kinds), Plot(window) {
  AcceptPolynomial = true;
  AcceptDerived = true;
  Label = platform::LoadString(kStrDefaultLabel).substr(0, kLabelLimit);
}

void TPreRiemDlg::SetupWindow() {
  T2ComboDlg::SetupWindow();
  const IntegrationSettings& s = Plot.Tools().Integration();
  SetText(kLowerEdit, Plot.FormatNumber(s.riemannInterval.x));
  SetText(kUpperEdit, Plot.FormatNumber(s.riemannInterval.y));
  SetText(kCountEdit, IntText(s.riemannCount));
}

std::uint16_t TPreRiemDlg::ReadFields() {
  std::string lowerText = GetText(kLowerEdit);
  long double a = 0.0L, b = 0.0L;
  std::int32_t n = 0;
  int link = 0;
  // The checks are chained: the first field that fails sets the code, and the fields after it are
  // not evaluated.
  std::uint16_t code = Plot.Interp().EvalAssignment(lowerText, a, link);
  if (code == 0) code = Plot.EvalConstant(GetText(kUpperEdit), b);
  if (code == 0) code = Plot.Interp().EvalIntInRange(GetText(kCountEdit), 1, kMaxCount, n);
  // Reversed limits are refused: a = 2 with b = 1 gives code 6.
  if (code == 0 && b < a + 1e-16L) code = kCodeInconsistent;
  if (code != 0) return code;
  // Nothing is stored until all three fields have passed, so a refused entry leaves the previous
  // link, interval and count in place.
  lowerLink_ = link;
  IntegrationSettings& s = Plot.Tools().Integration();
  s.riemannInterval = {a, b};
  s.riemannCount = n;
  return 0;
}

void TPreRiemDlg::ShowValue() { SetText(kValueText, Plot.FormatNumber(Plot.Tools().Integration().sums[RuleSimpson])); }

void TPreRiemDlg::RecordResult() { AddResultPoint(ChosenRecord()); }

void TPreRiemDlg::ValueGoesStale() {
  if (IsCreated()) SetText(kValueText, std::string());
}

void TPreRiemDlg::AddResultPoint(std::int16_t i) {
  const IntegrationSettings& s = Plot.Tools().Integration();
  Plot.AddPointOnce(
      i, static_cast<std::uint16_t>(PointKind),
      {s.riemannInterval.x, s.riemannInterval.y, s.sums[RuleSimpson], static_cast<long double>(s.riemannCount)}, 4,
      Label);
}

void TPreRiemDlg::ShowCode(std::uint16_t code) {
  if (code == 0 || code == IntegrationOutcome::kStopKey) return;
  Plot.MessageById(code);
}

void TPreRiemDlg::Evaluate() {
  std::uint16_t code = ReadFields();
  if (code == 0) code = Compute();
  if (code != 0) {
    ShowCode(code);
    return;
  }
  ShowValue();
  RecordResult();
  BringToFront();
}

void TPreRiemDlg::Command(int id) {
  if (id == kCmValue) Evaluate();
}
