/*
 * Asks for one line of text, starting from the caller's string and replacing it on closing. The
 * string is held by reference and must outlive the dialog.
 */
#include "shell/TInpDlg.h"

#include "shell/GenericDialogIds.h"

#include <algorithm>

namespace {
// The buffer keeps room for the terminating zero and one spare byte.
constexpr int kInputReserve = 2;
}  // namespace

TInpDlg::TInpDlg(platform::Window* parent, std::string caption, std::string prompt, std::string& buffer, int bufferSize)
    : TDlg(parent, "ONEINPUT"),
      caption_(std::move(caption)),
      prompt_(std::move(prompt)),
      buffer_(buffer),
      limit_(std::max(0, bufferSize - kInputReserve)) {}

void TInpDlg::SetupWindow() {
  TDlg::SetupWindow();
  SetCaption(caption_);
  SetText(kIdPrompt1, prompt_);
  SetTextLimit(kIdEdit1, limit_);
  // With a bufferSize of 20 only the first 18 characters are shown.
  SetText(kIdEdit1, buffer_.substr(0, static_cast<size_t>(limit_)));
}

bool TInpDlg::CanClose() {
  buffer_ = GetText(kIdEdit1);
  return TDlg::CanClose();
}
