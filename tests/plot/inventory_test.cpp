// The inventory: appending examples, the room test and resizing.
#include <gtest/gtest.h>

#include "plot/ExmpKind.h"
#include "plot_test_window.h"

namespace {

using kvtest::PlotWin;

// Covers how the inventory grows, refuses, resizes and shrinks. Examples are appended through
// AddItem or the test window's Add, and the record, the name and the mark at an index are read
// back to see that they stay together. Sizes are given in two ways that must not be mixed:
// CheckInventorySize takes a number of slots, ResizeInventory the index of the last slot.
TEST(Inventory, NewExampleTakesDefaultsAndTheGivenTexts) {
  PlotWin win;
  win.Pens().SetExampleWidth(3);
  ASSERT_TRUE(win.AddItem(kind::Explicit, -2, 4, "", "x^2"));
  ASSERT_EQ(win.ExampleCount(), 1);
  const ExmpRec& r = win.Example(0);
  EXPECT_EQ(r.kind, kind::Explicit);
  EXPECT_EQ(r.text[TextY], "x^2");
  EXPECT_EQ(r.text[TextX], "");  // an empty text keeps the kind's default
  EXPECT_EQ(r.domainLow.x, -2.0L);
  EXPECT_EQ(r.domainHigh.x, 4.0L);
  EXPECT_EQ(r.pen.b, 3);
  EXPECT_EQ(r.pen.a, static_cast<std::uint16_t>(win.LineStyle(win.Pens().Line())));
  EXPECT_EQ(win.Inventory().Name(0), "");
  EXPECT_EQ(win.Inventory().Mark(0), 0);
}

TEST(Inventory, KindLagrangeBecomesExplicitWithThePolynomialFlag) {
  PlotWin win;
  ASSERT_TRUE(win.AddItem(kind::Lagrange, 0, 1));
  // The Lagrange kind is not stored; the record is an explicit curve and the flag alone tells it
  // apart.
  EXPECT_EQ(win.Example(0).kind, kind::Explicit);
  EXPECT_TRUE(win.IsExplicitWithFlag(0));
}

TEST(Inventory, AFullInventoryRefusesAndChangesNothing) {
  PlotWin win;
  // A new inventory has exactly 36 slots, so the next AddItem is the first to fail.
  for (int i = 0; i < 36; ++i) ASSERT_TRUE(win.AddItem(kind::Explicit, 0, 1, "", "x"));
  EXPECT_FALSE(win.HasRoom(false));
  EXPECT_TRUE(kvtest::LoggedTexts().empty());
  EXPECT_FALSE(win.AddItem(kind::Explicit, 0, 1, "", "y"));
  EXPECT_EQ(win.ExampleCount(), 36);
  EXPECT_FALSE(win.HasRoom(true));
  // A single text is logged although two calls came before it: AddItem refuses silently, and
  // HasRoom speaks because it was passed true.
  EXPECT_EQ(kvtest::LoggedTexts(), std::vector<std::string>{"no hay espacio"});
}

TEST(Inventory, SizeTable) {
  struct Case {
    int examples;
    std::int32_t size;
    std::uint16_t code;
  };
  // Code 6 means fewer slots than examples (35 in 34, 3 in 2), and 4 a size outside 1 to 32001.
  // Exactly as many slots as examples is still accepted.
  const Case cases[] = {
      {35, 50, 0}, {35, 35, 0}, {35, 34, 6}, {0, 1, 0}, {0, 32001, 0}, {0, 32002, 4}, {3, 2, 6}, {0, 0, 4},
  };
  for (const Case& c : cases) {
    PlotWin win;
    for (int i = 0; i < c.examples; ++i) win.AddItem(kind::Polar, 0, 1, "", "", "t");
    EXPECT_EQ(win.CheckInventorySize(c.size), c.code) << c.examples << " in " << c.size;
    const std::int16_t before = win.Inventory().LastSlot();
    // A size of 50 slots means last slot 49. The comparison comes first so that the cast to 16
    // bits stays in range.
    const bool resized = c.size <= 32767 && win.ResizeInventory(static_cast<std::int16_t>(c.size - 1), true);
    EXPECT_EQ(resized, c.code == 0) << c.size;
    EXPECT_EQ(win.Inventory().LastSlot(), resized ? c.size - 1 : before);
    EXPECT_EQ(win.ExampleCount(), c.examples);
  }
}

TEST(Inventory, ResizeKeepsExamplesAndMakesRoom) {
  PlotWin win;
  for (int i = 0; i < 35; ++i) win.Add(kind::Explicit, {"", "x+" + std::to_string(i)});
  win.Inventory().Name(7) = "siete";
  win.Inventory().Mark(7) = 1;
  ASSERT_TRUE(win.ResizeInventory(49, true));
  EXPECT_EQ(win.Example(7).text[TextY], "x+7");
  EXPECT_EQ(win.Inventory().Name(7), "siete");
  EXPECT_EQ(win.Inventory().Mark(7), 1);
  ASSERT_NE(win.Example(7).tree[TreeY], nullptr);  // trees move with their record
  int added = 0;
  while (win.AddItem(kind::Explicit, 0, 1, "", "x")) ++added;
  // 49 as last slot gives 50 slots, and 35 of them were taken.
  EXPECT_EQ(added, 15);
}

TEST(Inventory, ResizeWithoutKeepEmptiesTheInventory) {
  PlotWin win;
  win.Add(kind::Explicit, {"", "x"});
  ASSERT_TRUE(win.ResizeInventory(9, false));
  EXPECT_EQ(win.ExampleCount(), 0);
  EXPECT_EQ(win.Inventory().LastSlot(), 9);
}

TEST(Inventory, DroppingTheLastExampleFreesIt) {
  PlotWin win;
  win.Add(kind::Explicit, {"", "x"});
  win.Add(kind::Explicit, {"", "x^2"});
  win.DropLastExample();
  EXPECT_EQ(win.ExampleCount(), 1);
  // Index 1 is now a free slot behind the last example; its record can still be read, but its tree
  // is gone.
  EXPECT_EQ(win.Example(1).tree[TreeY], nullptr);
  EXPECT_EQ(win.CountExamplesOfKind(kind::Explicit), 1);
}

TEST(Inventory, InventoryTextListsTheDescriptions) {
  PlotWin win;
  win.Add(kind::Explicit, {"", "sin(x)"});
  win.MakeDescription(0);
  win.Add(kind::Polar, {"", "", "2"});
  win.MakeDescription(1);
  // Each description ends with a carriage return and line feed, the last one too.
  EXPECT_EQ(win.InventoryText(), "y = sin(x)\r\nr = 2\r\n");
}

}  // namespace
