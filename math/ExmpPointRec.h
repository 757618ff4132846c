#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "math/ByteIo.h"

// A point a tool found on an example (a zero, an extremum, an intersection...),
// kept with the example and stored in documents as a 78-byte record:
//   0 u16 kind, 2 ld x 4 coord, 42 char[30] label, 72 u16 count, 74 u32 next
// (the link of the old layout, written as 0 and ignored on reading).
struct ExmpPointRec {
  static constexpr std::size_t StoredSize = 78;
  static constexpr std::size_t LabelField = 30;
  static constexpr std::size_t MaxLabel = LabelField - 1;
  static constexpr int MaxCoords = 4;

  std::uint16_t kind = 0;
  std::array<long double, MaxCoords> coord{};
  std::string label;        // at most MaxLabel bytes are stored
  std::uint16_t count = 1;  // meaningful coordinates, 1..4

  // Same kind and every meaningful coordinate within EqualEps (the bound
  // itself counts as equal).
  static bool SamePoint(const ExmpPointRec& a, const ExmpPointRec& b);

  void WriteTo(ByteWriter& out) const;
  // 0, or 11 when the bytes run short, the count is outside 1..4, one of
  // the counted coordinates is no finite number or the label has no
  // terminator inside its field; `out` is untouched then. Coordinates are
  // held within +-HugeValue.
  static std::uint16_t ReadFrom(ByteReader& in, ExmpPointRec& out);
};

// The points of one example, head first (new points go in front).
using ExmpPointList = std::vector<ExmpPointRec>;
