// Curves (x(t), y(t)) and cycloids.
#include "math/kinds/KindRows.h"

namespace kind::rows {
namespace {

// Describes plane curves given by two coordinate formulas, as constant rows that Parametric2D()
// exposes without copying. Both rows use formulas 1 and 2 and the curve derivatives. The general
// curve adds curvature, crossings, an extent and a value table, which the cycloid leaves at the
// defaults.
constexpr KindRow kRows[] = {
    [] {
      KindRow r = Row(kind::Parametric, Family::Parametric2D, Domain::Plane, Shape::Curve);
      r.inMappingDomain = true;
      r.tools =
          tool::Curve | tool::Revolved | tool::LinePath | tool::Combined | tool::TreeArithmetic | tool::MappedCurve | tool::Family;
      r.formulas = kFormula1 | kFormula2;
      r.derivatives = Derivatives::Curve;
      r.curvature = true;
      r.pointAt = PointAt::Coordinates;
      r.crossing = CrossingForm::Parametric;
      r.extent = Extent::Sample;
      r.table = TableForm::Interval;
      // The polar kind sets the same derivative, crossing, extent and table values, so this form
      // tells the two apart.
      r.curveForm = CurveForm::Parametric;
      r.polarFlag = 11;  // given as (r(t), theta(t))
      r.tableColumns = "txy";
      return r;
    }(),
    [] {
      KindRow r = Row(kind::Cycloid, Family::Parametric2D, Domain::Plane, Shape::Curve);
      r.tools = tool::Family;
      r.inMappingDomain = true;
      r.formulas = kFormula1 | kFormula2;
      r.derivatives = Derivatives::Curve;
      r.describe = "cicloide";
      return r;
    }(),
};

}  // namespace

std::span<const KindRow> Parametric2D() { return kRows; }

}  // namespace kind::rows
