/*
 * Edits a text note, or an evaluated text when entries are given, directly in the caller's record.
 * Setup copies the record into the controls; closing reads them back, anchor first, then angle,
 * hyphen code and entries, and stops at the first one refused, leaving the dialog open. Values
 * read before a refusal are already in the note, so the record is complete only once closing
 * succeeds. The window supplies the anchor list, evaluates the angle and checks the entries.
 */
#include "canvas/TTextDlg.h"

#include <algorithm>
#include <cstdlib>

#include "canvas/TQUIWint.h"
#include "math/NumberFormat.h"
#include "math/Random.h"
#include "platform/FontDialog.h"

#include <QDialog>

namespace {

// Serves both angles and point sizes, which the font record and the font dialog count in tenths:
// 45 degrees are 450, 12 points 120.
constexpr int kTenths = 10;
constexpr int kFullTurn = 3600;
constexpr int kMaxCharCode = TextDlgRec::kMaxCharCode + 1;
constexpr int kFlagIds = TextDlgRec::kFlagCount;
constexpr int kLines = TextDlgRec::kLineCount;
constexpr std::size_t kEntryLimit = 254;  // characters read from each entry
constexpr long kMaxDecimals = TextDlgRec::kMaxDecimals;
constexpr std::size_t kNameString = 3;

// The leading integer of a text (0 when there is none).
long LeadingInteger(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

}  // namespace

// The window, note and entries are not copied, so they must outlive the dialog. Null `entries`
// means a plain note.
TTextDlg::TTextDlg(TQUIWint* window, std::string templateName, TextRec& note, TextDlgRec* entries)
    : TDlg(window, std::move(templateName), &window->TextDialogPosition()),
      window_(window),
      note_(note),
      entries_(entries) {}

void TTextDlg::SetupWindow() {
  TDlg::SetupWindow();
  SetTextLimit(kIdText, kTextLimit);
  SetText(kIdText, note_.text);
  SetText(kIdHyphenCode, std::to_string(kDefaultHyphenCode));
  SetText(kIdAngle, std::to_string(RoundToInt(note_.font.escapement / static_cast<long double>(kTenths))));
  SetCheck(kIdHyphen, 0);
  SetCheck(kIdOpaque, note_.transparent == 0 ? 1 : 0);
  const int radio = note_.anchor >= 0 ? kIdOther : (note_.anchor < kAnchorFixed ? kIdFrame : kIdFigure);
  SetCheck(radio, 1);
  if (window_->AnchorItemsAvailable()) {
    window_->FillAnchorList(*this, kIdAnchorList, note_.anchor);
  } else {
    EnableControl(kIdAnchorList, false);
    EnableControl(kIdOther, false);
  }
  // For an evaluated text the first line comes from the entries and replaces the note's text set
  // above, which ReadEntries makes a mere "X".
  if (entries_ != nullptr) {
    SetText(kIdText, entries_->strings[0]);
    SetText(kIdLine2, entries_->strings[1]);
    SetText(kIdLine3, entries_->strings[2]);
    SetText(kIdName, entries_->strings[kNameString]);
    for (int i = 0; i < kLines; ++i)
      SetText(kIdDecimals1 + i, std::to_string(entries_->decimals[static_cast<std::size_t>(i)]));
    for (int i = 0; i < kFlagIds; ++i) SetCheck(kIdFlag1 + i, entries_->flags[static_cast<std::size_t>(i)] ? 1 : 0);
  }
  // A note opened near the last one does not hide it completely.
  const DlgPosition& at = window_->TextDialogPosition();
  if (at.x >= 0 && at.y >= 0) SetPosition(at.x, at.y + kPositionStep * (NextRandom() % kPositionSteps));
}

// Fails only when the list option is ticked without a chosen row; the anchor is then unchanged and
// CanClose keeps the dialog open.
bool TTextDlg::ReadAnchor() {
  if (GetCheck(kIdFigure)) {
    note_.anchor = kAnchorFixed;
  } else if (GetCheck(kIdFrame)) {
    note_.anchor = kAnchorFrame;
  } else if (GetCheck(kIdOther)) {
    const std::optional<std::int16_t> item = window_->ChosenAnchorItem(*this, kIdAnchorList);
    if (!item) return false;
    note_.anchor = *item;
  }
  return true;
}

// Reads the controls afresh, so a '-' in an expression is still a minus sign even when CanClose
// has replaced it in the note's text.
int TTextDlg::ReadEntries(bool& leaveEmpty) {
  auto cut = [](std::string s) {
    if (s.size() > kEntryLimit) s.resize(kEntryLimit);
    return s;
  };
  TextDlgRec& e = *entries_;
  e.strings[0] = cut(GetText(kIdText));
  e.strings[1] = cut(GetText(kIdLine2));
  e.strings[2] = cut(GetText(kIdLine3));
  e.strings[kNameString] = cut(GetText(kIdName));
  for (int i = 0; i < kFlagIds; ++i) e.flags[static_cast<std::size_t>(i)] = GetCheck(kIdFlag1 + i) ? 1 : 0;
  e.evaluatedCount = e.CountEvaluated();
  for (int i = 0; i < kLines; ++i) {
    // Decimals of a line that is not an expression are neither checked nor stored; the earlier
    // number stays.
    if (!e.flags[static_cast<std::size_t>(i)]) continue;
    const long decimals = LeadingInteger(GetText(kIdDecimals1 + i));
    if (decimals < 0 || decimals > kMaxDecimals) return kMsgOutOfRange;
    e.decimals[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(decimals);
  }
  const std::int16_t verdict = window_->StoreDialogEntries(e, note_.memoIndex, true);
  if (verdict > 0) return verdict;
  leaveEmpty = verdict < 0;
  if (!leaveEmpty) note_.text = "X";
  return 0;
}

bool TTextDlg::CanClose() {
  std::string text = GetText(kIdText);
  if (text.size() > static_cast<std::size_t>(kTextLimit)) text.resize(kTextLimit);
  if (!ReadAnchor()) return false;

  long double degrees = 0;
  if (const std::uint16_t code = window_->EvalConstant(GetText(kIdAngle), degrees); code != 0) {
    window_->MessageById(code);
    return false;
  }
  long code = 0;
  if (GetCheck(kIdHyphen)) {
    std::string digits = GetText(kIdHyphenCode);
    if (digits.size() > static_cast<std::size_t>(kCodeLimit)) digits.resize(kCodeLimit);
    code = LeadingInteger(digits);
    // Works on the local copy of the text: code 150 turns each '-' into byte 150, while 0, the
    // result when no digits are typed, leaves the hyphens.
    if (code > 0 && code < kMaxCharCode) std::replace(text.begin(), text.end(), '-', static_cast<char>(code));
  }
  note_.text = text;
  note_.transparent = GetCheck(kIdOpaque) ? 0 : 1;

  if (entries_ != nullptr) {
    if (code > 0) entries_->substituteChar = static_cast<std::int32_t>(code);
    bool leaveEmpty = false;
    if (const int error = ReadEntries(leaveEmpty); error != 0) {
      window_->MessageById(error);
      return false;
    }
    if (leaveEmpty) {
      note_.text.clear();
      return true;
    }
  }
  note_.visible = 1;
  // Rounds to whole degrees before scaling, then drops full turns: 450.3 gives 450, then 4500
  // tenths and finally 900. The remainder keeps its sign, so -90 stays -900.
  const std::int32_t tenths = RoundToInt(degrees) * kTenths;
  note_.font.escapement = tenths % kFullTurn;
  return TDlg::CanClose();
}

// The choice goes into the note at once, without waiting for OK, so the document is marked
// modified here. CanClose later writes the font's angle again from the angle field.
void TTextDlg::ChooseNoteFont() {
  platform::FontChoice initial;
  initial.font = note_.font;
  initial.pointSizeTenths = note_.pointSize * kTenths;
  initial.color = note_.colour;
  const unsigned flags = platform::FontDialog::kScreenFonts | platform::FontDialog::kPrinterFonts |
                         platform::FontDialog::kInitToLogFont | platform::FontDialog::kEffects;
  const std::optional<platform::FontChoice> chosen =
      platform::FontDialog::Run(Widget(), "fuente", initial, flags, TFontWin::ScreenLogPixelsY());
  if (!chosen) return;
  note_.font = chosen->font;
  note_.pointSize = static_cast<std::int16_t>(chosen->pointSizeTenths / kTenths);
  note_.colour = chosen->color;
  window_->Document().SetModified(true);
}

void TTextDlg::Command(int id) {
  if (id == kIdFont) {
    ChooseNoteFont();
  } else if (id == kIdClear) {
    SetCheck(kIdOther, 0);
    SetText(kIdText, "");
    for (int i = 0; i < kFlagIds; ++i) SetCheck(kIdFlag1 + i, 0);
    // Emptied in place before the dialog ends with the OK id, so the caller finds a note without
    // text.
    note_.text.clear();
    EndDialog(kIdOk);
  }
}
