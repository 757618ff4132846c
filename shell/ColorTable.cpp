/*
 * Holds a table of colours and, beside it, the grey each one prints as. The greys are derived
 * data: SetEntry rebuilds one and SetAll rebuilds them all, so colours must not be changed by
 * another route. The constructor and Reset both go through SetAll. Lookups with an index outside
 * the table fall back to entry 0 instead of failing.
 */
#include "shell/ColorTable.h"

#include <cstdio>

using platform::ColorRef;
using platform::Rgb;

namespace {

// The three weights add up to 1, so a neutral colour (g, g, g) has luminance g.
constexpr long double kRedWeight = 0.3L;
constexpr long double kGreenWeight = 0.59L;
constexpr long double kBlueWeight = 0.11L;
// Greys are squeezed into 180..255 so that every colour prints light.
constexpr long double kGreyScale = 0.29412L;
constexpr long double kGreyOffset = 180.0L;
constexpr std::int16_t kBlackGrey = 0;
constexpr std::int16_t kWhiteGrey = 255;
constexpr int kBlackIndex = 0;
constexpr int kWhiteIndex = 1;

// A colour's position here is its index, so reordering the list changes what stored indices show.
// Entries 0 and 1 must stay black and white to agree with GreyLevelOf.
constexpr ColorTable::Entries kDefaultColors = {
    Rgb(0, 0, 0),       Rgb(255, 255, 255), Rgb(255, 0, 255),   Rgb(255, 255, 0),   Rgb(255, 0, 0),
    Rgb(0, 191, 63),    Rgb(0, 0, 255),     Rgb(0, 127, 127),   Rgb(255, 127, 0),   Rgb(255, 0, 127),
    Rgb(160, 47, 0),    Rgb(0, 255, 255),   Rgb(191, 191, 127), Rgb(127, 0, 127),   Rgb(32, 255, 0),
    Rgb(255, 127, 127), Rgb(135, 135, 0),   Rgb(0, 60, 160),    Rgb(224, 224, 224), Rgb(192, 192, 192),
    Rgb(160, 160, 160), Rgb(128, 128, 128), Rgb(96, 96, 96),    Rgb(64, 64, 64),    Rgb(191, 0, 63),
    Rgb(126, 222, 255), Rgb(255, 204, 204), Rgb(255, 126, 222), Rgb(255, 222, 126), Rgb(222, 255, 126),
    Rgb(126, 255, 222), Rgb(255, 255, 191), Rgb(255, 191, 255), Rgb(191, 255, 255), Rgb(255, 255, 222),
    Rgb(255, 222, 255), Rgb(222, 255, 255), Rgb(177, 222, 212), Rgb(177, 212, 222), Rgb(212, 177, 222),
    Rgb(212, 222, 177), Rgb(222, 177, 212), Rgb(222, 212, 177), Rgb(191, 241, 222), Rgb(191, 222, 241),
    Rgb(222, 241, 191), Rgb(222, 191, 241), Rgb(241, 222, 191), Rgb(241, 191, 222), Rgb(255, 150, 234),
    Rgb(150, 234, 255), Rgb(204, 204, 204), Rgb(200, 112, 0),   Rgb(222, 205, 0),   Rgb(222, 104, 32),
    Rgb(20, 130, 40),   Rgb(192, 0, 160),   Rgb(212, 40, 40),   Rgb(80, 132, 176),  Rgb(100, 160, 200),
    Rgb(20, 100, 20),
};

bool InTable(int index) { return index >= 0 && index < kColorCount; }

}  // namespace

long double Luminance(ColorRef color) {
  return kRedWeight * platform::RedOf(color) + kGreenWeight * platform::GreenOf(color) +
         kBlueWeight * platform::BlueOf(color);
}

std::string ColorToHex(ColorRef color) {
  // Seven characters and the terminating null fill the buffer exactly.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", platform::RedOf(color), platform::GreenOf(color),
                platform::BlueOf(color));
  return text;
}

std::int16_t GreyLevelOf(int index, ColorRef color) {
  // The index decides here, not the colour: black stored at entry 2 prints as 180, not 0.
  if (index == kBlackIndex) return kBlackGrey;
  if (index == kWhiteIndex) return kWhiteGrey;
  // The cast drops the fraction: pure red has luminance 76.5, giving about 202.5 and so 202.
  // Luminance 255 gives about 255.0006, which still ends as 255.
  return static_cast<std::int16_t>(Luminance(color) * kGreyScale + kGreyOffset);
}

ColorTable::ColorTable() { Reset(); }

const ColorTable::Entries& ColorTable::Defaults() { return kDefaultColors; }

ColorRef ColorTable::Get(int index) const { return colors_[IsValidIndex(index) ? index : 0]; }

std::int16_t ColorTable::GreyLevel(int index) const { return greys_[InTable(index) ? index : 0]; }

ColorRef ColorTable::Grey(int index) const {
  const int g = GreyLevel(index) & 0xFF;
  return Rgb(g, g, g);
}

ColorRef ColorTable::Entry(int index) const { return colors_[InTable(index) ? index : 0]; }

void ColorTable::SetEntry(int index, ColorRef color) {
  if (!InTable(index)) return;
  colors_[index] = color;
  greys_[index] = GreyLevelOf(index, color);
}

void ColorTable::SetAll(const Entries& colors) {
  colors_ = colors;
  InitGreys();
}

void ColorTable::Reset() { SetAll(kDefaultColors); }

void ColorTable::InitGreys() {
  for (int i = 0; i < kColorCount; ++i) greys_[i] = GreyLevelOf(i, colors_[i]);
}
