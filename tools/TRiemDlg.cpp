/*
 * Computes Riemann sums for one curve (mode 1) or for a pair (mode 2) by overriding the steps that
 * the base's Evaluate runs. The check boxes form a bit mask in the shared integration settings,
 * which decides the sums ShowValue prints. SetMode may be called before the window exists, since
 * SetupWindow applies the stored mode again. The indefinite integral and the subinterval stepping
 * start from the same fields, and stepping ends in a full Evaluate.
 */
#include "tools/TRiemDlg.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/Resources.h"
#include "plot/TPlotWin.h"
#include "tools/Integrate.h"
#include "tools/TPlotAWin.h"

namespace {
constexpr std::uint16_t kCodeNotPositive = 14;  // "valor positivo?"

std::string IntText(std::int32_t n) { return std::to_string(n); }
}  // namespace

TRiemDlg::TRiemDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TPreRiemDlg(window, std::move(templateName), remembered, kinds), Calculus(window) {}

void TRiemDlg::SetMode(int mode) {
  const int before = mode_;
  // Any mode other than 2 counts as 1, so the point kind is always the base plus 1 or plus 2.
  mode_ = mode == 2 ? 2 : 1;
  PointKind = static_cast<std::int16_t>(kPointKindBase + mode_);
  // Without a window only the mode and point kind are kept; the controls follow when SetupWindow
  // calls this again.
  if (!IsCreated()) return;
  // The sums shown are the other integral's until it is computed again.
  if (mode_ != before) ValueGoesStale();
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

void TRiemDlg::ValueGoesStale() {
  if (!IsCreated()) return;
  for (const int id : kSumTexts) SetText(id, std::string());
  if (Plot.Tools().Integration().riemannOptions >= kOverlayBit) Plot.Invalidate();
}

void TRiemDlg::CheckRules() {
  // Bit k stands for the box kFirstCheck + k: a mask of 5 (binary 101) checks the first and third
  // boxes.
  const std::uint16_t mask = Plot.Tools().Integration().riemannOptions;
  for (int k = 0; k < 7; ++k)
    if ((mask & (1u << k)) != 0) SetCheck(kFirstCheck + k, 1);
}

void TRiemDlg::SelectRecords(std::int16_t first, std::int16_t second) {
  const std::int16_t p1 = ComboIndexOf(first);
  // A record that is not in its list gives a negative index, and that combo then keeps its
  // selection.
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
  // The mask is stored before the base reads the limits, so it changes even when they are refused.
  Plot.Tools().Integration().riemannOptions = mask;
  return TPreRiemDlg::ReadFields();
}

std::uint16_t TRiemDlg::Compute() {
  // A second record of -1 means there is no g and f is taken alone.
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
  // For a pair the result goes on both curves, but only once when f and g are the same record.
  if (mode_ == 2 && ChosenRecord2() != ChosenRecord()) AddResultPoint(ChosenRecord2());
}

void TRiemDlg::CmIndefinite() {
  std::uint16_t code = ReadFields();
  if (code == 0) {
    if (ChosenPosition() < 0) return;
    // LowerLink is valid here because ReadFields has just succeeded and set it.
    code = Calculus.AddDifferenceRecord(ChosenRecord(), mode_ == 2 ? ChosenRecord2() : -1, LowerLink());
  }
  ShowCode(code);
}

void TRiemDlg::StepSubintervals(int delta) {
  std::int32_t n = 0;
  std::uint16_t code = Plot.Interp().EvalIntInRange(GetText(kCountEdit), 1, kMaxCount, n);
  if (code == 0) {
    // Added in 64 bits because n may already be 2147483647: one more gives 2147483648, which is
    // caught as code 17 instead of overflowing. At the other end, 1 - 1 = 0 gives code 14.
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
  // The new count must be in the field first, because Evaluate reads it back from there.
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
