/*
 * Lets the user set or switch off the parameter sweep of one example record. SetupWindow fills the
 * controls from the record, and Store checks them and writes them back together. The record packs
 * two things into signed and numbered fields: the sign of sweepSteps holds the watch box, and
 * sweepSlot holds the letter counted from 1. Both directions must use the same coding.
 */
#include "plot/TFamDlg.h"

#include <cctype>
#include <string>

#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/TPlotWin.h"

namespace {

constexpr std::uint16_t kMsgNotUnderstood = 1;  // "no entiendo"
constexpr std::uint16_t kMsgInconsistent = 6;   // "datos inconsistentes"
constexpr std::uint16_t kMsgOutOfLimits = 17;   // "fuera de límites"
constexpr int kLastLetterSlot = 17;             // A..Q

}  // namespace

TFamDlg::TFamDlg(TPlotWin& window, std::int16_t index)
    : TDlg(&window, kFamilyDialogTemplate), win_(window), index_(index) {}

void TFamDlg::SetupWindow() {
  TDlg::SetupWindow();
  const ExmpRec& r = win_.Example(index_);
  SetCaption(platform::LoadString(kTitleString) + " [" + r.text[TextX] + "]");
  for (int id : {kIdMin, kIdMax, kIdSteps, kIdLetter, kIdDelay}) SetTextLimit(id, kFieldLimit);
  // Slot 3 gives 96 + 3 = 99, the letter c; Store turns it back with 67 - 64 = 3 from the capital.
  SetText(kIdLetter, std::string(1, static_cast<char>(96 + r.sweepSlot)));
  SetText(kIdMin, win_.FormatNumber(r.sweepFrom));
  SetText(kIdMax, win_.FormatNumber(r.sweepTo));
  // The sign belongs to the watch box, so -20 shows as 20 with the box checked.
  SetText(kIdSteps, std::to_string(std::abs(static_cast<int>(r.sweepSteps))));
  SetText(kIdDelay, std::to_string(exmp::FamilyDelay(r)));
  SetCheck(kIdWatch, r.sweepSteps < 0 ? 1 : 0);
}

bool TFamDlg::Store() {
  auto field = [this](int id) {
    std::string text = GetText(id);
    if (text.size() > static_cast<std::size_t>(kFieldLimit)) text.resize(kFieldLimit);
    return text;
  };
  std::uint16_t code = 0;
  long double first = 0;
  long double last = 0;
  // Equal ends pass. Later tests overwrite code, so a reversed range together with a bad delay
  // reports only the limits message.
  if (win_.EvalConstant(field(kIdMin), first) != 0 || win_.EvalConstant(field(kIdMax), last) != 0) {
    code = kMsgNotUnderstood;
  } else if (last < first) {
    code = kMsgInconsistent;
  }
  std::int16_t delay = 0;
  if (win_.Interp().EvalShortInRange(field(kIdDelay), 0, kMaxDelay, delay) != 0) code = kMsgOutOfLimits;
  std::int16_t steps = 0;
  if (win_.Interp().EvalShortInRange(field(kIdSteps), 0, kMaxSteps, steps) != 0) code = kMsgOutOfLimits;
  const std::string letter = field(kIdLetter);
  const int c = letter.empty() ? 0 : std::toupper(static_cast<unsigned char>(letter[0]));
  if (c < 'A' || c > 'A' + kLastLetterSlot - 1) code = kMsgOutOfLimits;
  if (code != 0) {
    win_.MessageById(code);
    return false;
  }
  // Fetched for writing only after every test has passed, which keeps a refused entry from
  // changing half the record.
  ExmpRec& r = win_.Example(index_);
  r.sweepOn = 1;
  r.sweepFrom = first;
  r.sweepTo = last;
  r.sweepSteps = GetCheck(kIdWatch) != 0 ? static_cast<std::int16_t>(-steps) : steps;
  r.sweepSlot = static_cast<std::int16_t>(c - 64);
  exmp::FamilyDelay(r) = delay;
  return true;
}

void TFamDlg::Command(int id) {
  if (id == kIdDefine) {
    if (Store()) EndDialog(kIdOk);
  } else if (id == kIdUndefine) {
    // Ends with the same result as a stored family, so the caller cannot tell the two apart by it.
    win_.Example(index_).sweepOn = 0;
    EndDialog(kIdOk);
  }
}
