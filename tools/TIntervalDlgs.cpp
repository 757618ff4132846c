/*
 * Supplies the calculation behind four interval dialogs built on TPreRiemDlg. Each Compute returns
 * kCodeSelect when a needed curve is not chosen, and otherwise passes the chosen record to an
 * integration routine and returns its code. The constructors preset the PointKind, which the
 * revolution dialog changes again with its mode. That dialog holds its axis as line coefficients,
 * filled by the axis buttons or from the edits.
 */
#include "tools/TIntervalDlgs.h"

#include "platform/Resources.h"
#include "plot/TPlotWin.h"
#include "tools/Integrate.h"
#include "tools/TPlotAWin.h"

namespace {
constexpr std::uint16_t kCodeInconsistent = 6;  // "datos inconsistentes"
constexpr std::uint16_t kCodeSelect = 15;       // "seleccione algo"
constexpr int kStrArea = 189;                   // "area"
constexpr int kStrVolumeOfRevolution = 190;     // "volumen de revolución"
constexpr int kStrAreaOfRevolution = 191;       // "area de revolución"
constexpr int kStrVolume = 199;                 // "volumen"
}  // namespace

// ------------------------------------------------------------ arc length

TArcLenDlg::TArcLenDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TPreRiemDlg(window, std::move(templateName), remembered, kinds) {
  PointKind = kPointKind;
  Label = platform::LoadString(kStrLabel).substr(0, kLabelLimit);
}

void TArcLenDlg::SetupWindow() {
  TPreRiemDlg::SetupWindow();
  // Compute uses only the first combo's curve, so the second combo is hidden.
  ShowControl(kCombo2Id, false);
}

std::uint16_t TArcLenDlg::Compute() {
  if (ChosenPosition() < 0) return kCodeSelect;
  return integrate::OutcomeCode(integrate::ArcLength(Plot, ChosenRecord()));
}

// ------------------------------------------------------------ revolution

TRevDlg::TRevDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TPreRiemDlg(window, std::move(templateName), remembered, kinds), Calculus(window) {
  PointKind = kVolumeKind;
  Label = platform::LoadString(kStrVolumeOfRevolution).substr(0, kLabelLimit);
}

// Can be called before the window exists: mode, kind and label are set at once, and SetupWindow
// calls it again to write the captions. A value other than SurfaceMode counts as VolumeMode, so 5
// gives VolumeMode.
void TRevDlg::SetMode(int mode) {
  mode_ = mode == SurfaceMode ? SurfaceMode : VolumeMode;
  const bool surface = mode_ == SurfaceMode;
  const std::string title = platform::LoadString(surface ? kStrAreaOfRevolution : kStrVolumeOfRevolution);
  PointKind = surface ? kSurfaceKind : kVolumeKind;
  Label = title.substr(0, kLabelLimit);
  if (!IsCreated()) return;
  // The number on show belongs to the former mode, so it is cleared.
  SetText(kValueText, "");
  SetText(kCmValue, platform::LoadString(surface ? kStrArea : kStrVolume));
  SetCaption(title);
}

void TRevDlg::SetupWindow() {
  TPreRiemDlg::SetupWindow();
  // Each setup starts again from 0 x + 1 y = 0, the x axis, whatever line was used before.
  Axis = {0.0L, 1.0L, 0.0L};
  ShowControl(kCombo2Id, false);
  ShowAxis();
  SetMode(mode_);
}

// Leaves the axis untouched when it returns false, so the caller can pass the command on.
bool AxisButton(int id, std::array<long double, 3>& axis) {
  if (id == TRevDlg::kCmXAxis)
    axis = {0.0L, 1.0L, 0.0L};
  else if (id == TRevDlg::kCmYAxis)
    axis = {1.0L, 0.0L, 0.0L};
  else
    return false;
  return true;
}

void ShowAxisFields(platform::Dialog& d, const TPlotWin& w, const int (&ids)[3],
                    const std::array<long double, 3>& axis) {
  for (int k = 0; k < 3; ++k) d.SetText(ids[k], w.FormatNumber(axis[static_cast<std::size_t>(k)]));
}

void TRevDlg::ShowAxis() { ShowAxisFields(*this, Plot, kAxisEdits, Axis); }

std::uint16_t TRevDlg::ReadFields() {
  std::uint16_t code = TPreRiemDlg::ReadFields();
  // The edits are read into a local copy, so a bad field leaves Axis as it was. The loop does not
  // run at all if the base fields already failed.
  std::array<long double, 3> axis{};
  for (int k = 0; k < 3 && code == 0; ++k) {
    // With a and b both near zero there is no line, which is tested before c is read. For b = 0, a
    // = 1e-9 gives 1e-18 and is refused, while a = 1e-7 gives 1e-14 and passes.
    if (k == 2 && axis[0] * axis[0] + axis[1] * axis[1] < 1e-16L) return kCodeInconsistent;
    code = Plot.EvalConstant(GetText(kAxisEdits[k]), axis[static_cast<std::size_t>(k)]);
  }
  if (code == 0) Axis = axis;
  return code;
}

std::uint16_t TRevDlg::Compute() {
  if (ChosenPosition() < 0) return kCodeSelect;
  return mode_ == VolumeMode ? Calculus.RevolutionVolume(ChosenRecord(), Axis)
                             : Calculus.RevolutionSurface(ChosenRecord(), Axis);
}

void TRevDlg::Command(int id) {
  // The button changes Axis directly, and ShowAxis must follow because ReadFields takes the axis
  // back from the edits.
  if (AxisButton(id, Axis))
    ShowAxis();
  else
    TPreRiemDlg::Command(id);
}

// ------------------------------------------------------------ sector

TSectorDlg::TSectorDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TPreRiemDlg(window, std::move(templateName), remembered, kinds), Calculus(window) {
  PointKind = kPointKind;
  Label = platform::LoadString(kStrLabel).substr(0, kLabelLimit);
}

void TSectorDlg::SetupWindow() {
  TPreRiemDlg::SetupWindow();
  ShowControl(kCombo2Id, false);
}

std::uint16_t TSectorDlg::Compute() {
  if (ChosenPosition() < 0) return kCodeSelect;
  return Calculus.ComputeSectorArea(ChosenRecord());
}

// ------------------------------------------------------------ two curves

T2VolDlg::T2VolDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TPreRiemDlg(window, std::move(templateName), remembered, kinds), Calculus(window) {
  PointKind = kPointKind;
}

void T2VolDlg::SetupWindow() {
  TPreRiemDlg::SetupWindow();
  // The default is a horizontal axis at 0; Compute looks only at the vertical radio to tell the
  // two cases apart.
  SetCheck(kHorizontalRadio, 1);
  SetCheck(kVerticalRadio, 0);
  SetText(kAxisEdit, "0.0");
}

std::uint16_t T2VolDlg::Compute() {
  if (ChosenPosition() < 0 || ChosenPosition2 < 0) return kCodeSelect;
  long double k = 0.0L;
  // The axis position is evaluated at the time of computing, and a bad expression returns its code
  // before any integration. With the vertical radio checked, 2 means the line x = 2.
  const std::uint16_t code = Plot.EvalConstant(GetText(kAxisEdit), k);
  if (code != 0) return code;
  return Calculus.TwoCurveVolume(ChosenRecord(), ChosenRecord2(), GetCheck(kVerticalRadio) != 0, k);
}
