// The used-symbol table and the evaluated-text store.
#include <gtest/gtest.h>

#include "plot/ExmpKind.h"
#include "plot_test_window.h"

namespace {

using kvtest::PlotWin;
constexpr int LetterA = 1, LetterB = 2, LetterC = 3;

TEST(UsedSymbols, TreesAndKindWordsMarkTheirLetters) {
  PlotWin win;
  win.Add(kind::Explicit, {"", "A*sin(x)"});
  EXPECT_TRUE(win.UsesLetter(LetterA));
  EXPECT_FALSE(win.UsesLetter(LetterB));
  EXPECT_EQ(win.Inventory().UsedSymbols()[OpSin], 1);
  ASSERT_TRUE(win.AddItem(kind::Trajectory, 0, 1, "y", "-x"));
  // No formula here contains B; the letter is used only through aux[4], and it is marked once the
  // example is compiled again.
  win.Example(1).aux[4] = LetterB;  // the field length follows B
  win.CompileExample(1);
  EXPECT_TRUE(win.UsesLetter(LetterB));
}

TEST(UsedSymbols, JoinMarksItsLetter) {
  PlotWin win;
  ExprPtr join = ExprNode::MakeNode(OpJoin, ExprNode::MakeConstant(1), ExprNode::MakeConstant(2));
  join->aux = LetterC;
  std::array<std::uint8_t, TPlotWin::kSymbolCount> table{};
  TPlotWin::MarkTreeSymbols(join.get(), table);
  EXPECT_EQ(table[OpJoin], 1);
  // The letter's mark sits at its ASCII code: 67 is 'C', or 64 plus the slot 3 held in the node's
  // aux.
  EXPECT_EQ(table[67], 1);
}

TEST(UsedSymbols, RecomputeForgetsDeletedExamples) {
  PlotWin win;
  win.Add(kind::Explicit, {"", "x+A"});
  win.Add(kind::Explicit, {"", "x+B"});
  win.DropLastExample();
  // Rebuilds the table from the examples that remain, so B loses its mark while A, still used by
  // the first, keeps it.
  win.RecomputeUsedSymbols();
  EXPECT_TRUE(win.UsesLetter(LetterA));
  EXPECT_FALSE(win.UsesLetter(LetterB));
}

TEST(UsedSymbols, StartPointsGivenByFormulasCount) {
  PlotWin win;
  ASSERT_TRUE(win.AddItem(kind::Trajectory, 0, 1, "y", "-x"));
  DefRec d;
  // The offset marks a start point given by formulas, whose trees then count like the example's
  // own; D is slot 4.
  d.kind = kind::Trajectory + DefRec::FormulaKindOffset;
  std::uint16_t code = 0;
  d.tree[0] = win.CompileOrNull("D", &code);
  win.Example(0).defList.push_back(std::move(d));
  win.CompileExample(0);
  EXPECT_TRUE(win.UsesLetter(4));
}

TEST(EvaluatedText, PiecesAlternateBetweenTextAndValues) {
  PlotWin win;
  win.Interp().SetVariable(LetterA, 2);
  // The ~ signs split the text, and every second piece is evaluated: A*3 gives 6.00, while a lone
  // ( does not compile and shows as ?.
  EXPECT_EQ(win.EvaluateTextPieces("a = ~A*3~ y ~(~ fin", false, 2), "a = 6.00 y ? fin");
  EXPECT_TRUE(win.UsesLetter(LetterA));
  EXPECT_EQ(win.EvaluateTextPieces("1/0", true, 1), "?");
}

TEST(EvaluatedText, StoredEntriesShowLabelsAndValues) {
  PlotWin win;
  TextDlgRec e;
  e.strings = {"x", "y", "0", "punto"};
  e.flags = {1, 1, 0, 1, 1};
  e.decimals = {2, 2, 3};
  win.Interp().SetVariable(VarTable::SlotX, 1);
  win.Interp().SetVariable(VarTable::SlotY, 2);
  std::int16_t id = -1;
  // With true the entries are only checked; with false they are stored and id receives the new
  // number, here 1000.
  EXPECT_EQ(win.StoreDialogEntries(e, id, true), 0);
  ASSERT_EQ(win.StoreDialogEntries(e, id, false), 0);
  EXPECT_EQ(id, 1000);
  EXPECT_EQ(win.EvaluatedNoteText(id), "punto (x,y) = (1.00,2.00)");
  TextDlgRec back;
  win.RecallDialogEntries(back, id);
  EXPECT_EQ(back.strings[3], "punto");
  EXPECT_EQ(back.evaluatedCount, 2);
}

TEST(EvaluatedText, ChecksAndTheFullStore) {
  PlotWin win;
  TextDlgRec e;
  e.strings[0] = "2*(";
  std::int16_t id = -1;
  EXPECT_GT(win.StoreDialogEntries(e, id, true), 0);
  e.strings[0] = "";
  e.flags[0] = 0;
  EXPECT_EQ(win.StoreDialogEntries(e, id, true), -12);
  e.strings[0] = "1";
  e.flags[0] = 1;
  for (int k = 0; k < TPlotWin::kEvalStoreSize; ++k) {
    // An id of -1 asks for a new entry, so it is reset in each round. Once the store is full the
    // call returns 4 and leaves the -1.
    id = -1;
    ASSERT_EQ(win.StoreDialogEntries(e, id, false), 0);
  }
  id = -1;
  EXPECT_EQ(win.StoreDialogEntries(e, id, false), 4);
  EXPECT_EQ(id, -1);
}

}  // namespace
