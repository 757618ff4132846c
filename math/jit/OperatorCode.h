#pragma once

// The instructions of the operator rows whose kernels have a common path in
// x87 instructions (math/jit/OperatorCode.cpp).

#include <cstdint>

#include "math/jit/Emitter.h"

namespace jit {

// The instructions of the row of that operator, or null: the step is a
// call of its kernel.
EmitFn InstructionsOf(std::uint16_t code);
EmitFn InstructionsOf(const RealStep& step);

}  // namespace jit
