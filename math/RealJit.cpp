// The formula compiler: a RealProgram as x86-64 code over the x87 stack
// (see RealJit.h). Values are kept on the stack in the order the steps make
// them; all of them go to frame slots when the stack would overflow and
// before every call (a call may use the whole stack).

#include "math/RealJit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_set>
#include <utility>

#include "math/RealForm.h"

namespace {

// Programs beyond this many steps are not compiled (the frame holds a slot
// per step).
constexpr std::size_t MaxSteps = 1024;
constexpr std::size_t MaxCodeBytes = std::size_t{1} << 20;
// A SUM or PROD with constant bounds is compiled pass by pass, its index a
// constant in each, when it has at most this many passes and its body's
// steps times its passes stay within the second bound.
constexpr std::int64_t MaxUnrolledPasses = 32;
constexpr std::int64_t MaxUnrolledSteps = 128;
// Above any check of the work, and far enough below the largest count that
// a caller's work plus it cannot overflow.
constexpr long long MaxStaticWork = 1LL << 60;

// Whether o reads the variable slot.
bool IsVariable(const RealOperand& o, int slot) { return o.kind == RealOperand::Variable && o.index == slot; }
// The fixed part of the frame.
constexpr std::int32_t CallBits = 0;      // a call's success and jump bits
constexpr std::int32_t SpareBranch = 16;  // a call's branch number when it records none
constexpr std::int32_t FlagOffset = 20;   // the point's jump flag
constexpr std::int32_t WorkOffset = 32;
// A loop never writes its variable's slot: SUM and PROD count in rbp and
// store the index here, where the body loads it from (ITER's pass runs in
// rbp too), then the last index.
constexpr std::int32_t IndexOffset = 40;
constexpr std::int32_t HighOffset = 48;
// The loop's variable where its body reads it in memory: ITER's X, or the
// index of a SUM or PROD as a call's operand.
constexpr std::int32_t LoopValueOffset = 64;
// An edge call: the x87 stack and the value.
constexpr std::int32_t EdgeSlots = LoopValueOffset + 16;
constexpr std::int32_t EdgeValue = EdgeSlots + 16 * 8;
constexpr std::int32_t IntScratch = EdgeValue + 16;
constexpr std::int32_t RecordBase = IntScratch + 16;

// What the code knows of a value as it is made: whether it may be 0, and
// that any other value has one of the signs marked and a magnitude in
// [2^lo, 2^hi). Nothing when !known. window: it rests on the inputs lying
// in the input window.
struct Range {
  bool known = false;
  bool zero = false;
  bool pos = false, neg = false;
  int lo = 0, hi = 0;
  bool window = false;
  // Any 0 in it is +0 (vacuous without zero). Left false wherever it is
  // not shown: a range built anew does not claim it.
  bool plusZero = false;
  bool Nonzero() const { return pos || neg; }
};

// Far inside the exponents of a long double: no value in a known range is
// denormal or infinite, and no product of two such ranges either.
constexpr int RangeLimit = 8000;

Range Checked(Range r) {
  if (r.known && r.Nonzero() && (r.lo < -RangeLimit || r.hi > RangeLimit)) return {};
  return r;
}

// The binary exponent of a normal finite long double: v in [2^e, 2^(e+1)).
// Zero, denormals, infinities and NaN give nothing.
bool ExponentOf(long double v, int& e, bool& power) {
  const LdBits b = LdBits::Of(&v);
  const int field = b.Field();
  if (field == 0 || field == LdBits::FieldMax || (b.mantissa >> 63) == 0) return false;
  e = field - LdBits::Bias;
  power = b.mantissa == std::uint64_t{1} << 63;
  return true;
}

Range RangeOfValue(long double c) {
  Range r;
  if (c == 0) {
    r.known = r.zero = true;
    r.plusZero = !std::signbit(c);
    return r;
  }
  int e = 0;
  bool power = false;
  if (!ExponentOf(c, e, power)) return {};
  r.known = true;
  r.pos = c > 0;
  r.neg = c < 0;
  r.lo = e;
  r.hi = e + 1;
  return Checked(r);
}

// Whether every value of r is 0 (when zero) or of magnitude within
// [lowest, highest]; the bounds positive or 0 and infinity.
bool RangeWithin(const Range& r, long double lowest, long double highest, bool zero) {
  if (!r.known || (r.zero && !zero)) return false;
  if (!r.Nonzero()) return true;
  int e = 0;
  bool power = false;
  // 2^lo >= lowest, 2^hi <= highest.
  if (lowest > 0 && (!ExponentOf(lowest, e, power) || r.lo < (power ? e : e + 1))) return false;
  if (highest != std::numeric_limits<long double>::infinity() && (!ExponentOf(highest, e, power) || r.hi > e))
    return false;
  return true;
}

Range Union(const Range& a, const Range& b) {
  if (!a.known || !b.known) return {};
  if (!a.Nonzero()) {
    Range r{true, a.zero || b.zero, b.pos, b.neg, b.lo, b.hi, a.window || b.window};
    r.plusZero = (a.plusZero || !a.zero) && (b.plusZero || !b.zero);
    return r;
  }
  if (!b.Nonzero()) return Union(b, a);
  Range r = a;
  r.plusZero = (a.plusZero || !a.zero) && (b.plusZero || !b.zero);
  r.zero = a.zero || b.zero;
  r.pos = a.pos || b.pos;
  r.neg = a.neg || b.neg;
  r.lo = std::min(a.lo, b.lo);
  r.hi = std::max(a.hi, b.hi);
  r.window = a.window || b.window;
  return r;
}

Range Negated(Range a) {
  std::swap(a.pos, a.neg);
  a.plusZero = false;
  return a;
}

Range Absolute(Range a) {
  if (a.Nonzero()) a.pos = true;
  a.neg = false;
  a.plusZero = true;
  return a;
}

Range Product(const Range& a, const Range& b) {
  if (!a.known || !b.known) return {};
  Range r;
  r.known = true;
  r.window = a.window || b.window;
  r.zero = a.zero || b.zero;
  // +0 times anything not negative is +0; two nonzero factors within their
  // ranges make no 0.
  r.plusZero = (a.plusZero || !a.zero) && (b.plusZero || !b.zero) && !a.neg && !b.neg;
  if (!a.Nonzero() || !b.Nonzero()) return r;
  r.pos = (a.pos && b.pos) || (a.neg && b.neg);
  r.neg = (a.pos && b.neg) || (a.neg && b.pos);
  // Rounding may reach the upper power of two, never below the lower.
  r.lo = a.lo + b.lo;
  r.hi = a.hi + b.hi + 1;
  return Checked(r);
}

Range Quotient(const Range& a, const Range& b) {
  if (!a.known || !b.known || b.zero || !b.Nonzero()) return {};
  Range r;
  r.known = true;
  r.window = a.window || b.window;
  r.zero = a.zero;
  if (!a.Nonzero()) return r;
  r.pos = (a.pos && b.pos) || (a.neg && b.neg);
  r.neg = (a.pos && b.neg) || (a.neg && b.pos);
  r.lo = a.lo - b.hi;
  r.hi = a.hi - b.lo + 1;
  return Checked(r);
}

Range Sum(const Range& a, const Range& b) {
  if (!a.known || !b.known) return {};
  if (!a.Nonzero()) return Range{true, a.zero && b.zero, b.pos, b.neg, b.lo, b.hi, a.window || b.window};
  if (!b.Nonzero()) return Sum(b, a);
  Range r;
  r.known = true;
  r.window = a.window || b.window;
  r.hi = std::max(a.hi, b.hi) + 1;
  if ((!a.neg && !b.neg) || (!a.pos && !b.pos)) {
    // One sign: no cancellation; the sum is at least each nonzero term.
    r.pos = a.pos;
    r.neg = a.neg;
    r.zero = a.zero && b.zero;
    r.lo = a.zero ? (b.zero ? std::min(a.lo, b.lo) : b.lo) : (b.zero ? a.lo : std::max(a.lo, b.lo));
  } else {
    // Opposite signs, |a| >= |b| say, so |a| >= 2^max(lo): where |b| <= |a|/2
    // the sum keeps at least half of |a|; else b's exponent is at least
    // max(lo) - 1, the difference is exact and a whole multiple of b's last
    // place, 2^(max(lo) - 64) or more when it is not 0. A term that may be
    // 0 leaves the other as the sum.
    r.pos = r.neg = r.zero = true;
    r.lo = std::max(a.lo, b.lo) - 64;
    if (a.zero) r.lo = std::min(r.lo, b.lo);
    if (b.zero) r.lo = std::min(r.lo, a.lo);
  }
  return Checked(r);
}

Range SquareRoot(Range a) {
  if (!a.known || a.neg) return {};
  if (!a.Nonzero()) return a;
  a.lo = a.lo >= 0 ? a.lo / 2 : -((1 - a.lo) / 2);  // floor(lo / 2)
  a.hi = (a.hi + 1) / 2 + 1;
  return Checked(a);
}

// SUM/PROD bounds: whole numbers in order, as the loop's index range.
int SumBounds(const long double* lo, const long double* hi, std::int64_t* range) {
  std::int32_t l, h;
  if (!IsNearInteger(*lo, 0.0L, l) || !IsNearInteger(*hi, 0.0L, h) || h < l) return 0;
  range[0] = l;
  range[1] = h;
  return 1;
}

// x^n away from the plain bases (WholePower's own edge).
int WholePowerOutside(const long double*, const long double* x, long double* v, const RealStep* step) {
  long double out = 0.0L;
  const bool ok = RealIntPower(step->whole, *x, out);
  *v = out;
  return ok ? 1 : 0;
}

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
    lastTarget = std::max(lastTarget, target);
  }
  // The furthest place a jump was made to reach: code before it cannot be
  // taken back.
  std::size_t lastTarget = 0;
};

// One compilation: the steps in order, each its operands on the x87 stack
// then its instructions.
class Compiler final : public RealJitEmitter {
 public:
  // registers: the input read most often stays on the x87 stack for the
  // whole point, and ITER keeps X there from pass to pass (the code must
  // then call nothing, which the compilation finds out by failing).
  // inWindow: the code runs only for inputs in the window.
  // unread: the records (by their order in the code, RecordsUnread of a
  // compilation of the same program) that no one reads.
  Compiler(const RealProgram& p, int slot0, int slot1, bool registers, bool inWindow,
           std::vector<std::uint8_t> unread = {})
      : p_(p), slots_{slot0, slot1}, registers_(registers), inWindow_(inWindow), unread_(std::move(unread)) {
    a_.code.reserve(16384);
    blockRanges_.reserve(8);
  }

  // The records made that nothing reads: a record no change of which can be
  // a jump, made again, as such a record, by the next pass of a loop (or a
  // later step of the code) before anything reads it, both where every
  // point passes. Empty when there is none.
  std::vector<std::uint8_t> RecordsUnread() const;
  // Whether it made the same records, in the same order, as other.
  bool SameRecords(const Compiler& other) const {
    return std::equal(records_.begin(), records_.end(), other.records_.begin(), other.records_.end(),
                      [](const MadeRecord& a, const MadeRecord& b) { return a.step == b.step; });
  }

  bool Compile();
  // Whether a value was kept on the stack (a failure may be a call's).
  bool UsedRegisters() const { return registersUsed_; }
  std::vector<std::uint8_t>& Code() { return a_.code; }
  // The pool of 80-bit constants goes after the code; RIP-relative loads
  // are patched to it.
  void PlacePool();
  std::vector<RealJitCode::Baked>& Baked() { return baked_; }
  std::vector<RealJitCode::BakedCount>& BakedCounts() { return bakedCounts_; }
  // Whether it left out a guard that holds only for inputs in the window.
  bool NeedsWindow() const { return needsWindow_; }
  // One point's code: the work its caller charges before running it.
  long long StaticWork() const { return staticWork_; }
  std::size_t EntryOffset() const { return entry_; }
  // Whether the code counts work in its frame: a batch's, or one point's
  // that charges some itself.
  bool WorkInFrame() const { return p_.dynamicWork && (workInCode_ || !onePoint_); }

  // RealJitEmitter
  void Load(int i) override {
    const Range r = RangeAt(i);
    Grow(1);
    SetRange(0, r);
    Loading(2);
    copyAt_ = a_.code.size();
    a_.X87(0xD9, 0xC0, i);
  }
  void LoadConstant(long double c) override {
    Grow(1);
    // A double loads in one step; another value as the exact sum of two
    // doubles where it is one (two simple instructions: an 80-bit load is
    // several times dearer), else as 80 bits.
    const auto high = static_cast<double>(c);
    const bool isDouble = static_cast<long double>(high) == c;
    const auto low = static_cast<double>(c - high);
    const bool isSum = !isDouble && std::isfinite(high) && static_cast<long double>(low) == c - high &&
                       static_cast<long double>(high) + static_cast<long double>(low) == c;
    // op [rip + disp32] with v from the pool.
    const auto fromPool = [&](std::uint8_t op, std::uint8_t modrm, long double v) {
      a_.Byte(op);
      a_.Byte(modrm);
      a_.Dword(0);
      UsePool(v);
    };
    if (isDouble) constantAt_ = a_.code.size();
    Loading(isSum ? 2 * ConstantLoadSize : ConstantLoadSize);
    if (isSum) {
      fromPool(0xDD, 0x05, high);  // fld qword
      fromPool(0xDC, 0x05, low);   // fadd qword
    } else if (isDouble) {
      fromPool(0xDD, 0x05, c);  // fld qword
    } else {
      fromPool(0xDB, 0x2D, c);  // fld tbyte
    }
    SetRange(0, RangeOfValue(c));
  }
  // The last four bytes emitted: the RIP-relative place of c in the pool.
  void UsePool(long double c) {
    const LdBits bits = LdBits::Of(&c);
    const auto [at, added] = poolIndex_.try_emplace({bits.mantissa, bits.exponent}, pool_.size());
    if (added) pool_.push_back(c);
    poolUses_.push_back({a_.code.size() - 4, at->second});
  }
  // Takes back the last instruction, size bytes at at, when nothing has
  // been emitted after it, no jump lands past its start and no other
  // instruction has been rewritten over it.
  bool TakeBack(std::size_t at, std::size_t size) {
    if (at + size != a_.code.size() || !Reworkable(at)) return false;
    Truncate(at);
    return true;
  }
  // Whether the code from at on may be taken back or rewritten: no jump
  // lands past at, and no instruction there has been rewritten already.
  bool Reworkable(std::size_t at) const { return a_.lastTarget <= at && at >= takeBackFloor_; }
  // Where a jump will land, patched later: no code before it is taken back.
  std::size_t Here() {
    a_.lastTarget = std::max(a_.lastTarget, a_.code.size());
    return a_.code.size();
  }
  // The register k a copy at at reads (fld st(k)), or -1 where none is.
  int CopiedRegister(std::size_t at) const {
    if (at + 2 > a_.code.size() || a_.code[at] != 0xD9 || a_.code[at + 1] < 0xC0 || a_.code[at + 1] > 0xC7) return -1;
    return a_.code[at + 1] - 0xC0;
  }
  // Where the last loads of each kind were emitted (Nowhere: none to take
  // back).
  std::array<std::size_t*, 6> LoadMarks() {
    return {&constantAt_, &zeroOrOneAt_, &exchangeAt_, &copyAt_, &loadAt_, &loadedBefore_};
  }
  // Every instruction from at on is taken back.
  void Truncate(std::size_t at) {
    a_.code.resize(at);
    if (at < recordStoredEnd_) {
      recordStoredRec_ = -1;  // the store is gone
      choice_ = {};
    }
    while (!poolUses_.empty() && poolUses_.back().at >= at) poolUses_.pop_back();
    while (!rawUses_.empty() && rawUses_.back().at >= at) rawUses_.pop_back();
    for (std::size_t* p : LoadMarks())
      if (*p >= at) *p = Nowhere;
    for (Folded& f : folded_)
      if (f.to > at) f.from = f.to = 0;
  }
  // The instruction about to be emitted, size bytes, only pushes a value
  // that nothing else has made.
  void Loading(std::size_t size) {
    // The load just before, when this one follows it directly.
    const bool follows = loadAt_ != Nowhere && loadAt_ + loadSize_ == a_.code.size();
    loadedBefore_ = follows ? loadAt_ : Nowhere;
    loadedBeforeSize_ = follows ? loadSize_ : 0;
    loadAt_ = a_.code.size();
    loadSize_ = size;
  }
  void LoadZero() override {
    Grow(1);
    zeroOrOneAt_ = a_.code.size();
    zeroOrOne_ = 0.0L;
    Loading(2);
    a_.Byte(0xD9);
    a_.Byte(0xEE);
    SetRange(0, RangeOfValue(0.0L));
  }
  void LoadOne() override {
    Grow(1);
    zeroOrOneAt_ = a_.code.size();
    zeroOrOne_ = 1.0L;
    Loading(2);
    a_.Byte(0xD9);
    a_.Byte(0xE8);
    SetRange(0, RangeOfValue(1.0L));
  }
  bool ZeroSignHidden() override {
    // A kernel step read once, by a kernel (a loop's running value and its
    // body's value are read again by the next pass).
    const RealStep* s = currentStep_;
    if (s == nullptr || s->op->form != RealOp::Form::Kernel) return false;
    const auto i = static_cast<std::int32_t>(s - p_.steps.data());
    if (i < 0 || i >= static_cast<std::int32_t>(p_.steps.size())) return false;
    if (i == hiddenPassValue_) return true;
    const std::int32_t j = firstReader_[static_cast<std::size_t>(i)];
    if (j < 0 || keepIndex_[static_cast<std::size_t>(i)] >= 0) return false;
    const RealStep& reader = p_.steps[static_cast<std::size_t>(j)];
    const auto reads = [i](const RealOperand& o) { return o.kind == RealOperand::Step && o.index == i; };
    // A SUM's term: the running sum starts at +0, and an addition that
    // starts from +0 never makes -0 (only -0 plus -0 does), so a term's 0
    // adds the same whatever its sign.
    if (reader.op->form == RealOp::Form::Loop && reader.op->loop == RealOp::Loop::Sum)
      return reads(reader.c) && !reads(reader.a) && !reads(reader.b);
    if (reader.op->form != RealOp::Form::Kernel || reads(reader.c) || (reads(reader.a) && reads(reader.b)))
      return false;
    // The base of an even whole power: (-0)^n is +0, as +0^n is.
    if (reader.op->whole != WholeSide::None) {
      const bool right = reader.op->whole == WholeSide::Right;
      const RealOperand& exponent = right ? reader.b : reader.a;
      if (const long double* n = KnownValue(exponent); reads(right ? reader.a : reader.b) && n != nullptr &&
                                                       *n >= 0 && *n <= 0x1p62L && std::fmod(*n, 2.0L) == 0) {
        if (exponent.kind == RealOperand::Constant) Bake(exponent.at);  // made again when it changes
        return true;
      }
    }
    switch (reader.op->zeroSign) {
      case ZeroSign::Hidden:
        return true;
      case ZeroSign::HiddenBesideNonzero: {
        // The other operand as known now: a constant, an input, a step made
        // before this one.
        const RealOperand& other = reads(reader.a) ? reader.b : reader.a;
        if (other.kind == RealOperand::Step && other.index >= i) return false;
        const Range r = RangeOf(other);
        if (!r.known || r.zero || !r.Nonzero()) return false;
        if (r.window) needsWindow_ = true;
        return true;
      }
      case ZeroSign::Shown:
        break;
    }
    return false;
  }
  bool RecordWanted() override {
    const std::size_t n = records_.size();
    return n == 0 || n > unread_.size() || unread_[n - 1] == 0;
  }
  void RecordWhen(JitCond c, std::int32_t ifTrue, std::int32_t ifFalse) override {
    if (!RecordWanted()) return;
    WritingRecord();
    const auto cc = static_cast<std::uint8_t>(c);
    choice_ = {currentRec_, cc, ifTrue, ifFalse, a_.code.size(), 0};
    if ((ifTrue == 1 && ifFalse == 0) || (ifTrue == 0 && ifFalse == 1)) {
      a_.Rr(false, {0x0F, static_cast<std::uint8_t>(0x90 | (ifTrue == 1 ? cc : cc ^ 1))}, 0, RAX);  // setcc al
      a_.Rr(false, {0x0F, 0xB6}, RAX, RAX);  // movzx eax, al
    } else {
      a_.MovImm32(RAX, ifFalse);
      CmovConstant(cc, ifTrue);
    }
    choice_.storeAt = a_.code.size();
    StoreRecord();
  }
  // The record RecordWhen made last: the condition and the two values, where
  // its instructions start and where its store does.
  struct RecordChoice {
    std::int32_t rec = -1;
    std::uint8_t cc = 0;
    std::int32_t ifTrue = 0, ifFalse = 0;
    std::size_t from = 0, storeAt = 0;
  };
  RecordChoice choice_;
  // cmovcc eax, [rip + the place of value]: one instruction where a move of
  // value into a register and a cmov take two.
  void CmovConstant(std::uint8_t cc, std::int32_t value) {
    Raw bytes{};
    std::memcpy(bytes.data(), &value, sizeof value);
    RawOperand({0x0F, static_cast<std::uint8_t>(0x40 | cc)}, RAX, bytes);
  }
  // eax to the step's record. Until anything else but x87 instructions is
  // emitted eax still holds it, and the event may take it from there
  // (JumpsWhenBelow, RecordInEax).
  void StoreRecord() {
    recordStoredAt_ = a_.code.size();
    a_.Rm(false, {0x89}, RAX, Rec());
    recordStoredEnd_ = a_.code.size();
    recordStoredRec_ = currentRec_;
  }
  // eax still holds the step's record stored last: the store is in place
  // (Truncate forgets it), no jump lands after it, and only x87
  // instructions follow it.
  bool RecordStillInEax() const {
    return recordStoredRec_ == currentRec_ && a_.lastTarget <= recordStoredAt_ && X87OnlySince(recordStoredEnd_);
  }
  // Whether everything emitted from the offset on is x87 instructions but
  // FNSTSW AX (with no prefix): none of them writes a general register.
  bool X87OnlySince(std::size_t from) const {
    const std::size_t end = a_.code.size();
    for (std::size_t at = from; at < end;) {
      const std::uint8_t op = a_.code[at];
      if (op < 0xD8 || op > 0xDF || at + 1 >= end) return false;
      const std::uint8_t modrm = a_.code[at + 1];
      if (op == 0xDF && modrm == 0xE0) return false;
      at += 2;
      if (modrm >= 0xC0) continue;
      // A memory operand: its SIB byte and displacement.
      const int mod = modrm >> 6, rm = modrm & 7;
      bool disp32 = mod == 2 || (mod == 0 && rm == 5);
      if (rm == 4) {
        if (at >= end) return false;
        disp32 |= mod == 0 && (a_.code[at] & 7) == 5;
        ++at;
      }
      at += disp32 ? 4 : mod == 1 ? 1 : 0;
    }
    return true;
  }
  void JumpsAlways() override {
    jumpsNever_ = false;
    if (blocks_.empty() && !inEdge_) {
      jumpsAlways_ = true;  // known when the code is made (RecordEvent)
      return;
    }
    a_.Rm(false, {0xC6}, 0, RecJumps());
    a_.Byte(1);
  }
  // Nothing to store: the record's event then only keeps it (RecordEvent),
  // the one reader of the jump byte.
  void JumpsNever() override { jumpsNever_ = true; }
  bool WholePowerOf() override;
  // |st(i)| is plain (IsPlainPowerBase), or the guard's way.
  void PlainBaseGuard(int i, int n);
  bool PowerStays(int i, int n);
  void Pop() override {
    Wrote(0);
    --depth_;
    // A value just loaded is simply not loaded.
    if (TakeBack(loadAt_, loadSize_)) return;
    // Right after an exchange with st(1): the value that was st(1) goes in place.
    if (TakeBack(exchangeAt_, 2)) return DropSecond();
    a_.X87(0xDD, 0xD8, 0);
  }
  // Drops st(1), keeping st(0). After a value pushed and then a copy of
  // st(k), the copy alone of what is now st(k + 1): one copy instead of
  // three instructions.
  void DropSecond() {
    const std::size_t copy = copyAt_;
    const int from = CopiedRegister(copy);
    if (copy == loadAt_ && copy + 2 == a_.code.size() && loadedBefore_ + loadedBeforeSize_ == copy &&
        Reworkable(loadedBefore_) && from > 0) {
      Truncate(loadedBefore_);
      Loading(2);
      copyAt_ = a_.code.size();
      a_.X87(0xD9, 0xC0, from - 1);
      return;
    }
    StoreBelow(1, InPassChain());
  }
  void StoreTo(int i) override {
    Wrote(i, RangeAt(0));
    StoreBelow(i, InPassChain());
    --depth_;
  }
  // One point's code inside a loop runs the length of the chain from pass
  // to pass (the points of a batch overlap).
  bool InPassChain() const { return onePoint_ && loopSlot_ >= 0; }
  // st(0) in place of st(i), popped. On a chain the point waits for, the
  // top goes down by an exchange, which only renames, and the value left on
  // top is dropped, where a store to st(i) would add its time to the chain;
  // elsewhere one instruction costs less.
  void StoreBelow(int i, bool onChain) {
    if (onChain) {
      a_.X87(0xD9, 0xC8, i);  // fxch st(i)
      a_.X87(0xDD, 0xD8, 0);  // fstp st(0)
    } else {
      a_.X87(0xDD, 0xD8, i);  // fstp st(i)
    }
  }
  void Exchange(int i) override {
    const Range top = RangeAt(0), other = RangeAt(i);
    Wrote(i, top);
    Wrote(0, other);
    if (i == 1) exchangeAt_ = a_.code.size();
    a_.X87(0xD9, 0xC8, i);
  }
  void Abs() override {
    Wrote(0, Absolute(RangeAt(0)));
    a_.Byte(0xD9);
    a_.Byte(0xE1);
  }
  void Sqrt() override {
    Wrote(0, SquareRoot(RangeAt(0)));
    a_.Byte(0xD9);
    a_.Byte(0xFA);
  }
  void Negate() override {
    Wrote(0, Negated(RangeAt(0)));
    a_.Byte(0xD9);
    a_.Byte(0xE0);
  }
  void RoundToNearest() override {
    Wrote(0);
    a_.Byte(0xD9);
    a_.Byte(0xFC);
  }
  void RecordWhole(int i) override {
    WritingRecord();
    Load(i);
    a_.Rm(false, {0xDF}, 7, Frame(IntScratch));  // fistp qword (NaN, beyond 2^63: -2^63)
    --depth_;
    a_.Rm(true, {0x8B}, RAX, Frame(IntScratch));
    // Within [-2^62, 2^62]: rax + 2^62 in [0, 2^63], unsigned.
    a_.MovImm64(RCX, std::uint64_t{1} << 62);
    a_.Rr(true, {0x01}, RAX, RCX);  // add rcx, rax
    a_.MovImm64(RDX, std::uint64_t{1} << 63);
    a_.Rr(true, {0x39}, RDX, RCX);  // cmp rcx, rdx
    BailIf(0x7);                    // ja
    a_.Rm(false, {0x89}, RAX, Rec());
  }
  void Arith(X87Arith op) override {
    const Range a = RangeAt(1), b = RangeAt(0);
    Range r;
    switch (op) {
      case X87Arith::Add: r = Sum(a, b); break;
      case X87Arith::Sub: r = Sum(a, Negated(b)); break;
      case X87Arith::Mul: r = Product(a, b); break;
      case X87Arith::Div: r = Quotient(a, b); break;
    }
    Wrote(1, r);
    --depth_;
    // The operation's forms, in the order of X87Arith, by where st(0) stands:
    // its left operand (TopFirst) or its right one (TopSecond). Over st(i),
    // the second byte: with D8 st(0) = st(0) op st(i) or st(i) op st(0),
    // with DE (popping) st(i) = st(0) op st(i) or st(i) op st(0). Over a
    // double in memory, the reg field of DC: st(0) op m64 or m64 op st(0).
    static constexpr std::uint8_t TopFirst[] = {0xC0, 0xE0, 0xC8, 0xF0};
    static constexpr std::uint8_t TopSecond[] = {0xC0, 0xE8, 0xC8, 0xF8};
    static constexpr std::uint8_t MemoryTopFirst[] = {0, 4, 1, 6};
    static constexpr std::uint8_t MemoryTopSecond[] = {0, 5, 1, 7};
    const auto k = static_cast<std::size_t>(op);
    // An exchange just made is taken back: the reversed operation reads the
    // operands where they were.
    const bool reversed = TakeBack(exchangeAt_, 2);
    if (TakeBack(zeroOrOneAt_, 2)) {
      // As a double from the pool.
      constantAt_ = a_.code.size();
      a_.Byte(0xDD);
      a_.Byte(0x05);
      a_.Dword(0);
      UsePool(zeroOrOne_);
    }
    // A constant loaded just before a copy of a register: the copy first
    // (of the register one place up), then the operation with the constant
    // as its memory operand. Not on a pass's chain, where the register read
    // in place (below) keeps the copy off it.
    const std::size_t copy = constantAt_ + ConstantLoadSize;
    if (!InPassChain() && copy == copyAt_ && copy + 2 == a_.code.size() && Reworkable(constantAt_) &&
        a_.code[constantAt_] == 0xDD && a_.code[constantAt_ + 1] == 0x05 && CopiedRegister(copy) > 0 &&
        !poolUses_.empty() && poolUses_.back().at == constantAt_ + 2) {
      // Without the exchange the constant is the left operand.
      const std::uint8_t ext = (reversed ? MemoryTopFirst : MemoryTopSecond)[k];
      const int from = CopiedRegister(copy);
      const std::size_t pool = poolUses_.back().index;
      Truncate(constantAt_);
      a_.X87(0xD9, 0xC0, from - 1);  // fld st(i - 1)
      a_.Byte(0xDC);
      a_.Byte(static_cast<std::uint8_t>(0x05 | ext << 3));
      a_.Dword(0);
      poolUses_.push_back({a_.code.size() - 4, pool});
      takeBackFloor_ = a_.code.size();
      return;
    }
    // A copy of a register just made: the operation reads the register.
    if (const int from = CopiedRegister(copyAt_);
        from >= 0 && copyAt_ + 2 == a_.code.size() && Reworkable(copyAt_)) {
      Truncate(copyAt_);
      a_.X87(0xD8, (reversed ? TopSecond : TopFirst)[k], from);
      return;
    }
    // A constant just loaded (a double in the pool, 0 or 1) becomes the
    // operation's memory operand: one instruction, the same value.
    if (constantAt_ + ConstantLoadSize == a_.code.size() && Reworkable(constantAt_) &&
        a_.code[constantAt_] == 0xDD && a_.code[constantAt_ + 1] == 0x05) {
      const std::uint8_t ext = (reversed ? MemoryTopSecond : MemoryTopFirst)[k];
      a_.code[constantAt_] = 0xDC;
      a_.code[constantAt_ + 1] = static_cast<std::uint8_t>(0x05 | ext << 3);
      takeBackFloor_ = a_.code.size();
      constantAt_ = Nowhere;
      return;
    }
    // st(1) op st(0), or st(0) op st(1) where an exchange was taken back.
    a_.X87(0xDE, (reversed ? TopFirst : TopSecond)[k], 1);
  }
  void Square() override {
    // A value times itself: never negative.
    Wrote(0, Absolute(Product(RangeAt(0), RangeAt(0))));
    a_.X87(0xD8, 0xC8, 0);
  }
  void MulBy(int i) override {
    Wrote(0, Product(RangeAt(0), RangeAt(i)));
    a_.X87(0xD8, 0xC8, i);
  }
  void Edge(RealJitEdge edge) override {
    edges_.push_back({edge, currentStep_, operandBase_, operandCount_, {}, 0});
    inEdge_ = true;
    edgeRanges_ = ranges_;
  }
  void Join() override { EndEdge(operandCount_, false, false); }
  void JoinInRange() override { EndEdge(operandCount_, false, true); }
  void JoinInPlace() override { EndEdge(0, true, false); }
  void JoinInPlaceInRange() override { EndEdge(0, true, true); }
  // The edge's value joins here, on top of the operands kept below it (as
  // many as the common path left). Where the edge can be taken nothing is
  // known of the value, unless keepRange.
  void EndEdge(int kept, bool inPlace, bool keepRange) {
    if (!inEdge_ || depth_ != operandBase_ + kept + 1) failed_ = true;
    // The operands kept are as they were at Edge on the edge's way: what the
    // guards learnt of them holds on the common path alone.
    for (int k = 0; k < kept; ++k) {
      const auto at = static_cast<std::size_t>(operandBase_ + k);
      if (at < ranges_.size()) ranges_[at] = Union(ranges_[at], edgeRanges_[at]);
    }
    if (inEdge_ && !keepRange && !edges_.back().jumps.empty()) Wrote(0);
    if (!edges_.empty()) {
      edges_.back().join = Here();
      edges_.back().inPlace = inPlace;
    }
    inEdge_ = false;
  }
  void If(JitCond c) override {
    blocks_.push_back({a_.Jcc(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ 1)), depth_});
    blockRanges_.push_back(ranges_);
  }
  void EndIf() override {
    if (blocks_.empty() || blocks_.back().depth != depth_) {
      failed_ = true;
      return;
    }
    a_.Patch(blocks_.back().at, a_.code.size());
    blocks_.pop_back();
    // Either way through the block.
    for (std::size_t k = 0; k < ranges_.size(); ++k) ranges_[k] = Union(ranges_[k], blockRanges_.back()[k]);
    blockRanges_.pop_back();
  }
  void Compare(int i, bool pop) override {
    if (pop) Wrote(0);
    a_.X87(pop ? 0xDF : 0xDB, 0xE8, i);  // fucomip / fucomi
    if (pop) --depth_;
  }
  void Move(JitCond c, int i) override {
    Wrote(0, Union(RangeAt(0), RangeAt(i)));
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
    if (const long double* c = ConstantOperand(i)) {
      // Decided now for a constant that holds (the code is made again when
      // it changes).
      const long double m = *c < 0 ? -*c : *c;
      if ((lowStrict ? m > lowest : m >= lowest) && m <= highest) return;
    }
    // Twice the lowest is a bound a known range can be held to when the
    // lowest itself is excluded.
    if (KnownWithin(i, lowStrict ? 2 * lowest : lowest, highest, false)) return;
    if (KnownWithin(i, lowStrict ? 2 * lowest : lowest, highest, true)) {
      // Within but for an exact 0: that alone leaves, and past it the value
      // is not 0.
      LoadZero();
      Compare(i + 1, true);
      BailIfComparedZero(i);
      return;
    }
    // A known range holds no NaN.
    const bool belowHighest = KnownWithin(i, 0.0L, highest, true);
    Load(i);
    Abs();
    if (!belowHighest) {
      LoadConstant(highest);
      Compare(1, true);
      BailUnless(JitCond::AboveEq);
    }
    // NaN has left: lowest against |v| is ordered.
    LoadConstant(lowest);
    Compare(1, true);
    BailUnless(lowStrict ? JitCond::Below : JitCond::BelowEq);
    Pop();
  }
  void BailIfComparedZero(int i) override {
    BailIf(0x4);  // je: equal or unordered
    NotZero(i);
  }
  void NotZero(int i) override {
    Range r = RangeAt(i);
    r.zero = false;
    SetRange(i, r);
  }
  int CopiedRegisterOnTop() override {
    const int from = CopiedRegister(copyAt_);
    return from >= 1 && copyAt_ + 2 == a_.code.size() && Reworkable(copyAt_) ? from : -1;
  }
  bool DropLoadedUnder() override {
    if (exchangeAt_ == Nowhere || loadAt_ == Nowhere || exchangeAt_ + 2 != a_.code.size() ||
        loadAt_ + loadSize_ != exchangeAt_ || !Reworkable(loadAt_))
      return false;
    const Range top = RangeAt(0);
    Truncate(loadAt_);
    --depth_;
    Wrote(0, top);
    return true;
  }
  void Flag(int k, JitCond c) override { a_.Rr(false, {0x0F, static_cast<std::uint8_t>(0x90 | static_cast<int>(c))}, 0, k == 0 ? R8 : R9); }
  void Record(std::int32_t value) override {
    if (!RecordWanted()) return;
    WritingRecord();
    if (blocks_.empty() && !inEdge_) {
      // Made at once where its event reads it (RecordInEax, RecordEvent).
      constantRecord_ = {currentRec_, value};
      return;
    }
    a_.Rm(false, {0xC7}, 0, Rec());  // mov dword [record], value
    a_.Dword(static_cast<std::uint32_t>(value));
  }
  // The step's record into eax for its event, unless eax still holds it.
  void RecordInEax() {
    if (constantRecord_.rec == currentRec_) {
      a_.MovImm32(RAX, constantRecord_.value);
      constantRecord_.rec = -1;
      return;
    }
    if (RecordStillInEax()) return;
    a_.Rm(false, {0x8B}, RAX, Rec());
  }
  const long double* KnownConstant(int i) override { return ConstantOperand(i); }
  int KnownSign(int i) override {
    const Range r = RangeAt(i);
    if (!r.known) return 0;
    const int sign = !r.zero && r.neg && !r.pos ? -1 : !r.neg ? 1 : 0;
    if (sign != 0 && r.window) needsWindow_ = true;
    return sign;
  }
  void RecordFlagsAgree(std::int32_t ifSame, std::int32_t ifDiffer) override {
    if (!RecordWanted()) return;
    WritingRecord();
    a_.MovImm32(RAX, ifDiffer);
    a_.Rr(false, {0x3A}, R8, R9);  // cmp r8b, r9b
    CmovConstant(0x4, ifSame);     // cmove
    StoreRecord();
  }
  void JumpsWhenBelow(int i, long double bound) override {
    const auto jump = [&] {
      // A jump when bound > |st(i)|.
      Load(i);
      Abs();
      LoadConstant(bound);
      Compare(1, true);
      Pop();                               // the flags stay
      a_.Rr(false, {0x0F, 0x97}, 0, RCX);  // seta cl
    };
    if (constantRecord_.rec != currentRec_ && recordStoredRec_ == currentRec_ &&
        recordStoredEnd_ == a_.code.size() && a_.lastTarget <= recordStoredAt_) {
      // The record was just made in eax: the event reads it there, and
      // nothing else reads its slot (no jump lands after its store).
      const RecordChoice c = choice_;
      if (c.rec == currentRec_ && c.storeAt == recordStoredAt_ && a_.lastTarget <= c.from) {
        // Made by RecordWhen from the flags, which still hold: the event
        // branches on them instead.
        Truncate(c.from);
        EventOfChoice(c, jump);
      } else {
        Truncate(recordStoredAt_);
        EventOfEax(jump);
      }
    } else {
      RecordInEax();
      EventOfEax(jump);
    }
    choice_ = {};
    jumpsNever_ = false;
    eventDone_ = true;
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

  // The operands of a row's instructions: at operandBase_ up, operandCount_
  // of them, as the step reads them; a constant one is known while no
  // instruction has written any of their places.
  void BeginHook(std::initializer_list<const RealOperand*> operands) {
    operandCount_ = static_cast<int>(operands.size());
    operandBase_ = depth_ - operandCount_;
    int k = 0;
    for (const RealOperand* o : operands) hookOperands_[k++] = o;
    operandsIntact_ = true;
    jumpsNever_ = false;
    // Nothing known below the operands; theirs from what they are.
    hookActive_ = true;
    ranges_.fill(Range{});
    k = 0;
    for (const RealOperand* o : operands) SetRange(operandCount_ - 1 - k++, RangeOf(*o));
  }
  // st(i) written; what is known of its new value (nothing by default).
  void Wrote(int i, const Range& range = {}) {
    if (depth_ - 1 - i < operandBase_ + operandCount_) operandsIntact_ = false;
    SetRange(i, range);
  }
  // The operand at st(i), while the operands are as the step read them.
  const RealOperand* IntactOperand(int i) const {
    const int k = depth_ - 1 - i - operandBase_;
    if (!operandsIntact_ || k < 0 || k >= operandCount_) return nullptr;
    return hookOperands_[k];
  }
  // What is known of st(i): only inside a row's instructions (from its
  // operands on) is every value on the stack followed.
  Range RangeAt(int i) const {
    const int at = depth_ - 1 - i;
    if (!hookActive_ || at < 0 || at >= static_cast<int>(ranges_.size())) return {};
    return ranges_[static_cast<std::size_t>(at)];
  }
  void SetRange(int i, const Range& r) {
    const int at = depth_ - 1 - i;
    if (at < 0 || at >= static_cast<int>(ranges_.size())) return;  // beyond the stack: the code fails
    ranges_[static_cast<std::size_t>(at)] = r;
  }
  // An operand's range: a known value's, the window's for an input, a
  // step's as it was made.
  Range RangeOf(const RealOperand& o) const {
    if (const long double* v = KnownValue(o)) return RangeOfValue(*v);
    if (o.kind == RealOperand::Variable && o.index != loopSlot_ && inWindow_) {
      Range r;
      r.known = r.zero = r.pos = r.neg = r.window = true;
      r.lo = -InputWindowExponent;
      r.hi = InputWindowExponent + 1;
      return r;
    }
    if (o.kind == RealOperand::Step) return stepRanges_[static_cast<std::size_t>(o.index)];
    if (o.kind == RealOperand::Variable && o.index == loopSlot_ && !indexLoop_ && iterRangeKnown_) return iterRange_;
    return {};
  }
  bool KnownWithin(int i, long double lowest, long double highest, bool zero) override {
    return Within(RangeAt(i), lowest, highest, zero);
  }
  bool KnownProductWithin(int i, int j, long double lowest, long double highest, bool zero) override {
    return Within(Product(RangeAt(i), RangeAt(j)), lowest, highest, zero);
  }
  bool KnownPlusZeroOrWithin(int i, long double lowest, long double highest) override {
    const Range r = RangeAt(i);
    return (r.plusZero || !r.zero) && Within(r, lowest, highest, true);
  }
  bool Within(const Range& r, long double lowest, long double highest, bool zero) {
    if (!RangeWithin(r, lowest, highest, zero)) return false;
    if (r.window) needsWindow_ = true;
    return true;
  }

  // Its value when the code is made knows it (KnownValue).
  const long double* ConstantOperand(int i) const {
    const RealOperand* o = IntactOperand(i);
    return o != nullptr ? KnownValue(*o) : nullptr;
  }
  bool IndexOperand(int i) const {
    const RealOperand* o = IntactOperand(i);
    return o != nullptr && o->kind == RealOperand::Variable && o->index == loopSlot_ && indexLoop_;
  }

  void Grow(int n) {
    depth_ += n;
    if (depth_ > X87Depth) failed_ = true;
    for (int k = 0; k < n; ++k) SetRange(k, Range{});
  }
  void BailIf(std::uint8_t cc) {
    if (depth_ < 0 || depth_ > X87Depth) {
      failed_ = true;
      return;
    }
    if (inEdge_)
      edges_.back().jumps.push_back({a_.Jcc(cc), depth_});
    else
      bails_.push_back({a_.Jcc(cc), depth_});
  }
  void BailAlways() { bails_.push_back({a_.Jmp(), depth_}); }

  std::int32_t SpillOffset(std::int32_t step) const { return spillBase_ + step * 16; }
  Mem Rec() const { return {RSP, -1, recBase_ + currentRec_ * 16}; }
  Mem RecJumps() const { return {RSP, -1, recBase_ + currentRec_ * 16 + 4}; }
  Mem RecLast() const { return {RSP, -1, recBase_ + currentRec_ * 16 + 8}; }
  // The last record read, or written, here: the first use of each decides
  // whether one point's code loads it at its entry (LiveRecordLoads).
  Mem RecLastRead() {
    NoteFirstUse(FirstUse::Read);
    KnownRecord& known = lastKnown_[static_cast<std::size_t>(currentRec_)];
    if (known.rec == currentRec_ && known.unwritten) {
      // Written here first; once for good where every point passes.
      SetElsewhere();
      a_.Rm(false, {0xC7}, 0, RecLast());  // mov dword [last], value
      a_.Dword(static_cast<std::uint32_t>(known.value));
      known.unwritten = !EveryPointHere();
    }
    return RecLast();
  }
  Mem RecLastWritten() {
    NoteFirstUse(LastWrittenAtEveryPoint() ? FirstUse::Written : FirstUse::Read);
    SetElsewhere();
    return RecLast();
  }
  // The last record is written other than by its event's change
  // (RecordChanged): the point writes it back to its node at every point.
  void SetElsewhere() { setElsewhere_[static_cast<std::size_t>(currentRec_)] = 1; }
  // The last record is written here by every point that gets this far.
  bool LastWrittenAtEveryPoint() const { return !records_.empty() && records_.back().everyPoint && EveryPointHere(); }
  // Every point that gets this far runs the code here once.
  bool EveryPointHere() const {
    return blocks_.empty() && !inEdge_ && conditional_ == 0 && backEdges_ == 0;
  }
  static Mem Frame(std::int32_t offset) { return {RSP, -1, offset}; }
  // The point's byte in the array at rax (one point's code has no index).
  Mem PointByte() const { return onePoint_ ? Mem{RAX} : Mem{RAX, R12}; }

  // Where an operand that is not on the stack lives; base register in use.
  Mem Place(const RealOperand& o) {
    if (o.kind == RealOperand::Step) return {RSP, -1, keepBase_ + keepIndex_[static_cast<std::size_t>(o.index)] * 16};
    if (o.kind == RealOperand::Variable) return VariablePlace(o.index);
    a_.Address(RAX, o.at);
    return {RAX};
  }
  // A variable: the loop's value while a loop sets it, else its input
  // column or its slot.
  Mem VariablePlace(int slot) {
    if (slot == loopSlot_) {
      if (xAt_ >= 0 || xTaken_) failed_ = true;  // X on the stack has no place
      if (indexLoop_) {
        // The index as the slot would hold it, made where a call reads it.
        LoadIndex();
        a_.Fstp80(Frame(LoopValueOffset));
        --depth_;
      }
      return Frame(LoopValueOffset);
    }
    for (int k = 0; k < 2; ++k)
      if (slots_[k] == slot) return {k == 0 ? R14 : R15};
    if (rdxHolds_.slot == slot && rdxHolds_.at == a_.code.size()) return {RDX};
    a_.Address(RAX, &p_.vars[slot].re);
    return {RAX};
  }
  std::vector<std::int32_t> memorySlots_;
  // rdx holds the address of an input's slot where the code is at that
  // offset (right after the window's test of it).
  struct {
    int slot = -1;
    std::size_t at = 0;
  } rdxHolds_;
  static constexpr std::size_t AddressSize = 10;  // mov r64, imm64
  // The variable slots the code reads in memory: not a SUM's or PROD's own
  // variable inside its body, whose value the code keeps itself (an ITER
  // starts from its variable's).
  std::vector<std::int32_t> SlotsReadInMemory() const {
    std::vector<std::int32_t> out;
    std::vector<const RealStep*> loops;  // the loops around the step
    const auto read = [&](std::int32_t slot) {
      if (std::find(out.begin(), out.end(), slot) == out.end()) out.push_back(slot);
    };
    const auto operand = [&](const RealOperand& o) {
      if (o.kind != RealOperand::Variable) return;
      for (const RealStep* l : loops)
        if (l->slot == o.index) return;
      read(o.index);
    };
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(p_.steps.size()); ++i) {
      while (!loops.empty() && i >= loops.back()->end) loops.pop_back();
      const RealStep& s = p_.steps[static_cast<std::size_t>(i)];
      operand(s.a);
      operand(s.b);
      if (s.op->form == RealOp::Form::Loop) {
        if (s.op->loop == RealOp::Loop::Iterate) read(s.slot);
        loops.push_back(&s);
      }
      operand(s.c);  // a loop's: its body's value
    }
    return out;
  }
  // Leaves the point unless every variable the program reads is 0 or in
  // the window (InInputWindow), by its exponent and mantissa bits.
  void WindowTest() {
    windowCount_ = 0;
    for (const std::int32_t slot : memorySlots_) {
      Mem m{RDX};
      if (slot == slots_[0] || slot == slots_[1]) {
        m = {slot == slots_[0] ? R14 : R15};
      } else {
        a_.Address(RDX, &p_.vars[slot].re);
      }
      a_.Rm(false, {0x0F, 0xB7}, RAX, {m.base, -1, 8});  // movzx eax, word [m + 8]
      a_.Rr(false, {0x81}, 4, RAX);                      // and eax, the exponent field
      a_.Dword(LdBits::FieldMax);
      // lea ecx, [rax - lowest exponent]
      a_.Rm(false, {0x8D}, RCX, {RAX, -1, -static_cast<std::int32_t>(LdBits::Bias - InputWindowExponent)});
      a_.Rr(false, {0x81}, 7, RCX);  // cmp ecx, span
      a_.Dword(static_cast<std::uint32_t>(2 * InputWindowExponent));
      const std::size_t in = a_.Jcc(0x6);  // jbe
      // Outside: only 0 passes (exponent and mantissa zero).
      a_.Rm(true, {0x8B}, RCX, m);    // mov rcx, [m]
      a_.Rr(true, {0x0B}, RCX, RAX);  // or rcx, rax
      BailIf(0x5);                    // jnz
      ++windowCount_;
      a_.Patch(in, a_.code.size());
    }
  }
  // The index of the SUM or PROD running, exact.
  void LoadIndex() {
    if (indexKnown_) return LoadConstant(knownIndex_);
    Grow(1);
    a_.Rm(false, {0xDF}, 5, Frame(IndexOffset));  // fild qword
  }
  // X's register becomes an operand, with no copy on the pass's chain; no
  // instruction loaded it, so none is there to take back.
  void TakeX() {
    --pinned_;
    xAt_ = -1;
    xTaken_ = true;
    for (std::size_t* at : LoadMarks()) *at = Nowhere;
  }
  void LoadVariable(int slot) {
    if (slot == loopSlot_ && indexLoop_) return LoadIndex();
    if (slot == loopSlot_ && xAt_ >= 0) {
      if (!TakesXNow()) return Load(depth_ - 1 - xAt_);
      return TakeX();
    }
    if (slot == inputKept_ && slot != loopSlot_) return Load(depth_ - 1);
    Grow(1);
    a_.Fld80(VariablePlace(slot));
  }
  // The input the steps read most often, when they read it more than once
  // (in a loop's body each pass counts, but not where the loop's own
  // variable hides it), loaded once at the bottom of the stack: each read
  // is then a copy of a register rather than a load of ten bytes.
  void KeepInput() {
    std::array<int, VarSlotCount> reads{};
    std::int32_t loopEnd = -1, hidden = -1;
    int passes = 1;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(p_.steps.size()); ++i) {
      const RealStep& s = p_.steps[static_cast<std::size_t>(i)];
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
    Grow(1);
    a_.Fld80(VariablePlace(slot));
    inputKept_ = slot;
    pinned_ = depth_;
    registersUsed_ = true;
  }
  void LoadPlace(const RealOperand& o) {
    if (o.kind == RealOperand::Variable) return LoadVariable(o.index);
    if (o.kind == RealOperand::Constant || o.kind == RealOperand::Absent) {
      // Taken as it is now (a double loads faster); the code is made again
      // when a constant changes (RealJitCode::Current).
      Bake(o.at);
      LoadConstant(*o.at);
      return;
    }
    Grow(1);
    a_.Fld80(Place(o));
  }
  // Each place once (a loop compiled pass by pass takes its constants at
  // every pass), so that the check before each run stays short.
  void Bake(const long double* at) {
    if (bakedAt_.insert(at).second) baked_.push_back({at, LdBits::Of(at)});
  }
  void BakeCount(const std::int32_t* at) { bakedCounts_.push_back({at, *at}); }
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

  // How many operands are read off the stack, when they are the last values
  // made, in order; -1 when they are not.
  int StackOperands(const std::vector<Source>& sources) const {
    std::size_t onStack = 0;
    for (const Source& s : sources) onStack += s.stack ? 1 : 0;
    if (stack_.size() < onStack) return -1;
    for (std::size_t k = 0, j = stack_.size() - onStack; k < sources.size(); ++k)
      if (sources[k].stack && stack_[j++].step != sources[k].operand->index) return -1;
    return static_cast<int>(onStack);
  }

  // Which of the operands is the X of the loop running (the last that
  // is), else -1.
  int SourceOfX(const std::vector<Source>& sources) const {
    int x = -1;
    for (std::size_t k = 0; k < sources.size(); ++k)
      if (IsVariable(*sources[k].operand, loopSlot_)) x = static_cast<int>(k);
    return x;
  }
  // Puts the operands on the stack in order (the last on top), taking the
  // stack operands off the list of values.
  void Operands(const std::vector<Source>& sources, int extra) {
    const int m = static_cast<int>(sources.size());
    const int onStack = StackOperands(sources);
    if (onStack < 0) {
      failed_ = true;
      return;
    }
    bool spilled = false;
    for (std::size_t j = stack_.size() - static_cast<std::size_t>(onStack); j < stack_.size(); ++j)
      spilled |= !stack_[j].inRegister;
    if (spilled || depth_ + (m - onStack) + extra > X87Depth) SpillAll();
    // cur: which operand sits at each stack position, bottom to top.
    std::vector<int> cur;
    if (depth_ > pinned_ && onStack > 0) {
      // X's register right below the step's values: the operand in place,
      // at the bottom of them.
      const int x = stepNow_ == takesX_ && xAt_ >= 0 && xAt_ == pinned_ - 1 && pinned_ == depth_ - onStack
                        ? SourceOfX(sources)
                        : -1;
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
    } else {
      // X's register taken as an operand (LoadVariable) must be on top as
      // it is taken: that operand first, the exchanges below order them.
      const int first = TakesXNow() ? SourceOfX(sources) : -1;
      if (first >= 0) {
        LoadPlace(*sources[static_cast<std::size_t>(first)].operand);
        cur.push_back(first);
      }
      for (int k = 0; k < m; ++k) {
        if (k == first) continue;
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

  // The step's value is on top of the stack; what is known of it.
  void Made(std::int32_t i, const Range& range = {}) {
    hookActive_ = false;
    stepRanges_[static_cast<std::size_t>(i)] = range;
    stack_.push_back({i, true});
    if (keepIndex_[static_cast<std::size_t>(i)] >= 0)
      StoreCopy({RSP, -1, keepBase_ + keepIndex_[static_cast<std::size_t>(i)] * 16});
  }
  // A copy of st(0) to m; st(0) stays.
  void StoreCopy(Mem m) {
    Load(0);
    a_.Fstp80(m);
    --depth_;
  }

  static std::int32_t Arg(std::size_t offset) { return static_cast<std::int32_t>(offset); }

  // After a recording step: a record that changed raises the flag when the
  // change is a jump; the record becomes the last one.
  void RecordEvent(std::int32_t i) {
    const bool unread = !RecordWanted();
    const bool always = jumpsAlways_;
    jumpsAlways_ = false;
    if (records_.empty() || records_.back().step != i) failed_ = true;
    if (eventDone_) {
      eventDone_ = false;
      if (unread) failed_ = true;
      return;
    }
    currentRec_ = recIndex_[static_cast<std::size_t>(i)];
    if (jumpsNever_) {
      // No change of it can be a jump: it only becomes the last one.
      jumpsNever_ = false;
      if (!records_.empty()) records_.back().onlyKept = true;
      if (unread) return;
      if (constantRecord_.rec == currentRec_) {
        // A record known when the code is made: the last one at once.
        const std::int32_t value = constantRecord_.value;
        constantRecord_.rec = -1;
        const bool everyPoint = LastWrittenAtEveryPoint();
        const Mem last = RecLastWritten();
        if (everyPoint) {
          // Written where it is read (RecLastRead); the point's end writes
          // the node's as an immediate.
          lastKnown_[static_cast<std::size_t>(currentRec_)] = {currentRec_, value, true};
          return;
        }
        a_.Rm(false, {0xC7}, 0, last);  // mov dword [last], value
        a_.Dword(static_cast<std::uint32_t>(value));
        lastKnown_[static_cast<std::size_t>(currentRec_)] = {};
        return;
      }
      if (!RecordStillInEax()) a_.Rm(false, {0x8B}, RAX, Rec());
      a_.Rm(false, {0x89}, RAX, RecLastWritten());
      lastKnown_[static_cast<std::size_t>(currentRec_)] = {};
      return;
    }
    if (unread) failed_ = true;
    RecordInEax();
    if (always) {
      EventOfEax([] {}, true);
      return;
    }
    EventOfEax([&] { a_.Rm(false, {0x8A}, RCX, RecJumps()); });
  }
  // A step is about to make its record.
  void BeginRecord(std::int32_t i) { records_.push_back({i, false, backEdges_ == 0}); }
  // The record is written here: where every point that makes the step
  // passes, or not.
  void WritingRecord() {
    if (records_.empty())
      failed_ = true;  // a record outside a recording step
    else if (!blocks_.empty() || inEdge_)
      records_.back().everyPoint = false;
  }
  // The step's record in eax: where it differs from the last one, cl as
  // jump() leaves it (1 when the change is a jump) raises the point's flag
  // if the caller detects jumps; then it becomes the last one.
  // always: every change is a jump (cl is then the caller's detection).
  template <class Jump>
  void EventOfEax(const Jump& jump, bool always = false) {
    a_.Rm(false, {0x3B}, RAX, RecLastRead());
    const std::size_t same = a_.Jcc(0x4);
    RecordChanged(jump, always);
    a_.Patch(same, a_.code.size());
    lastKnown_[static_cast<std::size_t>(currentRec_)] = {};
  }
  // The same event where the record is one of two values as the flags
  // stand (c.cc: c.ifTrue, else c.ifFalse): each way compares the last
  // record with its value, and only a change puts it in eax. Where it stays
  // (at every pass and point but where the sign it follows changes) the way
  // through is a branch, a comparison and a branch.
  template <class Jump>
  void EventOfChoice(const RecordChoice& c, const Jump& jump) {
    const Mem last = RecLastRead();  // what it writes first leaves the flags
    const std::size_t toTrue = a_.Jcc(c.cc);
    const auto sameAs = [&](std::int32_t value) {
      if (value >= -128 && value <= 127) {
        a_.Rm(false, {0x83}, 7, last);  // cmp dword [last], value (a byte)
        a_.Byte(static_cast<std::uint8_t>(value));
      } else {
        a_.Rm(false, {0x81}, 7, last);  // cmp dword [last], value
        a_.Dword(static_cast<std::uint32_t>(value));
      }
      const std::size_t same = a_.Jcc(0x4);
      a_.MovImm32(RAX, value);
      return same;
    };
    const std::size_t sameFalse = sameAs(c.ifFalse);
    const std::size_t toEvent = a_.Jmp();
    a_.Patch(toTrue, a_.code.size());
    const std::size_t sameTrue = sameAs(c.ifTrue);
    a_.Patch(toEvent, a_.code.size());
    RecordChanged(jump, false);
    a_.Patch(sameFalse, a_.code.size());
    a_.Patch(sameTrue, a_.code.size());
    lastKnown_[static_cast<std::size_t>(currentRec_)] = {};
  }
  // The record in eax differs from the last one.
  template <class Jump>
  void RecordChanged(const Jump& jump, bool always) {
    if (always) {
      a_.Rm(true, {0x8B}, RCX, {RBX, -1, Arg(offsetof(RealJitArgs, detect))});
      a_.Rm(false, {0x8A}, RCX, {RCX});  // mov cl, [detect]
    } else {
      jump();
      a_.Rm(true, {0x8B}, RDX, {RBX, -1, Arg(offsetof(RealJitArgs, detect))});
      a_.Rm(false, {0x22}, RCX, {RDX});  // and cl, [detect]
    }
    a_.Rr(false, {0x80}, 1, RCX);  // or cl, RecordsChanged
    a_.Byte(RecordsChanged);
    a_.Rm(false, {0x08}, RCX, Frame(FlagOffset));
    FlagUsed(FirstUse::Read);
    a_.Rm(false, {0x89}, RAX, RecLast());  // where it is the same, the slot holds it
  }
  // work += rax; leaves the point when it reaches the next check.
  void ChargeRax() {
    workInCode_ = true;
    a_.Rm(true, {0x01}, RAX, Frame(WorkOffset));
    a_.Rm(true, {0x8B}, RAX, Frame(WorkOffset));
    a_.Rm(true, {0x3B}, RAX, {RBX, -1, Arg(offsetof(RealJitArgs, next))});
    BailIf(0xD);
  }
  // A loop's whole work, charged where the code runs once a point.
  void ChargeOnce(long long units) {
    if (onePoint_ && backEdges_ == 0 && conditional_ == 0 && blocks_.empty() && !inEdge_) {
      // Every way through the point charges it: the caller does, before the
      // point starts. Whether the point reaches the check is the same (the
      // work only grows, and a point left writes nothing).
      staticWork_ = std::min(staticWork_ + std::min(units, MaxStaticWork), MaxStaticWork);
      return;
    }
    Charge(units);
  }
  void Charge(long long units) {
    if (units == 0) return;
    a_.MovImm64(RAX, static_cast<std::uint64_t>(units));
    ChargeRax();
  }
  // st(0) to the loop's value, dropped.
  void StoreLoopValue() {
    a_.Fstp80(Frame(LoopValueOffset));
    --depth_;
  }
  // A call's operands by address: every value goes to its frame slot (the
  // callee may use the whole stack); the operands read are taken off the list.
  std::vector<Source> CallSources(const RealStep& s, std::int32_t i) {
    const std::vector<Source> sources = Sources({&s.a, &s.b}, i);
    if (pinned_ > 0) failed_ = true;  // a call would take X's register
    const int onStack = StackOperands(sources);
    if (onStack < 0) failed_ = true;
    if (failed_) return sources;
    SpillAll();
    stack_.resize(stack_.size() - static_cast<std::size_t>(onStack));
    return sources;
  }

  void Step(std::int32_t i);
  void SumLoop(const RealStep& s, std::int32_t i);
  // A loop's passes when each is compiled on its own (a constant count or
  // constant bounds, and few passes of a short body), else -1: it runs as a
  // loop, counting its passes in rbp.
  std::int64_t UnrolledPasses(const RealStep& s, std::int32_t i) const;
  void IterLoop(const RealStep& s, std::int32_t i);
  bool FoldConstants(const RealStep& s, std::int32_t i);
  void KernelStep(const RealStep& s, std::int32_t i);
  void WholeStep(const RealStep& s, std::int32_t i);
  void CallStep(const RealStep& s, std::int32_t i);
  void SelectStep(const RealStep& s, std::int32_t i);
  JitCond ChoiceTest(const RealOp& op, int slot, int testAt);
  void ChoiceMemo(const RealStep& s, std::int32_t i, JitCond first);
  RealJitCall CallOf(const RealStep& s) const;
  void FindLazyChoices();
  void LazyChoice(std::int32_t i);
  void Commit();

  const RealProgram& p_;
  int slots_[2];
  Assembler a_;
  int depth_ = 0;
  bool failed_ = false;
  std::vector<Entry> stack_;
  std::vector<std::int32_t> firstReader_, keepIndex_, recIndex_;
  // A step's first step: the first of those its value is made from.
  std::vector<std::int32_t> firstOf_;
  // At the first step of a choice taken lazily (LazyChoice): the choice.
  std::vector<std::int32_t> lazyAt_;
  std::int32_t currentRec_ = 0;
  int loopSlot_ = -1;       // the slot of the loop being compiled
  bool indexLoop_ = false;  // that loop is a SUM or PROD, its variable the index
  bool registers_ = false;
  bool registersUsed_ = false;
  // The registers below the values stack_ holds: the input kept for the
  // point (at the bottom), then the X of an ITER that keeps it, at xAt_
  // from the bottom.
  int pinned_ = 0;
  int xAt_ = -1;
  int inputKept_ = -1;  // the slot of the input at the bottom
  // A pass of an unrolled SUM or PROD: its index, a constant there.
  bool indexKnown_ = false;
  long double knownIndex_ = 0.0L;
  // A pass of an unrolled ITER: what is known of its X.
  bool iterRangeKnown_ = false;
  Range iterRange_;
  // A pass of an unrolled ITER before its last: the step that makes the
  // pass's value, when the next pass shows nothing of a 0's sign there
  // (NextPassHidesZeroSign), else -1.
  std::int32_t hiddenPassValue_ = -1;
  bool NextPassHidesZeroSign(const RealStep& loop, std::int32_t i) const;
  // A pass of an unrolled ITER that keeps X in a register: the step that
  // reads X last, once (LastReadOfX), which takes X's register itself when
  // X is on top then, instead of a copy; -1 when none does. xTaken_: it did,
  // and the pass's value ends in X's register.
  std::int32_t takesX_ = -1;
  bool xTaken_ = false;
  std::int32_t stepNow_ = -1;
  std::int32_t LastReadOfX(const RealStep& loop, std::int32_t i) const;
  // The step being made is that one, and X is on top with nothing above it.
  bool TakesXNow() const { return stepNow_ == takesX_ && xAt_ == depth_ - 1 && pinned_ == depth_; }
  // The steps whose value was taken when the code was made, as their last
  // compilation left them (a loop's body is compiled once per pass when
  // unrolled), and the bytes of the load that pushed it.
  struct Folded {
    bool known = false;
    long double value = 0.0L;
    std::size_t from = 0, to = 0;
  };
  std::vector<Folded> folded_;
  // An unrolled SUM or PROD: the steps of its body whose value is the
  // same at every pass (no record, no read of its node, no draw, and
  // operands that are constants, inputs other than the index, or such
  // steps); the kernel calls among them are made at the first pass, their
  // value kept in their spill slot, which later passes load.
  std::vector<std::uint8_t> invariant_;
  std::vector<std::uint8_t> hoisted_;
  bool firstPass_ = false;
  // Whether one of them is a kernel call.
  bool FindInvariants(const RealStep& loop, std::int32_t i);
  bool ReuseHoisted(const RealStep& s, std::int32_t i);
  const long double* KnownValue(const RealOperand& o) const;
  void DropOperand(std::int32_t step);
  // DropOperand of each of sources that the stack holds, the last first.
  void DropStackOperands(const std::vector<Source>& sources);
  void PowerChain(int n);
  std::int32_t recBase_ = 0, spillBase_ = 0, keepBase_ = 0, frame_ = 0;
  struct Bail {
    std::size_t at;
    int depth;
  };
  std::vector<Bail> bails_;
  std::vector<Bail> blocks_;  // the If blocks open: their jumps past them
  // The edges of kernels, placed after the code: the jumps that reach one
  // (with their depths), the stack depth below the operands and their count.
  struct EdgeCall {
    RealJitEdge fn;
    const RealStep* step;
    int base;
    int operands;
    std::vector<Bail> jumps;
    std::size_t join;
    bool inPlace = false;  // its value takes the operands' place (JoinInPlace)
  };
  std::vector<EdgeCall> edges_;
  bool inEdge_ = false;
  std::array<Range, X87Depth + 1> edgeRanges_{};  // the stack's ranges at Edge
  const RealStep* currentStep_ = nullptr;
  int operandBase_ = 0, operandCount_ = 0;
  const RealOperand* hookOperands_[2] = {nullptr, nullptr};
  bool operandsIntact_ = false;
  // Ranges of the values on the stack, bottom first, followed while a row's
  // instructions run; the steps' as they were made; the ranges at each If
  // open.
  bool inWindow_ = false;
  bool needsWindow_ = false;
  bool onePoint_ = false;  // code for one point (no input columns)
  std::size_t windowCount_ = 0;  // the bails of WindowTest
  bool hookActive_ = false;
  // The row's instructions said its record never marks a jump; they did
  // the record's event themselves (JumpsWhenBelow).
  bool jumpsNever_ = false;
  bool eventDone_ = false;
  // Where the last store of a record in eax lies in the code.
  std::size_t recordStoredAt_ = 0, recordStoredEnd_ = 0;
  std::int32_t recordStoredRec_ = -1;
  bool jumpsAlways_ = false;
  // Where the last of these instructions start, for Arith to take them
  // back: a load of a double from the pool, of 0 or 1, an exchange of
  // st(0) and st(1); for Pop, the last load. Code before takeBackFloor_ is
  // not taken back.
  static constexpr std::size_t Nowhere = std::numeric_limits<std::size_t>::max() / 2;
  static constexpr std::size_t ConstantLoadSize = 6;
  std::size_t constantAt_ = Nowhere, zeroOrOneAt_ = Nowhere, exchangeAt_ = Nowhere, copyAt_ = Nowhere;
  // The records made so far, in the order of the code: the step, whether
  // its record only becomes the last one (no change of it is a jump), and
  // whether every point passes where it is made (not in a loop's pass run
  // again by a jump back, nor in a block or an edge's common path).
  struct MadeRecord {
    std::int32_t step;
    bool onlyKept;
    bool everyPoint;
  };
  std::vector<MadeRecord> records_;
  std::vector<std::uint8_t> unread_;
  // Each record's first use in the code, and where one point's code loads
  // the last ones kept as 32 bits at its entry.
  enum class FirstUse : std::uint8_t { None, Read, Written };
  std::vector<FirstUse> firstUse_;
  // The point's flag in the frame: its first use decides whether the
  // point loads it (a loop's success that clears it at every point first
  // leaves the load out). None: no step sets or raises it, and it passes
  // through untouched.
  FirstUse flagUse_ = FirstUse::None;
  void FlagUsed(FirstUse use) {
    if (flagUse_ == FirstUse::None) flagUse_ = use;
  }
  // Whether a loop's success clears the flag somewhere.
  bool flagCleared_ = false;
  // The frame's flag byte: bit 0 the point's jump flag, bit 1 set where a
  // record changed (RecordChanged).
  static constexpr std::uint8_t RecordsChanged = 2;
  // Per record: whether its last one is written other than by a change.
  std::vector<std::uint8_t> setElsewhere_;
  // Where the code only raises the flag, the frame's byte starts at 0 in
  // place of the point's, and the point's becomes 1 where the frame's did
  // (the caller's value stays otherwise): no load, and a store only at the
  // points where a record changed into a jump.
  bool FlagRaisedOnly() const { return flagUse_ == FirstUse::Read && !flagCleared_; }
  void NoteFirstUse(FirstUse use) {
    FirstUse& first = firstUse_[static_cast<std::size_t>(currentRec_)];
    if (first == FirstUse::None) first = use;
  }
  struct RecordLoad {
    std::int32_t rec;
    std::size_t from, to;
  };
  std::vector<RecordLoad> recordLoads_;
  // A record known when the code is made, not yet written (Record); the
  // last record known at the end of the point, by record (Commit).
  struct KnownRecord {
    std::int32_t rec = -1;
    std::int32_t value = 0;
    bool unwritten = false;  // the frame's last record not yet written
  };
  KnownRecord constantRecord_;
  std::vector<KnownRecord> lastKnown_;
  std::size_t LiveRecordLoads(std::size_t from, std::size_t to);
  int backEdges_ = 0;  // passes of loops being compiled that a jump back runs again
  int conditional_ = 0;  // pieces of choices being compiled, which a point may not run
  // One point's code leaves to its caller the work every way through it
  // charges once (RealJitCode::StaticWork); what it charges itself, only at
  // some points or more than once, makes it keep the work (workInCode_).
  long long staticWork_ = 0;
  bool workInCode_ = false;
  // The last instruction that only pushed a value (Loading).
  std::size_t loadAt_ = Nowhere, loadSize_ = 0;
  std::size_t loadedBefore_ = Nowhere, loadedBeforeSize_ = 0;  // the load loadAt_'s directly follows
  long double zeroOrOne_ = 0.0L;
  std::size_t takeBackFloor_ = 0;
  std::array<Range, X87Depth + 1> ranges_{};
  std::vector<Range> stepRanges_;
  std::vector<std::array<Range, X87Depth + 1>> blockRanges_;
  void PlaceEdges();
  std::vector<long double> pool_;
  // Where each value (its ten bytes) lies in the pool.
  std::map<std::pair<std::uint64_t, std::uint16_t>, std::size_t> poolIndex_;
  struct PoolUse {
    std::size_t at;
    std::size_t index;
  };
  std::vector<PoolUse> poolUses_;
  std::vector<RealJitCode::Baked> baked_;
  std::vector<RealJitCode::BakedCount> bakedCounts_;
  std::unordered_set<const long double*> bakedAt_;
  // Sixteen-byte values after the pool (the entry test's), RIP-relative.
  using Raw = std::array<std::uint8_t, 16>;
  std::vector<Raw> raw_;
  std::vector<PoolUse> rawUses_;
  // op reg, [rip + the place of bytes after the pool].
  void RawOperand(std::initializer_list<std::uint8_t> op, int reg, const Raw& bytes) {
    for (std::uint8_t b : op) a_.Byte(b);
    a_.Byte(static_cast<std::uint8_t>((reg & 7) << 3 | 5));
    a_.Dword(0);
    const auto at = std::find(raw_.begin(), raw_.end(), bytes);
    rawUses_.push_back({a_.code.size() - 4, static_cast<std::size_t>(at - raw_.begin())});
    if (at == raw_.end()) raw_.push_back(bytes);
  }
  void EntryTest(std::size_t body, std::size_t done);
  // Where the code is entered: one point's prologue comes after its body.
  std::size_t entry_ = 0;
};

// An operand's value when it is known as the code is made: a constant (the
// code is made again when it changes), the index of an unrolled pass, or a
// step folded in this compilation of its body. Null otherwise.
const long double* Compiler::KnownValue(const RealOperand& o) const {
  switch (o.kind) {
    case RealOperand::Absent:
    case RealOperand::Constant: return o.at;
    case RealOperand::Variable: return o.index == loopSlot_ && indexLoop_ && indexKnown_ ? &knownIndex_ : nullptr;
    case RealOperand::Step: {
      const Folded& f = folded_[static_cast<std::size_t>(o.index)];
      return f.known ? &f.value : nullptr;
    }
  }
  return nullptr;
}

// A folded step's value, read by the step being folded: off the stack, and
// its load taken back when nothing has been emitted since.
void Compiler::DropOperand(std::int32_t step) {
  const Entry e = stack_.back();
  stack_.pop_back();
  if (e.step != step) failed_ = true;
  if (!e.inRegister) return;  // spilled: its slot is simply not read
  const Folded& f = folded_[static_cast<std::size_t>(step)];
  if (f.to == a_.code.size() && f.from < f.to && Reworkable(f.from)) {
    Truncate(f.from);
    --depth_;
    return;
  }
  Pop();
}

// The body steps of the loop at i whose value no pass changes.
bool Compiler::FindInvariants(const RealStep& loop, std::int32_t i) {
  invariant_.assign(p_.steps.size(), 0);
  hoisted_.assign(p_.steps.size(), 0);
  bool call = false;
  for (std::int32_t j = i + 1; j < loop.end; ++j) {
    const RealStep& s = p_.steps[static_cast<std::size_t>(j)];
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
    call = call || (same && s.op->instructions == nullptr);
  }
  return call;
}

void Compiler::DropStackOperands(const std::vector<Source>& sources) {
  for (std::size_t k = sources.size(); k-- > 0;)
    if (sources[k].stack) DropOperand(sources[k].operand->index);
}

// A later pass: the value the first one kept, its operands dropped.
bool Compiler::ReuseHoisted(const RealStep& s, std::int32_t i) {
  if (hoisted_.empty() || hoisted_[static_cast<std::size_t>(i)] == 0) return false;
  const std::vector<Source> sources = Sources({&s.a, &s.b}, i);
  if (StackOperands(sources) < 0) return false;
  DropStackOperands(sources);
  Grow(1);
  a_.Fld80({RSP, -1, SpillOffset(i)});
  Made(i);
  return true;
}

// A step whose operands are all known and whose kernel records no branch
// number and reads nothing of its node: its value, taken now. A kernel that
// fails there is left to fail at run time.
bool Compiler::FoldConstants(const RealStep& s, std::int32_t i) {
  if (s.op->records || s.op->readsNode || s.op->call == nullptr) return false;
  const long double* a = KnownValue(s.a);
  const long double* b = KnownValue(s.b);
  if (a == nullptr || b == nullptr || s.b.kind == RealOperand::Absent) return false;
  const std::vector<Source> sources = Sources({&s.a, &s.b}, i);
  if (StackOperands(sources) < 0) return false;
  const RealJitCall call = CallOf(s);
  std::int32_t branch = 0;
  std::uint8_t bits = 0;
  const long double v = call(a, b, &branch, &bits, &s);
  if ((bits & 1) == 0) return false;
  for (const RealOperand* o : {&s.a, &s.b})
    if (o->kind == RealOperand::Constant || o->kind == RealOperand::Absent) Bake(o->at);
  DropStackOperands(sources);
  Folded& f = folded_[static_cast<std::size_t>(i)];
  f.from = a_.code.size();
  LoadConstant(v);
  f.to = a_.code.size();
  f.value = v;
  f.known = true;
  Made(i);
  return true;
}

void Compiler::KernelStep(const RealStep& s, std::int32_t i) {
  if (FoldConstants(s, i)) return;
  if (s.whole >= 0 && s.op->whole != WholeSide::None) return WholeStep(s, i);
  if (s.op->instructions == nullptr) {
    if (ReuseHoisted(s, i)) return;
    CallStep(s, i);
    const auto k = static_cast<std::size_t>(i);
    if (firstPass_ && !failed_ && invariant_[k] != 0) {
      // Its value for the later passes, in its own slot.
      StoreCopy({RSP, -1, SpillOffset(i)});
      hoisted_[k] = 1;
    }
    return;
  }
  if (s.a.kind == RealOperand::Absent)
    Operands(Sources({&s.b}, i), HookTemporaries);
  else
    Operands(Sources({&s.a, &s.b}, i), HookTemporaries);
  if (failed_) return;
  const int before = depth_;
  if (s.op->records) {
    currentRec_ = recIndex_[static_cast<std::size_t>(i)];
    BeginRecord(i);
  }
  currentStep_ = &s;
  if (s.a.kind == RealOperand::Absent)
    BeginHook({&s.b});
  else
    BeginHook({&s.a, &s.b});
  s.op->instructions(*this);
  operandsIntact_ = false;
  // A hook leaves its value alone in its operands' place.
  if (inEdge_ || !blocks_.empty() || depth_ != before - (s.a.kind == RealOperand::Absent ? 0 : 1)) failed_ = true;
  if (s.op->records) RecordEvent(i);
  Made(i, RangeAt(0));
}

// x^n and POWER(n, x) for a constant whole n, while the constant holds n: the
// unrolled products of WholePower over a plain base.
void Compiler::WholeStep(const RealStep& s, std::int32_t i) {
  const bool right = s.op->whole == WholeSide::Right;
  const RealOperand& base = right ? s.a : s.b;
  const RealOperand& exponent = right ? s.b : s.a;
  if (exponent.kind != RealOperand::Constant || !s.HoldsWhole(exponent.at)) return CallStep(s, i);
  Bake(exponent.at);
  Operands(Sources({&base}, i), HookTemporaries);
  if (failed_) return;
  currentStep_ = &s;
  BeginHook({&base});
  Edge(&WholePowerOutside);
  PlainBaseGuard(0, s.whole);
  PowerChain(s.whole);  // the base itself: nothing reads it after the guard
  JoinInPlace();
  Made(i, RangeAt(0));
}

// [.. b] -> [.. b^n], n >= 0: r = 1, and for each bit of n from the lowest,
// r = r * b when it is set, then b = b * b while bits remain (WholePower's
// products, in its order).
void Compiler::PowerChain(int n) {
  if (n == 0) {
    Pop();
    LoadOne();
    return;
  }
  // b on top, r below it once it is not 1.
  bool rIsOne = true;
  for (int m = n; m > 1; m /= 2) {
    if (m & 1) {
      if (rIsOne) {
        Load(0);  // r = b, below b (the two are the same)
      } else {
        Wrote(1, Product(RangeAt(1), RangeAt(0)));
        a_.X87(0xDC, 0xC8, 1);  // fmul st(1), st(0)
      }
      rIsOne = false;
    }
    Square();
  }
  // The highest bit: b is the power, or its last factor.
  if (!rIsOne) Arith(X87Arith::Mul);
}

// Whether x = st(i) is known to keep every partial product of x^m, m up to
// n, within (QuickLow, QuickHigh] (or x to be 0): where x is not a plain
// base the kernel's guarded squarings then make the plain ones' products.
bool Compiler::PowerStays(int i, int n) {
  const Range r = RangeAt(i);
  if (!r.known || n < 1) return false;
  Range partial = r;
  if (r.Nonzero()) {
    // The smallest: x itself, or x^n below 1; the largest likewise, each
    // product rounding up to the next power of two at most.
    partial.lo = std::min(r.lo, r.lo * n);
    partial.hi = std::max(r.hi, (r.hi + 1) * n);
  }
  return Within(partial, 2 * QuickLow, QuickHigh, true);
}

void Compiler::PlainBaseGuard(int i, int n) {
  // |x| <= limit and (|x| >= 1/limit or x == 0).
  if (KnownWithin(i, 1 / PlainPowerBaseLimit, PlainPowerBaseLimit, true) || PowerStays(i, n)) return;
  Load(i);
  Abs();
  LoadConstant(PlainPowerBaseLimit);
  Compare(1, true);
  BailUnless(JitCond::AboveEq);
  LoadZero();
  Compare(1, true);
  const std::size_t zero = a_.Jcc(0x4);
  LoadConstant(1 / PlainPowerBaseLimit);
  Compare(1, true);  // NaN has left: ordered
  BailUnless(JitCond::BelowEq);
  a_.Patch(zero, a_.code.size());
  Pop();
}

bool Compiler::WholePowerOf() {
  const long double* known = ConstantOperand(0);
  if (known != nullptr && *known >= 0 && *known <= PlainPowerExponentLimit && nearbyintl(*known) == *known) {
    // y known when the code is made (the index of an unrolled pass, a step
    // of it): the products for that exponent.
    PlainBaseGuard(1, static_cast<int>(*known));
    Pop();  // [x]: the products take x itself
    PowerChain(static_cast<int>(*known));
    return true;
  }
  if (IndexOperand(0) && indexKnown_) {
    // y is the index of a pass compiled on its own, beyond the products'
    // range.
    a_.MovImm64(RDX, static_cast<std::uint64_t>(static_cast<std::int64_t>(knownIndex_)));
  } else if (IndexOperand(0)) {
    // y is the index of the SUM or PROD running: whole, and in rbp.
    a_.Rr(true, {0x8B}, RDX, RBP);  // mov rdx, rbp
  } else {
    // [x y]: n = y when y is whole (rounded to an integer and back, equal).
    Load(0);
    a_.Rm(false, {0xDF}, 7, Frame(IntScratch));  // fistp qword
    --depth_;
    Grow(1);
    a_.Rm(false, {0xDF}, 5, Frame(IntScratch));  // fild qword
    Compare(1, true);
    BailIf(0xA);  // jp: unordered
    BailIf(0x5);  // jne
    a_.Rm(true, {0x8B}, RDX, Frame(IntScratch));
  }
  a_.Rr(true, {0x81}, 7, RDX);  // cmp rdx, limit (negative n: above)
  a_.Dword(static_cast<std::uint32_t>(PlainPowerExponentLimit));
  BailIf(0x7);  // ja
  PlainBaseGuard(1, PlainPowerExponentLimit);
  // r = 1, b = x; for each bit of n from the lowest: r = b * r, then b = b * b
  // while bits remain.
  Load(1);
  LoadOne();  // [x y b r]
  const std::size_t loop = Here();
  a_.Rr(true, {0x85}, RDX, RDX);
  const std::size_t end = a_.Jcc(0x4);
  a_.Byte(0xF6);  // test dl, 1
  a_.Byte(0xC2);
  a_.Byte(0x01);
  const std::size_t even = a_.Jcc(0x4);
  MulBy(1);
  a_.Patch(even, a_.code.size());
  a_.Rr(true, {0xD1}, 5, RDX);  // shr rdx, 1
  const std::size_t last = a_.Jcc(0x4);
  Exchange(1);
  Square();
  Exchange(1);
  a_.Patch(a_.Jmp(), loop);
  a_.Patch(end, a_.code.size());
  a_.Patch(last, a_.code.size());
  StoreTo(1);  // [x y r]
  Wrote(0);    // the loop ran its products as often as n says
  return false;
}

// The bridge that calls s's kernel (KernelCall and its forms).
RealJitCall Compiler::CallOf(const RealStep& s) const {
  if (s.a.kind != RealOperand::Absent) return s.op->call;
  // An operand in a variable's slot (not a loop's variable, which the code
  // writes with x87 stores) goes as it lies where the kernel has that form.
  if (s.op->callInPlace != nullptr && s.b.kind == RealOperand::Variable && s.b.index != loopSlot_)
    return s.op->callInPlace;
  return s.op->callOne;
}

void Compiler::CallStep(const RealStep& s, std::int32_t i) {
  const RealJitCall call = CallOf(s);
  if (call == nullptr) {
    failed_ = true;
    return;
  }
  const std::vector<Source> sources = CallSources(s, i);
  if (failed_) return;
  Mem branch = Frame(SpareBranch);
  if (s.op->records) {
    currentRec_ = recIndex_[static_cast<std::size_t>(i)];
    BeginRecord(i);
    WritingRecord();
    branch = Rec();
    a_.Rm(false, {0x8B}, RAX, RecLastRead());
    a_.Rm(false, {0x89}, RAX, branch);
  }
  AddressOf(RDI, s.a, sources[0].stack);
  AddressOf(RSI, s.b, sources[1].stack);
  a_.Rm(true, {0x8D}, RDX, branch);
  a_.Rm(true, {0x8D}, RCX, Frame(CallBits));
  a_.Address(R8, &s);
  a_.Address(RAX, reinterpret_cast<const void*>(call));
  a_.Rr(false, {0xFF}, 2, RAX);  // call rax: the value in st(0)
  Grow(1);
  if (s.op->records) {
    a_.Rm(false, {0x0F, 0xB6}, RCX, Frame(CallBits));  // movzx ecx, byte [bits]
    a_.Rr(false, {0xD1}, 5, RCX);                      // shr ecx, 1
    a_.Rm(false, {0x88}, RCX, RecJumps());
  }
  a_.Rm(false, {0xF6}, 0, Frame(CallBits));  // test byte [bits], 1
  a_.Byte(0x01);
  BailIf(0x4);
  if (s.op->records) RecordEvent(i);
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
  // Stack: L C R [V].
  const JitCond first = ChoiceTest(op, slot, 1);
  ChoiceMemo(s, i, first);
  StoreTo(1);  // L R
  Move(first, 1);
  StoreTo(1);
  RecordEvent(i);  // after the flags are used
  Made(i);
}

// A choice's test: its variable loaded where it reads one, the sides
// compared and dropped, the variable too; testAt: the test operand's place
// from the top before. The flags hold the result; the condition that takes
// the first piece.
JitCond Compiler::ChoiceTest(const RealOp& op, int slot, int testAt) {
  const bool var = ChoiceReadsSlot(slot);
  if (var) LoadVariable(slot);
  const auto side = [&](SelectTest::Side which, int pushed) {
    if (which == SelectTest::Zero)
      LoadZero();
    else
      Load(which == SelectTest::Test ? testAt + (var ? 1 : 0) + pushed : pushed);
  };
  side(op.test.lhs, 0);
  side(op.test.rhs, 1);
  Compare(1, true);  // rhs against lhs
  Pop();
  if (var) Pop();
  return op.test.strict ? JitCond::Above : JitCond::AboveEq;
}

// A choice's record from the flags of its test (first: the condition that
// takes the first piece); the flags stay.
void Compiler::ChoiceMemo(const RealStep& s, std::int32_t i, JitCond first) {
  currentRec_ = recIndex_[static_cast<std::size_t>(i)];
  BeginRecord(i);
  WritingRecord();
  const auto cc = static_cast<std::uint8_t>(first);
  if (s.op->selectKind == SelectKind::Pieces) {
    // The memo: 0 for the first piece, 1 for the second.
    a_.Rr(false, {0x0F, static_cast<std::uint8_t>(0x90 | (cc ^ 1))}, 0, RAX);  // setcc al
    a_.Rr(false, {0x0F, 0xB6}, RAX, RAX);                                     // movzx eax, al
  } else {
    a_.MovImm32(RAX, -s.op->firstBranch);
    a_.MovImm32(RCX, s.op->firstBranch);
    a_.Rr(false, {0x0F, static_cast<std::uint8_t>(0x40 | cc)}, RAX, RCX);  // cmovcc eax, ecx
  }
  StoreRecord();
  JumpsAlways();  // every change is a jump
}

// IFPOS and JOIN whose pieces do nothing but make their values (no record,
// no random draw, no loop; each step read once) while one of them calls a
// kernel: the walk counts only the taken piece's failure, so the code tests
// first and makes the taken piece alone.
void Compiler::FindLazyChoices() {
  const auto count = static_cast<std::int32_t>(p_.steps.size());
  firstOf_.assign(static_cast<std::size_t>(count), 0);
  lazyAt_.assign(static_cast<std::size_t>(count), -1);
  std::vector<std::int32_t> size(static_cast<std::size_t>(count), 1);
  for (std::int32_t k = 0; k < count; ++k) {
    const RealStep& s = p_.steps[static_cast<std::size_t>(k)];
    std::int32_t& first = firstOf_[static_cast<std::size_t>(k)];
    first = k;
    for (const RealOperand* o : {&s.a, &s.b, &s.c}) {
      if (o->kind != RealOperand::Step || o->index >= k) continue;
      first = std::min(first, firstOf_[static_cast<std::size_t>(o->index)]);
      size[static_cast<std::size_t>(k)] += size[static_cast<std::size_t>(o->index)];
    }
  }
  // The steps of o, first to last, when they make its value alone.
  const auto span = [&](const RealOperand& o, std::int32_t& from, std::int32_t& to) {
    if (o.kind != RealOperand::Step) return true;
    to = o.index;
    from = firstOf_[static_cast<std::size_t>(to)];
    if (size[static_cast<std::size_t>(to)] != to - from + 1) return false;
    for (std::int32_t k = from; k <= to; ++k) {
      const RealStep& s = p_.steps[static_cast<std::size_t>(k)];
      if (s.op->form == RealOp::Form::Loop || keepIndex_[static_cast<std::size_t>(k)] >= 0) return false;
    }
    return true;
  };
  const auto quiet = [&](std::int32_t from, std::int32_t to, bool& calls) {
    for (std::int32_t k = from; k <= to; ++k) {
      const RealStep& s = p_.steps[static_cast<std::size_t>(k)];
      if (s.op->form != RealOp::Form::Kernel || s.op->records || s.op->random) return false;
      const auto known = [](const RealOperand& o) {
        return o.kind == RealOperand::Constant || o.kind == RealOperand::Absent;
      };
      // A call unless the step is instructions, a whole power or taken when
      // the code is made (KernelStep).
      const bool whole = s.whole >= 0 && s.op->whole != WholeSide::None;
      if (s.op->instructions == nullptr && !whole && !(known(s.a) && known(s.b))) calls = true;
    }
    return true;
  };
  for (std::int32_t i = 0; i < count; ++i) {
    const RealStep& s = p_.steps[static_cast<std::size_t>(i)];
    if (s.op->form != RealOp::Form::Select || s.op->selectKind != SelectKind::Pieces) continue;
    // The pieces and the test, in the walk's order, make every step before
    // the choice from the first of them.
    std::int32_t next = firstOf_[static_cast<std::size_t>(i)];
    bool calls = false;
    bool fits = true;
    for (const RealOperand* o : {&s.a, &s.c, &s.b}) {
      std::int32_t from = next, to = next - 1;
      if (!span(*o, from, to) || from != next) {
        fits = false;
        break;
      }
      if (o != &s.c && !quiet(from, to, calls)) {
        fits = false;
        break;
      }
      next = to + 1;
    }
    if (fits && calls && next == i) lazyAt_[static_cast<std::size_t>(firstOf_[static_cast<std::size_t>(i)])] = i;
  }
}

// The choice i and every step its value is made from: the test's steps,
// the test, then the taken piece's steps alone.
void Compiler::LazyChoice(std::int32_t i) {
  const RealStep& s = p_.steps[static_cast<std::size_t>(i)];
  const RealOp& op = *s.op;
  const int slot = op.slotOf != nullptr ? op.slotOf(*s.node) : -1;
  if (!ChoiceSlotOk(slot) || pinned_ > 0) {
    failed_ = true;
    return;
  }
  const auto steps = [&](const RealOperand& o) {
    if (o.kind != RealOperand::Step) return;
    for (std::int32_t j = firstOf_[static_cast<std::size_t>(o.index)]; j <= o.index && !failed_; ++j) Step(j);
  };
  steps(s.c);
  if (failed_) return;
  folded_[static_cast<std::size_t>(i)].known = false;
  stepRanges_[static_cast<std::size_t>(i)] = Range{};
  jumpsNever_ = false;
  eventDone_ = false;
  Operands(Sources({&s.c}, i), HookTemporaries);
  if (failed_) return;
  // Stack: C.
  const JitCond first = ChoiceTest(op, slot, 0);
  Pop();
  // The pieces start from one state: every value below in its slot.
  SpillAll();
  ChoiceMemo(s, i, first);
  RecordEvent(i);
  a_.Rm(false, {0x83}, 7, Rec());  // cmp dword [memo], 0
  a_.Byte(0);
  const std::size_t toSecond = a_.Jcc(0x5);  // jne
  Here();
  const int depth = depth_;
  const std::vector<Entry> below = stack_;
  const auto piece = [&](const RealOperand& o) {
    ++conditional_;
    if (o.kind == RealOperand::Step) {
      steps(o);
      if (failed_ || stack_.empty() || stack_.back().step != o.index || !stack_.back().inRegister) {
        failed_ = true;
        return;
      }
      stack_.pop_back();
    } else {
      LoadPlace(o);
    }
    --conditional_;
    if (depth_ != depth + 1 || stack_.size() != below.size()) failed_ = true;
  };
  piece(s.a);
  const std::size_t toJoin = a_.Jmp();
  a_.Patch(toSecond, Here());
  depth_ = depth;
  stack_ = below;
  piece(s.b);
  a_.Patch(toJoin, Here());
  if (failed_) return;
  SetRange(0, Range{});
  Made(i);
}

}  // namespace

namespace {

std::vector<std::uint8_t> Compiler::RecordsUnread() const {
  std::vector<std::uint8_t> unread(records_.size(), 0);
  bool any = false;
  for (std::size_t n = 0; n < records_.size(); ++n) {
    const MadeRecord& r = records_[n];
    if (!r.onlyKept || !r.everyPoint) continue;
    for (std::size_t m = n + 1; m < records_.size(); ++m) {
      if (records_[m].step != r.step) continue;
      if (records_[m].onlyKept && records_[m].everyPoint) {
        unread[n] = 1;
        any = true;
      }
      break;
    }
  }
  if (!any) unread.clear();
  return unread;
}

// The point is done: the last records to their nodes, its flag and work.
// Where the flag is only raised, a record that only a change writes goes
// back only at points where one changed, as the flag does where it rose.
void Compiler::Commit() {
  std::vector<std::int32_t> onChange;
  const auto writeBack = [&](std::int32_t j) {
    const RealStep& s = p_.steps[static_cast<std::size_t>(j)];
    currentRec_ = recIndex_[static_cast<std::size_t>(j)];
    const bool memo = s.op->memo;
    const KnownRecord known = lastKnown_[static_cast<std::size_t>(currentRec_)];
    if (known.rec == currentRec_ && !memo) {
      a_.Address(RCX, &s.node->aux);
      a_.Rm(false, {0xC7}, 0, {RCX});  // mov dword [rcx], value
      a_.Dword(static_cast<std::uint32_t>(known.value));
      return;
    }
    a_.Rm(false, {0x8B}, RAX, RecLastRead());
    a_.Address(RCX, memo ? static_cast<const void*>(&s.node->branchMemo) : static_cast<const void*>(&s.node->aux));
    if (memo) a_.Byte(0x66);
    a_.Rm(false, {0x89}, RAX, {RCX});
  };
  for (const std::int32_t j : p_.recorders) {
    const auto r = static_cast<std::size_t>(recIndex_[static_cast<std::size_t>(j)]);
    // (A record first written rather than read is written by RecLastWritten,
    // so set elsewhere too.)
    const bool changeOnly = !p_.steps[static_cast<std::size_t>(j)].op->memo &&
                            lastKnown_[r].rec != static_cast<std::int32_t>(r) && setElsewhere_[r] == 0;
    if (FlagRaisedOnly() && changeOnly)
      onChange.push_back(j);
    else
      writeBack(j);
  }
  if (FlagRaisedOnly()) {
    a_.Rm(false, {0x80}, 7, Frame(FlagOffset));  // cmp byte [flag], 0
    a_.Byte(0);
    const std::size_t same = a_.Jcc(0x4);  // je: nothing changed
    for (const std::int32_t j : onChange) writeBack(j);
    a_.Rm(false, {0xF6}, 0, Frame(FlagOffset));  // test byte [flag], 1
    a_.Byte(1);
    const std::size_t kept = a_.Jcc(0x4);  // je
    a_.Rm(true, {0x8B}, RAX, {RBX, -1, Arg(offsetof(RealJitArgs, jump))});
    a_.Rm(false, {0xC6}, 0, PointByte());  // mov byte [the point's], 1
    a_.Byte(1);
    a_.Patch(same, a_.code.size());
    a_.Patch(kept, a_.code.size());
  } else if (flagUse_ != FirstUse::None) {
    a_.Rm(false, {0x8A}, RCX, Frame(FlagOffset));
    a_.Rr(false, {0x80}, 4, RCX);  // and cl, 1: the flag without RecordsChanged
    a_.Byte(1);
    a_.Rm(true, {0x8B}, RAX, {RBX, -1, Arg(offsetof(RealJitArgs, jump))});
    a_.Rm(false, {0x88}, RCX, PointByte());
  }
  if (WorkInFrame()) {
    a_.Rm(true, {0x8B}, RAX, Frame(WorkOffset));
    a_.Rm(true, {0x89}, RAX, {RBX, -1, Arg(offsetof(RealJitArgs, work))});
  }
}

// SUM and PROD: the bounds, then the body once per index with the sum or
// product kept below the body's values; success clears the jump flag.
void Compiler::SumLoop(const RealStep& s, std::int32_t i) {
  const bool fixed = s.a.kind == RealOperand::Constant && s.b.kind == RealOperand::Constant;
  std::int64_t range[2] = {0, 0};
  // Each pass: its term and its body.
  const long long passCost = 1 + s.bodyCost;
  if (passCost > INT32_MAX) {
    failed_ = true;
    return;
  }
  if (fixed) {
    // Constant bounds: the range now, and the code made again when they
    // change (as every constant it takes).
    Bake(s.a.at);
    Bake(s.b.at);
    if (SumBounds(s.a.at, s.b.at, range) == 0) {
      failed_ = true;  // always fails: left to the other forms
      return;
    }
    SpillAll();
    // The terms' and the passes' work up front (a point that would reach
    // the check of the work is handed over before it starts).
    ChargeOnce((range[1] - range[0] + 1) * passCost);
  } else {
    const std::vector<Source> bounds = CallSources(s, i);
    if (failed_) return;
    AddressOf(RDI, s.a, bounds[0].stack);
    AddressOf(RSI, s.b, bounds[1].stack);
    a_.Rm(true, {0x8D}, RDX, Frame(IndexOffset));
    a_.Address(RAX, reinterpret_cast<const void*>(&SumBounds));
    a_.Rr(false, {0xFF}, 2, RAX);
    a_.Byte(0xA8);
    a_.Byte(0x01);
    BailIf(0x4);
    a_.Rm(true, {0x8B}, RBP, Frame(IndexOffset));
    a_.Rm(true, {0x8B}, RAX, Frame(HighOffset));
    a_.Rr(true, {0x2B}, RAX, RBP);  // sub rax, rbp
    a_.Rr(true, {0xFF}, 0, RAX);    // inc rax
    a_.Rr(true, {0x69}, RAX, RAX);  // imul rax, rax, passCost
    a_.Dword(static_cast<std::uint32_t>(passCost));
    ChargeRax();
  }
  const bool product = s.op->loop == RealOp::Loop::Product;
  if (product)
    LoadOne();
  else
    LoadZero();
  stack_.push_back({i, true});
  const int outer = loopSlot_;
  loopSlot_ = s.slot;
  indexLoop_ = true;
  const int headDepth = depth_;
  bool zeroTestAfter = false;
  // One pass: the body, then the running value and the term by the row of
  // + or *.
  auto pass = [&] {
    for (std::int32_t j = i + 1; j < s.end && !failed_; ++j) Step(j);
    if (failed_) return;
    const RealOperand running{RealOperand::Step, i, nullptr};
    const bool termOnStack = s.c.kind == RealOperand::Step && firstReader_[static_cast<std::size_t>(s.c.index)] == i;
    Operands({{true, &running}, {termOnStack, &s.c}}, HookTemporaries);
    if (failed_) return;
    currentStep_ = &s;
    BeginHook({&running, &s.c});
    if (product && KnownProductWithin(1, 0, 2 * QuickLow, QuickHigh, true)) {
      // The product stays as RMultiply keeps it unless it is 0, and once 0
      // it stays 0: the running product is tested once, after the last
      // pass, and a point where it is 0 is left to the other forms.
      Arith(X87Arith::Mul);
      zeroTestAfter = true;
    } else {
      OperatorRow(product ? OpMul : OpAdd).real->instructions(*this);
    }
    // Passes compiled one by one: the running value's range is the one the
    // row left, for the next pass to read.
    if (indexKnown_) stepRanges_[static_cast<std::size_t>(i)] = RangeAt(0);
    operandsIntact_ = false;
    hookActive_ = false;
    if (inEdge_ || !blocks_.empty()) failed_ = true;
    stack_.push_back({i, true});
    if (depth_ != headDepth) failed_ = true;
  };
  if (UnrolledPasses(s, i) >= 0) {
    // Few passes: each compiled on its own with its index a constant, so
    // that powers of the index, its range checks and the steps it alone
    // decides are taken when the code is made.
    indexKnown_ = true;
    stepRanges_[static_cast<std::size_t>(i)] = RangeOfValue(product ? 1.0L : 0.0L);
    FindInvariants(s, i);
    for (std::int64_t n = range[0]; n <= range[1] && !failed_; ++n) {
      knownIndex_ = static_cast<long double>(n);
      firstPass_ = n == range[0];
      pass();
    }
    indexKnown_ = false;
  } else {
    stepRanges_[static_cast<std::size_t>(i)] = Range{};
    if (fixed) a_.MovImm64(RBP, static_cast<std::uint64_t>(range[0]));
    // Constant bounds and calls no pass changes: the first pass on its own
    // makes them, the loop runs the others.
    if (fixed && range[1] > range[0] && FindInvariants(s, i)) {
      a_.Rm(true, {0x89}, RBP, Frame(IndexOffset));
      firstPass_ = true;
      pass();
      firstPass_ = false;
      if (failed_) return;
      a_.Rr(true, {0xFF}, 0, RBP);  // inc rbp
    }
    const std::size_t head = Here();
    a_.Rm(true, {0x89}, RBP, Frame(IndexOffset));
    ++backEdges_;
    pass();
    --backEdges_;
    if (failed_) return;
    a_.Rr(true, {0xFF}, 0, RBP);  // inc rbp
    if (fixed) {
      a_.Rr(true, {0x81}, 7, RBP);  // cmp rbp, last
      a_.Dword(static_cast<std::uint32_t>(range[1]));
    } else {
      a_.Rm(true, {0x3B}, RBP, Frame(HighOffset));
    }
    a_.Patch(a_.Jcc(0xE), head);  // jle head
  }
  firstPass_ = false;
  invariant_.clear();
  hoisted_.clear();
  if (failed_) return;
  if (zeroTestAfter) {
    LoadZero();
    Compare(1, true);
    BailUnless(JitCond::NotEqual);  // 0 (or NaN) leaves
    Range& r = stepRanges_[static_cast<std::size_t>(i)];
    if (r.known && r.Nonzero()) r.zero = false;
  }
  loopSlot_ = outer;
  indexLoop_ = false;
  a_.Rm(false, {0xC6}, 0, Frame(FlagOffset));
  a_.Byte(0);
  FlagUsed(EveryPointHere() ? FirstUse::Written : FirstUse::Read);
  flagCleared_ = true;
  stack_.pop_back();
  Made(i, stepRanges_[static_cast<std::size_t>(i)]);
}

// Whether the passes of the ITER at i show nothing of a 0's sign in X, so
// that the pass before may leave its value -0 where the walk makes it +0.
// Quotients show none (a 0 over anything is +0, over 0 fails, and the
// record and the jump test take < 0 and magnitudes); a quotient over X
// whose failure is the pass's (every reader from it to the pass's value a
// kernel, none a piece of a choice) leaves no 0 to the steps after it. So
// every step that reads X before such a quotient must be a quotient.
bool Compiler::NextPassHidesZeroSign(const RealStep& loop, std::int32_t i) const {
  const std::int32_t value = loop.c.index;
  if (loop.c.kind != RealOperand::Step || value <= i || value >= loop.end ||
      keepIndex_[static_cast<std::size_t>(value)] >= 0)
    return false;  // the value read by the loop alone
  const auto readsX = [&](const RealOperand& o) { return IsVariable(o, loop.slot); };
  for (std::int32_t j = i + 1; j < loop.end; ++j) {
    const RealStep& s = p_.steps[static_cast<std::size_t>(j)];
    if (!readsX(s.a) && !readsX(s.b) && !readsX(s.c)) continue;
    if (s.op->form != RealOp::Form::Kernel || s.op->zeroSign != ZeroSign::Hidden || readsX(s.c)) return false;
    if (!readsX(s.b)) continue;
    std::int32_t k = j;
    while (k != value) {
      const std::int32_t r = firstReader_[static_cast<std::size_t>(k)];
      if (r <= k || r >= loop.end || keepIndex_[static_cast<std::size_t>(k)] >= 0 ||
          p_.steps[static_cast<std::size_t>(r)].op->form != RealOp::Form::Kernel)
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
std::int32_t Compiler::LastReadOfX(const RealStep& loop, std::int32_t i) const {
  if (loop.c.kind != RealOperand::Step) return -1;
  const auto readsX = [&](const RealOperand& o) { return IsVariable(o, loop.slot) ? 1 : 0; };
  for (std::int32_t j = loop.end - 1; j > i; --j) {
    const RealStep& s = p_.steps[static_cast<std::size_t>(j)];
    const int reads = readsX(s.a) + readsX(s.b) + readsX(s.c);
    if (reads != 0) return reads == 1 && s.op->form == RealOp::Form::Kernel ? j : -1;
  }
  return -1;
}

std::int64_t Compiler::UnrolledPasses(const RealStep& s, std::int32_t i) const {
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

// ITER: the body once as the operand, then again with X its last value
// while the pass is below the node's count.
void Compiler::IterLoop(const RealStep& s, std::int32_t i) {
  if (s.a.kind == RealOperand::Step && firstReader_[static_cast<std::size_t>(s.a.index)] == i) {
    Operands(Sources({&s.a}, i), 0);  // the count: only its success matters
    Pop();
  }
  SpillAll();
  if (failed_) return;
  const bool inRegister = registers_ && xAt_ < 0;
  const int outerPinned = pinned_;
  LoadVariable(s.slot);  // X as the loop starts
  if (inRegister) {
    // X stays on the stack below the body's values: no store of it at
    // each pass.
    registersUsed_ = true;
    xAt_ = depth_ - 1;
    pinned_ = depth_;
  } else {
    StoreLoopValue();
  }
  const int outer = loopSlot_;
  const Range start = RangeOf({RealOperand::Variable, s.slot, nullptr});
  loopSlot_ = s.slot;
  // One pass: the body's steps, then its value above X.
  const auto pass = [&] {
    for (std::int32_t j = i + 1; j < s.end && !failed_; ++j) Step(j);
    if (!failed_) Operands(Sources({&s.c}, i), HookTemporaries);
  };
  // [X v] -> [v]: the next pass's X (already in X's register when the
  // pass took it).
  const auto nextX = [&] {
    if (xTaken_) {
      ++pinned_;
      xAt_ = depth_ - 1;
      xTaken_ = false;
    } else if (inRegister) {
      StoreTo(1);
    } else {
      Load(0);
      StoreLoopValue();
      Pop();
    }
  };
  // After the last pass: the value alone.
  const auto finish = [&](const Range& last) {
    if (inRegister) {
      if (!xTaken_) StoreTo(1);
      xTaken_ = false;
      pinned_ = outerPinned;
      xAt_ = -1;
    }
    loopSlot_ = outer;
    Made(i, last);
  };
  const std::int64_t passes = UnrolledPasses(s, i);
  if (passes >= 0) {
    // Few passes: each compiled on its own, X's range the one the pass
    // before left; the count is taken now (the code is made again when it
    // changes) and the passes' work charged before the first.
    BakeCount(&s.node->aux);
    if (passes > 1) ChargeOnce((passes - 1) * (1 + s.bodyCost));
    iterRange_ = start;
    iterRangeKnown_ = true;
    const bool hides = NextPassHidesZeroSign(s, i);
    takesX_ = inRegister ? LastReadOfX(s, i) : -1;
    for (std::int64_t n = 1; n <= passes && !failed_; ++n) {
      const int headDepth = depth_;
      hiddenPassValue_ = hides && n < passes ? s.c.index : -1;
      pass();
      hiddenPassValue_ = -1;
      if (failed_) break;
      iterRange_ = RangeOf(s.c);
      if (n == passes) break;
      nextX();
      if (depth_ != headDepth) failed_ = true;
    }
    iterRangeKnown_ = false;
    takesX_ = -1;
    if (!failed_) finish(iterRange_);
    return;
  }
  a_.MovImm32(RBP, 1);  // the pass
  const std::size_t head = Here();
  const int headDepth = depth_;
  ++backEdges_;
  pass();
  --backEdges_;
  if (failed_) return;
  a_.Address(RCX, &s.node->aux);
  a_.Rm(true, {0x63}, RAX, {RCX});  // movsxd rax, count
  a_.Rr(true, {0x3B}, RAX, RBP);         // cmp rax, rbp
  const std::size_t exit = a_.Jcc(0xE);  // jle exit: pass >= count
  const int exitDepth = depth_;
  a_.Rr(true, {0xFF}, 0, RBP);  // inc rbp
  Charge(1 + s.bodyCost);
  nextX();
  if (depth_ != headDepth) failed_ = true;
  a_.Patch(a_.Jmp(), head);
  a_.Patch(exit, a_.code.size());
  depth_ = exitDepth;
  finish(Range{});
}

void Compiler::Step(std::int32_t i) {
  const RealStep& s = p_.steps[static_cast<std::size_t>(i)];
  stepNow_ = i;
  constantRecord_.rec = -1;
  recordStoredRec_ = -1;
  jumpsAlways_ = false;
  folded_[static_cast<std::size_t>(i)].known = false;
  stepRanges_[static_cast<std::size_t>(i)] = Range{};
  jumpsNever_ = false;
  eventDone_ = false;
  switch (s.op->form) {
    case RealOp::Form::Select: return SelectStep(s, i);
    case RealOp::Form::Kernel: return KernelStep(s, i);
    case RealOp::Form::Loop:
      return s.op->loop == RealOp::Loop::Iterate ? IterLoop(s, i) : SumLoop(s, i);
  }
}

bool Compiler::Compile() {
  const std::size_t count = p_.steps.size();
  if (count == 0 || count > MaxSteps || p_.random || p_.nestedLoops || p_.vars == nullptr)
    return false;
  for (int k = 0; k < 2; ++k)
    if (slots_[k] >= VarSlotCount) return false;
  if (slots_[0] >= 0 && slots_[0] == slots_[1]) return false;
  // One point's code tests at its entry that every constant still holds the
  // value it was made with (EntryTest), so it is made again when any changes;
  // but an ITER's count, whose value nothing reads (the node's count does):
  // only its imaginary part matters, which the test takes for every constant.
  onePoint_ = slots_[0] < 0 && slots_[1] < 0;
  if (onePoint_) {
    std::unordered_set<const long double*> counts;
    for (const RealStep& s : p_.steps)
      if (s.op->loop == RealOp::Loop::Iterate && s.a.kind == RealOperand::Constant) counts.insert(s.a.at);
    for (const ExprNode* c : p_.constants)
      if (counts.count(&c->value.re) == 0) Bake(&c->value.re);
  }
  // Who reads each step first; values read again are kept in the frame.
  firstReader_.assign(count, -1);
  keepIndex_.assign(count, -1);
  recIndex_.assign(count, -1);
  folded_.assign(count, Folded{});
  stepRanges_.assign(count, Range{});
  std::int32_t keeps = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const RealStep& s = p_.steps[i];
    for (const RealOperand* o : {&s.a, &s.b, &s.c}) {
      if (o->kind != RealOperand::Step) continue;
      const auto j = static_cast<std::size_t>(o->index);
      // Only a loop reads a later step: its body's value.
      if (j == i || j >= count || (j > i && !(s.op->form == RealOp::Form::Loop && o == &s.c))) return false;
      if (firstReader_[j] < 0)
        firstReader_[j] = static_cast<std::int32_t>(i);
      else if (keepIndex_[j] < 0)
        keepIndex_[j] = keeps++;
    }
  }
  for (std::size_t k = 0; k < p_.recorders.size(); ++k)
    recIndex_[static_cast<std::size_t>(p_.recorders[k])] = static_cast<std::int32_t>(k);
  FindLazyChoices();
  // The frame: the fixed part, the records, the spilled and kept values.
  recBase_ = RecordBase;
  spillBase_ = recBase_ + static_cast<std::int32_t>(p_.recorders.size()) * 16;
  spillBase_ = (spillBase_ + 15) & ~15;
  keepBase_ = spillBase_ + static_cast<std::int32_t>(count) * 16;
  frame_ = keepBase_ + keeps * 16;
  // The callee-saved registers it uses: rbp counts the passes of loops run
  // as loops, r14 and r15 walk the input columns.
  std::vector<int> saved;
  bool rolled = false;
  for (std::size_t i = 0; i < count; ++i)
    if (p_.steps[i].op->form == RealOp::Form::Loop && UnrolledPasses(p_.steps[i], static_cast<std::int32_t>(i)) < 0)
      rolled = true;
  if (rolled) saved.push_back(RBP);
  // A batch loops from r12 (the point's index) to end (r13); one point is
  // one pass and returns 1 or 0. Both keep the arguments in rbx: a batch's
  // come in rdi, one point's in rbx itself (RealJitCode::RunOnePoint).
  if (!onePoint_) {
    saved.push_back(RBX);
    saved.push_back(R12);
    saved.push_back(R13);
  }
  for (int k = 0; k < 2; ++k)
    if (slots_[k] >= 0) saved.push_back(k == 0 ? R14 : R15);
  // rsp 16-aligned at calls: the return address, the registers and the frame.
  const int aligned = saved.size() % 2 == 0 ? 8 : 0;
  frame_ += (aligned - frame_ % 16 + 16) % 16;

  // Prologue: callee-saved registers, the frame.
  const auto prologue = [&] {
    for (int r : saved) a_.Push(r);
    a_.Rr(true, {0x81}, 5, RSP);  // sub rsp, frame
    a_.Dword(static_cast<std::uint32_t>(frame_));
    if (!onePoint_) a_.Rr(true, {0x8B}, RBX, RDI);  // mov rbx, rdi
  };
  // One point: the code starts after it, with the prologue and the entry
  // test, placed once every place taken is known.
  std::size_t body = 0, empty = 0;
  if (onePoint_) {
    body = Here();
  } else {
    prologue();
    a_.Rm(true, {0x8B}, R12, {RBX, -1, static_cast<std::int32_t>(offsetof(RealJitArgs, begin))});
    a_.Rm(true, {0x8B}, R13, {RBX, -1, static_cast<std::int32_t>(offsetof(RealJitArgs, end))});
    // Column cursors at begin.
    a_.Rr(true, {0x8B}, RAX, R12);
    a_.Rr(true, {0xC1}, 4, RAX);  // shl rax, 4
    a_.Byte(4);
    for (int k = 0; k < 2; ++k) {
      if (slots_[k] < 0) continue;
      const int r = k == 0 ? R14 : R15;
      a_.Rm(true, {0x8B}, r, {RBX, -1, static_cast<std::int32_t>(offsetof(RealJitArgs, column) + 8 * k)});
      a_.Rr(true, {0x03}, r, RAX);  // add r, rax
    }
    a_.Rr(true, {0x3B}, R12, R13);  // cmp r12, r13
    empty = a_.Jcc(0xD);            // jge done
  }
  // The last records as the nodes hold them. A record kept as 32 bits is
  // loaded once: each point done writes its last record back unchanged; a
  // memo (16 bits in the node) is loaded at every point, as the node has it.
  const auto loadRecords = [&](bool memos) {
    for (const std::int32_t j : p_.recorders) {
      const RealStep& s = p_.steps[static_cast<std::size_t>(j)];
      if (s.op->memo != memos) continue;
      currentRec_ = recIndex_[static_cast<std::size_t>(j)];
      if (!memos) recordLoads_.push_back({currentRec_, a_.code.size(), 0});
      if (s.op->memo) {
        a_.Address(RCX, &s.node->branchMemo);
        a_.Rm(false, {0x0F, 0xBF}, RAX, {RCX});  // movsx eax, word
      } else {
        a_.Address(RCX, &s.node->aux);
        a_.Rm(false, {0x8B}, RAX, {RCX});
      }
      a_.Rm(false, {0x89}, RAX, RecLast());
      if (!memos) recordLoads_.back().to = a_.code.size();
    }
  };
  firstUse_.assign(p_.recorders.size(), FirstUse::None);
  setElsewhere_.assign(p_.recorders.size(), 0);
  lastKnown_.assign(p_.recorders.size(), KnownRecord{});
  loadRecords(false);
  const std::size_t loadsEnd = a_.code.size();
  const std::size_t loop = Here();
  // The point's flag (jumped over below when no step touches it), work and
  // memos.
  const std::size_t flagFrom = a_.code.size();
  a_.Rm(true, {0x8B}, RAX, {RBX, -1, Arg(offsetof(RealJitArgs, jump))});
  a_.Rm(false, {0x8A}, RCX, PointByte());
  a_.Rm(false, {0x88}, RCX, Frame(FlagOffset));
  const std::size_t flagTo = a_.code.size();
  if (p_.dynamicWork) {
    a_.Rm(true, {0x8B}, RAX, {RBX, -1, Arg(offsetof(RealJitArgs, workStart))});
    a_.Rm(true, {0x89}, RAX, Frame(WorkOffset));
  }
  const std::size_t workTo = a_.code.size();
  loadRecords(true);
  // Code made for the window leaves a point whose inputs are outside it;
  // the test becomes no-ops when no guard was left out.
  const std::size_t windowFrom = a_.code.size();
  const std::size_t windowBails = bails_.size();
  memorySlots_ = SlotsReadInMemory();
  if (inWindow_) WindowTest();
  const std::size_t windowTo = a_.code.size();
  // The test of one input in memory leaves its address in rdx, where the
  // first load of it right after the test finds it.
  const bool rdxKept = onePoint_ && windowTo > windowFrom && memorySlots_.size() == 1 &&
                       memorySlots_[0] != slots_[0] && memorySlots_[0] != slots_[1];
  if (rdxKept) rdxHolds_ = {memorySlots_[0], windowTo};
  if (registers_) KeepInput();

  for (std::size_t i = 0; i < count && !failed_; ++i) {
    if (lazyAt_[i] >= 0) {
      LazyChoice(lazyAt_[i]);
      i = static_cast<std::size_t>(lazyAt_[i]);
      continue;
    }
    const auto index = static_cast<std::int32_t>(i);
    Step(index);
    const RealStep& s = p_.steps[i];
    if (s.op->form == RealOp::Form::Loop) i = static_cast<std::size_t>(s.end - 1);
  }
  if (failed_ || stack_.size() != 1 || stack_[0].step != p_.root) return false;
  // Short jumps over the flag's load and the work's (each longer than the
  // jump) where nothing reads them.
  const std::size_t skipTo = WorkInFrame() ? flagTo : workTo;
  if (FlagRaisedOnly()) {
    // The frame's byte cleared in place of the load, then a jump over the
    // rest of it (and the work's load where nothing reads it).
    const std::size_t end = a_.code.size();
    a_.Rm(false, {0xC6}, 0, Frame(FlagOffset));  // mov byte [flag], 0
    a_.Byte(0);
    const std::size_t size = a_.code.size() - end;
    if (size + 2 > flagTo - flagFrom || skipTo - flagFrom > 127) return false;
    std::copy(a_.code.begin() + static_cast<std::ptrdiff_t>(end), a_.code.end(),
              a_.code.begin() + static_cast<std::ptrdiff_t>(flagFrom));
    a_.code.resize(end);
    a_.code[flagFrom + size] = 0xEB;
    a_.code[flagFrom + size + 1] = static_cast<std::uint8_t>(skipTo - flagFrom - size - 2);
  }
  if (flagUse_ != FirstUse::Read) {
    a_.code[flagFrom] = 0xEB;
    a_.code[flagFrom + 1] = static_cast<std::uint8_t>(skipTo - flagFrom - 2);
  } else if (skipTo > flagTo) {
    a_.code[flagTo] = 0xEB;
    a_.code[flagTo + 1] = static_cast<std::uint8_t>(skipTo - flagTo - 2);
  }
  if (inWindow_ && !needsWindow_ && windowTo > windowFrom) {
    // A jump over the test (at least one variable's: longer than the jump),
    // or over what follows the load of rdx.
    const std::size_t from = rdxKept ? windowFrom + AddressSize : windowFrom;
    a_.code[from] = 0xE9;
    const auto skip = static_cast<std::uint32_t>(windowTo - from - 5);
    for (int k = 0; k < 4; ++k) a_.code[from + 1 + k] = static_cast<std::uint8_t>(skip >> (8 * k));
    bails_.erase(bails_.begin() + static_cast<std::ptrdiff_t>(windowBails),
                 bails_.begin() + static_cast<std::ptrdiff_t>(windowBails + windowCount_));
  }
  if (!stack_[0].inRegister) {
    Grow(1);
    a_.Fld80({RSP, -1, SpillOffset(stack_[0].step)});
  }
  if (inputKept_ >= 0 && depth_ == 2) {
    StoreBelow(1, onePoint_);  // the kept input goes, below one point's value
    --depth_;
    pinned_ = 0;
  }
  if (depth_ != 1) return false;
  // The value, then the records. One point's stays on the stack: the
  // code returns it in st(0) (RealJitCode::RunOnePoint), and writes its
  // imaginary part +0 (sixteen bytes of zeros).
  a_.Rm(true, {0x8B}, RAX, {RBX, -1, static_cast<std::int32_t>(offsetof(RealJitArgs, value))});
  if (onePoint_) {
    a_.Rr(false, {0x0F, 0x57}, 0, 0);              // xorps xmm0, xmm0
    a_.Rm(false, {0x0F, 0x11}, 0, {RAX, -1, 16});  // movups [rax + 16], xmm0
  } else {
    a_.Rr(true, {0x8B}, RCX, R12);
    a_.Rr(true, {0xC1}, 4, RCX);
    a_.Byte(4);
    a_.Fstp80({RAX, RCX});
  }
  depth_ = 0;
  Commit();
  // Next point.
  for (int k = 0; k < 2; ++k) {
    if (slots_[k] < 0) continue;
    a_.Rr(true, {0x83}, 0, k == 0 ? R14 : R15);  // add r, 16
    a_.Byte(16);
  }
  const auto epilogue = [&] {
    a_.Rr(true, {0x81}, 0, RSP);  // add rsp, frame
    a_.Dword(static_cast<std::uint32_t>(frame_));
    for (auto r = saved.rbegin(); r != saved.rend(); ++r) a_.Pop(*r);
    a_.Byte(0xC3);
  };
  std::size_t done = 0;
  if (onePoint_) {
    a_.MovImm32(RAX, 1);  // the point done
    epilogue();
    done = a_.code.size();
    a_.Rr(false, {0x33}, RAX, RAX);  // xor eax, eax: not done
    a_.Byte(0xD9);                   // fldz: st(0) holds a value either way
    a_.Byte(0xEE);
  } else {
    a_.Rr(true, {0xFF}, 0, R12);  // inc r12
    a_.Rr(true, {0x3B}, R12, R13);
    a_.Patch(a_.Jcc(0xC), loop);  // jl loop
    done = a_.code.size();
    a_.Patch(empty, done);
    a_.Rr(true, {0x8B}, RAX, R12);  // the first point not done
  }
  epilogue();
  // Leaving a point: the values on the stack dropped, then out.
  std::size_t stubs[X87Depth + 1];
  PlaceEdges();
  for (int d = X87Depth; d >= 0; --d) {
    stubs[d] = a_.code.size();
    if (d > 0)
      a_.X87(0xDD, 0xD8, 0);  // fstp st(0)
    else
      a_.Patch(a_.Jmp(), done);
  }
  for (const Bail& b : bails_) a_.Patch(b.at, stubs[b.depth]);
  if (onePoint_) {
    entry_ = a_.code.size();
    prologue();
    EntryTest(LiveRecordLoads(body, loadsEnd), done);
  }
  return !failed_ && a_.code.size() < MaxCodeBytes;
}

// One point's loads of the last records at its entry, but for those every
// point writes before anything reads them: the live ones moved to the end of
// their run, where the point then starts.
std::size_t Compiler::LiveRecordLoads(std::size_t from, std::size_t to) {
  std::vector<std::uint8_t> live;
  for (const RecordLoad& l : recordLoads_)
    if (firstUse_[static_cast<std::size_t>(l.rec)] != FirstUse::Written)
      live.insert(live.end(), a_.code.begin() + static_cast<std::ptrdiff_t>(l.from),
                  a_.code.begin() + static_cast<std::ptrdiff_t>(l.to));
  const std::size_t start = to - live.size();
  std::fill(a_.code.begin() + static_cast<std::ptrdiff_t>(from), a_.code.begin() + static_cast<std::ptrdiff_t>(start),
            std::uint8_t{0xCC});
  std::copy(live.begin(), live.end(), a_.code.begin() + static_cast<std::ptrdiff_t>(start));
  // Where the point starts with a jump (over the flag's load, the window's
  // test), it starts where that lands.
  std::size_t at = start;
  for (;;) {
    if (a_.code[at] == 0xEB) {
      at += 2 + static_cast<std::size_t>(static_cast<std::int8_t>(a_.code[at + 1]));
    } else if (a_.code[at] == 0xE9) {
      std::int32_t rel = 0;
      std::memcpy(&rel, &a_.code[at + 1], sizeof rel);
      at += 5 + static_cast<std::size_t>(static_cast<std::int64_t>(rel));
    } else {
      return at;
    }
  }
}

// What the evaluator's full checks test before a run, for the code to run
// without them (TInterpreter::Evaluate's one-point lane): every place taken
// still holds its ten bytes, every constant's imaginary part and every input's
// are +0, every count taken holds. What differs is gathered sixteen bytes at a
// time and masked to the ten once (padding is not compared); a failure leaves
// with no point done.
// PTEST (SSE4.1): whether the masked bytes are all 0 in one instruction.
bool HasPtest() {
  static const bool has = __builtin_cpu_supports("sse4.1");
  return has;
}

void Compiler::EntryTest(std::size_t body, std::size_t done) {
  std::unordered_set<const long double*> constants;
  for (const ExprNode* c : p_.constants) constants.insert(&c->value.re);
  // The places lie near one another (a tree's nodes, the variable slots): each
  // is addressed from the last address loaded where it can be.
  std::uintptr_t base = 0;
  bool loaded = false;
  const auto at = [&](const void* place) {
    const auto p = reinterpret_cast<std::uintptr_t>(place);
    const auto d = static_cast<std::int64_t>(p - base);
    constexpr std::int64_t Reach = std::numeric_limits<std::int32_t>::max() / 2;
    if (!loaded || d < -Reach || d > Reach) {
      a_.Address(RAX, place);
      base = p;
      loaded = true;
      return Mem{RAX, -1, 0};
    }
    return Mem{RAX, -1, static_cast<std::int32_t>(d)};
  };
  // Gathered into xmm6: a place's bytes xor its bits, an imaginary part's
  // bytes. A long double lies on 16 bytes, as SSE operands in memory must.
  const auto gather = [&](Mem m) {
    if (base % 16 == 0 && m.disp % 16 == 0) {
      a_.Rm(false, {0x66, 0x0F, 0xEB}, 6, m);  // por xmm6, [m]
    } else {
      a_.Rm(false, {0xF3, 0x0F, 0x6F}, 0, m);  // movdqu xmm0, [m]
      a_.Rr(false, {0x66, 0x0F, 0xEB}, 6, 0);  // por xmm6, xmm0
    }
  };
  bool first = true;
  for (const RealJitCode::Baked& b : baked_) {
    Raw bits{};
    std::memcpy(bits.data(), &b.bits.mantissa, sizeof b.bits.mantissa);
    std::memcpy(bits.data() + sizeof b.bits.mantissa, &b.bits.exponent, sizeof b.bits.exponent);
    const Mem m = at(b.at);
    const int to = first ? 6 : 0;
    a_.Rm(false, {0xF3, 0x0F, 0x6F}, to, m);   // movdqu xmm, [m]
    RawOperand({0x66, 0x0F, 0xEF}, to, bits);  // pxor xmm, the bits taken
    if (!first) a_.Rr(false, {0x66, 0x0F, 0xEB}, 6, 0);  // por xmm6, xmm0
    first = false;
    if (constants.count(b.at) != 0) gather({RAX, -1, m.disp + static_cast<std::int32_t>(offsetof(ComplexLd, im))});
  }
  if (first) a_.Rr(false, {0x66, 0x0F, 0xEF}, 6, 6);  // pxor xmm6, xmm6
  for (const ExprNode* c : p_.constants)
    if (bakedAt_.count(&c->value.re) == 0) gather(at(&c->value.im));
  for (const std::int32_t slot : p_.readSlots) gather(at(&p_.vars[slot].im));
  Raw mask{};
  for (std::size_t k = 0; k < 10; ++k) mask[k] = 0xFF;
  if (HasPtest()) {
    RawOperand({0x66, 0x0F, 0x38, 0x17}, 6, mask);  // ptest xmm6, the ten bytes
  } else {
    RawOperand({0x66, 0x0F, 0xDB}, 6, mask);   // pand xmm6, the ten bytes
    a_.Rr(false, {0x66, 0x0F, 0xEF}, 0, 0);    // pxor xmm0, xmm0
    a_.Rr(false, {0x66, 0x0F, 0x74}, 6, 0);    // pcmpeqb xmm6, xmm0
    a_.Rr(false, {0x66, 0x0F, 0xD7}, RAX, 6);  // pmovmskb eax, xmm6
    a_.Byte(0x3D);                             // cmp eax, every byte equal
    a_.Dword(0xFFFF);
  }
  a_.Patch(a_.Jcc(0x5), done);  // jne
  for (const RealJitCode::BakedCount& c : bakedCounts_) {
    a_.Address(RAX, c.at);
    a_.Rm(false, {0x81}, 7, {RAX});  // cmp dword [rax], the count taken
    a_.Dword(static_cast<std::uint32_t>(c.value));
    a_.Patch(a_.Jcc(0x5), done);  // jne
  }
  a_.Patch(a_.Jmp(), body);
}

// Each edge: the values above the operands dropped, the whole stack to the
// frame (a call may use it all), the call, the stack back with the edge's
// value on top; a failure leaves the point with the stack empty.
void Compiler::PlaceEdges() {
  for (const EdgeCall& e : edges_) {
    if (e.jumps.empty()) continue;  // every guard of it held when compiled
    const int depth = e.base + e.operands;
    std::vector<std::size_t> toCall;
    for (const Bail& j : e.jumps) {
      a_.Patch(j.at, a_.code.size());
      for (int d = j.depth; d > depth; --d) a_.X87(0xDD, 0xD8, 0);  // fstp st(0)
      toCall.push_back(a_.Jmp());
    }
    for (const std::size_t at : toCall) a_.Patch(at, a_.code.size());
    for (int k = 0; k < depth; ++k) a_.Fstp80(Frame(EdgeSlots + 16 * k));
    a_.Rm(true, {0x8D}, RDI, Frame(EdgeSlots + (e.operands == 2 ? 16 : 0)));
    a_.Rm(true, {0x8D}, RSI, Frame(EdgeSlots));
    a_.Rm(true, {0x8D}, RDX, Frame(EdgeValue));
    a_.Address(RCX, e.step);
    a_.Address(RAX, reinterpret_cast<const void*>(e.fn));
    a_.Rr(false, {0xFF}, 2, RAX);
    a_.Byte(0xA8);
    a_.Byte(0x01);
    const int saved = depth_;
    depth_ = 0;
    BailIf(0x4);
    depth_ = saved;
    for (int k = depth - 1; k >= (e.inPlace ? e.operands : 0); --k) a_.Fld80(Frame(EdgeSlots + 16 * k));
    a_.Fld80(Frame(EdgeValue));
    a_.Patch(a_.Jmp(), e.join);
  }
}

void Compiler::PlacePool() {
  while (a_.code.size() % 16 != 0) a_.Byte(0xCC);
  const std::size_t start = a_.code.size();
  for (const long double& c : pool_) {
    std::uint8_t bytes[16] = {};
    if (static_cast<long double>(static_cast<double>(c)) == c) {
      const double d = static_cast<double>(c);
      std::memcpy(bytes, &d, sizeof d);
    } else {
      std::memcpy(bytes, &c, 10);
    }
    for (std::uint8_t b : bytes) a_.Byte(b);
  }
  for (const PoolUse& u : poolUses_) a_.Patch(u.at, start + u.index * 16);
  const std::size_t raw = a_.code.size();
  for (const Raw& r : raw_)
    for (std::uint8_t b : r) a_.Byte(b);
  for (const PoolUse& u : rawUses_) a_.Patch(u.at, raw + u.index * 16);
}

}  // namespace

std::unique_ptr<RealJitCode> RealJitCode::Compile(const RealProgram& program, int slot0, int slot1, bool inWindow) {
#if defined(__x86_64__)
  bool registers = true;
  auto compiler = std::make_unique<Compiler>(program, slot0, slot1, registers, inWindow);
  if (!compiler->Compile()) {
    // Code that calls a kernel keeps its inputs in memory.
    if (!compiler->UsedRegisters()) return nullptr;
    registers = false;
    compiler = std::make_unique<Compiler>(program, slot0, slot1, registers, inWindow);
    if (!compiler->Compile()) return nullptr;
  }
  // Records that a later pass makes again before anything reads them: the
  // code made again without them (kept only when it made the same records).
  if (std::vector<std::uint8_t> unread = compiler->RecordsUnread(); !unread.empty()) {
    auto lean = std::make_unique<Compiler>(program, slot0, slot1, registers, inWindow, std::move(unread));
    if (lean->Compile() && lean->SameRecords(*compiler)) compiler = std::move(lean);
  }
  compiler->PlacePool();
  const std::vector<std::uint8_t>& bytes = compiler->Code();
  codemem::Placed placed = codemem::Placed::Of(bytes.data(), bytes.size());
  if (!placed) return nullptr;
  std::unique_ptr<RealJitCode> code(new RealJitCode);
  code->baked_ = std::move(compiler->Baked());
  code->bakedCounts_ = std::move(compiler->BakedCounts());
  code->entry_ = reinterpret_cast<Entry>(
      const_cast<void*>(static_cast<const void*>(static_cast<const std::uint8_t*>(placed.Entry()) + compiler->EntryOffset())));
  code->memory_ = std::move(placed);
  code->slot_[0] = slot0;
  code->slot_[1] = slot1;
  code->needsWindow_ = compiler->NeedsWindow();
  code->staticWork_ = compiler->StaticWork();
  return code;
#else
  static_cast<void>(program);
  static_cast<void>(slot0);
  static_cast<void>(slot1);
  static_cast<void>(inWindow);
  return nullptr;
#endif
}

RealJitCode::~RealJitCode() = default;

const RealJitCode* RealJitCache::Find(const RealProgram& program, int slot0, int slot1, bool inWindow) {
  for (Item& item : items_) {
    if (item.slot[0] != slot0 || item.slot[1] != slot1) continue;
    // Code made for the window serves every input when it left out no guard.
    if (item.inWindow != inWindow && !(item.inWindow && item.code != nullptr && !item.code->NeedsWindow())) continue;
    if (item.code != nullptr && !item.code->Current()) {
      Compiling();
      item.code = RealJitCode::Compile(program, slot0, slot1, item.inWindow);
      if (item.code != nullptr && item.inWindow != inWindow && item.code->NeedsWindow()) continue;
    }
    return item.code.get();
  }
  if (items_.size() >= MaxVariants) return nullptr;
  Compiling();
  items_.push_back({{slot0, slot1}, inWindow, RealJitCode::Compile(program, slot0, slot1, inWindow)});
  return items_.back().code.get();
}
