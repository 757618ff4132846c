// Sequences in the plane: recursions (x, y) ==> (f, g) and series.
#include "math/kinds/KindRows.h"

namespace kind::rows {
namespace {

// Describes sequences in the plane as two constant rows, handed out by Recursion2D() as a span.
// Both take formulas 1 and 2, but only the recursion is set up to run from start points.
constexpr KindRow kRows[] = {
    [] {
      KindRow r = Row(kind::Recursion, Family::Recursion2D, Domain::Plane, Shape::Sequence);
      r.inMappingDomain = true;
      r.tools = tool::Combined | tool::TreeArithmetic | tool::Family;
      r.formulas = kFormula1 | kFormula2;
      r.ivpSlot = 2;
      r.startTrace = StartTrace::Sequence;
      r.table = TableForm::StartPoints;
      r.startText = StartText::Terms;
      r.tableColumns = "nxy";
      return r;
    }(),
    [] {
      // No ivpSlot, startTrace or table is set, so those keep their defaults; an extent is given
      // instead.
      KindRow r = Row(kind::Series, Family::Recursion2D, Domain::Plane, Shape::Sequence);
      r.tools = tool::Family;
      r.inMappingDomain = true;
      r.formulas = kFormula1 | kFormula2;
      r.extent = Extent::Series;
      return r;
    }(),
};

}  // namespace

std::span<const KindRow> Recursion2D() { return kRows; }

}  // namespace kind::rows
