// Kind codes of examples and the names the plot core gives to the record
// fields whose meaning depends on the kind. The record itself (math/ExmpRec.h)
// names its fields by their storage; these helpers say what a field means for
// a kind, so the compiler, the descriptions and the equation dialog read the
// same byte for the same option.
#pragma once

#include <cstdint>

#include "math/ExmpRec.h"

namespace kind {
inline constexpr std::uint16_t Explicit = 201;
inline constexpr std::uint16_t Polar = 202;
inline constexpr std::uint16_t Parametric = 203;
inline constexpr std::uint16_t Implicit = 204;
inline constexpr std::uint16_t Segment = 205;
inline constexpr std::uint16_t IntegralData = 206;
inline constexpr std::uint16_t Cycloid = 207;
inline constexpr std::uint16_t Line = 208;
inline constexpr std::uint16_t Point = 209;
inline constexpr std::uint16_t Trajectory = 210;
inline constexpr std::uint16_t SlopeField = 211;
inline constexpr std::uint16_t Recursion = 212;
inline constexpr std::uint16_t Lagrange = 213;
inline constexpr std::uint16_t PointList = 215;
inline constexpr std::uint16_t Series = 218;
inline constexpr std::uint16_t Orbital = 219;
inline constexpr std::uint16_t Surface = 301;
inline constexpr std::uint16_t CylSurface = 302;
inline constexpr std::uint16_t ParamSurface = 303;
inline constexpr std::uint16_t SpaceCurve = 304;
inline constexpr std::uint16_t ImplicitSurface = 305;
inline constexpr std::uint16_t Tube = 306;
inline constexpr std::uint16_t Revolution = 307;
inline constexpr std::uint16_t Segment3 = 308;
inline constexpr std::uint16_t Point3 = 309;
inline constexpr std::uint16_t Trajectory3 = 310;
inline constexpr std::uint16_t Recursion3 = 312;
inline constexpr std::uint16_t Plane = 315;
inline constexpr std::uint16_t SphSurface = 316;
inline constexpr std::uint16_t Intersection = 317;
inline constexpr std::uint16_t ComplexMap = 401;
inline constexpr std::uint16_t PlaneMap = 402;
inline constexpr std::uint16_t Map3 = 403;
}  // namespace kind

// Derivation codes the plot core itself tests.
namespace derivation {
inline constexpr std::uint16_t User = 0;
inline constexpr std::uint16_t TangentPlane = 77;
inline constexpr std::uint16_t PointListCode = 99;
}  // namespace derivation

// Option bytes by meaning (byte offset in the stored record in brackets).
namespace exmp {
inline std::uint8_t& LockByte(ExmpRec& r) { return r.lockInterval; }     // [47]
inline std::uint8_t& ModifiedByte(ExmpRec& r) { return r.visible; }      // [48]
inline std::uint8_t& DensityMarker(ExmpRec& r) { return r.flags[0]; }    // [49]
inline std::uint8_t& RestrictionByte(ExmpRec& r) { return r.flags[1]; }  // [50]
inline std::uint8_t& PeriodicByte(ExmpRec& r) { return r.flags[8]; }     // [57]
inline std::uint8_t& SeedSearch(ExmpRec& r) { return r.flags[9]; }       // [58] 204: look for seeds again
inline std::uint8_t& ArrowPolarByte(ExmpRec& r) { return r.flags[9]; }   // [58] 203/304 arrow, 205/209 polar
inline std::uint8_t& PolynomialByte(ExmpRec& r) { return r.flags[10]; }  // [59]
inline std::uint8_t& WebPolarByte(ExmpRec& r) { return r.flags[11]; }    // [60] 201 web, 203 polar

inline bool IsPolynomial(const ExmpRec& r) { return r.kind == kind::Explicit && r.flags[10] != 0; }
inline bool IsPeriodic(const ExmpRec& r) { return r.kind == kind::Explicit && r.flags[8] != 0; }
inline bool IsWeb(const ExmpRec& r) { return r.kind == kind::Explicit && r.flags[11] != 0; }
// Kind 203 given as (r, theta); kinds 205 and 209 given in polar coordinates.
inline bool IsPolar(const ExmpRec& r) {
  if (r.kind == kind::Parametric) return r.flags[11] != 0;
  return r.flags[9] != 0;
}
// The fourth formula (a restriction) of kinds 204, 210 and 310.
inline bool HasRestriction(const ExmpRec& r) { return r.flags[1] != 0 || r.flags[2] != 0; }
// A point of kind 209 given as one complex number; a recursion in z.
inline bool IsComplexForm(const ExmpRec& r) { return r.flags[6] != 0; }
// A derived example whose formulas are not the user's.
inline bool IsDerivedRecord(const ExmpRec& r) {
  const auto code = static_cast<std::int16_t>(r.derivation);
  return code > 0 && code != derivation::PointListCode;
}

// The pause between the members of an animated family.
inline std::int16_t& FamilyDelay(ExmpRec& r) { return r.aux[2]; }       // [28]
inline std::int16_t FamilyDelay(const ExmpRec& r) { return r.aux[2]; }  // [28]

// Kind-dependent words.
inline std::int16_t& SeedLetter(ExmpRec& r) { return r.aux[0]; }                                       // [24] 201 web
inline std::int16_t& DerivativeOrder(ExmpRec& r) { return reinterpret_cast<std::int16_t&>(r.misc2); }  // [10]
// A record the tool dialogs list while this word is not negative.
inline std::int16_t ToolListing(const ExmpRec& r) { return r.aux[1]; }  // [26]
// Kind 206: the start x0 of the integral, and the parameter (1..23) whose
// value replaces it when above 0.
inline long double& IntegralStart(ExmpRec& r) { return r.realParam; }      // [61]
inline std::int16_t& IntegralStartLetter(ExmpRec& r) { return r.aux[0]; }  // [24]
inline std::int16_t& WebSteps(ExmpRec& r) { return r.aux[5]; }             // [34] 201 web
inline long double& SeedValue(ExmpRec& r) { return r.extra[5].x; }         // [431] 201 web
// The rest of a cobweb diagram: chevron size in pixels - 10, colour, arrows,
// first step from the x axis.
inline std::int16_t& WebArrowSetting(ExmpRec& r) { return r.aux[3]; }  // [30] 201 web
inline std::uint16_t& WebColour(ExmpRec& r) { return r.colour1; }      // [20] 201 web
inline std::uint8_t& WebArrows(ExmpRec& r) { return r.flags[6]; }      // [55] 201 web
inline std::uint8_t& WebFromAxis(ExmpRec& r) { return r.flags[7]; }    // [56] 201 web
inline std::int16_t& ProfileKind(ExmpRec& r) { return r.aux[0]; }      // [24] 307
inline std::int16_t& AxisCode(ExmpRec& r) { return r.aux[1]; }         // [26] 307 bands
inline std::int16_t& ArrowHeads(ExmpRec& r) { return r.aux[4]; }       // [32] 205, 308
inline std::int16_t& LengthLetter(ExmpRec& r) { return r.aux[4]; }     // [32] 210, 211, 310
inline long double& PeriodStart(ExmpRec& r) { return r.extra[2].x; }   // [341]
inline long double& PeriodLength(ExmpRec& r) { return r.extra[2].y; }  // [351]
// An implicit curve (204) bounding a region: non-zero makes it one, its sign
// the side (F x sign >= 0 inside); and the region's dart colour.
inline std::int16_t RelationWord(const ExmpRec& r) { return r.aux[0]; }     // [24] 204
inline std::int16_t DartColour(const ExmpRec& r) { return r.aux[1]; }       // [26] 204
// A surface of revolution whose arc and angle bounds come from its links.
inline bool RevolutionParams(const ExmpRec& r) { return r.flags[7] != 0; }  // [56] 307
inline std::uint8_t& RevolutionParams(ExmpRec& r) { return r.flags[7]; }

// 3D records. The grid of a surface has (GridM + 1) x (GridN + 1) vertices,
// row i of the first parameter times (GridN + 1) plus column j.
inline std::int16_t GridM(const ExmpRec& r) { return static_cast<std::int16_t>(r.divisions[0]); }  // [111]
inline std::int16_t GridN(const ExmpRec& r) { return static_cast<std::int16_t>(r.divisions[1]); }  // [113]
// Set: the record's extents follow its own points; clear: they are given
// and its points are held inside them ("fijar posición" clears it).
inline std::uint8_t& ExtentsFromPoints(ExmpRec& r) { return r.flags[5]; }  // [54]
inline bool ExtentsFromPoints(const ExmpRec& r) { return r.flags[5] != 0; }
// A 3D point given as 0 (x, y, z), 1 (r, theta, z) or 2 (rho, theta, phi).
inline std::int16_t PointMode(const ExmpRec& r) { return r.aux[4]; }  // [32] 309
}  // namespace exmp
