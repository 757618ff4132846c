// The curve in which two surfaces meet: command "&Superficie-superficie ..."
// and the trees of the intersection record (317). The record does not hold
// points: its tree 3 is a constraint in two coordinates, one of its trees
// 0..2 gives the third, and trees 4..6 the curve's direction (the cross
// product of the two surfaces' normals); the trace window searches and
// traces the curve from them.
#include <algorithm>

#include "math/ExprCode.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d/SurfaceTrees.h"
#include "plot3d/TPlotRWin.h"
#include "plot3d/TSurfSelDlg.h"

namespace {

constexpr std::int16_t kCodeZ = surface3::kSolvedZ;

// The normal of a parent as three trees: a plane's constant normal (from
// its grid, kept in `stored`; while a document is read the grid is computed
// first), or the surface's own normal trees 4..6.
std::array<ExprPtr, 3> ParentNormal(TPlotRWin& w, std::int16_t parent, LdPoint3& stored) {
  const ExmpRec& p = w.Example(parent);
  std::array<ExprPtr, 3> out;
  if (kind::KindRowOf(p.kind).surface == kind::SurfaceForm::Plane) {
    if (w.Loading()) w.ComputeRecordGrid(parent);
    surface3::PlaneNormal(p, stored);
    out = {ExprNode::MakeConstant(stored.x), ExprNode::MakeConstant(stored.y), ExprNode::MakeConstant(stored.z)};
    return out;
  }
  for (std::size_t k = 0; k < 3; ++k) out[k] = ExprNode::Clone(p.tree[TreeDx + k].get());
  return out;
}

}  // namespace

bool TPlotRWin::IntersectSurfaces(std::int16_t i) {
  if (!IsValidIndex(i)) return false;
  ExmpRec& r = Example(i);
  const std::int16_t a = r.parentA;
  const std::int16_t b = r.parentB;
  const std::uint16_t code = r.derivation;
  if (!surface3::IsIntersectionCode(code) || a < 0 || a >= i || b < 0 || b >= i) return false;
  const ExmpRec& A = Example(a);
  const ExmpRec& B = Example(b);
  for (int k = TreeCurvature; k < ExmpTreeCount; ++k) r.tree[static_cast<std::size_t>(k)].reset();

  const std::array<ExprPtr, 3> na = ParentNormal(*this, a, IntersectionFields(r).FirstPlaneNormal());
  const std::array<ExprPtr, 3> nb = ParentNormal(*this, b, IntersectionFields(r).SecondPlaneNormal());
  std::array<ExprPtr, 3> direction;
  ExprNode::MakeCrossProduct(direction, {na[0].get(), na[1].get(), na[2].get()}, {nb[0].get(), nb[1].get(), nb[2].get()});
  for (std::size_t k = 0; k < 3; ++k) r.tree[TreeDx + k] = std::move(direction[k]);

  int c = kCodeZ;
  ExprPtr solved = ExprNode::Clone(B.tree[TreeZ].get());
  ExprPtr constraint;
  // B solved for one coordinate when it is a plane; a degenerate plane gives
  // z = 0.
  auto solveB = [&] {
    LdPoint3 n;
    const bool ok = surface3::PlaneNormal(B, n);
    solved = ok ? surface3::PlaneSolved(n, B.points[0], c) : nullptr;
    if (!ok || c < surface3::kSolvedX) {
      c = kCodeZ;
      solved = ExprNode::MakeConstant(0);
    }
  };
  auto varOf = [](int coordinate) { return static_cast<std::uint16_t>(OpVarX + coordinate - 1); };
  switch (code) {
    case surface3::kCodeExplicitPair:
      constraint = ExprNode::MakeNode(OpSub, ExprNode::Clone(A.tree[TreeZ].get()), ExprNode::Clone(B.tree[TreeZ].get()));
      break;
    case surface3::kCodeImplicitExplicit:
      constraint = ExprNode::CloneAndSubstitute(A.tree[TreeCurvature].get(), OpVarZ, B.tree[TreeZ].get());
      break;
    case surface3::kCodePlaneExplicit: {
      ExprPtr plane = surface3::SurfaceEquation(A);
      if (plane != nullptr) constraint = ExprNode::CloneAndSubstitute(plane.get(), OpVarZ, B.tree[TreeZ].get());
      break;
    }
    case surface3::kCodeImplicitPlane:
      solveB();
      constraint = ExprNode::CloneAndSubstitute(A.tree[TreeCurvature].get(), varOf(c), solved.get());
      break;
    default: {  // two planes
      solveB();
      ExprPtr plane = surface3::SurfaceEquation(A);
      if (plane != nullptr) constraint = ExprNode::CloneAndSubstitute(plane.get(), varOf(c), solved.get());
      break;
    }
  }
  r.tree[TreeCurvature] = std::move(constraint);
  IntersectionFields(r).SolvedCoordinate() = static_cast<std::int16_t>(c - kCodeZ);
  r.tree[static_cast<std::size_t>(c - 1)] = std::move(solved);
  for (ExprPtr& t : r.tree)
    if (t) Interp().Prepare(t.get());
  std::string text;
  DescribeExample(i, text);
  r.SetText(TextDescription, text);
  // Where both surfaces are shown; empty when their boxes do not overlap.
  r.boxLow = {std::max(A.boxLow.x, B.boxLow.x), std::max(A.boxLow.y, B.boxLow.y), std::max(A.boxLow.z, B.boxLow.z)};
  r.boxHigh = {std::min(A.boxHigh.x, B.boxHigh.x), std::min(A.boxHigh.y, B.boxHigh.y),
               std::min(A.boxHigh.z, B.boxHigh.z)};
  return r.tree[TreeCurvature] != nullptr;
}

std::int16_t TPlotRWin::FindIntersectionRecord(std::int16_t a, std::int16_t b, std::uint16_t code) const {
  for (int k = 0; k <= Inventory().LastUsed(); ++k) {
    const ExmpRec& r = Example(k);
    if (r.derivation == code && ((r.parentA == a && r.parentB == b) || (r.parentA == b && r.parentB == a)))
      return static_cast<std::int16_t>(k);
  }
  return -1;
}

std::int16_t TPlotRWin::AddIntersectionRecord(std::int16_t a, std::int16_t b, std::uint16_t code) {
  const std::int16_t found = FindIntersectionRecord(a, b, code);
  if (found >= 0) return found;
  // Nothing is appended while an equation is edited or to a full inventory.
  if (!CheckNotEditing() || !HasRoom(true) || !AddItem(kind::Intersection, 0.0L, 1.0L)) return -1;
  const std::int16_t i = Inventory().LastUsed();
  ExmpRec& r = Example(i);
  r.parentA = a;
  r.parentB = b;
  r.derivation = code;
  Pens().AdvanceLine();
  IntersectSurfaces(i);
  AddEquationCaption(i);
  Document().SetModified(true);
  RefreshToolDialogs(true);
  return i;
}

void TPlotRWin::CmSurfaceSurface() {
  TSurfSelDlg choice(*this);
  if (choice.Execute() != platform::Dialog::kIdOk) return;
  const std::int16_t i =
      AddIntersectionRecord(choice.Result()[0], choice.Result()[1], static_cast<std::uint16_t>(choice.Result()[2]));
  if (i < 0) return;
  Layers().SetBaseValid(false);
  Invalidate();
  CmIntersectionCurves(i);
}
