// The ten font slots of a document window: a LogFont each, with its point
// size, text colour, whether the font dialog offers effects, and the string
// id of that dialog's title.
#pragma once

#include <array>
#include <cstdint>

#include "platform/DcTypes.h"
#include "platform/FontDialog.h"
#include "platform/LogFont.h"

inline constexpr int kFontSlotCount = 10;
inline constexpr int kCaptionFontSlot = 2;        // captions and labels of a plot window
inline constexpr int kTextWindowFontSlot = 4;     // text windows of a plot window use it
inline constexpr std::int32_t kFontTitleId = 63;  // "ventana de texto"

struct FontSlot {
  platform::LogFont font;
  std::int32_t pointSize = 0;
  platform::ColorRef color = 0;
  std::uint8_t effects = 0;
  std::int32_t titleId = kFontTitleId;

  bool operator==(const FontSlot&) const = default;
};

using FontSlots = std::array<FontSlot, kFontSlotCount>;

// The slots a window starts with, heights for a screen of logPixelsY dots
// per inch: Courier New 12/8/10, Symbol 10, Times 12 and 10.
FontSlots DefaultFontSlots(int logPixelsY);

// What the font dialog starts from: the slot's font, its size in tenths of a
// point and its colour.
platform::FontChoice FontChoiceOf(const FontSlot& slot);
// Stores the dialog's answer: the font, whole points (tenths / 10, cut) and
// the colour.
void ApplyFontChoice(FontSlot& slot, const platform::FontChoice& choice);
// The dialog's option bits for a slot: screen and printer fonts, start from
// the given font, and effects when the slot asks for them.
unsigned FontDialogFlags(const FontSlot& slot);
