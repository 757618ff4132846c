/*
 * Moves one colour between the colour window's table and three edits. ShowValues reads the
 * selected entry and CmApply hands the typed numbers to the window, so no copy of the colour is
 * kept here.
 */
#include "shell/TEditRGBDlg.h"

#include <string>

#include "shell/TColWin.h"
#include "shell/TFWDlg.h"

namespace {

constexpr const char* kTemplate = "RGB";

}  // namespace

TEditRGBDlg::TEditRGBDlg(TColWin* window) : TDlg(window, kTemplate), window_(window) {}

void TEditRGBDlg::SetupWindow() {
  TDlg::SetupWindow();
  ShowValues();
}

void TEditRGBDlg::ShowValues() {
  // SetupWindow fills the edits later if this comes too early.
  if (!IsCreated()) return;
  const platform::ColorRef color = window_->Colors().Entry(window_->SelectedIndex());
  SetText(kIdRed, std::to_string(platform::RedOf(color)));
  SetText(kIdGreen, std::to_string(platform::GreenOf(color)));
  SetText(kIdBlue, std::to_string(platform::BlueOf(color)));
}

void TEditRGBDlg::CmApply() {
  // An edit without digits reads as 0.
  auto read = [this](int id) { return ParseDialogInt(GetText(id).substr(0, kReadLimit)); };
  window_->ApplyRgb(read(kIdRed), read(kIdGreen), read(kIdBlue));
}

void TEditRGBDlg::CmOk() { CmApply(); }

void TEditRGBDlg::CmCancel() { HideDialog(); }

void TEditRGBDlg::Command(int id) {
  if (id == kIdApply) CmApply();
}
