// What the record fields mean to the 2D renderers (byte offset of the
// stored record in brackets).
#pragma once

#include <cstdint>

#include "math/ExmpRec.h"
#include "plot/ExmpKind.h"

namespace curve {
using exmp::ArrowParameter;
using exmp::ArrowSetting;
using exmp::ArrowSize;
inline constexpr std::int16_t kGridWidthSlot = 27;  // kind 203: drawn with the grid's width

inline bool ConnectJumps(const ExmpRec& r) { return r.flags[0] != 0; }                         // [49]
inline bool PositiveOnly(const ExmpRec& r) { return r.flags[1] != 0 || r.flags[2] != 0; }      // [50]
inline bool DirectionArrow(const ExmpRec& r) { return r.flags[9] != 0; }                       // [58] 203
inline bool Cobweb(const ExmpRec& r) { return r.kind == kind::Explicit && r.flags[11] != 0; }  // [60]
inline std::int16_t Delay(const ExmpRec& r) { return exmp::FamilyDelay(r); }                   // [28]
using exmp::ParameterSlot;  // [32] 203
// A polynomial through points: its degree, its serial number in the window,
// and whether its points show outside the edit mode.
using exmp::PolynomialDegree;  // [32]
inline std::uint16_t& PolynomialNumber(ExmpRec& r) { return r.listCount; }       // [36]
inline bool PolynomialPointsShown(const ExmpRec& r) { return r.flags[6] != 0; }  // [55]
// A document keeps the polynomial's nine points as (x, y) pairs in the 180
// bytes of the six extra points; coordinate k of the 18.
inline long double& StoredPolynomialCoordinate(ExmpRec& r, int k) {
  LdPoint3& p = r.extra[static_cast<std::size_t>(k / 3)];
  return k % 3 == 0 ? p.x : k % 3 == 1 ? p.y : p.z;
}
// A point given as (r, t): the samples of its arc.
inline std::uint16_t ArcSamples(const ExmpRec& r) { return r.cuts[0]; }  // [117]
inline std::int16_t ArrowMode(const ExmpRec& r) { return r.aux[4]; }     // [32] 205
// End marks: dots [431]/[441] and arrows [311]/[321], start then end.
inline long double StartDot(const ExmpRec& r) { return r.extra[5].x; }
inline long double EndDot(const ExmpRec& r) { return r.extra[5].y; }
inline long double StartArrow(const ExmpRec& r) { return r.extra[1].x; }
inline long double EndArrow(const ExmpRec& r) { return r.extra[1].y; }
// Segments and lines: what the intersection and zero tools read back.
using exmp::NotVertical;  // [60]
inline std::uint8_t& LineVisible(ExmpRec& r) { return r.flags[7]; }   // [56] 208
inline LdPoint2 ClippedStart(const ExmpRec& r) { return {r.extra[2].x, r.extra[2].y}; }
inline LdPoint2 ClippedEnd(const ExmpRec& r) { return {r.extra[4].x, r.extra[4].y}; }
inline void SetClippedEnds(ExmpRec& r, LdPoint2 a, LdPoint2 b) {
  r.extra[2].x = a.x, r.extra[2].y = a.y, r.extra[4].x = b.x, r.extra[4].y = b.y;
}
// A series (218): its points shown, joined, and their size.
inline bool SeriesPointsShown(const ExmpRec& r) { return r.flags[7] != 0; }  // [56]
inline bool SeriesJoined(const ExmpRec& r) { return r.flags[11] != 0; }      // [60]
inline std::int16_t SeriesPointSize(const ExmpRec& r) { return r.aux[0]; }   // [24]
// The cycloid (207): the start of T, the rolling circle's radius, the turn
// ratios 1 / radius and arm / radius, and the side it rolls on.
inline long double CycloidStart(const ExmpRec& r) { return r.extra[0].x; }        // [281]
inline long double CycloidRadius(const ExmpRec& r) { return r.extra[0].y; }       // [291]
inline long double CycloidAngleFactor(const ExmpRec& r) { return r.extra[1].x; }  // [311]
inline long double CycloidArmFactor(const ExmpRec& r) { return r.extra[1].y; }    // [321]
inline bool RollsLeft(const ExmpRec& r) { return r.flags[6] != 0; }               // [55] "izquierda"
// Implicit curves (204): traced again from new seeds at the next drawing.
inline void RequestRetrace(ExmpRec& r) {
  r.FreeDefList();
  exmp::ViewLimitByte(r) = 1;
  exmp::SearchPending(r) = 1;
}
}  // namespace curve
