/*
 * Edits one placed picture through references to the caller's record and action code. SetupWindow
 * turns the world edges into centimetres for the fields; CmOk has ReadFields build an edited copy
 * and stores it only when it is valid and changed. Command serves the buttons that end the dialog
 * at once. Leaving without a change keeps both the record and the action code as they were.
 */
#include "canvas/TMetaDlg.h"

#include <cmath>
#include <cstdint>

#include "canvas/CanvasCommands.h"
#include "canvas/TQUIWinm.h"
#include "math/NumberFormat.h"
#include "platform/DcTypes.h"
#include "shell/PrintSpecRec.h"

TMetaDlg::TMetaDlg(TQUIWinm* window, PictureRec& picture, int& action)
    : TDlg(window, kPictureDialogTemplate, &window->PictureDialogPosition()),
      window_(window),
      picture_(picture),
      action_(action) {}

void TMetaDlg::SetupWindow() {
  TDlg::SetupWindow();
  const long double ppi = platform::ScreenCaps().logPixelsX;
  const long double w = (window_->WorldToPixelX(picture_.x2) - window_->WorldToPixelX(picture_.x1)) * kCmPerInch / ppi;
  // Pixel rows grow downward, so the lower edge y1 has the larger row and y1 minus y2 is the
  // positive height.
  const long double h = (window_->WorldToPixelY(picture_.y1) - window_->WorldToPixelY(picture_.y2)) * kCmPerInch / ppi;
  SetTextLimit(kIdWidth, kFieldLimit);
  SetTextLimit(kIdHeight, kFieldLimit);
  SetText(kIdWidth, FormatLd(w, 5, 2));
  SetText(kIdHeight, FormatLd(h, 5, 2));
  // The size fields count only while this box is ticked, so the formatted text shown here cannot
  // alter an untouched picture.
  SetCheck(kIdResize, 0);
  SetCheck(kIdTransparent, picture_.transparent ? 1 : 0);
  if (window_->AnchorItemsAvailable()) {
    SetCheck(kIdAnchored, picture_.anchor >= 0 ? 1 : 0);
    window_->FillAnchorList(*this, kIdAnchorList, static_cast<std::int16_t>(picture_.anchor));
  } else {
    EnableControl(kIdAnchorList, false);
    EnableControl(kIdAnchored, false);
  }
}

bool TMetaDlg::ReadFields(PictureRec& out, bool& changed) {
  out = picture_;
  changed = false;
  out.transparent = GetCheck(kIdTransparent) ? 1 : 0;
  changed = out.transparent != picture_.transparent;
  if (GetCheck(kIdResize)) {
    long double w = 0;
    long double h = 0;
    if (window_->EvalConstant(GetText(kIdWidth), w) != 0 || window_->EvalConstant(GetText(kIdHeight), h) != 0)
      return false;
    // Written as negated comparisons so that NaN is refused too.
    if (!(w >= kMinCm) || !(h >= kMinCm)) return false;
    const long double ppi = platform::ScreenCaps().logPixelsX;
    const LdPoint2 upp = window_->View().UnitsPerPixel();
    // Centimetres become pixels, then world units, with the top-left corner (x1, y2) fixed. At 96
    // pixels per inch and 0.01 units per pixel, a width of one inch puts x2 at x1 + 0.96.
    out.x2 = out.x1 + (1 / kCmPerInch) * ppi * w * upp.x;
    out.y1 = out.y2 - (1 / kCmPerInch) * ppi * h * upp.y;
    const LdRect& view = window_->View().Limits();
    if (out.x2 > view.xmax || out.y1 < view.ymin) return false;
    changed = true;
  }
  std::int32_t anchor = -1;
  if (GetCheck(kIdAnchored) && window_->AnchorItemsAvailable())
    anchor = window_->ChosenAnchorItem(*this, kIdAnchorList).value_or(-1);
  if (anchor != picture_.anchor) {
    // The edges become world positions of the new anchor's frame.
    out.anchor = anchor;
    changed = true;
  }
  return true;
}

void TMetaDlg::CmOk() {
  PictureRec read;
  bool changed = false;
  if (!ReadFields(read, changed)) {
    window_->MessageById(kMsgInconsistent);
    return;
  }
  // An unchanged picture ends as a cancel, with action_ untouched.
  if (!changed) {
    EndDialog(kIdCancel);
    return;
  }
  picture_ = read;
  action_ = kActionChanged;
  EndDialog(kIdOk);
}

void TMetaDlg::Command(int id) {
  if (id == kIdCut || id == kIdCopy || id == kIdDelete) {
    action_ = id;
    EndDialog(kIdOk);
    return;
  }
  if (id == kIdWholeView) {
    const LdRect& view = window_->View().Limits();
    const std::uint8_t transparent = GetCheck(kIdTransparent) ? 1 : 0;
    // Edges within 1e-13 count as equal, so rounding noise does not pass for a change.
    const bool same = std::abs(view.xmin - picture_.x1) <= 1e-13L && std::abs(view.xmax - picture_.x2) <= 1e-13L &&
                      std::abs(view.ymin - picture_.y1) <= 1e-13L && std::abs(view.ymax - picture_.y2) <= 1e-13L &&
                      transparent == picture_.transparent && picture_.anchor == -1;
    if (same) {
      EndDialog(kIdCancel);
      return;
    }
    picture_.x1 = view.xmin;
    picture_.x2 = view.xmax;
    picture_.y1 = view.ymin;
    picture_.y2 = view.ymax;
    picture_.anchor = -1;
    picture_.transparent = transparent;
    action_ = kActionChanged;
    EndDialog(kIdOk);
  }
}
