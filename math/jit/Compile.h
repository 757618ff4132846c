#pragma once

// The machine-code compiler of formulas: its one entry. The math core asks
// for code through RealJitCache (math/RealJit.h), which calls this.

#include <memory>

#include "math/RealJit.h"

struct RealProgram;

namespace jit {

// The program as x86-64 code reading the input columns of the variable
// slots slot0 and slot1 (-1: none; both none: one point's code, which tests
// at its entry what the evaluator's full checks would), made for inputs in
// the window (InInputWindow) or for any. Null where it does not compile
// (random draws, loops inside loops, too large, another processor) or the
// system refuses executable memory.
std::unique_ptr<RealJitCode> Compile(const RealProgram& program, int slot0, int slot1, bool inWindow);

}  // namespace jit
