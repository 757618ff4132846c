// What the record fields every curve shares mean to the 2D renderers (byte
// offset of the stored record in brackets); the fields of one kind are read
// through the views of plot/RecordFields.h.
#pragma once

#include <cstdint>

#include "math/ExmpRec.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"

namespace curve {
inline constexpr std::int16_t kGridWidthSlot = 27;  // kind 203: drawn with the grid's width

inline bool ConnectJumps(const ExmpRec& r) { return r.flags[0] != 0; }  // [49]
// A document keeps a polynomial's nine points as (x, y) pairs in the 180
// bytes of the six extra points; coordinate k of the 18.
inline long double& StoredPolynomialCoordinate(ExmpRec& r, int k) {
  LdPoint3& p = r.extra[static_cast<std::size_t>(k / 3)];
  return k % 3 == 0 ? p.x : k % 3 == 1 ? p.y : p.z;
}
// End marks: dots [431]/[441] and arrows [311]/[321], start then end.
inline long double StartDot(const ExmpRec& r) { return r.extra[5].x; }
inline long double EndDot(const ExmpRec& r) { return r.extra[5].y; }
inline long double StartArrow(const ExmpRec& r) { return r.extra[1].x; }
inline long double EndArrow(const ExmpRec& r) { return r.extra[1].y; }
// Implicit curves (204): traced again from new seeds at the next drawing.
inline void RequestRetrace(ExmpRec& r) {
  r.FreeDefList();
  exmp::ViewLimitByte(r) = 1;
  SeedTraceFields(r).SearchPending() = 1;
}
}  // namespace curve
