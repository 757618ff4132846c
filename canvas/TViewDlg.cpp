/*
 * Shows the window's view as corners or as a centre and a width, and turns what is typed back into
 * a centre and half-widths. The ticked mode decides which set of fields is read. Each reader gives
 * true only for a valid view that differs from the window's, so an unchanged one is not applied
 * again.
 */
#include "canvas/TViewDlg.h"

#include <algorithm>
#include <cmath>

#include "canvas/CanvasCommands.h"
#include "canvas/TQUIWing.h"
#include "math/NumberFormat.h"

namespace {

// Serves both as the margin for calling two values equal and as the smallest extent accepted.
constexpr long double kTolerance = TQUIWing::kSmall;

bool Differs(long double a, long double b) { return std::fabs(a - b) > kTolerance; }

}  // namespace

TViewDlg::TViewDlg(TQUIWing* parent, std::string templateName)
    : TDlg(parent, std::move(templateName)), window_(parent) {}

void TViewDlg::SetupWindow() {
  TDlg::SetupWindow();
  FillFields(false);
}

void TViewDlg::CmCancel() {
  hidden_ = true;
  HideDialog();
}

void TViewDlg::FillFields(bool selectCentre) {
  const WorldView& v = window_->View();
  const int d = window_->NumberFormat().Decimals();
  // Only the ticked mode depends on the aspect flag; both sets of fields are filled below, so
  // switching mode starts from the same view.
  SetCheck(kIdViewCornersMode, v.FreeAspect() ? 1 : 0);
  SetCheck(kIdViewCentreMode, v.FreeAspect() ? 0 : 1);
  const struct {
    int id;
    long double value;
  } fields[] = {
      {kIdViewXmin, v.Limits().xmin},      {kIdViewXmax, v.Limits().xmax}, {kIdViewYmin, v.Limits().ymin},
      {kIdViewYmax, v.Limits().ymax},      {kIdViewCentreX, v.Centre().x}, {kIdViewCentreY, v.Centre().y},
      {kIdViewWidth, 2 * v.HalfWidth().x},
  };
  for (const auto& f : fields) SetText(f.id, FormatLd(f.value, d + 2, d));
  if (selectCentre) {
    SetFocus(kIdViewCentreX);
    SelectText(kIdViewCentreX);
  }
}

std::uint16_t TViewDlg::ReadValue(int id, long double& out) {
  // The whole text is read: cutting a long number would change its value.
  return window_->EvalConstant(GetText(id), out);
}

void TViewDlg::ShowError(std::uint16_t code) { window_->MessageById(code); }

bool TViewDlg::ReadCorners(LdPoint2& centre, LdPoint2& halfWidths) {
  long double lo[2] = {0, 0};
  long double hi[2] = {0, 0};
  const int ids[2][2] = {{kIdViewXmin, kIdViewXmax}, {kIdViewYmin, kIdViewYmax}};
  for (int axis = 0; axis < 2; ++axis) {
    std::uint16_t code = ReadValue(ids[axis][0], lo[axis]);
    // The second corner is read only after the first succeeds, so at most one message is shown.
    if (code == 0) code = ReadValue(ids[axis][1], hi[axis]);
    // Also refuses NaN and infinite corners, which enclose no view.
    if (code == 0 && !(hi[axis] >= lo[axis] + kTolerance && std::isfinite(hi[axis] - lo[axis])))
      code = kMsgInconsistent;
    if (code != 0) {
      ShowError(code);
      return false;
    }
  }
  // Corners -2 and 6 give centre 2 and half-width 4.
  centre = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2};
  halfWidths = {(hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2};
  const WorldView& view = window_->View();
  const LdRect& v = view.Limits();
  // The same corners still count as a change when the view was kept by centre and width, since the
  // aspect mode itself changes.
  return Differs(lo[0], v.xmin) || Differs(hi[0], v.xmax) || Differs(lo[1], v.ymin) || Differs(hi[1], v.ymax) ||
         !view.FreeAspect();
}

bool TViewDlg::ReadCentre(LdPoint2& centre, LdPoint2& halfWidths) {
  long double cx = 0;
  long double cy = 0;
  long double width = 0;
  std::uint16_t code = ReadValue(kIdViewCentreX, cx);
  if (code == 0) code = ReadValue(kIdViewCentreY, cy);
  if (code == 0) code = ReadValue(kIdViewWidth, width);
  // Written as a negated test so that NaN, which fails the comparison, is refused too.
  if (code == 0 && !(width >= kTolerance && std::isfinite(width))) code = kMsgNotPositive;
  if (code == 0 && !(std::isfinite(cx) && std::isfinite(cy))) code = kMsgNotUnderstood;
  if (code != 0) {
    ShowError(code);
    return false;
  }
  centre = {cx, cy};
  // This mode takes no height, so y stays 0. The width is halved before comparing: a typed 10 is
  // checked against a half-width of 5.
  halfWidths = {width / 2, 0.0L};
  const WorldView& v = window_->View();
  return Differs(cx, v.Centre().x) || Differs(cy, v.Centre().y) || Differs(halfWidths.x, v.HalfWidth().x) ||
         v.FreeAspect();
}

bool TViewDlg::ReadFields(LdPoint2& centre, LdPoint2& halfWidths, bool& freeAspect) {
  freeAspect = GetCheck(kIdViewCornersMode) == 1;
  return freeAspect ? ReadCorners(centre, halfWidths) : ReadCentre(centre, halfWidths);
}

void TViewDlg::ApplyFields() {
  LdPoint2 centre{};
  LdPoint2 halfWidths{};
  bool freeAspect = false;
  if (ReadFields(centre, halfWidths, freeAspect)) window_->ApplyViewDialog(centre, halfWidths, freeAspect);
}
