// The colour table every drawing window owns: 61 colours (0x00BBGGRR), with
// a grey level for each one for printing without colour.
//
// Index rule: 1..60 are valid; any other index gives entry 0, so a stray
// index from a file or a record never reads outside the table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/DcTypes.h"

inline constexpr int kColorCount = 61;  // entries 0..60
inline constexpr int kFirstValidColor = 1;
inline constexpr int kLastValidColor = 60;
inline constexpr int kColorSlotCount = 15;             // slot 0 is the background
inline constexpr std::int16_t kDefaultColorSlot = 19;  // light grey

using ColorSlots = std::array<std::int16_t, kColorSlotCount>;

// Every colour slot starts on the light grey.
constexpr ColorSlots DefaultColorSlots() {
  ColorSlots result{};
  result.fill(kDefaultColorSlot);
  return result;
}

// 0.3 red + 0.59 green + 0.11 blue.
long double Luminance(platform::ColorRef color);
// "#rrggbb" in lower-case hexadecimal.
std::string ColorToHex(platform::ColorRef color);
// The grey level (0..255) a colour prints as: entries 0 and 1 stay black and
// white, every other one becomes a light grey of 180..255.
std::int16_t GreyLevelOf(int index, platform::ColorRef color);

class ColorTable {
 public:
  using Entries = std::array<platform::ColorRef, kColorCount>;

  ColorTable();  // the default colours, greys built

  static const Entries& Defaults();
  static bool IsValidIndex(int index) { return index >= kFirstValidColor && index <= kLastValidColor; }

  // The colour of a valid index, else entry 0.
  platform::ColorRef Get(int index) const;
  // The grey of an index as a colour (g, g, g); an index outside 0..60
  // gives the grey of entry 0, as Get does.
  platform::ColorRef Grey(int index) const;
  std::int16_t GreyLevel(int index) const;

  // Raw access to entries 0..60 (out-of-range indices are ignored / give entry 0).
  platform::ColorRef Entry(int index) const;
  void SetEntry(int index, platform::ColorRef color);  // rebuilds that grey
  const Entries& All() const { return colors_; }
  void SetAll(const Entries& colors);  // rebuilds the greys

  // Back to the defaults, then the greys.
  void Reset();
  // Rebuilds the grey table from the colours.
  void InitGreys();

  bool operator==(const ColorTable& other) const { return colors_ == other.colors_; }

 private:
  Entries colors_{};
  std::array<std::int16_t, kColorCount> greys_{};
};
