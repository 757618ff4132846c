/*
 * Adds two optional check boxes to the text edits of TGenDlg, loading them from the caller's bytes
 * at setup and storing them back on closing, before the base stores the edits.
 */
#include "shell/TGenBoolDlg.h"

#include "shell/GenericDialogIds.h"

TGenBoolDlg::TGenBoolDlg(platform::Window* parent, std::string templateName, std::uint8_t* flag1, std::uint8_t* flag2,
                         int textLength, std::string* buffer1, std::string* buffer2, std::string* buffer3,
                         std::string* buffer4, std::string* buffer5, std::string* buffer6)
    : TGenDlg(parent, std::move(templateName), textLength, buffer1, buffer2, buffer3, buffer4, buffer5, buffer6),
      flag1_(flag1),
      flag2_(flag2) {}

void TGenBoolDlg::SetupWindow() {
  TGenDlg::SetupWindow();
  // A null flag leaves its box alone; any nonzero byte shows as checked.
  if (flag1_ != nullptr) SetCheck(kIdCheck1, *flag1_ != 0 ? 1 : 0);
  if (flag2_ != nullptr) SetCheck(kIdCheck2, *flag2_ != 0 ? 1 : 0);
}

bool TGenBoolDlg::CanClose() {
  // Only state 1 counts as checked, so any other state stores 0.
  if (flag1_ != nullptr) *flag1_ = GetCheck(kIdCheck1) == 1 ? 1 : 0;
  if (flag2_ != nullptr) *flag2_ = GetCheck(kIdCheck2) == 1 ? 1 : 0;
  return TGenDlg::CanClose();
}
