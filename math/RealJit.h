#pragma once

// The fast real form compiled to x86-64 machine code. Every value stays in
// the x87 registers in 80-bit precision and every operation is the
// instruction the C++ kernel executes, so the results are the tree walk's
// bit for bit. A row of the operator table may hold the instructions of its
// kernel's common path (RealOp::instructions, written with RealJitEmitter); the
// others are compiled as calls to their kernels (RealOp::call).
//
// Compiled code runs a loop over points; anything unusual at a point (a
// failure, a guard of a kernel's common path that does not hold, a constant
// exponent that changed) leaves it before anything of that point is written,
// and the caller hands that point to the one-point form, then resumes at the
// next. Branch numbers and memos are written when a point is done, in the
// nodes themselves, as the one-point form writes them.
//
// The code is written where no address is both writable and executable
// (math/CodeMemory). Without x86-64, or when the system refuses executable
// memory, nothing compiles and the other forms run.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "math/CodeMemory.h"
#include "math/LdBits.h"

struct RealProgram;
struct RealStep;

// What a compiled loop reads and writes: points [begin, end), the input
// columns of the variables it was compiled for (16 bytes a value), each
// point's value and jump flag (in: the caller's; out: as the evaluation
// leaves it, raised only when detect is 1), and for formulas with loops the
// work: each point starts at workStart, is left when it reaches next, and
// the last point done leaves its own in work (one point's code whose work is
// all static leaves work as it was: see StaticWork).
struct RealJitArgs {
  const long double* column[2] = {nullptr, nullptr};
  long double* value = nullptr;
  std::uint8_t* jump = nullptr;
  std::int64_t begin = 0;
  std::int64_t end = 0;
  std::int64_t workStart = 0;
  std::int64_t next = 0;
  std::int64_t work = 0;
  // Whether a changed record that is a jump raises the point's flag (the
  // interpreter's setting): read only where a record changes.
  const bool* detect = nullptr;
};

// The inputs compiled code may be made for: every variable it reads (a
// column's values, a slot's value) is 0 or of magnitude in
// [2^-InputWindowExponent, 2^(InputWindowExponent+1)); not NaN, not infinite.
// Code made for such inputs leaves out the guards of products, quotients and
// powers whose operands are then known to lie in their kernel's common range.
// It takes in what plots and tools meet (2^-32 is about 2.3e-10, 2^33 about
// 8.6e9) and is narrow enough that a loop's powers and products of it stay
// in that range for many passes (x^3 three times over, ten factors with
// x^2), so their guards go; inputs outside take the fully guarded code.
inline constexpr int InputWindowExponent = 32;
inline bool InInputWindow(const long double& v) {
  const LdBits b = LdBits::Of(&v);
  const int field = b.Field();
  if (field == 0) return b.mantissa == 0;  // zero; denormals are outside
  return field >= LdBits::Bias - InputWindowExponent && field <= LdBits::Bias + InputWindowExponent;
}

// A compiled program for one choice of input columns.
class RealJitCode {
 public:
  // Null when the program is not compiled (random draws, loops inside
  // loops, too large, no executable memory, not x86-64). slot[k]: the variable slot read from
  // column k, or -1. With no column it is one point's code: it runs one
  // point (begin and end are not read) and tests at its entry what the
  // evaluator's full checks would.
  // inWindow: made for inputs in the window (InInputWindow).
  static std::unique_ptr<RealJitCode> Compile(const RealProgram& program, int slot0, int slot1, bool inWindow);
  ~RealJitCode();
  RealJitCode(const RealJitCode&) = delete;
  RealJitCode& operator=(const RealJitCode&) = delete;

  // Columns' code: the index of the first point not done, end or a point
  // to hand over. (One point's code takes its arguments otherwise and is
  // entered only by RunOnePoint.)
  std::int64_t Run(RealJitArgs& args) const {
    assert(slot_[0] >= 0 || slot_[1] >= 0);
    return entry_(&args);
  }
  // One point's code: whether the point is done (1) or handed over (0);
  // done, value is the point's, which the code leaves on the x87 stack
  // rather than in memory, so that a caller that goes on with it need not
  // wait for a store and a load of ten bytes.
  std::int64_t RunOnePoint(RealJitArgs& args, long double& value) const;
  int Slot(int k) const { return slot_[k]; }
  // Whether it may run only for inputs in the window (it left out a guard).
  bool NeedsWindow() const { return needsWindow_; }
  // One point's code: the work of its loops that it does not count itself,
  // the same at every point (their bounds are constants taken as the code
  // was made). The caller adds it to workStart before the run (the code
  // runs only when that is below next) and to the work after it.
  long long StaticWork() const { return staticWork_; }
  // Whether the constants it took as immediates still hold those values.
  bool Current() const {
    for (const Baked& b : baked_)
      if (!(LdBits::Of(b.at) == b.bits)) return false;
    for (const BakedCount& b : bakedCounts_)
      if (*b.at != b.value) return false;
    return true;
  }

  struct Baked {
    const long double* at;
    LdBits bits;
  };
  const std::vector<Baked>& BakedPlaces() const { return baked_; }
  // A loop's count it took as it was (an unrolled ITER's).
  struct BakedCount {
    const std::int32_t* at;
    std::int32_t value;
  };
  const std::vector<BakedCount>& BakedCounts() const { return bakedCounts_; }

 private:
  RealJitCode() = default;
  using Entry = std::int64_t (*)(RealJitArgs*);
  Entry entry_ = nullptr;
  codemem::Placed memory_;
  int slot_[2] = {-1, -1};
  bool needsWindow_ = false;
  long long staticWork_ = 0;
  std::vector<Baked> baked_;
  std::vector<BakedCount> bakedCounts_;
};

inline std::int64_t RealJitCode::RunOnePoint(RealJitArgs& args, long double& value) const {
#if defined(__x86_64__) && defined(__GNUC__)
  // A call the compiler sees whole: the arguments in rbx, which the code
  // keeps as they are; the code's status in rax and its value in st(0) (0
  // when not done). Below the red zone, on a 16-byte boundary, every
  // register the code may change clobbered.
  std::int64_t done;
  long double v;
  asm volatile(
      "mov %%rsp, %%r12\n\t"
      "lea -128(%%rsp), %%rsp\n\t"
      "and $-16, %%rsp\n\t"
      "call *%[entry]\n\t"
      "mov %%r12, %%rsp"
      : "=a"(done), "=t"(v)
      : [entry] "r"(entry_), "b"(&args)
      : "rcx", "rdx", "rsi", "rdi", "r8", "r9", "r10", "r11", "r12", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5",
        "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15", "st(1)", "st(2)",
        "st(3)", "st(4)", "st(5)", "st(6)", "st(7)", "cc", "memory");
  value = v;
  return done;
#else
  static_cast<void>(args);
  value = 0;
  return 0;
#endif
}

// The compiled forms of one program, made when first asked for: one per
// choice of input columns (one point: none) and, where it matters, for
// inputs in the window or not.
class RealJitCache {
 public:
  // Null when the program does not compile. inWindow: every input of the
  // run is in the window (InInputWindow).
  const RealJitCode* For(const RealProgram& program, int slot0, int slot1, bool inWindow) {
    if (slot0 >= 0 || slot1 >= 0) return Find(program, slot0, slot1, inWindow);
    // One point: the common call, kept short.
    OnePoint& one = onePoint_[inWindow ? 1 : 0];
    if (one.tried && (one.code == nullptr || one.code->Current())) return one.code;
    one.tried = true;
    const std::uint32_t compiled = compiles_;
    one.code = Find(program, -1, -1, inWindow);
    // A code made again replaced one the other entry may hold.
    if (compiles_ != compiled) onePoint_[inWindow ? 0 : 1] = {};
    return one.code;
  }
  // One point's code as a caller's short way runs it, with its arguments
  // (EvalProgram::TakeQuick); emptied whenever a code is made (again), which
  // may free the one it holds.
  struct Lane {
    const void* owner = nullptr;  // null: nothing taken
    const RealJitCode* code = nullptr;
    RealJitArgs args;
  };
  Lane lane;

 private:
  // A code is about to be made (again).
  void Compiling() {
    ++compiles_;
    lane.owner = nullptr;
    lane.code = nullptr;
  }
  const RealJitCode* Find(const RealProgram& program, int slot0, int slot1, bool inWindow);
  static constexpr std::size_t MaxVariants = 8;
  struct Item {
    int slot[2];
    bool inWindow;  // made for inputs in the window
    std::unique_ptr<RealJitCode> code;
  };
  std::vector<Item> items_;
  struct OnePoint {
    const RealJitCode* code = nullptr;
    bool tried = false;
  };
  OnePoint onePoint_[2];
  // Counts the codes made (again); a code taken from For stays alive until
  // the count moves.
  std::uint32_t compiles_ = 0;
};

// A kernel as compiled code calls it: its operands by address (the first
// not read where the step has none), its value returned on the x87 stack
// as C++ returns it, the branch number in and out; bits: bit 0 success,
// bit 1 a changed branch number would be a jump.
using RealJitCall = long double (*)(const long double* a, const long double* b, std::int32_t* branch,
                                    std::uint8_t* bits, const RealStep* step);

// x86 condition codes, as jcc, setcc, cmovcc and (the unsigned ones) fcmovcc
// read them. After Compare, Above means st(0) > st(i), both ordered.
enum class JitCond : std::uint8_t {
  Below = 0x2,
  AboveEq = 0x3,
  Equal = 0x4,
  NotEqual = 0x5,
  BelowEq = 0x6,
  Above = 0x7,
};

enum class X87Arith : std::uint8_t { Add, Sub, Mul, Div };

// A kernel's path outside its common range, called out of line with the
// operands of the step (a function's argument as both a and b).
using RealJitEdge = int (*)(const long double* a, const long double* b, long double* v, const RealStep* step);

// The instructions a row's emit hook writes: its operands are on the x87
// stack (a function's argument at st(0); a, b at st(1), st(0)) and it leaves
// the value alone in their place. Every instruction keeps the stack depth
// known, so a point can be left from anywhere.
class RealJitEmitter {
 public:
  virtual ~RealJitEmitter() = default;
  virtual void Load(int i) = 0;                   // push st(i)
  virtual void LoadConstant(long double c) = 0;   // push c
  virtual void LoadZero() = 0;
  virtual void LoadOne() = 0;
  virtual void Pop() = 0;                         // drop st(0)
  virtual void StoreTo(int i) = 0;                // st(i) = st(0), drop st(0)
  virtual void Exchange(int i) = 0;               // st(0) <-> st(i)
  virtual void Abs() = 0;
  virtual void Sqrt() = 0;                        // st(0) = its square root
  virtual void Negate() = 0;                      // st(0) = -st(0)
  virtual void RoundToNearest() = 0;              // st(0) to a whole number, ties to even
  virtual void Arith(X87Arith op) = 0;            // st(1) = st(1) op st(0), drop st(0)
  virtual void Square() = 0;                      // st(0) = st(0) * st(0)
  virtual void MulBy(int i) = 0;                  // st(0) = st(0) * st(i)
  // Flags of st(0) against st(i); pop: drop st(0) afterwards.
  virtual void Compare(int i, bool pop) = 0;
  virtual void Move(JitCond c, int i) = 0;        // st(0) = st(i) when c (unsigned conditions)
  virtual void BailUnless(JitCond c) = 0;         // leave compiled code for this point unless c
  // From here to Join, a guard that fails takes the kernel's edge instead
  // of leaving the point: the edge's value joins the code at Join, on top
  // of the operands (which the common path keeps there too).
  virtual void Edge(RealJitEdge edge) = 0;
  virtual void Join() = 0;
  // Join, where the edge is taken only for a value of the range the common
  // path's value has (a 0 it makes again): that range stays known.
  virtual void JoinInRange() = 0;
  // Join, where the common path has used its operands up (the value alone
  // where they were): the edge's value takes their place too.
  virtual void JoinInPlace() = 0;
  // JoinInPlace, where every way into the edge fails the point (no value
  // joins from it): the common path's range stays known.
  virtual void JoinInPlaceInRange() = 0;
  // The instructions up to EndIf run only when c holds; the stack depth at
  // EndIf is the depth at If. Blocks nest.
  virtual void If(JitCond c) = 0;
  virtual void EndIf() = 0;
  // Whether st(i) is known as the code is made to be, at every point it
  // runs, 0 (only when zero is true) or of magnitude within [lowest,
  // highest]: from its constants, the window its inputs lie in and the
  // arithmetic between. A guard it proves is left out.
  virtual bool KnownWithin(int i, long double lowest, long double highest, bool zero) = 0;
  // The same of the product st(i) * st(j), before it is made.
  virtual bool KnownProductWithin(int i, int j, long double lowest, long double highest, bool zero) = 0;
  // The same as KnownWithin with zero, where the 0 st(i) may be is +0 (a
  // constant +0, an absolute value, the 0 of HVS or CHI, products of them).
  virtual bool KnownPlusZeroOrWithin(int i, long double lowest, long double highest) = 0;
  // Leaves the point unless lowest <= |st(i)| <= highest (lowest excluded
  // when lowStrict); NaN leaves.
  virtual void BailUnlessMagnitude(int i, long double lowest, long double highest, bool lowStrict) = 0;
  // Right after a Compare of 0 with st(i): leaves the point where st(i) is 0
  // or NaN (inside an edge, takes it); past it st(i) is known not to be 0.
  virtual void BailIfComparedZero(int i) = 0;
  // st(i) is taken as not 0 from here: a test made right after the
  // instruction that reads it leaves the point where it is.
  virtual void NotZero(int i) = 0;
  // st(0) is a copy of a register just made, which an operation reading it
  // next reads in place: that register's index once the copy and that
  // operation's other operand are gone (as it was before the copy), else -1.
  virtual int CopiedRegisterOnTop() = 0;
  // st(1) is the value the last instruction pushed, put under st(0) by an
  // exchange right after it: both are taken back, st(0) alone remains, and
  // true; else nothing changes.
  virtual bool DropLoadedUnder() = 0;
  // Remembers whether c holds, as flag k (0 or 1).
  virtual void Flag(int k, JitCond c) = 0;
  // The step's record: ifSame when the two flags agree, else ifDiffer.
  virtual void RecordFlagsAgree(std::int32_t ifSame, std::int32_t ifDiffer) = 0;
  // The step's record: that value.
  virtual void Record(std::int32_t value) = 0;
  // What is known of st(i) < 0 as the code is made (as KnownWithin): -1
  // when it always holds, 1 when it never does, 0 when either may.
  virtual int KnownSign(int i) = 0;
  // st(i)'s value when the code is made knows it (a constant operand, or a
  // step decided from constants; the code is made again when one changes),
  // else null.
  virtual const long double* KnownConstant(int i) = 0;
  // Whether the step's one reader shows no difference between its value -0
  // and +0 (RealOp::zeroSign), so that the row may leave a -0 where its
  // kernel makes +0.
  virtual bool ZeroSignHidden() = 0;
  // Whether anything reads the step's record here: not where it can mark
  // no jump and the next pass of a loop makes it again before it is read.
  // The record calls then write nothing; a row may leave out what it
  // computes them from.
  virtual bool RecordWanted() = 0;
  // The step's record: ifTrue when c holds, else ifFalse.
  virtual void RecordWhen(JitCond c, std::int32_t ifTrue, std::int32_t ifFalse) = 0;
  // The step's record: the low 32 bits of st(i), a whole number within
  // 2^62 (others leave the point).
  virtual void RecordWhole(int i) = 0;
  // Whether a changed record of this step is a jump: always; never; when
  // |st(i)| < bound, tested only when the record has changed (the step's
  // record is then final, and its event done here).
  virtual void JumpsAlways() = 0;
  virtual void JumpsNever() = 0;
  virtual void JumpsWhenBelow(int i, long double bound) = 0;
  // [x y] -> [x y x^n] for y a whole n in 0..PlainPowerExponentLimit and a
  // plain base x, by RealIntPower's squarings; any other x, y take the
  // guard's way (an edge, or leaving the point). True when, y being known
  // as the code is made, it left [x^n] alone in their place instead.
  virtual bool WholePowerOf() = 0;
};

using RealJitEmit = void (*)(RealJitEmitter&);
