/*
 * Tests the default font slots and the conversions between a slot and the font dialog.
 * DefaultFontSlots builds the slots for a screen resolution, FontChoiceOf turns a slot into the
 * dialog's starting choice, ApplyFontChoice stores the answer and FontDialogFlags derives the
 * dialog's options from the slot. A slot holds whole points, the dialog tenths of a point.
 */
#include <gtest/gtest.h>

#include "shell/FontSlots.h"

using platform::FontChoice;
using platform::FontDialog;

TEST(FontSlots, DefaultsAt96Dpi) {
  // A height is minus points * dpi / 72, rounded to the nearest: 12 points give 16, 10 give 13.33
  // and so 13, 8 give 10.67 and so 11. Cutting off the fraction would break the 8-point slot.
  const FontSlots s = DefaultFontSlots(96);
  struct Want {
    const char* face;
    int points;
    int32_t height;
    uint8_t charset;
    uint8_t pitch;
  } want[] = {{"Courier New", 12, -16, 0, 0x31}, {"Symbol", 10, -13, 2, 0x31},      {"Courier New", 10, -13, 0, 0x31},
              {"Courier New", 8, -11, 0, 0x31},  {"Times", 12, -16, 0, 0x02},       {"Times", 10, -13, 0, 0x02},
              {"Courier New", 10, -13, 0, 0x31}, {"Courier New", 10, -13, 0, 0x31}, {"Courier New", 10, -13, 0, 0x31},
              {"Courier New", 10, -13, 0, 0x31}};
  for (int i = 0; i < kFontSlotCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s[i].font.FaceName(), want[i].face);
    EXPECT_EQ(s[i].pointSize, want[i].points);
    EXPECT_EQ(s[i].font.height, want[i].height);
    EXPECT_EQ(s[i].font.charset, want[i].charset);
    EXPECT_EQ(s[i].font.pitchAndFamily, want[i].pitch);
    EXPECT_EQ(s[i].font.weight, 400);
    EXPECT_EQ(s[i].font.outPrecision, 8);
    EXPECT_EQ(s[i].font.clipPrecision, 2);
    EXPECT_EQ(s[i].font.quality, 1);
    EXPECT_EQ(s[i].font.italic + s[i].font.underline + s[i].font.strikeOut, 0);
    EXPECT_EQ(s[i].color, 0u);
    EXPECT_EQ(s[i].effects, 0);
    EXPECT_EQ(s[i].titleId, 63);
  }
  // Heights follow the screen's dots per inch.
  EXPECT_EQ(DefaultFontSlots(120)[0].font.height, -20);
}

TEST(FontSlots, ToTheDialogAndBack) {
  FontSlot slot = DefaultFontSlots(96)[2];
  slot.color = 0x0000FF;
  const FontChoice start = FontChoiceOf(slot);
  EXPECT_EQ(start.font, slot.font);
  EXPECT_EQ(start.pointSizeTenths, 100);
  EXPECT_EQ(start.color, 0x0000FFu);

  FontChoice chosen = start;
  chosen.font.SetFaceName("Times");
  chosen.font.height = -14;
  chosen.font.italic = 1;
  chosen.pointSizeTenths = 105;  // 10.5 points are stored as 10
  chosen.color = 0x00FF00;
  // The height is taken as the dialog gave it, not worked out again from the points: -14 stays,
  // although 10 points at 96 dpi would give -13.
  ApplyFontChoice(slot, chosen);
  EXPECT_EQ(slot.font, chosen.font);
  EXPECT_EQ(slot.pointSize, 10);
  EXPECT_EQ(slot.color, 0x00FF00u);
  EXPECT_EQ(slot.titleId, 63);  // not the dialog's to change
}

TEST(FontSlots, DialogOffersEffectsOnlyWhenTheSlotAsks) {
  FontSlot slot;
  EXPECT_EQ(FontDialogFlags(slot), 0x43u);
  // The effects setting adds a single bit: 0x43 + 0x100 = 0x143.
  slot.effects = 1;
  EXPECT_EQ(FontDialogFlags(slot), 0x143u);
  (void)FontDialog::kEffects;
}
