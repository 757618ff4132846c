#pragma once

// The x87 stack as the code being written leaves it: its depth, what is
// known of each value on it (followed while an operator row's instructions
// run, from the row's operands on), and the last instructions written,
// which a later one may take back or rewrite: a value loaded and dropped
// is simply not loaded, an exchange before an operation becomes the
// reversed operation, a constant or a register loaded for an operation
// becomes its operand. Nothing is taken back from before the furthest
// place a jump reaches.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "math/jit/Compilation.h"
#include "math/jit/Emitter.h"

namespace jit {

class X87Code {
 public:
  X87Code(Compilation& c, Assembler& a) : c_(c), a_(a) {}

  // ---- the stack
  int Depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  // n values pushed (nothing known of them); a value gone.
  void Grow(int n);
  void Shrink() { --depth_; }
  // What is known of st(i): only inside a row's instructions (from its
  // operands on) is every value on the stack followed.
  Range RangeAt(int i) const;
  void SetRange(int i, const Range& r);
  // st(i) written; what is known of its new value (nothing by default).
  void Wrote(int i, const Range& range = {});
  // The ranges of the whole stack, bottom first: a block or an edge keeps
  // them as they were where it starts, and takes either way at its end.
  using Ranges = std::array<Range, X87Depth + 1>;
  const Ranges& AllRanges() const { return ranges_; }
  void MergeRanges(const Ranges& other);
  void MergeRangeAt(int at, const Range& other);
  // Whether the range is known, and what it rests on then.
  bool Within(const Range& r, long double lowest, long double highest, bool zero);
  bool KnownWithin(int i, long double lowest, long double highest, bool zero) {
    return Within(RangeAt(i), lowest, highest, zero);
  }

  // ---- a row's operands: at OperandBase() up, OperandCount() of them, as
  // the step reads them, with their ranges; an operand is intact while no
  // instruction has written its place.
  void BeginRow(std::initializer_list<const RealOperand*> operands, const Range* ranges);
  const RealOperand* IntactOperand(int i) const;
  int OperandBase() const { return operandBase_; }
  int OperandCount() const { return operandCount_; }
  void LeaveOperands() { operandsIntact_ = false; }
  // The row is done: its value alone is followed no more.
  void EndRow() { following_ = false; }

  // ---- instructions (the comments of math/jit/Emitter.h)
  void Load(int i);
  void LoadConstant(long double c);
  void LoadZero();
  void LoadOne();
  void Pop();
  void StoreTo(int i);
  // st(0) in place of st(i), popped; onChain: on a chain the point waits
  // for (InPassChain).
  void StoreBelow(int i, bool onChain);
  void Exchange(int i);
  void Abs();
  void Sqrt();
  void Negate();
  void RoundToNearest();
  void Arith(X87Arith op);
  void Square();
  void MulBy(int i);
  // st(1) = st(1) * st(0), st(0) kept.
  void MulIntoSecond();
  void Compare(int i, bool pop);
  void Move(Cond c, int i);
  int CopiedRegisterOnTop();
  bool DropLoadedUnder();
  // Memory: push an 80-bit value or a 64-bit integer; st(0) stored and
  // popped; a copy of st(0) stored.
  void LoadFrom(Mem m);
  void LoadInteger(Mem m);
  void StoreAndPop(Mem m);
  void StoreIntegerAndPop(Mem m);
  void StoreCopy(Mem m);

  // ---- taking back
  // Where a jump will land, patched later: no code before it is taken back.
  std::size_t Here();
  // Whether the code from at on may be taken back or rewritten.
  bool Reworkable(std::size_t at) const { return a_.LastTarget() <= at && at >= takeBackFloor_; }
  // Every instruction from at on is taken back.
  void Truncate(std::size_t at);
  // No load written so far is taken back (a register is now an operand
  // that no instruction loaded).
  void ForgetLoads();
  // The load that pushed a step's value taken when the code was made.
  void ResetFoldedLoads(std::size_t steps) { foldedLoads_.assign(steps, {}); }
  void FoldedLoad(std::int32_t step, std::size_t from, std::size_t to);
  // Takes back that load where nothing follows it.
  bool TakeBackFoldedLoad(std::int32_t step);

  // ---- eax: the last store of a record from it, and how a condition
  // made it (Records::When), while both are still in the code.
  struct RecordStore {
    std::size_t at = 0, end = 0;
    std::int32_t rec = -1;
  };
  struct RecordChoice {
    std::int32_t rec = -1;
    std::uint8_t cond = 0;
    std::int32_t ifTrue = 0, ifFalse = 0;
    std::size_t from = 0, storeAt = 0;
  };
  RecordStore& LastRecordStore() { return recordStore_; }
  RecordChoice& LastChoice() { return choice_; }
  // Whether everything written from the offset on is x87 instructions but
  // FNSTSW AX (with no prefix): none of them writes a general register.
  bool X87OnlySince(std::size_t from) const;

 private:
  // fldz or fld1, with what is known of the value.
  void LoadZeroOrOne(int value);
  static constexpr std::size_t Nowhere = std::numeric_limits<std::size_t>::max() / 2;
  static constexpr std::size_t ConstantLoadSize = Assembler::PoolInstructionSize;
  bool TakeBack(std::size_t at, std::size_t size);
  int CopiedRegister(std::size_t at) const;
  void Loading(std::size_t size);
  void DropSecond();
  bool ConstantBeforeCopy(X87Arith op, bool reversed);
  std::array<std::size_t*, 6> LoadMarks() {
    return {&constantAt_, &zeroOrOneAt_, &exchangeAt_, &copyAt_, &loadAt_, &loadedBefore_};
  }

  Compilation& c_;
  Assembler& a_;
  int depth_ = 0;
  Ranges ranges_{};
  bool following_ = false;
  int operandBase_ = 0, operandCount_ = 0;
  const RealOperand* operands_[2] = {nullptr, nullptr};
  bool operandsIntact_ = false;
  // Where the last of these instructions start: a load of a double from
  // the pool, of 0 or 1 (which), an exchange of st(0) and st(1), a copy of
  // a register; the last instruction that only pushed a value, and the one
  // it directly follows. Code before takeBackFloor_ is not taken back.
  std::size_t constantAt_ = Nowhere, zeroOrOneAt_ = Nowhere, exchangeAt_ = Nowhere, copyAt_ = Nowhere;
  long double zeroOrOne_ = 0.0L;
  std::size_t loadAt_ = Nowhere, loadSize_ = 0;
  std::size_t loadedBefore_ = Nowhere, loadedBeforeSize_ = 0;
  std::size_t takeBackFloor_ = 0;
  struct Span {
    std::size_t from = 0, to = 0;
  };
  std::vector<Span> foldedLoads_;
  RecordStore recordStore_;
  RecordChoice choice_;
};

// The x87 operation of a row's arithmetic.
inline X87Op OpOf(X87Arith op) { return static_cast<X87Op>(op); }

}  // namespace jit
