// The per-document password lock of the document frame.
#include "shell/TFileMsgWin.h"

#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "shell/PasswordDigest.h"
#include "shell/PasswordField.h"
#include "shell/TPwdDlg.h"

#include <QLineEdit>
#include <QPointer>

namespace {

constexpr int kStrAuthorCaption = 95;
constexpr char kLineBreak[] = "\r\n";
constexpr int kIdPasswordEdit = 211;

// "ASKPW": one password edit, read as Unicode and emptied as soon as read.
class TAskPwDlg : public TDlg {
 public:
  TAskPwDlg(platform::Window* parent, QString& answer) : TDlg(parent, "ASKPW"), answer_(answer) {}

 protected:
  void SetupWindow() override {
    TDlg::SetupWindow();
    SetTextLimit(kIdPasswordEdit, TFileMsgWin::kLockTextLimit);
    SetText(kIdPasswordEdit, "");
    edit_ = FindEditControl(*this, kIdPasswordEdit);
  }
  bool CanClose() override {
    answer_ = PasswordText(edit_);
    ClearPassword(edit_);
    return TDlg::CanClose();
  }
  void CmCancel() override {
    ClearPassword(edit_);
    TDlg::CmCancel();
  }

 private:
  QString& answer_;
  QPointer<QLineEdit> edit_;
};

std::string Cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

void TFileMsgWin::ResetLock() {
  WipeLock();
  LockFlags = 0;
  Unlocked = true;
}

void TFileMsgWin::WipeLock() {
  WipeString(Password);
  AuthorName.clear();
  AuthorDate.clear();
  AuthorEmail.clear();
  AuthorWeb.clear();
}

bool TFileMsgWin::CheckLock(int mask) {
  if (Unlocked) return true;
  if (LockFlags < 1) return true;
  if ((LockFlags & mask) == 0) return true;
  QString answer;
  TAskPwDlg dialog(this, answer);
  if (dialog.Execute() != platform::Dialog::kIdOk) {
    WipeString(answer);
    return false;
  }
  const bool accepted = !answer.isEmpty() && VerifyPassword(answer, Password);
  WipeString(answer);
  if (!accepted) {
    MessageById(kMsgNotAuthorized);
    return false;
  }
  Unlocked = true;
  return true;
}

void TFileMsgWin::CmSetPassword() {
  if (!CheckLock(kLockAnyProtection)) return;
  TPwdDlg dialog(*this, "SETPW");
  dialog.Execute();
  MessageById(LockFlags == 0 ? kMsgUnprotected : kMsgProtected);
  Unlocked = true;
  Modified = true;
  SetCaption(false);
}

void TFileMsgWin::CmAuthor() {
  const std::string text = AuthorName + kLineBreak + AuthorDate + kLineBreak + AuthorEmail + kLineBreak + AuthorWeb;
  platform::ShowMessage(Widget(), platform::LoadString(kStrAuthorCaption), Cut(text, kAuthorTextLimit));
}

void TFileMsgWin::CeAuthor(platform::CommandEnabler& ce) { ce.Enable((LockFlags & kLockShowAuthor) != 0); }

bool TFileMsgWin::WriteLockBlock() {
  if (File == nullptr || !File->IsWriting()) return false;
  WriteLockPiece(File->Writer(), LockBlock{Password, AuthorName, AuthorDate, AuthorEmail, AuthorWeb});
  return true;
}

bool TFileMsgWin::ReadLockBlock(LockBlock& block) {
  if (File == nullptr || File->IsWriting()) return false;
  return ReadLockPiece(File->Reader(), block);
}

void TFileMsgWin::AdoptLock(std::int16_t flags, LockBlock block) {
  ResetLock();
  // Without a password the lock guards nothing and is not saved again: none
  // of its block is kept, so no author fields linger unseen.
  if (flags < 1 || block.password.empty()) {
    WipeString(block.password);
    return;
  }
  LockFlags = flags;
  Password = std::move(block.password);
  AuthorName = std::move(block.authorName);
  AuthorDate = std::move(block.authorDate);
  AuthorEmail = std::move(block.authorEmail);
  AuthorWeb = std::move(block.authorWeb);
  Unlocked = false;
}
