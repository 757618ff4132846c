// The painter's order of patches and their shade by height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot3d/PatchOrder.h"

namespace {

// The patches named by their row, sorted by the given depths; the order
// they are painted in (last entry first).
std::string PaintOrder(const std::vector<long double>& depths) {
  std::vector<PatchRef> list(depths.size() + 2);
  for (std::size_t k = 0; k < depths.size(); ++k) list[k + 1].row = static_cast<std::int16_t>(k);
  patches::SortPatches(list, depths.size(), [&](const PatchRef& p) { return depths[static_cast<std::size_t>(p.row)]; });
  std::string out;
  for (std::size_t k = depths.size(); k >= 1; --k) out += static_cast<char>('a' + list[k].row);
  return out;
}

TEST(PatchOrder, FarthestFirstAndEqualDepthsInTheHeapSortsOrder) {
  struct Case {
    std::vector<long double> depths;
    std::string painted;
  } cases[] = {
      {{3, 1, 3, 2, 3}, "aecdb"}, {{1, 2, 3, 4}, "dcba"}, {{4, 3, 2, 1}, "abcd"},
      {{5, 5, 5, 5}, "adcb"},     {{2, 7}, "ba"},         {{7}, "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(PaintOrder(c.depths), c.painted) << c.painted;
}

TEST(PatchOrder, ShadeRunsFromFourTenthsAtTheBottomToFullAtTheTop) {
  EXPECT_EQ(patches::HeightShade(-2, -2, 2), static_cast<long double>(0.4));
  EXPECT_NEAR(static_cast<double>(patches::HeightShade(0, -2, 2)), 0.7, 1e-15);
  EXPECT_EQ(patches::HeightShade(2, -2, 2), 1.0L);
  EXPECT_EQ(patches::HeightShade(-9, -2, 2), static_cast<long double>(0.4));
  EXPECT_EQ(patches::HeightShade(9, -2, 2), 1.0L);
  // A flat box gives no infinite scale.
  EXPECT_EQ(patches::HeightShade(0, 0, 0), 1.0L);
}

}  // namespace
