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
  // The answer is held by reference: the caller's string must outlive the dialog and receives the
  // password in clear, so the caller has to wipe it.
  TAskPwDlg(platform::Window* parent, QString& answer) : TDlg(parent, "ASKPW"), answer_(answer) {}

 protected:
  void SetupWindow() override {
    TDlg::SetupWindow();
    SetTextLimit(kIdPasswordEdit, TFileMsgWin::kLockTextLimit);
    SetText(kIdPasswordEdit, "");
    edit_ = FindEditControl(*this, kIdPasswordEdit);
  }
  bool CanClose() override {
    // On the closing path the text is copied out and the edit emptied before the base decides, so
    // the password no longer stands in the control.
    answer_ = PasswordText(edit_);
    ClearPassword(edit_);
    return TDlg::CanClose();
  }
  void CmCancel() override {
    // Cancelling empties the edit without writing answer_, which stays as the caller passed it.
    ClearPassword(edit_);
    TDlg::CmCancel();
  }

 private:
  QString& answer_;
  // QPointer turns null by itself if the edit widget is destroyed first.
  QPointer<QLineEdit> edit_;
};

std::string Cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

void TFileMsgWin::ResetLock() {
  lock_.Reset();
}

// True when nothing in the mask is guarded or the right password is given. The answer is wiped on
// each way out, and only success unlocks the document.
bool TFileMsgWin::CheckLock(int mask) {
  if (!lock_.Guards(mask)) return true;
  QString answer;
  TAskPwDlg dialog(this, answer);
  if (dialog.Execute() != platform::Dialog::kIdOk) {
    WipeString(answer);
    return false;
  }
  // An empty answer is refused before the digest is consulted.
  const bool accepted = !answer.isEmpty() && VerifyPassword(answer, Lock().Password());
  WipeString(answer);
  if (!accepted) {
    MessageById(kMsgNotAuthorized);
    return false;
  }
  Lock().SetUnlocked(true);
  return true;
}

void TFileMsgWin::CmSetPassword() {
  // The existing password must be passed before it can be changed or removed.
  if (!CheckLock(kLockAnyProtection)) return;
  TPwdDlg dialog(*this, "SETPW");
  dialog.Execute();
  // The flags are read after the dialog, so the message reports the resulting state.
  MessageById(Lock().LockFlags() == 0 ? kMsgUnprotected : kMsgProtected);
  Lock().SetUnlocked(true);
  Document().SetModified(true);
  SetCaption(false);
}

void TFileMsgWin::CmAuthor() {
  const std::string text = Lock().AuthorName() + kLineBreak + Lock().AuthorDate() + kLineBreak + Lock().AuthorEmail() + kLineBreak + Lock().AuthorWeb();
  platform::ShowMessage(Widget(), platform::LoadString(kStrAuthorCaption), Cut(text, kAuthorTextLimit));
}

void TFileMsgWin::CeAuthor(platform::CommandEnabler& ce) { ce.Enable((Lock().LockFlags() & kLockShowAuthor) != 0); }

bool TFileMsgWin::WriteLockBlock() {
  // Needs an open file in writing mode; ReadLockBlock needs the opposite mode.
  if (File() == nullptr || !File()->IsWriting()) return false;
  WriteLockPiece(File()->Writer(), lock_.Block());
  return true;
}

bool TFileMsgWin::ReadLockBlock(LockBlock& block) {
  if (File() == nullptr || File()->IsWriting()) return false;
  return ReadLockPiece(File()->Reader(), block);
}

void TFileMsgWin::AdoptLock(std::int16_t flags, LockBlock block) {
  ResetLock();
  // Without a password the lock guards nothing and is not saved again: none
  // of its block is kept, so no author fields linger unseen.
  if (flags < 1 || block.password.empty()) {
    // The block arrived by value, so this wipes the local copy of the password.
    WipeString(block.password);
    return;
  }
  lock_.SetLockFlags(flags);
  lock_.SetBlock(std::move(block));
  lock_.SetUnlocked(false);
}
