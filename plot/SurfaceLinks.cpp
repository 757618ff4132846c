/*
 * Packs pairs of parameter slots into link codes, and moves a surface's link fields to and from
 * three points of a record.
 */
#include "plot/SurfaceLinks.h"

#include "math/NumberFormat.h"

LinkSlots SplitLinkCode(long double code) {
  LinkSlots s;
  // 305 gives hi = 3 and lo = 5. lo must stay below 50, or hi rounds up: 360 splits into 4 and
  // -40.
  s.hi = RoundToInt(0.01L * code);
  s.lo = RoundToInt(code - 100.0L * static_cast<long double>(s.hi));
  return s;
}

long double PackLinkCode(std::int32_t lo, std::int32_t hi) {
  return 100.0L * static_cast<long double>(hi) + static_cast<long double>(lo);
}

void WriteSurfaceLinks(ExmpRec& r, const SurfaceLinks& links) {
  r.extra[1] = {links.code1, links.code2, links.kept};
  r.extra[2] = {links.first.x, links.first.y, 0.0L};
  r.extra[3] = {links.second.x, links.second.y, 0.0L};
}

SurfaceLinks ReadSurfaceLinks(const ExmpRec& r) {
  SurfaceLinks links;
  links.code1 = r.extra[1].x;
  links.code2 = r.extra[1].y;
  links.kept = r.extra[1].z;
  links.first = {r.extra[2].x, r.extra[2].y};
  links.second = {r.extra[3].x, r.extra[3].y};
  return links;
}
