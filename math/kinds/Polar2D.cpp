// Curves r = f(t) in polar coordinates.
#include "math/kinds/KindRows.h"

namespace kind::rows {
namespace {

// Holds the one constant row for polar curves, which Polar2D() hands out as a span. The kind has a
// single formula, in the third slot, yet takes the curve derivatives and parametric crossing form.
constexpr KindRow kRows[] = {
    [] {
      KindRow r = Row(kind::Polar, Family::Polar2D, Domain::Plane, Shape::Curve);
      r.inMappingDomain = true;
      r.tools = tool::Curve | tool::Revolved | tool::Combined | tool::TreeArithmetic | tool::Divided | tool::Family;
      r.formulas = kFormula3;
      r.derivatives = Derivatives::Curve;
      r.curvature = true;
      r.pointAt = PointAt::Coordinates;
      r.crossing = CrossingForm::Parametric;
      r.extent = Extent::Sample;
      r.table = TableForm::Interval;
      r.curveForm = CurveForm::Polar;
      // Adds an r column to the parametric curve's "txy".
      r.tableColumns = "trxy";
      r.describe = "r = {z}";
      r.profile = "r = {z}";
      return r;
    }(),
};

}  // namespace

std::span<const KindRow> Polar2D() { return kRows; }

}  // namespace kind::rows
