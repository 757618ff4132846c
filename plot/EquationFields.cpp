/*
 * Builds constant tables that tie dialog controls to record fields, accepted ranges, messages and
 * change bits. The templates at the top turn a field accessor into plain function pointers, and
 * named rows built from them are shared between kinds. Each kind's namespace gathers its rows into
 * arrays, kForms points at those arrays through spans, and FormOfKind finds the entry for a kind.
 * Nothing here holds a record: the pointers act on whichever record the caller passes. A shared
 * row or array serves several kinds, so changing one changes them all.
 */
#include "plot/EquationFields.h"

#include <type_traits>

#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"

namespace {

using F = FormulaRead;
using N = NumberRead;
using namespace equa;

// ------------------------------------------------------------ accessors

template <auto Field>
struct IntOf {
  using T = std::remove_reference_t<decltype(Field(std::declval<ExmpRec&>()))>;
  static std::int32_t Get(ExmpRec& r) { return Field(r); }
  // Narrows to the field's own type without a check, so a number outside that type would be stored
  // altered. The row's lo..hi, together with its shift, has to fit the field.
  static void Set(ExmpRec& r, std::int32_t v) { Field(r) = static_cast<T>(v); }
};
// The accessor is a template argument, not a captured value, so the pair is made of plain function
// pointers and the rows that hold it can be constexpr.
template <auto Field>
constexpr IntField Int{&IntOf<Field>::Get, &IntOf<Field>::Set};

// A box checked while the byte is set, or while it is clear.
template <auto Byte>
struct ByteOf {
  // Any non-zero byte counts as checked, while PutSet writes exactly 1. A byte of 5 therefore
  // shows as checked and turns into 1 when the checked box is stored.
  static bool Set(ExmpRec& r) { return Byte(r) != 0; }
  static bool Clear(ExmpRec& r) { return Byte(r) == 0; }
  static void PutSet(ExmpRec& r, bool on) { Byte(r) = on ? 1 : 0; }
  // The inverse of PutSet: a checked box stores 0 and an unchecked one stores 1. It has to stay
  // paired with Clear, or the box would flip each time it is shown and stored.
  static void PutClear(ExmpRec& r, bool on) { Byte(r) = on ? 0 : 1; }
  // Returns the raw byte, not the box state, so one reader serves both On and Off and a comparison
  // sees what is really stored.
  static std::int32_t Word(ExmpRec& r) { return Byte(r); }
};
template <auto Byte>
constexpr Toggle On{&ByteOf<Byte>::Set, &ByteOf<Byte>::PutSet, &ByteOf<Byte>::Word};
template <auto Byte>
constexpr Toggle Off{&ByteOf<Byte>::Clear, &ByteOf<Byte>::PutClear, &ByteOf<Byte>::Word};

// A field of a kind's view, as the rows take it (the view checks the kind).
template <auto Member>
constexpr auto* Field = &fields::FieldOf<Member>;
using Explicit = ExplicitFields<ExmpRec>;
using Parametric = ParametricFields<ExmpRec>;
using CurveArrow = CurveArrowFields<ExmpRec>;
using Arrows = ArrowFields<ExmpRec>;
using Segment = SegmentFields<ExmpRec>;
using Point = PointFields<ExmpRec>;
using Recursion = RecursionFields<ExmpRec>;
using Series = SeriesFields<ExmpRec>;
using SeedTrace = SeedTraceFields<ExmpRec>;
using Surface = SurfaceFields<ExmpRec>;

// 201 "hacer periódica": a periodic curve spans the view, so it drops the
// lock; the period is compiled into the curve.
constexpr Toggle kPeriodic{[](ExmpRec& r) { return ExplicitFields(r).Periodic() != 0; },
                           [](ExmpRec& r, bool on) {
                             ExplicitFields(r).Periodic() = on ? 1 : 0;
                             // Only switching on touches the lock; switching off leaves it as it
                             // was. In k201::checks the lock row stands before this one, so when
                             // rows are stored in array order, checking both boxes ends with the
                             // lock cleared.
                             if (on) exmp::LockByte(r) = 0;
                           },
                           &ByteOf<Field<&Explicit::Periodic>>::Word};
// 310 "dibujar campo de vectores": vectors, or nothing.
constexpr std::uint16_t kVectors = 2;
// Only the value 2 shows as checked. Any other choice, such as 1, shows unchecked and becomes 0
// when the unchecked box is stored.
constexpr Toggle kVectorField{[](ExmpRec& r) { return exmp::ChoiceWord(r) == kVectors; },
                              [](ExmpRec& r, bool on) { exmp::ChoiceWord(r) = on ? kVectors : 0; },
                              [](ExmpRec& r) -> std::int32_t { return exmp::ChoiceWord(r); }};
// 207 "izquierda" (button 0) or "derecha" (button 1).
constexpr IntField kCycloidSide{
    [](ExmpRec& r) -> std::int32_t { return CycloidFields(r).RollsLeft() != 0 ? 0 : 1; },
    [](ExmpRec& r, std::int32_t side) { CycloidFields(r).RollsLeft() = side == 0 ? 1 : 0; }};

// When a formula is read.
bool Restricted(ExmpRec& r) { return exmp::RestrictionByte(r) != 0; }
// Used as a condition on the second formula of 209 and 212: in complex form that control is not
// read.
bool RealForm(ExmpRec& r) { return !exmp::IsComplexForm(r); }
// Looks up the stored profile code in the kind table. The curve form found there decides which of
// the three formula controls of 307 are read.
kind::CurveForm ProfileForm(ExmpRec& r) {
  return kind::KindRowOf(static_cast<std::uint16_t>(RevolutionFields(r).Profile())).curveForm;
}
bool ParametricProfile(ExmpRec& r) { return ProfileForm(r) == kind::CurveForm::Parametric; }
bool PolarProfile(ExmpRec& r) { return ProfileForm(r) == kind::CurveForm::Polar; }
// Covers every form but the polar one, so the second formula is read for parametric profiles as
// well as for those that are neither parametric nor polar.
bool NonPolarProfile(ExmpRec& r) { return ProfileForm(r) != kind::CurveForm::Polar; }

// ------------------------------------------------------------ rows

constexpr FormulaRow X{kFormula1, TextX};
constexpr FormulaRow Y{kFormula2, TextY};
constexpr FormulaRow Z{kFormula3, TextZ};
constexpr FormulaRow Fourth{kFormula4, TextFourth};
// Shares control 214 and its text with Fourth, but is read only while the restriction byte is set.
// The condition looks at the record, not at the check box, so the box has to be stored first for
// its new state to count.
constexpr FormulaRow RestrictionFormula{kFormula4, TextFourth, F::Plain, &Restricted};
// Puts a formula into control 215, which other kinds use for the density. A form with this row
// must not list a density row as well.
constexpr FormulaRow FifthIn215{kDensity, TextFifth};

constexpr std::uint32_t kLook = change::Look;
constexpr std::uint32_t kData = change::Data;
// The masks combine as bits: kData | kRecompile is 4 | 1 = 5.
constexpr std::uint32_t kRecompile = change::Recompile;

// The range includes 0, but the Density way of reading refuses it, so the accepted values are
// -10000..-1 and 1..10000.
constexpr NumberRow Density{kDensity, N::Density, Int<&exmp::DensityWord>, {}, -10000, 10000, kMsgOutOfRange, kData};
constexpr NumberRow MarkedDensity{
    kDensity, N::MarkedDensity, Int<&exmp::DensityWord>, {}, -10000, 10000, kMsgOutOfRange, kData};
// A count, so it starts at 1. Kind 218 binds the same field through a row of its own that also
// admits negative numbers.
constexpr NumberRow Divisions1{kDivisions1, N::Int, Int<&exmp::Divisions1>, {}, 1, 6000, kMsgOutOfRange, kData};
constexpr NumberRow Divisions2{kDivisions2, N::Int, Int<&exmp::Divisions2>, {}, 1, 6000, kMsgOutOfRange, kData};
// A check across two fields, not a value: it has no accessor and its change mask is 0. It needs
// both divisions, so in surface::numbers it comes after their rows.
constexpr NumberRow Grid{kDivisions1, N::GridCells, {}, {}, 0, 6000, kMsgOutOfRange};
constexpr NumberRow Cuts1{kCuts1, N::Int, Int<&exmp::Cuts1>, {}, 1, 32000, kMsgOutOfRange, kLook};
constexpr NumberRow Cuts2{kCuts2, N::Int, Int<&exmp::Cuts2>, {}, 2, 32000, kMsgOutOfRange, kLook};
constexpr NumberRow FieldLength{kLength, N::FieldLength, Int<&exmp::FieldLength>, {}, 2, 24, kMsgOutOfRange, kData};
constexpr NumberRow Rows{kRows, N::Int, Int<&exmp::Rows>, {}, 1, 100, kMsgOutOfRange, kData};
constexpr NumberRow Pen{kPenWidth, N::PenWidth, Int<&exmp::PenWidth>, {}, 1, 30, kMsgOutOfRange, kLook};
// The zeros are not a range: N::Real takes any number, so lo, hi and the message have no part in
// it.
constexpr NumberRow Value1{kValue1, N::Real, {}, &exmp::FirstValue, 0, 0, 0, kData};
constexpr NumberRow Value3{kValue3, N::Real, {}, &exmp::ThirdValue, 0, 0, 0, kData};
constexpr NumberRow ArrowParameter{
    kValue1, N::ArrowParameter, {}, Field<&CurveArrow::Parameter>, 0, 0, kMsgOutOfRange, kData};
// The shift of -10 makes a stored 0 stand for a typed 10: typing 15 stores 5, and typing 4 stores
// -6. Whatever reads the field has to allow for negative values.
constexpr NumberRow ArrowSize{kValue2, N::Int, Int<Field<&Arrows::Setting>>, {}, 1, 1000, kMsgOutOfRange, kLook, -10};

constexpr CheckRow Shade{kCheck2, On<&exmp::SecondOption>, true, kLook};
// Same box and byte as Shade, but not shown on opening. It is listed after another row for box
// 272, which decides what the box displays, so one click writes both fields.
constexpr CheckRow SecondOption{kCheck2, On<&exmp::SecondOption>, false, kLook};
constexpr CheckRow Watch{kCheck3, On<Field<&SeedTrace::SlowTrace>>, true, kData};  // "mirar"
constexpr CheckRow ViewLimit{kCheck4, On<&exmp::ViewLimitByte>, true, kData};
// Inverted: a checked box stores 0. Each list that uses this row has another row for box 276
// before it, and that row's field is the one displayed; showing this one too would give the box
// two sources.
constexpr CheckRow ZeroStop{kCheck6, Off<&exmp::ZeroStopByte>, false, kLook};
constexpr CheckRow Join{kCheck6, On<Field<&Recursion::Joined>>, true, kData};  // the recursions
constexpr CheckRow Lock{kCheck1, On<&exmp::LockByte>, true, kData};
constexpr CheckRow Arrow{kCheck1, On<Field<&CurveArrow::Shown>>, true, kData};
// "restricción 0 <": recompiled, since the restriction is a formula.
constexpr CheckRow Restriction{kCheck2, On<&exmp::RestrictionByte>, true, kData | kRecompile};
// Writes the same byte as Shade from the same box, but adds the recompile bit, in step with the
// Restriction row that stands before it in each list.
constexpr CheckRow RestrictionShade{kCheck2, On<&exmp::SecondOption>, true, kLook | kRecompile};
// "dependiente del tiempo" as the box the field kinds show.
constexpr CheckRow TimeDependent{kCheck6, Off<&exmp::ZeroStopByte>, true, kLook};

// Shows the line style but stores into the choice word. Three buttons are shown and only two are
// read: button 0 or 1 stores its index, and otherwise the fallback 2 is stored, which is also the
// index of the third button.
constexpr RadioRow LineStyle3{kRadio1, 3, 2, 2, 2, Int<&exmp::LineStyle>, Int<&exmp::ChoiceWord>, kLook};
// With two buttons and a maxShown of 2, a line style of 2 points past the last button and leaves
// both unchecked. Reading then finds none checked and stores 2 again, so the third state survives.
constexpr RadioRow LineStyle2{kRadio1, 2, 2, 2, 2, Int<&exmp::LineStyle>, Int<&exmp::ChoiceWord>, kLook};
// Unlike the line style rows, this one shows and stores the same field, so the choice word comes
// back as it was left.
constexpr RadioRow FieldType{kRadio1, 3, 2, 2, 2, Int<&exmp::ChoiceWord>, Int<&exmp::ChoiceWord>, kLook};

// ------------------------------------------------------------ kinds

constexpr NumberRow penOnly[] = {Pen};

namespace k201 {
constexpr FormulaRow formulas[] = {Y};
constexpr NumberRow numbers[] = {MarkedDensity, Pen};
// Box 272 has two rows here: the periodic toggle decides what is shown, and SecondOption receives
// the same state unseen.
constexpr CheckRow checks[] = {Lock, {kCheck2, kPeriodic, true, kData | kRecompile}, SecondOption};
}  // namespace k201
namespace k202 {
constexpr FormulaRow formulas[] = {Z};
constexpr NumberRow numbers[] = {MarkedDensity, Pen};
// Both rows belong to box 272, so the restriction byte and the second option are set together.
constexpr CheckRow checks[] = {{kCheck2, On<&exmp::RestrictionByte>, true, kData}, Shade};
}  // namespace k202
namespace k203 {
constexpr FormulaRow formulas[] = {X, Y};
constexpr NumberRow numbers[] = {MarkedDensity, Pen, ArrowParameter, ArrowSize};
// "polar" changes what the formulas mean.
constexpr CheckRow checks[] = {Arrow, {kCheck6, On<Field<&Parametric::Polar>>, true, kData | kRecompile}, ZeroStop};
}  // namespace k203
namespace k204 {
// The equation is typed in control 218, while its compiled form goes to the third text. That
// leaves the fourth text free for the restriction.
constexpr FormulaRow formulas[] = {RestrictionFormula, {kEquation, TextZ, F::Equation}};
constexpr CheckRow checks[] = {
    {kCheck1, On<Field<&SeedTrace::EndlessSearch>>, true, kData}, Restriction, RestrictionShade, Watch, ViewLimit};
}  // namespace k204
namespace k205 {
constexpr FormulaRow formulas[] = {X, Y, Z, Fourth};
constexpr NumberRow numbers[] = {Pen, ArrowSize};
// "puntos" always opens unchecked.
constexpr CheckRow checks[] = {{kCheck5, On<Field<&Segment::Points>>, false, kData}};
// The second group is buttons 254..257. Its fallback is -1, so when none is checked the stored
// value stays as it is; LineStyle3 would store 2 in that case.
constexpr RadioRow radios[] = {LineStyle3,
                               {kRadio4, 4, 3, 4, -1, Int<Field<&Segment::Heads>>, Int<Field<&Segment::Heads>>, kLook}};
}  // namespace k205
namespace k206 {
// Never read back, so the text is for display only and typing in it does not reach the record.
constexpr FormulaRow formulas[] = {{kFormula2, TextY, F::Never}};
constexpr NumberRow numbers[] = {Density, Pen};
constexpr CheckRow checks[] = {Lock};
}  // namespace k206
namespace k207 {
constexpr NumberRow numbers[] = {
    Density, Pen, Value1, {kValue2, N::Positive, {}, &exmp::SecondValue, 0, 0, kMsgPositive, kData}, Value3};
// Only button 0 is read. Checked, it stores side 0, which sets RollsLeft to 1; otherwise the
// fallback side 1 sets RollsLeft to 0.
constexpr RadioRow radios[] = {{kRadio1, 2, 1, 1, 1, kCycloidSide, kCycloidSide, kData}};
}  // namespace k207
namespace k208 {
constexpr FormulaRow formulas[] = {X, Y, Z};
constexpr RadioRow radios[] = {LineStyle3};
}  // namespace k208
namespace k209 {
constexpr FormulaRow formulas[] = {X, {kFormula2, TextY, F::Plain, &RealForm}, {kFormula3, TextZ, F::Never}};
// Boxes 272 and 276 each feed two fields: the dotted setting that is displayed, and the second
// option or the inverted zero-stop byte. Kind 309 uses this same array, so an edit here reaches
// both.
constexpr CheckRow checks[] = {{kCheck2, On<Field<&Point::ArcsDotted>>, true, kData},
                               SecondOption,
                               {kCheck3, On<Field<&Point::Arcs>>, true, kData},
                               {kCheck5, On<Field<&Point::Components>>, true, kData},
                               {kCheck6, On<Field<&Point::ComponentsDotted>>, true, kData},
                               ZeroStop,
                               {kCheck7, On<Field<&Point::Thick>>, true, kData}};
constexpr RadioRow radios[] = {LineStyle2};
}  // namespace k209
namespace k210 {
constexpr FormulaRow formulas[] = {X, Y, RestrictionFormula};
// Kind 310 uses this array too, so its template needs the same four controls.
constexpr NumberRow numbers[] = {Density, FieldLength, Rows, Pen};
// TimeDependent is the toggle of ZeroStop with the box shown: the kinds with this row have no
// other field on box 276 to display.
constexpr CheckRow checks[] = {Restriction, RestrictionShade, ViewLimit, TimeDependent};
constexpr RadioRow radios[] = {FieldType};
}  // namespace k210
namespace k211 {
constexpr FormulaRow formulas[] = {Z};
constexpr NumberRow numbers[] = {FieldLength, Rows, Pen};
constexpr CheckRow checks[] = {ViewLimit};
constexpr RadioRow radios[] = {FieldType};
}  // namespace k211
namespace k212 {
constexpr FormulaRow formulas[] = {X, {kFormula2, TextY, F::Plain, &RealForm}};
// Box 276 turns two bytes in opposite directions: checked, it stores 1 in Joined and 0 in the
// zero-stop byte.
constexpr CheckRow checks[] = {ViewLimit, Join, ZeroStop};
}  // namespace k212
namespace k213 {  // the polynomial form of 201
constexpr FormulaRow formulas[] = {{kFormula2, TextY, F::Never}};
// Control 225 holds the Rows field here as a plain integer. Elsewhere that control is a field
// length and Rows sits in 226.
constexpr NumberRow numbers[] = {
    MarkedDensity, {kLength, N::Int, Int<&exmp::Rows>, {}, 1, 100, kMsgOutOfRange, kData}, Pen};
constexpr CheckRow checks[] = {Lock, {kCheck2, On<Field<&Explicit::PointsShown>>, true, kData}, SecondOption};
}  // namespace k213
namespace k215 {
constexpr FormulaRow formulas[] = {{kFormula4, TextFourth, F::List}};
}  // namespace k215
namespace k218 {
constexpr FormulaRow formulas[] = {{kFormula1, TextX, F::Index}, Y};
// A new series has no point size yet: it shows 1.
constexpr NumberRow numbers[] = {
    {kDivisions1, N::Int, Int<&exmp::Divisions1>, {}, -32765, 32767, kMsgOutOfRange, kData},
    {kDivisions2, N::Int, Int<&exmp::Divisions2>, {}, -32765, 32767, kMsgOutOfRange, kData},
    {kDivisions2, N::GridOrder, {}, {}, 0, 0, kMsgInconsistent},
    Pen,
    {kValue2, N::Int, Int<Field<&Series::PointSize>>, {}, 1, 1000, kMsgOutOfRange, kLook, 0, 1}};
constexpr CheckRow checks[] = {{kCheck2, On<Field<&Series::PointsShown>>, true, kData},
                               SecondOption,
                               {kCheck6, On<Field<&Series::Joined>>, true, kData},
                               ZeroStop};
}  // namespace k218
namespace surface {  // 301, 302, 303, 306, 315, 316
// The divisions come before Grid, which judges the two together. Every surface form but 307 uses
// this list; 307 has its own because its divisions can be bands.
constexpr NumberRow numbers[] = {Divisions1, Divisions2, Grid, Cuts1, Cuts2, Pen};
// Box 274 is inverted: checking it stores 0 in WireFrame. Kind 307 shares this list although its
// numbers and formulas are its own.
constexpr CheckRow checks[] = {Shade,
                               {kCheck4, Off<Field<&Surface::WireFrame>>, true, kData},
                               {kCheck5, On<Field<&Surface::HeightShaded>>, true, kData},
                               {kCheck6, On<Field<&Surface::PatchEdges>>, true, kData},
                               ZeroStop};
constexpr FormulaRow zOnly[] = {Z};
constexpr FormulaRow xyz[] = {X, Y, Z};
constexpr FormulaRow tube[] = {X, Y, Z, Fourth};
// Control 214 takes a whole point, "(k,m,n)", and so yields three formulas, while the fifth text
// sits in 215.
constexpr FormulaRow plane[] = {X, Y, Z, FifthIn215, {kFormula4, TextFourth, F::Point}};
// One formula is enough: reading the radius also writes the three coordinate formulas, so these
// have no rows of their own.
constexpr FormulaRow spherical[] = {{kFormula4, TextFourth, F::Radius}};
}  // namespace surface
namespace k304 {
constexpr FormulaRow formulas[] = {X, Y, Z};
constexpr NumberRow numbers[] = {Cuts1, Pen, ArrowParameter, ArrowSize};
constexpr CheckRow checks[] = {Arrow};
}  // namespace k304
namespace k305 {
// The compiled form goes to the fourth text, where 204 uses the third; this kind has no
// restriction that would need it.
constexpr FormulaRow formulas[] = {{kEquation, TextFourth, F::Equation}};
}  // namespace k305
namespace k307 {
// The conditions select by profile: a parametric one reads 211 and 212, a polar one only 213, and
// any other only 212. Controls that are not read leave their texts alone.
constexpr FormulaRow formulas[] = {{kFormula1, TextX, F::Plain, &ParametricProfile},
                                   {kFormula2, TextY, F::Plain, &NonPolarProfile},
                                   {kFormula3, TextZ, F::Plain, &PolarProfile}};
constexpr NumberRow numbers[] = {
    {kDivisions1, N::BandDivisions, Int<&exmp::Divisions1>, {}, 1, 6000, kMsgOutOfRange, kData},
    Divisions2,
    {kDivisions1, N::BandCells, {}, {}, 0, 6000, kMsgOutOfRange},
    Cuts1,
    Cuts2,
    Pen,
    // The axis a x + b y = c is compiled into the surface.
    {kValue1, N::Real, {}, &exmp::FirstValue, 0, 0, 0, kData | kRecompile},
    {kValue2, N::Real, {}, &exmp::SecondValue, 0, 0, 0, kData | kRecompile},
    {kValue3, N::Real, {}, &exmp::ThirdValue, 0, 0, 0, kData | kRecompile}};
}  // namespace k307
namespace k308 {
// Controls 215 and 216 hold the fifth and sixth formulas here, so the numbers of this kind leave
// out density and divisions.
constexpr FormulaRow formulas[] = {X, Y, Z, Fourth, FifthIn215, {kDivisions1, TextSixth}};
constexpr NumberRow numbers[] = {Cuts1, Pen, ArrowSize};
constexpr RadioRow radios[] = {{kRadio1, 4, 3, 4, -1, Int<Field<&Segment::Heads>>, Int<Field<&Segment::Heads>>, kLook}};
}  // namespace k308
namespace k309 {
constexpr FormulaRow formulas[] = {X, Y, Z};
}  // namespace k309
namespace k310 {
constexpr FormulaRow formulas[] = {X, Y, Z, RestrictionFormula};
// Box 271 works on the choice word, which 210 sets through radio buttons; this kind has no radio
// rows.
constexpr CheckRow checks[] = {{kCheck1, kVectorField, true, kData}, Restriction, RestrictionShade, TimeDependent};
}  // namespace k310
namespace k312 {
constexpr FormulaRow formulas[] = {X, Y, Z};
constexpr CheckRow checks[] = {Join, ZeroStop};
}  // namespace k312
namespace k317 {
constexpr FormulaRow formulas[] = {{kEquation, TextDescription, F::Never}};
constexpr CheckRow checks[] = {Watch, ViewLimit};
}  // namespace k317
namespace k401 {
constexpr FormulaRow formulas[] = {X};
}  // namespace k401
namespace k402 {
constexpr FormulaRow formulas[] = {X, Y};
}  // namespace k402

// String ids of the words the colour window and the help show.
constexpr std::int16_t kCurve = 110;
constexpr std::int16_t kSegment = 244;
constexpr std::int16_t kPoint = 262;
constexpr std::int16_t kPlane = 330;
constexpr std::int16_t kSurface = 336;
constexpr std::int16_t kLine = 337;

using D = Domain;
using L = Labels;
namespace fin = trait;
// The painted surfaces: button 210 colours their patches' edges.
constexpr std::uint8_t kEdged = fin::EdgeColour;

// Entries are filled by position, so the order of EquationForm's members must not change without
// this table. The spans point at arrays of static lifetime and stay valid. A left-out last value
// gives the default help topic; only 401 and 402 name another. The traits share one byte that is
// already full: 307 holds 1 | 128 = 129, and a ninth flag would need a wider type.
const EquationForm kForms[] = {
    {201, k201::formulas, k201::numbers, k201::checks, {}, D::LockedOrPeriod, L::None, 0, kCurve, kCurve, 240},
    {202, k202::formulas, k202::numbers, k202::checks, {}, D::Marked, L::None, 0, kCurve, kCurve, 241},
    {203, k203::formulas, k203::numbers, k203::checks, {}, D::Marked, L::Parametric, 0, kCurve, kCurve, 242},
    {204,
     k204::formulas,
     penOnly,
     k204::checks,
     {},
     D::Plain,
     L::None,
     fin::Edited | fin::StartPoints,
     kCurve,
     kCurve,
     243},
    {205, k205::formulas, k205::numbers, k205::checks, k205::radios, D::Plain, L::Segment,
     fin::LineStyle | fin::SegmentDots, kSegment, kCurve, 244},
    {206, k206::formulas, k206::numbers, k206::checks, {}, D::LockedOrView, L::None, 0, kCurve, kCurve, 0},
    {207, {}, k207::numbers, {}, k207::radios, D::Plain, L::None, fin::CycloidTurns, kCurve, kCurve, 246},
    {208, k208::formulas, penOnly, {}, k208::radios, D::Plain, L::None, fin::LineStyle, kLine, kCurve, 247},
    {209, k209::formulas, penOnly, k209::checks, k209::radios, D::Plain, L::Point, fin::LineStyle, kPoint, kCurve, 248},
    {210, k210::formulas, k210::numbers, k210::checks, k210::radios, D::Plain, L::None, fin::FieldColour, kCurve,
     kSegment, 249},
    {211, k211::formulas, k211::numbers, k211::checks, k211::radios, D::Plain, L::None, fin::FieldColour, kCurve,
     kCurve, 250},
    {212, k212::formulas, {}, k212::checks, {}, D::Plain, L::Recursion, 0, kCurve, kCurve, 251},
    {213, k213::formulas, k213::numbers, k213::checks, {}, D::LockedOrPeriod, L::None, 0, kCurve, kCurve, 204},
    {215, k215::formulas, penOnly, {}, {}, D::Plain, L::List, fin::ListCount, kCurve, kCurve, 248},
    {218, k218::formulas, k218::numbers, k218::checks, {}, D::Plain, L::None, 0, kCurve, kCurve, 0},
    {301, surface::zOnly, surface::numbers, surface::checks, {}, D::Plain, L::None, kEdged, kSurface, kCurve, 252},
    {302, surface::zOnly, surface::numbers, surface::checks, {}, D::Plain, L::None, kEdged, kSurface, kCurve, 253},
    {303, surface::xyz, surface::numbers, surface::checks, {}, D::Plain, L::None, kEdged, kSurface, kCurve, 254},
    {304, k304::formulas, k304::numbers, k304::checks, {}, D::Plain, L::None, 0, kCurve, kCurve, 255},
    {305, k305::formulas, penOnly, {}, {}, D::Plain, L::None, fin::Edited, kSurface, kCurve, 256},
    {306, surface::tube, surface::numbers, surface::checks, {}, D::Plain, L::None, kEdged, kSurface, kCurve, 257},
    {307,
     k307::formulas,
     k307::numbers,
     surface::checks,
     {},
     D::Revolution,
     L::Revolution,
     fin::Edited | kEdged,
     kSurface,
     kCurve,
     258},
    {308, k308::formulas, k308::numbers, {}, k308::radios, D::Plain, L::None, 0, kSegment, kCurve, 259},
    {309, k309::formulas, penOnly, k209::checks, k209::radios, D::Plain, L::Point, fin::LineStyle, kPoint, kCurve, 260},
    {310, k310::formulas, k210::numbers, k310::checks, {}, D::Plain, L::None, fin::FieldColour, kCurve, kSegment, 261},
    {312, k312::formulas, {}, k312::checks, {}, D::Plain, L::None, 0, kCurve, kCurve, 263},
    {315, surface::plane, surface::numbers, surface::checks, {}, D::Plain, L::None, kEdged, kPlane, kCurve, kPlane},
    {316, surface::spherical, surface::numbers, surface::checks, {}, D::Plain, L::None, kEdged, kCurve, kCurve, 277},
    {317, k317::formulas, penOnly, k317::checks, {}, D::Plain, L::None, 0, kCurve, kCurve, 183},
    {401, k401::formulas, {}, {}, {}, D::Plain, L::None, 0, kCurve, kCurve, 440, kMappingsTopic},
    {402, k402::formulas, {}, {}, {}, D::Plain, L::None, 0, kCurve, kCurve, 441, kMappingsTopic},
};

// Kind 0 and empty spans, so loops over its rows do nothing. It is a static object because
// FormOfKind returns a reference to it.
const EquationForm kNone{};

}  // namespace

// The result is never null and lives as long as the program. A code without an entry, such as 214,
// gives kNone, which a caller can tell by its kind of 0.
const EquationForm& FormOfKind(std::uint16_t kind) {
  // The first match wins, so a second entry with the same kind would never be reached.
  for (const EquationForm& f : kForms)
    if (f.kind == kind) return f;
  return kNone;
}

// Views the table itself without copying it; kNone is not among the entries.
std::span<const EquationForm> EquationForms() { return kForms; }
