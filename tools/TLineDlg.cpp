/*
 * Computes a line integral, or the flux through a surface, for the two records chosen in the
 * lists. CmCompute drives both: it calls the virtual ReadFields, Integrate and StorePoint in that
 * order, and the flux dialog overrides these steps. Ranges travel through the window's integration
 * settings, so ReadFields must succeed before the other two run.
 */
#include "tools/TLineDlg.h"

#include "platform/Resources.h"
#include "plot/TPlotWin.h"
#include "tools/Integrate.h"
#include "tools/TPlotAWin.h"

namespace {
constexpr std::uint16_t kCodeInconsistent = 6;  // "datos inconsistentes"
constexpr std::uint16_t kCodeSelect = 15;       // "seleccione algo"
constexpr std::int32_t kMaxCount = 2147483647;
}  // namespace

TLineDlg::TLineDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, const KindList& fields,
                   const KindList& paths)
    : T2ComboDlg(window, std::move(templateName), remembered, fields, paths), Plot(window) {
  AcceptDerived = true;
  Label = platform::LoadString(kStrLabel).substr(0, 29);
}

// The argument first is an index into kEdits, not a control id: 3 fills edits 214, 215 and 216.
void TLineDlg::ShowRange(int first, LdPoint2 range, std::int32_t count) {
  SetText(kEdits[first], Plot.FormatNumber(range.x));
  SetText(kEdits[first + 1], Plot.FormatNumber(range.y));
  SetText(kEdits[first + 2], std::to_string(count));
}

void TLineDlg::SetupWindow() {
  T2ComboDlg::SetupWindow();
  const IntegrationSettings& s = Plot.Tools().Integration();
  ShowRange(0, s.lineInterval, s.lineCount);
  SetCaption(platform::LoadString(TitleString()));
}

// Stops at the first error, when range and count may already be partly written; callers therefore
// read into locals and copy them on success.
std::uint16_t TLineDlg::ReadRange(int first, LdPoint2& range, std::int32_t& count) {
  auto text = [&](int k) { return GetText(kEdits[first + k]); };
  std::uint16_t code = Plot.EvalConstant(text(0), range.x);
  if (code == 0) code = Plot.EvalConstant(text(1), range.y);
  if (code == 0) code = Plot.Interp().EvalIntInRange(text(2), 1, kMaxCount, count);
  // The upper end must exceed the lower: 0 to 0 and 3 to 2 both give code 6.
  if (code == 0 && range.y < range.x + 1e-16L) code = kCodeInconsistent;
  return code;
}

std::uint16_t TLineDlg::ReadFields() {
  LdPoint2 t{};
  std::int32_t n = 0;
  const std::uint16_t code = ReadRange(0, t, n);
  if (code != 0) return code;
  Plot.Tools().Integration().lineInterval = t;
  Plot.Tools().Integration().lineCount = n;
  return 0;
}

std::uint16_t TLineDlg::Integrate(long double& value) {
  return integrate::OutcomeCode(integrate::LineIntegral(Plot, ChosenRecord(), ChosenRecord2(), value));
}

void TLineDlg::AddPoints(LdPoint2 t, std::int32_t count) {
  const std::array<long double, 4> point{t.x, t.y, Value, static_cast<long double>(count)};
  Plot.AddPointOnce(ChosenRecord(), kPointKind, point, 4, Label);
  Plot.AddPointOnce(ChosenRecord2(), kPointKind, point, 4, Label);
}

void TLineDlg::StorePoint() { AddPoints(Plot.Tools().Integration().lineInterval, Plot.Tools().Integration().lineCount); }

// Valid fields are stored before the selection is checked, so they stay in the settings even when
// nothing is chosen.
void TLineDlg::CmCompute() {
  std::uint16_t code = ReadFields();
  if (code == 0 && (ChosenPosition() < 0 || ChosenPosition2 < 0)) code = kCodeSelect;
  long double value = 0.0L;
  if (code == 0) code = Integrate(value);
  if (code != 0) {
    // Stopping by key ends without a message; as after an error, the previous Value and text stay.
    if (code != IntegrationOutcome::kStopKey) Plot.MessageById(code);
    return;
  }
  // Value must be set before StorePoint, because AddPoints copies it into the stored point.
  Value = value;
  SetText(kValueText, Plot.FormatNumber(Value));
  StorePoint();
  BringToFront();
}

void TLineDlg::Command(int id) {
  if (id == kCmValue) CmCompute();
}

// ------------------------------------------------------------ flux

TFluxDlg::TFluxDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, const KindList& fields,
                   const KindList& surfaces)
    : TLineDlg(window, std::move(templateName), remembered, fields, surfaces) {}

void TFluxDlg::SetupWindow() {
  TLineDlg::SetupWindow();
  const IntegrationSettings& s = Plot.Tools().Integration();
  // The base setup has just put the line integral's range into these three edits; the flux
  // settings replace it.
  ShowRange(0, s.fluxIntervalT, s.fluxCountT);
  for (int id : kUStatics) ShowControl(id, true);
  for (int k = 3; k < 6; ++k) ShowControl(kEdits[k], true);
  ShowRange(3, s.fluxIntervalU, s.fluxCountU);
}

std::uint16_t TFluxDlg::ReadFields() {
  LdPoint2 t{}, u{};
  std::int32_t nt = 0, nu = 0;
  std::uint16_t code = ReadRange(0, t, nt);
  // Both ranges are read before either is stored, so a mistake in the second leaves the first
  // setting unchanged too.
  if (code == 0) code = ReadRange(3, u, nu);
  if (code != 0) return code;
  IntegrationSettings& s = Plot.Tools().Integration();
  s.fluxIntervalT = t;
  s.fluxIntervalU = u;
  s.fluxCountT = nt;
  s.fluxCountU = nu;
  return 0;
}

std::uint16_t TFluxDlg::Integrate(long double& value) {
  return integrate::OutcomeCode(integrate::FluxIntegral(Plot, ChosenRecord(), ChosenRecord2(), value));
}

// The point has room for one range, so it records the t range and count and leaves out those of u.
void TFluxDlg::StorePoint() { AddPoints(Plot.Tools().Integration().fluxIntervalT, Plot.Tools().Integration().fluxCountT); }
