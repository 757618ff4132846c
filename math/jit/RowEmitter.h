/*
 * Gives an operator's row one object through which it emits x87 code, guards and records, and asks
 * what is already known of its operands. Steps::RowStep loads the operands, BeginRow sets the step
 * and the operands' ranges, and then the row's function runs on this object. The range left at
 * position 0 passes through Steps::Made to the steps that read the value, so a wrong range here
 * can drop a guard there.
 */
#pragma once

// What the operator rows' instructions are written with (math/jit/
// Emitter.h), over the pieces of a compilation: the x87 instructions and
// what is known of their values (X87Code), the guards, blocks and edges
// (Flow), the step's record (Records), what is known of the step and its
// operands (Steps).

#include "math/jit/Compilation.h"
#include "math/jit/Emitter.h"
#include "math/jit/Flow.h"
#include "math/jit/Records.h"
#include "math/jit/Steps.h"
#include "math/jit/X87Code.h"

namespace jit {

// Positions count down from the top of the x87 stack, so a push shifts them: after LoadZero the
// value that was at i is compared at i + 1.
class RowEmitter final : public Emitter {
 public:
  // Steps points back here through Connect, which must run before the first row.
  RowEmitter(Compilation& c, X87Code& x87, Flow& flow, Records& records, Steps& steps)
      : c_(c), x87_(x87), flow_(flow), records_(records), steps_(steps) {}
  // The step whose row writes next.
  void SetStep(const RealStep* step) { step_ = step; }

  void Load(int i) override { x87_.Load(i); }
  void LoadConstant(long double c) override { x87_.LoadConstant(c); }
  void LoadZero() override { x87_.LoadZero(); }
  void LoadOne() override { x87_.LoadOne(); }
  void Pop() override { x87_.Pop(); }
  void StoreTo(int i) override { x87_.StoreTo(i); }
  void Exchange(int i) override { x87_.Exchange(i); }
  void Abs() override { x87_.Abs(); }
  void Sqrt() override { x87_.Sqrt(); }
  void Negate() override { x87_.Negate(); }
  void RoundToNearest() override { x87_.RoundToNearest(); }
  void Arith(X87Arith op) override { x87_.Arith(op); }
  void Square() override { x87_.Square(); }
  void MulBy(int i) override { x87_.MulBy(i); }
  void Compare(int i, bool pop) override { x87_.Compare(i, pop); }
  void Move(Cond c, int i) override { x87_.Move(c, i); }
  int CopiedRegisterOnTop() override { return x87_.CopiedRegisterOnTop(); }
  bool DropLoadedUnder() override { return x87_.DropLoadedUnder(); }

  void BailUnless(Cond c) override { flow_.BailUnless(c); }
  void Edge(EdgeFn edge) override { flow_.Edge(edge, step_); }
  void Join() override { flow_.EndEdge(x87_.OperandCount(), false, false); }
  void JoinInRange() override { flow_.EndEdge(x87_.OperandCount(), false, true); }
  void JoinInPlace() override { flow_.EndEdge(0, true, false); }
  void JoinInPlaceInRange() override { flow_.EndEdge(0, true, true); }
  void If(Cond c) override { flow_.If(c); }
  void EndIf() override { flow_.EndIf(); }
  // Emits nothing when a constant or range settles it. With lowest 1 and lowStrict, a range is
  // held to 2, so one starting at 1.5 still gets the run-time compare.
  void BailUnlessMagnitude(int i, long double lowest, long double highest, bool lowStrict) override;
  // Reads the flags of the compare with 0 just made, so nothing may change them in between.
  void BailIfComparedZero(int i) override;
  // Emits no check: the caller must already have ruled out 0.
  void NotZero(int i) override;

  bool KnownWithin(int i, long double lowest, long double highest, bool zero) override {
    return x87_.KnownWithin(i, lowest, highest, zero);
  }
  bool KnownProductWithin(int i, int j, long double lowest, long double highest, bool zero) override {
    return x87_.Within(Product(x87_.RangeAt(i), x87_.RangeAt(j)), lowest, highest, zero);
  }
  // A possible zero passes only if it is known to be +0.
  bool KnownPlusZeroOrWithin(int i, long double lowest, long double highest) override;
  // A range from 0 to 5 gives 1, but -5 to 0 gives 0, since -1 also requires that zero be
  // excluded.
  int KnownSign(int i) override;
  const long double* KnownConstant(int i) override;
  bool ZeroSignHidden() override { return steps_.ZeroSignHidden(step_); }
  bool WholePowerOf() override { return steps_.WholePowerOf(); }

  void Flag(int k, Cond c) override { records_.Flag(k, c); }
  void RecordFlagsAgree(std::int32_t ifSame, std::int32_t ifDiffer) override { records_.FlagsAgree(ifSame, ifDiffer); }
  void Record(std::int32_t value) override { records_.Set(value); }
  bool RecordWanted() override { return records_.Wanted(); }
  void RecordWhen(Cond c, std::int32_t ifTrue, std::int32_t ifFalse) override { records_.When(c, ifTrue, ifFalse); }
  void RecordWhole(int i) override { records_.Whole(i); }
  void JumpsAlways() override { records_.JumpsAlways(); }
  void JumpsNever() override { records_.JumpsNever(); }
  void JumpsWhenBelow(int i, long double bound) override { records_.JumpsWhenBelow(i, bound); }

 private:
  Compilation& c_;
  X87Code& x87_;
  Flow& flow_;
  Records& records_;
  Steps& steps_;
  // Must point into the program's steps, because Steps::ZeroSignHidden derives the index by
  // pointer subtraction.
  const RealStep* step_ = nullptr;
};

}  // namespace jit
