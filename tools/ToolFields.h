// What the records the tools derive keep, by meaning (byte offset of the
// stored record in brackets). The record names these fields by their
// storage (math/ExmpRec.h); plot/ExmpKind.h and plot/RecordFields.h name the
// ones every layer reads.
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

// A record's restriction removed (both of its bytes).
inline void ClearRestriction(ExmpRec& r) {
  exmp::RestrictionByte(r) = 0;
  exmp::SecondOption(r) = 0;
}
}  // namespace tool
