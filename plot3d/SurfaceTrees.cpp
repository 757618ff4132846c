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
  if (r.divisions[0] < 1 || n < 1 || n + 1 >= r.points.size()) return false;
  const LdPoint3& p0 = r.points[0];
  const LdPoint3& p1 = r.points[1];
  const LdPoint3& pr = r.points[n + 1];
  const LdPoint3 u{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
  const LdPoint3 v{pr.x - p0.x, pr.y - p0.y, pr.z - p0.z};
  const LdPoint3 c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const long double m = std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)});
  if (!(m > kZeroGuard)) return false;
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
  const Axis axes[] = {
      {kSolvedZ, n.z, p0.z, OpVarX, OpVarY, n.x, n.y, p0.x, p0.y},
      {kSolvedY, n.y, p0.y, OpVarX, OpVarZ, n.x, n.z, p0.x, p0.z},
      {kSolvedX, n.x, p0.x, OpVarY, OpVarZ, n.y, n.z, p0.y, p0.z},
  };
  for (const Axis& a : axes) {
    if (!(std::fabs(a.nc) > kZeroGuard)) continue;
    coordinate = a.code;
    ExprPtr rest = Node(OpAdd, Node(OpMul, Const(a.nu / a.nc), Node(OpSub, Leaf(a.u), Const(a.pu))),
                        Node(OpMul, Const(a.nv / a.nc), Node(OpSub, Leaf(a.v), Const(a.pv))));
    return Node(OpSub, Const(a.pc), std::move(rest));
  }
  coordinate = kDegenerate;
  return nullptr;
}

ExprPtr SurfaceEquation(const ExmpRec& r) {
  using kind::SurfaceForm;
  switch (kind::KindRowOf(r.kind).surface) {
    case SurfaceForm::Explicit:
      if (!r.tree[TreeZ]) return nullptr;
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

std::uint16_t OrderPair(std::uint16_t& kindA, std::uint16_t& kindB, std::int16_t& a, std::int16_t& b) {
  if (kindA == kind::ImplicitSurface && kindB == kind::ImplicitSurface) return 0;
  if (kindB == kind::ImplicitSurface || (kindA == kind::Surface && kindB == kind::Plane)) {
    std::swap(kindA, kindB);
    std::swap(a, b);
  }
  constexpr int kKindSumBase = 597;
  constexpr int kKindStep = 7;
  return static_cast<std::uint16_t>((kindA + kindB - kKindSumBase) / kKindStep + kCodeExplicitPair);
}

}  // namespace surface3
