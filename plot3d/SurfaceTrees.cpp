/*
 * Builds expression trees for surfaces and orders pairs of them for intersection. For a plane,
 * SurfaceEquation gets a normal from three grid points through PlaneNormal and hands it to
 * PlaneEquation; for other forms it works from a copy of the record's own tree. PlaneSolved gives
 * a plane as one coordinate in terms of the other two. OrderPair swaps two parents where needed to
 * match the table of derivation codes.
 */
#include "plot3d/SurfaceTrees.h"

#include <algorithm>
#include <cmath>

#include "math/ExmpRec.h"
#include "math/ExprCode.h"
#include "math/KindTable.h"
#include "plot/ExmpKind.h"

namespace surface3 {

namespace {

constexpr long double kZeroGuard = 1e-16L;

ExprPtr Leaf(std::uint16_t code) { return ExprNode::MakeLeaf(code); }
ExprPtr Const(long double v) { return ExprNode::MakeConstant(v); }
ExprPtr Node(std::uint16_t code, ExprPtr a, ExprPtr b) { return ExprNode::MakeNode(code, std::move(a), std::move(b)); }

}  // namespace

bool PlaneNormal(const ExmpRec& r, LdPoint3& normal) {
  const std::size_t n = r.divisions[1];
  // A row holds n + 1 points, so index n + 1 is the first point of the second row; both the row
  // and the point must exist.
  if (r.divisions[0] < 1 || n < 1 || n + 1 >= r.points.size()) return false;
  const LdPoint3& p0 = r.points[0];
  const LdPoint3& p1 = r.points[1];
  const LdPoint3& pr = r.points[n + 1];
  const LdPoint3 u{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
  const LdPoint3 v{pr.x - p0.x, pr.y - p0.y, pr.z - p0.z};
  const LdPoint3 c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const long double m = std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)});
  // Points that coincide or lie on one line span no plane, and their cross product vanishes.
  if (!(m > kZeroGuard)) return false;
  // Divides by the largest component, not the length: (2, -4, 1) becomes (0.5, -1, 0.25). The
  // result is not a unit vector.
  normal = {c.x / m, c.y / m, c.z / m};
  return true;
}

ExprPtr PlaneEquation(LdPoint3 n, LdPoint3 p0) {
  const long double d = n.x * p0.x + n.y * p0.y + n.z * p0.z;
  return Node(OpSub,
              Node(OpAdd, Node(OpAdd, Node(OpMul, Const(n.x), Leaf(OpVarX)), Node(OpMul, Const(n.y), Leaf(OpVarY))),
                   Node(OpMul, Const(n.z), Leaf(OpVarZ))),
              Const(d));
}

ExprPtr PlaneSolved(LdPoint3 n, LdPoint3 p0, int& coordinate) {
  // n.c (c - p0.c) = -(the other two terms): c = p0.c - (a (u - p0.u) + b (v - p0.v)) / n.c.
  struct Axis {
    int code;
    long double nc, pc;
    std::uint16_t u, v;
    long double nu, nv, pu, pv;
  };
  // The order is a preference: z is solved for whenever the normal has a z part, then y, then x.
  const Axis axes[] = {
      {kSolvedZ, n.z, p0.z, OpVarX, OpVarY, n.x, n.y, p0.x, p0.y},
      {kSolvedY, n.y, p0.y, OpVarX, OpVarZ, n.x, n.z, p0.x, p0.z},
      {kSolvedX, n.x, p0.x, OpVarY, OpVarZ, n.y, n.z, p0.y, p0.z},
  };
  for (const Axis& a : axes) {
    if (!(std::fabs(a.nc) > kZeroGuard)) continue;
    coordinate = a.code;
    // With n = (1, 0, 0.5) and p0 = (0, 0, 2) this gives z = 2 - (2 (x - 0) + 0 (y - 0)).
    ExprPtr rest = Node(OpAdd, Node(OpMul, Const(a.nu / a.nc), Node(OpSub, Leaf(a.u), Const(a.pu))),
                        Node(OpMul, Const(a.nv / a.nc), Node(OpSub, Leaf(a.v), Const(a.pv))));
    return Node(OpSub, Const(a.pc), std::move(rest));
  }
  // No component is large enough to divide by, so the caller gets a null tree and must check for
  // it.
  coordinate = kDegenerate;
  return nullptr;
}

ExprPtr SurfaceEquation(const ExmpRec& r) {
  using kind::SurfaceForm;
  switch (kind::KindRowOf(r.kind).surface) {
    case SurfaceForm::Explicit:
      if (!r.tree[TreeZ]) return nullptr;
      // Turns z = f(x, y) into z - f(x, y), which is zero on the surface. The tree is cloned
      // because the record keeps its own.
      return Node(OpSub, Leaf(OpVarZ), ExprNode::Clone(r.tree[TreeZ].get()));
    case SurfaceForm::Implicit:
      return r.tree[TreeCurvature] ? ExprNode::Clone(r.tree[TreeCurvature].get()) : nullptr;
    case SurfaceForm::Plane: {
      LdPoint3 normal;
      if (!PlaneNormal(r, normal)) return nullptr;
      return PlaneEquation(normal, r.points[0]);
    }
    default: return nullptr;
  }
}

}  // namespace surface3

namespace surface3 {

bool CanIntersect(std::uint16_t k) { return kind::Answers(kind::KindRowOf(k), kind::tool::Cut); }

namespace {

// Each pair two surfaces can meet in, by their rows' surface forms in parent
// order, and the derivation code of its curve.
struct PairCode {
  kind::SurfaceForm first, second;
  std::uint16_t code;
};
constexpr PairCode kPairCodes[] = {
    {kind::SurfaceForm::Explicit, kind::SurfaceForm::Explicit, kCodeExplicitPair},
    {kind::SurfaceForm::Implicit, kind::SurfaceForm::Explicit, kCodeImplicitExplicit},
    {kind::SurfaceForm::Plane, kind::SurfaceForm::Explicit, kCodePlaneExplicit},
    {kind::SurfaceForm::Implicit, kind::SurfaceForm::Plane, kCodeImplicitPlane},
    {kind::SurfaceForm::Plane, kind::SurfaceForm::Plane, kCodePlanePair},
};

}  // namespace

// Kinds and indices are swapped together so that they keep describing the same parents: an
// explicit surface and a plane come back as plane, explicit.
std::uint16_t OrderPair(std::uint16_t& kindA, std::uint16_t& kindB, std::int16_t& a, std::int16_t& b) {
  const kind::SurfaceForm formA = kind::KindRowOf(kindA).surface;
  const kind::SurfaceForm formB = kind::KindRowOf(kindB).surface;
  for (const PairCode& p : kPairCodes)
    if (p.first == formA && p.second == formB) return p.code;
  for (const PairCode& p : kPairCodes)
    if (p.first == formB && p.second == formA) {
      std::swap(kindA, kindB);
      std::swap(a, b);
      return p.code;
    }
  // No curve is derived for this pair, two implicit surfaces for example; the arguments are
  // unchanged.
  return 0;
}

}  // namespace surface3
