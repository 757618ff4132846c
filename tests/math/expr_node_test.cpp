// Expression trees: ownership, deep copies, walks and the builders of derived curves.

#include <gtest/gtest.h>

#include "math/ExprNode.h"
#include "math/TInterpreter.h"
#include "math/TreePrinter.h"

namespace {

// Checks the tree operations by compiling short formulas, running ExprNode routines on them and
// comparing the prefix text of the result, so that operand order and nesting are tested and not
// just values. Tree compiles a formula and hands its tree to the test, which then owns it; Text
// renders it. Builders and substitutions take raw pointers to trees the test still owns, so
// several tests change or free one tree and read the other again. Each test gets a fixture, and so
// an interpreter, of its own.
class ExprNodeTest : public ::testing::Test {
 protected:
  // With the simplifier off, a tree keeps the shape its formula was written in, which the exact
  // texts below depend on.
  ExprNodeTest() { interp.simplifyFlag = false; }

  // Moves the tree out of the interpreter, so a test can hold several at once. The check is an
  // EXPECT because an ASSERT cannot be used in a function that returns a value.
  ExprPtr Tree(const char* formula) {
    EXPECT_EQ(interp.Compile(formula), 0) << formula;
    return std::move(interp.currentTree);
  }

  static std::string Text(const ExprPtr& t) { return TreeToText(t.get()); }

  TInterpreter interp;
};

// An empty tree has depth 0, while a single leaf counts as 1.
TEST_F(ExprNodeTest, NullTreesAreAllowed) {
  ExprPtr none;
  ExprNode::FreeTree(none);
  EXPECT_EQ(ExprNode::Clone(nullptr), nullptr);
  ExprNode::RenameCode(nullptr, OpVarX, OpVarT);
  ExprNode::SubstituteCode(nullptr, OpVarX, nullptr);
  EXPECT_FALSE(ExprNode::UsesY(nullptr));
  EXPECT_EQ(ExprNode::Depth(nullptr), 0u);
}

TEST_F(ExprNodeTest, CloneIsDeepAndKeepsJoinFields) {
  ExprPtr join = Tree("JOINX(X^2|1,X)");
  join->branchMemo = 1;
  join->value = {4.0L, 5.0L};
  ExprPtr copy = ExprNode::Clone(join.get());
  EXPECT_EQ(Text(copy), "JOINX(^(X,2),X,1)");
  EXPECT_EQ(copy->aux, 24);
  EXPECT_EQ(copy->branchMemo, 1);
  EXPECT_EQ(copy->value, (ComplexLd{4.0L, 5.0L}));
  EXPECT_NE(copy->third.get(), join->third.get());
  // The text is read again once the original is gone; a node shared by the two trees would be
  // dangling here.
  ExprNode::FreeTree(join);
  EXPECT_EQ(Text(copy), "JOINX(^(X,2),X,1)");

  ExprNode assigned;
  assigned = *copy;
  // Changes the X^2 piece of the source after the assignment; a shared child would make the
  // assigned tree print +(X,2) there.
  copy->left->code = OpAdd;
  EXPECT_EQ(TreeToText(&assigned), "JOINX(^(X,2),X,1)");
}

TEST_F(ExprNodeTest, InitClearsEverythingButCodeAndValue) {
  ExprPtr t = Tree("SIN(X)");
  t->aux = 3;
  t->fnCode = 7;
  // The node held a SIN with its argument on the right, so reuse as a constant must drop that
  // child as well as the two fields set above.
  ExprNode::InitComplex(*t, OpConst, {1.0L, 2.0L});
  EXPECT_EQ(t->right, nullptr);
  EXPECT_EQ(t->aux, 0);
  EXPECT_EQ(t->fnCode, 0);
  EXPECT_EQ(Text(t), "(1,2)");
}

TEST_F(ExprNodeTest, ShiftVariableMovesTheCurveAndItsBreakpoints) {
  ExprPtr t = Tree("JOINX(X^2|1,X)");
  const ExprPtr two = ExprNode::MakeConstant(2.0L);
  // X becomes X-2 in both pieces, but the breakpoint moves the other way: X-2 reaches 1 at X = 3,
  // so 1 turns into 3.
  ExprNode::ShiftVariable(t.get(), OpVarX, two.get());
  EXPECT_EQ(Text(t), "JOINX(^(-(X,2),2),-(X,2),3)");
}

TEST_F(ExprNodeTest, RenamesAndSubstitutions) {
  ExprPtr t = Tree("JOINX(X|0,SIN(X))");
  // The join's own code changes along with the leaves: JOINX becomes JOINT:X, while the breakpoint
  // 0 stays.
  ExprNode::RenameXToT(t.get());
  EXPECT_EQ(Text(t), "JOINT:X(T,SIN(T),0)");

  ExprPtr u = Tree("X+Y*X");
  const ExprPtr shifted = Tree("X-1");
  ExprNode::SubstituteCode(u.get(), OpVarX, shifted.get());  // the copy holds X again: not re-substituted
  EXPECT_EQ(Text(u), "+(-(X,1),*(Y,-(X,1)))");

  ExprPtr v = Tree("X+Y");
  // The argument is the very leaf being replaced, so it has to be copied before that leaf is
  // overwritten.
  ExprNode::SubstituteCode(v.get(), OpVarX, v->left.get());  // argument inside the tree itself
  EXPECT_EQ(Text(v), "+(X,Y)");

  ExprPtr w = Tree("X*Y");
  ExprPtr replaced = ExprNode::CloneAndSubstitute(w.get(), OpVarY, shifted.get());
  EXPECT_EQ(Text(w), "*(X,Y)");
  EXPECT_EQ(Text(replaced), "*(X,-(X,1))");

  ExprNode::ReplaceVariable(w.get(), OpVarY, OpVarZ);
  EXPECT_EQ(Text(w), "*(X,Z)");
  ExprNode::ReplaceCodeByConstant(w.get(), OpVarZ, 2.5L);
  EXPECT_EQ(Text(w), "*(X,2.5)");
  // Codes of operators can be renamed too, not only those of variables; the children stay in
  // place.
  ExprNode::RenameCode(w.get(), OpMul, OpAdd);
  EXPECT_EQ(Text(w), "+(X,2.5)");

  ExprPtr nested = Tree("SIN(SIN(X))+SIN(1)");
  // A matching node is replaced with everything below it: SIN(SIN(X)) becomes a single 2, not
  // SIN(2).
  ExprNode::ReplaceCodeByConstant(nested.get(), OpSin, 2.0L);
  EXPECT_EQ(Text(nested), "+(2,2)");
}

TEST_F(ExprNodeTest, UsesYLooksForXOrY) {
  EXPECT_TRUE(ExprNode::UsesY(Tree("SIN(X)").get()));
  EXPECT_TRUE(ExprNode::UsesY(Tree("2Y").get()));
  EXPECT_FALSE(ExprNode::UsesY(Tree("T+Z").get()));
}

TEST_F(ExprNodeTest, FoldNegationAndConstantInPlace) {
  ExprPtr t = Tree("X+1");
  // Negation is written as 0 minus the old tree. The root object stays the same, so its former
  // content has to move down into a child.
  ExprNode::FoldNegation(*t);
  EXPECT_EQ(Text(t), "-(0,+(X,1))");
  ExprNode::MakeConstantInPlace(*t, {3.0L, 0.0L});
  EXPECT_EQ(Text(t), "3");
}

TEST_F(ExprNodeTest, BuildersMakeTheirShapes) {
  const ExprPtr a = Tree("A");
  const ExprPtr b = Tree("B");
  const ExprPtr c = Tree("C");
  const ExprPtr d = Tree("D");
  const ExprPtr e = Tree("E");
  struct Row {
    ExprPtr tree;
    const char* text;
  };
  // The same few trees feed every row, some of them twice in one call, so a builder must copy its
  // operands. The blend over U gives A at U = 0 and B at U = 1. The line through two points takes
  // them as (A,B) and (C,D): for (1,2) and (3,6) it is 2+2*(X-1).
  Row rows[] = {
      {ExprNode::MakeProduct(2.0L, a.get()), "*(2,A)"},
      {ExprNode::MakeSum(OpVarU, a.get(), b.get()), "+(*(-(1,U),A),*(U,B))"},
      {ExprNode::MakeBinary(a.get(), b.get(), c.get(), d.get()), "+(*(A,B),*(C,D))"},
      {ExprNode::MakeSumOfProducts({a.get(), b.get(), c.get()}, {d.get(), e.get(), a.get()}),
       "+(+(*(A,D),*(B,E)),*(C,A))"},
      {ExprNode::MakeDifference(a.get(), b.get(), c.get(), d.get()), "-(*(A,B),*(C,D))"},
      {ExprNode::MakeProductMinus(a.get(), b.get(), c.get()), "-(*(A,B),C)"},
      {ExprNode::MakeScaledProduct(3.0L, a.get(), b.get()), "*(3,*(A,B))"},
      {ExprNode::MakeQuotient(a.get(), b.get()), "/(A,B)"},
      {ExprNode::MakeCodePlusProduct(OpVarX, OpVarT, OpVarY), "+(X,*(T,Y))"},
      {ExprNode::MakeProductPlus(a.get(), b.get(), c.get()), "+(*(A,B),C)"},
      {ExprNode::MakeLinearInCode(2.0L, OpVarT, 5.0L), "+(*(2,T),5)"},
      {ExprNode::MakeScaledSumOrDifference(2.0L, a.get(), true, b.get()), "+(*(2,A),B)"},
      {ExprNode::MakeScaledSumOrDifference(2.0L, a.get(), false, b.get()), "-(*(2,A),B)"},
      {ExprNode::MakeSumOfDifference(a.get(), b.get(), c.get()), "+(A,-(B,C))"},
      {ExprNode::MakeQuotientOfDifferences(a.get(), b.get(), c.get(), d.get()), "/(-(A,B),-(C,D))"},
      {ExprNode::MakeLineSolvedForY(a.get(), b.get(), c.get()), "/(-(C,*(A,X)),B)"},
      {ExprNode::MakeLineThroughTwoPoints(a.get(), b.get(), c.get(), d.get()), "+(B,*(/(-(D,B),-(C,A)),-(X,A)))"},
      {ExprNode::MakeSumWithBinary(a.get(), b.get(), c.get(), d.get(), e.get()), "+(A,+(*(B,C),*(D,E)))"},
      {ExprNode::MakeSumOfSquares(a.get(), b.get()), "+(SQ(A),SQ(B))"},
      {ExprNode::MakeHypot(a.get(), b.get()), "SQRT(+(SQ(A),SQ(B)))"},
      {ExprNode::MakeHypot3(a.get(), b.get(), c.get()), "SQRT(+(+(SQ(A),SQ(B)),SQ(C)))"},
  };
  for (const Row& r : rows) EXPECT_EQ(Text(r.tree), r.text);
}

TEST_F(ExprNodeTest, BuildersThatFillOutputs) {
  const ExprPtr r = Tree("R");
  const ExprPtr t = Tree("T");
  const ExprPtr p = Tree("P");
  ExprPtr x, y, z;
  ExprNode::MakePolarToCartesian(r.get(), t.get(), x, y);
  EXPECT_EQ(Text(x), "*(R,COS(T))");
  EXPECT_EQ(Text(y), "*(R,SIN(T))");
  // Reuses x and y, replacing the polar trees. P is measured from the Z axis: at P = 0, x and y
  // vanish and z is R.
  ExprNode::MakeSphericalToCartesian(r.get(), t.get(), p.get(), x, y, z);
  EXPECT_EQ(Text(x), "*(*(R,SIN(P)),COS(T))");
  EXPECT_EQ(Text(y), "*(*(R,SIN(P)),SIN(T))");
  EXPECT_EQ(Text(z), "*(R,COS(P))");

  const ExprPtr u0 = Tree("A"), u1 = Tree("B"), u2 = Tree("C");
  const ExprPtr v0 = Tree("D"), v1 = Tree("E"), v2 = Tree("F");
  std::array<ExprPtr, 3> out;
  ExprNode::MakeCrossProduct(out, {u0.get(), u1.get(), u2.get()}, {v0.get(), v1.get(), v2.get()});
  EXPECT_EQ(Text(out[0]), "-(*(B,F),*(C,E))");
  EXPECT_EQ(Text(out[1]), "-(*(C,D),*(A,F))");
  EXPECT_EQ(Text(out[2]), "-(*(A,E),*(B,D))");

  ExprNode node;
  // With -1 as the code, the constant 4 is the added term. The slope starts as 0 and is left for
  // the caller to fill in.
  ExprNode::MakeLineThroughPoint(node, 4.0L, -1, true, 1.5L);
  EXPECT_EQ(TreeToText(&node), "+(*(-(X,1.5),0),4)");
  node.left->right->value.re = 2.0L;  // the caller's slope slot
  EXPECT_EQ(TreeToText(&node), "+(*(-(X,1.5),2),4)");
  // A variable's code takes the place of the constant, so B appears and 4 does not; with the flag
  // false, X is not shifted. The node still holds the previous line, which is overwritten.
  ExprNode::MakeLineThroughPoint(node, 4.0L, OpVarA + 1, false, 0.0L);
  EXPECT_EQ(TreeToText(&node), "+(*(X,0),B)");
  ExprNode::MakeTangentLine(node, 1.0L, 3.0L, 1.0L);
  EXPECT_EQ(TreeToText(&node), "+(*(-(X,1),0),*(1,3))");

  ExprPtr sq = Tree("SIN(X)");
  // The argument X hangs below the SIN node that becomes the SQRT, so it must be copied before the
  // old children are released.
  ExprNode::MakeSqrtOneMinusSquare(*sq, sq->right.get());  // argument inside the rewritten node
  EXPECT_EQ(Text(sq), "SQRT(-(1,SQ(X)))");
}

TEST_F(ExprNodeTest, BuildersNeverTakeOwnership) {
  ExprPtr a = Tree("SIN(X)");
  ExprPtr b = Tree("COS(Y)");
  ExprPtr built = ExprNode::MakeHypot(a.get(), b.get());
  // Both operands are freed before the result is read, so a borrowed child would show up here as a
  // dangling pointer.
  ExprNode::FreeTree(a);
  ExprNode::FreeTree(b);
  EXPECT_EQ(Text(built), "SQRT(+(SQ(SIN(X)),SQ(COS(Y))))");
}

TEST_F(ExprNodeTest, VeryDeepTreesCopyAndFreeWithoutRecursion) {
  // A million levels, where one stack frame per level would overflow a usual call stack.
  constexpr int kDepth = 1000000;
  auto root = ExprNode::MakeLeaf(OpVarX);
  // Each pass wraps the tree in one more SIN, whose argument goes on the right. With the leaf that
  // makes kDepth + 1 levels and as many nodes.
  for (int i = 0; i < kDepth; ++i) root = ExprNode::MakeNode(OpSin, nullptr, std::move(root));
  EXPECT_EQ(ExprNode::Depth(root.get()), static_cast<std::size_t>(kDepth) + 1);
  ExprPtr copy = ExprNode::Clone(root.get());
  EXPECT_EQ(ExprNode::CountNodes(copy.get()), static_cast<std::size_t>(kDepth) + 1);
  ExprNode::RenameXToT(copy.get());
  EXPECT_EQ(TreeToText(copy.get()).size(), static_cast<std::size_t>(kDepth) * 5 + 1);  // "SIN(" ... "T" ... ")"
  ExprNode::FreeTree(root);
  ExprNode::FreeTree(copy);
}

}  // namespace
