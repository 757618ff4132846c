// The font layer of every document window: ten font slots with their point
// sizes, colours and effects, the font dialog for a slot, and the
// number-format command that opens TFWDlg.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "shell/FontSlots.h"
#include "shell/TFileMsgWin.h"

inline constexpr int kCmDecimals = 105;
// The format kind of the table window: decimals, field width and the tab choice.
inline constexpr std::int32_t kFormatKindTable = 19;

class TFontWin : public TFileMsgWin {
  KV_DECLARE_COMMANDS(TFontWin, TFileMsgWin);

 public:
  TFontWin(platform::Window* parent, const std::string& title);

  // ---- operations the derived levels override
  // A font slot changed (plot windows repaint by code).
  virtual void Repaint(int /*code*/) {}
  // The font dialog for slot i; true when the user confirmed.
  bool ChooseFont(int slot);
  // The number format changed (the table window rebuilds its text).
  virtual void FormatChanged() {}

  // Builds the ten default slots for the screen's dots per inch.
  void CreateFonts();
  // The template of the number-format dialog for this window's format kind.
  std::string NumberFormatTemplate() const;
  // The screen's vertical dots per inch, which the font heights follow.
  static int ScreenLogPixelsY();

  // ---- state
  FontSlots& Fonts() { return fonts_; }
  const FontSlots& Fonts() const { return fonts_; }
  // The slot the text windows of a plot window use.
  std::int32_t TextWindowFontSlot() const { return textWindowFontSlot_; }
  // Whether a font change marks the document changed.
  bool FontChangeMarksDocument() const { return fontChangeMarksDocument_; }
  void SetFontChangeMarksDocument(bool marks) { fontChangeMarksDocument_ = marks; }

  // The fonts are kept while they are scaled for a printer or a metafile:
  // KeepFonts notes them, RestoreFonts puts them back (once).
  void KeepFonts();
  void RestoreFonts();
  bool KeepsFonts() const { return savedFonts_.has_value(); }

 protected:
  void SetupWindow() override;

  void CmDecimals();

 private:
  FontSlots fonts_;
  std::int32_t textWindowFontSlot_ = kTextWindowFontSlot;
  bool fontChangeMarksDocument_ = true;
  std::optional<std::array<platform::LogFont, kFontSlotCount>> savedFonts_;
};
