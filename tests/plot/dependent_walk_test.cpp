// The walk over derived records after a change: who is recomputed, in which
// order, and what is left alone.

#include <gtest/gtest.h>

#include <vector>

#include "plot/DependentWalk.h"

namespace {

struct Rec {
  std::int16_t code;
  std::int16_t parentA;
  std::int16_t parentB;
};

std::vector<ExmpRec> Inventory(std::initializer_list<Rec> recs) {
  std::vector<ExmpRec> out;
  for (const Rec& r : recs) {
    ExmpRec e;
    e.kind = 201;
    e.derivation = static_cast<std::uint16_t>(r.code);
    e.parentA = r.parentA;
    e.parentB = r.parentB;
    out.push_back(std::move(e));
  }
  out.resize(out.size() + 5);  // free slots after the last record
  return out;
}

std::vector<int> Walk(const std::vector<ExmpRec>& recs, std::int16_t last, std::int16_t changed) {
  std::vector<int> order;
  WalkDependents(recs, last, changed, [&](std::int16_t j) { order.push_back(j); });
  return order;
}

TEST(DependentWalk, WhoFollowsAChange) {
  // 0 user, 1 user, 2 from 3 (stands before its parent), 3 user, 4 from 1,
  // 5 from 3, 6 user, 7 from 5 and 1, 8 from 6 and 4, 9 derived without
  // parents, 10 user code -5 with parent 3.
  const auto recs = Inventory({{0, -1, -1},
                               {0, -1, -1},
                               {68, 3, -1},
                               {0, -1, -1},
                               {43, 1, 0},
                               {68, 3, -1},
                               {0, -1, -1},
                               {45, 5, 1},
                               {47, 6, 4},
                               {99, -1, -1},
                               {-5, 3, -1}});
  struct Case {
    std::int16_t changed;
    std::vector<int> order;
  };
  const Case cases[] = {
      {3, {5, 7}},     // not 2 (before its parent), nor the user record 10
      {1, {4, 7, 8}},  // through the second parent and through a chain
      {6, {8}},
      {9, {9}},                  // a derived record without parents only as itself
      {5, {5, 7}},               // a derived record comes first, then its dependants
      {-1, {2, 4, 5, 7, 8, 9}},  // everything derived, once, in index order
      {10, {}},                  // a user record with a code below 1 never
  };
  for (const Case& c : cases) EXPECT_EQ(Walk(recs, 10, c.changed), c.order) << "changed " << c.changed;
}

TEST(DependentWalk, ParentIndicesOutsideTheInventoryCountAsNone) {
  const auto recs = Inventory({{0, -1, -1}, {68, 500, -1}, {68, -7, 32767}, {68, 0, 2}});
  EXPECT_EQ(Walk(recs, 3, 0), (std::vector<int>{3}));
  EXPECT_EQ(Walk(recs, 3, 2), (std::vector<int>{2, 3}));
  // The last index bounds the walk, whatever lies beyond it.
  EXPECT_EQ(Walk(recs, 1, -1), (std::vector<int>{1}));
  EXPECT_EQ(Walk(recs, 3, 4), (std::vector<int>{}));
  EXPECT_EQ(Walk(recs, -1, -1), (std::vector<int>{}));
}

TEST(DependentWalk, ASegmentEndPointFollowsItsSegmentOnly) {
  // Its second word numbers the segment's formulas, not an example.
  const auto recs = Inventory({{0, -1, -1}, {0, -1, -1}, {0, -1, -1}, {125, 0, 2}});
  EXPECT_EQ(Walk(recs, 3, 2), (std::vector<int>{}));
  EXPECT_EQ(Walk(recs, 3, 0), (std::vector<int>{3}));
}

}  // namespace
