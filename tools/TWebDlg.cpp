/*
 * Carries a curve's cobweb settings from its record into the dialog's controls and back.
 * SetupWindow fills the controls, and the define command has ReadFields check and store them
 * before the dialog closes. The colour takes its own path: the colour window writes into
 * ColourChoice, and ReadFields copies that to the record only once ColourChanged is set.
 */
#include "tools/TWebDlg.h"

#include <cstdlib>
#include <string>

#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TPlotWin.h"
#include "shell/TColWin.h"

namespace {

constexpr int kTitleString = 150;   // "red"
constexpr int kColourString = 151;  // "color cubierta"

}  // namespace

TWebDlg::TWebDlg(TPlotWin& window, std::int16_t record, std::int16_t& colourChoice)
    : TDlg(&window, "WEB"), Plot(window), Record(record), ColourChoice(colourChoice) {}

void TWebDlg::SetupWindow() {
  TDlg::SetupWindow();
  ExmpRec& r = Plot.Example(Record);
  const ExplicitFields web(r);
  SetCaption(platform::LoadString(kTitleString) + " [" + r.text[TextY] + "]");
  SetText(kStartEdit, Plot.FormatNumber(web.SeedValue()));
  // The sign of the seed letter tells the two kinds of start apart: 3 is the parameter C, while -3
  // is a constant with C still selected in the combo.
  const bool constant = web.SeedLetter() < 1;
  SetCheck(kConstantRadio, constant ? 1 : 0);
  SetCheck(kParameterRadio, constant ? 0 : 1);
  SetText(kStepsEdit, std::to_string(exmp::WebSteps(r)));
  SetText(kArrowEdit, std::to_string(web.WebArrowSetting() + kArrowBase));
  ColourChoice = static_cast<std::int16_t>(web.WebColour());
  if (Plot.ColorWindowOpen() && Plot.ColorWin() != nullptr) Plot.ColorWin()->Open(kColourString, &ColourChoice, 0);
  SetCheck(kArrowsBox, web.WebArrows() != 0 ? 1 : 0);
  SetCheck(kFromAxisBox, web.WebFromAxis() != 0 ? 1 : 0);
  ComboClear(kLetterCombo);
  for (int k = 0; k < kLetters; ++k) ComboAdd(kLetterCombo, std::string(1, static_cast<char>('A' + k)));
  const int letter = std::abs(web.SeedLetter());
  ComboSetSelIndex(kLetterCombo, letter >= 1 && letter <= kLetters ? letter - 1 : -1);
}

std::uint16_t TWebDlg::ReadFields() {
  ExmpRec& r = Plot.Example(Record);
  const ExplicitFields web(r);
  long double start = web.SeedValue();
  // No selection (-1) becomes 0, A becomes 1 and W 23, the numbering the record uses.
  int n = ComboSelIndex(kLetterCombo) + 1;
  if (GetCheck(kParameterRadio) == 0) {
    std::string text = GetText(kStartEdit);
    if (text.size() > kStartLimit) text.resize(kStartLimit);
    if (Plot.EvalConstant(text, start) != 0) return 1;
    // A constant start is always stored negative, with or without a letter,
    // so the typed value is the one drawn.
    n = n < 1 ? -1 : -n;
  } else if (n < 1) {
    return kNoLetter;
  }
  // Both numbers go into locals, as `start` does, because the record may be written only after the
  // last check has passed.
  std::int16_t steps = 0, arrow = 0;
  if (Plot.Interp().EvalShortInRange(GetText(kStepsEdit), 0, kMaxSteps, steps) != 0) return 17;
  if (Plot.Interp().EvalShortInRange(GetText(kArrowEdit), 1, kMaxArrow, arrow) != 0) return 17;
  web.SeedValue() = start;
  web.SeedLetter() = static_cast<std::int16_t>(n);
  exmp::WebSteps(r) = steps;
  // Stored relative to kArrowBase: a typed 12 is kept as 2, and a stored 0 shows as 10.
  web.WebArrowSetting() = static_cast<std::int16_t>(arrow - kArrowBase);
  web.WebArrows() = GetCheck(kArrowsBox) != 0 ? 1 : 0;
  web.WebFromAxis() = GetCheck(kFromAxisBox) != 0 ? 1 : 0;
  if (ColourChanged) web.WebColour() = static_cast<std::uint16_t>(ColourChoice);
  web.Web() = 1;
  return 0;
}

void TWebDlg::Command(int id) {
  switch (id) {
    case kCmDefine:
      if (const std::uint16_t code = ReadFields(); code != 0) {
        // The dialog stays open after the message, so the entries can be corrected.
        Plot.MessageById(code);
        return;
      }
      if (ColourChanged) Plot.HideColorWindow();
      EndDialog(kResultDone);
      break;
    case kCmUndefine:
      // Only the flag is cleared; the start, steps and arrow settings stay in the record and show
      // again when the dialog is next opened.
      ExplicitFields(Plot.Example(Record)).Web() = 0;
      EndDialog(kResultDone);
      break;
    case kCmColour:
      ColourChanged = true;
      if (Plot.ColorWin() != nullptr) Plot.ColorWin()->Open(kColourString, &ColourChoice, 0);
      break;
    default: break;
  }
}
