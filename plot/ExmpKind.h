// Kind codes of examples and the names the plot core gives to the record
// fields whose meaning depends on the kind. The record itself (math/ExmpRec.h)
// names its fields by their storage; these helpers say what a field means for
// a kind, so the compiler, the descriptions and the equation dialog read the
// same byte for the same option.
#pragma once

#include <cstdint>

#include "math/ExmpRec.h"
#include "math/KindCodes.h"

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
// The two trace-state bytes beside SeedSearch, cleared with it when an
// implicit curve searches its seeds again.
inline void ClearSeedTraceState(ExmpRec& r) { r.flags[10] = 0, r.flags[11] = 0; }  // [59], [60] 204
inline std::uint8_t& ArrowPolarByte(ExmpRec& r) { return r.flags[9]; }   // [58] 203/304 arrow, 205/209 polar
inline std::uint8_t& PolynomialByte(ExmpRec& r) { return r.flags[10]; }  // [59]
inline std::uint8_t& WebPolarByte(ExmpRec& r) { return r.flags[11]; }    // [60] 201 web, 203 polar

inline bool IsPolynomial(const ExmpRec& r) { return r.kind == kind::Explicit && r.flags[10] != 0; }
inline bool IsPeriodic(const ExmpRec& r) { return r.kind == kind::Explicit && r.flags[8] != 0; }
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
inline std::int16_t SeedLetter(const ExmpRec& r) { return r.aux[0]; }
inline std::int16_t& DerivativeOrder(ExmpRec& r) { return reinterpret_cast<std::int16_t&>(r.misc2); }  // [10]
// A record the tool dialogs list while this word is not negative.
inline std::int16_t ToolListing(const ExmpRec& r) { return r.aux[1]; }  // [26]
// Kind 206: the start x0 of the integral, and the parameter (1..23) whose
// value replaces it when above 0.
inline long double& IntegralStart(ExmpRec& r) { return r.realParam; }      // [61]
inline std::int16_t& IntegralStartLetter(ExmpRec& r) { return r.aux[0]; }  // [24]
// A polynomial through points (201 with byte 59): its degree.
inline std::int16_t& PolynomialDegree(ExmpRec& r) { return r.aux[4]; }       // [32]
inline std::int16_t PolynomialDegree(const ExmpRec& r) { return r.aux[4]; }  // [32]
// An orbital system (219): its body count, and the body its positions are
// taken from (the count itself: the centre of gravity).
inline std::int16_t& BodyCount(ExmpRec& r) { return r.aux[0]; }              // [24]
inline std::int16_t BodyCount(const ExmpRec& r) { return r.aux[0]; }
inline std::int16_t& OriginIndex(ExmpRec& r) { return r.aux[1]; }            // [26]
inline std::int16_t OriginIndex(const ExmpRec& r) { return r.aux[1]; }
inline std::int16_t IntegralStartLetter(const ExmpRec& r) { return r.aux[0]; }
// The coordinate an intersection curve (317) computes from its own tree
// rather than through its constraint: -2 x, -1 y, 0 z; plus 2 it numbers
// both that tree and the coordinate.
inline std::int16_t& SolvedCoordinate(ExmpRec& r) { return r.aux[5]; }     // [34] 317
inline long double& SeedValue(ExmpRec& r) { return r.extra[5].x; }         // [431] 201 web
// The rest of a cobweb diagram: chevron size in pixels - 10, colour, arrows,
// first step from the x axis.
inline std::int16_t& WebArrowSetting(ExmpRec& r) { return r.aux[3]; }  // [30] 201 web
inline std::uint16_t& WebColour(ExmpRec& r) { return r.colour1; }      // [20] 201 web
inline std::uint8_t& WebArrows(ExmpRec& r) { return r.flags[6]; }      // [55] 201 web
inline std::uint8_t& WebFromAxis(ExmpRec& r) { return r.flags[7]; }    // [56] 201 web
inline std::int16_t& ProfileKind(ExmpRec& r) { return r.aux[0]; }      // [24] 307
inline std::int16_t ProfileKind(const ExmpRec& r) { return r.aux[0]; }
// 307: the axis a x + b y = c the profile turns about, as (a, b, c).
inline const LdPoint3& RevolutionAxis(const ExmpRec& r) { return r.extra[0]; }  // [281]
// Derived rotations (derivations 105, 106): the centre of the turn.
inline LdPoint2 RotationCentre(const ExmpRec& r) { return {r.extra[0].x, r.extra[0].y}; }  // [281], [291]
inline std::int16_t& AxisCode(ExmpRec& r) { return r.aux[1]; }         // [26] 307 bands
inline std::int16_t AxisCode(const ExmpRec& r) { return r.aux[1]; }
inline std::int16_t& ArrowHeads(ExmpRec& r) { return r.aux[4]; }       // [32] 205, 308
// A parametric curve (203) run over a parameter of its own: its slot (0: t).
inline std::int16_t ParameterSlot(const ExmpRec& r) { return r.aux[4]; }  // [32] 203
inline std::int16_t& ParameterSlot(ExmpRec& r) { return r.aux[4]; }
// The segment and line renderers clear this byte of a vertical one.
inline std::uint8_t& NotVertical(ExmpRec& r) { return r.flags[11]; }    // [60] 205, 208
inline bool NotVertical(const ExmpRec& r) { return r.flags[11] != 0; }
// Arrows of curves and segments (203, 205, 304, 308): the head's length in
// world units (kept from the screen for printing); ArrowSetting below is its
// size in pixels minus 10, ArrowParameter the t of a curve's arrow.
inline long double& ArrowSize(ExmpRec& r) { return r.extra[3].y; }       // [381]
inline std::int16_t& LengthLetter(ExmpRec& r) { return r.aux[4]; }     // [32] 210, 211, 310
inline std::int16_t LengthLetter(const ExmpRec& r) { return r.aux[4]; }
inline long double& PeriodStart(ExmpRec& r) { return r.extra[2].x; }   // [341]
inline long double& PeriodLength(ExmpRec& r) { return r.extra[2].y; }  // [351]
// An implicit curve (204) bounding a region: non-zero makes it one, its sign
// the side (F x sign >= 0 inside); and the region's dart colour.
inline std::int16_t RelationWord(const ExmpRec& r) { return r.aux[0]; }     // [24] 204
inline std::int16_t DartColour(const ExmpRec& r) { return r.aux[1]; }       // [26] 204
inline std::int16_t& RelationWord(ExmpRec& r) { return r.aux[0]; }
inline std::int16_t& DartColour(ExmpRec& r) { return r.aux[1]; }
// A surface of revolution whose arc and angle bounds come from its links.
inline bool RevolutionParams(const ExmpRec& r) { return r.flags[7] != 0; }  // [56] 307
inline std::uint8_t& RevolutionParams(ExmpRec& r) { return r.flags[7]; }

// 3D records. The grid of a surface has (GridM + 1) x (GridN + 1) vertices,
// row i of the first parameter times (GridN + 1) plus column j.
inline std::int16_t GridM(const ExmpRec& r) { return static_cast<std::int16_t>(r.divisions[0]); }  // [111]
inline std::int16_t GridN(const ExmpRec& r) { return static_cast<std::int16_t>(r.divisions[1]); }  // [113]
// Whether the record holds the whole grid its counts ask for: a grid whose
// computation was stopped keeps only the rows it finished, and is neither
// drawn nor tested against until it is computed again.
inline bool GridHeld(const ExmpRec& r) {
  const std::int16_t m = GridM(r);
  const std::int16_t n = GridN(r);
  return ExmpRec::GridFits(m, n) &&
         r.points.size() >= static_cast<std::size_t>(m + 1) * static_cast<std::size_t>(n + 1);
}
// Set: the record's extents follow its own points; clear: they are given
// and its points are held inside them ("fijar posición" clears it).
inline std::uint8_t& ExtentsFromPoints(ExmpRec& r) { return r.flags[5]; }  // [54]
inline bool ExtentsFromPoints(const ExmpRec& r) { return r.flags[5] != 0; }
inline void SetGrid(ExmpRec& r, std::int16_t m, std::int16_t n) {
  r.divisions[0] = static_cast<std::uint16_t>(m);
  r.divisions[1] = static_cast<std::uint16_t>(n);
}
// Samples along each line of the first and of the second parameter.
inline std::int16_t FirstLineSamples(const ExmpRec& r) { return static_cast<std::int16_t>(r.cuts[0]); }   // [117]
inline std::int16_t SecondLineSamples(const ExmpRec& r) { return static_cast<std::int16_t>(r.cuts[1]); }  // [119]
// A grid surface drawn as mesh lines instead of painted patches (the
// equation dialog's "dibujo rápido" clears it).
inline std::uint8_t& WireFrame(ExmpRec& r) { return r.flags[9]; }  // [58]
inline bool WireFrame(const ExmpRec& r) { return r.flags[9] != 0; }
// A surface painted in a front and a back colour ("sombrear").
inline std::uint8_t& TwoSided(ExmpRec& r) { return r.flags[2]; }        // [51]
inline std::uint16_t& FrontColour(ExmpRec& r) { return r.colour1; }     // [20]
inline std::uint16_t& BackColour(ExmpRec& r) { return r.colour2; }      // [22]
// Check box 271 of the record box dialogs: "clip trayectorias" of the
// traced kinds, "extremos del cap" of the surfaces. Set (as new records
// start) the record is cut at its box.
inline std::uint8_t& BoxOption(ExmpRec& r) { return r.flags[3]; }  // [52]
// A painted surface leaves out every patch at a vertex outside its box;
// with the option cleared it keeps them, and the vertices held on the box's
// faces show as caps.
inline bool CutAtBox(const ExmpRec& r) { return r.flags[3] != 0; }  // [52]
// A painted surface shaded by height ("espectro"), its patches outlined
// ("cuadrícula") in a colour of their own.
inline bool HeightShaded(const ExmpRec& r) { return r.flags[10] != 0; }  // [59]
inline bool PatchEdges(const ExmpRec& r) { return r.flags[11] != 0; }    // [60]
inline std::int16_t EdgeColour(const ExmpRec& r) { return r.aux[5]; }     // [34]
inline std::int16_t& EdgeColour(ExmpRec& r) { return r.aux[5]; }
// The x of a projected surface vertex the painter leaves out.
inline constexpr std::int32_t kUndefinedPixel = -1;
// A 3D point given as 0 (x, y, z), 1 (r, theta, z) or 2 (rho, theta, phi).
inline std::int16_t PointMode(const ExmpRec& r) { return r.aux[4]; }  // [32] 309
inline std::int16_t& PointMode(ExmpRec& r) { return r.aux[4]; }
// The extras of a point (209, 309): its components, the radius and arcs of
// its angles, each dotted or drawn thick.
inline bool PointComponents(const ExmpRec& r) { return r.flags[10] != 0; }        // [59] "componentes"
inline bool PointArcs(const ExmpRec& r) { return r.flags[8] != 0; }               // [57] "mostrar arco"
inline bool PointThick(const ExmpRec& r) { return r.flags[0] != 0; }              // [49] "espesar"
inline bool PointComponentsDotted(const ExmpRec& r) { return r.flags[11] != 0; }  // [60] "punteado"
inline bool PointArcsDotted(const ExmpRec& r) { return r.flags[2] != 0 || r.flags[7] != 0; }  // [51], [56]
// The direction field of a 3D differential equation (310): its points per
// box side less one, colour and whether it shows, and the vector and head
// lengths kept from the screen for printing.
inline std::int16_t FieldDensity(const ExmpRec& r) { return static_cast<std::int16_t>(r.rows); }  // [14]
inline std::int16_t FieldColour(const ExmpRec& r) { return r.aux[0]; }                            // [24]
inline bool FieldShown(const ExmpRec& r) { return r.fieldMode == 2; }                             // [16]
inline long double& FieldVectorLength(ExmpRec& r) { return r.extra[3].z; }                        // [391]
inline long double& FieldHeadSize(ExmpRec& r) { return r.extra[4].z; }                            // [421]

// What the equation dialog edits, by meaning.
inline std::uint16_t& DensityWord(ExmpRec& r) { return r.density; }      // [12] steps per pixel
inline std::uint16_t& Rows(ExmpRec& r) { return r.rows; }                // [14] 210, 211, 310; 213 point size
inline std::uint16_t& ChoiceWord(ExmpRec& r) { return r.fieldMode; }     // [16] field, line type, system
inline std::uint16_t& FieldLength(ExmpRec& r) { return r.arrowLength; }  // [18] tenths of a percent
inline std::int16_t& FieldColour(ExmpRec& r) { return r.aux[0]; }        // [24] 210, 211, 310
inline std::int16_t& SeriesPointSize(ExmpRec& r) { return r.aux[0]; }    // [24] 218
inline std::int16_t& ListForm(ExmpRec& r) { return r.aux[0]; }           // [24] 215: 201 as y = f(x)
inline std::int16_t& ArrowSetting(ExmpRec& r) { return r.aux[3]; }       // [30] pixels - 10
inline std::uint16_t& Divisions1(ExmpRec& r) { return r.divisions[0]; }  // [111]
inline std::uint16_t& Divisions2(ExmpRec& r) { return r.divisions[1]; }  // [113]
inline std::uint16_t& Cuts1(ExmpRec& r) { return r.cuts[0]; }            // [117]
inline std::uint16_t& Cuts2(ExmpRec& r) { return r.cuts[1]; }            // [119]
inline long double& DomainLow1(ExmpRec& r) { return r.domainLow.x; }     // [121]
inline long double& DomainLow2(ExmpRec& r) { return r.domainLow.y; }     // [131]
inline long double& DomainHigh1(ExmpRec& r) { return r.domainHigh.x; }   // [141]
inline long double& DomainHigh2(ExmpRec& r) { return r.domainHigh.y; }   // [151]
inline long double& FirstValue(ExmpRec& r) { return r.extra[0].x; }      // [281] 207, 307
// 307: the axis a x + b y = c turned about, as (a, b, c).
inline LdPoint3& RevolutionAxis(ExmpRec& r) { return r.extra[0]; }      // [281]
inline long double& SecondValue(ExmpRec& r) { return r.extra[0].y; }     // [291]
inline long double& ThirdValue(ExmpRec& r) { return r.extra[0].z; }      // [301]
inline long double& ArrowParameter(ExmpRec& r) { return r.extra[3].x; }  // [371] 203, 304
inline std::uint16_t& LineColour(ExmpRec& r) { return r.pen.a; }         // [461]
inline std::uint16_t& PenWidth(ExmpRec& r) { return r.pen.b; }           // [463]
inline std::uint16_t& LineStyle(ExmpRec& r) { return r.pen.c; }          // [465]
// Marks at the ends of a curve's interval: a dot (first mark) and an arrow
// (second mark) at the lower and at the upper bound.
inline long double& LowerDot(ExmpRec& r) { return r.extra[5].x; }    // [431]
inline long double& UpperDot(ExmpRec& r) { return r.extra[5].y; }    // [441]
inline long double& LowerArrow(ExmpRec& r) { return r.extra[1].x; }  // [311]
inline long double& UpperArrow(ExmpRec& r) { return r.extra[1].y; }  // [321]
// 207: the turn ratios the drawing reads, 1 / radius and [301] / radius.
inline LdPoint3& CycloidRatios(ExmpRec& r) { return r.extra[1]; }  // [311]
// 307: the generating curve's domain as typed (values, and parameter letters
// packed as the first field's code + 100 x the second's), once byte 56 is set.
inline long double& RevolutionLow1(ExmpRec& r) { return r.extra[2].x; }      // [341]
inline long double& RevolutionHigh1(ExmpRec& r) { return r.extra[2].y; }     // [351]
inline long double& RevolutionLow2(ExmpRec& r) { return r.extra[3].x; }      // [371]
inline long double& RevolutionHigh2(ExmpRec& r) { return r.extra[3].y; }     // [381]
inline long double& RevolutionLetters1(ExmpRec& r) { return r.extra[1].x; }  // [311] 221, 223
inline long double& RevolutionLetters2(ExmpRec& r) { return r.extra[1].y; }  // [321] 222, 224
// Option bytes behind the check boxes.
inline std::uint8_t& SecondOption(ExmpRec& r) { return r.flags[2]; }        // [51] the second box of every kind
inline std::uint8_t& ViewLimitByte(ExmpRec& r) { return r.flags[3]; }       // [52] "límite de ventana"
inline std::uint8_t& ZeroStopByte(ExmpRec& r) { return r.flags[4]; }        // [53] not "dependiente del tiempo"
inline std::uint8_t& ThickenByte(ExmpRec& r) { return r.flags[0]; }         // [49] 209, 309 "espesar"
inline std::uint8_t& LongSearchByte(ExmpRec& r) { return r.flags[6]; }      // [55] 204, 317 "búsqueda larga"
inline std::uint8_t& PointsShownByte(ExmpRec& r) { return r.flags[6]; }     // [55] polynomial
inline std::uint8_t& LeftSideByte(ExmpRec& r) { return r.flags[6]; }        // [55] 207 "izquierda"
inline std::uint8_t& ComplexByte(ExmpRec& r) { return r.flags[6]; }         // [55] 209, 212: one complex z
inline std::uint8_t& PointStyleByte(ExmpRec& r) { return r.flags[7]; }      // [56] 209, 309 "punteado"; 218
inline std::uint8_t& EditedByte(ExmpRec& r) { return r.flags[7]; }          // [56] 204, 305, 307: stored by OK
inline std::uint8_t& WatchByte(ExmpRec& r) { return r.flags[8]; }           // [57] "mirar", "mostrar arco"
inline std::uint8_t& FullDrawByte(ExmpRec& r) { return r.flags[9]; }        // [58] surfaces: not "dibujo rápido"
inline std::uint8_t& SpectrumByte(ExmpRec& r) { return r.flags[10]; }       // [59] "espectro", "componentes"
inline std::uint8_t& SegmentPointsByte(ExmpRec& r) { return r.flags[10]; }  // [59] 205 "puntos"
inline bool SegmentPoints(const ExmpRec& r) { return r.flags[10] != 0; }
inline std::uint8_t& GridByte(ExmpRec& r) { return r.flags[11]; }           // [60] surfaces "cuadrícula"
inline std::uint8_t& JoinByte(ExmpRec& r) { return r.flags[11]; }           // [60] "conectar", "punteado" of 209, 309

// The search for new curves of a record traced from seeds (implicit curves,
// level curves, intersection curves): search until 'S' instead of a fixed
// number of attempts; a search is due; trace slowly, showing each step.
inline std::uint8_t& EndlessSearch(ExmpRec& r) { return r.flags[6]; }  // [55]
inline std::uint8_t& SearchPending(ExmpRec& r) { return r.flags[7]; }  // [56]
inline std::uint8_t& SlowTrace(ExmpRec& r) { return r.flags[8]; }      // [57]

// The level curves of a surface (301, 305), per axis 0 x, 1 y, 2 z: the
// lowest and highest level and the number of steps between them. The
// range is kept in the saved copy of the record's box, the steps in its
// division counts.
inline long double& LevelLow(ExmpRec& r, int axis) {                   // [221]
  return axis == 0 ? r.boxLowInit.x : axis == 1 ? r.boxLowInit.y : r.boxLowInit.z;
}
inline long double& LevelHigh(ExmpRec& r, int axis) {                  // [251]
  return axis == 0 ? r.boxHighInit.x : axis == 1 ? r.boxHighInit.y : r.boxHighInit.z;
}
inline std::uint16_t& LevelSteps(ExmpRec& r, int axis) { return r.divisions[static_cast<std::size_t>(axis)]; }  // [111]
}  // namespace exmp
