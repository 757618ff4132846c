// Curves F(x, y) = 0, traced from seeds along the tangent (-F_y, F_x).
#include "math/kinds/KindRows.h"

namespace kind::rows {
namespace {

constexpr KindRow kRows[] = {
    [] {
      KindRow r = Row(kind::Implicit, Family::Implicit2D, Domain::Plane, Shape::Curve);
      r.inMappingDomain = true;
      r.tools = tool::TreeArithmetic | tool::Regions | tool::Family;
      r.formulas = kFormula3;
      r.restriction = true;
      r.derivatives = Derivatives::Implicit;
      r.crossing = CrossingForm::Implicit;
      r.implicitEquation = true;
      r.tracedFromSeeds = true;
      r.seedField = {TreeDy + kNegated, TreeDx, -1};
      r.describe = "{d}";
      return r;
    }(),
};

}  // namespace

std::span<const KindRow> Implicit2D() { return kRows; }

}  // namespace kind::rows
