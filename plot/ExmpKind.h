// The names the plot core gives to the record fields that mean the same for
// every kind (domain, pen, divisions, the dialog's shared option boxes), and
// the predicates that read a record's form whatever its kind. The record
// itself (math/ExmpRec.h) names its fields by their storage; the fields whose
// meaning depends on the kind are read through the views of
// plot/RecordFields.h, which check it.
#pragma once

#include <cstdint>

#include "math/ExmpRec.h"
#include "math/KindCodes.h"
#include "math/KindTable.h"

// Derivation codes the plot core itself tests.
namespace derivation {
inline constexpr std::uint16_t User = 0;
inline constexpr std::uint16_t TangentPlane = 77;
inline constexpr std::uint16_t PointListCode = 99;
}  // namespace derivation

// Fields by meaning (byte offset in the stored record in brackets).
namespace exmp {
inline std::uint8_t& LockByte(ExmpRec& r) { return r.lockInterval; }     // [47]
inline std::uint8_t& ModifiedByte(ExmpRec& r) { return r.visible; }      // [48]
inline std::uint8_t& DensityMarker(ExmpRec& r) { return r.flags[0]; }    // [49]
inline std::uint8_t& RestrictionByte(ExmpRec& r) { return r.flags[1]; }  // [50]

// The forms a record's formulas are given in, false for the kinds without.
inline bool IsPolynomial(const ExmpRec& r) { return kind::IsGraph(r.kind) && r.flags[10] != 0; }
inline bool IsPeriodic(const ExmpRec& r) { return kind::IsGraph(r.kind) && r.flags[8] != 0; }
// Given in polar coordinates, where its kind has such a form (the row's
// polarFlag: a parametric curve as (r, theta), a segment's ends, a point).
inline bool IsPolar(const ExmpRec& r) {
  const std::int8_t flag = kind::KindRowOf(r.kind).polarFlag;
  return flag >= 0 && flag < static_cast<std::int8_t>(ExmpRec::FlagCount) &&
         r.flags[static_cast<std::size_t>(flag)] != 0;
}
// The record no longer given in polar form (its trees made Cartesian).
inline void ClearPolar(ExmpRec& r) {
  const std::int8_t flag = kind::KindRowOf(r.kind).polarFlag;
  if (flag >= 0 && flag < static_cast<std::int8_t>(ExmpRec::FlagCount)) r.flags[static_cast<std::size_t>(flag)] = 0;
}
// How a curve's trees are read, whatever its kind: a parametric curve's polar
// form, a graph's web (cobweb) byte. A point list keeps its parent's.
inline std::uint8_t CurveFormByte(const ExmpRec& r) { return r.flags[11]; }  // [60]
// The fourth formula (a restriction) of kinds 204, 210 and 310.
inline bool HasRestriction(const ExmpRec& r) { return r.flags[1] != 0 || r.flags[2] != 0; }
// A point of kind 209 given as one complex number; a recursion in z.
inline bool IsComplexForm(const ExmpRec& r) { return r.flags[6] != 0; }
// A derived example whose formulas are not the user's.
inline bool IsDerivedRecord(const ExmpRec& r) {
  const auto code = static_cast<std::int16_t>(r.derivation);
  return code > 0 && code != derivation::PointListCode;
}
// Derived rotations (derivations 105, 106): the centre of the turn.
inline LdPoint2 RotationCentre(const ExmpRec& r) { return {r.extra[0].x, r.extra[0].y}; }  // [281], [291]

// The pause between the members of an animated family.
inline std::int16_t& FamilyDelay(ExmpRec& r) { return r.aux[2]; }       // [28]
inline std::int16_t FamilyDelay(const ExmpRec& r) { return r.aux[2]; }  // [28]
inline std::int16_t& DerivativeOrder(ExmpRec& r) { return reinterpret_cast<std::int16_t&>(r.misc2); }  // [10]
// A record the tool dialogs list while this word is not negative.
inline std::int16_t ToolListing(const ExmpRec& r) { return r.aux[1]; }  // [26]

// 3D records. Set: the record's extents follow its own points; clear: they
// are given and its points are held inside them ("fijar posición" clears it).
inline std::uint8_t& ExtentsFromPoints(ExmpRec& r) { return r.flags[5]; }  // [54]
inline bool ExtentsFromPoints(const ExmpRec& r) { return r.flags[5] != 0; }
// Samples along each line of the first and of the second parameter.
inline std::int16_t FirstLineSamples(const ExmpRec& r) { return static_cast<std::int16_t>(r.cuts[0]); }   // [117]
inline std::int16_t SecondLineSamples(const ExmpRec& r) { return static_cast<std::int16_t>(r.cuts[1]); }  // [119]
// Check box 271 of the record box dialogs: "clip trayectorias" of the
// traced kinds (set: clipped at the box), "extremos del cap" of the
// surfaces (set, as new records start: the whole grid is drawn).
inline std::uint8_t& BoxOption(ExmpRec& r) { return r.flags[3]; }  // [52]
// The x of a projected surface vertex the painter leaves out.
inline constexpr std::int32_t kUndefinedPixel = -1;

// What the equation dialog edits, by meaning.
inline std::uint16_t& DensityWord(ExmpRec& r) { return r.density; }      // [12] steps per pixel
inline std::uint16_t& Rows(ExmpRec& r) { return r.rows; }                // [14] 210, 211, 310; 213 point size
inline std::uint16_t& ChoiceWord(ExmpRec& r) { return r.fieldMode; }     // [16] field, line type, system
inline std::uint16_t& FieldLength(ExmpRec& r) { return r.arrowLength; }  // [18] tenths of a percent
inline std::uint16_t& Divisions1(ExmpRec& r) { return r.divisions[0]; }  // [111]
inline std::uint16_t& Divisions2(ExmpRec& r) { return r.divisions[1]; }  // [113]
inline std::uint16_t& Cuts1(ExmpRec& r) { return r.cuts[0]; }            // [117]
inline std::uint16_t& Cuts2(ExmpRec& r) { return r.cuts[1]; }            // [119]
inline long double& DomainLow1(ExmpRec& r) { return r.domainLow.x; }     // [121]
inline long double& DomainLow2(ExmpRec& r) { return r.domainLow.y; }     // [131]
inline long double& DomainHigh1(ExmpRec& r) { return r.domainHigh.x; }   // [141]
inline long double& DomainHigh2(ExmpRec& r) { return r.domainHigh.y; }   // [151]
// The three value edits (207: start, radius, arm; 307: the axis a, b, c).
inline long double& FirstValue(ExmpRec& r) { return r.extra[0].x; }   // [281]
inline long double& SecondValue(ExmpRec& r) { return r.extra[0].y; }  // [291]
inline long double& ThirdValue(ExmpRec& r) { return r.extra[0].z; }   // [301]
inline std::uint16_t& LineColour(ExmpRec& r) { return r.pen.a; }      // [461]
inline std::uint16_t& PenWidth(ExmpRec& r) { return r.pen.b; }        // [463]
inline std::uint16_t& LineStyle(ExmpRec& r) { return r.pen.c; }       // [465]
// Marks at the ends of a curve's interval: a dot (first mark) and an arrow
// (second mark) at the lower and at the upper bound.
inline long double& LowerDot(ExmpRec& r) { return r.extra[5].x; }    // [431]
inline long double& UpperDot(ExmpRec& r) { return r.extra[5].y; }    // [441]
inline long double& LowerArrow(ExmpRec& r) { return r.extra[1].x; }  // [311]
inline long double& UpperArrow(ExmpRec& r) { return r.extra[1].y; }  // [321]
// The option boxes every kind's dialog has in the same place.
inline std::uint8_t& SecondOption(ExmpRec& r) { return r.flags[2]; }   // [51] the second box of every kind
inline std::uint8_t& ViewLimitByte(ExmpRec& r) { return r.flags[3]; }  // [52] "límite de ventana"
inline std::uint8_t& ZeroStopByte(ExmpRec& r) { return r.flags[4]; }   // [53] not "dependiente del tiempo"
}  // namespace exmp
