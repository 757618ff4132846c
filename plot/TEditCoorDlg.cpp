/*
 * Shows a point's two coordinates, evaluates the edited texts through the owner window and hands
 * the result back by reference. A failed evaluation, or a point outside the view where that
 * matters, brings a message and keeps the dialog open; the delete button ends it with a result of
 * its own.
 */
#include "plot/TEditCoorDlg.h"

#include <algorithm>

#include "canvas/TQUIWing.h"
#include "math/NumberFormat.h"
#include "platform/Resources.h"

namespace {

constexpr std::uint16_t kMsgOutOfView = 17;  // "fuera de límites"

}  // namespace

TEditCoorDlg::TEditCoorDlg(TQUIWing* owner, std::string templateName, LdPoint2& point, bool offerDelete,
                           bool mustBeInView)
    : TDlg(owner, std::move(templateName)),
      owner_(owner),
      point_(point),
      offerDelete_(offerDelete),
      mustBeInView_(mustBeInView) {}

void TEditCoorDlg::SetupWindow() {
  TDlg::SetupWindow();
  const int d = owner_->NumberFormat().Decimals();
  SetText(kIdX, FormatLd(point_.x, d + 2, d));
  SetText(kIdY, FormatLd(point_.y, d + 2, d));
  if (!offerDelete_) ShowControl(kIdDelete, false);
  SetCaption(platform::LoadString(kTitleString));
}

bool TEditCoorDlg::CanClose() {
  auto read = [this](int id) {
    std::string text = GetText(id);
    if (text.size() > static_cast<std::size_t>(kReadLimit)) text.resize(kReadLimit);
    return text;
  };
  LdPoint2 p;
  std::uint16_t code = owner_->EvalConstant(read(kIdX), p.x);
  // y is evaluated only once x has succeeded, so the message belongs to the first failure.
  if (code == 0) code = owner_->EvalConstant(read(kIdY), p.y);
  if (code == 0 && mustBeInView_ && !owner_->PointInView(p)) code = kMsgOutOfView;
  if (code != 0) {
    owner_->MessageById(code);
    return false;
  }
  point_ = p;
  return TDlg::CanClose();
}

void TEditCoorDlg::Command(int id) {
  if (id == kIdDelete) EndDialog(kResultDelete);
}
