// Differential equations in the plane: systems (trajectories), slope fields
// y' = F(x, y) and orbital systems.
#include "math/kinds/KindRows.h"

namespace kind::rows {
namespace {

// Builds the rows for differential equations in the plane at compile time: each lambda runs on the
// spot, starts from Row() and sets further properties by name. Whatever a row leaves out keeps its
// KindRow default. Ode2D() returns a view of the static array, so callers own nothing.
constexpr KindRow kRows[] = {
    [] {
      KindRow r = Row(kind::Trajectory, Family::Ode2D, Domain::Plane, Shape::Curve);
      r.inMappingDomain = true;
      r.tools = tool::LineField | tool::Combined | tool::TreeArithmetic | tool::Divided | tool::Family;
      r.formulas = kFormula1 | kFormula2;
      r.restriction = true;
      r.fieldLengthLetter = true;
      // The slot differs by kind: 0 here, 1 for slope fields, 2 for recursions.
      r.ivpSlot = 0;
      r.startTrace = StartTrace::Curve;
      r.table = TableForm::StartPoints;
      r.tableColumns = "txy";
      r.describe = "x' = {x}; y' = {y}";
      return r;
    }(),
    [] {
      KindRow r = Row(kind::SlopeField, Family::Ode2D, Domain::Plane, Shape::Field);
      r.inMappingDomain = true;
      r.tools = tool::Combined | tool::TreeArithmetic | tool::Divided | tool::Family;
      r.formulas = kFormula3;
      r.fieldLengthLetter = true;
      r.ivpSlot = 1;
      r.startTrace = StartTrace::Field;
      r.table = TableForm::StartPoints;
      r.startText = StartText::Steps;
      r.tableColumns = "xy";
      r.describe = "dy/dx = {z}";
      return r;
    }(),
    [] {
      // Beyond Row() only the table form is set, so formulas, tools and description stay at their
      // defaults.
      KindRow r = Row(kind::Orbital, Family::Ode2D, Domain::Plane, Shape::Curve);
      r.table = TableForm::Bodies;
      return r;
    }(),
};

}  // namespace

std::span<const KindRow> Ode2D() { return kRows; }

}  // namespace kind::rows
