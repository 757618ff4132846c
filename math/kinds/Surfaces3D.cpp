// Surfaces in space: graphs z = f(x, y), cylindrical, parametric, implicit
// and spherical surfaces, tubes, surfaces of revolution and planes.
#include "math/kinds/KindRows.h"

namespace kind::rows {
namespace {

// Builds the constant rows for surfaces in space. This helper wraps Row() with the family, domain
// and shape they share, and makes each row state its surface form and formula mask; the lambdas
// below then add tools, texts and other properties. Surfaces3D() returns a span over the finished
// static array.
constexpr KindRow Surface(std::uint16_t code, SurfaceForm form, std::uint8_t formulas) {
  KindRow r = Row(code, Family::Surfaces3D, Domain::Space, Shape::Surface);
  r.surface = form;
  r.formulas = formulas;
  return r;
}

// The first three formula bits together; the tube adds the fourth to them.
constexpr std::uint8_t kXyz = kFormula1 | kFormula2 | kFormula3;

constexpr KindRow kRows[] = {
    [] {
      // A graph needs one formula, kept in the third slot, which is why its text reads {z}.
      KindRow r = Surface(kind::Surface, SurfaceForm::Explicit, kFormula3);
      r.tools = tool::DoubleIntegral | tool::Sliced | tool::SlicerKept | tool::Cut | tool::Combined |
                tool::TreeArithmetic | tool::Stereogram;
      r.derivatives = Derivatives::Surface;
      r.table = TableForm::Grid;
      r.levelCurves = true;
      r.startText = StartText::Level;
      r.describe = "z = {z}";
      return r;
    }(),
    [] {
      KindRow r = Surface(kind::CylSurface, SurfaceForm::Cylindrical, kFormula3);
      r.tools = tool::Sliced | tool::SlicerKept | tool::Combined | tool::Stereogram;
      r.table = TableForm::Grid;
      r.describe = "z = {z}";
      return r;
    }(),
    [] {
      KindRow r = Surface(kind::ParamSurface, SurfaceForm::Parametric, kXyz);
      r.tools = tool::FluxSurface | tool::SurfaceArea | tool::Sliced | tool::SlicerKept | tool::Combined;
      r.describe = "x = {x}; y = {y}; z = {z}";
      return r;
    }(),
    [] {
      // The equation sits in the fourth slot, unlike the implicit curve of the plane, which uses
      // the third.
      KindRow r = Surface(kind::ImplicitSurface, SurfaceForm::Implicit, kFormula4);
      r.tools = tool::Cut | tool::TreeArithmetic;
      r.derivatives = Derivatives::ImplicitSurface;
      r.implicitEquation = true;
      r.levelCurves = true;
      r.startText = StartText::Level;
      r.describe = "{d}";
      return r;
    }(),
    [] {
      KindRow r = Surface(kind::Tube, SurfaceForm::Parametric, kXyz | kFormula4);
      r.tools = tool::Sliced | tool::SlicerKept;
      return r;
    }(),
    [] {
      KindRow r = Surface(kind::Revolution, SurfaceForm::Parametric, 0);  // by its profile
      // Sliced without SlicerKept, unlike the other sliced surfaces here.
      r.tools = tool::Sliced;
      return r;
    }(),
    [] {
      KindRow r = Surface(kind::Plane, SurfaceForm::Plane, kXyz);  // none for a tangent plane
      r.tools = tool::Sliced | tool::SlicerKept | tool::Cut | tool::Combined;
      return r;
    }(),
    [] {
      // Shares the parametric form with tubes and surfaces of revolution, so the form alone does
      // not identify the kind.
      KindRow r = Surface(kind::SphSurface, SurfaceForm::Parametric, kXyz);
      r.tools = tool::Sliced | tool::SlicerKept | tool::Combined;
      r.describe = "r = {4}";
      return r;
    }(),
};

}  // namespace

std::span<const KindRow> Surfaces3D() { return kRows; }

}  // namespace kind::rows
