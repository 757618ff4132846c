/*
 * Two option dialogs edit variables of the caller through references, so those variables must
 * outlive the dialog. SetupWindow turns them into field text, and CanClose parses the text back,
 * checks the ranges and keeps the dialog open with a message when a value is refused. The PicTeX
 * dialog stores before it checks; the SVG dialog checks first and stores a pair that passed.
 */
#include "canvas/ExportDialogs.h"

#include "math/NumberFormat.h"
#include "shell/TFWDlg.h"
#include "shell/TFileMsgWin.h"

namespace {

constexpr int kIdWidth = 211;
constexpr int kIdBox = 212;
constexpr int kIdRadius = 213;
constexpr int kIdRadiusLabel = 231;
constexpr int kIdFirstStyle = 251;
constexpr int kStyleCount = 4;
constexpr int kIdSvgWidth = 211;
constexpr int kIdSvgHeight = 212;
constexpr int kFieldChars = 19;  // 20-byte buffers
constexpr int kMaxBox = 255;
constexpr long double kMinWidthCm = 0.1L;
constexpr std::int32_t kMinSvgSize = 10;

}  // namespace

TTeXDlg::TTeXDlg(TFileMsgWin* owner, std::int32_t& style, std::int32_t& box, long double& widthCm, long double& radius)
    : TDlg(owner, "PICTEX"), owner_(owner), style_(style), box_(box), width_(widthCm), radius_(radius) {}

void TTeXDlg::SetupWindow() {
  TDlg::SetupWindow();
  for (int id : {kIdWidth, kIdBox, kIdRadius}) SetTextLimit(id, kFieldChars);
  SetText(kIdBox, std::to_string(box_));
  SetText(kIdWidth, FormatLd(width_, 4, 2));
  // The disabled field still needs a valid text, because CanClose reads it like the others and
  // refuses a negative radius.
  if (radius_ < 0) {
    SetText(kIdRadius, "0.0");
    EnableControl(kIdRadius, false);
    EnableControl(kIdRadiusLabel, false);
  } else {
    SetText(kIdRadius, FormatLd(radius_, 4, 2));
  }
  // A style outside 0..3 leaves the buttons as they are; CanClose then keeps that style unless one
  // is checked.
  if (style_ >= 0 && style_ < kStyleCount) SetCheck(kIdFirstStyle + style_, 1);
}

bool TTeXDlg::CanClose() {
  for (int i = 0; i < kStyleCount; ++i)
    if (GetCheck(kIdFirstStyle + i) == 1) style_ = i;
  const auto read = [this](int id) { return GetText(id).substr(0, kFieldChars); };
  box_ = ParseDialogInt(read(kIdBox));
  width_ = ParseLd(read(kIdWidth));
  radius_ = ParseLd(read(kIdRadius));
  const bool boxed = style_ == 0 || style_ == 1;
  // The box number counts only for styles 0 and 1, so style 2 with box 300 passes. Writing the
  // width test as a negated >= also refuses a NaN.
  if ((boxed && (box_ < 0 || box_ > kMaxBox)) || !(width_ >= kMinWidthCm) || radius_ < 0) {
    owner_->MessageById(kMsgOutOfRange, "?");
    return false;
  }
  return TDlg::CanClose();
}

TSVGDlg::TSVGDlg(TFileMsgWin* owner, std::int32_t& width, std::int32_t& height)
    : TDlg(owner, "SVG"), owner_(owner), width_(width), height_(height) {}

void TSVGDlg::SetupWindow() {
  TDlg::SetupWindow();
  SetTextLimit(kIdSvgWidth, kFieldChars);
  SetTextLimit(kIdSvgHeight, kFieldChars);
  SetText(kIdSvgWidth, std::to_string(width_));
  SetText(kIdSvgHeight, std::to_string(height_));
}

bool TSVGDlg::CanClose() {
  // Both numbers go into locals first, so a refused height cannot leave a new width behind.
  const std::int32_t w = ParseDialogInt(GetText(kIdSvgWidth).substr(0, kFieldChars));
  const std::int32_t h = ParseDialogInt(GetText(kIdSvgHeight).substr(0, kFieldChars));
  if (w < kMinSvgSize || h < kMinSvgSize) {
    owner_->MessageById(kMsgOutOfRange);
    return false;
  }
  width_ = w;
  height_ = h;
  return TDlg::CanClose();
}
