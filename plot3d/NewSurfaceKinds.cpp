/*
 * Keeps the starting values of each new 3D example in one table row per command and applies a row
 * to a record. FindNewSurfaceKind turns a command id into its row, and PrepareNewSurface then
 * writes the second parameter's range, the texts from TextFifth on and the values its setup asks
 * for. The first range, the earlier texts and the finish are not applied here; they stay in the
 * row for the caller.
 */
#include "plot3d/NewSurfaceKinds.h"

#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d/Plot3Commands.h"

namespace {

using S = NewSurfaceKind::Setup;
using F = NewSurfaceKind::Finish;

// The constants the ranges have always used, not the 80-bit pi.
constexpr long double kPi = 3.141592653589793L;
constexpr long double kTwoPi = 6.283185307179586L;
// The explicit surface starts off the axes: its first grid line misses x = 0.
constexpr long double kOffAxis = -3.141582653589793L;
constexpr LdPoint2 kUnit{0.0L, 1.0L};

// Texts go by position, so "" holds a place: the implicit equation must be at index 4. Entries
// left out at the end are null, and PrepareNewSurface skips both forms.
constexpr NewSurfaceKind kKinds[] = {
    {cm3::kNewExplicit, kind::Surface, {kOffAxis, kPi}, {kOffAxis, kPi}, {"", "", "sin(xx+yy)/(xx+yy)"}, S::None,
     F::KeepBox, -1},
    {cm3::kNewParametric, kind::ParamSurface, {0.0L, kTwoPi}, {0.0L, kPi}, {"sin(u)cos(t)", "sin(u)sin(t)", "cos(u)"},
     S::None, F::Plain, -1},
    {cm3::kNewImplicit, kind::ImplicitSurface, kUnit, kUnit, {"", "", "", "", "xx+yy+zz=4"}, S::Implicit, F::BoxFirst,
     -1},
    {cm3::kNewCylindrical, kind::CylSurface, {0.0L, 1.2L}, {0.0L, kTwoPi}, {"", "", "rrrcos(3t)/(1+rrrr)"},
     S::Cylindrical, F::Plain, -1},
    {cm3::kNewSpherical, kind::SphSurface, {0.0L, kTwoPi}, {0.0L, kPi}, {"", "", "", "1.0+0.25sin(3u)"}, S::None,
     F::Plain, -1},
    {cm3::kNewCurve, kind::SpaceCurve, {0.0L, kTwoPi}, kUnit, {"cos(7t)", "sin(7t)", "t"}, S::None, F::Plain, -1},
    {cm3::kNewTube, kind::Tube, {0.0L, kTwoPi}, {0.0L, kTwoPi}, {"cos(7t)", "sin(7t)", "t", "0.3"}, S::Tube, F::Plain,
     -1},
    {cm3::kNewSegment, kind::Segment3, kUnit, kUnit, {"2.54", "1.732", "2.718", "1.618", "", "3.142", "0.577"},
     S::None, F::Plain, -1},
    {cm3::kNewPlane, kind::Plane, {-1.0L, 1.0L}, {-1.0L, 1.0L}, {"2.54", "1.732", "2.718", "1.618,3.142,1.414", "", "2.0"},
     S::Plane, F::Plain, -1},
    {cm3::kNewPoint, kind::Point3, kUnit, kUnit, {}, S::None, F::Plain, 0},
    {cm3::kNewPointCylindrical, kind::Point3, kUnit, kUnit, {}, S::None, F::Plain, 1},
    {cm3::kNewPointSpherical, kind::Point3, kUnit, kUnit, {}, S::None, F::Plain, 2},
    {cm3::kNewOde, kind::Trajectory3, kUnit, kUnit, {"10y-10x", "28x-y-xz", "xy-8z/3"}, S::Field, F::BoxAfter, -1},
    {cm3::kNewRecursion, kind::Recursion3, kUnit, kUnit, {"0.96x-0.28y", "0.28x+0.96y", "z+0.01"}, S::Sequence,
     F::BoxAfter, -1},
};

// What the setups write.
constexpr std::int16_t kCylindricalLines = 70;
constexpr std::int16_t kTubeRings = 120;
constexpr std::int16_t kTubeSides = 16;
constexpr std::uint16_t kTubeFront = 6;
constexpr std::uint16_t kTubeBack = 11;
// The default equation xx+yy+zz=4 is a sphere of radius 2, so 2.1 leaves 0.1 free on each side.
constexpr LdPoint3 kImplicitLow{-2.1L, -2.1L, -2.1L};
constexpr LdPoint3 kImplicitHigh{2.1L, 2.1L, 2.1L};
// Shared by the Field and Sequence setups.
constexpr LdPoint3 kFieldLow{-30.0L, -30.0L, -10.0L};
constexpr LdPoint3 kFieldHigh{30.0L, 30.0L, 50.0L};
constexpr std::uint16_t kFieldDensity = 9;
constexpr std::uint16_t kFieldLengthTenths = 20;  // 2.0 percent

}  // namespace

std::span<const NewSurfaceKind> NewSurfaceKinds() { return kKinds; }

// The pointer leads into the constant table, so it stays valid and must not be freed.
const NewSurfaceKind* FindNewSurfaceKind(int command) {
  for (const NewSurfaceKind& k : kKinds)
    if (k.command == command) return &k;
  return nullptr;
}

void PrepareNewSurface(const NewSurfaceKind& k, ExmpRec& r, std::int16_t colour) {
  // Written for every row, so kinds that use kUnit here get 0..1.
  r.domainLow.y = k.second.x;
  r.domainHigh.y = k.second.y;
  for (int t = TextFifth; t < ExmpTextCount; ++t)
    if (const char* text = k.texts[static_cast<std::size_t>(t)]; text != nullptr && *text != '\0') r.SetText(t, text);
  switch (k.setup) {
    // Only the second count changes; the first is read from the record and passed back as it is.
    case S::Cylindrical: GridFields(r).Set(GridFields(r).M(), kCylindricalLines); break;
    case S::Implicit:
      // The initial box is set together with the current one; Field and Sequence below set only
      // the current box.
      r.boxLow = r.boxLowInit = kImplicitLow;
      r.boxHigh = r.boxHighInit = kImplicitHigh;
      break;
    case S::Tube: {
      GridFields(r).Set(kTubeRings, kTubeSides);
      const SurfaceFields surface(r);
      surface.TwoSided() = 1;
      surface.FrontColour() = kTubeFront;
      surface.BackColour() = kTubeBack;
      break;
    }
    // Field sets its density and arrow length, then falls into Sequence for the box. A case put
    // between the two would break that.
    case S::Field:
      r.rows = kFieldDensity;
      r.arrowLength = kFieldLengthTenths;
      [[fallthrough]];
    case S::Sequence:
      r.boxLow = kFieldLow;
      r.boxHigh = kFieldHigh;
      break;
    // The one setup that uses the colour argument.
    case S::Plane: r.colour1 = static_cast<std::uint16_t>(colour); break;  // its second colour word
    case S::None: break;
  }
}
