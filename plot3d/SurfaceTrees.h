// Trees that describe where a surface record lies: the equation G(x, y, z)
// = 0 of an explicit surface (z - f), an implicit surface (its function)
// or a plane, and a plane solved for one coordinate. A plane record's
// equation comes from three vertices of its grid.
#pragma once

#include <cstdint>

#include "math/ExmpRec.h"
#include "math/ExprNode.h"
#include "math/Geometry.h"
#include "plot/ExmpKind.h"

namespace surface3 {

// The coordinate a plane is solved for: 1 x, 2 y, 3 z; kDegenerate when its
// normal has no component above 1e-16.
inline constexpr int kSolvedX = 1;
inline constexpr int kSolvedY = 2;
inline constexpr int kSolvedZ = 3;
inline constexpr int kDegenerate = -6;

// The normal of plane record r from its grid: (P1 - P0) x (PR - P0), P0 its
// first vertex, P1 the next along the second parameter, PR the first of the
// next row, divided by its largest absolute component. False when the grid
// holds no two rows or the normal has no length.
bool PlaneNormal(const ExmpRec& r, LdPoint3& normal);
// n . (P - p0).
ExprPtr PlaneEquation(LdPoint3 normal, LdPoint3 p0);
// The plane n . (P - p0) = 0 solved for z, else y, else x (the first whose
// normal component exceeds 1e-16 in size); `coordinate` says which, or
// kDegenerate (and the tree is null).
ExprPtr PlaneSolved(LdPoint3 normal, LdPoint3 p0, int& coordinate);
// G(x, y, z) of a surface record of kind 301 (z - f(x, y)), 305 (its
// implicit function) or 315 (its plane's equation, from its grid); null for
// another kind or a missing tree.
ExprPtr SurfaceEquation(const ExmpRec& r);

// Derivation codes of the curve two surfaces meet in, by the surface forms
// of its first and second parent: explicit + explicit, implicit + explicit,
// plane + explicit, implicit + plane, plane + plane (301, 305 and 315 today).
inline constexpr std::uint16_t kCodeExplicitPair = 143;
inline constexpr std::uint16_t kCodeImplicitExplicit = 144;
inline constexpr std::uint16_t kCodePlaneExplicit = 145;
inline constexpr std::uint16_t kCodeImplicitPlane = 146;
inline constexpr std::uint16_t kCodePlanePair = 147;
inline bool IsIntersectionCode(std::uint16_t code) {
  return code >= kCodeExplicitPair && code <= kCodePlanePair;
}
// Whether a surface of this kind can be intersected (301, 305, 315).
bool CanIntersect(std::uint16_t kind);
// Puts a chosen pair in parent order by their rows' surface forms (the
// implicit surface first, else the plane; the explicit surface second, else
// the plane) and gives its code; 0 for two implicit surfaces, which cannot
// be intersected, and for any form no pair takes.
std::uint16_t OrderPair(std::uint16_t& kindA, std::uint16_t& kindB, std::int16_t& a, std::int16_t& b);

}  // namespace surface3
