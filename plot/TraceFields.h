// What the tracers read of an example record, by meaning. The record names
// these fields by their storage (math/ExmpRec.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "math/ExmpRec.h"
#include "math/KindTable.h"
#include "plot/ExmpKind.h"

namespace trace {
// Steps per pixel ([12]); below 1 its magnitude is pixels per step, and 0
// counts as 1.
inline std::int16_t StepDivisor(const ExmpRec& r) { return static_cast<std::int16_t>(r.density); }
// The step the last trace used ([61]).
inline long double& StoredStep(ExmpRec& r) { return r.realParam; }
// "límite de ventana" ([52]): a trace ends where it leaves the view.
inline bool ViewTest(const ExmpRec& r) { return r.flags[3] != 0; }
// Not "dependiente del tiempo" ([53]): stop on a vanishing field and when
// the curve closes.
inline bool ZeroVectorStop(const ExmpRec& r) { return r.flags[4] != 0; }
// Whether p lies in the drawn part of a 3D example: strictly inside its box,
// and for a surface z = f(x, y), whose box reaches a tenth beyond its x and
// y intervals, over the intervals, where the surface is.
inline bool InDrawnPart(const ExmpRec& r, LdPoint3 p) {
  if (!r.InsideBox(p.x, p.y, p.z)) return false;
  if (kind::KindRowOf(r.kind).surface != kind::SurfaceForm::Explicit) return true;
  const auto within = [](long double v, long double a, long double b) {
    return std::min(a, b) <= v && v <= std::max(a, b);
  };
  return within(p.x, r.domainLow.x, r.domainHigh.x) && within(p.y, r.domainLow.y, r.domainHigh.y);
}
// The restriction of an implicit curve or a trajectory (its fourth tree);
// the same bytes and tree of a surface are its shading and its implicit
// form, no domain.
inline bool HasDomain(const ExmpRec& r) {
  return kind::KindRowOf(r.kind).restriction && exmp::HasRestriction(r) && r.tree[TreeCurvature] != nullptr;
}
}  // namespace trace
