/*
 * Exercises the colour table's reads, writes, defaults, greys and text form. The table holds
 * entries 0 to 60: reading any other index gives entry 0, and writing one changes nothing. Greys
 * are computed from the entry's current colour, so SetEntry and Reset both show up in GreyLevel.
 */
#include <gtest/gtest.h>

#include "shell/ColorTable.h"

using platform::Rgb;

TEST(ColourTable, OnlyIndices1To60AreValidEverythingElseGivesEntry0) {
  ColorTable t;
  // Entry 0 gets a colour of its own so that a fallback cannot be mistaken for the default black.
  // Entries 1 and 4 are not set and must still show their defaults.
  t.SetEntry(0, Rgb(1, 2, 3));
  t.SetEntry(60, Rgb(7, 8, 9));
  struct Case {
    int index;
    platform::ColorRef want;
  } cases[] = {{0, Rgb(1, 2, 3)},    {61, Rgb(1, 2, 3)}, {-3, Rgb(1, 2, 3)},      {-32768, Rgb(1, 2, 3)},
               {1000, Rgb(1, 2, 3)}, {60, Rgb(7, 8, 9)}, {1, Rgb(255, 255, 255)}, {4, Rgb(255, 0, 0)}};
  for (const Case& c : cases) EXPECT_EQ(t.Get(c.index), c.want) << c.index;
}

TEST(ColourTable, DefaultsMatchTheTableAtItsCorners) {
  const auto& d = ColorTable::Defaults();
  EXPECT_EQ(d[0], Rgb(0, 0, 0));
  EXPECT_EQ(d[19], Rgb(192, 192, 192));
  EXPECT_EQ(d[24], Rgb(191, 0, 63));
  EXPECT_EQ(d[47], Rgb(241, 222, 191));
  EXPECT_EQ(d[52], Rgb(200, 112, 0));
  EXPECT_EQ(d[60], Rgb(20, 100, 20));
  EXPECT_EQ(ColorTable().All(), d);
}

TEST(ColourTable, GreyEquivalents) {
  ColorTable t;
  EXPECT_EQ(t.GreyLevel(0), 0);
  EXPECT_EQ(t.GreyLevel(1), 255);
  EXPECT_EQ(t.GreyLevel(4), 202);  // 76.5 * 0.29412 + 180 = 202.5, cut
  EXPECT_EQ(t.Grey(4), Rgb(202, 202, 202));
  // Luminance 0 to 255 lands in 180 to 255: white gives 255 * 0.29412 + 180 = 255.0006, cut to
  // 255.
  for (int i = 2; i <= 60; ++i) {
    EXPECT_GE(t.GreyLevel(i), 180) << i;
    EXPECT_LE(t.GreyLevel(i), 255) << i;
  }
  // Out-of-range indices fall back to entry 0 instead of reading outside.
  EXPECT_EQ(t.Grey(-1), Rgb(0, 0, 0));
  EXPECT_EQ(t.Grey(61), Rgb(0, 0, 0));
  // A changed entry changes its grey; black entry 2 prints at the floor.
  t.SetEntry(2, Rgb(0, 0, 0));
  EXPECT_EQ(t.GreyLevel(2), 180);
  t.Reset();
  EXPECT_EQ(t.GreyLevel(2), GreyLevelOf(2, Rgb(255, 0, 255)));
}

TEST(ColourTable, LuminanceAndHexText) {
  EXPECT_NEAR(static_cast<double>(Luminance(Rgb(255, 0, 0))), 76.5, 1e-12);
  EXPECT_NEAR(static_cast<double>(Luminance(Rgb(255, 255, 255))), 255.0, 1e-12);
  EXPECT_EQ(ColorToHex(Rgb(5, 255, 0)), "#05ff00");
  EXPECT_EQ(ColorToHex(Rgb(0, 0, 0)), "#000000");
  // The low byte is red, so 0x13 comes first in the text.
  EXPECT_EQ(ColorToHex(0x01000013), "#130000");  // the flag byte is not a colour
}

TEST(ColourTable, SettingEntriesOutsideTheTableIsIgnored) {
  ColorTable t;
  t.SetEntry(61, Rgb(1, 1, 1));
  t.SetEntry(-1, Rgb(1, 1, 1));
  // Comparing whole tables would also reveal a write that landed in some other entry.
  EXPECT_EQ(t, ColorTable());
}
