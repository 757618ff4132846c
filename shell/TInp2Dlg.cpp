/*
 * Shows two prompted edits and copies their text back to the caller's strings on closing. The
 * strings are held by reference and must outlive the dialog, while caption and prompts are owned
 * copies.
 */
#include "shell/TInp2Dlg.h"

#include "shell/GenericDialogIds.h"

#include <algorithm>

namespace {
// A bufferSize of 80 allows 78 characters; sizes of 2 or less give a limit of 0.
constexpr int kInputReserve = 2;
}  // namespace

TInp2Dlg::TInp2Dlg(platform::Window* parent, std::string caption, std::string templateName, std::string prompt1,
                   std::string prompt2, std::string& buffer1, std::string& buffer2, int bufferSize)
    : TDlg(parent, std::move(templateName)),
      caption_(std::move(caption)),
      prompt1_(std::move(prompt1)),
      prompt2_(std::move(prompt2)),
      buffer1_(buffer1),
      buffer2_(buffer2),
      limit_(std::max(0, bufferSize - kInputReserve)) {}

void TInp2Dlg::SetupWindow() {
  TDlg::SetupWindow();
  SetCaption(caption_);
  SetText(kIdPrompt1, prompt1_);
  SetText(kIdPrompt2, prompt2_);
  SetTextLimit(kIdEdit1, limit_);
  SetTextLimit(kIdEdit2, limit_);
  // Initial text longer than the limit is cut to fit.
  SetText(kIdEdit1, buffer1_.substr(0, static_cast<size_t>(limit_)));
  SetText(kIdEdit2, buffer2_.substr(0, static_cast<size_t>(limit_)));
}

bool TInp2Dlg::CanClose() {
  buffer1_ = GetText(kIdEdit1);
  buffer2_ = GetText(kIdEdit2);
  return TDlg::CanClose();
}
