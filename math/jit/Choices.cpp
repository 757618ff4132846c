// Choices of pieces (IFPOS, JOIN, EITHER, the derivatives of MAX and MIN):
// the test's flags choose the piece's value and make the record. A choice
// whose pieces only make values, one of them by a call, is taken lazily:
// the test first, then the taken piece alone.

#include <algorithm>

#include "math/jit/OperatorCode.h"
#include "math/jit/Steps.h"

namespace jit {
namespace {

bool Known(const RealOperand& o) { return o.kind == RealOperand::Constant || o.kind == RealOperand::Absent; }

}  // namespace

// Its operands L, C, R (and its variable), the test, the piece.
void Steps::SelectStep(const RealStep& s, std::int32_t i) {
  const RealOp& op = *s.op;
  const int slot = op.slotOf != nullptr ? op.slotOf(*s.node) : -1;
  if (!ChoiceSlotOk(slot)) {
    c_.failed = true;  // the choice always fails: left to the other forms
    return;
  }
  values_.Operands(values_.SourcesOf({&s.a, &s.c, &s.b}, i), RowTemporaries);
  if (c_.failed) return;
  if (op.selectKind == SelectKind::Either) {
    // Every operand succeeded: the left piece.
    x87_.Pop();
    x87_.Pop();
    Made(i);
    return;
  }
  // Stack: L C R [V].
  const Cond first = ChoiceTest(op, slot, 1);
  ChoiceMemo(s, i, first);
  x87_.StoreTo(1);  // L R
  x87_.Move(first, 1);
  x87_.StoreTo(1);
  records_.Event(i);  // after the flags are used
  Made(i);
}

// The choice's variable loaded where it reads one, the sides compared and
// dropped, the variable too; testAt: the test operand's place from the top
// before. The flags hold the result; the condition that takes the first
// piece.
Cond Steps::ChoiceTest(const RealOp& op, int slot, int testAt) {
  const bool var = ChoiceReadsSlot(slot);
  if (var) values_.LoadVariable(slot);
  const auto side = [&](SelectTest::Side which, int pushed) {
    if (which == SelectTest::Zero)
      x87_.LoadZero();
    else
      x87_.Load(which == SelectTest::Test ? testAt + (var ? 1 : 0) + pushed : pushed);
  };
  side(op.test.lhs, 0);
  side(op.test.rhs, 1);
  x87_.Compare(1, true);  // rhs against lhs
  x87_.Pop();
  if (var) x87_.Pop();
  return op.test.strict ? Cond::Above : Cond::AboveEq;
}

// The record from the flags of the test (first: the condition that takes
// the first piece); the flags stay.
void Steps::ChoiceMemo(const RealStep& s, std::int32_t i, Cond first) {
  records_.Begin(i);
  records_.Writing();
  const auto cond = static_cast<std::uint8_t>(first);
  if (s.op->selectKind == SelectKind::Pieces) {
    // The memo: 0 for the first piece, 1 for the second.
    a_.Setcc(static_cast<std::uint8_t>(cond ^ 1), RAX);
    a_.Movzx8(RAX, RAX);
  } else {
    a_.MovImm32(RAX, -s.op->firstBranch);
    a_.MovImm32(RCX, s.op->firstBranch);
    a_.Cmovcc32(cond, RAX, RCX);
  }
  records_.StoreFromEax();
  records_.JumpsAlways();  // every change is a jump
}

// ---- lazy choices

// IFPOS and JOIN whose pieces do nothing but make their values (no record,
// no random draw, no loop; each step read once) while one of them calls a
// kernel: the walk counts only the taken piece's failure, so the code tests
// first and makes the taken piece alone.
void Steps::FindLazyChoices() {
  const auto count = static_cast<std::int32_t>(c_.program.steps.size());
  firstOf_.assign(static_cast<std::size_t>(count), 0);
  lazyAt_.assign(static_cast<std::size_t>(count), -1);
  sizes_.assign(static_cast<std::size_t>(count), 1);
  for (std::int32_t k = 0; k < count; ++k) {
    const RealStep& s = c_.program.steps[static_cast<std::size_t>(k)];
    std::int32_t& first = firstOf_[static_cast<std::size_t>(k)];
    first = k;
    for (const RealOperand* o : {&s.a, &s.b, &s.c}) {
      if (o->kind != RealOperand::Step || o->index >= k) continue;
      first = std::min(first, firstOf_[static_cast<std::size_t>(o->index)]);
      sizes_[static_cast<std::size_t>(k)] += sizes_[static_cast<std::size_t>(o->index)];
    }
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const RealStep& s = c_.program.steps[static_cast<std::size_t>(i)];
    if (s.op->form == RealOp::Form::Select && s.op->selectKind == SelectKind::Pieces && LazyFits(s, i))
      lazyAt_[static_cast<std::size_t>(firstOf_[static_cast<std::size_t>(i)])] = i;
  }
}

// The steps of o, first to last, when they make its value alone.
bool Steps::Span(const RealOperand& o, std::int32_t& from, std::int32_t& to) const {
  if (o.kind != RealOperand::Step) return true;
  to = o.index;
  from = firstOf_[static_cast<std::size_t>(to)];
  if (sizes_[static_cast<std::size_t>(to)] != to - from + 1) return false;
  for (std::int32_t k = from; k <= to; ++k) {
    const RealStep& s = c_.program.steps[static_cast<std::size_t>(k)];
    if (s.op->form == RealOp::Form::Loop || c_.Kept(k)) return false;
  }
  return true;
}

// Whether the steps from..to only make values; calls: one of them is a
// call (not instructions, a whole power or taken when the code is made:
// KernelStep).
bool Steps::Quiet(std::int32_t from, std::int32_t to, bool& calls) const {
  for (std::int32_t k = from; k <= to; ++k) {
    const RealStep& s = c_.program.steps[static_cast<std::size_t>(k)];
    if (s.op->form != RealOp::Form::Kernel || s.op->records || s.op->random) return false;
    const bool whole = s.whole >= 0 && s.op->whole != WholeSide::None;
    if (InstructionsOf(s) == nullptr && !whole && !(Known(s.a) && Known(s.b))) calls = true;
  }
  return true;
}

// The pieces and the test, in the walk's order, make every step before the
// choice from the first of them, and a piece calls.
bool Steps::LazyFits(const RealStep& s, std::int32_t i) const {
  std::int32_t next = firstOf_[static_cast<std::size_t>(i)];
  bool calls = false;
  for (const RealOperand* o : {&s.a, &s.c, &s.b}) {
    std::int32_t from = next, to = next - 1;
    if (!Span(*o, from, to) || from != next) return false;
    if (o != &s.c && !Quiet(from, to, calls)) return false;
    next = to + 1;
  }
  return calls && next == i;
}

// Every step o's value is made from, in order.
void Steps::StepsOf(const RealOperand& o) {
  if (o.kind != RealOperand::Step) return;
  for (std::int32_t j = firstOf_[static_cast<std::size_t>(o.index)]; j <= o.index && !c_.failed; ++j) Step(j);
}

// The choice i and every step its value is made from: the test's steps,
// the test, then the taken piece's steps alone.
void Steps::LazyChoice(std::int32_t i) {
  const RealStep& s = c_.program.steps[static_cast<std::size_t>(i)];
  const RealOp& op = *s.op;
  const int slot = op.slotOf != nullptr ? op.slotOf(*s.node) : -1;
  if (!ChoiceSlotOk(slot) || values_.Pinned() > 0) {
    c_.failed = true;
    return;
  }
  StepsOf(s.c);
  if (c_.failed) return;
  folded_[static_cast<std::size_t>(i)].known = false;
  stepRanges_[static_cast<std::size_t>(i)] = Range{};
  records_.ClearEvent();
  values_.Operands(values_.SourcesOf({&s.c}, i), RowTemporaries);
  if (c_.failed) return;
  // Stack: C.
  const Cond first = ChoiceTest(op, slot, 0);
  x87_.Pop();
  // The pieces start from one state: every value below in its slot.
  values_.SpillAll();
  ChoiceMemo(s, i, first);
  records_.Event(i);
  LazyPieces(s, i);
}

// The taken piece: the first where the memo is 0, else the second.
void Steps::LazyPieces(const RealStep& s, std::int32_t i) {
  a_.Cmp32Imm8(records_.Slot(), 0);
  const std::size_t toSecond = a_.Jcc(cc::NotEqual);
  x87_.Here();
  const int depth = x87_.Depth();
  const std::vector<ValueStack::Entry> below = values_.Entries();
  const auto piece = [&](const RealOperand& o) {
    ++c_.loop.conditional;
    if (o.kind == RealOperand::Step) {
      StepsOf(o);
      const auto& entries = values_.Entries();
      if (c_.failed || entries.empty() || entries.back().step != o.index || !entries.back().inRegister) {
        c_.failed = true;
        return;
      }
      values_.PopEntry();
    } else {
      values_.LoadPlace(o);
    }
    --c_.loop.conditional;
    if (x87_.Depth() != depth + 1 || values_.Entries().size() != below.size()) c_.failed = true;
  };
  piece(s.a);
  const std::size_t toJoin = a_.Jmp();
  a_.Patch(toSecond, x87_.Here());
  x87_.SetDepth(depth);
  values_.SetEntries(below);
  piece(s.b);
  a_.Patch(toJoin, x87_.Here());
  if (c_.failed) return;
  x87_.SetRange(0, Range{});
  Made(i);
}

}  // namespace jit
