#pragma once

// The points of a batch (TInterpreter::EvaluateBatch) from coordinate arrays.

#include <span>

#include "math/TInterpreter.h"

// Slot s0 := a[i] (and s1 := b[i] when b is given) at point i.
inline EvalPoints SlotPoints(int s0, std::span<const long double> a, int s1 = -1, std::span<const long double> b = {}) {
  EvalPoints p;
  p.count = static_cast<std::int32_t>(a.size());
  p.slot[0] = s0;
  p.value[0] = a.data();
  if (!b.empty()) {
    p.slot[1] = s1;
    p.value[1] = b.data();
  }
  return p;
}

// The points (x[i], y[i]) of the plane: X and Y, or Z in complex mode.
inline EvalPoints PlanePoints(std::span<const long double> x, std::span<const long double> y) {
  EvalPoints p = SlotPoints(VarTable::SlotX, x, VarTable::SlotY, y);
  p.complexPlane = true;
  return p;
}
