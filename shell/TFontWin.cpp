/*
 * Fills the font slots from the screen resolution, lets the user change one slot at a time and
 * runs the number-format dialog. A confirmed change updates the slot, then the document's modified
 * mark, and then calls a virtual hook so derived windows can redraw. Fonts can also be set aside
 * and put back around temporary scaling.
 */
#include "shell/TFontWin.h"

#include "platform/DcTypes.h"
#include "platform/FontDialog.h"
#include "platform/Resources.h"
#include "shell/TFWDlg.h"

#include <QMainWindow>

namespace {

constexpr std::size_t kFontTitleLimit = 254;
constexpr const char* kTemplateDecimals = "DP";
constexpr const char* kTemplateTable = "FWDPTAB";

}  // namespace

KV_DEFINE_COMMANDS(TFontWin) = {
    {kCmDecimals, &TFontWin::CmDecimals},
};

TFontWin::TFontWin(platform::Window* parent, const std::string& title) : TFileMsgWin(parent, title) {
  // Slots are rebuilt from the screen at setup; until then they hold the
  // same defaults so nothing reads an empty font.
  Fonts() = DefaultFontSlots(ScreenLogPixelsY());
}

int TFontWin::ScreenLogPixelsY() { return platform::ScreenCaps().logPixelsY; }

void TFontWin::SetupWindow() {
  TFileMsgWin::SetupWindow();
  CreateFonts();
}

void TFontWin::CreateFonts() {
  const FontSlots defaults = DefaultFontSlots(ScreenLogPixelsY());
  for (int i = 0; i < kFontSlotCount; ++i) {
    // The dialog titles are the subclasses' choice; keep them.
    const std::int32_t titleId = Fonts()[i].titleId;
    Fonts()[i] = defaults[i];
    Fonts()[i].titleId = titleId;
  }
}

bool TFontWin::ChooseFont(int slot) {
  // A slot index outside the array is refused before any access.
  if (slot < 0 || slot >= kFontSlotCount) return false;
  FontSlot& s = Fonts()[slot];
  std::string title = platform::LoadString(s.titleId);
  if (title.size() > kFontTitleLimit) title.resize(kFontTitleLimit);
  const auto choice =
      platform::FontDialog::Run(Widget(), title, FontChoiceOf(s), FontDialogFlags(s), ScreenLogPixelsY());
  // An empty result means nothing was chosen; slot and document stay untouched.
  if (!choice) return false;
  ApplyFontChoice(s, *choice);
  // The OR keeps a document that is already modified marked, even when font changes do not count.
  Document().SetModified(Document().Modified() || FontChangeMarksDocument());
  Repaint(slot);
  return true;
}

std::string TFontWin::NumberFormatTemplate() const {
  return NumberFormat().FormatKind() == kFormatKindTable ? kTemplateTable : kTemplateDecimals;
}

void TFontWin::CmDecimals() {
  TFWDlg dialog(this, NumberFormatTemplate());
  if (dialog.Execute() == platform::Dialog::kIdOk) FormatChanged();
}

// Only the font descriptions are saved, not colours or titles. A second call before RestoreFonts
// replaces the first copy.
void TFontWin::KeepFonts() {
  std::array<platform::LogFont, kFontSlotCount> saved;
  for (int i = 0; i < kFontSlotCount; ++i) saved[i] = fonts_[i].font;
  savedFonts_ = saved;
}

void TFontWin::RestoreFonts() {
  if (!savedFonts_) return;
  for (int i = 0; i < kFontSlotCount; ++i) fonts_[i].font = (*savedFonts_)[i];
  // Dropping the copy makes a further RestoreFonts do nothing.
  savedFonts_.reset();
}
