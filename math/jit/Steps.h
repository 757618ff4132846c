#pragma once

// The lowering of a program's steps, one after another: each step's
// operands go on the x87 stack (ValueStack), then the step's own code: its
// row's instructions (math/jit/OperatorCode.cpp) or a call of its kernel, a
// choice of pieces, or a loop (math/jit/Loops.h). What the code knows of
// each value as it is made (its range, a value known outright) is kept
// here for the steps that read it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/jit/Compilation.h"
#include "math/jit/Flow.h"
#include "math/jit/Records.h"
#include "math/jit/ValueStack.h"
#include "math/jit/X87Code.h"

namespace jit {

class Loops;
class RowEmitter;

class Steps {
 public:
  Steps(Compilation& c, Assembler& a, X87Code& x87, Flow& flow, Records& records, ValueStack& values)
      : c_(c), a_(a), x87_(x87), flow_(flow), records_(records), values_(values) {}
  void Connect(Loops& loops, RowEmitter& rows) {
    loops_ = &loops;
    rows_ = &rows;
  }
  // Once the program's facts are known (Compilation::firstReader...).
  void Start();

  // The steps from the first on, in order (a lazy choice and a loop take
  // theirs along); whether they all made their code.
  void All();
  void Step(std::int32_t i);
  // The step's value is on top of the stack; what is known of it.
  void Made(std::int32_t i, const Range& range = {});
  const Range& RangeMade(std::int32_t i) const { return stepRanges_[static_cast<std::size_t>(i)]; }
  void SetRangeMade(std::int32_t i, const Range& r) { stepRanges_[static_cast<std::size_t>(i)] = r; }
  // The x87 stack holds the values of the steps its operands are, on top:
  // the row's operands, with the ranges known of them.
  void BeginRow(const RealStep& s, std::initializer_list<const RealOperand*> operands);

  // ---- what is known of an operand as the code is made
  // Its value when known: a constant (the code is made again when it
  // changes), the index of an unrolled pass, or a step folded in this
  // compilation of its body. Null otherwise.
  const long double* KnownValue(const RealOperand& o) const;
  // Its range: a known value's, the window's for an input, a step's as it
  // was made.
  Range RangeOf(const RealOperand& o) const;
  // Whether the step's one reader shows no difference between a -0 and +0
  // of its value (RealOp::zeroSign).
  bool ZeroSignHidden(const RealStep* s);
  bool EvenPowerBase(const RealStep& reader, std::int32_t i);
  bool NonzeroBeside(const RealOperand& other, std::int32_t i);

  // ---- powers (Powers.cpp)
  // [x y] -> [x y x^n] (math/jit/Emitter.h: WholePowerOf).
  bool WholePowerOf();

  // ---- a loop's body whose passes are compiled one by one
  // The body steps of the loop at i whose value no pass changes; whether
  // one of them is a kernel call.
  bool FindInvariants(const RealStep& loop, std::int32_t i);
  // Passes: the first one's calls of invariant steps keep their values.
  void SetFirstPass(bool first) { firstPass_ = first; }
  void ClearInvariants() {
    invariant_.clear();
    hoisted_.clear();
  }

 private:
  void KernelStep(const RealStep& s, std::int32_t i);
  void RowStep(const RealStep& s, std::int32_t i);
  void WholeStep(const RealStep& s, std::int32_t i);
  void CallStep(const RealStep& s, std::int32_t i);
  void CallKernel(const RealStep& s, RealJitCall call, const ValueStack::Sources& sources);
  RealJitCall CallOf(const RealStep& s) const;
  bool FoldConstants(const RealStep& s, std::int32_t i);
  bool ReuseHoisted(const RealStep& s, std::int32_t i);
  // Choices (Choices.cpp).
  void SelectStep(const RealStep& s, std::int32_t i);
  Cond ChoiceTest(const RealOp& op, int slot, int testAt);
  void ChoiceMemo(const RealStep& s, std::int32_t i, Cond first);
  void FindLazyChoices();
  bool Span(const RealOperand& o, std::int32_t& from, std::int32_t& to) const;
  bool Quiet(std::int32_t from, std::int32_t to, bool& calls) const;
  bool LazyFits(const RealStep& s, std::int32_t i) const;
  void LazyChoice(std::int32_t i);
  void LazyPieces(const RealStep& s, std::int32_t i);
  void StepsOf(const RealOperand& o);
  // Powers (Powers.cpp).
  void PowerChain(int n);
  bool PowerStays(int i, int n);
  void PlainBaseGuard(int i, int n);
  void WholeExponentInRdx();
  void PowerLoop();
  const long double* ConstantOperand(int i) const;
  bool IndexOperand(int i) const;

  Compilation& c_;
  Assembler& a_;
  X87Code& x87_;
  Flow& flow_;
  Records& records_;
  ValueStack& values_;
  Loops* loops_ = nullptr;
  RowEmitter* rows_ = nullptr;
  // The steps whose value was taken when the code was made, as their last
  // compilation left them (a loop's body is compiled once per pass when
  // unrolled).
  struct Folded {
    bool known = false;
    long double value = 0.0L;
  };
  std::vector<Folded> folded_;
  std::vector<Range> stepRanges_;
  // A step's first step: the first of those its value is made from, and
  // how many steps make it; at the first step of a choice taken lazily
  // (LazyChoice): the choice.
  std::vector<std::int32_t> firstOf_, sizes_, lazyAt_;
  // An unrolled SUM or PROD: the steps of its body whose value is the same
  // at every pass (no record, no read of its node, no draw, and operands
  // that are constants, inputs other than the index, or such steps); the
  // kernel calls among them are made at the first pass, their value kept
  // in their spill slot, which later passes load.
  std::vector<std::uint8_t> invariant_;
  std::vector<std::uint8_t> hoisted_;
  bool firstPass_ = false;
};

}  // namespace jit
