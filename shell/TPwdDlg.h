// "SETPW": sets or removes the document's protection and its author block.
// "agregar" (OK) stores the flags, the password's digest and the author
// texts in the owner; "eliminar" (button 2) removes the protection.
#pragma once

#include "shell/TDlg.h"

#include <QLineEdit>
#include <QPointer>

class TFileMsgWin;

class TPwdDlg : public TDlg {
 public:
  static constexpr int kIdPassword = 211;
  static constexpr int kIdConfirm = 212;
  static constexpr int kIdAuthorName = 213;
  static constexpr int kIdAuthorDate = 214;
  static constexpr int kIdAuthorEmail = 215;
  static constexpr int kIdAuthorWeb = 216;
  static constexpr int kIdGuardSave = 271;
  static constexpr int kIdGuardInventory = 272;
  static constexpr int kIdGuardNotebook = 273;
  static constexpr int kIdShowAuthor = 274;

  TPwdDlg(TFileMsgWin& owner, std::string templateName);

 protected:
  void SetupWindow() override;
  bool CanClose() override;
  void CmCancel() override;

 private:
  TFileMsgWin& owner_;
  QPointer<QLineEdit> password_;
  QPointer<QLineEdit> confirm_;
};
