/*
 * Supplies the starting variable table, with e computed in long double precision.
 */
#include "math/VarTable.h"

#include <cmath>

VarTable VarTable::Defaults() {
  VarTable t;
  t[SlotE] = ComplexLd{std::exp(1.0L), 0.0L};
  return t;
}
