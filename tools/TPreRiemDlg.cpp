#include "tools/TPreRiemDlg.h"

#include <cstdio>

#include "platform/Resources.h"
#include "plot/TPlotWin.h"
#include "tools/Integrate.h"
#include "tools/TPlotAWin.h"

namespace {
constexpr std::uint16_t kCodeInconsistent = 6;  // "datos inconsistentes"
constexpr std::uint16_t kCodeNotPositive = 14;  // "valor positivo?"
constexpr std::int32_t kMaxCount = 2147483647;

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
  std::uint16_t code = Plot.Interp().EvalAssignment(lowerText, a, link);
  if (code == 0) code = Plot.EvalConstant(GetText(kUpperEdit), b);
  if (code == 0) code = Plot.Interp().EvalIntInRange(GetText(kCountEdit), 1, kMaxCount, n);
  if (code == 0 && b < a + 1e-16L) code = kCodeInconsistent;
  if (code != 0) return code;
  lowerLink_ = link;
  IntegrationSettings& s = Plot.Tools().Integration();
  s.riemannInterval = {a, b};
  s.riemannCount = n;
  return 0;
}

void TPreRiemDlg::ShowValue() { SetText(kValueText, Plot.FormatNumber(Plot.Tools().Integration().sums[RuleSimpson])); }

void TPreRiemDlg::RecordResult() { AddResultPoint(ChosenRecord()); }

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

// ------------------------------------------------------------ TRiemDlg

TRiemDlg::TRiemDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TPreRiemDlg(window, std::move(templateName), remembered, kinds), Calculus(window) {}

void TRiemDlg::SetMode(int mode) {
  mode_ = mode == 2 ? 2 : 1;
  PointKind = static_cast<std::int16_t>(kPointKindBase + mode_);
  if (!IsCreated()) return;
  ShowControl(kCombo2Id, mode_ == 2);
  std::string caption = platform::LoadString(kStrCaption);
  if (mode_ == 2) caption += " f - g";
  SetCaption(caption);
}

void TRiemDlg::SetupWindow() {
  TPreRiemDlg::SetupWindow();
  CheckRules();
  SetMode(mode_);
}

void TRiemDlg::CheckRules() {
  const std::uint16_t mask = Plot.Tools().Integration().riemannOptions;
  for (int k = 0; k < 7; ++k)
    if ((mask & (1u << k)) != 0) SetCheck(kFirstCheck + k, 1);
}

void TRiemDlg::SelectRecords(std::int16_t first, std::int16_t second) {
  const std::int16_t p1 = ComboIndexOf(first);
  if (p1 >= 0) {
    ComboSetSelIndex(kComboId, p1);
    ReadSelection();
  }
  const std::int16_t p2 = Combo2IndexOf(second);
  if (p2 >= 0) {
    ComboSetSelIndex(kCombo2Id, p2);
    ReadSelection2();
  }
}

std::uint16_t TRiemDlg::ReadFields() {
  std::uint16_t mask = 0;
  for (int k = 0; k < 7; ++k)
    if (GetCheck(kFirstCheck + k) != 0) mask |= static_cast<std::uint16_t>(1u << k);
  Plot.Tools().Integration().riemannOptions = mask;
  return TPreRiemDlg::ReadFields();
}

std::uint16_t TRiemDlg::Compute() {
  const std::int16_t g = mode_ == 2 ? ChosenRecord2() : -1;
  if (ChosenPosition() < 0 || (mode_ == 2 && ChosenPosition2 < 0)) return 15;  // "seleccione algo"
  return integrate::OutcomeCode(Calculus.ShowRiemannSums(ChosenRecord(), g));
}

void TRiemDlg::ShowValue() {
  const IntegrationSettings& s = Plot.Tools().Integration();
  for (int k = 0; k < RiemannRuleCount; ++k) {
    const int id = kSumTexts[static_cast<std::size_t>(k)];
    const bool shown = (s.riemannOptions & (1u << k)) != 0;
    SetText(id, shown ? Plot.FormatNumber(s.sums[static_cast<std::size_t>(k)]) : std::string());
  }
  Plot.Layers().SetBaseValid(false);
  Plot.Invalidate();
}

void TRiemDlg::RecordResult() {
  TPreRiemDlg::RecordResult();
  if (mode_ == 2 && ChosenRecord2() != ChosenRecord()) AddResultPoint(ChosenRecord2());
}

void TRiemDlg::CmIndefinite() {
  std::uint16_t code = ReadFields();
  if (code == 0) {
    if (ChosenPosition() < 0) return;
    code = Calculus.AddDifferenceRecord(ChosenRecord(), mode_ == 2 ? ChosenRecord2() : -1, LowerLink());
  }
  ShowCode(code);
}

void TRiemDlg::StepSubintervals(int delta) {
  std::int32_t n = 0;
  std::uint16_t code = Plot.Interp().EvalIntInRange(GetText(kCountEdit), 1, kMaxCount, n);
  if (code == 0) {
    const std::int64_t next = static_cast<std::int64_t>(n) + delta;
    if (next < 1)
      code = kCodeNotPositive;
    else if (next > kMaxCount)
      code = 17;  // "fuera de límites"
    else
      n = static_cast<std::int32_t>(next);
  }
  if (code != 0) {
    ShowCode(code);
    return;
  }
  SetText(kCountEdit, IntText(n));
  Evaluate();
}

void TRiemDlg::CmColor() {
  Plot.ChooseColor(TPlotAWin::kRiemannColourSlot);
  ColourWindowOpened = true;
}

void TRiemDlg::Command(int id) {
  switch (id) {
    case kCmIndefinite: CmIndefinite(); break;
    case kCmMore: StepSubintervals(1); break;
    case kCmLess: StepSubintervals(-1); break;
    case kCmColour: CmColor(); break;
    default: TPreRiemDlg::Command(id); break;
  }
}

void TRiemDlg::Notify(int id, platform::ControlEvent event) {
  constexpr int kChecks = 7;
  if (event == platform::ControlEvent::Clicked && id >= kFirstCheck && id < kFirstCheck + kChecks) {
    // The overlay reads the boxes when it is drawn.
    Plot.Invalidate();
    return;
  }
  TPreRiemDlg::Notify(id, event);
}

void TRiemDlg::Destroy() {
  if (ColourWindowOpened) Plot.HideColorWindow();
  ColourWindowOpened = false;
  TPreRiemDlg::Destroy();
}
