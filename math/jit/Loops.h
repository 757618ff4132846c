#pragma once

// The loop lowering: SUM, PROD and ITER. A loop of few passes over a short
// body is compiled pass by pass (unrolled), its index a constant in each
// (ITER: its count taken when the code is made), so that what the index
// alone decides is decided then; a SUM or PROD with constant bounds makes
// the calls no pass changes once, at its first pass (hoisted). Other loops
// run as loops, counting their passes in rbp. Each loop charges its work:
// once before the point where it is the same at every point, else as it
// runs.

#include <cstdint>

#include "math/jit/Compilation.h"
#include "math/jit/Flow.h"
#include "math/jit/Records.h"
#include "math/jit/ValueStack.h"
#include "math/jit/X87Code.h"

namespace jit {

class RowEmitter;
class Steps;

class Loops {
 public:
  Loops(Compilation& c, Assembler& a, X87Code& x87, Flow& flow, Records& records, ValueStack& values, Steps& steps,
        RowEmitter& rows)
      : c_(c), a_(a), x87_(x87), flow_(flow), records_(records), values_(values), steps_(steps), rows_(rows) {}

  void SumLoop(const RealStep& s, std::int32_t i);
  void IterLoop(const RealStep& s, std::int32_t i);
  // A loop's passes when each is compiled on its own (a constant count or
  // constant bounds, and few passes of a short body), else -1: it runs as
  // a loop, counting its passes in rbp.
  std::int64_t UnrolledPasses(const RealStep& s, std::int32_t i) const;

  // One point's code: the work its caller charges before running it.
  long long StaticWork() const { return staticWork_; }
  // Whether the code counts work itself (only at some points, or more than
  // once a point).
  bool WorkInCode() const { return workInCode_; }

 private:
  // A SUM or PROD being compiled.
  struct Sum {
    const RealStep& s;
    std::int32_t i;
    bool fixed;             // constant bounds
    std::int64_t range[2];  // the bounds, when fixed
    bool product;
    int headDepth = 0;
    bool zeroTestAfter = false;
  };
  bool SumBoundsAndWork(Sum& sum);
  void SumBoundsAtRunTime(Sum& sum, long long passCost);
  void SumPass(Sum& sum);
  bool SumPassRow(Sum& sum);
  void UnrolledSum(Sum& sum);
  bool RolledSum(Sum& sum);
  void EndSum(Sum& sum, int outer);
  // An ITER being compiled.
  struct Iter {
    const RealStep& s;
    std::int32_t i;
    bool inRegister;  // X kept on the stack below the body's values
    int outerPinned;
    int outer;
  };
  void IterPass(const Iter& it);
  void NextX(const Iter& it);
  void EndIter(const Iter& it, const Range& last);
  void UnrolledIter(const Iter& it, std::int64_t passes, const Range& start);
  void RolledIter(const Iter& it);
  bool NextPassHidesZeroSign(const RealStep& loop, std::int32_t i) const;
  std::int32_t LastReadOfX(const RealStep& loop, std::int32_t i) const;
  // Work: rax added, leaving the point when it reaches the next check; a
  // loop's whole work where the code runs once a point; units.
  void ChargeRax();
  void ChargeOnce(long long units);
  void Charge(long long units);
  // st(0) to the loop's value, dropped.
  void StoreLoopValue() { x87_.StoreAndPop(Frame(frame::LoopValue)); }

  Compilation& c_;
  Assembler& a_;
  X87Code& x87_;
  Flow& flow_;
  Records& records_;
  ValueStack& values_;
  Steps& steps_;
  RowEmitter& rows_;
  // One point's code leaves to its caller the work every way through it
  // charges once (RealJitCode::StaticWork); what it charges itself, only at
  // some points or more than once, makes it keep the work (workInCode_).
  long long staticWork_ = 0;
  bool workInCode_ = false;
};

}  // namespace jit
