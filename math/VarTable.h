#pragma once

#include <array>

#include "math/ComplexLd.h"
#include "math/ExprCode.h"

// The interpreter's variable slots: 0 is '@', 1..26 are A..Z (slot = letter
// code - 64; X 24, Y 25, Z 26, E 5, I 9). The six overflow slots live beside
// it in the interpreter and are not part of a saved table.
struct VarTable {
  static constexpr int SlotAt = 0;
  static constexpr int SlotE = OpVarE - OpVarAt;
  static constexpr int SlotI = OpVarI - OpVarAt;
  static constexpr int SlotN = OpVarN - OpVarAt;
  static constexpr int SlotT = OpVarT - OpVarAt;
  static constexpr int SlotX = OpVarX - OpVarAt;
  static constexpr int SlotY = OpVarY - OpVarAt;
  static constexpr int SlotZ = OpVarZ - OpVarAt;

  // Not named "slots": Qt defines that word as a macro, and window code includes both.
  std::array<ComplexLd, VarSlotCount> entries{};

  // Every slot (0, 0) except E = e.
  static VarTable Defaults();

  ComplexLd& operator[](int slot) { return entries[static_cast<std::size_t>(slot)]; }
  const ComplexLd& operator[](int slot) const { return entries[static_cast<std::size_t>(slot)]; }
};

// A table of 27 complex slots: the slider bounds of the parameters.
using SlotTable = std::array<ComplexLd, VarSlotCount>;
