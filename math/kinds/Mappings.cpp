// Mappings: complex functions, maps of the plane and of space.
#include "math/kinds/KindRows.h"

namespace kind::rows {
namespace {

constexpr KindRow kRows[] = {
    [] {
      KindRow r = Row(kind::ComplexMap, Family::Mappings, Domain::Mapping, Shape::Map);
      r.inMappingDomain = true;
      r.tools = tool::Combined | tool::TreeArithmetic | tool::Composed;
      r.formulas = kFormula1;
      r.derivatives = Derivatives::ComplexMap;
      r.describe = "z ==> {x}";
      return r;
    }(),
    [] {
      KindRow r = Row(kind::PlaneMap, Family::Mappings, Domain::Mapping, Shape::Map);
      r.inMappingDomain = true;
      r.tools = tool::Combined | tool::TreeArithmetic | tool::Composed;
      r.formulas = kFormula1 | kFormula2;
      r.derivatives = Derivatives::PlaneMap;
      r.describe = "(x,y)==>({x},{y})";
      return r;
    }(),
    [] {
      // No window holds a mapping of space, nor any document.
      KindRow r = Row(kind::Map3, Family::Mappings, Domain::Mapping, Shape::Map);
      r.stored = false;
      r.formulas = kFormula1 | kFormula2 | kFormula3;
      return r;
    }(),
};

}  // namespace

std::span<const KindRow> Mappings() { return kRows; }

}  // namespace kind::rows
