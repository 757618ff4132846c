// What the records the tools derive keep, by meaning (byte offset of the
// stored record in brackets). The record names these fields by their
// storage (math/ExmpRec.h); plot/ExmpKind.h names the ones every layer reads.
#pragma once

#include <cstdint>
#include <string>

#include "math/ExmpRec.h"
#include "plot/ExmpKind.h"

namespace tool {
// A roulette (207) or an evolute: the kind of the curve it was made from.
inline std::int16_t& SourceKind(ExmpRec& r) { return r.aux[0]; }  // [24]

// A point, vector or line on a trajectory: the start it is traced from
// (point, time, and how the start was given) and the time it stands at.
inline LdPoint3& StartPoint(ExmpRec& r) { return r.extra[4]; }               // [401]
inline long double& TargetTime(ExmpRec& r) { return r.extra[2].x; }          // [341]
inline long double& StartTime(ExmpRec& r) { return r.extra[2].y; }           // [351]
inline std::uint16_t& StartKind(ExmpRec& r) { return r.divisions[0]; }       // [111]
inline std::uint16_t& StartMethod(ExmpRec& r) { return r.divisions[1]; }     // [113]
inline std::uint16_t& StartParameter(ExmpRec& r) { return r.divisions[2]; }  // [115]

// The value text a tool record was taken at.
inline std::string& ValueText(ExmpRec& r) { return r.text[TextFourth]; }
// The degree of a Taylor polynomial.
inline std::uint16_t& TaylorDegree(ExmpRec& r) { return r.misc1; }  // [8]

// A point list (215): the kind of the curve its points lie on, the slot of
// that curve's variable and the curve's domain (low, high).
inline std::int16_t& ListParentKind(ExmpRec& r) { return r.aux[0]; }  // [24]
inline std::int16_t ListParentKind(const ExmpRec& r) { return r.aux[0]; }
inline std::uint16_t& ListSlot(ExmpRec& r) { return r.misc3; }  // [38]
inline std::uint16_t ListSlot(const ExmpRec& r) { return r.misc3; }
inline LdPoint3& ListDomain(ExmpRec& r) { return r.extra[1]; }  // [311]
inline const LdPoint3& ListDomain(const ExmpRec& r) { return r.extra[1]; }

// A point (209, 309): where it was last drawn, in world coordinates.
inline LdPoint3& DrawnPoint(ExmpRec& r) { return r.extra[0]; }  // [281]

// A tangent plane (315): the parameter point (u, v) of the surface it
// touches, and the slots + 64 of the parameters that give u and v instead
// (below 65: the numbers hold).
inline LdPoint3& TangentAt(ExmpRec& r) { return r.extra[0]; }                // [281]
inline std::int16_t& TangentLetterU(ExmpRec& r) { return r.aux[2]; }        // [28]
inline std::int16_t& TangentLetterV(ExmpRec& r) { return r.aux[3]; }        // [30]
inline constexpr std::int16_t kTangentLetterBase = 64;

// A record's restriction removed (both of its bytes).
inline void ClearRestriction(ExmpRec& r) {
  exmp::RestrictionByte(r) = 0;
  exmp::SecondOption(r) = 0;
}
}  // namespace tool
