// The painter's order of surface patches and the shade of a patch by its
// height. The order is a heap sort whose exact steps fix where patches of
// equal depth go, so that a picture comes out the same every time.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// One patch of a surface record: the record's index, the patch's row and
// column in the record's grid.
struct PatchRef {
  std::int16_t record = 0;
  std::int16_t row = 0;
  std::int16_t column = 0;
};

namespace patches {

// One sift-down of entry i in entries 1..m of `list` (entry 0 unused).
template <class Depth>
void SiftDownPatch(std::vector<PatchRef>& list, std::size_t i, std::size_t m, const Depth& depth) {
  const PatchRef s = list[i];
  std::size_t j = 2 * i;
  do {
    if (j < m && depth(list[j + 1]) > depth(list[j])) ++j;
    if (!(depth(list[j]) > depth(s))) return;
    list[i] = list[j];
    list[j] = s;
    i = j;
    j = 2 * i;
  } while (j < m);
}

// Entries 1..n of `list` sorted by depth, ascending: painting from n down
// to 1 puts the farthest first.
template <class Depth>
void SortPatches(std::vector<PatchRef>& list, std::size_t n, const Depth& depth) {
  if (n < 2 || list.size() < n + 1) return;
  for (std::size_t i = n / 2; i >= 2; --i) SiftDownPatch(list, i, n, depth);
  for (std::size_t m = n; m >= 2; --m) {
    SiftDownPatch(list, 1, m, depth);
    std::swap(list[1], list[m]);
  }
}

// The brightness of a patch at height z in a box from zlo to zhi: 0.4 at
// the bottom to 1 at the top, never outside; 1 for a box of no height.
long double HeightShade(long double z, long double zlo, long double zhi);
// The same with the scale worked out once: 1 / (zhi - zlo), 0 for a box of
// no height.
long double HeightScale(long double zlo, long double zhi);
long double HeightShadeScaled(long double z, long double zlo, long double scale);

}  // namespace patches
