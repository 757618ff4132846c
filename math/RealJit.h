#pragma once

// The fast real form compiled to x86-64 machine code, as the evaluator sees
// it: the arguments a compiled loop takes, the code, and the cache of one
// program's codes. The compiler itself is math/jit/, a target of its own
// that the build may leave out; without it, on another processor, with
// KURVATO_NO_JIT=1 in the environment, or where the system refuses
// executable memory, nothing compiles and the other forms run.
//
// Compiled code gives the tree walk's results bit for bit. It runs a loop
// over points; anything unusual at a point (a failure, a guard of a
// kernel's common path that does not hold, a constant exponent that
// changed) leaves it before anything of that point is written, and the
// caller hands that point to the one-point form, then resumes at the next.
// Branch numbers and memos are written when a point is done, in the nodes
// themselves, as the one-point form writes them.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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

// Whether formulas are compiled at all: the compiler is built in, the
// processor is x86-64 and KURVATO_NO_JIT is not set to 1 (read once).
bool RealJitEnabled();

// A compiled program for one choice of input columns (the compiler makes
// it: math/jit/Compile.h).
class RealJitCode {
 public:
  virtual ~RealJitCode();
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
  // slot[k]: the variable slot read from column k, or -1. With no column it
  // is one point's code: it runs one point (begin and end are not read) and
  // tests at its entry what the evaluator's full checks would.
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

  using Entry = std::int64_t (*)(RealJitArgs*);
  // What the compiler made of a program: the code's entry (in memory the
  // compiler's own code object keeps), its columns, and what it took.
  struct Made {
    Entry entry = nullptr;
    int slot[2] = {-1, -1};
    bool needsWindow = false;
    long long staticWork = 0;
    std::vector<Baked> baked;
    std::vector<BakedCount> bakedCounts;
  };

 protected:
  explicit RealJitCode(Made made);

 private:
  Entry entry_ = nullptr;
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
