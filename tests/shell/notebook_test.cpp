// The notebook of a plot window: its caption, its edits counting as changes
// of the document, its piece of the document, and hiding without questions.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "shell/TNoteWin.h"
#include "shell/TQUIWin.h"
#include "shell_test_support.h"

using kvtest::ReadBytes;
using kvtest::ScratchDir;
using kvtest::StrictScript;

namespace {

struct NotebookTest : ::testing::Test {
  // The fixture deletes the window itself, so the window must not do so when closed, or it would
  // be destroyed twice. SetHasNotebook comes before MakeNotebook, which hands back the notebook
  // that the tests keep in note.
  NotebookTest() {
    win = new TQUIWin(nullptr, "sinnombre1.kv2");
    win->SetDeleteOnClose(false);
    win->Settings().SetWritesAtClose(false);
    win->SetHasNotebook(true);
    win->SetSaveBusyDelay(0);
    win->Create();
    note = win->MakeNotebook();
  }
  ~NotebookTest() override { delete win; }

  // Writes the notebook's piece into a file and reads it back into the notebook.
  std::string WritePiece() {
    // The path is returned so that a test can read the raw bytes or open the piece again with
    // OpenStreamForRead.
    const std::string path = dir.Path("piece.bin");
    EXPECT_TRUE(win->OpenStreamForWrite(path));
    EXPECT_TRUE(win->SaveNotebook());
    EXPECT_TRUE(win->CloseStream());
    return path;
  }

  ScratchDir dir;
  TQUIWin* win;
  TNoteWin* note;
};

}  // namespace

TEST_F(NotebookTest, NewNotebookIsEmptyHiddenAndNamedAfterTheDocument) {
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->TextBuf().empty());
  EXPECT_TRUE(note->Hidden());
  EXPECT_EQ(note->Title(), "cuaderno [sinnombre1.kv2]");  // a new document: its window's name
  // Once the document has a file name the caption shows that instead of the window's name, without
  // its directories. The test calls SetCaption after the change to bring the title up to date.
  win->Document().SetFileName("/home/u/graficas/plot.kv2");
  note->SetCaption();
  EXPECT_EQ(note->Title(), "cuaderno [plot.kv2]");
  EXPECT_TRUE(win->IsCommandEnabled(kCmNotebook));
}

TEST_F(NotebookTest, TypingMarksTheDocumentModifiedAndCloseAsks) {
  note->Editor()->insertPlainText(QStringLiteral("una nota"));
  // Typing sets only the editor's own flag. The document takes the change over when Close looks
  // for unsaved work, so Modified is still false here and true after the cancelled question.
  EXPECT_FALSE(win->Document().Modified());
  {
    StrictScript script;
    script.Expect("YNCMBOX").Press(2);
    EXPECT_FALSE(win->Close());
  }
  EXPECT_TRUE(win->Document().Modified());

  // Saved with the document, the notebook counts as unchanged again.
  WritePiece();
  // Writing the piece is what clears the editor's flag.
  EXPECT_FALSE(note->EditorModified());
}

TEST_F(NotebookTest, PieceRoundTripKeepsCrLf) {
  note->SetText("l\xEDnea 1\r\nl\xEDnea 2\r\n");
  const std::string path = WritePiece();
  // Another text is put in between, so the final comparison can succeed only if LoadNotebook
  // really replaced it.
  note->SetText("otra cosa");
  ASSERT_TRUE(win->OpenStreamForRead(path));
  EXPECT_TRUE(win->LoadNotebook());
  win->CloseStream();
  EXPECT_EQ(note->TextBuf(), "l\xEDnea 1\r\nl\xEDnea 2\r\n");
  EXPECT_FALSE(note->EditorModified());
}

TEST_F(NotebookTest, FullNotebookPieceLengthFitsAndLongerPiecesAreRefused) {
  note->SetText(std::string(64000, 'n'));
  const std::string path = WritePiece();
  const auto bytes = ReadBytes(path);
  // The piece is a two-byte length, low byte first, then the text and a closing zero. The length
  // counts the zero: 64000 characters give 64001, and the file has 64003 bytes.
  ASSERT_EQ(bytes.size(), 2u + 64001u);
  EXPECT_EQ(bytes[0] | (bytes[1] << 8), 64001);

  // A piece claiming more than the notebook holds is refused; the text stays.
  std::vector<uint8_t> hostile = {0xE8, 0xFD};  // 65000
  // The piece is complete and ends in a zero like a proper one, so only its length can be the
  // reason for the refusal. 65000 still fits the two-byte field, so the reader has to compare it
  // with the notebook's own limit.
  hostile.resize(2 + 65000, 'x');
  hostile.back() = 0;
  const std::string bad = dir.Path("bad.bin");
  kvtest::WriteBytes(bad, hostile);
  note->SetText("guardado");
  ASSERT_TRUE(win->OpenStreamForRead(bad));
  EXPECT_FALSE(win->LoadNotebook());
  win->CloseStream();
  EXPECT_EQ(note->TextBuf(), "guardado");
}

TEST_F(NotebookTest, ShowingAndHidingChangeTheDocumentWithoutQuestions) {
  StrictScript script;  // no dialog may open
  win->Command(kCmNotebook);
  EXPECT_FALSE(note->Hidden());
  EXPECT_TRUE(win->Document().Modified());
  // Showing has already marked the document, so the flag is cleared to let the last check prove
  // that hiding marks it too. The typed x makes sure that hiding an edited notebook asks nothing
  // either.
  win->Document().SetModified(false);
  note->Editor()->insertPlainText(QStringLiteral("x"));
  note->Command(kCmClose);
  EXPECT_TRUE(note->Hidden());
  EXPECT_TRUE(win->Document().Modified());
}

// SetHasNotebook is not called here, so the command is off and SaveNotebook reports false instead
// of writing an empty piece.
TEST(NotebookAbsent, WindowWithoutNotebookHasNoCommand) {
  TQUIWin win(nullptr, "plot");
  win.SetDeleteOnClose(false);
  win.Settings().SetWritesAtClose(false);
  win.Create();
  EXPECT_EQ(win.Notebook(), nullptr);
  EXPECT_FALSE(win.IsCommandEnabled(kCmNotebook));
  EXPECT_FALSE(win.SaveNotebook());
}

TEST_F(NotebookTest, TextFileOpenedIntoTheNotebookChangesTheDocument) {
  const std::string in = dir.Path("nota.txt");
  // A plain text file has neither the length nor the closing zero of a notebook piece; its four
  // bytes are the whole text.
  kvtest::WriteBytes(in, {'h', 'o', 'l', 'a'});
  {
    StrictScript script;
    script.ExpectOpenFile(in);
    note->Command(kCmOpen);
  }
  EXPECT_EQ(note->TextBuf(), "hola");
  EXPECT_TRUE(win->Document().Modified());
}

TEST(NotebookMadeLate, AWindowMakesItsNotebookWhenItIsShownOrGivenText) {
  TQUIWin win(nullptr, "sinnombre1.kv2");
  win.SetDeleteOnClose(false);
  win.Settings().SetWritesAtClose(false);
  win.SetHasNotebook(true);
  win.Create();
  // Code that uses Notebook() must expect null even in a window that may have one. The command is
  // enabled nevertheless, since it can create the notebook, and IsModified has to cope with its
  // absence.
  EXPECT_EQ(win.Notebook(), nullptr);  // empty, hidden and unchanged until then
  EXPECT_TRUE(win.IsCommandEnabled(kCmNotebook));
  EXPECT_FALSE(win.IsModified());
  win.AdoptNotebook({});  // a document without notes makes none
  EXPECT_EQ(win.Notebook(), nullptr);
  // Text from a document creates the notebook but leaves it hidden.
  win.AdoptNotebook("apuntes");
  ASSERT_NE(win.Notebook(), nullptr);
  EXPECT_EQ(win.Notebook()->TextBuf(), "apuntes");
  EXPECT_NE(win.Notebook()->Title().find("[sinnombre1.kv2]"), std::string::npos);
  EXPECT_TRUE(win.Notebook()->Hidden());
}
