#include "math/jit/ValueStack.h"

#include <algorithm>
#include <array>
#include <utility>

namespace jit {
namespace {

bool IsVariable(const RealOperand& o, int slot) { return o.kind == RealOperand::Variable && o.index == slot; }

}  // namespace

ValueStack::Sources ValueStack::SourcesOf(std::initializer_list<const RealOperand*> operands, std::int32_t self) const {
  Sources out;
  for (const RealOperand* o : operands) {
    bool stack = false;
    if (o->kind == RealOperand::Step) stack = c_.firstReader[static_cast<std::size_t>(o->index)] == self;
    out.push_back({stack, o});
  }
  return out;
}

int ValueStack::StackOperands(const Sources& sources) const {
  std::size_t onStack = 0;
  for (const Source& s : sources) onStack += s.stack ? 1 : 0;
  if (stack_.size() < onStack) return -1;
  for (std::size_t k = 0, j = stack_.size() - onStack; k < sources.size(); ++k)
    if (sources[k].stack && stack_[j++].step != sources[k].operand->index) return -1;
  return static_cast<int>(onStack);
}

// Which of the operands is the X of the loop running (the last that is),
// else -1.
int ValueStack::SourceOfX(const Sources& sources) const {
  int x = -1;
  for (std::size_t k = 0; k < sources.size(); ++k)
    if (IsVariable(*sources[k].operand, c_.loop.slot)) x = static_cast<int>(k);
  return x;
}

void ValueStack::Operands(const Sources& sources, int extra) {
  const int m = static_cast<int>(sources.size());
  const int onStack = StackOperands(sources);
  if (onStack < 0) {
    c_.failed = true;
    return;
  }
  bool spilled = false;
  for (std::size_t j = stack_.size() - static_cast<std::size_t>(onStack); j < stack_.size(); ++j)
    spilled |= !stack_[j].inRegister;
  if (spilled || x87_.Depth() + (m - onStack) + extra > X87Depth) SpillAll();
  // cur: which operand sits at each stack position, bottom to top.
  std::vector<int> cur = x87_.Depth() > pinned_ && onStack > 0 ? PushOnTopOfValues(sources, onStack) : PushAll(sources);
  stack_.resize(stack_.size() - static_cast<std::size_t>(onStack));
  Order(cur);
}

// The operands on the stack stay where they are; the others go above them.
std::vector<int> ValueStack::PushOnTopOfValues(const Sources& sources, int onStack) {
  const int m = static_cast<int>(sources.size());
  std::vector<int> cur;
  // X's register right below the step's values: the operand in place, at
  // the bottom of them.
  const int depth = x87_.Depth();
  const int x =
      stepNow_ == takesX_ && xAt_ >= 0 && xAt_ == pinned_ - 1 && pinned_ == depth - onStack ? SourceOfX(sources) : -1;
  if (x >= 0) {
    TakeX();
    cur.push_back(x);
  }
  for (int k = 0; k < m; ++k)
    if (sources[static_cast<std::size_t>(k)].stack) cur.push_back(k);
  for (int k = 0; k < m; ++k)
    if (!sources[static_cast<std::size_t>(k)].stack && k != x) {
      LoadPlace(*sources[static_cast<std::size_t>(k)].operand);
      cur.push_back(k);
    }
  return cur;
}

// Every operand loaded (the spilled ones from their slots).
std::vector<int> ValueStack::PushAll(const Sources& sources) {
  const int m = static_cast<int>(sources.size());
  std::vector<int> cur;
  // X's register taken as an operand (LoadVariable) must be on top as it is
  // taken: that operand first, the exchanges (Order) put them in order.
  const int first = TakesXNow() ? SourceOfX(sources) : -1;
  if (first >= 0) {
    LoadPlace(*sources[static_cast<std::size_t>(first)].operand);
    cur.push_back(first);
  }
  for (int k = 0; k < m; ++k) {
    if (k == first) continue;
    const Source& s = sources[static_cast<std::size_t>(k)];
    if (s.stack)
      x87_.LoadFrom(c_.SpillSlot(s.operand->index));
    else
      LoadPlace(*s.operand);
    cur.push_back(k);
  }
  return cur;
}

// Into order with exchanges through st(0).
void ValueStack::Order(std::vector<int>& cur) {
  const int m = static_cast<int>(cur.size());
  for (int pos = 0; pos < m; ++pos) {
    if (cur[static_cast<std::size_t>(pos)] == pos) continue;
    int q = 0;
    while (cur[static_cast<std::size_t>(q)] != pos) ++q;
    if (q != m - 1) {
      x87_.Exchange(m - 1 - q);
      std::swap(cur[static_cast<std::size_t>(q)], cur[static_cast<std::size_t>(m - 1)]);
    }
    x87_.Exchange(m - 1 - pos);
    std::swap(cur[static_cast<std::size_t>(pos)], cur[static_cast<std::size_t>(m - 1)]);
  }
}

ValueStack::Sources ValueStack::CallSources(const RealStep& s, std::int32_t i) {
  const Sources sources = SourcesOf({&s.a, &s.b}, i);
  if (pinned_ > 0) c_.failed = true;  // a call would take X's register
  const int onStack = StackOperands(sources);
  if (onStack < 0) c_.failed = true;
  if (c_.failed) return sources;
  SpillAll();
  stack_.resize(stack_.size() - static_cast<std::size_t>(onStack));
  return sources;
}

void ValueStack::AddressOf(int reg, const RealOperand& o, bool onStack) {
  if (onStack) return a_.Lea64(reg, c_.SpillSlot(o.index));
  const Mem m = Place(o);
  a_.Lea64(reg, m);
}

void ValueStack::SpillAll() {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (!it->inRegister) break;
    x87_.StoreAndPop(c_.SpillSlot(it->step));
    it->inRegister = false;
  }
}

void ValueStack::Push(std::int32_t step) {
  stack_.push_back({step, true});
  if (c_.Kept(step)) x87_.StoreCopy(c_.KeepSlot(step));
}

void ValueStack::DropOperand(std::int32_t step) {
  const Entry e = stack_.back();
  stack_.pop_back();
  if (e.step != step) c_.failed = true;
  if (!e.inRegister) return;  // spilled: its slot is simply not read
  if (!x87_.TakeBackFoldedLoad(step)) x87_.Pop();
}

void ValueStack::DropStackOperands(const Sources& sources) {
  for (std::size_t k = sources.size(); k-- > 0;)
    if (sources[k].stack) DropOperand(sources[k].operand->index);
}

// ---- reading values

void ValueStack::LoadPlace(const RealOperand& o) {
  if (o.kind == RealOperand::Variable) return LoadVariable(o.index);
  if (o.kind == RealOperand::Constant || o.kind == RealOperand::Absent) {
    // Taken as it is now (a double loads faster); the code is made again
    // when a constant changes (RealJitCode::Current).
    c_.Bake(o.at);
    x87_.LoadConstant(*o.at);
    return;
  }
  x87_.Grow(1);
  const Mem m = Place(o);
  a_.Fld80(m);
}

void ValueStack::LoadVariable(int slot) {
  if (slot == c_.loop.slot && c_.loop.index) return LoadIndex();
  if (slot == c_.loop.slot && xAt_ >= 0) {
    if (!TakesXNow()) return x87_.Load(x87_.Depth() - 1 - xAt_);
    return TakeX();
  }
  if (slot == inputKept_ && slot != c_.loop.slot) return x87_.Load(x87_.Depth() - 1);
  x87_.Grow(1);
  const Mem m = VariablePlace(slot);
  a_.Fld80(m);
}

void ValueStack::LoadIndex() {
  if (c_.loop.indexKnown) return x87_.LoadConstant(c_.loop.knownIndex);
  x87_.LoadInteger(Frame(frame::Index));
}

Mem ValueStack::Place(const RealOperand& o) {
  if (o.kind == RealOperand::Step) return c_.KeepSlot(o.index);
  if (o.kind == RealOperand::Variable) return VariablePlace(o.index);
  a_.Address(RAX, o.at);
  return {RAX};
}

// A variable: the loop's value while a loop sets it, else its input column
// or its slot.
Mem ValueStack::VariablePlace(int slot) {
  if (slot == c_.loop.slot) {
    if (xAt_ >= 0 || xTaken_) c_.failed = true;  // X on the stack has no place
    if (c_.loop.index) {
      // The index as the slot would hold it, made where a call reads it.
      LoadIndex();
      x87_.StoreAndPop(Frame(frame::LoopValue));
    }
    return Frame(frame::LoopValue);
  }
  for (int k = 0; k < 2; ++k)
    if (c_.slots[k] == slot) return {k == 0 ? R14 : R15};
  if (rdxHolds_.slot == slot && rdxHolds_.at == a_.Size()) return {RDX};
  a_.Address(RAX, &c_.program.vars[slot].re);
  return {RAX};
}

// ---- pinned registers

void ValueStack::TakeX() {
  --pinned_;
  xAt_ = -1;
  xTaken_ = true;
  // No instruction loaded it, so none is there to take back.
  x87_.ForgetLoads();
}

void ValueStack::KeepInput() {
  std::array<int, VarSlotCount> reads{};
  std::int32_t loopEnd = -1, hidden = -1;
  int passes = 1;
  const auto& steps = c_.program.steps;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(steps.size()); ++i) {
    const RealStep& s = steps[static_cast<std::size_t>(i)];
    if (i >= loopEnd) {
      loopEnd = -1;
      hidden = -1;
      passes = 1;
    }
    const auto count = [&](const RealOperand& o) {
      if (o.kind == RealOperand::Variable && o.index >= 0 && o.index < VarSlotCount && o.index != hidden)
        reads[static_cast<std::size_t>(o.index)] += passes;
    };
    count(s.a);
    count(s.b);
    if (s.op->form == RealOp::Form::Loop) {
      // Its bounds or count above; its body's value, read at every pass.
      loopEnd = s.end;
      hidden = s.slot;
      passes = 2;
    }
    count(s.c);
  }
  const auto most = std::max_element(reads.begin(), reads.end());
  if (*most < 2) return;
  const int slot = static_cast<int>(most - reads.begin());
  x87_.Grow(1);
  const Mem m = VariablePlace(slot);
  a_.Fld80(m);
  inputKept_ = slot;
  pinned_ = x87_.Depth();
  registersUsed_ = true;
}

void ValueStack::FindMemorySlots() {
  memorySlots_.clear();
  std::vector<const RealStep*> loops;  // the loops around the step
  const auto read = [&](std::int32_t slot) {
    if (std::find(memorySlots_.begin(), memorySlots_.end(), slot) == memorySlots_.end()) memorySlots_.push_back(slot);
  };
  const auto operand = [&](const RealOperand& o) {
    if (o.kind != RealOperand::Variable) return;
    for (const RealStep* l : loops)
      if (l->slot == o.index) return;
    read(o.index);
  };
  const auto& steps = c_.program.steps;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(steps.size()); ++i) {
    while (!loops.empty() && i >= loops.back()->end) loops.pop_back();
    const RealStep& s = steps[static_cast<std::size_t>(i)];
    operand(s.a);
    operand(s.b);
    if (s.op->form == RealOp::Form::Loop) {
      if (s.op->loop == RealOp::Loop::Iterate) read(s.slot);
      loops.push_back(&s);
    }
    operand(s.c);  // a loop's: its body's value
  }
}

}  // namespace jit
