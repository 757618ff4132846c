/*
 * Builds index maps and tells which of a record's two parent words name examples; HasParent relies
 * on IsParentWord, so special derivations are screened in one place.
 */
#include "plot/ItemMap.h"

#include <numeric>
#include <utility>

namespace itemmap {

ItemMap Identity(int count) {
  ItemMap map(static_cast<std::size_t>(std::max(count, 0)));
  std::iota(map.begin(), map.end(), std::int16_t{0});
  return map;
}

// An index out of range leaves the identity; count 3 with a = 0, b = 2 gives 2, 1, 0.
ItemMap Swap(int count, std::int16_t a, std::int16_t b) {
  ItemMap map = Identity(count);
  if (a >= 0 && b >= 0 && a < count && b < count)
    std::swap(map[static_cast<std::size_t>(a)], map[static_cast<std::size_t>(b)]);
  return map;
}

bool IsParentWord(const ExmpRec& r, int k) {
  // A negative derivation code marks a record whose parent words mean nothing.
  if (static_cast<std::int16_t>(r.derivation) < 0) return false;
  // Otherwise HasParent could match a formula number as an example.
  if (k == 1 && r.derivation == kSegmentEndPoint) return false;
  return ParentWord(r, k) >= 0;
}

std::int16_t& ParentWord(ExmpRec& r, int k) { return k == 0 ? r.parentA : r.parentB; }
std::int16_t ParentWord(const ExmpRec& r, int k) { return k == 0 ? r.parentA : r.parentB; }

bool HasParent(const ExmpRec& r, std::int16_t p) {
  for (int k = 0; k < 2; ++k)
    if (IsParentWord(r, k) && ParentWord(r, k) == p) return true;
  return false;
}

}  // namespace itemmap
