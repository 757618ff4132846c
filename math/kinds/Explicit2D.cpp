// Graphs y = f(x) and the curves made of a function of x: indefinite
// integrals, polynomials through points.
#include "math/kinds/KindRows.h"

namespace kind::rows {
namespace {

constexpr KindRow kRows[] = {
    [] {
      KindRow r = Row(kind::Explicit, Family::Explicit2D, Domain::Plane, Shape::Curve);
      r.inMappingDomain = true;
      r.tools = tool::Zeros | tool::Curve | tool::Graph | tool::Revolved | tool::Combined | tool::TreeArithmetic |
                tool::Divided | tool::Composed | tool::Family;
      r.formulas = kFormula2;  // none for a polynomial through points
      r.derivatives = Derivatives::Graph;
      r.curvature = true;
      r.pointAt = PointAt::Graph;
      r.crossing = CrossingForm::Graph;
      r.extent = Extent::Sample;
      r.parameter = 'x';
      r.table = TableForm::Interval;
      r.curveForm = CurveForm::Graph;
      r.tableColumns = "xy";
      r.describe = "y = {y}";
      r.profile = "y = {y}";
      return r;
    }(),
    [] {
      KindRow r = Row(kind::IntegralData, Family::Explicit2D, Domain::Plane, Shape::Curve);
      r.tools = tool::Family;
      r.inMappingDomain = true;
      r.describe = "datos de integral indefinida";
      return r;
    }(),
    [] {
      // Stored as a graph with its polynomial flag (ExmpRec::IsLagrange).
      KindRow r = Row(kind::Lagrange, Family::Explicit2D, Domain::Plane, Shape::Curve);
      r.tools = tool::Family;
      r.stored = false;
      return r;
    }(),
};

}  // namespace

std::span<const KindRow> Explicit2D() { return kRows; }

}  // namespace kind::rows
