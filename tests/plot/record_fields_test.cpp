// The views of a record by kind: each serves the kinds whose slots it names
// and refuses a record of any other kind where it is made; its fields are
// const when the record is.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

#include "math/KindTable.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"

namespace {

struct ViewCase {
  const char* name;
  std::function<void(ExmpRec&)> make;
  std::set<std::uint16_t> serves;
};

template <template <class> class View>
std::function<void(ExmpRec&)> Make() {
  return [](ExmpRec& r) { View<ExmpRec> view(r); };
}

TEST(RecordFields, EachViewServesItsKindsAndRefusesEveryOther) {
  using namespace kind;
  const ViewCase cases[] = {
      {"ExplicitFields", Make<ExplicitFields>(), {Explicit, Lagrange}},
      {"ParametricFields", Make<ParametricFields>(), {Parametric}},
      {"ImplicitFields", Make<ImplicitFields>(), {Implicit}},
      {"IntegralFields", Make<IntegralFields>(), {IntegralData}},
      {"CycloidFields", Make<CycloidFields>(), {Cycloid}},
      {"SegmentFields", Make<SegmentFields>(), {Segment, Segment3}},
      {"LineFields", Make<LineFields>(), {Segment, Line}},
      {"CurveArrowFields", Make<CurveArrowFields>(), {Parametric, SpaceCurve}},
      {"ArrowFields", Make<ArrowFields>(), {Parametric, Segment, SpaceCurve, Segment3}},
      {"PointFields", Make<PointFields>(), {Point, Point3, PointList}},
      {"DirectionFields", Make<DirectionFields>(), {Trajectory, SlopeField, Trajectory3}},
      {"RecursionFields", Make<RecursionFields>(), {Recursion, Recursion3}},
      {"ListFields", Make<ListFields>(), {PointList}},
      {"SeriesFields", Make<SeriesFields>(), {Series}},
      {"OrbitalFields", Make<OrbitalFields>(), {Orbital}},
      {"SeedTraceFields", Make<SeedTraceFields>(), {Implicit, Surface, ImplicitSurface, Intersection}},
      {"GridFields",
       Make<GridFields>(),
       {Surface, CylSurface, ParamSurface, SpaceCurve, ImplicitSurface, Tube, Revolution, Segment3, Point3, Trajectory3,
        Recursion3, Plane, SphSurface, Intersection}},
      {"SurfaceFields",
       Make<SurfaceFields>(),
       {Surface, CylSurface, ParamSurface, ImplicitSurface, Tube, Revolution, Plane, SphSurface}},
      {"LevelFields", Make<LevelFields>(), {Surface, ImplicitSurface}},
      {"RevolutionFields", Make<RevolutionFields>(), {Revolution}},
      {"TangentPlaneFields", Make<TangentPlaneFields>(), {Plane}},
      {"IntersectionFields", Make<IntersectionFields>(), {Intersection}},
  };
  std::set<std::uint16_t> codes = {0, 200, 214, 311, 400, 404, 999};  // and codes no kind has
  for (const KindRow* row : AllKindRows()) codes.insert(row->code);
  for (const ViewCase& c : cases) {
    for (const std::uint16_t code : codes) {
      ExmpRec r;
      r.kind = code;
      if (c.serves.contains(code)) {
        EXPECT_NO_THROW(c.make(r)) << c.name << " " << code;
        continue;
      }
      try {
        c.make(r);
        ADD_FAILURE() << c.name << " took a record of kind " << code;
      } catch (const fields::WrongKind& e) {
        // The report says which record met which view.
        const std::string what = e.what();
        EXPECT_NE(what.find(std::to_string(code)), std::string::npos) << what;
        EXPECT_NE(what.find(c.name), std::string::npos) << what;
      }
    }
  }
}

// A record is in polar form only where its kind has one, by the byte that
// kind keeps it in; another kind's bytes, whatever they hold, never say so.
TEST(RecordFields, OnlyAKindWithAPolarFormIsReadAsPolar) {
  const std::pair<std::uint16_t, int> polar[] = {{kind::Parametric, 11}, {kind::Segment, 9}, {kind::Point, 9}};
  for (const kind::KindRow* row : kind::AllKindRows()) {
    ExmpRec r;
    r.kind = row->code;
    r.flags.fill(1);
    const auto own =
        std::find_if(std::begin(polar), std::end(polar), [&](const auto& p) { return p.first == row->code; });
    EXPECT_EQ(exmp::IsPolar(r), own != std::end(polar)) << row->code;
    if (own == std::end(polar)) continue;
    r.flags.fill(0);
    for (std::size_t f = 0; f < r.flags.size(); ++f) r.flags[f] = static_cast<int>(f) == own->second ? 0 : 1;
    EXPECT_FALSE(exmp::IsPolar(r)) << row->code << " read another byte";
    r.flags[static_cast<std::size_t>(own->second)] = 1;
    EXPECT_TRUE(exmp::IsPolar(r)) << row->code;
    exmp::ClearPolar(r);
    EXPECT_FALSE(exmp::IsPolar(r)) << row->code;
  }
}

// A view of a const record gives const fields; of a record, fields it can set.
static_assert(std::is_const_v<std::remove_reference_t<decltype(PointFields(std::declval<const ExmpRec&>()).Thick())>>);
static_assert(!std::is_const_v<std::remove_reference_t<decltype(PointFields(std::declval<ExmpRec&>()).Thick())>>);
static_assert(std::is_same_v<decltype(RevolutionFields(std::declval<const ExmpRec&>()).Axis()), const LdPoint3&>);

TEST(RecordFields, AFieldSetThroughOneViewIsReadThroughAnotherOfTheSameKind) {
  // A segment is a line of the plane and carries arrow heads: the views of
  // its families share its record.
  ExmpRec r;
  r.kind = kind::Segment;
  SegmentFields(r).Heads() = 3;
  LineFields(r).NotVertical() = 1;
  ArrowFields(r).Size() = 0.25L;
  const ExmpRec& shown = r;
  EXPECT_EQ(SegmentFields(shown).Heads(), 3);
  EXPECT_EQ(LineFields(shown).NotVertical(), 1);
  EXPECT_EQ(ArrowFields(shown).Size(), 0.25L);
}

TEST(RecordFields, TheTablesOfFieldsCheckTheKindToo) {
  // The equation dialog's rows reach a field through FieldOf: a row of
  // another kind's form is refused, not read.
  ExmpRec point;
  point.kind = kind::Point;
  fields::FieldOf<&PointFields<ExmpRec>::Thick>(point) = 1;
  EXPECT_EQ(PointFields(point).Thick(), 1);
  ExmpRec surface;
  surface.kind = kind::Surface;
  EXPECT_THROW(fields::FieldOf<&PointFields<ExmpRec>::Thick>(surface), fields::WrongKind);
}

}  // namespace
