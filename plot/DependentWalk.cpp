/*
 * Spreads a mark from the changed record down to its descendants in a single forward pass, calling
 * recompute on each derived record it reaches.
 */
#include "plot/DependentWalk.h"

#include <algorithm>

#include "plot/ItemMap.h"

void WalkDependents(const std::vector<ExmpRec>& records, std::int16_t last, std::int16_t changed,
                    const std::function<void(std::int16_t)>& recompute) {
  const int count = std::min<int>(last + 1, static_cast<int>(records.size()));
  if (count <= 0 || changed >= count) return;
  const bool all = changed < 0;
  std::vector<std::uint8_t> mark(static_cast<std::size_t>(count), 0);
  if (all)
    std::fill(mark.begin(), mark.end(), 1);
  else
    mark[static_cast<std::size_t>(changed)] = 1;
  auto marked = [&](const ExmpRec& r, int k) {
    const std::int16_t parent = itemmap::ParentWord(r, k);
    return itemmap::IsParentWord(r, k) && parent < count && mark[static_cast<std::size_t>(parent)] != 0;
  };
  for (int j = all ? 0 : changed; j < count; ++j) {
    const ExmpRec& r = records[static_cast<std::size_t>(j)];
    if (static_cast<std::int16_t>(r.derivation) <= 0) continue;
    if (mark[static_cast<std::size_t>(j)] == 0 && !marked(r, 0) && !marked(r, 1)) continue;
    // Set before later records are tested, so a chain carries on: if 1 derives from 0 and 2 from
    // 1, a change of 0 recomputes 1, then 2.
    mark[static_cast<std::size_t>(j)] = 1;
    recompute(static_cast<std::int16_t>(j));
  }
}
