// Views of an example record by kind. The record (math/ExmpRec.h) names its
// bytes by storage, and one slot means different things to different kinds:
// aux[0] is a cobweb's seed letter, an integral's start letter, a region's
// side, a field's colour, a profile's kind. A view is made for one family of
// kinds, names the slots as that family uses them, and refuses a record of
// any other kind where it is made (WrongKind), so a slot is never read under
// another kind's name by accident.
//
// A view holds a reference and costs one test of the kind to make; its
// fields are references into the record, const when the record is. A loop
// over points, patches or a sort's comparisons makes its views, or reads
// their fields, once before it starts. Fields
// whose meaning does not depend on the kind (domain, pen, divisions, lock
// ...) stay in plot/ExmpKind.h.
#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "math/ExmpRec.h"
#include "math/ExprCode.h"
#include "math/KindCodes.h"
#include "math/KindTable.h"

namespace fields {

// A record read through the view of a kind it is not: a fault of the caller.
class WrongKind : public std::logic_error {
 public:
  WrongKind(const char* view, std::uint16_t kind)
      : std::logic_error("Error interno: un registro de tipo " + std::to_string(kind) + " no tiene los campos de " +
                         view) {}
};

template <class Rec>
concept Record = std::same_as<std::remove_const_t<Rec>, ExmpRec>;

template <Record Rec>
Rec& Checked(Rec& r, bool serves, const char* view) {
  if (!serves) throw WrongKind(view, r.kind);
  return r;
}

// A view's field as a function of the record, for the tables that list
// fields (the equation dialog's check boxes):
// fields::FieldOf<&PointFields<ExmpRec>::Thick>.
template <class Member>
struct MemberOwner;
template <class R, class C>
struct MemberOwner<R (C::*)() const> {
  using type = C;
};
template <auto Member>
decltype(auto) FieldOf(ExmpRec& r) {
  using View = typename MemberOwner<decltype(Member)>::type;
  return (View(r).*Member)();
}

}  // namespace fields

// ---- plane curves

// Every graph y = f(x) (201 and any kind of the graph form), and the
// polynomial through points edited as form 213: the cobweb diagram iterated
// from a seed, the polynomial, the periodic graph. The graph form's common
// code reads these options (exmp::IsPolynomial, IsPeriodic) of every graph;
// a graph kind whose dialog offers none leaves them clear.
template <fields::Record Rec>
class ExplicitFields {
 public:
  static bool Serves(std::uint16_t k) { return kind::IsGraph(k) || k == kind::Lagrange; }
  explicit ExplicitFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "ExplicitFields")) {}

  // The cobweb (its steps: exmp::WebSteps): on, its seed (a parameter
  // letter when above 0, else the value), chevron size in pixels - 10,
  // colour, arrows, and a first step from the x axis.
  auto& Web() const { return r_.flags[11]; }           // [60]
  auto& SeedLetter() const { return r_.aux[0]; }       // [24]
  auto& SeedValue() const { return r_.extra[5].x; }    // [431]
  auto& WebArrowSetting() const { return r_.aux[3]; }  // [30]
  auto& WebColour() const { return r_.colour1; }       // [20]
  // The chevrons' length in world units, kept from the screen for printing.
  auto& WebArrowSize() const { return r_.extra[3].y; }  // [381]
  auto& WebArrows() const { return r_.flags[6]; }       // [55]
  auto& WebFromAxis() const { return r_.flags[7]; }     // [56]
  // The polynomial through points: on, its degree, its serial number in the
  // window, and its points shown outside the edit mode.
  auto& Polynomial() const { return r_.flags[10]; }        // [59]
  auto& PolynomialDegree() const { return r_.aux[4]; }     // [32]
  auto& PolynomialNumber() const { return r_.listCount; }  // [36]
  auto& PointsShown() const { return r_.flags[6]; }        // [55]
  // The graph repeated with period PeriodLength from PeriodStart.
  auto& Periodic() const { return r_.flags[8]; }        // [57]
  auto& PeriodStart() const { return r_.extra[2].x; }   // [341]
  auto& PeriodLength() const { return r_.extra[2].y; }  // [351]

 private:
  Rec& r_;
};
template <class Rec>
ExplicitFields(Rec&) -> ExplicitFields<Rec>;

// (x(t), y(t)) (203): given as (r, theta), run over a parameter of its own
// (its slot, 0: t).
template <fields::Record Rec>
class ParametricFields {
 public:
  static constexpr bool Serves(std::uint16_t k) { return k == kind::Parametric; }
  explicit ParametricFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "ParametricFields")) {}

  auto& Polar() const { return r_.flags[11]; }       // [60]
  auto& ParameterSlot() const { return r_.aux[4]; }  // [32]

 private:
  Rec& r_;
};
template <class Rec>
ParametricFields(Rec&) -> ParametricFields<Rec>;

// The variable slot a curve's formulas run over: its kind's letter
// (KindRow::parameter), or the slot a parametric curve runs over of its own
// (a mapping's grid line). Code that evaluates or derives a curve of any
// form asks here.
inline int CurveParameterSlot(const ExmpRec& r) {
  if (ParametricFields<const ExmpRec>::Serves(r.kind)) {
    const int own = ParametricFields(r).ParameterSlot();
    if (own > 0 && own < AllSlotCount) return own;
  }
  return kind::ParameterSlot(r.kind);
}
// The code of a leaf of that slot in a formula tree.
inline std::uint16_t CurveParameterCode(const ExmpRec& r) {
  const int slot = CurveParameterSlot(r);
  return static_cast<std::uint16_t>(slot < VarSlotCount ? OpVarAt + slot : OpOverflowVar + slot - VarSlotCount);
}

// F(x, y) = 0 (204) bounding a region: non-zero makes it one, its sign the
// side (F x sign >= 0 inside); and the region's dart colour.
template <fields::Record Rec>
class ImplicitFields {
 public:
  static constexpr bool Serves(std::uint16_t k) { return k == kind::Implicit; }
  explicit ImplicitFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "ImplicitFields")) {}

  auto& Relation() const { return r_.aux[0]; }    // [24]
  auto& DartColour() const { return r_.aux[1]; }  // [26]

 private:
  Rec& r_;
};
template <class Rec>
ImplicitFields(Rec&) -> ImplicitFields<Rec>;

// The integral curve of data (206): its start x0, and the parameter (1..23)
// whose value replaces it when above 0.
template <fields::Record Rec>
class IntegralFields {
 public:
  static constexpr bool Serves(std::uint16_t k) { return k == kind::IntegralData; }
  explicit IntegralFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "IntegralFields")) {}

  auto& Start() const { return r_.realParam; }     // [61]
  auto& StartLetter() const { return r_.aux[0]; }  // [24]

 private:
  Rec& r_;
};
template <class Rec>
IntegralFields(Rec&) -> IntegralFields<Rec>;

// The cycloid (207): the start of T, the rolling circle's radius, the turn
// ratios the drawing reads (1 / radius, arm / radius; the arm is the
// dialog's third value), and the side it rolls on ("izquierda").
template <fields::Record Rec>
class CycloidFields {
 public:
  static constexpr bool Serves(std::uint16_t k) { return k == kind::Cycloid; }
  explicit CycloidFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "CycloidFields")) {}

  auto& Start() const { return r_.extra[0].x; }    // [281]
  auto& Radius() const { return r_.extra[0].y; }   // [291]
  auto& Ratios() const { return r_.extra[1]; }     // [311]: .x angle, .y arm
  auto& RollsLeft() const { return r_.flags[6]; }  // [55]

 private:
  Rec& r_;
};
template <class Rec>
CycloidFields(Rec&) -> CycloidFields<Rec>;

// Segments in the plane and in space (205, 308): the heads drawn (1 at the
// end, 2 at the start, 3 both), and of a plane segment: given as (r, theta),
// its end points shown.
template <fields::Record Rec>
class SegmentFields {
 public:
  static constexpr bool Serves(std::uint16_t k) { return k == kind::Segment || k == kind::Segment3; }
  explicit SegmentFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "SegmentFields")) {}

  auto& Heads() const { return r_.aux[4]; }      // [32]
  auto& Polar() const { return r_.flags[9]; }    // [58] 205
  auto& Points() const { return r_.flags[10]; }  // [59] 205 "puntos"

 private:
  Rec& r_;
};
template <class Rec>
SegmentFields(Rec&) -> SegmentFields<Rec>;

// Segments and lines of the plane (205, 208): what the drawing leaves for the
// intersection and zero tools (cleared for a vertical one; the ends as
// clipped to the view), and whether a line shows.
template <fields::Record Rec>
class LineFields {
 public:
  static constexpr bool Serves(std::uint16_t k) { return k == kind::Segment || k == kind::Line; }
  explicit LineFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "LineFields")) {}

  auto& NotVertical() const { return r_.flags[11]; }                        // [60]
  auto& Visible() const { return r_.flags[7]; }                             // [56] 208
  LdPoint2 ClippedStart() const { return {r_.extra[2].x, r_.extra[2].y}; }  // [341]
  LdPoint2 ClippedEnd() const { return {r_.extra[4].x, r_.extra[4].y}; }    // [401]
  void SetClippedEnds(LdPoint2 a, LdPoint2 b) const requires(!std::is_const_v<Rec>) {
    r_.extra[2].x = a.x, r_.extra[2].y = a.y, r_.extra[4].x = b.x, r_.extra[4].y = b.y;
  }

 private:
  Rec& r_;
};
template <class Rec>
LineFields(Rec&) -> LineFields<Rec>;

// Curves in the plane and in space (203, 304): a direction arrow, drawn at
// parameter ArrowParameter.
template <fields::Record Rec>
class CurveArrowFields {
 public:
  static constexpr bool Serves(std::uint16_t k) { return k == kind::Parametric || k == kind::SpaceCurve; }
  explicit CurveArrowFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "CurveArrowFields")) {}

  auto& Shown() const { return r_.flags[9]; }        // [58]
  auto& Parameter() const { return r_.extra[3].x; }  // [371]

 private:
  Rec& r_;
};
template <class Rec>
CurveArrowFields(Rec&) -> CurveArrowFields<Rec>;

// The arrow heads of curves and segments (203, 205, 304, 308): the head's
// size in pixels - 10 as set, and its length in world units (kept from the
// screen for printing).
template <fields::Record Rec>
class ArrowFields {
 public:
  static constexpr bool Serves(std::uint16_t k) {
    return k == kind::Parametric || k == kind::Segment || k == kind::SpaceCurve || k == kind::Segment3;
  }
  explicit ArrowFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "ArrowFields")) {}

  auto& Setting() const { return r_.aux[3]; }   // [30]
  auto& Size() const { return r_.extra[3].y; }  // [381]

 private:
  Rec& r_;
};
template <class Rec>
ArrowFields(Rec&) -> ArrowFields<Rec>;

// Points in the plane and in space (209, 309), and the point lists (215)
// drawn as they are. A plane point may be given as (r, theta) or as one
// complex number; a space point as 0 (x, y, z), 1 (r, theta, z) or 2 (rho,
// theta, phi). Its extras: the components, the radius and arcs of its angles
// ("mostrar arco", with the samples of an arc), each dotted, and drawn thick
// ("espesar").
template <fields::Record Rec>
class PointFields {
 public:
  static constexpr bool Serves(std::uint16_t k) {
    return k == kind::Point || k == kind::Point3 || k == kind::PointList;
  }
  explicit PointFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "PointFields")) {}

  auto& Polar() const { return r_.flags[9]; }        // [58] 209
  auto& Complex() const { return r_.flags[6]; }      // [55] 209
  auto& Mode() const { return r_.aux[4]; }           // [32] 309
  auto& Components() const { return r_.flags[10]; }  // [59] "componentes"
  auto& Arcs() const { return r_.flags[8]; }         // [57] "mostrar arco"
  auto& Thick() const { return r_.flags[0]; }        // [49] "espesar"
  // The two "punteado" boxes: the components' and (with the second option)
  // the arcs'.
  auto& ComponentsDotted() const { return r_.flags[11]; }                        // [60]
  auto& ArcsDotted() const { return r_.flags[7]; }                               // [56]
  bool ArcsDrawnDotted() const { return r_.flags[2] != 0 || r_.flags[7] != 0; }  // [51], [56]
  auto& ArcSamples() const { return r_.cuts[0]; }                                // [117]
  // Where it was last drawn, in world coordinates.
  auto& DrawnPoint() const { return r_.extra[0]; }  // [281]

 private:
  Rec& r_;
};
template <class Rec>
PointFields(Rec&) -> PointFields<Rec>;

// The direction fields of the differential equations (210, 211, 310): the
// parameter letter standing for the vectors' length, their colour, points
// per box side less one (310), shown (310), and the vector and head lengths
// kept from the screen for printing.
template <fields::Record Rec>
class DirectionFields {
 public:
  static bool Serves(std::uint16_t k) { return kind::KindRowOf(k).fieldLengthLetter; }
  explicit DirectionFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "DirectionFields")) {}

  auto& LengthLetter() const { return r_.aux[4]; }      // [32]
  auto& Colour() const { return r_.aux[0]; }            // [24]
  auto& Density() const { return r_.rows; }             // [14]
  bool Shown() const { return r_.fieldMode == 2; }      // [16]
  auto& VectorLength() const { return r_.extra[3].z; }  // [391]
  auto& HeadSize() const { return r_.extra[4].z; }      // [421]

 private:
  Rec& r_;
};
template <class Rec>
DirectionFields(Rec&) -> DirectionFields<Rec>;

// Recursions in the plane and in space (212, 312): given as one complex
// z ==> f(z) (212), the iterates joined ("conectar").
template <fields::Record Rec>
class RecursionFields {
 public:
  static constexpr bool Serves(std::uint16_t k) { return k == kind::Recursion || k == kind::Recursion3; }
  explicit RecursionFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "RecursionFields")) {}

  auto& Complex() const { return r_.flags[6]; }  // [55] 212
  auto& Joined() const { return r_.flags[11]; }  // [60]

 private:
  Rec& r_;
};
template <class Rec>
RecursionFields(Rec&) -> RecursionFields<Rec>;

// A point list (215): the kind of the curve its values are taken on (201:
// y = f(x)), the slot of that curve's variable and the curve's domain (low,
// high).
template <fields::Record Rec>
class ListFields {
 public:
  static constexpr bool Serves(std::uint16_t k) { return k == kind::PointList; }
  explicit ListFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "ListFields")) {}

  auto& ParentKind() const { return r_.aux[0]; }  // [24]
  auto& Slot() const { return r_.misc3; }         // [38]
  auto& Domain() const { return r_.extra[1]; }    // [311]
  // How the parent's trees are read (its byte 60), copied when the list is
  // made.
  auto& ParentForm() const { return r_.flags[11]; }  // [60]

 private:
  Rec& r_;
};
template <class Rec>
ListFields(Rec&) -> ListFields<Rec>;

// A series (218): its points shown, joined, and their size.
template <fields::Record Rec>
class SeriesFields {
 public:
  static constexpr bool Serves(std::uint16_t k) { return k == kind::Series; }
  explicit SeriesFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "SeriesFields")) {}

  auto& PointsShown() const { return r_.flags[7]; }  // [56]
  auto& Joined() const { return r_.flags[11]; }      // [60]
  auto& PointSize() const { return r_.aux[0]; }      // [24]

 private:
  Rec& r_;
};
template <class Rec>
SeriesFields(Rec&) -> SeriesFields<Rec>;

// ---- records traced from seeds

// Implicit curves, level curves of surfaces and intersection curves: the
// search for new curves (search until 'S' instead of a fixed number of
// attempts; a search is due; trace slowly, showing each step), and the mark
// the document reader and the recompute commands leave on an implicit
// equation (with the two trace-state bytes beside it).
template <fields::Record Rec>
class SeedTraceFields {
 public:
  static bool Serves(std::uint16_t k) {
    const kind::KindRow& row = kind::KindRowOf(k);
    return row.tracedFromSeeds || row.implicitEquation || row.levelCurves;
  }
  explicit SeedTraceFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "SeedTraceFields")) {}

  auto& EndlessSearch() const { return r_.flags[6]; }  // [55] "búsqueda larga"
  auto& SearchPending() const { return r_.flags[7]; }  // [56]
  auto& SlowTrace() const { return r_.flags[8]; }      // [57] "mirar"
  auto& SeedSearch() const { return r_.flags[9]; }     // [58]
  void ClearTraceState() const requires(!std::is_const_v<Rec>) {
    r_.flags[10] = 0, r_.flags[11] = 0;  // [59], [60]
  }

 private:
  Rec& r_;
};
template <class Rec>
SeedTraceFields(Rec&) -> SeedTraceFields<Rec>;

// An orbital system (219): its body count, the body its positions are taken
// from (the count itself: the centre of gravity), the size of its bodies,
// its option boxes, the positions per run and the calculations per
// position, gravity, the time interval and step.
template <fields::Record Rec>
class OrbitalFields {
 public:
  static constexpr bool Serves(std::uint16_t k) { return k == kind::Orbital; }
  explicit OrbitalFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "OrbitalFields")) {}

  auto& BodyCount() const { return r_.aux[0]; }         // [24]
  auto& OriginIndex() const { return r_.aux[1]; }       // [26]
  auto& PointSize() const { return r_.aux[3]; }         // [30]
  auto& WindowLimit() const { return r_.flags[2]; }     // [51]
  auto& Watch() const { return r_.flags[3]; }           // [52]
  auto& Relative() const { return r_.flags[4]; }        // [53]
  auto& Markers() const { return r_.flags[5]; }         // [54]
  auto& Positions() const { return r_.extra[0].x; }     // [281]
  auto& Calculations() const { return r_.extra[0].y; }  // [291]
  auto& Gravity() const { return r_.extra[0].z; }       // [301]
  auto& Interval() const { return r_.extra[1].x; }      // [311]
  auto& Step() const { return r_.extra[1].y; }          // [321]

 private:
  Rec& r_;
};
template <class Rec>
OrbitalFields(Rec&) -> OrbitalFields<Rec>;

// ---- space

// The records of a 3D window that hold a grid of points: (GridM + 1) x
// (GridN + 1) vertices, row i of the first parameter times (GridN + 1) plus
// column j.
template <fields::Record Rec>
class GridFields {
 public:
  static bool Serves(std::uint16_t k) { return kind::KindRowOf(k).domain == kind::Domain::Space; }
  explicit GridFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "GridFields")) {}

  std::int16_t M() const { return static_cast<std::int16_t>(r_.divisions[0]); }  // [111]
  std::int16_t N() const { return static_cast<std::int16_t>(r_.divisions[1]); }  // [113]
  void Set(std::int16_t m, std::int16_t n) const requires(!std::is_const_v<Rec>) {
    r_.divisions[0] = static_cast<std::uint16_t>(m);
    r_.divisions[1] = static_cast<std::uint16_t>(n);
  }
  // Whether the record holds the whole grid its counts ask for: a grid whose
  // computation was stopped keeps only the rows it finished, and is neither
  // drawn nor tested against until it is computed again.
  bool Held() const {
    return ExmpRec::GridFits(M(), N()) &&
           r_.points.size() >= static_cast<std::size_t>(M() + 1) * static_cast<std::size_t>(N() + 1);
  }

 private:
  Rec& r_;
};
template <class Rec>
GridFields(Rec&) -> GridFields<Rec>;

// The surfaces (301, 302, 303, 305, 306, 307, 315, 316): drawn as mesh lines
// instead of painted patches ("dibujo rápido"); painted in a front and a back
// colour ("sombrear"); drawn whole, the vertices held on its box's faces
// showing as caps ("extremos del cap", set as new records start), or, with
// that option cleared, its patches at a vertex not strictly inside the box
// left out; shaded by height ("espectro"); its patches outlined
// ("cuadrícula") in a colour of their own.
template <fields::Record Rec>
class SurfaceFields {
 public:
  static bool Serves(std::uint16_t k) { return kind::KindRowOf(k).surface != kind::SurfaceForm::None; }
  explicit SurfaceFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "SurfaceFields")) {}

  auto& WireFrame() const { return r_.flags[9]; }      // [58]
  auto& TwoSided() const { return r_.flags[2]; }       // [51]
  auto& FrontColour() const { return r_.colour1; }     // [20]
  auto& BackColour() const { return r_.colour2; }      // [22]
  auto& WholeGrid() const { return r_.flags[3]; }      // [52]
  auto& HeightShaded() const { return r_.flags[10]; }  // [59]
  auto& PatchEdges() const { return r_.flags[11]; }    // [60]
  auto& EdgeColour() const { return r_.aux[5]; }       // [34]

 private:
  Rec& r_;
};
template <class Rec>
SurfaceFields(Rec&) -> SurfaceFields<Rec>;

// The level curves of a surface (301, 305), per axis 0 x, 1 y, 2 z: the
// lowest and highest level and the number of steps between them. The range
// is kept in the saved copy of the record's box, the steps in its division
// counts.
template <fields::Record Rec>
class LevelFields {
 public:
  static bool Serves(std::uint16_t k) { return kind::KindRowOf(k).levelCurves; }
  explicit LevelFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "LevelFields")) {}

  auto& Low(int axis) const { return axis == 0 ? r_.boxLowInit.x : axis == 1 ? r_.boxLowInit.y : r_.boxLowInit.z; }
  auto& High(int axis) const { return axis == 0 ? r_.boxHighInit.x : axis == 1 ? r_.boxHighInit.y : r_.boxHighInit.z; }
  auto& Steps(int axis) const { return r_.divisions[static_cast<std::size_t>(axis)]; }  // [111]

 private:
  Rec& r_;
};
template <class Rec>
LevelFields(Rec&) -> LevelFields<Rec>;

// A surface of revolution (307): the kind of the curve it turns, the bands
// it is cut in (its axis code), the axis a x + b y = c as (a, b, c), and,
// once Params is set, the generating curve's domain as typed (values, and
// parameter letters packed as the first field's code + 100 x the second's).
template <fields::Record Rec>
class RevolutionFields {
 public:
  static constexpr bool Serves(std::uint16_t k) { return k == kind::Revolution; }
  explicit RevolutionFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "RevolutionFields")) {}

  auto& Profile() const { return r_.aux[0]; }   // [24]
  auto& AxisCode() const { return r_.aux[1]; }  // [26]
  auto& Axis() const { return r_.extra[0]; }    // [281]
  auto& Params() const { return r_.flags[7]; }  // [56]
  // A profile given in polar form: a (r, theta) curve (203), a segment
  // between ends given as (r, theta) (205). Byte 58 is every surface's
  // "dibujo rápido" (SurfaceFields::WireFrame).
  auto& ProfilePolar() const { return r_.flags[8]; }  // [57]
  auto& Low1() const { return r_.extra[2].x; }        // [341]
  auto& High1() const { return r_.extra[2].y; }       // [351]
  auto& Low2() const { return r_.extra[3].x; }        // [371]
  auto& High2() const { return r_.extra[3].y; }       // [381]
  auto& Letters1() const { return r_.extra[1].x; }    // [311]
  auto& Letters2() const { return r_.extra[1].y; }    // [321]

 private:
  Rec& r_;
};
template <class Rec>
RevolutionFields(Rec&) -> RevolutionFields<Rec>;

// A tangent plane (315 made by the tangent tool): the parameter point (u, v)
// of the surface it touches, and the slots + kLetterBase of the parameters
// that give u and v instead (up to kLetterBase: the numbers hold).
template <fields::Record Rec>
class TangentPlaneFields {
 public:
  static constexpr std::int16_t kLetterBase = 64;
  static constexpr bool Serves(std::uint16_t k) { return k == kind::Plane; }
  explicit TangentPlaneFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "TangentPlaneFields")) {}

  auto& At() const { return r_.extra[0]; }     // [281]
  auto& LetterU() const { return r_.aux[2]; }  // [28]
  auto& LetterV() const { return r_.aux[3]; }  // [30]

 private:
  Rec& r_;
};
template <class Rec>
TangentPlaneFields(Rec&) -> TangentPlaneFields<Rec>;

// An intersection curve (317): the coordinate it computes from its own tree
// rather than through its constraint: -2 x, -1 y, 0 z; plus 2 it numbers
// both that tree and the coordinate; the normals of its plane parents as
// last computed.
template <fields::Record Rec>
class IntersectionFields {
 public:
  static constexpr bool Serves(std::uint16_t k) { return k == kind::Intersection; }
  explicit IntersectionFields(Rec& r) : r_(fields::Checked(r, Serves(r.kind), "IntersectionFields")) {}

  auto& SolvedCoordinate() const { return r_.aux[5]; }     // [34]
  auto& FirstPlaneNormal() const { return r_.extra[0]; }   // [281]
  auto& SecondPlaneNormal() const { return r_.extra[1]; }  // [311]

 private:
  Rec& r_;
};
template <class Rec>
IntersectionFields(Rec&) -> IntersectionFields<Rec>;
