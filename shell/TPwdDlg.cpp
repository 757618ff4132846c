#include "shell/TPwdDlg.h"

#include "shell/PasswordDigest.h"
#include "shell/PasswordField.h"
#include "shell/TFileMsgWin.h"

#include <QLineEdit>

TPwdDlg::TPwdDlg(TFileMsgWin& owner, std::string templateName) : TDlg(&owner, std::move(templateName)), owner_(owner) {}

void TPwdDlg::SetupWindow() {
  TDlg::SetupWindow();
  for (int id : {kIdPassword, kIdConfirm, kIdAuthorName, kIdAuthorDate, kIdAuthorEmail, kIdAuthorWeb})
    SetTextLimit(id, TFileMsgWin::kLockTextLimit);
  SetText(kIdPassword, "");
  SetText(kIdConfirm, "");
  SetText(kIdAuthorName, owner_.AuthorName);
  SetText(kIdAuthorDate, owner_.AuthorDate);
  SetText(kIdAuthorEmail, owner_.AuthorEmail);
  SetText(kIdAuthorWeb, owner_.AuthorWeb);
  SetCheck(kIdGuardSave, 1);
  SetCheck(kIdGuardInventory, 0);
  SetCheck(kIdGuardNotebook, 0);
  SetCheck(kIdShowAuthor, 0);
  password_ = FindEditControl(*this, kIdPassword);
  confirm_ = FindEditControl(*this, kIdConfirm);
}

bool TPwdDlg::CanClose() {
  QString password = PasswordText(password_);
  QString confirm = PasswordText(confirm_);
  int code = 0;
  if (password.isEmpty() || confirm.isEmpty()) {
    code = kMsgNothingToDo;
  } else if (password != confirm) {
    code = kMsgMismatch;
    ClearPassword(password_);
    ClearPassword(confirm_);
  }
  int mask = 0;
  if (GetCheck(kIdGuardSave) == 1) mask += kLockSave;
  if (GetCheck(kIdGuardInventory) == 1) mask += kLockInventory;
  if (GetCheck(kIdGuardNotebook) == 1) mask += kLockNotebook;
  if (mask == 0) code = kMsgNothingToDo;
  if (code != 0) {
    WipeString(password);
    WipeString(confirm);
    owner_.MessageById(code);
    return false;
  }
  if (GetCheck(kIdShowAuthor) == 1) mask += kLockShowAuthor;
  owner_.LockFlags = static_cast<std::int16_t>(mask);
  owner_.Password = MakePasswordDigest(password);
  WipeString(password);
  WipeString(confirm);
  ClearPassword(password_);
  ClearPassword(confirm_);
  owner_.AuthorName = GetText(kIdAuthorName);
  owner_.AuthorDate = GetText(kIdAuthorDate);
  owner_.AuthorEmail = GetText(kIdAuthorEmail);
  owner_.AuthorWeb = GetText(kIdAuthorWeb);
  return TDlg::CanClose();
}

void TPwdDlg::CmCancel() {
  owner_.LockFlags = 0;
  owner_.AuthorName.clear();
  owner_.AuthorDate.clear();
  owner_.AuthorEmail.clear();
  owner_.AuthorWeb.clear();
  ClearPassword(password_);
  ClearPassword(confirm_);
  TDlg::CmCancel();
}
