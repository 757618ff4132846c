// What each kind of example record is, as data: one row per kind code of
// math/KindCodes.h. The rows live in one file per family (math/kinds/); this
// header is how every layer reads them. Code that differs by kind asks the
// row for the property it needs instead of listing kind codes.
//
// Invariants: KindRowOf answers every code, in O(1) time; a code no kind has
// (documents are outside input) gets the default row, whose code is 0,
// family None, and every property at its default below (off, none or
// empty). A row's code is its kind's code, and its domain is the one the
// code's hundreds name.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ExmpRec;

namespace kind {

enum class Family : std::uint8_t {
  None,  // the default row
  Explicit2D,
  Polar2D,
  Parametric2D,
  Implicit2D,
  Ode2D,
  Recursion2D,
  PointsLines2D,
  Surfaces3D,
  SpaceCurves3D,
  Fields3D,
  Mappings,
};

// Where its records live: the plane, space, or a mapping's pair of windows.
enum class Domain : std::uint8_t { None, Plane, Space, Mapping };

// What a record of the kind is drawn as.
enum class Shape : std::uint8_t { None, Curve, Surface, Field, Point, Sequence, Map };

// How a surface is tested for hiding a point behind it.
enum class SurfaceForm : std::uint8_t { None, Explicit, Cylindrical, Parametric, Implicit, Plane };

// How a kind drawn from the start records in its list draws one of them.
enum class StartTrace : std::uint8_t {
  None,      // not drawn from start records
  Curve,     // a solution curve through the start (trajectories, traced intersections)
  Sequence,  // the terms of a recursion from the start
  Field,     // a solution of y' = F(x, y) run from the start (slope fields)
};

// How the summary of one start record reads.
enum class StartText : std::uint8_t {
  Times,  // "t = a to t = b"
  Steps,  // the step and the method of a slope field's solution
  Terms,  // the number of terms of a sequence
  Level,  // the coordinate held fixed by a level curve
};

// The table of values the table window makes of a record.
enum class TableForm : std::uint8_t {
  None,         // none
  Interval,     // a plane curve over its table interval
  Bodies,       // the bodies of an orbital system
  Grid,         // the grid of a surface z = f(x, y) or z = f(r, t)
  Space,        // a space curve over its table interval
  StartPoints,  // the points traced from one of its start records
};

// How the formulas of a plane curve of one parameter give its points; also
// what its table of values prints (in brackets).
enum class CurveForm : std::uint8_t {
  None,        // not such a curve
  Graph,       // y = f(x): tree 2 over x (x: y)
  Polar,       // r = f(t): tree 3 is the radius, and trees 1 and 2 get
               // x = r cos t, y = r sin t when compiled (t: r, x, y)
  Parametric,  // x = f(t), y = g(t): trees 1 and 2 (t: x, y)
};

// The derivative trees (4, 5, 6; 3 of a plane map) a compiled record gets.
enum class Derivatives : std::uint8_t {
  None,             // none
  Graph,            // 1, y', y'' in x
  Curve,            // x', y', z' in t
  Implicit,         // F_x, F_y of tree 2 (tree 6 kept)
  Surface,          // f_x, f_y of tree 2, -1
  ImplicitSurface,  // F_x, F_y, F_z of tree 3
  ComplexMap,       // f'(z) (trees 5 and 6 kept)
  PlaneMap,         // the Jacobian of (f, g)
};

// How the point of a record at a parameter value t is evaluated (a point,
// or one value of a point list drawn after it).
enum class PointAt : std::uint8_t {
  None,         // it has none
  Graph,        // (t, y(t))
  Coordinates,  // (x(t), y(t)), or x(t) as one complex number
};

// How the plane curves' intersections are searched on it.
enum class CrossingForm : std::uint8_t {
  None,        // not searched
  Graph,       // as a graph y(x) (segments and lines too, solved for y)
  Parametric,  // as (x(t), y(t))
  Implicit,    // from its traced points, on F(x, y) = 0
};

// How the extent of a record is taken: a plane record's when the view is
// fitted to the curves ("ajustar a las curvas"), a space record's box when
// its own points give it.
enum class Extent : std::uint8_t {
  None,    // it adds nothing
  Sample,  // its points sampled over its interval
  Ends,    // the ends of a segment
  Point,   // its point
  Series,  // its partial sums, in the complex plane only
};

// Bits of KindRow::formulas: text s is compiled into tree s.
inline constexpr std::uint8_t kFormula1 = 1, kFormula2 = 2, kFormula3 = 4, kFormula4 = 8;

// The questions the tools ask of a kind, bits of KindRow::tools: a tool
// dialog lists the records whose kind answers its question, and a tool's
// command is enabled while the window has one.
namespace tool {
inline constexpr std::uint32_t Zeros = 1u << 0;  // its zeros can be searched
// A curve of one parameter: its extremes, tracing, roulettes, evolutes,
// sector areas, solids of revolution, point lists and arc length.
inline constexpr std::uint32_t Curve = 1u << 1;
// A graph y = f(x) as the integral tools take it: Riemann sums, integrals,
// shading, solids of known section, the volume between two curves.
inline constexpr std::uint32_t Graph = 1u << 2;
inline constexpr std::uint32_t Revolved = 1u << 3;        // the profile of a surface of revolution
inline constexpr std::uint32_t LinePath = 1u << 4;        // the path of a line integral
inline constexpr std::uint32_t LineField = 1u << 5;       // the field of a line integral or a flux
inline constexpr std::uint32_t FluxSurface = 1u << 6;     // the surface of a flux
inline constexpr std::uint32_t SurfaceArea = 1u << 7;     // its area can be summed
inline constexpr std::uint32_t DoubleIntegral = 1u << 8;  // its double integral can be summed
inline constexpr std::uint32_t Sliced = 1u << 9;          // cut by the slicer
inline constexpr std::uint32_t Cut = 1u << 10;            // met by a curve or another surface
inline constexpr std::uint32_t Combined = 1u << 11;       // offered to the combination dialog
// Sums, products ... of two records combine its formula trees slot by slot
// (the slots of its `formulas`).
inline constexpr std::uint32_t TreeArithmetic = 1u << 12;
inline constexpr std::uint32_t Regions = 1u << 13;   // its inequality makes a region
inline constexpr std::uint32_t Distance = 1u << 14;  // a point a distance is measured from
// Two of its records divide and raise (fields: project) one another.
inline constexpr std::uint32_t Divided = 1u << 15;
inline constexpr std::uint32_t Stereogram = 1u << 16;  // shown in a random-dot stereogram
// A record of it keeps the slicer open (a surface of revolution is sliced
// but does not keep it).
inline constexpr std::uint32_t SlicerKept = 1u << 17;
// Two of its records compose: f(g), or in space the cross product f X g.
inline constexpr std::uint32_t Composed = 1u << 18;
// A mapping composes with it: the curve the mapping carries it to.
inline constexpr std::uint32_t MappedCurve = 1u << 19;
// Drawn as a family over the values of a parameter (the inventory's button).
inline constexpr std::uint32_t Family = 1u << 20;
}  // namespace tool

struct KindRow {
  std::uint16_t code = 0;
  // Documents hold records of the kind (every row made by kind::rows::Row
  // unless it says otherwise; the default row's code is refused).
  bool stored = false;
  Family family = Family::None;
  Domain domain = Domain::None;
  Shape shape = Shape::None;
  SurfaceForm surface = SurfaceForm::None;
  StartTrace startTrace = StartTrace::None;
  StartText startText = StartText::Times;
  // The formula texts compiled into the first four trees (kFormula bits);
  // with `restriction` the fourth when the record restricts itself.
  std::uint8_t formulas = 0;
  bool restriction = false;
  Derivatives derivatives = Derivatives::None;
  // The curvature tree of a curve is built.
  bool curvature = false;
  PointAt pointAt = PointAt::None;
  CrossingForm crossing = CrossingForm::None;
  Extent extent = Extent::None;
  // The letter a curve's formulas run over ('x' of a graph y = f(x)); a
  // polar or parametric curve may name any letter A..W but E and I (its
  // form's common code reads it here), a graph only x (FormTakesLetter).
  char parameter = 't';
  // The flag byte (index into ExmpRec::flags) set when a record of the kind
  // is given in polar coordinates; -1 for a kind without a polar form.
  std::int8_t polarFlag = -1;
  TableForm table = TableForm::None;
  CurveForm curveForm = CurveForm::None;
  // The level curves of the surface can be traced (by a start record).
  bool levelCurves = false;
  // Traced from seeds found on it: the trees of the tangent field a traced
  // curve follows (8 more negates a tree, -1 stands for 0).
  bool tracedFromSeeds = false;
  std::array<std::int8_t, 3> seedField = {-1, -1, -1};
  // Given as an equation F = 0 (implicit curves and surfaces).
  bool implicitEquation = false;
  // The length of its field's vectors may be a parameter letter.
  bool fieldLengthLetter = false;
  // A plane mapping's domain window lists its records: what the mapping
  // carries to the range, and the mappings of the plane themselves.
  bool inMappingDomain = false;
  // Which current record of the window a new or loaded record of the kind
  // becomes: 0 the system, 1 the slope field, 2 the recursion; -1 none.
  std::int8_t ivpSlot = -1;
  // The column names of its table of values, one letter each.
  std::string_view tableColumns;
  // The inventory line of a record of the kind: the texts {x} {y} {z} {4}
  // {5} {6} and {d} (the description) put into the pattern, and {i} the
  // interval it is drawn over ("; a <= t <= b", in its letter).
  std::string_view describe;
  // The curve a surface of revolution turns, when a record of this kind is
  // its profile (empty: "({x},{y})").
  std::string_view profile;
  // The questions of the tools it answers (tool:: bits).
  std::uint32_t tools = 0;
};

inline bool Answers(const KindRow& row, std::uint32_t tools) { return (row.tools & tools) != 0; }

// A surface held as a grid of points (an implicit surface is not).
inline bool HeldAsGrid(const KindRow& row) {
  return row.surface != SurfaceForm::None && row.surface != SurfaceForm::Implicit;
}

const KindRow& KindRowOf(std::uint16_t code);

// Every row, in code order (for tests and listings).
std::span<const KindRow* const> AllKindRows();

// The codes of the kinds whose rows pass `test`, in code order: the kinds a
// tool offers, built from the rows instead of listed by hand.
template <typename Test>
std::vector<std::uint16_t> KindsWhere(Test test) {
  std::vector<std::uint16_t> codes;
  for (const KindRow* row : AllKindRows())
    if (test(*row)) codes.push_back(row->code);
  return codes;
}

// The kinds answering one of `tools`, in one domain (None: in any).
inline std::vector<std::uint16_t> KindsAnswering(std::uint32_t tools, Domain domain = Domain::None) {
  return KindsWhere(
      [&](const KindRow& r) { return Answers(r, tools) && (domain == Domain::None || r.domain == domain); });
}

// A graph y = f(x): the point at x is (x, y(x)).
inline bool IsGraph(std::uint16_t code) { return KindRowOf(code).pointAt == PointAt::Graph; }
// The variable slot of a kind's parameter letter, as the interpreter numbers
// the letters A..Z from 1 ('x' 24, 't' 20).
inline int ParameterSlot(std::uint16_t code) { return KindRowOf(code).parameter - 'a' + 1; }
// The code of a leaf of that letter in a formula tree (OpVarAt + slot).
std::uint16_t ParameterCode(std::uint16_t code);
// Whether a curve of `form` may run over `letter`: a graph over x alone, a
// polar or parametric curve over a letter A..W that is no constant (E, I)
// and no coordinate; any letter for a kind of no curve form.
bool FormTakesLetter(CurveForm form, char letter);

// A curve r = f(t) in polar form: its copies and tools read its Cartesian
// trees 1 and 2, its radius in tree 3.
inline bool IsPolarCurve(std::uint16_t code) { return KindRowOf(code).curveForm == CurveForm::Polar; }
// A plane curve of one parameter (a graph, a polar or a parametric curve).
inline bool IsPlaneCurve(std::uint16_t code) {
  const KindRow& row = KindRowOf(code);
  return Answers(row, tool::Curve) && row.domain == Domain::Plane;
}

// A plane curve traced from seeds found on it (an implicit curve F(x, y) = 0).
inline bool IsSeededCurve(std::uint16_t code) {
  const KindRow& row = KindRowOf(code);
  return row.tracedFromSeeds && row.domain == Domain::Plane;
}

// The pattern of a row's describe or profile with the record's texts put in.
std::string FillKindText(std::string_view pattern, const ExmpRec& r);
// "; a <= t <= b": the interval a curve is drawn over, in its kind's letter.
std::string IntervalText(const ExmpRec& r);

// An index by code, O(1), of the rows of a layer's own table of kinds (any
// row type with a `code`), put together from its families' spans. A code
// outside 200..499, or without a row, finds null.
template <typename Row>
class KindIndex {
 public:
  static constexpr std::uint16_t kFirstCode = 200;
  static constexpr std::uint16_t kLastCode = 499;

  explicit KindIndex(std::span<const std::span<const Row>> families) {
    for (const auto& family : families)
      for (const Row& row : family)
        if (row.code >= kFirstCode && row.code <= kLastCode) rows_[static_cast<std::size_t>(row.code - kFirstCode)] = &row;
  }

  const Row* Find(std::uint16_t code) const {
    if (code < kFirstCode || code > kLastCode) return nullptr;
    return rows_[static_cast<std::size_t>(code - kFirstCode)];
  }

 private:
  std::array<const Row*, kLastCode - kFirstCode + 1> rows_{};
};

}  // namespace kind
