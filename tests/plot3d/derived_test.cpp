// Derived records of a 3D window follow their parents: a chain follows an
// edit in one pass, a code without a 3D recomputation is left as it is while
// the records made from it still follow, and a tangent plane's grid is
// computed only while a document is read.
#include <gtest/gtest.h>

#include "plot/ExmpKind.h"
#include "plot3d_test_window.h"
#include "tools/TCombineDlg.h"

namespace {

using kvtest::Plot3DWin;

// A marker that no recomputation writes.
constexpr long double kSentinel = 7;

void Edit(Plot3DWin& w, int i, const std::string& z) {
  w.Example(i).SetText(TextZ, z);
  w.CompileExample(static_cast<std::int16_t>(i));
  w.RecomputeDependents(static_cast<std::int16_t>(i));
}

TEST(DerivedRecords3D, AChainFollowsAnEditOfItsFirstRecordInOnePass) {
  Plot3DWin w(false);
  const int a = w.Add3(kind::Surface, {"", "", "xx+yy"}, {-1, 1}, {-1, 1});
  const int b = TCombineDlg::AddCombination(w, TCombineDlg::kCodeSum, static_cast<std::int16_t>(a),
                                            static_cast<std::int16_t>(a));
  ASSERT_EQ(b, a + 1);
  w.AddTangentPlaneRecord(static_cast<std::int16_t>(b), 1, 1, 0, 0);
  const int c = w.Inventory().LastUsed();
  ASSERT_EQ(w.Example(c).derivation, TPlot11Win::kCodeTangentPlane);
  w.Example(c).tree[TreeZ].reset();

  Edit(w, a, "xx");
  // B = A + A follows; the grid of a combination is computed with it.
  EXPECT_NEAR(w.AtPoint(b, TreeZ, 1, 1), 2, 1e-15);
  EXPECT_NEAR(w.Example(b).points[0].z, 2, 1e-15);  // the corner (-1, -1)
  // C, the tangent plane of B, is rebuilt after B in the same pass.
  EXPECT_NE(w.Example(c).tree[TreeZ], nullptr);
}

TEST(DerivedRecords3D, ACodeWithoutARecomputationStaysButItsDependantsFollow) {
  for (std::uint16_t code : {TCombineDlg::kCodePower, TCombineDlg::kCodeNode175}) {
    SCOPED_TRACE(code);
    Plot3DWin w(false);
    const int a = w.Add3(kind::Surface, {"", "", "x+y"}, {-1, 1}, {-1, 1});
    const int b = TCombineDlg::AddCombination(w, TCombineDlg::kCodeSum, static_cast<std::int16_t>(a),
                                              static_cast<std::int16_t>(a));
    ASSERT_EQ(b, a + 1);
    w.Example(b).derivation = code;
    w.Example(b).tree[TreeZ] = ExprNode::MakeConstant(kSentinel);
    w.AddTangentPlaneRecord(static_cast<std::int16_t>(b), 0, 0, 0, 0);
    const int c = w.Inventory().LastUsed();
    ASSERT_EQ(w.Example(c).derivation, TPlot11Win::kCodeTangentPlane);
    w.Example(c).tree[TreeZ].reset();

    Edit(w, a, "2x");
    EXPECT_EQ(w.AtPoint(b, TreeZ, 1, 1), kSentinel);
    EXPECT_NE(w.Example(c).tree[TreeZ], nullptr);
  }
}

TEST(DerivedRecords3D, EditingARecordNothingIsMadeFromLeavesTheOthers) {
  Plot3DWin w(false);
  const int a = w.Add3(kind::Surface, {"", "", "x"}, {-1, 1}, {-1, 1});
  const int other = w.Add3(kind::Surface, {"", "", "y"}, {-1, 1}, {-1, 1});
  const int b = TCombineDlg::AddCombination(w, TCombineDlg::kCodeSum, static_cast<std::int16_t>(a),
                                            static_cast<std::int16_t>(a));
  ASSERT_GT(b, other);
  w.Example(b).tree[TreeZ] = ExprNode::MakeConstant(kSentinel);
  Edit(w, other, "3y");
  EXPECT_EQ(w.AtPoint(b, TreeZ, 1, 1), kSentinel);
  // Every derived record counts as changed with -1.
  w.RecomputeDependents(-1);
  EXPECT_EQ(w.AtPoint(b, TreeZ, 1, 1), 2);
}

TEST(DerivedRecords3D, ATangentPlaneGetsItsGridOnlyWhileADocumentIsRead) {
  Plot3DWin w(false);
  const int a = w.Add3(kind::Surface, {"", "", "xx+yy"}, {-1, 1}, {-1, 1});
  w.AddTangentPlaneRecord(static_cast<std::int16_t>(a), 0, 0, 0, 0);
  const int c = w.Inventory().LastUsed();
  ASSERT_EQ(w.Example(c).derivation, TPlot11Win::kCodeTangentPlane);
  ExmpRec& plane = w.Example(c);
  plane.points[0] = {kSentinel, kSentinel, kSentinel};
  w.RecomputeDependents(-1);
  EXPECT_EQ(plane.points[0].x, kSentinel);
  w.SetLoading(true);
  w.RecomputeDependents(-1);
  w.SetLoading(false);
  EXPECT_NE(plane.points[0].x, kSentinel);
}

// A damaged document may give a record a derivation code of another kind:
// a tangent plane's or a point list's code on a surface. The recomputation
// leaves such a record as it is, and the window goes on.
TEST(DerivedRecords3D, ACodeOfAnotherKindLeavesTheRecordAsItIs) {
  for (std::uint16_t code : {TPlot11Win::kCodeTangentPlane, TPlot11Win::kCodePointList}) {
    SCOPED_TRACE(code);
    Plot3DWin w(false);
    const int a = w.Add3(kind::Surface, {"", "", "x"}, {-1, 1}, {-1, 1});
    const int b = w.Add3(kind::Surface, {"", "", "y"}, {-1, 1}, {-1, 1});
    w.Example(b).derivation = code;
    w.Example(b).parentA = static_cast<std::int16_t>(a);
    w.Example(b).tree[TreeZ] = ExprNode::MakeConstant(kSentinel);
    const auto aux = w.Example(b).aux;
    const auto first = w.Example(b).extra[0];
    EXPECT_NO_THROW(w.RecomputeDependents(-1));
    EXPECT_EQ(w.AtPoint(b, TreeZ, 1, 1), kSentinel);
    EXPECT_EQ(w.Example(b).aux, aux);
    EXPECT_EQ(w.Example(b).extra[0].x, first.x);
  }
}

}  // namespace
