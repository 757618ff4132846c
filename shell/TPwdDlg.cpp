/*
 * Takes a password typed twice, the author's texts and the wanted guards, and puts them into the
 * owner's lock. SetupWindow fills the author fields from that lock and finds the two password
 * controls, which CanClose and CmCancel later read or clear. A refused OK leaves the lock as it
 * was, while cancelling resets it, so both ways of ending the dialog act on the owner.
 */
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
  SetText(kIdAuthorName, owner_.Lock().AuthorName());
  SetText(kIdAuthorDate, owner_.Lock().AuthorDate());
  SetText(kIdAuthorEmail, owner_.Lock().AuthorEmail());
  SetText(kIdAuthorWeb, owner_.Lock().AuthorWeb());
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
  // The mask is built even after a mismatch: with no guard ticked, kMsgNothingToDo replaces
  // kMsgMismatch, though both fields are cleared by then.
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
  // Added only after the zero test: showing the author is no guard, so that box alone is still
  // refused.
  if (GetCheck(kIdShowAuthor) == 1) mask += kLockShowAuthor;
  owner_.Lock().SetLockFlags(static_cast<std::int16_t>(mask));
  LockBlock block{MakePasswordDigest(password), GetText(kIdAuthorName), GetText(kIdAuthorDate),
                  GetText(kIdAuthorEmail), GetText(kIdAuthorWeb)};
  owner_.Lock().SetBlock(std::move(block));
  WipeString(password);
  WipeString(confirm);
  ClearPassword(password_);
  ClearPassword(confirm_);
  return TDlg::CanClose();
}

void TPwdDlg::CmCancel() {
  // Keeps the unlocked state: the owner sets it once the dialog is done.
  const bool unlocked = owner_.Lock().Unlocked();
  // Resetting before restoring the flag matters, as the reset must not have the last word on it.
  owner_.Lock().Reset();
  owner_.Lock().SetUnlocked(unlocked);
  ClearPassword(password_);
  ClearPassword(confirm_);
  TDlg::CmCancel();
}
