/*
 * Turns one example of the host plot window into a text table and shows it in the inherited editor
 * piece by piece. SetExample picks the example and start point without building anything; Rebuild
 * then checks that choice against the host, fills table_, records the section starts in sections_
 * and shows the first section. Paging moves currentSection_ and refills the editor from table_
 * without building again. Examples belong to the host and are looked up by index, because they can
 * change between two calls. The parameters dialog writes the interval and step count into the
 * host's example before rebuilding.
 */
#include "shell/TTableWin.h"

#include <QPlainTextEdit>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "math/Constants.h"
#include "math/KindCodes.h"
#include "math/KindTable.h"
#include "math/NumberFormat.h"
#include "math/TInterpreter.h"
#include "platform/Resources.h"
#include "shell/DocumentStream.h"
#include "shell/TGenDlg.h"
#include "shell/TInpDlg.h"
#include "shell/TableTextHost.h"

namespace {

constexpr const char* kMenuName = "TABLEMENU";
constexpr const char* kParamsTemplate = "TABLELOHI";
constexpr const char* kTitle = "table";
constexpr const char* kFileName = "table.txt";
constexpr const char* kInitialText = "table";
constexpr int kMaxDecimals = 15;
constexpr int kErrInconsistent = 6;
constexpr long double kSmallestSpan = 1e-16L;
constexpr int kMethodEuler = 0;
constexpr int kMethodModifiedEuler = 1;

// A whole number with optional blanks around it.
std::optional<long long> ParseWhole(const std::string& text) {
  // from_chars skips no blanks, so they are trimmed first, and it must then use up all that
  // remains: " 12 " gives 12, while "1 2", "3.5" and "+5" give nullopt. A number too large for
  // long long fails through ec.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(' ');
  long long value = 0;
  const char* end = text.data() + last + 1;
  const auto [ptr, ec] = std::from_chars(text.data() + first, end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// The row of the kind the window shows (kept as an int, as the records'
// kind words are read).
const kind::KindRow& RowOf(int code) { return kind::KindRowOf(static_cast<std::uint16_t>(code)); }

}  // namespace

// A row holds a command, its handler and, where present, the method that enables or disables it.
// kCmOpen gets no handler here, only CeOpen, which turns it off.
KV_DEFINE_COMMANDS(TTableWin) = {
    {kCmNextExample, &TTableWin::CmNextExample},
    {kCmTableParams, &TTableWin::CmParams, &TTableWin::CeParams},
    {kCmSectionBack, &TTableWin::CmSectionBack, &TTableWin::CeSectionBack},
    {kCmSectionJump, &TTableWin::CmSectionJump, &TTableWin::CeSectionJump},
    {kCmSectionForward, &TTableWin::CmSectionForward, &TTableWin::CeSectionForward},
    {kCmOpen, nullptr, &TTableWin::CeOpen},
};

TTableWin::TTableWin(TableTextHost& host, int fontSlot)
    : TTextWin(&host.HostFrame(), kTitle, kFileName, "", fontSlot), host_(host) {
  AssignMenu(kMenuName);
  LoadAccelerators(kMenuName);
  NumberFormat().SetFormatKind(kFormatKindTable);
  const TFileMsgWin& frame = host.HostFrame();
  // The decimals start from the host window's format, held to 0..15, and the width follows from
  // them: 4 decimals give a width of 9.
  const int decimals = std::clamp<int>(frame.NumberFormat().Decimals(), 0, kMaxDecimals);
  NumberFormat().SetDecimalsAndWidth(decimals, decimals + kFieldWidthExtra);
  table_.SetMessage(kInitialText);
  // sections_ needs its first entry before the window is set up: SetupWindow calls ShowText, which
  // asks for section 0.
  Paginate();
}

TableFormat TTableWin::Format() const {
  TableFormat f;
  f.decimals = std::clamp<int>(NumberFormat().Decimals(), 0, kMaxDecimals);
  f.width = std::max<int>(NumberFormat().FieldWidth(), 1);
  f.tabs = NumberFormat().UseTabs();
  return f;
}

bool TTableWin::HasStartPoints(int kind) { return RowOf(kind).table == kind::TableForm::StartPoints; }

ExmpRec* TTableWin::CurrentExample() const { return host_.Example(exampleIndex_); }

// With no example at the index the kind becomes 0. A start point is kept only if the kind uses
// them and the list is long enough: of 3 start points, 2 is accepted and 3 becomes -1.
void TTableWin::SetExample(int index, int startPoint) {
  exampleIndex_ = index;
  const ExmpRec* ex = CurrentExample();
  exampleKind_ = ex != nullptr ? ex->kind : 0;
  startPoint_ = -1;
  if (ex != nullptr && HasStartPoints(exampleKind_) && startPoint >= 0 &&
      static_cast<std::size_t>(startPoint) < ex->defList.size())
    startPoint_ = startPoint;
}

void TTableWin::Revalidate() {
  // The inventory may have shrunk or changed since the index was set.
  if (CurrentExample() == nullptr) exampleIndex_ = 0;
  // Looked up again since the index may just have gone back to 0, and even example 0 can be
  // absent. The kind is read anew because another example may now stand at the same index. A start
  // point past the end of the list becomes -1, not the last one, and BuildText then shows the
  // no-table message.
  const ExmpRec* ex = CurrentExample();
  exampleKind_ = ex != nullptr ? ex->kind : 0;
  if (ex == nullptr || !HasStartPoints(exampleKind_) || startPoint_ < 0 ||
      static_cast<std::size_t>(startPoint_) >= ex->defList.size())
    startPoint_ = -1;
}

bool TTableWin::HasNoTable() const {
  if (CurrentExample() == nullptr) return true;
  // For these kinds neither the table form nor the host's dimension counts: there is a table
  // exactly when a start point is selected.
  if (HasStartPoints(exampleKind_)) return startPoint_ < 0;
  // A plane window tables its curves over an interval and its orbital
  // system; a space window its surfaces' grids and its curves.
  const kind::TableForm form = RowOf(exampleKind_).table;
  if (form == kind::TableForm::Bodies) return false;
  if (host_.Dimension() == 2) return form != kind::TableForm::Interval;
  return form != kind::TableForm::Grid && form != kind::TableForm::Space;
}

void TTableWin::BuildText() {
  const TableFormat f = Format();
  ExmpRec* ex = CurrentExample();
  // Past this test ex is not null and, for a kind with start points, startPoint_ is not negative.
  // Its upper bound is Revalidate's work, which is why Rebuild runs that first.
  if (HasNoTable()) {
    table_.SetMessage(platform::LoadString(kStrNoTable));
    return;
  }
  if (HasStartPoints(exampleKind_)) {
    const int index = exampleIndex_;
    TrajectoryWriter writer = [this](TableBuffer& out, int i, const DefRec& start, int width, int decimals) {
      host_.WriteTrajectory(out, i, start, width, decimals);
    };
    table_text::BuildTrajectoryTable(table_, index, *ex, ex->defList[static_cast<std::size_t>(startPoint_)], writer, f);
    return;
  }
  const TFileMsgWin& frame = host_.HostFrame();
  const kind::TableForm form = RowOf(exampleKind_).table;
  if (form == kind::TableForm::Bodies) {
    // Takes the width and decimals of the host window, not f, so this window's own format does not
    // affect this table.
    table_text::BuildBodiesTable(table_, *ex, host_.Bodies(exampleIndex_), frame.NumberFormat().FieldWidth(), frame.NumberFormat().Decimals());
    return;
  }
  if (host_.Dimension() == 2) {
    if (exmp::IsWeb(*ex)) {
      std::vector<long double> terms;
      host_.IterationTerms(exampleIndex_, terms);
      // A negative step count is treated as 0.
      const int count = std::max<int>(exmp::WebSteps(*ex), 0);
      table_text::BuildIterationTable(table_, terms, count, frame.NumberFormat().FieldWidth(), frame.NumberFormat().Decimals(), f);
    } else {
      table_text::BuildCurveTable(table_, *ex, host_.Interpreter(), f);
    }
    return;
  }
  if (form == kind::TableForm::Grid)
    table_text::BuildSurfaceGrid(table_, *ex, f);
  else
    table_text::BuildSpaceCurveTable(table_, *ex, host_.Interpreter(), f);
}

// The order matters: BuildText indexes the start-point list with what Revalidate left, Paginate
// measures the new text, and ShowText and UpdateTitle rely on the new section starts. A rebuild
// always returns to the first section.
void TTableWin::Rebuild() {
  Revalidate();
  BuildText();
  Paginate();
  ShowText();
  UpdateTitle();
  EnableMenuPopup(kSectionPopup, SectionCount() > 1);
  DrawMenuBar();
}

void TTableWin::Paginate() {
  // The first start is entered at once, so even an empty table has one section and SectionCount()
  // is at least 1.
  sections_.assign(1, 0);
  const std::string& text = table_.Text();
  std::size_t start = 0;
  // Looks back from the last character a section may hold for a line end and starts the next
  // section after it: a last '\n' at offset 29,990 puts the next start at 29,991. If this section
  // has no line end, rfind gives npos or one from an earlier section, hence the test against
  // start. The start advances each time, so the loop ends; a remainder of exactly 30,000
  // characters stays whole.
  while (text.size() - start > kSectionLength) {
    const std::size_t lf = text.rfind('\n', start + kSectionLength - 1);
    // A line longer than a section is cut where the section ends.
    const std::size_t next = (lf == std::string::npos || lf < start) ? start + kSectionLength : lf + 1;
    sections_.push_back(next);
    start = next;
  }
  currentSection_ = 0;
}

std::string TTableWin::SectionText(int section) const {
  if (section < 0 || section >= SectionCount()) return {};
  const auto i = static_cast<std::size_t>(section);
  const std::size_t begin = sections_[i];
  // A section runs to the start of the next, the last one to the end of the table. The starts fit
  // only the text that Paginate measured.
  const std::size_t end = i + 1 < sections_.size() ? sections_[i + 1] : table_.Length();
  return table_.Text().substr(begin, end - begin);
}

void TTableWin::ShowText() {
  QPlainTextEdit* editor = Editor();
  // One redraw per change of section.
  if (editor != nullptr) editor->setUpdatesEnabled(false);
  // The inherited ShowText displays what TextBuf() holds, so the section has to be there first.
  TextBuf() = SectionText(currentSection_);
  TTextWin::ShowText();
  if (editor != nullptr) editor->setUpdatesEnabled(true);
}

void TTableWin::UpdateTitle() {
  std::string title = platform::LoadString(kStrTable) + " [";
  if (const ExmpRec* ex = CurrentExample()) {
    title += ExampleTitle(*ex);
    // The method the start's solution was computed by.
    if (RowOf(exampleKind_).startText == kind::StartText::Steps && startPoint_ >= 0) {
      // Indexing is allowed because SetExample and Revalidate turn a start point outside the list
      // into -1. Selectors other than 0 and 1 are shown as Runge-Kutta.
      const int method = ex->defList[static_cast<std::size_t>(startPoint_)].selector;
      title += "; ";
      if (method == kMethodEuler)
        title += "Euler";
      else if (method == kMethodModifiedEuler)
        title += platform::LoadString(kStrModifiedEuler);
      else
        title += "Runge-Kutta";
    }
  }
  title += "]";
  if (SectionCount() > 1) {
    title += " [" + platform::LoadString(kStrSection) + " " + std::to_string(currentSection_ + 1) + "/" +
             std::to_string(SectionCount()) + "]";
  }
  SetTitle(title);
}

void TTableWin::StepToNext() {
  const int count = host_.ExampleCount();
  // After the last example the walk wraps to the first: with 3 examples, index 2 is followed by 0.
  const int next = (exampleIndex_ + 1 < count && exampleIndex_ >= 0) ? exampleIndex_ + 1 : 0;
  const ExmpRec* ex = CurrentExample();
  if (HasStartPoints(exampleKind_) && startPoint_ >= 0) {
    // The start points of an example are visited before the next example: with 3 of them, index 2
    // steps to 3, falls to -1, and SetExample then opens the next example at its first start
    // point.
    ++startPoint_;
    if (ex == nullptr || static_cast<std::size_t>(startPoint_) >= ex->defList.size()) startPoint_ = -1;
  } else {
    startPoint_ = -1;
  }
  if (startPoint_ < 0) SetExample(next, 0);
  Rebuild();
}

bool TTableWin::WriteDocument() {
  // The whole table, not only the section on screen.
  if (!OpenStreamForWrite(Document().FileName())) return false;
  ByteWriter& out = File()->Writer();
  out.Chars(table_.Text());
  // The same closing zero byte as in TTextWin::WriteDocument; ReadDocument ends the text there.
  out.U8(0);
  return CloseStream();
}

// ---------------------------------------------------------------- commands

void TTableWin::CmNextExample() { StepToNext(); }

void TTableWin::ShowSection(int section) {
  // SectionCount() is at least 1, so the upper bound cannot drop below the lower one, which
  // std::clamp requires.
  currentSection_ = std::clamp(section, 0, SectionCount() - 1);
  ShowText();
  UpdateTitle();
}

void TTableWin::CmSectionBack() {
  if (currentSection_ > 0) ShowSection(currentSection_ - 1);
}

void TTableWin::CmSectionForward() {
  if (currentSection_ + 1 < SectionCount()) ShowSection(currentSection_ + 1);
}

void TTableWin::CmSectionJump() {
  const int n = SectionCount();
  if (n < 2) return;
  const std::string prompt = platform::LoadString(kStrSection) + " [1 ... " + std::to_string(n) + "]";
  std::string entry = std::to_string(currentSection_ + 1);
  TInpDlg dialog(this, platform::LoadString(kStrInput), prompt, entry, kJumpBufferSize);
  if (dialog.Execute() != platform::Dialog::kIdOk) return;
  const std::optional<long long> k = ParseWhole(entry);
  // Entries count from 1, sections from 0: entry 3 shows section index 2. Unreadable or
  // out-of-range input, or the section already shown, changes nothing and gives no message.
  if (!k || *k < 1 || *k > n || *k == currentSection_ + 1) return;
  ShowSection(static_cast<int>(*k) - 1);
}

void TTableWin::CmParams() {
  ExmpRec* ex = CurrentExample();
  if (ex == nullptr) return;
  const int d = Format().decimals;
  std::string lowText = FormatLd(ex->tableLow, d + 2, d);
  std::string highText = FormatLd(ex->tableHigh, d + 2, d);
  std::string stepsText = std::to_string(ex->tableSteps);
  TGenDlg dialog(this, kParamsTemplate, kParamsTextLength, &lowText, &highText, &stepsText);
  if (dialog.Execute() != platform::Dialog::kIdOk) return;

  TInterpreter& interp = host_.Interpreter();
  long double low = 0.0L;
  long double high = 0.0L;
  std::uint16_t code = interp.EvalConstant(lowText, low);
  // The high end is evaluated only if the low one succeeded, so the code reported is that of the
  // first failure.
  if (code == 0) code = interp.EvalConstant(highText, high);
  if (code == 0) {
    // A count that does not fit the example's 16-bit field is as inconsistent as one below 1.
    const std::optional<long long> steps = ParseWhole(stepsText);
    const bool stepsOk = steps && *steps >= 1 && *steps <= std::numeric_limits<std::int16_t>::max();
    // The difference is tested too, because two finite ends of opposite sign can lie so far apart
    // that it overflows to infinity. A count of 32767 passes, 32768 does not.
    if (!stepsOk || !std::isfinite(low) || !std::isfinite(high) || !std::isfinite(high - low) ||
        high < low + kSmallestSpan) {
      code = kErrInconsistent;
    } else {
      // Stored only once all three values have passed, so a rejected entry leaves the example as
      // it was.
      ex->tableLow = low;
      ex->tableHigh = high;
      ex->tableSteps = static_cast<std::int16_t>(*steps);
      host_.SetDefaultSteps(static_cast<int>(*steps));
    }
  }
  if (code > 0) {
    host_.HostFrame().MessageById(code);
    return;
  }
  Rebuild();
}

void TTableWin::CeParams(platform::CommandEnabler& ce) {
  // The table's interval and steps: the tables over an interval.
  const kind::TableForm form = RowOf(exampleKind_).table;
  ce.Enable(CurrentExample() != nullptr && (form == kind::TableForm::Interval || form == kind::TableForm::Space));
}

void TTableWin::CeSectionBack(platform::CommandEnabler& ce) { ce.Enable(currentSection_ > 0); }

void TTableWin::CeSectionJump(platform::CommandEnabler& ce) { ce.Enable(SectionCount() > 1); }

void TTableWin::CeSectionForward(platform::CommandEnabler& ce) { ce.Enable(currentSection_ + 1 < SectionCount()); }

void TTableWin::CeOpen(platform::CommandEnabler& ce) { ce.Enable(false); }
