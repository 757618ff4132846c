// How the inventory's examples move when examples are swapped or deleted:
// map[old index] is the new index, or -1 for an example that goes. Every
// reference to an example (parents, captions, note and picture anchors,
// shadings, the mapping example, the tool dialogs' choices) is renumbered
// through one such map, so nothing keeps pointing at the wrong record.
#pragma once

#include <cstdint>
#include <vector>

#include "math/ExmpRec.h"

using ItemMap = std::vector<std::int16_t>;

namespace itemmap {

// Derivation code of the segment end points: their second parent word holds
// the number of the segment's first formula of the point, not an example.
inline constexpr std::uint16_t kSegmentEndPoint = 125;

// The identity map over `count` examples.
ItemMap Identity(int count);
// The map of a swap of examples a and b.
ItemMap Swap(int count, std::int16_t a, std::int16_t b);

// Whether parent word `k` (0 first, 1 second) of r names an example.
bool IsParentWord(const ExmpRec& r, int k);
// The parent word k of r (0 first, 1 second).
std::int16_t& ParentWord(ExmpRec& r, int k);
std::int16_t ParentWord(const ExmpRec& r, int k);
// Whether r has a parent p (any parent word naming an example equal to p).
bool HasParent(const ExmpRec& r, std::int16_t p);

// An index through the map: -1 when it goes or lies outside the map.
inline std::int16_t Through(const ItemMap& map, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= map.size()) return -1;
  return map[static_cast<std::size_t>(index)];
}

}  // namespace itemmap
