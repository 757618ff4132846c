// Commands of the axes and grid layers: pen widths, axis names and solid
// arrowheads.
#include <algorithm>
#include <string>

#include "canvas/AxesCommands.h"
#include "canvas/TQUIWing.h"
#include "platform/Resources.h"
#include "shell/AskInt.h"
#include "shell/TGenDlg.h"
#include "shell/TInpDlg.h"

namespace {

// Lets the user edit pen widths and axis names in modal dialogs and carries accepted changes into
// the axes and grid layers. A width command copies the layer's current width, AskPenWidth edits
// that copy, and a true result means a valid, different number was entered. Screen changes then
// mark the document modified, drop the base layer and ask for a repaint, while printer widths are
// stored without one.
constexpr int kPenWidthFieldSize = 22;  // twenty characters typed
constexpr int kAxisNameFieldSize = TQUIWing::kAxisNameLength + 1;

// Text that starts with a (signed) digit after blanks.
bool HasLeadingNumber(const std::string& text) {
  // Accepts " -3 mm" but refuses "+" and ".5". A lone sign leaves i at the end of the text, which
  // the bound check below catches before the character is read.
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return false;
  if (text[i] == '+' || text[i] == '-') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

}  // namespace

// Writes field only when returning true. False covers a cancelled dialog, a refused text and an
// unchanged number alike, so callers can skip marking the document modified.
bool TQUIWing::AskPenWidth(std::int16_t& field, int promptId) {
  std::string text = std::to_string(field);
  TInpDlg dialog(this, platform::LoadString(kStrPenWidthCaption), platform::LoadString(promptId), text,
                 kPenWidthFieldSize);
  if (dialog.Execute() != platform::Dialog::kIdOk) return false;
  // Unreadable text and widths no pen can have are refused rather than
  // read as 0 or wrapped to 16 bits.
  if (!HasLeadingNumber(text)) {
    MessageById(kMsgUnreadableNumber);
    return false;
  }
  const std::int32_t value = ParseLeadingInt(text);
  if (value < 0) {
    MessageById(kMsgPositiveValue);
    return false;
  }
  // Must run on the 32-bit value: 65537 cast to 16 bits first would become 1 and pass.
  if (value > kMaxPenWidth) {
    MessageById(kMsgOutOfRange);
    return false;
  }
  if (value == field) return false;
  field = static_cast<std::int16_t>(value);
  return true;
}

void TQUIWing::CmAxesScreenWidth() {
  std::int16_t width = axes_.PenWidth();
  if (!AskPenWidth(width, kStrScreenWidthPrompt)) return;
  axes_.SetPenWidth(width);
  Document().SetModified(true);
  // Hidden axes need no repaint, but their new width is already stored and the document marked.
  if (!Axes().Shown()) return;
  ClearHeldFlag(0);
  Layers().SetBaseValid(false);
  Invalidate(false);
}

void TQUIWing::CmAxesPrinterWidth() {
  std::int16_t width = axes_.PrintWidth();
  if (AskPenWidth(width, kStrPrintWidthPrompt)) Document().SetModified(true);
  // AskPenWidth lets 0 through, so a typed 0 is stored here as 1.
  axes_.SetPrintWidth(std::max<std::int16_t>(width, 1));
}

void TQUIWing::CmGridScreenWidth() {
  std::int16_t width = grid_.PenWidth();
  if (!AskPenWidth(width, kStrScreenWidthPrompt)) return;
  grid_.SetPenWidth(width);
  Document().SetModified(true);
  ClearHeldFlag(0);
  Layers().SetBaseValid(false);
  Invalidate(false);
}

void TQUIWing::CmGridPrinterWidth() {
  std::int16_t width = grid_.PrintWidth();
  if (AskPenWidth(width, kStrPrintWidthPrompt)) Document().SetModified(true);
  grid_.SetPrintWidth(std::max<std::int16_t>(width, 1));
}

void TQUIWing::CmAxisLabels() {
  std::string names[3] = {Axes().Name(0), Axes().Name(1), Axes().Name(2)};
  TGenDlg dialog(this, kAxisNamesTemplate, kAxisNameFieldSize, &names[0], &names[1], &names[2]);
  if (dialog.Execute() != platform::Dialog::kIdOk) return;
  bool changed = false;
  for (int k = 0; k < 3; ++k) {
    // The stored fields hold 19 characters and their terminating zero.
    names[k].resize(std::min<std::size_t>(names[k].size(), kAxisNameLength));
    // Compares after the cut and before SetName, so a name that differs from the stored one only
    // past its 19th character counts as no change.
    changed = changed || names[k] != Axes().Name(k);
    Axes().SetName(k, names[k]);
  }
  if (!changed) return;
  Document().SetModified(true);
  ClearHeldFlag(0);
  Layers().SetBaseValid(false);
  Invalidate(false);
}

void TQUIWing::ToggleSolidArrows() {
  Axes().SetSolidArrows(!Axes().SolidArrows());
  UpdateMenuChecks(false);
  Document().SetModified(true);
  Layers().SetBaseValid(false);
  Invalidate(false);
}
