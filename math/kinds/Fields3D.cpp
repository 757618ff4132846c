// Differential equations in space: trajectories of a direction field.
#include "math/kinds/KindRows.h"

namespace kind::rows {
namespace {

// Holds a single row, built at compile time by a lambda called on the spot; fields not assigned
// there keep what Row gave them.
constexpr KindRow kRows[] = {
    [] {
      KindRow r = Row(kind::Trajectory3, Family::Fields3D, Domain::Space, Shape::Curve);
      r.tools = tool::LineField | tool::Combined | tool::TreeArithmetic | tool::Divided | tool::Composed;
      r.formulas = kFormula1 | kFormula2 | kFormula3;
      r.restriction = true;
      r.fieldLengthLetter = true;
      r.ivpSlot = 0;
      r.startTrace = StartTrace::Curve;
      r.table = TableForm::StartPoints;
      r.tableColumns = "txyz";
      r.describe = "x' = {x}; y' = {y}; z' = {z}";
      return r;
    }(),
};

}  // namespace

// The span points into kRows, which has static storage, so callers may keep it.
std::span<const KindRow> Fields3D() { return kRows; }

}  // namespace kind::rows
