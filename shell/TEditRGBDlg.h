// The modeless editor of one colour of the colour-table window: red, green
// and blue as decimal text. "aplicar" (and Enter) applies and stays open;
// "cerrar" (and Esc) hides it. It lives as long as its colour window.
#pragma once

#include "shell/TDlg.h"

class TColWin;

class TEditRGBDlg : public TDlg {
 public:
  static constexpr int kIdRed = 211;
  static constexpr int kIdGreen = 212;
  static constexpr int kIdBlue = 213;
  static constexpr int kIdApply = 91;
  static constexpr std::size_t kReadLimit = 29;  // characters read from an edit

  explicit TEditRGBDlg(TColWin* window);

  // Writes the selected entry's red, green and blue into the edits.
  void ShowValues();
  void CmApply();

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void Command(int id) override;

 private:
  TColWin* window_;
};
