/*
 * Edits a text in a QPlainTextEdit and reads, saves, prints and searches it. The text exists
 * twice: TextBuf() holds Windows-1252 bytes, with CR LF line ends when filled from the editor or a
 * file, while the editor holds Unicode with one character per line end. TakeText copies editor to
 * buffer and ShowText copies buffer to editor, so code that needs the current typing in the buffer
 * calls TakeText first. The modified state is the editor document's flag, which ShowText clears;
 * callers that must keep it save it beforehand. Both copies are held to kTextLimit.
 */
#include "shell/TTextWin.h"

#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "math/Random.h"
#include "math/TextHelpers.h"
#include "platform/Clipboard.h"
#include "platform/Codepage.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/Resources.h"
#include "shell/TInpDlg.h"
#include "shell/TTextout.h"

namespace {

constexpr int kStrMinusCaption = 3;  // "guiones largos"
constexpr int kStrMinusPrompt = 4;   // "valor ASCII del nuevo signo menos"
constexpr int kStrInput = 5;         // "input"
constexpr int kStrFind = 6;          // "buscar"
constexpr int kStrSearchHelpFirst = 8;
constexpr int kStrSearchHelpLast = 11;
constexpr int kStrSearchHelpCaption = 12;  // "buscando"
constexpr int kStrTextFilter = 64;         // "Archivos de Texto (*.TXT)|*.txt"
constexpr const char* kMenuName = "TEXTMENU";
constexpr const char* kTextExtension = "txt";
constexpr int kEditorId = 30;
constexpr int kPlacementSpreadY = 50;
constexpr int kHeightPercentBase = 75;
constexpr int kHeightPercentSpread = 20;
constexpr int kPercent = 100;
constexpr std::uint16_t kMsgNotUnderstood = 1;
constexpr std::uint16_t kMsgNotFound = 2;
constexpr std::uint16_t kMsgTooBig = 20;
constexpr char kCrLf[] = "\r\n";

// The system's bytes (CR LF, or a lone CR or LF) as the editor shows them.
QString ToEditorText(const std::string& bytes) {
  QString text = platform::FromCp1252(bytes);
  // Pairs go first; replacing lone CRs before them would turn one CR LF into two line ends.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

// The editor's raw text (paragraph separators between blocks) as the system's bytes.
std::string FromEditorText(QString text) {
  // Both separators become '\n' before the conversion, as Windows-1252 has no code for them. Each
  // '\n' then grows into exactly one CR LF.
  text.replace(QChar::ParagraphSeparator, QChar('\n'));
  text.replace(QChar::LineSeparator, QChar('\n'));
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return platform::ToCp1252(text);
}

// Every line end as CR LF.
std::string NormalizeLineEnds(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      out += kCrLf;
      // The LF of a pair is skipped because the pair has already been written: "a\r\nb\rc" becomes
      // "a\r\nb\r\nc".
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += kCrLf;
    } else {
      out += c;
    }
  }
  return out;
}

// Cuts to the limit without leaving half of a CR LF behind.
void CutToLimit(std::string& text, std::size_t limit) {
  if (text.size() <= limit) return;
  text.resize(limit);
  if (!text.empty() && text.back() == '\r') text.pop_back();
}

// A whole decimal number, blanks around it allowed; nullopt otherwise.
std::optional<int> ParseWholeNumber(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(' ');
  int value = 0;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // from_chars has to reach the end of the trimmed text, so "150x" is refused, as is a number that
  // does not fit an int.
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

KV_DEFINE_COMMANDS(TTextWin) = {
    {kCmTextPrint, &TTextWin::CmPrint},
    {kCmPrinterSetup, &TTextWin::CmPrinterSetup},
    {kCmTextCopy, &TTextWin::CmCopy, &TTextWin::CeSelection},
    {kCmTextCut, &TTextWin::CmCut, &TTextWin::CeSelection},
    {kCmTextPaste, &TTextWin::CmPaste, &TTextWin::CePaste},
    {kCmTextSelectAll, &TTextWin::CmSelectAll},
    {kCmTextFind, &TTextWin::CmFind},
    {kCmTextFindNext, &TTextWin::CmFindNext, &TTextWin::CeFindNext},
    {kCmTextTop, &TTextWin::CmTop},
    {kCmTextFont, &TTextWin::CmFont},
    {kCmTextMinusSign, &TTextWin::CmMinusSign},
    {kCmTextSearchHelp, &TTextWin::CmSearchHelp},
};

// The font slot is clamped here once, so later uses of Fonts()[fontSlotIndex_] need no check. The
// text is cut before it reaches the editor, and the length guard is connected only after that
// first fill.
TTextWin::TTextWin(platform::Window* parent, const std::string& title, const std::string& fileName,
                   const std::string& text, int fontSlot)
    : TFontWin(parent, title), fontSlotIndex_(std::clamp(fontSlot, 0, kFontSlotCount - 1)), titleText_(title) {
  TextBuf() = text;
  CutToLimit(TextBuf(), kTextLimit);

  FileData().filter = platform::LoadString(kStrTextFilter);
  FileData().defaultExtension = kTextExtension;
  FileData().directory.clear();
  Document().SetFileName(fileName);
  Print().SetPrintKind(0);
  Print().SetFormatMarksModified(false);
  // The text's own modified state is the editor's; a font is no change of it.
  SetFontChangeMarksDocument(false);

  const int w = HalfScreenW();
  Placement().x = w / 2;
  Placement().y = NextRandom() % kPlacementSpreadY + CaptionMenuH();
  // Multiplies before dividing so that integer division does not lose the percentage. For w = 800
  // and a random remainder of 10 the height is 85 * 800 / 100 = 680.
  Placement().height = (kHeightPercentBase + NextRandom() % kHeightPercentSpread) * w / kPercent;
  Placement().width = w;
  Placement().zoomed = 0;

  SetStyle(Style::Tool);
  // Its owner keeps it and shows it again: the close box hides it.
  SetHidesOnClose(parent != nullptr);
  AssignMenu(kMenuName);
  LoadAccelerators(kMenuName);

  editor_ = new QPlainTextEdit();
  editor_->setObjectName(QStringLiteral("edit%1").arg(kEditorId));
  editor_->setPlainText(ToEditorText(TextBuf()));
  editor_->document()->setModified(false);
  QObject::connect(editor_->document(), &QTextDocument::contentsChange,
                   [this](int position, int /*removed*/, int added) { LimitLength(position, added); });
  SetClientWidget(editor_);
}

TTextWin::~TTextWin() = default;

void TTextWin::SetupWindow() {
  TFontWin::SetupWindow();
  ApplyEditorFont();
  // ShowText is virtual, so a derived window such as TTableWin fills the editor with its own text
  // here.
  ShowText();
  MoveWindow(Placement().x, Placement().y, Placement().width, Placement().height);
  SetTitle(titleText_);
}

bool TTextWin::CanClose() { return CanCloseDocument(); }

// ---------------------------------------------------------------- the text

void TTextWin::LimitLength(int position, int added) {
  // Runs on each change of the document. Its own removals are changes too, and limiting_ keeps
  // them from entering it again.
  if (limiting_ || editor_ == nullptr) return;
  QTextDocument* doc = editor_->document();
  // Lengths count a line end as CR LF, as the text is saved.
  auto length = [doc] { return doc->characterCount() - 1 + doc->blockCount() - 1; };
  // characterCount() includes Qt's final paragraph end, hence the first -1; blockCount() - 1 adds
  // the second byte of each line end. "ab", line end, "cd" gives 6 - 1 + 2 - 1 = 6, the size of
  // "ab\r\ncd".
  int excess = length() - kTextLimit;
  if (excess <= 0) return;
  limiting_ = true;
  int end = position + added;
  // Cuts from the end of what was just inserted, so the older text around it stays: 10 characters
  // added with 3 too many lose their last 3. When the insertion is shorter than the excess, all of
  // it goes and the loop stops at added = 0.
  while (excess > 0 && added > 0) {
    const int cut = std::min(excess, added);
    QTextCursor cursor(doc);
    cursor.setPosition(end - cut);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    end -= cut;
    added -= cut;
    excess = length() - kTextLimit;
  }
  limiting_ = false;
}

// Typing reaches only the editor, so TextBuf() is stale until this runs.
void TTextWin::TakeText() {
  if (editor_ == nullptr) return;
  TextBuf() = FromEditorText(editor_->document()->toRawText());
  CutToLimit(TextBuf(), kTextLimit);
}

void TTextWin::SetText(const std::string& text) {
  TextBuf() = text;
  CutToLimit(TextBuf(), kTextLimit);
  ShowText();
}

bool TTextWin::EditorModified() const { return editor_ != nullptr && editor_->document()->isModified(); }

void TTextWin::SetEditorModified(bool on) {
  if (editor_ != nullptr) editor_->document()->setModified(on);
}

void TTextWin::ShowText() {
  if (editor_ == nullptr) return;
  editor_->setPlainText(ToEditorText(TextBuf()));
  // Filling the editor counts as no edit. Callers that show text with unsaved changes must set the
  // flag again afterwards.
  editor_->document()->setModified(false);
  QTextCursor cursor = editor_->textCursor();
  cursor.setPosition(0);
  editor_->setTextCursor(cursor);
  editor_->verticalScrollBar()->setValue(0);
  // With the cursor back at 0, the next search has to include position 0 itself.
  firstSearch_ = true;
}

void TTextWin::ApplyEditorFont() {
  if (editor_ != nullptr) editor_->setFont(platform::ToQFont(Fonts()[fontSlotIndex_].font));
}

void TTextWin::ApplyFont() {
  // ShowText refills the editor from TextBuf(), so typing not yet taken would be lost without
  // this.
  TakeText();
  const bool wasModified = EditorModified();
  ApplyEditorFont();
  ShowText();
  // Unsaved typing stays unsaved after a font change.
  SetEditorModified(wasModified);
}

void TTextWin::CutSelection() {
  if (editor_ == nullptr) return;
  editor_->cut();
  TakeText();
}

bool TTextWin::FindText(const std::string& pattern) {
  if (pattern.empty() || editor_ == nullptr) return false;
  TakeText();
  // The raw text has one character per document position, so an index found in it can be used
  // directly as a cursor position; the CR LF form in TextBuf() would shift by one for each line.
  QString text = editor_->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QChar('\n'));
  const QString wanted = platform::FromCp1252(pattern);
  const qsizetype length = wanted.size();
  QTextCursor cursor = editor_->textCursor();
  // A repeated search starts one past the start of the current selection, or it would find the
  // same match again: after a match at 10 it begins at 11. Overlapping matches are therefore found
  // too.
  const qsizetype start = cursor.selectionStart() + (firstSearch_ ? 0 : 1);
  firstSearch_ = false;
  const QStringView view(text);
  for (qsizetype i = start; i + length <= view.size(); ++i) {
    if (view.mid(i, length).compare(wanted, Qt::CaseInsensitive) != 0) continue;
    cursor.setPosition(static_cast<int>(i));
    cursor.setPosition(static_cast<int>(i + length), QTextCursor::KeepAnchor);
    editor_->setTextCursor(cursor);
    ScrollCaretToRow(kFoundRow);
    return true;
  }
  // A miss puts the cursor back at the start and counts as a fresh search, so the next one begins
  // again from the top.
  cursor.setPosition(0);
  editor_->setTextCursor(cursor);
  firstSearch_ = true;
  return false;
}

void TTextWin::ScrollCaretToRow(int n) {
  if (editor_ == nullptr || n > editor_->document()->blockCount()) return;
  const QTextCursor cursor = editor_->textCursor();
  const int line = editor_->document()->findBlock(cursor.selectionEnd()).blockNumber();
  // The scroll value is the line to show at the top. For block 40 and n = 5 it is 40 + 1 - 5 = 36,
  // which leaves block 40 in the fifth row; near the start it stops at 0.
  editor_->verticalScrollBar()->setValue(std::max(0, line + 1 - n));
}

// A code outside the range returns false before the text is touched.
bool TTextWin::ReplaceMinusSign(int code) {
  if (code < kMinusLowest || code > kMinusHighest) return false;
  // Typing since the last refresh counts.
  TakeText();
  const bool wasModified = EditorModified();
  const std::string before = TextBuf();
  // The cast through unsigned char keeps the byte of codes above 127, which a signed char could
  // not hold as a value.
  DashesToChar(TextBuf(), static_cast<char>(static_cast<unsigned char>(code)));
  ShowText();
  // ShowText has cleared the flag. It comes back if there were unsaved edits or if the replacement
  // changed a byte; a text without dashes stays unmodified.
  SetEditorModified(wasModified || TextBuf() != before);
  return true;
}

// ------------------------------------------------------- document frame

std::uint16_t TTextWin::ReadDocument() {
  std::vector<std::uint8_t> head;
  bool more = false;
  // One byte more than the limit is read so that a text of full length still fits together with
  // the zero byte that WriteDocument puts after it.
  if (platform::ReadFileHead(Document().FileName(), kTextLimit + 1, head, more) != platform::FileReadStatus::Ok) {
    return kMsgCannotOpen;
  }
  std::string bytes(head.begin(), head.end());
  // The text ends at a zero byte (this window saves one after it); anything
  // but zeros after it means the file is not text.
  if (const std::size_t zero = bytes.find('\0'); zero != std::string::npos) {
    const bool zerosOnly = bytes.find_first_not_of('\0', zero) == std::string::npos;
    // If more of the file follows, the bytes after the zero were not all seen, so the file is
    // refused as well.
    if (!zerosOnly || more) return kMsgCannotOpen;
    bytes.resize(zero);
  }
  // The size is judged after this step because a lone CR or LF grows to two bytes and can push a
  // text over the limit. TextBuf() is replaced only at the end, so a failed read keeps the old
  // text.
  std::string text = NormalizeLineEnds(bytes);
  openCut_ = text.size() > static_cast<std::size_t>(kTextLimit) || more;
  CutToLimit(text, kTextLimit);
  TextBuf() = std::move(text);
  return 0;
}

bool TTextWin::WriteDocument() {
  // Saves what is in the editor now, not the text of the last refresh.
  TakeText();
  if (!OpenStreamForWrite(Document().FileName())) return false;
  ByteWriter& out = File()->Writer();
  out.Chars(TextBuf());
  out.U8(0);
  return CloseStream();
}

bool TTextWin::IsModified() { return EditorModified(); }

bool TTextWin::CanSaveAs() { return editor_ != nullptr; }

std::uint16_t TTextWin::OpenDocument() {
  // Reset here because ReadDocument can return early without setting it.
  openCut_ = false;
  const std::uint16_t code = ReadDocument();
  if (code != 0) return code;
  Document().SetLastPath(Document().FileName());
  ShowText();
  Document().SetNamed(true);
  // A text that was cut still counts as opened: it is shown first, then the message comes, and the
  // result is 0.
  if (openCut_) MessageById(kMsgTooBig);
  return 0;
}

bool TTextWin::CanCloseDocument() {
  // Unsaved edits are the editor's; they are asked about before they go.
  if (!IsModified()) return true;
  return AskSaveChanges();
}

void TTextWin::ClearModified() {
  // The frame's state and the editor's flag are separate; IsModified reads the latter, so both
  // have to be cleared.
  TFontWin::ClearModified();
  SetEditorModified(false);
}

// ---------------------------------------------------------------- commands

void TTextWin::CmPrint() {
  TakeText();
  std::unique_ptr<QPrinter> printer;
  // target only points at a printer, while printer owns one made for this call and must live until
  // Print returns. An output file goes before the printer kept by CmPrinterSetup, and a default is
  // chosen only when neither exists. That default is not kept, so the next print chooses again.
  QPrinter* target = setupPrinter_.get();
  if (!printOutputFile_.empty()) {
    printer = platform::MakePdfPrinter(printOutputFile_);
    target = printer.get();
  } else if (target == nullptr) {
    // No printer was chosen here: the system's default, or the user's choice.
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!PrinterReady(platform::ChooseDefaultPrinter(Widget(), *printer))) return;
    target = printer.get();
  }
  const FontSlot& slot = Fonts()[fontSlotIndex_];
  TTextout printout(FileNamePart(), TextBuf(), slot.font, slot.pointSize, Print().PrintSpec().PrintCornerX, Print().PrintSpec().PrintCornerY);
  if (!printout.Print(*target)) MessageById(kMsgCannotPrint);
}

void TTextWin::CmPrinterSetup() {
  // The dialog works on a new printer, so leaving it without a ready one keeps the earlier choice
  // untouched.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // The chosen printer is kept for this window's later prints.
  if (platform::RunPrintDialog(Widget(), *printer) == platform::PrinterChoice::Ready)
    setupPrinter_ = std::move(printer);
}

void TTextWin::CmCopy() {
  if (editor_ != nullptr) editor_->copy();
}

void TTextWin::CmCut() { CutSelection(); }

void TTextWin::CmPaste() {
  if (editor_ == nullptr) return;
  editor_->paste();
  // LimitLength has already trimmed the pasted part during paste(), so the buffer takes the
  // shortened text.
  TakeText();
}

void TTextWin::CmSelectAll() {
  if (editor_ != nullptr) editor_->selectAll();
}

void TTextWin::CmFind() {
  std::string entry = findPattern_;
  TInpDlg dialog(this, platform::LoadString(kStrInput), platform::LoadString(kStrFind), entry, kPatternLimit + 1);
  if (dialog.Execute() != platform::Dialog::kIdOk) return;
  if (entry.size() > kPatternLimit) entry.resize(kPatternLimit);
  // Stored even when empty, which makes CeFindNext disable the repeat command. The search goes on
  // from the cursor, not from the top.
  findPattern_ = entry;
  if (entry.empty()) {
    MessageById(kMsgNothingToDo);
    return;
  }
  if (!FindText(entry)) MessageById(kMsgNotFound);
}

void TTextWin::CmFindNext() {
  if (!FindText(findPattern_)) MessageById(kMsgNotFound);
}

void TTextWin::CmTop() {
  if (editor_ == nullptr) return;
  QTextCursor cursor = editor_->textCursor();
  cursor.setPosition(0);
  editor_->setTextCursor(cursor);
  editor_->verticalScrollBar()->setValue(0);
  // Lets the next search match at position 0, as after ShowText.
  firstSearch_ = true;
}

void TTextWin::CmFont() {
  if (ChooseFont(fontSlotIndex_)) ApplyFont();
}

void TTextWin::CmMinusSign() {
  std::string entry = kMinusDefault;
  TInpDlg dialog(this, platform::LoadString(kStrMinusCaption), platform::LoadString(kStrMinusPrompt), entry,
                 kMinusBufferSize);
  if (dialog.Execute() != platform::Dialog::kIdOk) return;
  const std::optional<int> code = ParseWholeNumber(entry);
  // Input that is no number and a code out of range end in the same message.
  if (!code || !ReplaceMinusSign(*code)) MessageById(kMsgNotUnderstood);
}

void TTextWin::CmSearchHelp() {
  std::string text;
  for (int id = kStrSearchHelpFirst; id <= kStrSearchHelpLast; ++id) {
    // The line end goes between the strings, so the text neither starts nor ends with one.
    if (id > kStrSearchHelpFirst) text += kCrLf;
    text += platform::LoadString(id);
  }
  platform::ShowMessage(Widget(), platform::LoadString(kStrSearchHelpCaption), text);
}

void TTextWin::CeSelection(platform::CommandEnabler& ce) {
  ce.Enable(editor_ != nullptr && editor_->textCursor().hasSelection());
}

void TTextWin::CePaste(platform::CommandEnabler& ce) { ce.Enable(platform::Clipboard::HasText()); }

void TTextWin::CeFindNext(platform::CommandEnabler& ce) { ce.Enable(!findPattern_.empty()); }
