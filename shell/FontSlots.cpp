/*
 * Builds the ten default font slots for a screen resolution and carries a slot to and from the
 * font dialog. The defaults share one base font, which MakeSlot copies and completes with face,
 * height, charset and pitch. For a dialog, FontChoiceOf gives the starting values, FontDialogFlags
 * the options, and ApplyFontChoice puts the answer back into the slot.
 */
#include "shell/FontSlots.h"

using platform::FontChoice;
using platform::FontDialog;
using platform::LogFont;

namespace {

constexpr std::uint8_t kModernFixed = platform::kFamilyModern | platform::kFixedPitch;  // 0x31
constexpr std::uint8_t kVariable = platform::kVariablePitch;                            // 0x02
constexpr std::uint8_t kOutlinePrecision = 8;
constexpr std::uint8_t kStrokePrecision = 2;
constexpr std::uint8_t kDraftQuality = 1;
constexpr int kTenthsPerPoint = 10;

FontSlot MakeSlot(const LogFont& base, const char* face, int points, std::uint8_t charset, std::uint8_t pitchAndFamily,
                  int logPixelsY) {
  FontSlot slot;
  slot.font = base;
  slot.font.SetFaceName(face);
  // A negative height asks for character height rather than cell height: 12 points at 96 dots per
  // inch give -(12 * 96 / 72) = -16.
  slot.font.height = -platform::MulDiv(points, logPixelsY, 72);
  slot.font.charset = charset;
  slot.font.pitchAndFamily = pitchAndFamily;
  slot.pointSize = points;
  return slot;
}

}  // namespace

FontSlots DefaultFontSlots(int logPixelsY) {
  LogFont base;
  base.width = 0;
  base.escapement = 0;
  base.orientation = 0;
  base.weight = platform::kWeightNormal;
  base.outPrecision = kOutlinePrecision;
  base.clipPrecision = kStrokePrecision;
  base.quality = kDraftQuality;

  const FontSlot courier12 = MakeSlot(base, "Courier New", 12, platform::kAnsiCharset, kModernFixed, logPixelsY);
  const FontSlot courier10 = MakeSlot(base, "Courier New", 10, platform::kAnsiCharset, kModernFixed, logPixelsY);
  FontSlots result;
  // Slots 2 and 6 to 9 are not set again below, so they keep this 10-point Courier New.
  result.fill(courier10);
  result[0] = courier12;
  result[1] = MakeSlot(base, "Symbol", 10, platform::kSymbolCharset, kModernFixed, logPixelsY);
  result[3] = MakeSlot(base, "Courier New", 8, platform::kAnsiCharset, kModernFixed, logPixelsY);
  result[4] = MakeSlot(base, "Times", 12, platform::kAnsiCharset, kVariable, logPixelsY);
  result[5] = MakeSlot(base, "Times", 10, platform::kAnsiCharset, kVariable, logPixelsY);
  return result;
}

FontChoice FontChoiceOf(const FontSlot& slot) {
  FontChoice choice;
  choice.font = slot.font;
  choice.pointSizeTenths = slot.pointSize * kTenthsPerPoint;
  choice.color = slot.color;
  return choice;
}

void ApplyFontChoice(FontSlot& slot, const FontChoice& choice) {
  slot.font = choice.font;
  // The division drops any part of a point: 105 tenths give 10, while slot.font keeps the height
  // the dialog gave.
  slot.pointSize = choice.pointSizeTenths / kTenthsPerPoint;
  slot.color = choice.color;
}

unsigned FontDialogFlags(const FontSlot& slot) {
  unsigned flags = FontDialog::kScreenFonts | FontDialog::kPrinterFonts | FontDialog::kInitToLogFont;
  if (slot.effects) flags |= FontDialog::kEffects;
  return flags;
}
