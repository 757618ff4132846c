#include "math/jit/ProgramCompiler.h"

#include <cstring>
#include <unordered_set>

namespace jit {
namespace {

// Programs beyond this many steps are not compiled (the frame holds a slot
// per step).
constexpr std::size_t MaxSteps = 1024;
constexpr std::size_t MaxCodeBytes = std::size_t{1} << 20;
constexpr std::size_t AddressSize = 10;  // mov r64, imm64

}  // namespace

ProgramCompiler::ProgramCompiler(const RealProgram& p, int slot0, int slot1, bool registers, bool inWindow,
                                 std::vector<std::uint8_t> unread)
    : c_(p, slot0, slot1, registers, inWindow, std::move(unread)),
      x87_(c_, a_),
      flow_(c_, a_, x87_),
      records_(c_, a_, x87_, flow_),
      values_(c_, a_, x87_),
      steps_(c_, a_, x87_, flow_, records_, values_),
      rows_(c_, x87_, flow_, records_, steps_),
      loops_(c_, a_, x87_, flow_, records_, values_, steps_, rows_) {
  steps_.Connect(loops_, rows_);
}

bool ProgramCompiler::Compile() {
  if (!Accepts()) return false;
  BakeConstants();
  if (!FindReaders()) return false;
  steps_.Start();
  LayOutFrame();
  if (c_.onePoint)
    body_ = x87_.Here();
  else
    BatchStart();
  PointStart();
  steps_.All();
  if (c_.failed || !PointEnd()) return false;
  Exits();
  return !c_.failed && a_.Size() < MaxCodeBytes;
}

const std::vector<std::uint8_t>& ProgramCompiler::Finish() {
  a_.PlacePool();
  return a_.Code();
}

bool ProgramCompiler::Accepts() const {
  const RealProgram& p = c_.program;
  const std::size_t count = p.steps.size();
  if (count == 0 || count > MaxSteps || p.random || p.nestedLoops || p.vars == nullptr) return false;
  for (int k = 0; k < 2; ++k)
    if (c_.slots[k] >= VarSlotCount) return false;
  return c_.slots[0] < 0 || c_.slots[0] != c_.slots[1];
}

// One point's code tests at its entry that every constant still holds the
// value it was made with (EntryTest), so it is made again when any changes;
// but an ITER's count, whose value nothing reads (the node's count does):
// only its imaginary part matters, which the test takes for every constant.
void ProgramCompiler::BakeConstants() {
  if (!c_.onePoint) return;
  std::unordered_set<const long double*> counts;
  for (const RealStep& s : c_.program.steps)
    if (s.op->loop == RealOp::Loop::Iterate && s.a.kind == RealOperand::Constant) counts.insert(s.a.at);
  for (const ExprNode* c : c_.program.constants)
    if (counts.count(&c->value.re) == 0) c_.Bake(&c->value.re);
}

// Who reads each step first; values read again are kept in the frame.
bool ProgramCompiler::FindReaders() {
  const RealProgram& p = c_.program;
  const std::size_t count = p.steps.size();
  c_.firstReader.assign(count, -1);
  c_.keepIndex.assign(count, -1);
  c_.recIndex.assign(count, -1);
  std::int32_t keeps = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const RealStep& s = p.steps[i];
    for (const RealOperand* o : {&s.a, &s.b, &s.c}) {
      if (o->kind != RealOperand::Step) continue;
      const auto j = static_cast<std::size_t>(o->index);
      // Only a loop reads a later step: its body's value.
      if (j == i || j >= count || (j > i && !(s.op->form == RealOp::Form::Loop && o == &s.c))) return false;
      if (c_.firstReader[j] < 0)
        c_.firstReader[j] = static_cast<std::int32_t>(i);
      else if (c_.keepIndex[j] < 0)
        c_.keepIndex[j] = keeps++;
    }
  }
  for (std::size_t k = 0; k < p.recorders.size(); ++k)
    c_.recIndex[static_cast<std::size_t>(p.recorders[k])] = static_cast<std::int32_t>(k);
  keeps_ = keeps;
  return true;
}

// The frame: the fixed part, the records, the spilled and kept values; the
// callee-saved registers: rbp counts the passes of loops run as loops, r14
// and r15 walk the input columns.
void ProgramCompiler::LayOutFrame() {
  const RealProgram& p = c_.program;
  const std::size_t count = p.steps.size();
  c_.recordBase = frame::Records;
  c_.spillBase = c_.recordBase + static_cast<std::int32_t>(p.recorders.size()) * 16;
  c_.spillBase = (c_.spillBase + 15) & ~15;
  c_.keepBase = c_.spillBase + static_cast<std::int32_t>(count) * 16;
  c_.frameBytes = c_.keepBase + keeps_ * 16;
  bool rolled = false;
  for (std::size_t i = 0; i < count; ++i)
    if (p.steps[i].op->form == RealOp::Form::Loop &&
        loops_.UnrolledPasses(p.steps[i], static_cast<std::int32_t>(i)) < 0)
      rolled = true;
  if (rolled) saved_.push_back(RBP);
  // A batch loops from r12 (the point's index) to end (r13); one point is
  // one pass and returns 1 or 0. Both keep the arguments in rbx: a batch's
  // come in rdi, one point's in rbx itself (RealJitCode::RunOnePoint).
  if (!c_.onePoint) {
    saved_.push_back(RBX);
    saved_.push_back(R12);
    saved_.push_back(R13);
  }
  for (int k = 0; k < 2; ++k)
    if (c_.slots[k] >= 0) saved_.push_back(k == 0 ? R14 : R15);
  // rsp 16-aligned at calls: the return address, the registers and the frame.
  const int aligned = saved_.size() % 2 == 0 ? 8 : 0;
  c_.frameBytes += (aligned - c_.frameBytes % 16 + 16) % 16;
}

// Callee-saved registers, the frame.
void ProgramCompiler::Prologue() {
  for (int r : saved_) a_.Push(r);
  a_.Sub64Imm(RSP, c_.frameBytes);
  if (!c_.onePoint) a_.Mov64(RBX, RDI);
}

void ProgramCompiler::Epilogue() {
  a_.Add64Imm(RSP, c_.frameBytes);
  for (auto r = saved_.rbegin(); r != saved_.rend(); ++r) a_.Pop(*r);
  a_.Ret();
}

// A batch: the prologue, the points' range and the column cursors at begin.
void ProgramCompiler::BatchStart() {
  Prologue();
  a_.Load64(R12, ArgsField(offsetof(RealJitArgs, begin)));
  a_.Load64(R13, ArgsField(offsetof(RealJitArgs, end)));
  a_.Mov64(RAX, R12);
  a_.Shl64(RAX, 4);
  for (int k = 0; k < 2; ++k) {
    if (c_.slots[k] < 0) continue;
    const int r = k == 0 ? R14 : R15;
    a_.Load64(r, ArgsField(offsetof(RealJitArgs, column) + 8 * static_cast<std::size_t>(k)));
    a_.Add64(r, RAX);
  }
  a_.Cmp64(R12, R13);
  empty_ = a_.Jcc(cc::GreaterEq);
}

// The last records as the nodes hold them, the point's flag (jumped over
// below when no step touches it), work and memos, and the window's test:
// code made for the window leaves a point whose inputs are outside it; the
// test becomes a jump over it when no guard was left out.
void ProgramCompiler::PointStart() {
  records_.Start();
  records_.LoadLast(false);
  loadsEnd_ = a_.Size();
  loop_ = x87_.Here();
  flagFrom_ = a_.Size();
  a_.Load64(RAX, ArgsField(offsetof(RealJitArgs, jump)));
  a_.Load8(RCX, c_.onePoint ? Mem{RAX} : Mem{RAX, R12});
  a_.Store8(Frame(frame::Flag), RCX);
  flagTo_ = a_.Size();
  if (c_.program.dynamicWork) {
    a_.Load64(RAX, ArgsField(offsetof(RealJitArgs, workStart)));
    a_.Store64(Frame(frame::Work), RAX);
  }
  workTo_ = a_.Size();
  records_.LoadLast(true);
  windowFrom_ = a_.Size();
  windowBails_ = flow_.BailCount();
  values_.FindMemorySlots();
  if (c_.inWindow) WindowTest();
  windowTo_ = a_.Size();
  // The test of one input in memory leaves its address in rdx, where the
  // first load of it right after the test finds it.
  const std::vector<std::int32_t>& slots = values_.MemorySlots();
  rdxKept_ =
      c_.onePoint && windowTo_ > windowFrom_ && slots.size() == 1 && slots[0] != c_.slots[0] && slots[0] != c_.slots[1];
  if (rdxKept_) values_.RdxHolds(slots[0], windowTo_);
  if (c_.registers) values_.KeepInput();
}

// Leaves the point unless every variable the program reads is 0 or in the
// window (InInputWindow), by its exponent and mantissa bits.
void ProgramCompiler::WindowTest() {
  windowCount_ = 0;
  for (const std::int32_t slot : values_.MemorySlots()) {
    Mem m{RDX};
    if (slot == c_.slots[0] || slot == c_.slots[1])
      m = {slot == c_.slots[0] ? R14 : R15};
    else
      a_.Address(RDX, &c_.program.vars[slot].re);
    a_.LoadZx16(RAX, {m.base, -1, 8});
    a_.And32Imm(RAX, LdBits::FieldMax);
    a_.Lea32(RCX, {RAX, -1, -static_cast<std::int32_t>(LdBits::Bias - InputWindowExponent)});
    a_.Cmp32Imm(RCX, 2 * InputWindowExponent);
    const std::size_t in = a_.Jcc(cc::BelowEq);
    // Outside: only 0 passes (exponent and mantissa zero).
    a_.Load64(RCX, m);
    a_.Or64(RCX, RAX);
    flow_.BailIf(cc::NotEqual);
    ++windowCount_;
    a_.Patch(in, a_.Size());
  }
}

// The steps made their value: jumps over what nothing needs, the value
// and the records out, the next point.
bool ProgramCompiler::PointEnd() {
  const std::vector<ValueStack::Entry>& entries = values_.Entries();
  if (entries.size() != 1 || entries[0].step != c_.program.root) return false;
  if (!SkipUnread()) return false;
  if (!entries[0].inRegister) x87_.LoadFrom(c_.SpillSlot(entries[0].step));
  if (values_.KeptInput() >= 0 && x87_.Depth() == 2) {
    x87_.StoreBelow(1, c_.onePoint);  // the kept input goes, below one point's value
    x87_.Shrink();
    values_.SetPinned(0);
  }
  if (x87_.Depth() != 1) return false;
  ValueOut();
  x87_.SetDepth(0);
  records_.Commit();
  if (WorkInFrame()) {
    a_.Load64(RAX, Frame(frame::Work));
    a_.Store64(ArgsField(offsetof(RealJitArgs, work)), RAX);
  }
  NextPoint();
  return true;
}

// Short jumps over the flag's load and the work's (each longer than the
// jump) where nothing reads them, and over the window's test where no guard
// was left out.
bool ProgramCompiler::SkipUnread() {
  const std::size_t skipTo = WorkInFrame() ? flagTo_ : workTo_;
  if (records_.FlagRaisedOnly()) {
    // The frame's byte cleared in place of the load, then a jump over the
    // rest of it (and the work's load where nothing reads it).
    const std::size_t end = a_.Size();
    a_.Store8Imm(Frame(frame::Flag), 0);
    const std::size_t size = a_.Size() - end;
    if (size + 2 > flagTo_ - flagFrom_ || skipTo - flagFrom_ > 127) return false;
    a_.Overwrite(flagFrom_, a_.Bytes(end, a_.Size()));
    a_.Truncate(end);
    a_.WriteShortJump(flagFrom_ + size, skipTo);
  }
  if (records_.FlagUse() != Records::FirstUse::Read)
    a_.WriteShortJump(flagFrom_, skipTo);
  else if (skipTo > flagTo_)
    a_.WriteShortJump(flagTo_, skipTo);
  if (c_.inWindow && !c_.needsWindow && windowTo_ > windowFrom_) {
    // A jump over the test (at least one variable's: longer than the jump),
    // or over what follows the load of rdx.
    a_.WriteJump(rdxKept_ ? windowFrom_ + AddressSize : windowFrom_, windowTo_);
    flow_.DropBails(windowBails_, windowCount_);
  }
  return true;
}

// The value to its place. One point's stays on the stack: the code returns
// it in st(0) (RealJitCode::RunOnePoint), and writes its imaginary part +0
// (sixteen bytes of zeros).
void ProgramCompiler::ValueOut() {
  a_.Load64(RAX, ArgsField(offsetof(RealJitArgs, value)));
  if (c_.onePoint) {
    a_.Xorps(0, 0);
    a_.Movups({RAX, -1, 16}, 0);
  } else {
    a_.Mov64(RCX, R12);
    a_.Shl64(RCX, 4);
    a_.Fstp80({RAX, RCX});
  }
}

// The columns' cursors on, then the loop back (a batch) or out with the
// point done (one point); the way out with it not done.
void ProgramCompiler::NextPoint() {
  for (int k = 0; k < 2; ++k)
    if (c_.slots[k] >= 0) a_.Add64Imm8(k == 0 ? R14 : R15, 16);
  if (c_.onePoint) {
    a_.MovImm32(RAX, 1);  // the point done
    Epilogue();
    done_ = a_.Size();
    a_.Xor32(RAX, RAX);  // not done
    a_.Fldz();           // st(0) holds a value either way
  } else {
    a_.Inc64(R12);
    a_.Cmp64(R12, R13);
    a_.Patch(a_.Jcc(cc::Less), loop_);
    done_ = a_.Size();
    a_.Patch(empty_, done_);
    a_.Mov64(RAX, R12);  // the first point not done
  }
  Epilogue();
}

// After the code: the edges, the ways out of a point, and one point's
// entry: its prologue and test.
void ProgramCompiler::Exits() {
  flow_.PlaceEdges();
  flow_.PlaceExits(done_);
  if (!c_.onePoint) return;
  entry_ = a_.Size();
  Prologue();
  EntryTest(EntryStart());
}

// One point's loads of the last records that it needs; where the point then
// starts with a jump (over the flag's load, the window's test), it starts
// where that lands.
std::size_t ProgramCompiler::EntryStart() {
  std::size_t at = records_.LiveLoads(body_, loadsEnd_);
  for (;;) {
    if (a_.At(at) == 0xEB) {
      at += 2 + static_cast<std::size_t>(static_cast<std::int8_t>(a_.At(at + 1)));
    } else if (a_.At(at) == 0xE9) {
      const std::vector<std::uint8_t> rel = a_.Bytes(at + 1, at + 5);
      std::int32_t d = 0;
      std::memcpy(&d, rel.data(), sizeof d);
      at += 5 + static_cast<std::size_t>(static_cast<std::int64_t>(d));
    } else {
      return at;
    }
  }
}

bool ProgramCompiler::WorkInFrame() const { return c_.program.dynamicWork && (loops_.WorkInCode() || !c_.onePoint); }

}  // namespace jit
