// The formula compiler: a RealProgram as x86-64 code over the x87 stack
// (see RealJit.h). Values are kept on the stack in the order the steps make
// them; all of them go to frame slots when the stack would overflow and
// before every call (a call may use the whole stack).

#include "math/RealJit.h"

#include <cstring>

#include "math/RealForm.h"

#if defined(__x86_64__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Programs beyond this many steps are not compiled (the frame holds a slot
// per step).
constexpr std::size_t MaxSteps = 1024;
constexpr std::size_t MaxCodeBytes = std::size_t{1} << 20;
// x87 registers a row's instructions may use beyond their operands.
constexpr int HookTemporaries = 3;
constexpr int X87Depth = 8;

enum Reg : int { RAX, RCX, RDX, RBX, RSP, RBP, RSI, RDI, R8, R9, R10, R11, R12, R13, R14, R15 };

struct Mem {
  int base;
  int index = -1;  // scale 1
  std::int32_t disp = 0;
};

// The bytes of the instructions used here.
class Assembler {
 public:
  std::vector<std::uint8_t> code;

  void Byte(std::uint8_t b) { code.push_back(b); }
  void Dword(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Qword(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }

  // op reg, [mem] (reg: a register or an opcode extension).
  void Rm(bool wide, std::initializer_list<std::uint8_t> op, int reg, Mem m) {
    const std::uint8_t rex = static_cast<std::uint8_t>(0x40 | (wide ? 8 : 0) | ((reg >> 3) & 1) << 2 |
                                                       (m.index >= 0 ? ((m.index >> 3) & 1) << 1 : 0) |
                                                       ((m.base >> 3) & 1));
    if (rex != 0x40) Byte(rex);
    for (std::uint8_t b : op) Byte(b);
    const bool sib = m.index >= 0 || (m.base & 7) == RSP;
    Byte(static_cast<std::uint8_t>(0x80 | (reg & 7) << 3 | (sib ? 4 : (m.base & 7))));
    if (sib) Byte(static_cast<std::uint8_t>((m.index >= 0 ? (m.index & 7) : 4) << 3 | (m.base & 7)));
    Dword(static_cast<std::uint32_t>(m.disp));
  }
  // op reg, rm (both registers).
  void Rr(bool wide, std::initializer_list<std::uint8_t> op, int reg, int rm) {
    const std::uint8_t rex =
        static_cast<std::uint8_t>(0x40 | (wide ? 8 : 0) | ((reg >> 3) & 1) << 2 | ((rm >> 3) & 1));
    if (rex != 0x40) Byte(rex);
    for (std::uint8_t b : op) Byte(b);
    Byte(static_cast<std::uint8_t>(0xC0 | (reg & 7) << 3 | (rm & 7)));
  }

  void Push(int r) {
    if (r >= 8) Byte(0x41);
    Byte(static_cast<std::uint8_t>(0x50 | (r & 7)));
  }
  void Pop(int r) {
    if (r >= 8) Byte(0x41);
    Byte(static_cast<std::uint8_t>(0x58 | (r & 7)));
  }
  void MovImm64(int r, std::uint64_t v) {
    Byte(static_cast<std::uint8_t>(0x48 | ((r >> 3) & 1)));
    Byte(static_cast<std::uint8_t>(0xB8 | (r & 7)));
    Qword(v);
  }
  void MovImm32(int r, std::int32_t v) {
    if (r >= 8) Byte(0x41);
    Byte(static_cast<std::uint8_t>(0xB8 | (r & 7)));
    Dword(static_cast<std::uint32_t>(v));
  }
  void Address(int r, const void* p) { MovImm64(r, reinterpret_cast<std::uintptr_t>(p)); }

  // x87: one register operand.
  void X87(std::uint8_t op, std::uint8_t base, int i) {
    Byte(op);
    Byte(static_cast<std::uint8_t>(base + i));
  }
  void Fld80(Mem m) { Rm(false, {0xDB}, 5, m); }
  void Fstp80(Mem m) { Rm(false, {0xDB}, 7, m); }

  std::size_t Jcc(std::uint8_t cc) {
    Byte(0x0F);
    Byte(static_cast<std::uint8_t>(0x80 | cc));
    Dword(0);
    return code.size() - 4;
  }
  std::size_t Jmp() {
    Byte(0xE9);
    Dword(0);
    return code.size() - 4;
  }
  void Patch(std::size_t at, std::size_t target) {
    const auto rel = static_cast<std::int32_t>(static_cast<std::int64_t>(target) - static_cast<std::int64_t>(at + 4));
    std::memcpy(&code[at], &rel, 4);
  }
};

// One compilation: the steps in order, each its operands on the x87 stack
// then its instructions.
class Compiler final : public RealJitEmitter {
 public:
  Compiler(const RealProgram& p, int slot0, int slot1) : p_(p), slots_{slot0, slot1} {}

  bool Compile();
  std::vector<std::uint8_t>& Code() { return a_.code; }
  // The pool of 80-bit constants goes after the code; RIP-relative loads
  // are patched to it.
  void PlacePool();

  // RealJitEmitter
  void Load(int i) override {
    Grow(1);
    a_.X87(0xD9, 0xC0, i);
  }
  void LoadConstant(long double c) override {
    Grow(1);
    std::size_t k = 0;
    while (k < pool_.size() && std::memcmp(&pool_[k], &c, 10) != 0) ++k;
    if (k == pool_.size()) pool_.push_back(c);
    a_.Byte(0xDB);
    a_.Byte(0x2D);  // fld tbyte [rip + disp32]
    a_.Dword(0);
    poolUses_.push_back({a_.code.size() - 4, k});
  }
  void LoadZero() override {
    Grow(1);
    a_.Byte(0xD9);
    a_.Byte(0xEE);
  }
  void Pop() override {
    a_.X87(0xDD, 0xD8, 0);
    --depth_;
  }
  void StoreTo(int i) override {
    a_.X87(0xDD, 0xD8, i);
    --depth_;
  }
  void Exchange(int i) override { a_.X87(0xD9, 0xC8, i); }
  void Abs() override {
    a_.Byte(0xD9);
    a_.Byte(0xE1);
  }
  void Arith(X87Arith op) override {
    // faddp, fmulp, fsubp, fdivp st(1), st(0): st(1) = st(1) op st(0).
    static constexpr std::uint8_t Base[] = {0xC0, 0xE8, 0xC8, 0xF8};
    a_.X87(0xDE, Base[static_cast<int>(op)], 1);
    --depth_;
  }
  void Square() override { a_.X87(0xD8, 0xC8, 0); }
  void Compare(int i, bool pop) override {
    a_.X87(pop ? 0xDF : 0xDB, 0xE8, i);  // fucomip / fucomi
    if (pop) --depth_;
  }
  void Move(JitCond c, int i) override {
    // fcmovcc: DA for b, e, be; DB for their negations.
    switch (c) {
      case JitCond::Below: a_.X87(0xDA, 0xC0, i); break;
      case JitCond::Equal: a_.X87(0xDA, 0xC8, i); break;
      case JitCond::BelowEq: a_.X87(0xDA, 0xD0, i); break;
      case JitCond::AboveEq: a_.X87(0xDB, 0xC0, i); break;
      case JitCond::NotEqual: a_.X87(0xDB, 0xC8, i); break;
      case JitCond::Above: a_.X87(0xDB, 0xD0, i); break;
    }
  }
  void BailUnless(JitCond c) override { BailIf(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ 1)); }
  void BailUnlessMagnitude(int i, long double lowest, long double highest, bool lowStrict) override {
    Load(i);
    Abs();
    LoadConstant(highest);
    Compare(1, true);
    BailUnless(JitCond::AboveEq);
    LoadConstant(lowest);
    Exchange(1);
    Compare(1, true);
    BailUnless(lowStrict ? JitCond::Above : JitCond::AboveEq);
    Pop();
  }
  void Flag(int k, JitCond c) override { a_.Rr(false, {0x0F, static_cast<std::uint8_t>(0x90 | static_cast<int>(c))}, 0, k == 0 ? R8 : R9); }
  void RecordFlagsAgree(std::int32_t ifSame, std::int32_t ifDiffer) override {
    a_.Rr(false, {0x3A}, R8, R9);  // cmp r8b, r9b
    a_.MovImm32(RAX, ifDiffer);
    a_.MovImm32(RCX, ifSame);
    a_.Rr(false, {0x0F, 0x44}, RAX, RCX);  // cmove eax, ecx
    a_.Rm(false, {0x89}, RAX, Rec());
  }
  void JumpsWhen(JitCond c) override {
    a_.Rr(false, {0x0F, static_cast<std::uint8_t>(0x90 | static_cast<int>(c))}, 0, RAX);
    a_.Rm(false, {0x88}, RAX, RecJumps());
  }

 private:
  struct Entry {
    std::int32_t step;
    bool inRegister;
  };
  // An operand as a step reads it: a value on the stack, or one in memory.
  struct Source {
    bool stack;        // a value the stack holds (or a frame slot it went to)
    const RealOperand* operand;
  };

  void Grow(int n) {
    depth_ += n;
    if (depth_ > X87Depth) failed_ = true;
  }
  void BailIf(std::uint8_t cc) {
    if (depth_ < 0 || depth_ > X87Depth) {
      failed_ = true;
      return;
    }
    bails_.push_back({a_.Jcc(cc), depth_});
  }
  void BailAlways() { bails_.push_back({a_.Jmp(), depth_}); }

  std::int32_t SpillOffset(std::int32_t step) const { return spillBase_ + step * 16; }
  Mem Rec() const { return {RSP, -1, recBase_ + currentRec_ * 8}; }
  Mem RecJumps() const { return {RSP, -1, recBase_ + currentRec_ * 8 + 4}; }

  // Where an operand that is not on the stack lives; base register in use.
  Mem Place(const RealOperand& o) {
    if (o.kind == RealOperand::Step) return {RSP, -1, keepBase_ + keepIndex_[static_cast<std::size_t>(o.index)] * 16};
    if (o.kind == RealOperand::Variable)
      for (int k = 0; k < 2; ++k)
        if (slots_[k] == o.index) return {k == 0 ? R14 : R15};
    a_.Address(RAX, o.at);
    return {RAX};
  }
  void LoadPlace(const RealOperand& o) {
    Grow(1);
    a_.Fld80(Place(o));
  }
  void AddressOf(int reg, const RealOperand& o, bool onStack) {
    if (onStack) {
      a_.Rm(true, {0x8D}, reg, {RSP, -1, SpillOffset(o.index)});
      return;
    }
    const Mem m = Place(o);
    a_.Rm(true, {0x8D}, reg, m);
  }

  void SpillAll() {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
      if (!it->inRegister) break;
      a_.Fstp80({RSP, -1, SpillOffset(it->step)});
      it->inRegister = false;
      --depth_;
    }
  }

  // Which operands are steps this step reads first (their values are on the
  // stack, last made on top); the others are read in memory.
  std::vector<Source> Sources(std::initializer_list<const RealOperand*> operands, std::int32_t self) {
    std::vector<Source> out;
    for (const RealOperand* o : operands) {
      bool stack = false;
      if (o->kind == RealOperand::Step) {
        const auto j = static_cast<std::size_t>(o->index);
        stack = firstReader_[j] == self;
      }
      out.push_back({stack, o});
    }
    return out;
  }

  // Puts the operands on the stack in order (the last on top), taking the
  // stack operands off the list of values.
  void Operands(const std::vector<Source>& sources, int extra) {
    const int m = static_cast<int>(sources.size());
    int onStack = 0;
    for (const Source& s : sources) onStack += s.stack ? 1 : 0;
    // The stack operands are the last values made, in order.
    if (static_cast<int>(stack_.size()) < onStack) {
      failed_ = true;
      return;
    }
    bool spilled = false;
    for (int k = 0, j = static_cast<int>(stack_.size()) - onStack; k < m; ++k) {
      if (!sources[static_cast<std::size_t>(k)].stack) continue;
      const Entry& e = stack_[static_cast<std::size_t>(j++)];
      if (e.step != sources[static_cast<std::size_t>(k)].operand->index) failed_ = true;
      spilled |= !e.inRegister;
    }
    if (failed_) return;
    if (spilled || depth_ + (m - onStack) + extra > X87Depth) SpillAll();
    // cur: which operand sits at each stack position, bottom to top.
    std::vector<int> cur;
    if (depth_ > 0 && onStack > 0) {
      for (int k = 0; k < m; ++k)
        if (sources[static_cast<std::size_t>(k)].stack) cur.push_back(k);
      for (int k = 0; k < m; ++k)
        if (!sources[static_cast<std::size_t>(k)].stack) {
          LoadPlace(*sources[static_cast<std::size_t>(k)].operand);
          cur.push_back(k);
        }
    } else {
      for (int k = 0; k < m; ++k) {
        const Source& s = sources[static_cast<std::size_t>(k)];
        if (s.stack) {
          Grow(1);
          a_.Fld80({RSP, -1, SpillOffset(s.operand->index)});
        } else {
          LoadPlace(*s.operand);
        }
        cur.push_back(k);
      }
    }
    stack_.resize(stack_.size() - static_cast<std::size_t>(onStack));
    // Into order with exchanges through st(0).
    for (int pos = 0; pos < m; ++pos) {
      if (cur[static_cast<std::size_t>(pos)] == pos) continue;
      int q = 0;
      while (cur[static_cast<std::size_t>(q)] != pos) ++q;
      if (q != m - 1) {
        Exchange(m - 1 - q);
        std::swap(cur[static_cast<std::size_t>(q)], cur[static_cast<std::size_t>(m - 1)]);
      }
      Exchange(m - 1 - pos);
      std::swap(cur[static_cast<std::size_t>(pos)], cur[static_cast<std::size_t>(m - 1)]);
    }
  }

  // The step's value is on top of the stack.
  void Made(std::int32_t i) {
    stack_.push_back({i, true});
    if (keepIndex_[static_cast<std::size_t>(i)] >= 0) {
      Load(0);
      a_.Fstp80({RSP, -1, keepBase_ + keepIndex_[static_cast<std::size_t>(i)] * 16});
      --depth_;
    }
  }

  void KernelStep(const RealStep& s, std::int32_t i);
  void WholeStep(const RealStep& s, std::int32_t i);
  void CallStep(const RealStep& s, std::int32_t i);
  void SelectStep(const RealStep& s, std::int32_t i);
  void Commit();

  const RealProgram& p_;
  int slots_[2];
  Assembler a_;
  int depth_ = 0;
  bool failed_ = false;
  std::vector<Entry> stack_;
  std::vector<std::int32_t> firstReader_, keepIndex_, recIndex_;
  std::int32_t currentRec_ = 0;
  std::int32_t valueOffset_ = 0, recBase_ = 0, spillBase_ = 0, keepBase_ = 0, frame_ = 0;
  struct Bail {
    std::size_t at;
    int depth;
  };
  std::vector<Bail> bails_;
  std::vector<long double> pool_;
  struct PoolUse {
    std::size_t at;
    std::size_t index;
  };
  std::vector<PoolUse> poolUses_;
};

void Compiler::KernelStep(const RealStep& s, std::int32_t i) {
  if (s.whole >= 0) return WholeStep(s, i);
  if (s.op->emit == nullptr) return CallStep(s, i);
  if (s.a.kind == RealOperand::Absent)
    Operands(Sources({&s.b}, i), HookTemporaries);
  else
    Operands(Sources({&s.a, &s.b}, i), HookTemporaries);
  if (failed_) return;
  const int before = depth_;
  if (s.op->records) currentRec_ = recIndex_[static_cast<std::size_t>(i)];
  s.op->emit(*this);
  // A hook leaves its value alone in its operands' place.
  if (depth_ != before - (s.a.kind == RealOperand::Absent ? 0 : 1)) failed_ = true;
  Made(i);
}

// x^n and POWER(n, x) for a constant whole n, while the constant holds n: the
// unrolled products of WholePower over a plain base.
void Compiler::WholeStep(const RealStep& s, std::int32_t i) {
  const bool right = s.op->whole == WholeSide::Right;
  const RealOperand& base = right ? s.a : s.b;
  const RealOperand& exponent = right ? s.b : s.a;
  if (exponent.kind != RealOperand::Constant) {
    failed_ = true;
    return;
  }
  Operands(Sources({&base}, i), HookTemporaries);
  if (failed_) return;
  a_.Address(RAX, exponent.at);
  a_.MovImm64(RCX, s.wholeMantissa);
  a_.Rm(true, {0x3B}, RCX, {RAX});  // cmp rcx, [rax]
  BailIf(0x5);
  a_.Rm(false, {0x0F, 0xB7}, RCX, {RAX, -1, 8});  // movzx ecx, word [rax + 8]
  a_.Rr(false, {0x81}, 7, RCX);                   // cmp ecx, imm32
  a_.Dword(s.wholeExponent);
  BailIf(0x5);
  // IsPlainPowerBase: |x| <= limit and (|x| >= 1/limit or x == 0).
  Load(0);
  Abs();
  LoadConstant(PlainPowerBaseLimit);
  Compare(1, true);
  BailUnless(JitCond::AboveEq);
  LoadZero();
  Compare(1, true);
  const std::size_t zero = a_.Jcc(0x4);
  LoadConstant(1 / PlainPowerBaseLimit);
  Exchange(1);
  Compare(1, true);
  BailUnless(JitCond::AboveEq);
  a_.Patch(zero, a_.code.size());
  Pop();
  // [x]: b on top, r below it once it is not 1.
  bool rIsOne = true;
  for (int m = s.whole; m >= 1; m /= 2) {
    if (m & 1) {
      if (rIsOne)
        Load(0);
      else
        a_.X87(0xDC, 0xC8, 1);  // fmul st(1), st(0)
      if (rIsOne) Exchange(1);
      rIsOne = false;
    }
    if (m >= 2) Square();
  }
  Pop();
  if (rIsOne) {
    Grow(1);
    a_.Byte(0xD9);
    a_.Byte(0xE8);  // fld1
  }
  Made(i);
}

void Compiler::CallStep(const RealStep& s, std::int32_t i) {
  if (s.op->call == nullptr) {
    failed_ = true;
    return;
  }
  const std::vector<Source> sources = Sources({&s.a, &s.b}, i);
  // Every value goes to its frame slot: the kernel may use the whole stack.
  int onStack = 0;
  for (const Source& src : sources) onStack += src.stack ? 1 : 0;
  for (std::size_t k = stack_.size() - static_cast<std::size_t>(onStack), n = 0; n < sources.size(); ++n) {
    if (!sources[n].stack) continue;
    if (k >= stack_.size() || stack_[k].step != sources[n].operand->index) failed_ = true;
    ++k;
  }
  if (failed_) return;
  SpillAll();
  stack_.resize(stack_.size() - static_cast<std::size_t>(onStack));
  const ExprNode& node = *s.node;
  Mem branch{RSP, -1, valueOffset_ + 16};
  if (s.op->records) {
    currentRec_ = recIndex_[static_cast<std::size_t>(i)];
    branch = Rec();
    a_.Address(RAX, &node.aux);
    a_.Rm(false, {0x8B}, RAX, {RAX});
    a_.Rm(false, {0x89}, RAX, branch);
  }
  AddressOf(RDI, s.a, sources[0].stack);
  AddressOf(RSI, s.b, sources[1].stack);
  a_.Rm(true, {0x8D}, RDX, {RSP, -1, valueOffset_});
  a_.Rm(true, {0x8D}, RCX, branch);
  a_.Address(R8, &s);
  a_.Address(RAX, reinterpret_cast<const void*>(s.op->call));
  a_.Rr(false, {0xFF}, 2, RAX);  // call rax
  if (s.op->records) {
    a_.Rr(false, {0x8B}, RCX, RAX);  // mov ecx, eax
    a_.Rr(false, {0xD1}, 5, RCX);    // shr ecx, 1
    a_.Rm(false, {0x88}, RCX, RecJumps());
  }
  a_.Byte(0xA8);  // test al, 1
  a_.Byte(0x01);
  BailIf(0x4);
  Grow(1);
  a_.Fld80({RSP, -1, valueOffset_});
  Made(i);
}

// A choice: its operands L, C, R (and its variable), the test, the piece.
void Compiler::SelectStep(const RealStep& s, std::int32_t i) {
  const RealOp& op = *s.op;
  const int slot = op.slotOf != nullptr ? op.slotOf(*s.node) : -1;
  if (!ChoiceSlotOk(slot)) {
    failed_ = true;  // the choice always fails: left to the other forms
    return;
  }
  Operands(Sources({&s.a, &s.c, &s.b}, i), HookTemporaries);
  if (failed_) return;
  if (op.selectKind == SelectKind::Either) {
    // Every operand succeeded: the left piece.
    Pop();
    Pop();
    Made(i);
    return;
  }
  const bool var = ChoiceReadsSlot(slot);
  if (var) {
    Grow(1);
    if (slots_[0] == slot || slots_[1] == slot) {
      a_.Fld80({slots_[0] == slot ? R14 : R15});
    } else {
      a_.Address(RAX, &p_.vars[slot].re);
      a_.Fld80({RAX});
    }
  }
  // Stack: L C R [V]; the test's sides by their distance from the top.
  auto Side = [&](SelectTest::Side side, int pushed) {
    const int c = (var ? 2 : 1) + pushed;
    if (side == SelectTest::Zero)
      LoadZero();
    else
      Load(side == SelectTest::Test ? c : pushed);
  };
  Side(op.test.lhs, 0);
  Side(op.test.rhs, 1);
  Compare(1, true);  // rhs against lhs
  const JitCond first = op.test.strict ? JitCond::Above : JitCond::AboveEq;
  Pop();
  if (var) Pop();
  currentRec_ = recIndex_[static_cast<std::size_t>(i)];
  const auto cc = static_cast<std::uint8_t>(first);
  if (op.selectKind == SelectKind::Pieces) {
    // The memo: 0 for the first piece, 1 for the second.
    a_.Rr(false, {0x0F, static_cast<std::uint8_t>(0x90 | (cc ^ 1))}, 0, RAX);  // setcc al
    a_.Rr(false, {0x0F, 0xB6}, RAX, RAX);                                     // movzx eax, al
  } else {
    a_.MovImm32(RAX, -op.firstBranch);
    a_.MovImm32(RCX, op.firstBranch);
    a_.Rr(false, {0x0F, static_cast<std::uint8_t>(0x40 | cc)}, RAX, RCX);  // cmovcc eax, ecx
  }
  a_.Rm(false, {0x89}, RAX, Rec());
  a_.Rm(false, {0xC6}, 0, RecJumps());  // every change is a jump
  a_.Byte(1);
  StoreTo(1);  // L R
  Move(first, 1);
  StoreTo(1);
  Made(i);
}

}  // namespace

namespace {

// The record of each recording step goes to its node; a change that is a
// jump raises the point's flag.
void Compiler::Commit() {
  if (p_.recorders.empty()) return;
  a_.Rr(false, {0x33}, RDX, RDX);  // xor edx, edx
  for (const std::int32_t j : p_.recorders) {
    const RealStep& s = p_.steps[static_cast<std::size_t>(j)];
    currentRec_ = recIndex_[static_cast<std::size_t>(j)];
    a_.Rm(false, {0x8B}, RAX, Rec());
    const bool memo = s.op->memo;
    a_.Address(RCX, memo ? static_cast<const void*>(&s.node->branchMemo) : static_cast<const void*>(&s.node->aux));
    if (memo) a_.Byte(0x66);
    a_.Rm(false, {0x3B}, RAX, {RCX});  // cmp eax (ax), [rcx]
    const std::size_t same = a_.Jcc(0x4);
    a_.Rm(false, {0x0A}, RDX, RecJumps());  // or dl, jumps
    a_.Patch(same, a_.code.size());
    if (memo) a_.Byte(0x66);
    a_.Rm(false, {0x89}, RAX, {RCX});
  }
  a_.Rm(false, {0x22}, RDX, {RBX, -1, static_cast<std::int32_t>(offsetof(RealJitArgs, detect))});  // and dl
  a_.Rm(true, {0x8B}, RAX, {RBX, -1, static_cast<std::int32_t>(offsetof(RealJitArgs, jump))});
  a_.Rm(false, {0x08}, RDX, {RAX, R12});  // or [rax + r12], dl
}

bool Compiler::Compile() {
  const std::size_t count = p_.steps.size();
  if (count == 0 || count > MaxSteps || p_.dynamicWork || p_.random || p_.nestedLoops || p_.vars == nullptr ||
      static_cast<std::size_t>(p_.root) != count - 1)
    return false;
  for (int k = 0; k < 2; ++k)
    if (slots_[k] >= VarSlotCount) return false;
  if (slots_[0] >= 0 && slots_[0] == slots_[1]) return false;
  // Who reads each step first; values read again are kept in the frame.
  firstReader_.assign(count, -1);
  keepIndex_.assign(count, -1);
  recIndex_.assign(count, -1);
  std::int32_t keeps = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const RealStep& s = p_.steps[i];
    if (s.op->form == RealOp::Form::Loop) return false;
    for (const RealOperand* o : {&s.a, &s.b, &s.c}) {
      if (o->kind != RealOperand::Step) continue;
      const auto j = static_cast<std::size_t>(o->index);
      if (j >= i) return false;
      if (firstReader_[j] < 0)
        firstReader_[j] = static_cast<std::int32_t>(i);
      else if (keepIndex_[j] < 0)
        keepIndex_[j] = keeps++;
    }
  }
  for (std::size_t k = 0; k < p_.recorders.size(); ++k)
    recIndex_[static_cast<std::size_t>(p_.recorders[k])] = static_cast<std::int32_t>(k);
  // The frame: the value of a call, the records, the spilled and kept values.
  valueOffset_ = 0;
  recBase_ = 32;
  spillBase_ = recBase_ + static_cast<std::int32_t>(p_.recorders.size()) * 8;
  spillBase_ = (spillBase_ + 15) & ~15;
  keepBase_ = spillBase_ + static_cast<std::int32_t>(count) * 16;
  frame_ = keepBase_ + keeps * 16;
  frame_ += (frame_ % 16 == 8) ? 0 : (frame_ % 16 == 0 ? 8 : 16 - frame_ % 16 + 8);

  // Prologue: callee-saved registers, the frame (rsp 16-aligned at calls).
  for (int r : {RBP, RBX, R12, R13, R14, R15}) a_.Push(r);
  a_.Rr(true, {0x81}, 5, RSP);  // sub rsp, frame
  a_.Dword(static_cast<std::uint32_t>(frame_));
  a_.Rr(true, {0x8B}, RBX, RDI);  // mov rbx, rdi
  a_.Rm(true, {0x8B}, R12, {RBX, -1, static_cast<std::int32_t>(offsetof(RealJitArgs, begin))});
  a_.Rm(true, {0x8B}, R13, {RBX, -1, static_cast<std::int32_t>(offsetof(RealJitArgs, end))});
  // Column cursors at begin.
  a_.Rr(true, {0x8B}, RAX, R12);
  a_.Rr(true, {0xC1}, 4, RAX);  // shl rax, 4
  a_.Byte(4);
  for (int k = 0; k < 2; ++k) {
    const int r = k == 0 ? R14 : R15;
    a_.Rm(true, {0x8B}, r, {RBX, -1, static_cast<std::int32_t>(offsetof(RealJitArgs, column) + 8 * k)});
    a_.Rr(true, {0x03}, r, RAX);  // add r, rax
  }
  a_.Rr(true, {0x3B}, R12, R13);  // cmp r12, r13
  const std::size_t empty = a_.Jcc(0xD);  // jge done
  const std::size_t loop = a_.code.size();

  for (std::size_t i = 0; i < count && !failed_; ++i) {
    const RealStep& s = p_.steps[i];
    const auto index = static_cast<std::int32_t>(i);
    if (s.op->form == RealOp::Form::Select)
      SelectStep(s, index);
    else
      KernelStep(s, index);
  }
  if (failed_ || stack_.size() != 1) return false;
  if (!stack_[0].inRegister) {
    Grow(1);
    a_.Fld80({RSP, -1, SpillOffset(stack_[0].step)});
  }
  if (depth_ != 1) return false;
  // The value, then the records.
  a_.Rm(true, {0x8B}, RAX, {RBX, -1, static_cast<std::int32_t>(offsetof(RealJitArgs, value))});
  a_.Rr(true, {0x8B}, RCX, R12);
  a_.Rr(true, {0xC1}, 4, RCX);
  a_.Byte(4);
  a_.Fstp80({RAX, RCX});
  depth_ = 0;
  Commit();
  // Next point.
  for (int r : {R14, R15}) {
    a_.Rr(true, {0x83}, 0, r);  // add r, 16
    a_.Byte(16);
  }
  a_.Rr(true, {0xFF}, 0, R12);  // inc r12
  a_.Rr(true, {0x3B}, R12, R13);
  a_.Patch(a_.Jcc(0xC), loop);  // jl loop
  const std::size_t done = a_.code.size();
  a_.Patch(empty, done);
  a_.Rr(true, {0x8B}, RAX, R12);  // the first point not done
  a_.Rr(true, {0x81}, 0, RSP);    // add rsp, frame
  a_.Dword(static_cast<std::uint32_t>(frame_));
  for (int r : {R15, R14, R13, R12, RBX, RBP}) a_.Pop(r);
  a_.Byte(0xC3);
  // Leaving a point: the values on the stack dropped, then out.
  std::size_t stubs[X87Depth + 1];
  for (int d = X87Depth; d >= 0; --d) {
    stubs[d] = a_.code.size();
    if (d > 0)
      a_.X87(0xDD, 0xD8, 0);  // fstp st(0)
    else
      a_.Patch(a_.Jmp(), done);
  }
  for (const Bail& b : bails_) a_.Patch(b.at, stubs[b.depth]);
  return !failed_ && a_.code.size() < MaxCodeBytes;
}

void Compiler::PlacePool() {
  while (a_.code.size() % 16 != 0) a_.Byte(0xCC);
  const std::size_t start = a_.code.size();
  for (const long double& c : pool_) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&c);
    for (int k = 0; k < 16; ++k) a_.Byte(k < 10 ? bytes[k] : 0);
  }
  for (const PoolUse& u : poolUses_) a_.Patch(u.at, start + u.index * 16);
}

}  // namespace

std::unique_ptr<RealJitCode> RealJitCode::Compile(const RealProgram& program, int slot0, int slot1) {
#if defined(__x86_64__)
  Compiler compiler(program, slot0, slot1);
  if (!compiler.Compile()) return nullptr;
  compiler.PlacePool();
  const std::vector<std::uint8_t>& bytes = compiler.Code();
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t size = (bytes.size() + page - 1) / page * page;
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  std::memcpy(memory, bytes.data(), bytes.size());
  if (mprotect(memory, size, PROT_READ | PROT_EXEC) != 0) {
    munmap(memory, size);
    return nullptr;
  }
  std::unique_ptr<RealJitCode> code(new RealJitCode);
  code->memory_ = memory;
  code->size_ = size;
  code->entry_ = reinterpret_cast<Entry>(memory);
  code->slot_[0] = slot0;
  code->slot_[1] = slot1;
  return code;
#else
  static_cast<void>(program);
  static_cast<void>(slot0);
  static_cast<void>(slot1);
  return nullptr;
#endif
}

RealJitCode::~RealJitCode() {
#if defined(__x86_64__)
  if (memory_ != nullptr) munmap(memory_, size_);
#endif
}

const RealJitCode* RealJitCache::For(const RealProgram& program, int slot0, int slot1) {
  for (const Item& item : items_)
    if (item.slot[0] == slot0 && item.slot[1] == slot1) return item.code.get();
  if (items_.size() >= MaxVariants) return nullptr;
  items_.push_back({{slot0, slot1}, RealJitCode::Compile(program, slot0, slot1)});
  return items_.back().code.get();
}
