#include "math/jit/Steps.h"

#include <cmath>

#include "math/jit/Loops.h"
#include "math/jit/OperatorCode.h"
#include "math/jit/RowEmitter.h"

namespace jit {

void Steps::Start() {
  const std::size_t count = c_.program.steps.size();
  folded_.assign(count, Folded{});
  x87_.ResetFoldedLoads(count);
  stepRanges_.assign(count, Range{});
  FindLazyChoices();
}

void Steps::All() {
  const std::size_t count = c_.program.steps.size();
  for (std::size_t i = 0; i < count && !c_.failed; ++i) {
    if (lazyAt_[i] >= 0) {
      LazyChoice(lazyAt_[i]);
      i = static_cast<std::size_t>(lazyAt_[i]);
      continue;
    }
    const auto index = static_cast<std::int32_t>(i);
    Step(index);
    const RealStep& s = c_.program.steps[i];
    if (s.op->form == RealOp::Form::Loop) i = static_cast<std::size_t>(s.end - 1);
  }
}

void Steps::Step(std::int32_t i) {
  const RealStep& s = c_.program.steps[static_cast<std::size_t>(i)];
  values_.SetStep(i);
  records_.NewStep();
  folded_[static_cast<std::size_t>(i)].known = false;
  stepRanges_[static_cast<std::size_t>(i)] = Range{};
  switch (s.op->form) {
    case RealOp::Form::Select: return SelectStep(s, i);
    case RealOp::Form::Kernel: return KernelStep(s, i);
    case RealOp::Form::Loop:
      return s.op->loop == RealOp::Loop::Iterate ? loops_->IterLoop(s, i) : loops_->SumLoop(s, i);
  }
}

void Steps::Made(std::int32_t i, const Range& range) {
  x87_.EndRow();
  stepRanges_[static_cast<std::size_t>(i)] = range;
  values_.Push(i);
}

void Steps::BeginRow(const RealStep& s, std::initializer_list<const RealOperand*> operands) {
  records_.ClearJumpsNever();
  rows_->SetStep(&s);
  Range ranges[2];
  int k = 0;
  for (const RealOperand* o : operands) ranges[k++] = RangeOf(*o);
  x87_.BeginRow(operands, ranges);
}

// ---- kernels

void Steps::KernelStep(const RealStep& s, std::int32_t i) {
  if (FoldConstants(s, i)) return;
  if (s.whole >= 0 && s.op->whole != WholeSide::None) return WholeStep(s, i);
  if (InstructionsOf(s) != nullptr) return RowStep(s, i);
  if (ReuseHoisted(s, i)) return;
  CallStep(s, i);
  const auto k = static_cast<std::size_t>(i);
  if (firstPass_ && !c_.failed && invariant_[k] != 0) {
    // Its value for the later passes, in its own slot.
    x87_.StoreCopy(c_.SpillSlot(i));
    hoisted_[k] = 1;
  }
}

// The row's instructions over the operands on the stack.
void Steps::RowStep(const RealStep& s, std::int32_t i) {
  const bool one = s.a.kind == RealOperand::Absent;
  if (one)
    values_.Operands(values_.SourcesOf({&s.b}, i), RowTemporaries);
  else
    values_.Operands(values_.SourcesOf({&s.a, &s.b}, i), RowTemporaries);
  if (c_.failed) return;
  const int before = x87_.Depth();
  if (s.op->records) records_.Begin(i);
  if (one)
    BeginRow(s, {&s.b});
  else
    BeginRow(s, {&s.a, &s.b});
  InstructionsOf(s)(*rows_);
  x87_.LeaveOperands();
  // A row leaves its value alone in its operands' place.
  if (!flow_.Straight() || x87_.Depth() != before - (one ? 0 : 1)) c_.failed = true;
  if (s.op->records) records_.Event(i);
  Made(i, x87_.RangeAt(0));
}

// The bridge that calls s's kernel (KernelCall and its forms).
RealJitCall Steps::CallOf(const RealStep& s) const {
  if (s.a.kind != RealOperand::Absent) return s.op->call;
  // An operand in a variable's slot (not a loop's variable, which the code
  // writes with x87 stores) goes as it lies where the kernel has that form.
  if (s.op->callInPlace != nullptr && s.b.kind == RealOperand::Variable && s.b.index != c_.loop.slot)
    return s.op->callInPlace;
  return s.op->callOne;
}

void Steps::CallStep(const RealStep& s, std::int32_t i) {
  const RealJitCall call = CallOf(s);
  if (call == nullptr) {
    c_.failed = true;
    return;
  }
  const ValueStack::Sources sources = values_.CallSources(s, i);
  if (c_.failed) return;
  if (s.op->records) {
    records_.Begin(i);
    records_.Writing();
    a_.Load32(RAX, records_.LastRead());
    a_.Store32(records_.Slot(), RAX);
  }
  CallKernel(s, call, sources);
  x87_.Grow(1);
  if (s.op->records) {
    a_.LoadZx8(RCX, Frame(frame::CallBits));
    a_.Shr32By1(RCX);
    a_.Store8(records_.JumpSlot(), RCX);
  }
  a_.Test8Imm(Frame(frame::CallBits), 1);
  flow_.BailIf(cc::Equal);
  if (s.op->records) records_.Event(i);
  Made(i);
}

// The call itself: the operands and the record by address, the value in
// st(0).
void Steps::CallKernel(const RealStep& s, RealJitCall call, const ValueStack::Sources& sources) {
  values_.AddressOf(RDI, s.a, sources[0].stack);
  values_.AddressOf(RSI, s.b, sources[1].stack);
  a_.Lea64(RDX, s.op->records ? records_.Slot() : Frame(frame::SpareBranch));
  a_.Lea64(RCX, Frame(frame::CallBits));
  a_.Address(R8, &s);
  a_.Address(RAX, reinterpret_cast<const void*>(call));
  a_.CallReg(RAX);
}

// A step whose operands are all known and whose kernel records no branch
// number and reads nothing of its node: its value, taken now. A kernel that
// fails there is left to fail at run time.
bool Steps::FoldConstants(const RealStep& s, std::int32_t i) {
  if (s.op->records || s.op->readsNode || s.op->call == nullptr) return false;
  const long double* a = KnownValue(s.a);
  const long double* b = KnownValue(s.b);
  if (a == nullptr || b == nullptr || s.b.kind == RealOperand::Absent) return false;
  const ValueStack::Sources sources = values_.SourcesOf({&s.a, &s.b}, i);
  if (values_.StackOperands(sources) < 0) return false;
  const RealJitCall call = CallOf(s);
  std::int32_t branch = 0;
  std::uint8_t bits = 0;
  const long double v = call(a, b, &branch, &bits, &s);
  if ((bits & 1) == 0) return false;
  for (const RealOperand* o : {&s.a, &s.b})
    if (o->kind == RealOperand::Constant || o->kind == RealOperand::Absent) c_.Bake(o->at);
  values_.DropStackOperands(sources);
  const std::size_t from = a_.Size();
  x87_.LoadConstant(v);
  x87_.FoldedLoad(i, from, a_.Size());
  Folded& f = folded_[static_cast<std::size_t>(i)];
  f.value = v;
  f.known = true;
  Made(i);
  return true;
}

// ---- invariant steps of loops compiled pass by pass

bool Steps::FindInvariants(const RealStep& loop, std::int32_t i) {
  const auto& steps = c_.program.steps;
  invariant_.assign(steps.size(), 0);
  hoisted_.assign(steps.size(), 0);
  bool call = false;
  for (std::int32_t j = i + 1; j < loop.end; ++j) {
    const RealStep& s = steps[static_cast<std::size_t>(j)];
    if (s.op->form != RealOp::Form::Kernel || s.op->records || s.op->readsNode || s.op->random) continue;
    bool same = true;
    for (const RealOperand* o : {&s.a, &s.b, &s.c}) {
      switch (o->kind) {
        case RealOperand::Absent:
        case RealOperand::Constant: break;
        case RealOperand::Variable: same = same && o->index != loop.slot; break;
        case RealOperand::Step:
          // A step before the loop is done before its first pass.
          same = same && (o->index < i || invariant_[static_cast<std::size_t>(o->index)] != 0);
          break;
      }
    }
    invariant_[static_cast<std::size_t>(j)] = same ? 1 : 0;
    call = call || (same && InstructionsOf(s) == nullptr);
  }
  return call;
}

// A later pass: the value the first one kept, its operands dropped.
bool Steps::ReuseHoisted(const RealStep& s, std::int32_t i) {
  if (hoisted_.empty() || hoisted_[static_cast<std::size_t>(i)] == 0) return false;
  const ValueStack::Sources sources = values_.SourcesOf({&s.a, &s.b}, i);
  if (values_.StackOperands(sources) < 0) return false;
  values_.DropStackOperands(sources);
  x87_.LoadFrom(c_.SpillSlot(i));
  Made(i);
  return true;
}

// ---- what is known

const long double* Steps::KnownValue(const RealOperand& o) const {
  switch (o.kind) {
    case RealOperand::Absent:
    case RealOperand::Constant: return o.at;
    case RealOperand::Variable: return c_.IsIndex(o) && c_.loop.indexKnown ? &c_.loop.knownIndex : nullptr;
    case RealOperand::Step: {
      const Folded& f = folded_[static_cast<std::size_t>(o.index)];
      return f.known ? &f.value : nullptr;
    }
  }
  return nullptr;
}

Range Steps::RangeOf(const RealOperand& o) const {
  if (const long double* v = KnownValue(o)) return RangeOfValue(*v);
  if (o.kind == RealOperand::Variable && o.index != c_.loop.slot && c_.inWindow) return InputWindowRange();
  if (o.kind == RealOperand::Step) return stepRanges_[static_cast<std::size_t>(o.index)];
  if (o.kind == RealOperand::Variable && o.index == c_.loop.slot && !c_.loop.index && c_.loop.iterRangeKnown)
    return c_.loop.iterRange;
  return {};
}

}  // namespace jit

namespace jit {

// A kernel step read once, by a kernel (a loop's running value and its
// body's value are read again by the next pass).
bool Steps::ZeroSignHidden(const RealStep* s) {
  if (s == nullptr || s->op->form != RealOp::Form::Kernel) return false;
  const auto& steps = c_.program.steps;
  const auto i = static_cast<std::int32_t>(s - steps.data());
  if (i < 0 || i >= static_cast<std::int32_t>(steps.size())) return false;
  if (i == c_.loop.hiddenPassValue) return true;
  const std::int32_t j = c_.firstReader[static_cast<std::size_t>(i)];
  if (j < 0 || c_.Kept(i)) return false;
  const RealStep& reader = steps[static_cast<std::size_t>(j)];
  const auto reads = [i](const RealOperand& o) { return o.kind == RealOperand::Step && o.index == i; };
  // A SUM's term: the running sum starts at +0, and an addition that starts
  // from +0 never makes -0 (only -0 plus -0 does), so a term's 0 adds the
  // same whatever its sign.
  if (reader.op->form == RealOp::Form::Loop && reader.op->loop == RealOp::Loop::Sum)
    return reads(reader.c) && !reads(reader.a) && !reads(reader.b);
  if (reader.op->form != RealOp::Form::Kernel || reads(reader.c) || (reads(reader.a) && reads(reader.b))) return false;
  if (EvenPowerBase(reader, i)) return true;
  switch (reader.op->zeroSign) {
    case ZeroSign::Hidden: return true;
    case ZeroSign::HiddenBesideNonzero: return NonzeroBeside(reads(reader.a) ? reader.b : reader.a, i);
    case ZeroSign::Shown: break;
  }
  return false;
}

// Whether step i is the base of reader's even whole power: (-0)^n is +0, as
// +0^n is.
bool Steps::EvenPowerBase(const RealStep& reader, std::int32_t i) {
  if (reader.op->whole == WholeSide::None) return false;
  const bool right = reader.op->whole == WholeSide::Right;
  const RealOperand& exponent = right ? reader.b : reader.a;
  const RealOperand& base = right ? reader.a : reader.b;
  const long double* n = KnownValue(exponent);
  if (base.kind != RealOperand::Step || base.index != i || n == nullptr || !(*n >= 0 && *n <= 0x1p62L) ||
      std::fmod(*n, 2.0L) != 0)
    return false;
  if (exponent.kind == RealOperand::Constant) c_.Bake(exponent.at);  // made again when it changes
  return true;
}

// Whether the other operand, as known now (a constant, an input, a step made
// before step i), is never 0.
bool Steps::NonzeroBeside(const RealOperand& other, std::int32_t i) {
  if (other.kind == RealOperand::Step && other.index >= i) return false;
  const Range r = RangeOf(other);
  if (!r.known || r.zero || !r.Nonzero()) return false;
  if (r.window) c_.needsWindow = true;
  return true;
}

}  // namespace jit
