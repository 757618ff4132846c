#pragma once

// What the pieces of one compilation share: the program and what the code
// is made for, what is known of its steps before any code is written, the
// frame's layout, the constants the code takes as they are, where the
// lowering stands (the loop being compiled), and whether it failed.
//
// The pieces, bottom up: the Assembler (instructions as bytes), X87Code (the
// x87 stack as the code leaves it: its depth, what is known of each value,
// the last instructions, which may be taken back), Flow (the ways out of
// the straight code: points left, blocks, kernels' edges), Records (branch
// numbers and memos), ValueStack (where each value lives: x87 registers,
// frame slots, inputs), Steps and Loops (the lowering of the program's
// steps), RowEmitter (what the operator rows' instructions are written
// with), and the ProgramCompiler, which lays out the code around them.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "math/RealForm.h"
#include "math/RealJit.h"
#include "math/jit/Assembler.h"
#include "math/jit/Range.h"

namespace jit {

inline constexpr int X87Depth = 8;
// x87 registers a row's instructions may use beyond their operands.
inline constexpr int RowTemporaries = 3;

// The fixed part of the frame (rsp-relative).
namespace frame {
inline constexpr std::int32_t CallBits = 0;      // a call's success and jump bits
inline constexpr std::int32_t SpareBranch = 16;  // a call's branch number when it records none
inline constexpr std::int32_t Flag = 20;         // the point's jump flag
inline constexpr std::int32_t Work = 32;
// A loop never writes its variable's slot: SUM and PROD count in rbp and
// store the index here, where the body loads it from (ITER's pass runs in
// rbp too), then the last index.
inline constexpr std::int32_t Index = 40;
inline constexpr std::int32_t High = 48;
// The loop's variable where its body reads it in memory: ITER's X, or the
// index of a SUM or PROD as a call's operand.
inline constexpr std::int32_t LoopValue = 64;
// An edge call: the x87 stack and the value.
inline constexpr std::int32_t EdgeSlots = LoopValue + 16;
inline constexpr std::int32_t EdgeValue = EdgeSlots + 16 * 8;
inline constexpr std::int32_t IntScratch = EdgeValue + 16;
inline constexpr std::int32_t Records = IntScratch + 16;
}  // namespace frame

inline Mem Frame(std::int32_t offset) { return {RSP, -1, offset}; }
// A field of the arguments (RealJitArgs), which the code keeps in rbx.
inline Mem ArgsField(std::size_t offset) { return {RBX, -1, static_cast<std::int32_t>(offset)}; }

// Where the lowering stands: the loop being compiled and its pass.
struct LoopState {
  int slot = -1;       // the slot of the loop being compiled
  bool index = false;  // that loop is a SUM or PROD, its variable the index
  // A pass of an unrolled SUM or PROD: its index, a constant there.
  bool indexKnown = false;
  long double knownIndex = 0.0L;
  // A pass of an unrolled ITER: what is known of its X.
  bool iterRangeKnown = false;
  Range iterRange;
  // A pass of an unrolled ITER before its last: the step that makes the
  // pass's value, when the next pass shows nothing of a 0's sign there
  // (Loops::NextPassHidesZeroSign), else -1.
  std::int32_t hiddenPassValue = -1;
  int backEdges = 0;    // passes of loops being compiled that a jump back runs again
  int conditional = 0;  // pieces of choices being compiled, which a point may not run
};

struct Compilation {
  // registers: the input read most often stays on the x87 stack for the
  // whole point, and ITER keeps X there from pass to pass (the code must
  // then call nothing, which the compilation finds out by failing).
  // inWindow: the code runs only for inputs in the window. unread: the
  // records (by their order in the code, Records::Unread of a compilation
  // of the same program) that no one reads.
  Compilation(const RealProgram& p, int slot0, int slot1, bool registers, bool inWindow,
              std::vector<std::uint8_t> unread)
      : program(p),
        slots{slot0, slot1},
        registers(registers),
        inWindow(inWindow),
        onePoint(slot0 < 0 && slot1 < 0),
        unread(std::move(unread)) {}

  const RealProgram& program;
  const int slots[2];
  const bool registers;
  const bool inWindow;
  const bool onePoint;  // code for one point (no input columns)
  const std::vector<std::uint8_t> unread;
  bool failed = false;
  // It left out a guard that holds only for inputs in the window.
  bool needsWindow = false;

  // Who reads each step first (-1: none); the frame slot of a value read
  // again (-1: none); the index of a recording step's record.
  std::vector<std::int32_t> firstReader, keepIndex, recIndex;
  // The frame: the fixed part, the records, a spill slot per step, the
  // kept values.
  std::int32_t recordBase = 0, spillBase = 0, keepBase = 0, frameBytes = 0;
  Mem SpillSlot(std::int32_t step) const { return {RSP, -1, spillBase + step * 16}; }
  Mem KeepSlot(std::int32_t step) const { return {RSP, -1, keepBase + keepIndex[static_cast<std::size_t>(step)] * 16}; }
  bool Kept(std::int32_t step) const { return keepIndex[static_cast<std::size_t>(step)] >= 0; }

  // The constants taken as they are (each place once, so that the check
  // before each run stays short; a loop compiled pass by pass takes its
  // constants at every pass): the code is made again when one changes.
  std::vector<RealJitCode::Baked> baked;
  std::vector<RealJitCode::BakedCount> bakedCounts;
  std::unordered_set<const long double*> bakedAt;
  void Bake(const long double* at) {
    if (bakedAt.insert(at).second) baked.push_back({at, LdBits::Of(at)});
  }
  void BakeCount(const std::int32_t* at) { bakedCounts.push_back({at, *at}); }

  LoopState loop;
  // One point's code inside a loop runs the length of the chain from pass
  // to pass (the points of a batch overlap).
  bool InPassChain() const { return onePoint && loop.slot >= 0; }
  // Whether o is the variable of the SUM or PROD being compiled.
  bool IsIndex(const RealOperand& o) const {
    return o.kind == RealOperand::Variable && o.index == loop.slot && loop.index;
  }
};

}  // namespace jit
