// Saving, closing and opening a document: the save decision table, the
// save-changes and overwrite questions, captions, atomic replacement of the
// file, and failed opens that leave the window as it was.
#include "math/Random.h"
#include "platform/Dialog.h"
#include "shell/TFileMsgWin.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

using kvtest::ReadBytes;
using kvtest::StrictScript;
using kvtest::TakeMessages;
using kvtest::TestDocWin;

// Tests compare the whole list of messages with these, so a failure reported twice fails just like
// one not reported.
const std::vector<std::string> kCannotSave{"?|no se puede guardar el archivo"};
const std::vector<std::string> kCannotOpen{"?|no se puede abrir el archivo"};

// Gives each test an empty message log, a scratch directory and a window. The directory is
// declared before the window and so is destroyed after it.
class DocumentSave : public ::testing::Test {
 protected:
  void SetUp() override { platform::MessageLog::Clear(); }

  // A window whose document was saved once at `name`.
  void SaveOnce(TestDocWin& w, const std::string& name, const std::string& body) {
    // Naming the document beforehand makes the save go straight to this path without a dialog.
    w.Document().SetFileName(dir.Path(name));
    w.Document().SetNamed(true);
    w.Document().SetModified(true);
    w.Body = body;
    // An ASSERT in a helper leaves the helper only; the calling test goes on after a failure.
    ASSERT_TRUE(w.SaveDocument());
    // The counters start again from zero, so a test counts only the writes it causes itself.
    w.writes = 0;
    w.titlesDuringWrite.clear();
  }

  std::vector<std::string> DirEntries() const {
    std::vector<std::string> out;
    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // noticed.
    for (const QString& e : QDir(QString::fromStdString(dir.Path(""))).entryList(QDir::Files | QDir::Hidden))
      out.push_back(e.toStdString());
    return out;
  }

  kvtest::ScratchDir dir;
  TestDocWin win;
};

TEST_F(DocumentSave, SaveCommandDecisionTable) {
  struct Case {
    bool named;
    bool modified;
    bool asksPath;
    int writes;
  };
  // A named document without changes is not written again. An unnamed one asks for a path and is
  // written even without changes, since it has no file yet.
  for (const Case& c : {Case{true, false, false, 0}, Case{false, false, true, 1}, Case{true, true, false, 1},
                        Case{false, true, true, 1}}) {
    TestDocWin w;
    w.Document().SetFileName(dir.Path("a.kvt"));
    w.Document().SetNamed(c.named);
    w.Document().SetModified(c.modified);
    // The two rows that ask get different names, elegido0.kvt and elegido1.kvt. Using one name
    // twice would find the first file there and bring up the overwrite question.
    const std::string chosen = "elegido" + std::to_string(c.modified) + ".kvt";
    StrictScript script;
    if (c.asksPath) script.ExpectSaveFile(dir.Path(chosen));
    w.Command(kCmSave);
    EXPECT_EQ(w.writes, c.writes) << c.named << c.modified;
    if (c.writes > 0) {
      EXPECT_TRUE(w.Document().Named());
      EXPECT_FALSE(w.Document().Modified());
      // The last path has to follow a successful save, because the window can start from it later.
      EXPECT_EQ(w.Document().LastPath(), w.Document().FileName());
      EXPECT_EQ(w.Document().FileName(), dir.Path(c.asksPath ? chosen : "a.kvt"));
    }
    EXPECT_TRUE(TakeMessages().empty());
  }
}

TEST_F(DocumentSave, CancelledSaveDialogWritesNothing) {
  win.Document().SetFileName(dir.Path("sinnombre.kvt"));
  win.Document().SetModified(true);
  StrictScript script;
  // An empty optional plays the user cancelling the dialog. Name, named flag and modified flag
  // must then be just as before.
  script.ExpectSaveFile(std::nullopt);
  win.Command(kCmSave);
  EXPECT_EQ(win.writes, 0);
  EXPECT_FALSE(win.Document().Named());
  EXPECT_TRUE(win.Document().Modified());
  EXPECT_EQ(win.Document().FileName(), dir.Path("sinnombre.kvt"));
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DocumentSave, SaveDialogAddsTheDefaultExtension) {
  win.Document().SetModified(true);
  StrictScript script;
  // The path is chosen without an extension; both the document's name and the file on disk must
  // get ".kvt".
  script.ExpectSaveFile(dir.Path("dibujo"));
  win.Command(kCmSave);
  EXPECT_EQ(win.Document().FileName(), dir.Path("dibujo.kvt"));
  EXPECT_FALSE(ReadBytes(dir.Path("dibujo.kvt")).empty());
}

TEST_F(DocumentSave, OverwriteIsAskedAndOnlyYesWrites) {
  TestDocWin old;
  SaveOnce(old, "existe.kvt", "viejo");
  const auto oldBytes = ReadBytes(dir.Path("existe.kvt"));
  // 89 is no, 2 is cancel and 88 is yes. Yes has to come last, because it replaces the file whose
  // old bytes the other two answers are compared with.
  for (int answer : {89, 2, 88}) {
    TestDocWin w;
    w.Document().SetFileName(dir.Path("nuevo.kvt"));
    w.Body = "nuevo";
    w.Document().SetModified(true);
    StrictScript script;
    script.ExpectSaveFile(dir.Path("existe.kvt"));
    script.Expect("YNCMBOX")
        .Do([](platform::Dialog& d) { EXPECT_EQ(d.Caption(), "cuidado!"); })
        .ExpectText(231, "sobreescribir este archivo?")
        .Press(answer);
    w.Command(kCmSave);
    if (answer == 88) {
      EXPECT_EQ(w.writes, 1);
      EXPECT_NE(ReadBytes(dir.Path("existe.kvt")), oldBytes);
      EXPECT_EQ(w.Document().FileName(), dir.Path("existe.kvt"));
    } else {
      EXPECT_EQ(w.writes, 0) << answer;
      EXPECT_FALSE(w.Document().Named());
      // A refused overwrite must not leave the window carrying the chosen path, or the next save
      // would go to that file.
      EXPECT_EQ(w.Document().FileName(), dir.Path("nuevo.kvt"));
      EXPECT_EQ(ReadBytes(dir.Path("existe.kvt")), oldBytes);
    }
  }
}

TEST_F(DocumentSave, SaveAsAlwaysAsksAndACancelKeepsTheOldName) {
  // The document is now named and saved, a state in which the plain save command does nothing.
  // Save as must ask all the same.
  SaveOnce(win, "uno.kvt", "x");
  {
    StrictScript script;
    script.ExpectSaveFile(std::nullopt);
    win.Command(kCmSaveAs);
  }
  EXPECT_TRUE(win.Document().Named());
  EXPECT_EQ(win.Document().FileName(), dir.Path("uno.kvt"));
  EXPECT_EQ(win.writes, 0);
  {
    StrictScript script;
    script.ExpectSaveFile(dir.Path("dos.kvt"));
    win.Command(kCmSaveAs);
  }
  EXPECT_EQ(win.writes, 1);
  EXPECT_EQ(win.Document().FileName(), dir.Path("dos.kvt"));
  EXPECT_EQ(win.Document().LastPath(), dir.Path("dos.kvt"));
}

TEST_F(DocumentSave, CaptionShowsTheBusyTextWhileWriting) {
  SaveOnce(win, "dibujo.kvt", "x");
  win.Document().SetModified(true);
  win.Command(kCmSave);
  // The caption is recorded while the body is written, the only time the busy text can be seen: it
  // is gone again when Command returns.
  ASSERT_EQ(win.titlesDuringWrite.size(), 1u);
  EXPECT_EQ(win.titlesDuringWrite[0], "guardar cambios en  dibujo.kvt");
  EXPECT_EQ(win.Title(), "dibujo.kvt");

  win.Lock().SetLockFlags(kLockNotebook);
  win.SetCaption(false, " [2]");
  // The lock's "+" goes after the suffix, and the file name is shown without its directory.
  EXPECT_EQ(win.Title(), "dibujo.kvt [2]+");
  win.SetCaption(true);
  // The busy text replaces the whole caption, so neither the suffix nor the "+" appears in it.
  EXPECT_EQ(win.Title(), "guardar cambios en  dibujo.kvt");
}

TEST_F(DocumentSave, CloseQuestionDecisionTable) {
  struct Case {
    bool modified;
    bool named;
    int answer;      // 0: no question expected
    bool pathGiven;  // the save dialog (unnamed) gets a path
    bool closes;
    int writes;
  };
  // Only a modified document brings up the question, named or not. Yes saves first and closes only
  // if that worked: an unnamed document whose save dialog is cancelled stays open. No closes
  // without writing, and cancel keeps the window.
  for (const Case& c : {Case{false, true, 0, false, true, 0}, Case{false, false, 0, false, true, 0},
                        Case{true, true, 88, false, true, 1}, Case{true, false, 88, true, true, 1},
                        Case{true, false, 88, false, false, 0}, Case{true, true, 89, false, true, 0},
                        Case{true, false, 89, false, true, 0}, Case{true, true, 2, false, false, 0},
                        Case{true, false, 2, false, false, 0}}) {
    TestDocWin w;
    w.Document().SetFileName(dir.Path(c.named ? "guardado.kvt" : "sinnombre.kvt"));
    w.Document().SetNamed(c.named);
    w.Document().SetModified(c.modified);
    StrictScript script;
    if (c.answer != 0) {
      script.Expect("YNCMBOX")
          .ExpectText(231, c.named ? "guardar cambios en guardado.kvt?" : "guardar cambios en sinnombre.kvt?")
          .Press(c.answer);
      // Yes for a document without a name leads on to the save dialog, so the script needs a
      // second step.
      if (c.answer == 88 && !c.named)
        script.ExpectSaveFile(c.pathGiven ? std::optional(dir.Path("nuevo.kvt")) : std::nullopt);
    }
    // The window is shown first, so that Hidden afterwards can only come from the close command.
    w.Show();
    w.Command(kCmCloseDocument);
    const std::string label = std::to_string(c.modified) + std::to_string(c.named) + std::to_string(c.answer);
    EXPECT_EQ(w.Hidden(), c.closes) << label;
    EXPECT_EQ(w.writes, c.writes) << label;
    // The modified flag is cleared whenever the window closes, even after no, when the changes are
    // dropped. It stays set if the window stays open.
    EXPECT_EQ(w.Document().Modified(), c.modified && !c.closes) << label;
  }
}

TEST_F(DocumentSave, ClosingTheWindowAsksAboutUnsavedChanges) {
  auto* w = new TestDocWin();
  w->Document().SetModified(true);
  w->Show();
  {
    StrictScript script;
    script.Expect("YNCMBOX").Press(2);
    // Cancel makes Close return false, and the window has to remain usable for the second attempt.
    EXPECT_FALSE(w->Close());
  }
  EXPECT_FALSE(w->IsDestroyed());
  {
    StrictScript script;
    script.Expect("YNCMBOX").Press(89);
    EXPECT_TRUE(w->Close());
  }
  // The object outlives a successful Close here, so its counter can still be read before the test
  // deletes it.
  EXPECT_EQ(w->writes, 0);
  delete w;
}

TEST_F(DocumentSave, CloseCommandOnlyHides) {
  win.Document().SetModified(true);
  win.Show();
  // This command just hides, unlike kCmCloseDocument: no question is scripted and the changes stay
  // unsaved in the window.
  win.Command(kCmClose);
  EXPECT_TRUE(win.Hidden());
  EXPECT_FALSE(win.IsVisible());
  EXPECT_TRUE(win.Document().Modified());
}

TEST_F(DocumentSave, FailedWriteKeepsTheOldFileAndReportsIt) {
  SaveOnce(win, "doc.kvt", "original");
  const auto before = ReadBytes(dir.Path("doc.kvt"));
  win.Body = "cambiado";
  win.Document().SetModified(true);
  // The failure comes after the body has been written, when a save directly into doc.kvt would
  // already have destroyed the old contents.
  win.failAfterBody = true;
  win.Command(kCmSave);
  EXPECT_EQ(TakeMessages(), kCannotSave);
  EXPECT_EQ(ReadBytes(dir.Path("doc.kvt")), before);
  EXPECT_TRUE(win.Document().Modified());
  EXPECT_EQ(win.Title(), "doc.kvt");
  // Nothing but the document may remain: the failed attempt has to remove any partial file it
  // made.
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"doc.kvt"});
}

TEST_F(DocumentSave, FileSizeLimitMidWriteKeepsTheOldFile) {
  SaveOnce(win, "grande.kvt", "original");
  const auto before = ReadBytes(dir.Path("grande.kvt"));
  // The body of 60000 characters is far above the limit of 4096 bytes, so here the file system
  // breaks off the write, not the window's own writer.
  win.Body = std::string(60000, 'x');
  win.Document().SetModified(true);

  {
    // The limit exists only inside this block, so the checks below read the directory without it.
    kvtest::FileSizeLimit full(4096);
    win.Command(kCmSave);
  }

  EXPECT_EQ(TakeMessages(), kCannotSave);
  EXPECT_EQ(ReadBytes(dir.Path("grande.kvt")), before);
  EXPECT_TRUE(win.Document().Modified());
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"grande.kvt"});
}

TEST_F(DocumentSave, MissingDirectoryIsReportedAndTheDocumentStaysUnnamed) {
  win.Document().SetFileName(dir.Path("sinnombre.kvt"));
  win.Document().SetModified(true);
  StrictScript script;
  // The path is accepted by the dialog, but its directory does not exist. The chosen name may
  // become the document's only after the write succeeds, so file name, named flag and last path
  // must all stay as they were.
  script.ExpectSaveFile(dir.Path("no/existe/doc.kvt"));
  win.Command(kCmSave);
  EXPECT_EQ(TakeMessages(), kCannotSave);
  EXPECT_FALSE(win.Document().Named());
  EXPECT_TRUE(win.Document().Modified());
  EXPECT_EQ(win.Document().FileName(), dir.Path("sinnombre.kvt"));
  EXPECT_TRUE(win.Document().LastPath().empty());
}

// A window made with only its title, as the launcher makes a new one.
TEST_F(DocumentSave, NewWindowIsNamedByItsTitle) {
  TestDocWin w("sinnombre1.kvt");
  w.Document().SetModified(true);
  w.Show();
  StrictScript script;
  // No file name was set, so the name in the question must come from the title given to the
  // constructor.
  script.Expect("YNCMBOX").ExpectText(231, "guardar cambios en sinnombre1.kvt?").Press(2);
  w.Command(kCmCloseDocument);
  EXPECT_EQ(w.FileNamePart(), "sinnombre1.kvt");
}

TEST_F(DocumentSave, FailedSaveAsOfANewWindowKeepsItsNameAndCaption) {
  TestDocWin w("sinnombre1.kvt");
  // The suffix belongs to the caption alone: after the failure it is back in the title, while the
  // file name is still without it.
  w.SetCaption(false, " [1]");
  w.Document().SetModified(true);
  StrictScript script;
  script.ExpectSaveFile(dir.Path("no/existe/doc.kvt"));
  w.Command(kCmSaveAs);
  EXPECT_EQ(TakeMessages(), kCannotSave);
  EXPECT_EQ(w.Title(), "sinnombre1.kvt [1]");
  EXPECT_EQ(w.Document().FileName(), "sinnombre1.kvt");
  EXPECT_FALSE(w.Document().Named());
  EXPECT_TRUE(w.Document().Modified());
}

// A kind that cannot write its document yet says so, asks for no path, and
// lets its window close.
class NoWriterWin : public kvtest::TestDocWin {
 public:
  using TestDocWin::TestDocWin;
  // With false here, saving stops before any path is asked for.
  bool HasDocumentWriter() const override { return false; }
};

TEST_F(DocumentSave, KindWithoutWriterSaysItCannotBeSavedYet) {
  const std::vector<std::string> cannotYet{
      "?|esta ventana todav\xED"
      "a no se puede guardar"};
  for (int command : {kCmSave, kCmSaveAs}) {
    NoWriterWin w("sinnombre2.kvt");
    w.Document().SetModified(true);
    StrictScript script;  // no save dialog
    w.Command(command);
    EXPECT_EQ(TakeMessages(), cannotYet) << command;
    EXPECT_EQ(w.writes, 0);
    EXPECT_TRUE(w.Document().Modified());
  }
  auto* w = new NoWriterWin("sinnombre3.kvt");
  w->Document().SetModified(true);
  w->Show();
  {
    StrictScript script;
    // Yes cannot save anything in this kind of window. It must show the message and close all the
    // same, or yes would never let the user out.
    script.Expect("YNCMBOX").Press(88);
    EXPECT_TRUE(w->Close());
  }
  EXPECT_EQ(TakeMessages(), cannotYet);
  EXPECT_EQ(w->writes, 0);
  delete w;
}

// ---- opening

TEST_F(DocumentSave, OpenReplacesTheDocumentOnSuccess) {
  TestDocWin other;
  SaveOnce(other, "otro.kvt", "contenido");
  // Setting Body directly does not mark the document as modified, so the open goes straight to the
  // file dialog without a question.
  win.Body = "mio";
  StrictScript script;
  script.ExpectOpenFile(dir.Path("otro.kvt"));
  win.Command(kCmOpen);
  EXPECT_EQ(win.Body, "contenido");
  EXPECT_TRUE(win.Document().Named());
  EXPECT_EQ(win.Title(), "otro.kvt");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DocumentSave, FailedOpenLeavesTheWindowAsItWas) {
  TestDocWin other;
  SaveOnce(other, "bueno.kvt", "contenido");
  // The damaged files start from a good one, so each is refused for its single fault: three bytes
  // missing at the end, a body length that is too large, or one byte too many.
  auto good = ReadBytes(dir.Path("bueno.kvt"));
  auto truncated = good;
  truncated.resize(good.size() - 3);
  auto hostile = good;
  hostile[6] = 0xFF;  // the body's stored length now runs past the end
  hostile[7] = 0x7F;
  auto trailing = good;
  // Everything before the extra byte is valid, so the file is refused only if the reader insists
  // on reaching the end exactly.
  trailing.push_back(0);
  kvtest::WriteBytes(dir.Path("corto.kvt"), truncated);
  kvtest::WriteBytes(dir.Path("hostil.kvt"), hostile);
  kvtest::WriteBytes(dir.Path("cola.kvt"), trailing);
  kvtest::WriteBytes(dir.Path("vacio.kvt"), {});

  SaveOnce(win, "mio.kvt", "mio");
  win.Document().SetModified(true);
  win.Body = "editado";
  // "vacio.kvt" exists with no bytes in it, while "falta.kvt" was never written, so a missing file
  // is covered too.
  for (const char* name : {"corto.kvt", "hostil.kvt", "cola.kvt", "vacio.kvt", "falta.kvt"}) {
    StrictScript script;
    script.Expect("YNCMBOX").Press(89);  // discard the edits? the open asks first
    script.ExpectOpenFile(dir.Path(name));
    // Set again for each file, since the question scripted above appears only for a modified
    // document.
    win.Document().SetModified(true);
    win.Command(kCmOpen);
    EXPECT_EQ(TakeMessages(), kCannotOpen) << name;
    EXPECT_EQ(win.Body, "editado") << name;
    EXPECT_EQ(win.Document().FileName(), dir.Path("mio.kvt")) << name;
    EXPECT_EQ(win.Title(), "mio.kvt") << name;
    // The file used for reading must not stay attached to the window after a failure.
    EXPECT_EQ(win.File(), nullptr);
  }
}

// A reader that throws (a fault of ours, or no memory) refuses the file as
// an unreadable one is, by the open command and at the window's start.
TEST_F(DocumentSave, AReaderThatThrowsRefusesTheFile) {
  TestDocWin other;
  SaveOnce(other, "bueno.kvt", "contenido");
  SaveOnce(win, "mio.kvt", "mio");
  // The exception comes once the body has been read, so the content was already in hand. It must
  // not reach win.Body.
  win.throwAfterBody = true;
  {
    StrictScript script;
    script.ExpectOpenFile(dir.Path("bueno.kvt"));
    win.Command(kCmOpen);
  }
  EXPECT_EQ(TakeMessages(), kCannotOpen);
  EXPECT_EQ(win.Body, "mio");
  EXPECT_EQ(win.Document().FileName(), dir.Path("mio.kvt"));
  EXPECT_EQ(win.File(), nullptr);

  TestDocWin starting;
  starting.throwAfterBody = true;
  starting.Document().SetInitialPath(dir.Path("bueno.kvt"));
  // At the start the result is handed back as a message number for the caller, where the open
  // command shows the message itself.
  EXPECT_EQ(starting.OpenInitialDocument(), kMsgCannotOpen);
  EXPECT_EQ(starting.Body, "");
}

TEST_F(DocumentSave, InitialDocumentComesFromTheInitialOrTheLastPath) {
  TestDocWin other;
  SaveOnce(other, "ultimo.kvt", "ultimo");
  {
    TestDocWin w;
    w.Document().SetFileName("sinnombre.kvt");
    // With neither an initial nor a last path there is nothing to open, and the window keeps its
    // unnamed document.
    EXPECT_EQ(w.OpenInitialDocument(), kMsgCannotOpen);
    EXPECT_EQ(w.Document().FileName(), "sinnombre.kvt");
    EXPECT_FALSE(w.Document().Named());
  }
  {
    TestDocWin w;
    w.Document().SetLastPath(dir.Path("ultimo.kvt"));
    EXPECT_EQ(w.OpenInitialDocument(), kMsgCannotOpen);  // OpenLast is clear
    // The last path counts only with this flag set; the same call with the same path failed one
    // line earlier.
    w.Document().SetOpenLast(true);
    EXPECT_EQ(w.OpenInitialDocument(), 0);
    EXPECT_EQ(w.Body, "ultimo");
  }
  {
    TestDocWin w;
    // An initial path is enough by itself, without OpenLast.
    w.Document().SetInitialPath(dir.Path("ultimo.kvt"));
    EXPECT_EQ(w.OpenInitialDocument(), 0);
    EXPECT_EQ(w.Document().FileName(), dir.Path("ultimo.kvt"));
  }
  // The failed starts above gave their number back and showed nothing.
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DocumentSave, EnablersFollowTheVirtuals) {
  win.Document().SetModified(false);
  EXPECT_TRUE(win.IsCommandEnabled(kCmOpen));
  // This is what the menu shows: save is off without changes. The command itself, sent directly as
  // in the decision table, still saves an unnamed document in that state.
  EXPECT_FALSE(win.IsCommandEnabled(kCmSave));
  EXPECT_TRUE(win.IsCommandEnabled(kCmSaveAs));
  EXPECT_FALSE(win.IsCommandEnabled(kCmAuthor));
  win.Document().SetModified(true);
  EXPECT_TRUE(win.IsCommandEnabled(kCmSave));
  // The author command becomes available with the flag that shows the author; before, with no
  // flags set, it was off.
  win.Lock().SetLockFlags(kLockSave | kLockShowAuthor);
  EXPECT_TRUE(win.IsCommandEnabled(kCmAuthor));
  for (int id : {kCmPrintOffset, kCmClose, kCmCloseDocument, kCmSetPassword}) EXPECT_TRUE(win.HasCommand(id)) << id;
}

TEST_F(DocumentSave, DefaultPlacementDrawsYFirst) {
  // The same seed gives the same numbers, so these two draws predict those of the constructor. The
  // order matters: the first number is y, below 30, and the second is x, below 80.
  SeedRandom(5);
  const int y = NextRandom() % 30;
  const int x = NextRandom() % 80;
  // Seeding again must come right before the window is made, because the draws above have moved
  // the sequence on.
  SeedRandom(5);
  TestDocWin w;
  EXPECT_EQ(w.Placement().x, x);
  // The random part is added below the caption and menu, so y is never less than their height.
  EXPECT_EQ(w.Placement().y, w.CaptionMenuH() + y);
  EXPECT_EQ(w.Placement().width, w.ScreenW() / 2);
  EXPECT_EQ(w.Placement().height, w.ScreenW() / 2);
  EXPECT_EQ(w.Document().Version(), 1);
  EXPECT_EQ(w.Print().PrintKind(), 1);
  EXPECT_EQ(w.NumberFormat().Decimals(), 5);
  EXPECT_EQ(w.NumberFormat().FieldWidth(), 7);
  EXPECT_EQ(w.NumberFormat().MinFieldWidth(), 3);
}

}  // namespace
