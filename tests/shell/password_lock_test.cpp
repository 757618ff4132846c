// The per-document lock: setting and removing it, the password prompt in
// front of each protected operation, the lock block in documents (digest
// form, and the scrambled form of older documents), and no way around it.
#include "math/ByteIo.h"
#include "platform/Dialog.h"
#include "shell/PasswordDigest.h"
#include "shell/TFileMsgWin.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QLineEdit>

namespace {

using kvtest::ReadBytes;
using kvtest::StrictScript;
using kvtest::TakeMessages;
using kvtest::TestDocWin;
using platform::Dialog;

const std::string kNotAuthorized = "?|sin autorizaci\xF3n";

// Types Unicode text into every password edit of the live dialog.
void TypePassword(Dialog& d, const QString& text) {
  // SetText passes byte strings, which cannot carry letters outside the code page, so the Qt edits
  // are filled directly. The echo mode picks out the password fields: in SETPW the password and
  // its confirmation get the same text, and the author fields stay as they are.
  for (QLineEdit* e : d.Widget()->findChildren<QLineEdit*>())
    if (e->echoMode() == QLineEdit::Password) e->setText(text);
}

class PasswordLock : public ::testing::Test {
 protected:
  void SetUp() override { platform::MessageLog::Clear(); }

  // "Cla&ve ..." with the given password and protection boxes.
  void Protect(TestDocWin& w, const std::string& password, std::vector<int> boxes, bool author = false) {
    // The script must exist before the command runs, because the command opens the dialog and
    // returns only after it has ended.
    StrictScript script;
    auto& step = script.Expect("SETPW").SetText(211, password).SetText(212, password);
    // Each box is set explicitly, on or off, because the dialog opens with 271 already checked; a
    // list without 271 would otherwise still protect saving.
    for (int box : {271, 272, 273, 274}) {
      const bool on = std::find(boxes.begin(), boxes.end(), box) != boxes.end();
      step.SetCheck(box, on ? 1 : 0);
    }
    if (author)
      step.SetText(213, "Ana").SetText(214, "2026").SetText(215, "ana@ejemplo.org").SetText(216, "ejemplo.org");
    step.Press(1);
    w.Command(kCmSetPassword);
    // Taking the messages also empties the log, so later checks in a test see only what came after
    // the protection was set.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|protegido"});
  }

  // Saves `w` at `name` and opens it in a fresh window.
  std::unique_ptr<TestDocWin> SaveAndReopen(TestDocWin& w, const std::string& name) {
    // The name and the named flag let SaveDocument write straight to this path. The second window
    // matters: the one that set the password stays unlocked, and only a window that reads the file
    // starts out locked.
    w.Document().SetFileName(dir.Path(name));
    w.Document().SetNamed(true);
    w.Document().SetModified(true);
    EXPECT_TRUE(w.SaveDocument());
    auto reopened = std::make_unique<TestDocWin>();
    reopened->Document().SetFileName(dir.Path(name));
    EXPECT_EQ(reopened->OpenDocument(), 0);
    return reopened;
  }

  kvtest::ScratchDir dir;
  TestDocWin win;
};

TEST_F(PasswordLock, SettingProtectionStoresADigestAndMarksTheCaption) {
  win.Document().SetFileName(dir.Path("doc.kvt"));
  Protect(win, "secreto", {271, 272});
  // Box 271 stands for the save bit and 272 for the inventory bit. The window that set the
  // password is not locked out of its own document.
  EXPECT_EQ(win.Lock().LockFlags(), kLockSave | kLockInventory);
  EXPECT_TRUE(win.Lock().Unlocked());
  EXPECT_TRUE(win.Document().Modified());
  EXPECT_EQ(win.Title(), "doc.kvt+");
  EXPECT_TRUE(win.Lock().Password().starts_with(PasswordDigestPrefix));
  EXPECT_EQ(win.Lock().Password().find("secreto"), std::string::npos);
}

TEST_F(PasswordLock, SetDialogRefusals) {
  struct Case {
    std::string password, confirm;
    std::vector<int> boxes;
    std::string message;
  };
  // An empty password, a missing confirmation or no box at all counts as nothing to do. So does
  // 274 alone, since showing the author protects no operation. Only two filled fields that differ
  // give the mismatch message.
  for (const Case& c : {Case{"", "", {271}, "?|nada que hacer"}, Case{"a", "", {271}, "?|nada que hacer"},
                        Case{"a", "a", {}, "?|nada que hacer"}, Case{"a", "a", {274}, "?|nada que hacer"},
                        Case{"a", "b", {271}, "?|no concuerda"}}) {
    TestDocWin w;
    StrictScript script;
    auto& step = script.Expect("SETPW").SetText(211, c.password).SetText(212, c.confirm);
    for (int box : {271, 272, 273, 274})
      step.SetCheck(box, std::find(c.boxes.begin(), c.boxes.end(), box) != c.boxes.end() ? 1 : 0);
    step.Press(1)
        .Do([&](Dialog& d) {
          // This step runs between the two presses and proves that the refusal did not end the
          // dialog. After a mismatch both fields are emptied, so the user types the pair again.
          // Button 2 then leaves without protection, which adds the second message.
          EXPECT_FALSE(d.HasEnded()) << "the dialog stays open";
          if (c.message == "?|no concuerda") {
            EXPECT_EQ(d.GetText(211), "");
            EXPECT_EQ(d.GetText(212), "");
          }
        })
        .Press(2);
    w.Command(kCmSetPassword);
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], c.message);
    EXPECT_EQ(messages[1], "?|sin protecci\xF3n");
    EXPECT_EQ(w.Lock().LockFlags(), 0);
  }
}

TEST_F(PasswordLock, SetDialogOpensWithOnlySaveChecked) {
  // The block carries only an author name and no lock flags. The name is offered again for
  // editing, while the password field starts empty.
  LockBlock author;
  author.authorName = "Ana";
  win.Lock().SetBlock(author);
  StrictScript script;
  script.Expect("SETPW")
      .ExpectText(211, "")
      .ExpectText(213, "Ana")
      .Do([](Dialog& d) {
        EXPECT_EQ(d.GetCheck(271), 1);
        EXPECT_EQ(d.GetCheck(272), 0);
        EXPECT_EQ(d.GetCheck(273), 0);
        EXPECT_EQ(d.GetCheck(274), 0);
      })
      .Press(2);
  win.Command(kCmSetPassword);
}

TEST_F(PasswordLock, RemovingProtectionClearsTheLockAndTheBlock) {
  win.Document().SetFileName(dir.Path("doc.kvt"));
  Protect(win, "secreto", {271}, true);
  // Protect has marked the document modified, so the flag is cleared first; the check below then
  // proves that removing the lock is a change that needs saving.
  win.Document().SetModified(false);
  StrictScript script;
  // Button 2 in SETPW does not keep the old state: on a protected document it takes the lock away,
  // together with the author fields.
  script.Expect("SETPW").Press(2);
  win.Command(kCmSetPassword);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|sin protecci\xF3n"});
  EXPECT_EQ(win.Lock().LockFlags(), 0);
  EXPECT_TRUE(win.Lock().AuthorName().empty());
  EXPECT_TRUE(win.Document().Modified());
  EXPECT_EQ(win.Title(), "doc.kvt");
  auto reopened = SaveAndReopen(win, "libre.kvt");
  // Four bytes of magic number, two of flags and three for the body string make nine. With flags
  // of zero nothing may follow.
  EXPECT_EQ(ReadBytes(dir.Path("libre.kvt")).size(), 4u + 2u + 3u) << "no lock block";
  EXPECT_EQ(reopened->Lock().LockFlags(), 0);
}

TEST_F(PasswordLock, LockBlockIsFiveStringsWithTheDigestFirst) {
  Protect(win, "secreto", {271, 274}, true);
  // The reopened window is not needed here; the test reads the raw file to fix the order of the
  // fields.
  SaveAndReopen(win, "bloque.kvt");
  const auto bytes = ReadBytes(dir.Path("bloque.kvt"));
  ByteReader in(bytes);
  in.U32();
  EXPECT_EQ(in.I16(), kLockSave | kLockShowAuthor);
  in.String();
  // The limit of 100 is the one that applies to lock strings. The four author strings follow in
  // the order name, date, mail, web, and AtEnd then proves that the block has nothing after them.
  const std::string digest = in.String(100);
  std::string name = in.String();
  std::string date = in.String();
  std::string email = in.String();
  std::string web = in.String();
  EXPECT_TRUE(in.Ok() && in.AtEnd());
  EXPECT_TRUE(IsPasswordDigest(digest));
  EXPECT_TRUE(VerifyPassword(QStringLiteral("secreto"), digest));
  EXPECT_EQ((std::vector<std::string>{name, date, email, web}),
            (std::vector<std::string>{"Ana", "2026", "ana@ejemplo.org", "ejemplo.org"}));
}

TEST_F(PasswordLock, ReopenedDocumentIsLockedUntilTheRightPassword) {
  Protect(win, "secreto", {271, 274}, true);
  auto doc = SaveAndReopen(win, "prot.kvt");
  EXPECT_EQ(doc->Lock().LockFlags(), kLockSave | kLockShowAuthor);
  EXPECT_FALSE(doc->Lock().Unlocked());
  EXPECT_TRUE(doc->IsCommandEnabled(kCmAuthor));
  EXPECT_EQ(doc->Title(), "prot.kvt+");

  // The freshly read document is unmodified; it is marked so that the command has something to
  // write and the writes counter can tell a refused save from a finished one.
  doc->Document().SetModified(true);
  {  // wrong password: refused with a message
    StrictScript script;
    // Only the case of the first letter differs, which is enough to be refused.
    script.Expect("ASKPW").SetText(211, "Secreto").Press(1);
    doc->Command(kCmSave);
  }
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{kNotAuthorized});
  EXPECT_EQ(doc->writes, 0);
  {  // cancelled: refused silently
    StrictScript script;
    // The password typed here is the right one, but button 2 must win: the text is not accepted
    // and no message is shown.
    script.Expect("ASKPW").SetText(211, "secreto").Press(2);
    doc->Command(kCmSave);
  }
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(doc->writes, 0);
  {  // an empty answer is wrong too
    StrictScript script;
    script.Expect("ASKPW").Press(1);
    doc->Command(kCmSave);
  }
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{kNotAuthorized});
  {
    StrictScript script;
    script.Expect("ASKPW").SetText(211, "secreto").Press(1);
    doc->Command(kCmSave);
  }
  EXPECT_EQ(doc->writes, 1);
  EXPECT_TRUE(doc->Lock().Unlocked());
  {  // one right answer opens everything in this window
    StrictScript script;
    // Only SETPW is scripted, so a second ASKPW would break the script. The right answer given for
    // saving also opens the password dialog, which shows that unlocking holds for the whole window
    // and not for one operation.
    script.Expect("SETPW").Press(2);
    doc->Document().SetModified(true);
    doc->Command(kCmSave);
    doc->Command(kCmSetPassword);
  }
  EXPECT_EQ(doc->writes, 2);
}

TEST_F(PasswordLock, EachProtectedOperationAsks) {
  Protect(win, "clave", {271, 272, 273});
  auto doc = SaveAndReopen(win, "todo.kvt");
  struct Case {
    const char* what;
    std::function<bool()> run;
  };
  // Each entry tries one operation and returns whether it went through. They share one window, so
  // a refusal must leave it locked for the next entry.
  const std::vector<Case> cases{
      {"save",
       [&] {
         doc->Document().SetModified(true);
         doc->Command(kCmSave);
         return doc->writes > 0;
       }},
      {"save as",
       [&] {
         doc->Command(kCmSaveAs);
         return doc->writes > 0;
       }},
      {"inventory", [&] { return doc->CheckLock(kLockInventory); }},
      {"notebook", [&] { return doc->CheckLock(kLockNotebook); }},
      {"set password",
       [&] {
         doc->Command(kCmSetPassword);
         // This operation leaves no result to count, so it returns false in any case. Its proof is
         // the ASKPW prompt, the refusal message and the flags compared after the loop.
         return false;
       }},
  };
  for (const Case& c : cases) {
    // A new script for each case holds exactly one prompt, so the SETPW or save dialog opening
    // after a wrong password would be an unexpected step.
    StrictScript script;
    script.Expect("ASKPW").SetText(211, "otra").Press(1);
    EXPECT_FALSE(c.run()) << c.what;
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{kNotAuthorized}) << c.what;
  }
  EXPECT_EQ(doc->Lock().LockFlags(), kLockSave | kLockInventory | kLockNotebook);
}

// 88 answers yes to saving, which leads to the password prompt. Cancelling that must cancel the
// closing as well; were it to go on, the changes would be lost without a word.
TEST_F(PasswordLock, ClosingAModifiedLockedDocumentCannotSaveWithoutThePassword) {
  Protect(win, "clave", {271});
  auto doc = SaveAndReopen(win, "cerrar.kvt");
  doc->Document().SetModified(true);
  StrictScript script;
  script.Expect("YNCMBOX").Press(88);
  script.Expect("ASKPW").Press(2);
  EXPECT_FALSE(doc->CloseDocument());
  EXPECT_EQ(doc->writes, 0);
  EXPECT_TRUE(doc->Document().Modified());
}

TEST_F(PasswordLock, OnlyTheNotebookBitLeavesSavingFree) {
  Protect(win, "clave", {273});
  auto doc = SaveAndReopen(win, "cuaderno.kvt");
  // Unlocked is false for the window as a whole, yet saving does not ask. The prompt depends on
  // the bit of the operation concerned, so code must go through CheckLock and not look at Unlocked
  // alone.
  EXPECT_FALSE(doc->Lock().Unlocked());
  doc->Document().SetModified(true);
  doc->Command(kCmSave);  // a strict script with no steps: no prompt allowed
  EXPECT_EQ(doc->writes, 1);
  StrictScript script;
  script.Expect("ASKPW").SetText(211, "clave").Press(1);
  EXPECT_TRUE(doc->CheckLock(kLockNotebook));
}

TEST_F(PasswordLock, NeverSavedProtectedDocumentCannotBeSavedAroundTheLock) {
  TestDocWin doc;
  // The lock is put together by hand because setting it through the dialog would leave the window
  // unlocked. Flags, digest and the unlocked state are all needed for the prompt to appear.
  doc.Lock().SetLockFlags(kLockSave);
  LockBlock block;
  block.password = MakePasswordDigest(QStringLiteral("clave"));
  doc.Lock().SetBlock(block);
  doc.Lock().SetUnlocked(false);
  // Without a name, saving would go on to ask for a file. The password has to come first, whether
  // or not the document is modified.
  doc.Document().SetNamed(false);
  for (bool modified : {true, false}) {
    doc.Document().SetModified(modified);
    StrictScript script;
    script.Expect("ASKPW").Press(2);  // no save dialog may follow
    doc.Command(kCmSave);
    EXPECT_EQ(doc.writes, 0);
  }
}

TEST_F(PasswordLock, NonAsciiPasswordsWork) {
  struct Case {
    const char* label;
    std::function<void(Dialog&)> type;
  };
  const std::vector<Case> cases{
      {"code page", [](Dialog& d) { TypePassword(d, QStringLiteral("ñandú ÿ")); }},
      {"beyond the code page", [](Dialog& d) { TypePassword(d, QStringLiteral("пароль€")); }},
  };
  for (const Case& c : cases) {
    TestDocWin w;
    {
      StrictScript script;
      // No box is touched: the dialog opens with 271 checked, so accepting it protects saving, and
      // that is the bit asked for below.
      script.Expect("SETPW").Do(c.type).Press(1);
      w.Command(kCmSetPassword);
    }
    TakeMessages();
    auto doc = SaveAndReopen(w, "u.kvt");
    {
      StrictScript script;
      // Question marks are the usual substitute for letters a code page lacks. If the password
      // went through such a conversion, different texts could become equal, so this answer must
      // fail for both cases.
      script.Expect("ASKPW").Do([](Dialog& d) { TypePassword(d, QStringLiteral("??????")); }).Press(1);
      EXPECT_FALSE(doc->CheckLock(kLockSave)) << c.label;
    }
    // The refusal message is dropped here. The first prompt's script has already ended with its
    // block, so the next one starts fresh.
    TakeMessages();
    StrictScript script;
    script.Expect("ASKPW").Do(c.type).Press(1);
    EXPECT_TRUE(doc->CheckLock(kLockSave)) << c.label;
  }
}

TEST_F(PasswordLock, AuthorBoxShowsTheFourLines) {
  Protect(win, "clave", {271, 274}, true);
  // No password is asked for: the author box is there for readers. The four fields are joined by
  // CR LF in the order of the lock block.
  win.Command(kCmAuthor);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"author|Ana\r\n2026\r\nana@ejemplo.org\r\nejemplo.org"});
}

// An older document's lock block: the password scrambled with exponent 19.
std::vector<uint8_t> OldLockedDocument(const std::string& password, int16_t flags) {
  ByteWriter out;
  out.U32(TestDocWin::kMagic);
  out.I16(flags);
  out.String("cuerpo");
  std::string scrambled = password;
  // ScrambleBytes changes its argument in place, hence the copy. The rest has the layout of a
  // current document, so a reader can tell the two forms apart only by the password string itself,
  // by its digest prefix.
  ScrambleBytes(scrambled, ScrambleStoreExponent);
  out.String(scrambled);
  for (const char* s : {"Autor", "1999", "a@b.c", "web"}) out.String(s);
  return out.Data();
}

TEST_F(PasswordLock, OldScrambledLockStillOpensAndIsStoredAsADigestNextTime) {
  kvtest::WriteBytes(dir.Path("viejo.kvt"), OldLockedDocument("viejo\xE1", kLockSave));
  TestDocWin doc;
  doc.Document().SetFileName(dir.Path("viejo.kvt"));
  ASSERT_EQ(doc.OpenDocument(), 0);
  EXPECT_EQ(doc.Body, "cuerpo");
  EXPECT_FALSE(doc.Lock().Unlocked());
  EXPECT_EQ(doc.Lock().AuthorName(), "Autor");
  // The password is turned into a digest while the file is read, so the prompt below checks
  // against that and not against the scrambled form. The file itself changes only when the
  // document is saved.
  EXPECT_TRUE(doc.Lock().Password().starts_with(PasswordDigestPrefix));
  doc.Document().SetModified(true);
  StrictScript script;
  // 0xE1 is 225, just inside the 1 to 226 range that survives scrambling, so the accented letter
  // must still match.
  script.Expect("ASKPW").SetText(211, "viejo\xE1").Press(1);
  doc.Command(kCmSave);
  EXPECT_EQ(doc.writes, 1);
  const auto saved = ReadBytes(dir.Path("viejo.kvt"));
  const std::string asText(saved.begin(), saved.end());
  EXPECT_NE(asText.find(PasswordDigestPrefix), std::string::npos);
}

TEST_F(PasswordLock, StoredEmptyPasswordOpensUnprotected) {
  // The file has the save bit set, but an empty password. Such a lock is dropped on opening: the
  // flags go to zero and no prompt can appear.
  kvtest::WriteBytes(dir.Path("vacio.kvt"), OldLockedDocument("", kLockSave));
  TestDocWin doc;
  doc.Document().SetFileName(dir.Path("vacio.kvt"));
  ASSERT_EQ(doc.OpenDocument(), 0);
  EXPECT_EQ(doc.Lock().LockFlags(), 0);
  EXPECT_TRUE(doc.Lock().Unlocked());
  // The block's author fields go with the lock.
  for (const std::string* field : {&doc.Lock().AuthorName(), &doc.Lock().AuthorDate(), &doc.Lock().AuthorEmail(), &doc.Lock().AuthorWeb()})
    EXPECT_TRUE(field->empty()) << *field;
}

TEST_F(PasswordLock, DamagedLockBlockLoadsNothing) {
  auto longAuthor = OldLockedDocument("x", kLockSave);
  ByteWriter tooLong;
  tooLong.U32(TestDocWin::kMagic);
  tooLong.I16(kLockSave);
  tooLong.String("cuerpo");
  tooLong.String("x");
  tooLong.String(std::string(150, 'a'));  // beyond the 100 a lock string holds
  for (const char* s : {"", "", ""}) tooLong.String(s);
  ByteWriter badDigest;
  badDigest.U32(TestDocWin::kMagic);
  badDigest.I16(kLockSave);
  badDigest.String("cuerpo");
  // The prefix says digest, but what follows has no complete salt and key. It must be refused as
  // damaged and not tried as a scrambled password.
  badDigest.String(std::string(PasswordDigestPrefix) + "5$roto");
  for (const char* s : {"", "", "", ""}) badDigest.String(s);
  auto truncated = longAuthor;
  // The last two bytes belong to the final string, "web", so the damage shows only after the body
  // and nearly the whole block have been read.
  truncated.resize(truncated.size() - 2);

  for (const auto& bytes : {tooLong.Data(), badDigest.Data(), truncated}) {
    kvtest::WriteBytes(dir.Path("malo.kvt"), bytes);
    TestDocWin doc;
    // Body and author get known values first. A failed open has to leave them alone, so everything
    // must be read and checked before the window takes any of it over, including the save bit,
    // which each file sets.
    doc.Body = "anterior";
    LockBlock previous;
    previous.authorName = "previo";
    doc.Lock().SetBlock(previous);
    doc.Document().SetFileName(dir.Path("malo.kvt"));
    EXPECT_EQ(doc.OpenDocument(), kMsgCannotOpen);
    EXPECT_EQ(doc.Body, "anterior");
    EXPECT_EQ(doc.Lock().AuthorName(), "previo");
    EXPECT_EQ(doc.Lock().LockFlags(), 0);
    EXPECT_TRUE(doc.Lock().Unlocked());
  }
}

TEST_F(PasswordLock, ResetLockRemovesEverything) {
  Protect(win, "clave", {271, 274}, true);
  // The window that set the password is unlocked already; locking it first lets the check below
  // prove that ResetLock opens it again. The author fields were filled so that there is something
  // to clear.
  win.Lock().SetUnlocked(false);
  win.ResetLock();
  EXPECT_EQ(win.Lock().LockFlags(), 0);
  EXPECT_TRUE(win.Lock().Unlocked());
  EXPECT_TRUE(win.Lock().Password().empty());
  EXPECT_TRUE(win.Lock().AuthorWeb().empty());
}

}  // namespace
