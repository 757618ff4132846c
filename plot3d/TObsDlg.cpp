/*
 * Shows a 3D window's observer in three number fields and moves it to the values typed there. The
 * window keeps the one observer point in rectangular coordinates; the check boxes only decide how
 * it is converted for display and how typed values are read back. Display converts to spherical
 * first and to degrees second, and applying undoes these steps in reverse order.
 */
#include "plot3d/TObsDlg.h"

#include <cmath>
#include <string>

#include "math/Constants.h"
#include "plot3d/TPlotRWin.h"

namespace {

constexpr int kFieldLength = 30;
const char* const kRectangularCaptions[] = {"x =", "y =", "z ="};
const char* const kSphericalCaptions[] = {"rho =", "theta =", "phi ="};

}  // namespace

TObsDlg::TObsDlg(TPlotRWin& window, DlgPosition* remembered) : TDlg(&window, kTemplate, remembered), window_(window) {}

void TObsDlg::SetupWindow() {
  TDlg::SetupWindow();
  for (int k = 0; k < 3; ++k) SetTextLimit(kFirstEdit + k, kFieldLength);
  SetCheck(kSpherical, 0);
  ShowCaptions();
  // ShowCaptions returns early while the dialog is not visible, so the fields are filled here
  // separately.
  ShowObserver();
}

bool TObsDlg::IsSpherical() const { return IsCreated() && GetCheck(kSpherical) != 0; }

bool TObsDlg::IsDegrees() const { return IsCreated() && GetCheck(kDegrees) != 0; }

void TObsDlg::ShowCaptions() {
  if (!IsCreated() || !IsVisible()) return;
  const char* const* captions = IsSpherical() ? kSphericalCaptions : kRectangularCaptions;
  for (int k = 0; k < 3; ++k) SetText(kFirstCaption + k, captions[k]);
  ShowObserver();
}

LdPoint3 TObsDlg::ToSpherical(LdPoint3 p) {
  const long double rho = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  // Near the origin the division by rho is avoided: phi becomes pi for z <= 0, the origin
  // included, and 0 otherwise.
  long double phi = 0;
  if (rho >= TinyEps)
    phi = std::acos(p.z / rho);
  else
    phi = p.z <= 0 ? DoublePi : 0.0L;
  return {rho, LdPoint2::Angle(p.x, p.y), phi};
}

void TObsDlg::ShowObserver() {
  if (!IsCreated()) return;
  LdPoint3 v = window_.View3().Observer();
  if (IsSpherical()) {
    v = ToSpherical(v);
    if (IsDegrees()) {
      v.y *= DegPerRad;
      v.z *= DegPerRad;
    }
  }
  const long double values[] = {v.x, v.y, v.z};
  for (int k = 0; k < 3; ++k) SetText(kFirstEdit + k, window_.FormatNumber(values[k]));
}

void TObsDlg::CmApply() {
  // All three fields are evaluated before the observer moves, so one bad field leaves it
  // untouched.
  long double values[3] = {};
  for (int k = 0; k < 3; ++k) {
    std::string text = GetText(kFirstEdit + k);
    if (text.size() > kFieldLength) text.resize(kFieldLength);
    if (const std::uint16_t code = window_.EvalConstant(text, values[k]); code != 0) {
      window_.MessageById(code);
      return;
    }
  }
  LdPoint3 p{values[0], values[1], values[2]};
  if (IsSpherical()) {
    if (IsDegrees()) {
      // The angles return to radians before the conversion: 90 typed becomes pi / 2.
      p.y *= DoublePi / 180.0L;
      p.z *= DoublePi / 180.0L;
    }
    p.FromSphericalSelf();
  }
  if (const int code = window_.MoveObserverTo(p); code != 0) window_.MessageById(code);
}

void TObsDlg::Command(int id) {
  if (id == kCmApply) CmApply();
}

void TObsDlg::Notify(int id, platform::ControlEvent event) {
  if (event != platform::ControlEvent::Clicked) return;
  if (id == kSpherical) ShowCaptions();
  if (id == kDegrees) ShowObserver();
}
