/*
 * Keeps the chosen record indices sorted and unique, which the binary search in Contains relies
 * on.
 */
#include "plot3d/RecordSelection.h"

#include <algorithm>

void RecordSelection::Add(std::int16_t i) {
  if (i < 0) return;
  const auto at = std::lower_bound(records_.begin(), records_.end(), i);
  if (at == records_.end() || *at != i) records_.insert(at, i);
}

bool RecordSelection::Contains(std::int16_t i) const { return std::binary_search(records_.begin(), records_.end(), i); }

void RecordSelection::Remap(const ItemMap& map) {
  std::vector<std::int16_t> kept;
  for (std::int16_t i : records_)
    if (const std::int16_t to = itemmap::Through(map, i); to >= 0) kept.push_back(to);
  records_.clear();
  // Going through Add restores the order after a map that reorders records.
  for (std::int16_t i : kept) Add(i);
}
