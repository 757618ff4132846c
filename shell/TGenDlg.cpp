/*
 * Binds a row of edits to caller-owned strings by position: setup copies each string in, and
 * closing copies the edits back before the base decides. The strings must outlive the dialog.
 */
#include "shell/TGenDlg.h"

#include "shell/GenericDialogIds.h"

#include <algorithm>

namespace {
constexpr int kTextReserve = 1;  // the terminating zero of the caller's field
// With the first edit at 211 this is 210, so k = 1 gives 211 and k = 7 gives 217.
constexpr int kFirstEditBase = kIdEdit1 - 1;
}  // namespace

TGenDlg::TGenDlg(platform::Window* parent, std::string templateName, int textLength, std::string* buffer1,
                 std::string* buffer2, std::string* buffer3, std::string* buffer4, std::string* buffer5,
                 std::string* buffer6, std::string* buffer7)
    : TDlg(parent, std::move(templateName)),
      buffers_{buffer1, buffer2, buffer3, buffer4, buffer5, buffer6, buffer7},
      limit_(std::max(0, textLength - kTextReserve)) {}

void TGenDlg::SetupWindow() {
  TDlg::SetupWindow();
  for (int k = 1; k <= kMaxBuffers; ++k) {
    std::string* buffer = buffers_[static_cast<size_t>(k - 1)];
    if (buffer == nullptr) continue;
    const int id = kFirstEditBase + k;
    SetTextLimit(id, limit_);
    // Text beyond the limit is cut here, so confirming stores the shortened text.
    SetText(id, buffer->substr(0, static_cast<size_t>(limit_)));
  }
}

void TGenDlg::ReadBuffers() {
  for (int k = 1; k <= kMaxBuffers; ++k) {
    std::string* buffer = buffers_[static_cast<size_t>(k - 1)];
    if (buffer != nullptr) *buffer = GetText(kFirstEditBase + k);
  }
}

bool TGenDlg::CanClose() {
  ReadBuffers();
  return TDlg::CanClose();
}
