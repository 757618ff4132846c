// The link fields of a surface that a window hands over to its dependent 3D
// window ("ver superficie", "ver sólido"): two link codes, each a pair of
// parameter slots packed as 100 hi + lo, and the two ranges those parameters
// run over. The handing window writes them and the 3D window reads them
// through these functions only, so both sides agree on the fields.
//
// In the record: the codes are the first two packed numbers (extra[1].x and
// .y, offsets 311 and 321); a third packed number beside them (extra[1].z,
// 331) is carried and never read; the ranges (A, B) and (C, E) are the
// (p, q) of the record's two points extra[2] (341, 351) and extra[3] (371,
// 381), whose third values stay 0.
#pragma once

#include <cstdint>

#include "math/ExmpRec.h"

struct SurfaceLinks {
  long double code1 = 0.0L;
  long double code2 = 0.0L;
  long double kept = 0.0L;
  LdPoint2 first{0.0L, 0.0L};   // (A, B)
  LdPoint2 second{0.0L, 0.0L};  // (C, E)
};

// The two parameter slots of a code: hi = RoundToInt(0.01 c), lo =
// RoundToInt(c - 100 hi). A slot of 0 or below links nothing.
struct LinkSlots {
  std::int32_t lo = 0;
  std::int32_t hi = 0;
};
LinkSlots SplitLinkCode(long double code);
long double PackLinkCode(std::int32_t lo, std::int32_t hi);

void WriteSurfaceLinks(ExmpRec& r, const SurfaceLinks& links);
SurfaceLinks ReadSurfaceLinks(const ExmpRec& r);
