// The inventory's slots and the evaluated-text store keep their tables
// agreeing whatever is asked of them.
#include <gtest/gtest.h>

#include "plot/EvaluatedTextStore.h"
#include "plot/ExampleInventory.h"
#include "plot/ExmpKind.h"

namespace {

// An inventory of `count` explicit examples named "e0", "e1", ...
void Fill(ExampleInventory& inv, int count) {
  // Needs an empty inventory with room for count examples, as names and texts are numbered by
  // slot. A failed ASSERT leaves only this helper; the calling test goes on.
  for (int k = 0; k < count; ++k) {
    const std::int16_t i = inv.Append();
    ASSERT_EQ(i, k);
    inv.Record(i).Init(kind::Explicit, 0, 50);
    inv.Record(i).SetText(TextY, std::to_string(k));
    inv.Name(i) = "e" + std::to_string(k);
  }
}

// The constructor takes the last slot's index, not a count: ExampleInventory(2) has slots 0 to 2
// and holds three examples.
TEST(ExampleInventory, AppendTakesAnEmptySlotUntilFull) {
  ExampleInventory inv(2);
  Fill(inv, 2);
  // The mark is set before the slot is given up, so that a leftover would be seen when Append
  // hands out slot 1 again.
  inv.Mark(1) = 1;
  inv.DropLast();
  const std::int16_t again = inv.Append();
  ASSERT_EQ(again, 1);
  EXPECT_EQ(inv.Name(again), "") << "a reused slot keeps nothing of its last example";
  EXPECT_EQ(inv.Mark(again), 0);
  ASSERT_EQ(inv.Append(), 2);
  EXPECT_FALSE(inv.HasRoom());
  EXPECT_EQ(inv.Append(), -1);
  EXPECT_EQ(inv.LastUsed(), inv.LastSlot());
}

TEST(ExampleInventory, RemovingMovesTheLaterExamplesUpWithTheirNamesAndMarks) {
  ExampleInventory inv(5);
  Fill(inv, 4);
  inv.Mark(2) = 1;
  // From e0 e1 e2 e3 the second goes, leaving e0 e2 e3. The mark set on slot 2 has to arrive at
  // slot 1 together with e2.
  inv.Remove(1);
  ASSERT_EQ(inv.Count(), 3);
  EXPECT_EQ(inv.Record(1).text[TextY], "2");
  EXPECT_EQ(inv.Name(1), "e2");
  EXPECT_EQ(inv.Mark(1), 1);
  EXPECT_EQ(inv.Name(2), "e3");
  inv.Remove(7);  // no such example
  EXPECT_EQ(inv.Count(), 3);
}

TEST(ExampleInventory, TheLastIndexStaysWithinTheSlots) {
  ExampleInventory inv(3);
  // Valid values run from -1, meaning empty, to the last slot, here 3. A refused call leaves the
  // index as it was.
  EXPECT_FALSE(inv.SetLastUsed(4));
  EXPECT_FALSE(inv.SetLastUsed(-2));
  EXPECT_EQ(inv.LastUsed(), -1);
  EXPECT_TRUE(inv.SetLastUsed(3));
  EXPECT_FALSE(inv.Resize(1, true)) << "the examples in use would not fit";
  EXPECT_EQ(inv.LastSlot(), 3);
}

TEST(ExampleInventory, AWindowShowingAnothersRecordsFollowsItsGrowth) {
  ExampleInventory owner(2);
  Fill(owner, 3);
  ExampleInventory shown(1);
  shown.ShowRecordsOf(owner);
  ASSERT_TRUE(shown.ShowsOther());
  EXPECT_FALSE(shown.OwnsRecords());
  ASSERT_TRUE(owner.Resize(9, true));
  owner.Append();
  owner.Record(3).Init(kind::Explicit, 0, 50);
  // The borrowing window began with two slots and the owner now uses four. Follow must be called
  // after the owner grows, to take over the new last index and enlarge the window's own name table
  // before Name(3) is used.
  shown.Follow(owner);
  ASSERT_EQ(shown.LastUsed(), 3);
  EXPECT_LE(shown.LastUsed(), shown.LastSlot()) << "its own tables grow with the owner's records";
  EXPECT_EQ(shown.Record(2).text[TextY], "2");
  shown.Name(3) = "own name";  // the names stay the window's own
  EXPECT_EQ(owner.Name(3), "");
  shown.StopShowing();
  EXPECT_EQ(shown.Count(), 0);
}

// The two sizes differ on purpose: the slot count and the used symbols must change hands along
// with the records.
TEST(ExampleInventory, SwappingTradesEverySlotAndKeepsEachShowingItsOwn) {
  ExampleInventory a(4);
  ExampleInventory b(1);
  Fill(a, 3);
  a.UsedSymbols()[5] = 1;
  a.SwapWith(b);
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.LastSlot(), 1);
  ASSERT_EQ(b.Count(), 3);
  EXPECT_EQ(b.LastSlot(), 4);
  EXPECT_EQ(b.Name(2), "e2");
  EXPECT_EQ(b.UsedSymbols()[5], 1);
  EXPECT_FALSE(a.ShowsOther());
  EXPECT_FALSE(b.ShowsOther());
}

TEST(ExampleInventory, ACopyForDrawingIsNeverFreedByTheCopy) {
  ExampleInventory main(3);
  Fill(main, 2);
  {
    // The copy ends with this block. Had it owned the records, reading main's record afterwards
    // would touch freed memory.
    ExampleInventory copy(0);
    copy.CopyRecordsOf(main);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_LE(copy.LastUsed(), copy.LastSlot());
    EXPECT_FALSE(copy.OwnsRecords());
  }
  EXPECT_EQ(main.Record(1).text[TextY], "1");
}

TEST(EvaluatedTextStore, IdsOutsideTheEntriesInUseAreRefused) {
  EvaluatedTextStore store;
  EXPECT_EQ(store.Find(EvaluatedTextStore::kBase), nullptr);
  // An id of -1 asks Take for a new entry and receives the entry's id, counted from kBase. An id
  // that names no entry, like the 7 below, is refused and adds nothing, so the last index stays 0.
  std::int16_t id = -1;
  TextDlgRec* e = store.Take(id);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(id, EvaluatedTextStore::kBase);
  EXPECT_EQ(store.Find(id), e);
  EXPECT_EQ(store.Find(static_cast<std::int16_t>(id + 1)), nullptr);
  EXPECT_EQ(store.Find(static_cast<std::int16_t>(id - 1)), nullptr);
  std::int16_t foreign = 7;
  EXPECT_EQ(store.Take(foreign), nullptr);
  EXPECT_FALSE(store.Put(EvaluatedTextStore::kSize, TextDlgRec{}));
  EXPECT_EQ(store.LastIndex(), 0);
}

TEST(EvaluatedTextStore, AFullStoreTakesNoNewEntry) {
  EvaluatedTextStore store;
  for (int k = 0; k < EvaluatedTextStore::kSize; ++k) {
    std::int16_t id = -1;
    ASSERT_NE(store.Take(id), nullptr) << k;
  }
  std::int16_t id = -1;
  // When the store is full the caller's id must stay -1, so that it never looks like a real entry.
  EXPECT_EQ(store.Take(id), nullptr);
  EXPECT_EQ(id, -1);
  store.Clear();
  EXPECT_EQ(store.LastIndex(), -1);
}

}  // namespace
