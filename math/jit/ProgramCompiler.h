#pragma once

// One compilation of a program: the pieces (math/jit/Compilation.h) and the
// code around the steps. A batch's code loops over its points, from r12 to
// r13, its input columns in r14 and r15; one point's code is one pass,
// entered through a test of what the evaluator's full checks would test.
// Each point starts with the last records, its jump flag and its work, tests
// that its inputs lie in the window (code made for the window), runs the
// steps and ends with its value, its records and its flag; a point left on
// the way writes nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/jit/Compilation.h"
#include "math/jit/Flow.h"
#include "math/jit/Loops.h"
#include "math/jit/Records.h"
#include "math/jit/RowEmitter.h"
#include "math/jit/Steps.h"
#include "math/jit/ValueStack.h"
#include "math/jit/X87Code.h"

namespace jit {

class ProgramCompiler {
 public:
  ProgramCompiler(const RealProgram& p, int slot0, int slot1, bool registers, bool inWindow,
                  std::vector<std::uint8_t> unread = {});

  bool Compile();
  // Whether a value was kept on the stack (a failure may be a call's).
  bool UsedRegisters() const { return values_.UsedRegisters(); }
  std::vector<std::uint8_t> RecordsUnread() const { return records_.Unread(); }
  bool SameRecords(const ProgramCompiler& other) const { return records_.SameAs(other.records_); }
  // The code with its pool after it.
  const std::vector<std::uint8_t>& Finish();
  std::size_t EntryOffset() const { return entry_; }
  bool NeedsWindow() const { return c_.needsWindow; }
  long long StaticWork() const { return loops_.StaticWork(); }
  std::vector<RealJitCode::Baked>& Baked() { return c_.baked; }
  std::vector<RealJitCode::BakedCount>& BakedCounts() { return c_.bakedCounts; }

 private:
  bool Accepts() const;
  void BakeConstants();
  bool FindReaders();
  void LayOutFrame();
  void Prologue();
  void BatchStart();
  void PointStart();
  void WindowTest();
  bool PointEnd();
  bool SkipUnread();
  void ValueOut();
  void NextPoint();
  void Epilogue();
  void Exits();
  std::size_t EntryStart();
  void EntryTest(std::size_t body);
  // Whether the code counts work in its frame: a batch's, or one point's
  // that charges some itself.
  bool WorkInFrame() const;

  Compilation c_;
  Assembler a_;
  X87Code x87_;
  Flow flow_;
  Records records_;
  ValueStack values_;
  Steps steps_;
  RowEmitter rows_;
  Loops loops_;
  // The values read again, kept in the frame.
  std::int32_t keeps_ = 0;
  // The callee-saved registers the code uses.
  std::vector<int> saved_;
  // Places in the code: a batch's loop over points and its way out when it
  // has none; one point's body; the end of the record loads; the flag's
  // load, the work's, the window's test; the way out with the point done
  // or not; where the code is entered.
  std::size_t loop_ = 0, empty_ = 0, body_ = 0, loadsEnd_ = 0;
  std::size_t flagFrom_ = 0, flagTo_ = 0, workTo_ = 0;
  std::size_t windowFrom_ = 0, windowTo_ = 0, windowBails_ = 0, windowCount_ = 0;
  bool rdxKept_ = false;
  std::size_t done_ = 0, entry_ = 0;
};

}  // namespace jit
