// A choice of records of a window's inventory, kept by the records
// themselves: after records were moved or deleted it is renumbered through
// the same map, and a record that went leaves it.
#pragma once

#include <cstdint>
#include <vector>

#include "plot/ItemMap.h"

class RecordSelection {
 public:
  void Clear() { records_.clear(); }
  void Add(std::int16_t i);
  bool Contains(std::int16_t i) const;
  bool Empty() const { return records_.empty(); }
  // In ascending order, each once.
  const std::vector<std::int16_t>& Records() const { return records_; }
  // Renumbers through map (map[old] = new, -1 for one that went).
  void Remap(const ItemMap& map);

 private:
  std::vector<std::int16_t> records_;
};
