// A shaded region of a 2D graph: above, below or between explicit curves,
// over the view or its own x interval, and its document piece (a count,
// then 37 bytes per record in list order).
#pragma once

#include <cstdint>
#include <vector>

#include "math/ByteIo.h"

struct ShadeRec {
  static constexpr std::size_t StoredSize = 37;
  static constexpr std::uint16_t Above = 0xFFFF;  // second: shade above the first curve
  static constexpr std::uint16_t Below = 0xFFFE;  // second: shade below it
  static constexpr int PatternCount = 9;
  static constexpr int LeftParamFactor = 9;
  static constexpr int RightParamFactor = 225;
  // Letter slots 1..23 ('A'..'W') may tie an interval end.
  static constexpr int MaxParam = 23;
  // Dot phases of the nine patterns within each 3 x 3 cell.
  static constexpr int PhaseX[PatternCount] = {0, 2, 0, 1, 2, 0, 2, 1, 1};
  static constexpr int PhaseY[PatternCount] = {0, 1, 2, 0, 2, 1, 0, 2, 1};

  std::uint16_t first = 0;
  std::uint16_t second = Above;
  // Pattern + 9 x the left end's parameter + 225 x the right end's.
  std::uint16_t style = 0;
  std::uint8_t limited = 0;  // only over [left, right]
  long double left = 0.0L;
  long double right = 0.0L;
  std::uint16_t colour = 0;

  int Pattern() const { return style % PatternCount; }
  int LeftParam() const { return (style / LeftParamFactor) % (RightParamFactor / LeftParamFactor); }
  int RightParam() const { return style / RightParamFactor; }
  bool IsBetween() const { return second != Above && second != Below; }
  static std::uint16_t MakeStyle(int pattern, int leftParam, int rightParam) {
    return static_cast<std::uint16_t>(pattern % PatternCount + LeftParamFactor * leftParam +
                                      RightParamFactor * rightParam);
  }
};

// Newest first, as the window keeps it and the file holds it.
using ShadeList = std::vector<ShadeRec>;

// Documents before this version knew only the pattern in the style word.
inline constexpr std::int32_t kShadeStyleVersion = 9;

void WriteShadePiece(ByteWriter& out, const ShadeList& list);
// Refuses (false, `out` untouched) a piece whose count passes the bytes, or
// a record naming an example at or past `exampleCount`, a parameter past W
// or an interval end that is not a number.
bool ReadShadePiece(ByteReader& in, ShadeList& out, std::int32_t version, int exampleCount);
