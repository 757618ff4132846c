// The kind table: every kind code has its row, in the family its code
// belongs to; any other code gets the default row.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "math/ExmpRec.h"
#include "math/KindCodes.h"
#include "math/KindTable.h"

namespace {

using kind::Domain;
using kind::Family;

struct KindCase {
  std::uint16_t code;
  Family family;
};

constexpr KindCase kKinds[] = {
    {kind::Explicit, Family::Explicit2D},        {kind::Polar, Family::Polar2D},
    {kind::Parametric, Family::Parametric2D},    {kind::Implicit, Family::Implicit2D},
    {kind::Segment, Family::PointsLines2D},      {kind::IntegralData, Family::Explicit2D},
    {kind::Cycloid, Family::Parametric2D},       {kind::Line, Family::PointsLines2D},
    {kind::Point, Family::PointsLines2D},        {kind::Trajectory, Family::Ode2D},
    {kind::SlopeField, Family::Ode2D},           {kind::Recursion, Family::Recursion2D},
    {kind::Lagrange, Family::Explicit2D},        {kind::PointList, Family::PointsLines2D},
    {kind::Series, Family::Recursion2D},         {kind::Orbital, Family::Ode2D},
    {kind::Surface, Family::Surfaces3D},         {kind::CylSurface, Family::Surfaces3D},
    {kind::ParamSurface, Family::Surfaces3D},    {kind::SpaceCurve, Family::SpaceCurves3D},
    {kind::ImplicitSurface, Family::Surfaces3D}, {kind::Tube, Family::Surfaces3D},
    {kind::Revolution, Family::Surfaces3D},      {kind::Segment3, Family::SpaceCurves3D},
    {kind::Point3, Family::SpaceCurves3D},       {kind::Trajectory3, Family::Fields3D},
    {kind::Recursion3, Family::SpaceCurves3D},   {kind::Plane, Family::Surfaces3D},
    {kind::SphSurface, Family::Surfaces3D},      {kind::Intersection, Family::SpaceCurves3D},
    {kind::ComplexMap, Family::Mappings},        {kind::PlaneMap, Family::Mappings},
    {kind::Map3, Family::Mappings},
};

// A kind's domain is its code's hundreds: 2xx plane, 3xx space, 4xx mapping.
Domain DomainOfCode(std::uint16_t code) {
  constexpr Domain kByHundreds[] = {Domain::None, Domain::None, Domain::Plane, Domain::Space, Domain::Mapping};
  return code / 100 < std::size(kByHundreds) ? kByHundreds[code / 100] : Domain::None;
}

TEST(KindTable, EveryKindHasItsRowInItsFamily) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.code);
    const kind::KindRow& row = kind::KindRowOf(c.code);
    EXPECT_EQ(row.code, c.code);
    EXPECT_EQ(row.family, c.family);
    EXPECT_EQ(row.domain, DomainOfCode(c.code));
  }
  // No row for a code that is not a kind, none twice.
  const auto all = kind::AllKindRows();
  ASSERT_EQ(all.size(), std::size(kKinds));
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1]->code, all[i]->code);
}

// Every code this table does not list, the gaps between kinds included.
TEST(KindTable, UnknownCodesGetTheDefaultRow) {
  std::vector<std::uint16_t> unknown = {1210, 32767, 65535};
  for (std::uint16_t code = 0; code <= 600; ++code)
    if (std::none_of(std::begin(kKinds), std::end(kKinds), [code](const KindCase& c) { return c.code == code; }))
      unknown.push_back(code);
  for (const std::uint16_t code : unknown) {
    SCOPED_TRACE(code);
    const kind::KindRow& row = kind::KindRowOf(code);
    EXPECT_EQ(row.code, 0);
    EXPECT_EQ(row.family, Family::None);
    EXPECT_EQ(row.domain, Domain::None);
    EXPECT_EQ(row.startTrace, kind::StartTrace::None);
    EXPECT_EQ(row.table, kind::TableForm::None);
    EXPECT_TRUE(row.describe.empty());
    EXPECT_TRUE(row.tableColumns.empty());
  }
}

TEST(KindTable, FillsTheRecordsTextsIntoAPattern) {
  ExmpRec r;
  r.text[TextX] = "a";
  r.text[TextY] = "b";
  r.text[TextZ] = "c";
  r.text[TextFourth] = "d";
  r.text[TextDescription] = "e";
  r.text[TextFifth] = "f";
  r.text[TextSixth] = "g";
  EXPECT_EQ(kind::FillKindText("{x}{y}{z}{4}{d}{5}{6}", r), "abcdefg");
  // {i} is the interval a curve is drawn over, in its kind's letter.
  r.domainLow.x = -1;
  r.domainHigh.x = 2.5L;
  r.kind = kind::Parametric;
  EXPECT_EQ(kind::FillKindText("({x},{y}){i}", r), "(a,b); -1.000000 <= t <= 2.500000");
  r.kind = kind::Explicit;
  EXPECT_EQ(kind::FillKindText("y = {y}{i}", r), "y = b; -1.000000 <= x <= 2.500000");
  // Anything else stays as written, also a brace at the end.
  EXPECT_EQ(kind::FillKindText("{q} {x {", r), "{q} {x {");
  EXPECT_EQ(kind::FillKindText("", r), "");
}

// The kinds each tool offers, as its dialog listed them by hand before the
// rows answered: a new kind joins a tool by its row alone.
TEST(KindTable, EachToolsQuestionIsAnsweredByTheKindsItOffered) {
  namespace tool = kind::tool;
  using Codes = std::vector<std::uint16_t>;
  const struct {
    std::uint32_t tool;
    Codes codes;
  } kCases[] = {
      {tool::Zeros, {201, 205, 208}},
      {tool::Curve, {201, 202, 203, 304}},
      {tool::Graph, {201}},
      {tool::Revolved, {201, 202, 203, 205}},
      {tool::LinePath, {203, 304}},
      {tool::LineField, {210, 310}},
      {tool::FluxSurface, {303}},
      {tool::SurfaceArea, {303}},
      {tool::DoubleIntegral, {301}},
      {tool::Sliced, {301, 302, 303, 306, 307, 315, 316}},
      {tool::Cut, {301, 305, 315}},
      {tool::Combined, {201, 202, 203, 210, 211, 212, 301, 302, 303, 304, 310, 312, 315, 316, 401, 402}},
      {tool::Regions, {204}},
      {tool::Distance, {209, 309}},
      {tool::Divided, {201, 202, 210, 211, 310}},
      {tool::Stereogram, {301, 302}},
      {tool::SlicerKept, {301, 302, 303, 306, 315, 316}},
      {tool::Composed, {201, 310, 312, 401, 402}},
      {tool::MappedCurve, {203}},
      {tool::Family, {201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 215, 218, 304, 308, 309}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.tool);
    EXPECT_EQ(kind::KindsAnswering(c.tool), c.codes);
  }
  EXPECT_EQ(kind::KindsAnswering(tool::Curve, Domain::Plane), (Codes{201, 202, 203}));
  EXPECT_EQ(kind::KindsAnswering(tool::Curve, Domain::Space), (Codes{304}));
  // The plane curves given by formulas, by how their points are read.
  using kind::CurveForm;
  for (const auto& [form, codes] : {std::pair{CurveForm::Graph, Codes{201}}, std::pair{CurveForm::Polar, Codes{202}},
                                    std::pair{CurveForm::Parametric, Codes{203}}})
    EXPECT_EQ(kind::KindsWhere([form](const kind::KindRow& r) { return r.curveForm == form; }), codes);
  // The surfaces evaluated onto a grid: every surface but the implicit one.
  EXPECT_EQ(kind::KindsWhere(kind::HeldAsGrid), (Codes{301, 302, 303, 306, 307, 315, 316}));
  EXPECT_EQ(kind::KindsWhere([](const kind::KindRow& r) { return r.crossing != kind::CrossingForm::None; }),
            (Codes{201, 202, 203, 204, 205, 208}));
  // The trees a combination works on, slot by slot.
  const Codes slots[4] = {{203, 210, 212, 304, 310, 312, 401, 402},
                          {201, 203, 210, 212, 304, 310, 312, 402},
                          {202, 204, 211, 301, 304, 310, 312},
                          {305}};
  for (int s = 0; s < 4; ++s)
    EXPECT_EQ(kind::KindsWhere([s](const kind::KindRow& r) {
                return kind::Answers(r, tool::TreeArithmetic) && (r.formulas & (1 << s)) != 0;
              }),
              slots[s])
        << "slot " << s;
}

// A plane mapping's domain window lists every plane kind but the Lagrange
// polynomial, the point list and the orbital system, and the plane's two
// mappings (not the space mapping).
TEST(KindTable, AMappingsDomainListsThePlaneKindsItCarriesAndThePlanesMappings) {
  EXPECT_EQ(kind::KindsWhere([](const kind::KindRow& r) { return r.inMappingDomain; }),
            (std::vector<std::uint16_t>{201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 218, 401, 402}));
}

}  // namespace
