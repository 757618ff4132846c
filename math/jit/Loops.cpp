#include "math/jit/Loops.h"

#include <algorithm>
#include <climits>

#include "math/ExprCode.h"
#include "math/LoopRules.h"
#include "math/jit/OperatorCode.h"
#include "math/jit/RowEmitter.h"
#include "math/jit/Steps.h"

namespace jit {
namespace {

// A SUM or PROD with constant bounds is compiled pass by pass, its index a
// constant in each, when it has at most this many passes and its body's
// steps times its passes stay within the second bound.
constexpr std::int64_t MaxUnrolledPasses = 32;
constexpr std::int64_t MaxUnrolledSteps = 128;
// Above any check of the work, and far enough below the largest count that
// a caller's work plus it cannot overflow.
constexpr long long MaxStaticWork = 1LL << 60;

// The work of one SUM/PROD term or ITER pass with its body's, as the other
// forms charge it.
long long PassWork(const RealStep& s) { return LoopPassWork + s.bodyCost; }

// SUM/PROD bounds: whole numbers in order, as the loop's index range.
int SumBounds(const long double* lo, const long double* hi, std::int64_t* range) {
  std::int32_t l, h;
  if (!LoopRange(*lo, *hi, l, h)) return 0;
  range[0] = l;
  range[1] = h;
  return 1;
}

bool IsVariable(const RealOperand& o, int slot) { return o.kind == RealOperand::Variable && o.index == slot; }

}  // namespace

std::int64_t Loops::UnrolledPasses(const RealStep& s, std::int32_t i) const {
  std::int64_t passes = 0;
  if (s.op->loop == RealOp::Loop::Iterate) {
    passes = std::max<std::int64_t>(s.node->aux, 1);
  } else {
    std::int64_t range[2] = {0, 0};
    if (s.a.kind != RealOperand::Constant || s.b.kind != RealOperand::Constant || SumBounds(s.a.at, s.b.at, range) == 0)
      return -1;
    passes = range[1] - range[0] + 1;
  }
  return passes <= MaxUnrolledPasses && (s.end - i - 1) * passes <= MaxUnrolledSteps ? passes : -1;
}

// ---- SUM and PROD: the bounds, then the body once per index with the sum
// or product kept below the body's values; success clears the jump flag.

void Loops::SumLoop(const RealStep& s, std::int32_t i) {
  Sum sum{s,
          i,
          s.a.kind == RealOperand::Constant && s.b.kind == RealOperand::Constant,
          {0, 0},
          s.op->loop == RealOp::Loop::Product};
  if (!SumBoundsAndWork(sum)) return;
  if (sum.product)
    x87_.LoadOne();
  else
    x87_.LoadZero();
  values_.PushEntry(i);
  const int outer = c_.loop.slot;
  c_.loop.slot = s.slot;
  c_.loop.index = true;
  sum.headDepth = x87_.Depth();
  if (UnrolledPasses(s, i) >= 0) {
    UnrolledSum(sum);
  } else if (!RolledSum(sum)) {
    return;
  }
  steps_.SetFirstPass(false);
  steps_.ClearInvariants();
  if (c_.failed) return;
  EndSum(sum, outer);
}

// The bounds, and the work of every pass: charged up front for constant
// bounds (a point that would reach the check of the work is handed over
// before it starts), else once they are known.
bool Loops::SumBoundsAndWork(Sum& sum) {
  const long long passCost = PassWork(sum.s);
  if (passCost > INT32_MAX) {
    c_.failed = true;
    return false;
  }
  if (!sum.fixed) {
    SumBoundsAtRunTime(sum, passCost);
    return !c_.failed;
  }
  // Constant bounds: the range now, and the code made again when they
  // change (as every constant it takes).
  c_.Bake(sum.s.a.at);
  c_.Bake(sum.s.b.at);
  if (SumBounds(sum.s.a.at, sum.s.b.at, sum.range) == 0) {
    c_.failed = true;  // always fails: left to the other forms
    return false;
  }
  values_.SpillAll();
  ChargeOnce((sum.range[1] - sum.range[0] + 1) * passCost);
  return true;
}

// SumBounds called on the bounds: the first index in rbp, the last in the
// frame.
void Loops::SumBoundsAtRunTime(Sum& sum, long long passCost) {
  const ValueStack::Sources bounds = values_.CallSources(sum.s, sum.i);
  if (c_.failed) return;
  values_.AddressOf(RDI, sum.s.a, bounds[0].stack);
  values_.AddressOf(RSI, sum.s.b, bounds[1].stack);
  a_.Lea64(RDX, Frame(frame::Index));
  a_.Address(RAX, reinterpret_cast<const void*>(&SumBounds));
  a_.CallReg(RAX);
  a_.Test8Imm(RAX, 1);
  flow_.BailIf(cc::Equal);
  a_.Load64(RBP, Frame(frame::Index));
  a_.Load64(RAX, Frame(frame::High));
  a_.Sub64(RAX, RBP);
  a_.Inc64(RAX);
  a_.Imul64(RAX, RAX, static_cast<std::int32_t>(passCost));
  ChargeRax();
}

// One pass: the body, then the running value and the term by the row of +
// or *.
void Loops::SumPass(Sum& sum) {
  for (std::int32_t j = sum.i + 1; j < sum.s.end && !c_.failed; ++j) steps_.Step(j);
  if (c_.failed || !SumPassRow(sum)) return;
  // Passes compiled one by one: the running value's range is the one the
  // row left, for the next pass to read.
  if (c_.loop.indexKnown) steps_.SetRangeMade(sum.i, x87_.RangeAt(0));
  x87_.LeaveOperands();
  x87_.EndRow();
  if (!flow_.Straight()) c_.failed = true;
  values_.PushEntry(sum.i);
  if (x87_.Depth() != sum.headDepth) c_.failed = true;
}

// The row over the running value and the term; false where their operands
// did not go on the stack.
bool Loops::SumPassRow(Sum& sum) {
  const RealStep& s = sum.s;
  const RealOperand running{RealOperand::Step, sum.i, nullptr};
  const bool termOnStack =
      s.c.kind == RealOperand::Step && c_.firstReader[static_cast<std::size_t>(s.c.index)] == sum.i;
  values_.Operands({{true, &running}, {termOnStack, &s.c}}, RowTemporaries);
  if (c_.failed) return false;
  steps_.BeginRow(s, {&running, &s.c});
  if (sum.product && x87_.Within(Product(x87_.RangeAt(1), x87_.RangeAt(0)), 2 * QuickLow, QuickHigh, true)) {
    // The product stays as RMultiply keeps it unless it is 0, and once 0
    // it stays 0: the running product is tested once, after the last
    // pass, and a point where it is 0 is left to the other forms.
    x87_.Arith(X87Arith::Mul);
    sum.zeroTestAfter = true;
  } else {
    InstructionsOf(sum.product ? OpMul : OpAdd)(rows_);
  }
  return true;
}

// Few passes: each compiled on its own with its index a constant, so that
// powers of the index, its range checks and the steps it alone decides are
// taken when the code is made.
void Loops::UnrolledSum(Sum& sum) {
  c_.loop.indexKnown = true;
  steps_.SetRangeMade(sum.i, RangeOfValue(sum.product ? 1.0L : 0.0L));
  steps_.FindInvariants(sum.s, sum.i);
  for (std::int64_t n = sum.range[0]; n <= sum.range[1] && !c_.failed; ++n) {
    c_.loop.knownIndex = static_cast<long double>(n);
    steps_.SetFirstPass(n == sum.range[0]);
    SumPass(sum);
  }
  c_.loop.indexKnown = false;
}

// A loop over rbp; with constant bounds and calls no pass changes, the
// first pass on its own makes them, the loop runs the others.
bool Loops::RolledSum(Sum& sum) {
  steps_.SetRangeMade(sum.i, Range{});
  if (sum.fixed) a_.MovImm64(RBP, static_cast<std::uint64_t>(sum.range[0]));
  if (sum.fixed && sum.range[1] > sum.range[0] && steps_.FindInvariants(sum.s, sum.i)) {
    a_.Store64(Frame(frame::Index), RBP);
    steps_.SetFirstPass(true);
    SumPass(sum);
    steps_.SetFirstPass(false);
    if (c_.failed) return false;
    a_.Inc64(RBP);
  }
  const std::size_t head = x87_.Here();
  a_.Store64(Frame(frame::Index), RBP);
  ++c_.loop.backEdges;
  SumPass(sum);
  --c_.loop.backEdges;
  if (c_.failed) return false;
  a_.Inc64(RBP);
  if (sum.fixed)
    a_.Cmp64Imm(RBP, static_cast<std::int32_t>(sum.range[1]));
  else
    a_.Cmp64(RBP, Frame(frame::High));
  a_.Patch(a_.Jcc(cc::LessEq), head);
  return true;
}

void Loops::EndSum(Sum& sum, int outer) {
  if (sum.zeroTestAfter) {
    x87_.LoadZero();
    x87_.Compare(1, true);
    flow_.BailUnless(Cond::NotEqual);  // 0 (or NaN) leaves
    Range r = steps_.RangeMade(sum.i);
    if (r.known && r.Nonzero()) r.zero = false;
    steps_.SetRangeMade(sum.i, r);
  }
  c_.loop.slot = outer;
  c_.loop.index = false;
  a_.Store8Imm(Frame(frame::Flag), 0);
  records_.FlagUsed(flow_.EveryPointHere() ? Records::FirstUse::Written : Records::FirstUse::Read);
  records_.FlagCleared();
  values_.PopEntry();
  steps_.Made(sum.i, steps_.RangeMade(sum.i));
}

// ---- ITER: the body once as the operand, then again with X its last value
// while the pass is below the node's count.

void Loops::IterLoop(const RealStep& s, std::int32_t i) {
  if (s.a.kind == RealOperand::Step && c_.firstReader[static_cast<std::size_t>(s.a.index)] == i) {
    values_.Operands(values_.SourcesOf({&s.a}, i), 0);  // the count: only its success matters
    x87_.Pop();
  }
  values_.SpillAll();
  if (c_.failed) return;
  const Iter it{s, i, c_.registers && values_.XAt() < 0, values_.Pinned(), c_.loop.slot};
  values_.LoadVariable(s.slot);  // X as the loop starts
  if (it.inRegister) {
    // X stays on the stack below the body's values: no store of it at
    // each pass.
    values_.UseRegisters();
    values_.SetX(x87_.Depth() - 1);
    values_.SetPinned(x87_.Depth());
  } else {
    StoreLoopValue();
  }
  const Range start = steps_.RangeOf({RealOperand::Variable, s.slot, nullptr});
  c_.loop.slot = s.slot;
  const std::int64_t passes = UnrolledPasses(s, i);
  if (passes >= 0)
    UnrolledIter(it, passes, start);
  else
    RolledIter(it);
}

// One pass: the body's steps, then its value above X.
void Loops::IterPass(const Iter& it) {
  for (std::int32_t j = it.i + 1; j < it.s.end && !c_.failed; ++j) steps_.Step(j);
  if (!c_.failed) values_.Operands(values_.SourcesOf({&it.s.c}, it.i), RowTemporaries);
}

// [X v] -> [v]: the next pass's X (already in X's register when the pass
// took it).
void Loops::NextX(const Iter& it) {
  if (values_.XTaken()) {
    values_.SetPinned(values_.Pinned() + 1);
    values_.SetX(x87_.Depth() - 1);
    values_.SetXTaken(false);
  } else if (it.inRegister) {
    x87_.StoreTo(1);
  } else {
    x87_.Load(0);
    StoreLoopValue();
    x87_.Pop();
  }
}

// After the last pass: the value alone.
void Loops::EndIter(const Iter& it, const Range& last) {
  if (it.inRegister) {
    if (!values_.XTaken()) x87_.StoreTo(1);
    values_.SetXTaken(false);
    values_.SetPinned(it.outerPinned);
    values_.SetX(-1);
  }
  c_.loop.slot = it.outer;
  steps_.Made(it.i, last);
}

// Few passes: each compiled on its own, X's range the one the pass before
// left; the count is taken now (the code is made again when it changes)
// and the passes' work charged before the first.
void Loops::UnrolledIter(const Iter& it, std::int64_t passes, const Range& start) {
  const RealStep& s = it.s;
  c_.BakeCount(&s.node->aux);
  if (passes > 1) ChargeOnce((passes - 1) * PassWork(s));
  c_.loop.iterRange = start;
  c_.loop.iterRangeKnown = true;
  const bool hides = NextPassHidesZeroSign(s, it.i);
  values_.SetTakesX(it.inRegister ? LastReadOfX(s, it.i) : -1);
  for (std::int64_t n = 1; n <= passes && !c_.failed; ++n) {
    const int headDepth = x87_.Depth();
    c_.loop.hiddenPassValue = hides && n < passes ? s.c.index : -1;
    IterPass(it);
    c_.loop.hiddenPassValue = -1;
    if (c_.failed) break;
    c_.loop.iterRange = steps_.RangeOf(s.c);
    if (n == passes) break;
    NextX(it);
    if (x87_.Depth() != headDepth) c_.failed = true;
  }
  c_.loop.iterRangeKnown = false;
  values_.SetTakesX(-1);
  if (!c_.failed) EndIter(it, c_.loop.iterRange);
}

// The passes counted in rbp up to the node's count.
void Loops::RolledIter(const Iter& it) {
  a_.MovImm32(RBP, 1);  // the pass
  const std::size_t head = x87_.Here();
  const int headDepth = x87_.Depth();
  ++c_.loop.backEdges;
  IterPass(it);
  --c_.loop.backEdges;
  if (c_.failed) return;
  a_.Address(RCX, &it.s.node->aux);
  a_.LoadSx32(RAX, {RCX});
  a_.Cmp64(RAX, RBP);
  const std::size_t exit = a_.Jcc(cc::LessEq);  // pass >= count
  const int exitDepth = x87_.Depth();
  a_.Inc64(RBP);
  Charge(PassWork(it.s));
  NextX(it);
  if (x87_.Depth() != headDepth) c_.failed = true;
  a_.Patch(a_.Jmp(), head);
  a_.Patch(exit, a_.Size());
  x87_.SetDepth(exitDepth);
  EndIter(it, Range{});
}

// Whether the passes of the ITER at i show nothing of a 0's sign in X, so
// that the pass before may leave its value -0 where the walk makes it +0.
// Quotients show none (a 0 over anything is +0, over 0 fails, and the
// record and the jump test take < 0 and magnitudes); a quotient over X
// whose failure is the pass's (every reader from it to the pass's value a
// kernel, none a piece of a choice) leaves no 0 to the steps after it. So
// every step that reads X before such a quotient must be a quotient.
bool Loops::NextPassHidesZeroSign(const RealStep& loop, std::int32_t i) const {
  const std::int32_t value = loop.c.index;
  if (loop.c.kind != RealOperand::Step || value <= i || value >= loop.end || c_.Kept(value))
    return false;  // the value read by the loop alone
  const auto readsX = [&](const RealOperand& o) { return IsVariable(o, loop.slot); };
  const auto& steps = c_.program.steps;
  for (std::int32_t j = i + 1; j < loop.end; ++j) {
    const RealStep& s = steps[static_cast<std::size_t>(j)];
    if (!readsX(s.a) && !readsX(s.b) && !readsX(s.c)) continue;
    if (s.op->form != RealOp::Form::Kernel || s.op->zeroSign != ZeroSign::Hidden || readsX(s.c)) return false;
    if (!readsX(s.b)) continue;
    std::int32_t k = j;
    while (k != value) {
      const std::int32_t r = c_.firstReader[static_cast<std::size_t>(k)];
      if (r <= k || r >= loop.end || c_.Kept(k) || steps[static_cast<std::size_t>(r)].op->form != RealOp::Form::Kernel)
        break;
      k = r;
    }
    if (k == value) return true;
  }
  return true;
}

// The step of the ITER at i's body that reads X last, when it is a kernel
// that reads it once and the pass's value is a step (the body's steps are
// made in order); else -1.
std::int32_t Loops::LastReadOfX(const RealStep& loop, std::int32_t i) const {
  if (loop.c.kind != RealOperand::Step) return -1;
  const auto readsX = [&](const RealOperand& o) { return IsVariable(o, loop.slot) ? 1 : 0; };
  for (std::int32_t j = loop.end - 1; j > i; --j) {
    const RealStep& s = c_.program.steps[static_cast<std::size_t>(j)];
    const int reads = readsX(s.a) + readsX(s.b) + readsX(s.c);
    if (reads != 0) return reads == 1 && s.op->form == RealOp::Form::Kernel ? j : -1;
  }
  return -1;
}

// ---- work

void Loops::ChargeRax() {
  workInCode_ = true;
  a_.Add64To(Frame(frame::Work), RAX);
  a_.Load64(RAX, Frame(frame::Work));
  a_.Cmp64(RAX, ArgsField(offsetof(RealJitArgs, next)));
  flow_.BailIf(cc::GreaterEq);
}

void Loops::ChargeOnce(long long units) {
  if (c_.onePoint && c_.loop.backEdges == 0 && c_.loop.conditional == 0 && flow_.Straight()) {
    // Every way through the point charges it: the caller does, before the
    // point starts. Whether the point reaches the check is the same (the
    // work only grows, and a point left writes nothing).
    staticWork_ = std::min(staticWork_ + std::min(units, MaxStaticWork), MaxStaticWork);
    return;
  }
  Charge(units);
}

void Loops::Charge(long long units) {
  if (units == 0) return;
  a_.MovImm64(RAX, static_cast<std::uint64_t>(units));
  ChargeRax();
}

}  // namespace jit
