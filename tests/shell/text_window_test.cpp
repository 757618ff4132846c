// The text window: opening, searching and saving ".txt" files (Windows-1252,
// CR LF, one zero byte after the text), its length limit, files that are not
// text, the questions before unsaved edits go, the minus sign and the printout.
#include <gtest/gtest.h>
#include <QPrinterInfo>

#include <QFile>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/Clipboard.h"
#include "platform/Codepage.h"
#include "platform/Resources.h"
#include "shell/TTextWin.h"
#include "shell/TTextout.h"
#include "shell_test_support.h"

using kvtest::ReadBytes;
using kvtest::ScratchDir;
using kvtest::StrictScript;
using kvtest::TakeMessages;

namespace {

// Copies by iterator range, so zero bytes inside the string survive as long as the string itself
// was built with an explicit length.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

struct TextWindowTest : ::testing::Test {
  TextWindowTest() : win(new TTextWin(nullptr, "texto", "texto.txt", "", kTextFontSlot)) {
    // The fixture deletes win itself, and some tests go on using it after a close, so closing must
    // not destroy the object.
    win->SetDeleteOnClose(false);
    win->SetSaveBusyDelay(0);
    win->Create();
    // The message log is shared by the whole program. Clearing it here keeps earlier messages out
    // of the exact comparisons the tests make.
    platform::MessageLog::Clear();
  }
  // The destructor body runs before the members are destroyed, so the window is gone before the
  // scratch directory is.
  ~TextWindowTest() override { delete win; }

  // Inserts at the caret and replaces a selection if there is one. This bypasses SetText, so a
  // test that reads TextBuf after typing first calls TakeText or sends a command.
  void Type(const QString& text) { win->Editor()->insertPlainText(text); }
  // The editor separates lines with a bare line feed, so text expected from here has "\n" where
  // TextBuf has "\r\n".
  QString Shown() const { return win->Editor()->toPlainText(); }

  ScratchDir dir;
  TTextWin* win;
};

// "Ecuación", "niño" and a dash in the system's bytes, with CR LF.
const std::string kAccented = "Ecuaci\xF3n\r\nni\xF1o -1\r\n";

}  // namespace

TEST_F(TextWindowTest, OpenFindSaveRoundTripKeepsBytesAndAddsOneZero) {
  const std::string in = dir.Path("in.txt");
  const std::string out = dir.Path("out.txt");
  kvtest::WriteBytes(in, Bytes(kAccented));
  {
    StrictScript script;
    script.ExpectOpenFile(in);
    EXPECT_TRUE(win->Command(kCmOpen));
  }
  EXPECT_EQ(Shown(), QString::fromUtf8("Ecuación\nniño -1\n"));
  // TextBuf holds the Windows-1252 bytes with CR LF and without the closing zero, which belongs to
  // the file alone.
  EXPECT_EQ(win->TextBuf(), kAccented);
  EXPECT_TRUE(win->Document().Named());
  EXPECT_EQ(win->Document().LastPath(), in);
  EXPECT_FALSE(win->IsModified());

  // In Windows-1252 the capital of 0xF1 is 0xD1, so ignoring case has to follow that code page;
  // folding only ASCII letters would miss this match.
  EXPECT_TRUE(win->FindText("NI\xD1O"));  // case is ignored, accents included
  EXPECT_EQ(win->Editor()->textCursor().selectedText(), QString::fromUtf8("niño"));

  Type(QStringLiteral("x"));
  EXPECT_TRUE(win->IsModified());
  {
    StrictScript script;
    script.ExpectSaveFile(out);
    EXPECT_TRUE(win->Command(kCmSaveAs));
  }
  EXPECT_TRUE(TakeMessages().empty());
  const std::string saved = "Ecuaci\xF3n\r\nx -1\r\n";  // typing replaced the match
  // The zero is appended separately because a "\0" written in the literal would end the string
  // when it is built from a char pointer.
  std::string expected = saved;
  expected.push_back('\0');
  EXPECT_EQ(ReadBytes(out), Bytes(expected));
  EXPECT_FALSE(win->IsModified());

  // Reading the saved file back gives the same text.
  TTextWin again(nullptr, "otra", "otra.txt", "", kTextFontSlot);
  // This window lives on the stack, so it must not delete itself when closed.
  again.SetDeleteOnClose(false);
  again.Create();
  // OpenDocument reads the path already set in the document and shows no file dialog. Its result
  // is 0 on success and a message id such as kMsgCannotOpen on failure.
  again.Document().SetFileName(out);
  EXPECT_EQ(again.OpenDocument(), 0);
  EXPECT_EQ(again.TextBuf(), saved);
}

TEST_F(TextWindowTest, LoneLineEndsBecomeCrLf) {
  const std::string in = dir.Path("lf.txt");
  // Holds one line end of each sort: a lone LF, a lone CR and a CR LF pair. The pair must stay a
  // single line end, and no line end may be added after "d".
  kvtest::WriteBytes(in, Bytes("a\nb\rc\r\nd"));
  win->Document().SetFileName(in);
  ASSERT_EQ(win->OpenDocument(), 0);
  EXPECT_EQ(win->TextBuf(), "a\r\nb\r\nc\r\nd");
}

TEST_F(TextWindowTest, SearchesFollowTheSelectionAndWrapToTheStart) {
  win->SetText("uno dos tres");
  EXPECT_TRUE(win->FindText("dos"));
  // "uno " takes four characters, so "dos" starts at position 4.
  EXPECT_EQ(win->Editor()->textCursor().selectionStart(), 4);
  EXPECT_FALSE(win->FindText("dos"));  // the only match is behind the selection
  // A failed search puts the caret back at the start. Wrapping therefore takes two calls: one that
  // reports failure, and the next, which finds the match again.
  EXPECT_EQ(win->Editor()->textCursor().position(), 0);
  EXPECT_TRUE(win->FindText("dos"));  // from the start again
  EXPECT_FALSE(win->FindText(""));

  // Right after the text was shown a match at the caret counts.
  win->SetText("dos");
  EXPECT_TRUE(win->FindText("DOS"));
  win->SetText("tres");
  EXPECT_TRUE(win->FindText("tres"));
}

TEST_F(TextWindowTest, FindCommandsReportNothingToDoAndNotFound) {
  win->SetText("alfa beta");
  {
    StrictScript script;
    script.Expect("ONEINPUT").SetText(211, "").Press(1);
    win->Command(kCmTextFind);
  }
  // An empty pattern gets its own message, different from the one for a pattern that was looked
  // for and not found.
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|nada que hacer"});
  {
    StrictScript script;
    script.Expect("ONEINPUT").SetText(211, "gamma").Press(1);
    win->Command(kCmTextFind);
  }
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|no se encontr\xF3"});
  // The pattern is remembered even though the search failed, so Find Next has something to work
  // with.
  EXPECT_EQ(win->FindPattern(), "gamma");
  win->SetFindPattern("beta");
  // Runs without a dialog, using the stored pattern. The failed search left the caret at the
  // start, so "beta" lies ahead of it.
  win->Command(kCmTextFindNext);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(win->Editor()->textCursor().selectedText(), QStringLiteral("beta"));
}

TEST_F(TextWindowTest, LongFileOpensItsFirst64000CharactersWithAMessage) {
  const std::string in = dir.Path("long.txt");
  // Plain letters without line ends make bytes and characters count the same: of 70000, the last
  // 6000 are dropped.
  kvtest::WriteBytes(in, std::vector<uint8_t>(70000, 'a'));
  {
    StrictScript script;
    script.ExpectOpenFile(in);
    win->Command(kCmOpen);
  }
  EXPECT_EQ(win->TextBuf().size(), 64000u);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|demasiado grande"});
  // A shortened file still counts as opened, so the document takes its name.
  EXPECT_EQ(win->Document().FileName(), in);
}

TEST_F(TextWindowTest, EditorHoldsAtMost64000Characters) {
  win->SetText(std::string(63990, 'a'));
  // 63990 + 20 is ten over the limit, so only ten of the typed letters fit.
  Type(QString(20, QChar('b')));
  win->TakeText();
  EXPECT_EQ(win->TextBuf().size(), 64000u);
  // A line end counts as CR LF.
  win->SetText(std::string(63999, 'a'));
  // 63999 characters plus CR LF would make 64001. The check below is an upper bound, since a line
  // end that does not fit whole may leave the text shorter than the limit.
  Type(QStringLiteral("\n"));
  win->TakeText();
  EXPECT_LE(win->TextBuf().size(), 64000u);
}

TEST_F(TextWindowTest, FileThatIsNotTextIsRefusedAndNothingChanges) {
  win->SetText("mi texto");
  const std::string keptName = win->Document().FileName();
  const std::string in = dir.Path("binary.txt");
  // The length 7 is needed, or the string would stop at the zero. A zero with more bytes behind it
  // marks the file as not text, unlike the single closing zero that a save writes.
  kvtest::WriteBytes(in, Bytes(std::string("abc\0def", 7)));
  {
    StrictScript script;
    script.ExpectOpenFile(in);
    win->Command(kCmOpen);
  }
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|no se puede abrir el archivo"});
  EXPECT_EQ(win->TextBuf(), "mi texto");
  EXPECT_EQ(win->Document().FileName(), keptName);
  EXPECT_FALSE(win->Document().Named());

  // A missing file likewise, and a device, a pipe or a folder.
  std::vector<std::string> paths = kvtest::MakeSpecialFiles(dir.Path(""), "txt");
  paths.push_back(dir.Path("missing.txt"));
  for (const std::string& path : paths) {
    // Setting the name directly changes it whether or not the open succeeds, so this loop checks
    // only the result and the kept text.
    win->Document().SetFileName(path);
    EXPECT_EQ(win->OpenDocument(), kMsgCannotOpen) << path;
    EXPECT_EQ(win->TextBuf(), "mi texto");
  }
}

TEST_F(TextWindowTest, UnsavedEditsAreAskedAboutBeforeAnOpenOrClose) {
  const std::string in = dir.Path("otro.txt");
  kvtest::WriteBytes(in, Bytes("otro"));
  Type(QStringLiteral("sin guardar"));
  {
    StrictScript script;
    script.Expect("YNCMBOX").Press(2);  // cancel: nothing opens
    // The question comes before the file dialog: after a cancel the script expects no request for
    // a file.
    win->Command(kCmOpen);
  }
  EXPECT_EQ(Shown(), QStringLiteral("sin guardar"));
  {
    StrictScript script;
    script.Expect("YNCMBOX").Press(89);  // no: the open goes on
    script.ExpectOpenFile(in);
    win->Command(kCmOpen);
  }
  EXPECT_EQ(Shown(), QStringLiteral("otro"));

  // Unchanged text closes without a question; "Cerrar" never asks.
  {
    StrictScript script;
    // With delete on close switched off, the command only hides the window, and the test can go on
    // typing into it.
    win->Command(kCmClose);
    EXPECT_TRUE(win->Hidden());
  }
  Type(QStringLiteral("!"));
  {
    StrictScript script;
    // The text is modified now, yet no dialog is expected. The edit remains unsaved afterwards,
    // which is why Close() below still has something to ask about.
    win->Command(kCmClose);
  }
  {
    StrictScript script;
    script.Expect("YNCMBOX").Press(2);
    // Close() takes the asking route, and a cancelled question makes it return false.
    EXPECT_FALSE(win->Close());
  }
}

TEST_F(TextWindowTest, FontChangeKeepsUnsavedEdits) {
  Type(QStringLiteral("abc"));
  // A new font must neither reload the text nor clear the modified mark, or the edits would be
  // lost or go unasked about.
  win->ApplyFont();
  EXPECT_TRUE(win->IsModified());
  EXPECT_EQ(Shown(), QStringLiteral("abc"));
}

TEST_F(TextWindowTest, MinusSignReplacesDashesOrSaysItDoesNotUnderstand) {
  win->SetText("1-2");
  // SetText leaves the caret at the start, so the typed text goes in front and the whole becomes
  // "-31-2".
  Type(QStringLiteral("-3"));  // typed since the text was shown: counts too
  {
    StrictScript script;
    // The dialog offers 150, which is 0x96, the en dash in Windows-1252. Both hyphens are replaced
    // by that byte.
    script.Expect("ONEINPUT").ExpectText(211, "150").Press(1);
    win->Command(kCmTextMinusSign);
  }
  // The literal is split because a hex escape takes in every hex digit that follows; "\x9631"
  // would be read as one oversized escape.
  EXPECT_EQ(win->TextBuf(),
            "\x96"
            "31\x96"
            "2");
  EXPECT_TRUE(win->IsModified());
  // Refused are a number too low, one that does not fit in a byte, a word and an empty entry. None
  // of them may touch the text, as the check after the loop confirms.
  for (const char* bad : {"1", "256", "abc", ""}) {
    StrictScript script;
    script.Expect("ONEINPUT").SetText(211, bad).Press(1);
    win->Command(kCmTextMinusSign);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|no entiendo"}) << bad;
  }
  EXPECT_EQ(win->TextBuf(),
            "\x96"
            "31\x96"
            "2");
}

TEST_F(TextWindowTest, SearchHelpIsOneMessage) {
  win->Command(kCmTextSearchHelp);
  const auto messages = platform::MessageLog::Take();
  // Must stop the test on failure, because the lines below index the first message.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "buscando");
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(messages[0].text.rfind("Haga clic en Buscar", 0), 0u);
  EXPECT_NE(messages[0].text.find("\r\nuna palabra"), std::string::npos);
}

// ---------------------------------------------------------------- printout

namespace {

const TTextout::PageGeometry kLetter{100, 100, 10, 20, 270};  // 10.6 inches printable

// Drops the positions so that a page can be compared by its text alone.
std::vector<std::string> LineTexts(const std::vector<TTextout::PrintedLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

}  // namespace

TEST(TextPrintout, FormFeedsEndPagesAndCrLfEndsLines) {
  platform::LogFont font;
  font.SetFaceName("Courier New");
  // "dos" is ended by the form feed alone and still counts as a line of page 1. The last CR LF
  // ends "a\nb" without opening a third page.
  TTextout printout("doc.txt", "uno\r\ndos\fa\nb\r\n", font, 10, 0.1L, 1.0L);
  EXPECT_EQ(printout.LeftMargin(), 0.25L);  // raised to a quarter inch
  QImage page(900, 1100, QImage::Format_RGB32);
  platform::Dc dc(page);
  ASSERT_TRUE(printout.HasPage(1));
  const auto first = printout.PrintPage(1, dc, kLetter);
  EXPECT_EQ(LineTexts(first), (std::vector<std::string>{"uno", "dos"}));
  // The margin is measured from the paper's edge but x from the printable area: 0.25 inch at 100
  // dots per inch is 25, less the offset of 10. Likewise y is 1.0 inch, or 100, less 20.
  EXPECT_EQ(first[0].x, 25 - 10);
  EXPECT_EQ(first[0].y, 100 - 20);
  EXPECT_GT(first[1].y, first[0].y);
  ASSERT_TRUE(printout.HasPage(2));
  const auto second = printout.PrintPage(2, dc, kLetter);
  EXPECT_EQ(second.front().text, "a\nb");  // a lone line feed is no line end
  EXPECT_FALSE(printout.HasPage(3));
  EXPECT_FALSE(printout.HasPage(-1));
}

TEST(TextPrintout, FullPagesBreakAndLongLinesStayWhole) {
  platform::LogFont font;
  font.SetFaceName("Courier New");
  std::string text;
  for (int i = 0; i < 200; ++i) text += std::to_string(i) + "\r\n";
  text += std::string(400, 'x');
  TTextout printout("t", text, font, 12, 1.0L, 1.0L);
  QImage page(900, 1100, QImage::Format_RGB32);
  platform::Dc dc(page);
  const auto first = printout.PrintPage(1, dc, kLetter);
  // The line count depends on the font's height on this machine, so it is taken from the first
  // page and only bounded roughly.
  const int perPage = static_cast<int>(first.size());
  EXPECT_GT(perPage, 10);
  EXPECT_LT(perPage, 200);
  // Each line holds its own index from 0, so a page of n lines ends with n - 1 and the next begins
  // with n.
  EXPECT_EQ(first.back().text, std::to_string(perPage - 1));
  int pages = 2;
  std::vector<TTextout::PrintedLine> last = printout.PrintPage(pages, dc, kLetter);
  EXPECT_EQ(last.front().text, std::to_string(perPage));  // the next page goes on where the last ended
  while (printout.HasPage(pages + 1)) last = printout.PrintPage(++pages, dc, kLetter);
  EXPECT_GT(pages, 1);
  // The 400 letters are wider than the page but come back as one line, neither wrapped nor cut.
  EXPECT_EQ(last.back().text.size(), 400u);
  // A short page ends at 7.5 inches, a top margin beyond the page still prints.
  EXPECT_LT(TTextout::LinesPerPage({100, 100, 0, 0, 200}, 1.0L, 10), TTextout::LinesPerPage(kLetter, 1.0L, 10));
  // A 20 inch margin leaves no room on this page, but the count never drops below one line here.
  EXPECT_EQ(TTextout::LinesPerPage(kLetter, 20.0L, 10), 1);
}

TEST_F(TextWindowTest, PrintWritesOnePagePerFormFeed) {
  const std::string pdf = dir.Path("print.pdf");
  win->SetPrintOutputFile(pdf);
  win->SetText("pagina uno\r\n\fpagina dos\r\n");
  win->Command(kCmTextPrint);
  QFile file(QString::fromStdString(pdf));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // The character after "/Page" is part of each pattern so that the "/Type /Pages" tree node is
  // not counted as a page.
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2)
      << "pages in the printout";
}

// Without a printer of the system and nobody at the print dialog (as here),
// Ctrl+P says so instead of doing nothing.
TEST_F(TextWindowTest, PrintWithoutAnyPrinterSaysSo) {
  // With a default printer the command would have somewhere to print, and the message expected
  // below would not be due.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
  platform::MessageLog::Clear();
  win->SetText("texto\r\n");
  win->Command(kCmTextPrint);
  EXPECT_EQ(kvtest::TakeMessages(), std::vector<std::string>{"?|no se puede imprimir"});
}

TEST(TextMenus, NotebookBindsF2AndTheTextWindowDoesNot) {
  const platform::Resources& r = platform::Resources::Global();
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(r.LoadErrors().empty()) << r.LoadErrors().front();
  const platform::AcceleratorTable& text = r.Accelerators("TEXTMENU");
  const platform::AcceleratorTable& note = r.Accelerators("NOTEMENU");
  EXPECT_FALSE(text.CommandFor(Qt::Key_F2, Qt::NoModifier).has_value());
  EXPECT_EQ(note.CommandFor(Qt::Key_F2, Qt::NoModifier), kCmTextTop);
  for (const auto* table : {&text, &note}) {
    EXPECT_EQ(table->CommandFor(Qt::Key_F1, Qt::NoModifier), kCmTextFind);
    EXPECT_EQ(table->CommandFor(Qt::Key_F3, Qt::NoModifier), kCmTextFindNext);
    EXPECT_EQ(table->CommandFor(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier), kCmSaveAs);
    EXPECT_EQ(table->CommandFor(Qt::Key_P, Qt::ControlModifier), kCmTextPrint);
  }
}

TEST_F(TextWindowTest, CutAndPasteGoThroughTheClipboardAndRefreshTheBuffer) {
  win->SetText("alfa beta");
  ASSERT_TRUE(win->FindText("beta"));
  EXPECT_TRUE(win->IsCommandEnabled(kCmTextCut));
  win->Command(kCmTextCut);
  // The command refreshes TextBuf itself; no TakeText is needed as it is after typing.
  EXPECT_EQ(win->TextBuf(), "alfa ");
  EXPECT_EQ(platform::Clipboard::GetText(), std::optional<std::string>("beta"));
  EXPECT_FALSE(win->IsCommandEnabled(kCmTextCopy));  // nothing selected now
  EXPECT_TRUE(win->IsCommandEnabled(kCmTextPaste));
  win->Command(kCmTextPaste);
  // Each paste leaves the caret behind the inserted text, so the second copy follows the first.
  win->Command(kCmTextPaste);
  EXPECT_EQ(win->TextBuf(), "alfa betabeta");
  EXPECT_TRUE(win->IsModified());
}

TEST_F(TextWindowTest, FailedSaveSaysSoOnceAndKeepsTheEditsUnsaved) {
  win->Document().SetFileName(dir.Path("no/such/dir/texto.txt"));
  // Marked as named, the document saves straight to its path, and the script expects no file
  // dialog. The missing directory then makes the write fail.
  win->Document().SetNamed(true);
  Type(QStringLiteral("importante"));
  {
    StrictScript script;
    win->Command(kCmSave);
  }
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"?|no se puede guardar el archivo"});
  // The modified mark may be cleared only by a save that worked; otherwise a later close would
  // drop the text without asking.
  EXPECT_TRUE(win->IsModified());
  EXPECT_EQ(Shown(), QStringLiteral("importante"));
}
