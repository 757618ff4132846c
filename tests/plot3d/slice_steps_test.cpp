// The slicer's positions: values to scroll positions and back, and the
// order an animation shows them in.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "plot3d/SliceSteps.h"

namespace {

std::vector<int> Shown(std::int32_t from, std::int32_t n, bool reverse, int frames) {
  std::vector<int> shown;
  std::int32_t i = from;
  int d = 1;
  for (int k = 0; k < frames; ++k) {
    shown.push_back(i);
    slice::Step(i, d, n, reverse);
  }
  return shown;
}

TEST(SliceSteps, ReverseTurnsAtEachEndShowingItOnce) {
  EXPECT_EQ(Shown(4, 4, true, 8), (std::vector<int>{4, 3, 2, 1, 0, 1, 2, 3}));
  EXPECT_EQ(Shown(0, 2, true, 6), (std::vector<int>{0, 1, 2, 1, 0, 1}));
}

TEST(SliceSteps, WrapStartsAgainAtTheOtherEnd) {
  EXPECT_EQ(Shown(4, 4, false, 4), (std::vector<int>{4, 0, 1, 2}));
  // Backwards (after the space bar) from 0 to N.
  std::int32_t i = 0;
  int d = -1;
  slice::Step(i, d, 4, false);
  EXPECT_EQ(i, 4);
}

TEST(SliceSteps, AnEmptyDomainOrNoPositionsKeepTheValue) {
  EXPECT_EQ(slice::PositionOf(0.5L, 0, 1, 10), 5);
  EXPECT_EQ(slice::ValueAt(5, 0, 1, 10, 0.9L), 0.5L);
  EXPECT_EQ(slice::PositionOf(2, 0, 1, 10), 20);  // the caller clamps the value first
  for (const auto& [min, max, n] : {std::tuple{1.0L, 1.0L, 10}, std::tuple{0.0L, 1.0L, 0}, std::tuple{2.0L, 1.0L, 10}}) {
    EXPECT_EQ(slice::PositionOf(0.5L, min, max, n), 0);
    EXPECT_EQ(slice::ValueAt(3, min, max, n, 0.7L), 0.7L);
  }
  EXPECT_EQ(Shown(0, 0, true, 3), (std::vector<int>{0, 0, 0}));
}

}  // namespace
