#pragma once

// The fast real form of a formula: real mode's own way to run a prepared
// tree, with the tree walk's results (values bit for bit, failures, error
// codes, branch numbers, jump flags and work).
//
// A tree becomes a list of steps in the order the walk finishes its nodes
// (children first: left, third, right); a loop's body follows its loop step.
// Values are bare 80-bit real parts: only operators whose real rules never
// give an imaginary part have a real form, so every value of the walk has a
// zero imaginary part as long as the variables and constants read have one
// (checked before each run).
//
// Each operator's real form is a column of its row in the operator table
// (OpRow::real), made here from its kernel, the rule on real parts:
//
//   bool K(long double a, long double b, long double& v)
//
// a the left operand (0 for a function), b the right one (a function's
// argument), v the value, also on failure, exactly as the walk leaves it. A
// rule that numbers its branches takes `std::int32_t& branch` as well (in:
// the last number; out: this one), and one that reads its node takes
// `const ExprNode&` last. KernelOp<K> then gives the operator's two ways to
// run:
//
// - one point: nested calls, one small function per node, specialised by
//   whether each operand is read in place (a variable or a constant) or
//   returned by another node, so values pass in registers;
// - a batch of points: one pass over the steps, each step running its
//   kernel over every point, so a step's dispatch is paid once per batch.
//   A column holds a step's values at all points, or one value when the
//   step's operands are the same at every point.
//
// Choices of pieces (IFPOS, JOIN, EITHER, the derivatives of MAX and MIN)
// take a test from their row (SelectOp); loops (SUM, PROD, ITER) are
// RealSumForm, RealProductForm and RealIterForm.
//
// On x86-64 a program is also compiled to machine code (math/RealJit.h),
// which runs first; the forms here take the points it hands over.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "math/ComplexFunctions.h"
#include "math/ExprCode.h"
#include "math/ExprNode.h"
#include "math/Geometry.h"
#include "math/LdBits.h"
#include "math/Operators.h"
#include "math/RealJit.h"

// A lambda the loop around it must not call out of line (GCC keeps a
// lambda called from several places as a function of its own).
#define KV_INLINE_LAMBDA __attribute__((always_inline))

struct RealStep;
struct RealNode;
struct RealRun;
struct RealBatch;

// ---- the program -------------------------------------------------------------------

// Where a step finds an operand.
struct RealOperand {
  enum Kind : std::uint8_t {
    Absent,    // no operand: reads as 0 and never fails
    Constant,  // a constant node's value, read in place
    Variable,  // a variable slot (index)
    Step,      // the value of an earlier step (index)
  };
  Kind kind = Absent;
  std::int32_t index = 0;
  const long double* at = nullptr;  // Absent, Constant, Variable: where one point reads it
};

// Constant whole exponents of x^n and POWER(n, x): which operand is n.
enum class WholeSide : std::uint8_t { None, Left, Right };
// Exponents 0..PowWholeLimit of a constant get their own unrolled products
// when a formula runs point by point.
inline constexpr std::int32_t PowWholeLimit = 8;
// Exponents 0..SmallPowerLimit known for a whole batch get theirs.
inline constexpr std::int32_t SmallPowerLimit = 12;

struct RealOp;

struct RealStep {
  const RealOp* op = nullptr;
  ExprNode* node = nullptr;
  RealOperand a, b, c;  // left, right (a function's argument), third
  std::uint16_t cost = 1;
  OpJump jump = OpJump::None;  // the row's jump rule
  // A loop: one past the last step of its body (its body follows it), the
  // static work of one pass of the body, the slot it writes (SUM/PROD: the
  // index; ITER: X).
  std::int32_t end = 0;
  long long bodyCost = 0;
  std::int32_t slot = 0;
  // x^n and POWER(n, x) with n a constant whole number 0..PowWholeLimit: n,
  // and the constant's bits as built (the run checks it still holds them,
  // as integers: no 80-bit load); else -1.
  std::int32_t whole = -1;
  LdBits wholeBits;

  void SetWhole(std::int32_t n, const long double& constant) {
    whole = n;
    wholeBits = LdBits::Of(&constant);
  }
  bool HoldsWhole(const long double* constant) const { return LdBits::Of(constant) == wholeBits; }
  // ARCCOS(1/x) and its kin: the constant 1 of the quotient (the rule of x
  // itself applies while it is 1), with a the x of the quotient.
  const long double* one = nullptr;
};

struct RealProgram {
  const void* owner = nullptr;  // the interpreter whose variable slots the steps read
  const ComplexLd* vars = nullptr;  // those slots
  std::vector<RealStep> steps;
  std::int32_t root = 0;
  // The variable slots read: their imaginary parts must be +0.
  std::vector<std::int32_t> readSlots;
  // The tree's constants, SUM/PROD bodies included: their imaginary parts
  // must stay +0, and the form may rely on their values.
  std::vector<const ExprNode*> constants;
  long long cost = 0;          // the work of one run outside loop bodies
  bool dynamicWork = false;    // loops: the work depends on the values
  bool random = false;         // draws random numbers: never in a batch
  bool nestedLoops = false;    // a loop inside a loop's body: never in a batch
  std::vector<std::int32_t> recorders;  // the steps whose branch number or memo a run may change
  std::vector<RealNode> nodes;       // the one-point form: one per step, and tees
  std::vector<long double> kept;     // the tees' values
  // A run with loops keeps the recorders' numbers and memos here, to undo a
  // run that reached the next check of the work.
  std::vector<std::int32_t> savedAux;
  std::vector<std::int16_t> savedMemo;
};

// ---- one point ---------------------------------------------------------------------

using RealNodeFn = long double (*)(const RealNode&, RealRun&);

// A node of the one-point form: its operands are other nodes, or values read
// in place.
struct RealNode {
  RealNodeFn fn = nullptr;
  const RealStep* step = nullptr;
  const RealNode* a = nullptr;
  const RealNode* b = nullptr;
  const RealNode* c = nullptr;
  const long double* at[3] = {nullptr, nullptr, nullptr};
  long double* keep = nullptr;  // a tee: where the value of its operand goes
};

// What one run carries besides the values: the failures so far (a node whose
// operands added to the count gives 0 without its rule, as the walk's node
// does), jump detection, and the work, counted up front for everything
// outside loops.
struct RealRun {
  ComplexLd* vars = nullptr;
  bool* jumpFlag = nullptr;
  bool detection = true;
  std::uint32_t failures = 0;
  long long work = 0;
  // The next check of the work: reaching it hands the evaluation to the walk
  // (which then polls and limits where it must).
  long long next = 0;

  void Record(ExprNode& node, std::int32_t branch, bool jumps) const {
    RecordBranchNumber(node, branch, jumps, detection, *jumpFlag);
  }
  void RecordMemo(ExprNode& node, std::int16_t memo) const { RecordBranchMemo(node, memo, detection, *jumpFlag); }
  // False: the work reached the next check.
  bool Charge(long long units) {
    work += units;
    return work < next;
  }
  bool Stopped() const { return work >= next; }
};

// ---- a batch -----------------------------------------------------------------------

// A step's value over the points of a batch.
struct BatchColumn {
  const long double* v = nullptr;
  const std::uint8_t* failed = nullptr;  // null: no point failed
  bool uniform = true;                   // one value for every point (v[0], failed[0])

  long double At(std::int32_t p) const { return v[uniform ? 0 : p]; }
  bool Failed(std::int32_t p) const { return failed != nullptr && failed[uniform ? 0 : p] != 0; }
};

struct RealBatch {
  // How a step that records a branch number or memo finds the last one.
  enum class Pass : std::uint8_t {
    Chain,  // outside loops: the point before's
    First,  // a loop body's first pass: unknown until the loop ends
    Carry,  // a loop body's later passes: the point's own last pass
  };
  // A record no rule writes, twice: a rule that leaves the number alone
  // leaves both.
  static constexpr std::int32_t Unset[2] = {INT32_MIN, INT32_MAX};
  static constexpr std::uint8_t Written = 1, MayJump = 2;

  std::int32_t begin = 0, end = 0;  // the points of this pass
  Pass pass = Pass::Chain;
  bool detection = true;
  const std::uint8_t* live = nullptr;  // in a loop: the points still running; null: all
  std::uint8_t* jump = nullptr;        // per point
  std::int32_t stride = 0;             // of the per-step columns below
  long double* values = nullptr;
  std::uint8_t* failed = nullptr;
  std::int32_t* records = nullptr;
  std::int32_t* firstRecords = nullptr;
  std::uint8_t* firstFlags = nullptr;
  BatchColumn* results = nullptr;  // per step
  BatchColumn varSlots[VarSlotCount];
  const long double* zero = nullptr;
  // Loops.
  const RealStep* steps = nullptr;
  long long* work = nullptr;  // per point; null: no loops
  long long next = 0;         // a point whose work reaches it is given up
  std::int32_t limit = 0;     // the first point given up: it and those after go one at a time
  long double* acc = nullptr;       // per point
  std::uint8_t* running = nullptr;  // per point
  long double index = 0.0L;         // SUM/PROD: the index of this pass

  void GiveUp(std::int32_t p) {
    if (p < limit) limit = p;
    if (end > limit) end = limit;
  }

  long double* Values(std::int32_t i) const { return values + static_cast<std::ptrdiff_t>(i) * stride; }
  std::uint8_t* Failed(std::int32_t i) const { return failed + static_cast<std::ptrdiff_t>(i) * stride; }
  std::int32_t* Records(std::int32_t i) const { return records + static_cast<std::ptrdiff_t>(i) * stride; }
  std::int32_t* FirstRecords(std::int32_t i) const { return firstRecords + static_cast<std::ptrdiff_t>(i) * stride; }
  std::uint8_t* FirstFlags(std::int32_t i) const { return firstFlags + static_cast<std::ptrdiff_t>(i) * stride; }
  bool Live(std::int32_t p) const { return live == nullptr || live[p] != 0; }

  BatchColumn Operand(const RealOperand& o) const {
    switch (o.kind) {
      case RealOperand::Step: return results[o.index];
      case RealOperand::Variable: return varSlots[o.index];
      case RealOperand::Constant: return {o.at, nullptr, true};
      default: return {zero, nullptr, true};
    }
  }
  // The record a chain starts from: the point before begin's, or the node's.
  std::int32_t ChainStart(std::int32_t i, std::int32_t nodeRecord) const {
    return begin > 0 ? Records(i)[begin - 1] : nodeRecord;
  }
  // A step's result: a column over the points, or one value.
  void SetColumn(std::int32_t i, bool anyFailed) {
    results[i] = {Values(i), anyFailed ? Failed(i) : nullptr, false};
  }
  void SetUniform(std::int32_t i, long double v, bool failedAll) {
    long double* at = Values(i) + begin;
    std::uint8_t* f = Failed(i) + begin;
    *at = v;
    *f = failedAll ? 1 : 0;
    results[i] = {at, failedAll ? f : nullptr, true};
  }

  // Runs a recording step at every point that runs: point(p, record)
  // computes the step at p from the last record (changing it when the rule
  // writes one) and says whether a change would be a jump.
  template <class Point>
  void RunRecording(std::int32_t i, std::int32_t nodeRecord, Point point);
};

using RealBatchFn = void (*)(RealBatch&, const RealStep&, std::int32_t);

// ---- the operators' real forms -----------------------------------------------------

// A value's real part: the step forms' values are real, the walk's complex.
[[gnu::always_inline]] inline long double RealOf(long double x) { return x; }
[[gnu::always_inline]] inline long double RealOf(const ComplexLd& z) { return z.re; }

// What a choice reads: the pieces L and R, the test C, and (JOIN) the
// variable V.
struct SelectCase {
  long double c;
  long double v;
};

enum class SelectKind : std::uint8_t {
  Pieces,  // IFPOS, JOIN: a failed test fails; the taken piece's failure counts; memo
  Either,  // the left piece, or the right one when the left fails
  Slopes,  // DMAX, DMIN: every operand must succeed; branch +1 or -1
};

// A choice's test: lhs < rhs (strict) or lhs <= rhs, each side the test
// operand, zero or the choice's variable; false when either is NaN. A
// description rather than code, so that compiled code can take it too.
struct SelectTest {
  enum Side : std::uint8_t { Zero, Test, Var };
  Side lhs = Zero;
  Side rhs = Zero;
  bool strict = false;

  static constexpr long double Of(Side side, const SelectCase& t) { return side == Test ? t.c : side == Var ? t.v : 0.0L; }
  constexpr bool operator()(const SelectCase& t) const {
    const long double l = Of(lhs, t);
    const long double r = Of(rhs, t);
    return strict ? l < r : l <= r;
  }
};

// Whether the sign of an operand that is 0 can change what a row makes (its
// value, success and record): where it cannot, the step that makes the
// operand may leave a -0 where its kernel makes +0 (compiled code).
enum class ZeroSign : std::uint8_t {
  Shown,
  HiddenBesideNonzero,  // hidden beside an other operand that is not 0 (a sum)
  Hidden,               // neither operand's shows (a quotient makes +0 of 0 and fails over 0)
};

struct RealOp {
  enum class Form : std::uint8_t { Kernel, Select, Loop };
  Form form = Form::Kernel;
  // A node this form does not hold (POWER of a MOD reads the MOD's operands):
  // the formula is walked.
  bool (*declines)(const ExprNode&) = nullptr;
  bool records = false;     // writes a branch number (or, a choice, its memo)
  int (*slotOf)(const ExprNode&) = nullptr;  // a choice: the variable its test reads
  bool memo = false;        // the record is the branch memo
  bool random = false;      // draws random numbers
  bool readsNode = false;   // the kernel reads its node besides the operands
  WholeSide whole = WholeSide::None;
  ZeroSign zeroSign = ZeroSign::Shown;
  // One point: [a from a node][b from a node]; a choice or a loop: [0][0].
  RealNodeFn node[2][2] = {};
  // x^n, n a constant 0..PowWholeLimit: [n][the base from a node].
  RealNodeFn wholeNode[PowWholeLimit + 1][2] = {};
  RealBatchFn batch = nullptr;
  // Of 1/x, the rule of x itself (ARCCOS(1/x) is ARCSEC(x)).
  const RealOp* reciprocal = nullptr;
  // Loops.
  enum class Loop : std::uint8_t { Sum, Product, Iterate } loop = Loop::Sum;
  // Compiled code: a kernel's call (math/jit/OperatorCode.cpp writes the
  // common paths of some as instructions); a choice's kind, test and first
  // branch number.
  RealJitCall call = nullptr;
  RealJitCall callOne = nullptr;  // the same where the step has no first operand
  // The same for an operand in a variable's slot, where the kernel has
  // such a form (LibraryKernelOp).
  RealJitCall callInPlace = nullptr;
  SelectKind selectKind = SelectKind::Pieces;
  SelectTest test{};
  std::int32_t firstBranch = 0;
};

// The loops, in RealForm.cpp.
extern const RealOp RealSumForm;
extern const RealOp RealProductForm;
extern const RealOp RealIterForm;

// Runs every step of a program over the batch's points; x.limit then tells
// the first point given up.
void RunRealBatch(RealBatch& x, std::int32_t stepCount);

// ---- kernels -----------------------------------------------------------------------

template <auto K>
inline constexpr bool KernelReadsNode =
    std::is_invocable_v<decltype(K), long double, long double, long double&, const ExprNode&> ||
    std::is_invocable_v<decltype(K), long double, long double, long double&, std::int32_t&, const ExprNode&>;

template <auto K>
inline constexpr bool KernelRecords =
    std::is_invocable_v<decltype(K), long double, long double, long double&, std::int32_t&> ||
    std::is_invocable_v<decltype(K), long double, long double, long double&, std::int32_t&, const ExprNode&>;

template <auto K>
[[gnu::always_inline]] inline bool CallKernel(long double a, long double b, long double& v, std::int32_t& branch,
                                              const ExprNode& node) {
  // The operands come from memory, often from compiled code's x87 stores.
  // Copied from there into a call's arguments, GCC moves a long double as two
  // 64-bit words, and integer loads cannot be served from an x87 store: they
  // wait for it to reach the cache, about 40 ns a call on some x86 cores.
  // Loaded onto the x87 stack first, each argument is an x87 store that the
  // callee's load is served from.
  asm("" : "+t"(a));
  asm("" : "+t"(b));
  using F = decltype(K);
  if constexpr (std::is_invocable_v<F, long double, long double, long double&, std::int32_t&, const ExprNode&>)
    return K(a, b, v, branch, node);
  else if constexpr (std::is_invocable_v<F, long double, long double, long double&, std::int32_t&>)
    return K(a, b, v, branch);
  else if constexpr (std::is_invocable_v<F, long double, long double, long double&, const ExprNode&>)
    return K(a, b, v, node);
  else
    return K(a, b, v);
}

// RealIntPower away from the plain bases, kept out of line.
[[gnu::noinline, gnu::cold]] inline bool WholePowerEdge(std::int32_t n, long double x, long double& out) {
  return RealIntPower(n, x, out);
}

// x^N for a whole N: RealIntPower with N known, its unguarded squarings
// unrolled in place.
template <int N>
[[gnu::always_inline]] inline bool WholePower(long double x, long double& out) {
  static_assert(N >= 0 && N <= PlainPowerExponentLimit);
  if (IsPlainPowerBase(x)) [[likely]] {
    long double r = 1.0L;
    long double b = x;
    for (int m = N; m >= 1; m /= 2) {
      if (m & 1) r = b * r;
      if (m >= 2) b = b * b;
    }
    out = r;
    return true;
  }
  long double edge;  // a local: out stays in a register on the common path
  const bool ok = WholePowerEdge(N, x, edge);
  out = edge;
  return ok;
}

// Calls f with std::integral_constant<int, n> for 0 <= n <= Limit.
template <int Limit, class F>
[[gnu::always_inline]] inline void WithWhole(std::int32_t n, F f) {
  [&]<int... I>(std::integer_sequence<int, I...>) KV_INLINE_LAMBDA {
    static_cast<void>(((n == I && (f(std::integral_constant<int, I>{}), true)) || ...));
  }(std::make_integer_sequence<int, Limit + 1>{});
}

// ---- one point: kernels ------------------------------------------------------------

// v starts at 0, as the walk's node value does.
template <auto K>
[[gnu::always_inline]] inline bool ApplyKernel(const RealStep& s, long double a, long double b, long double& v,
                                               const RealRun& run) {
  ExprNode& node = *s.node;
  v = 0.0L;
  if constexpr (KernelRecords<K>) {
    std::int32_t branch = node.aux;
    const bool ok = CallKernel<K>(a, b, v, branch, node);
    run.Record(node, branch, BranchJumps(s.jump, false, branch, b));
    return ok;
  } else {
    std::int32_t unused = 0;
    return CallKernel<K>(a, b, v, unused, node);
  }
}

// Operand nodes first (the walk's order), then the operands read in place,
// then the kernel.
template <auto K, bool NodeA, bool NodeB>
long double KernelNode(const RealNode& n, RealRun& run) {
  const std::uint32_t before = run.failures;
  long double a = 0.0L, b = 0.0L;
  if constexpr (NodeA) a = n.a->fn(*n.a, run);
  if constexpr (NodeB) b = n.b->fn(*n.b, run);
  if constexpr (NodeA || NodeB) {
    if (run.failures != before) return 0.0L;
  }
  if constexpr (!NodeA) a = *n.at[0];
  if constexpr (!NodeB) b = *n.at[1];
  long double v;
  if (!ApplyKernel<K>(*n.step, a, b, v, run)) ++run.failures;
  return v;
}

// x^N and POWER(N, x) for a constant N, unrolled while the constant holds N.
template <auto K, int N, WholeSide Side, bool NodeBase>
long double WholeNode(const RealNode& n, RealRun& run) {
  constexpr int Base = Side == WholeSide::Right ? 0 : 1;
  const RealNode* baseNode = Base == 0 ? n.a : n.b;
  long double x;
  if constexpr (NodeBase) {
    const std::uint32_t before = run.failures;
    x = baseNode->fn(*baseNode, run);
    if (run.failures != before) return 0.0L;
  } else {
    x = *n.at[Base];
  }
  const RealStep& s = *n.step;
  long double v;
  bool ok;
  if (s.HoldsWhole(n.at[1 - Base])) [[likely]] {
    ok = WholePower<N>(x, v);
  } else {
    const long double e = *n.at[1 - Base];
    ok = ApplyKernel<K>(s, Base == 0 ? x : e, Base == 0 ? e : x, v, run);
  }
  if (!ok) ++run.failures;
  return v;
}

// ---- a batch: kernels --------------------------------------------------------------

template <class Point>
void RealBatch::RunRecording(std::int32_t i, std::int32_t nodeRecord, Point point) {
  // Locals: the byte stores below may alias any field of the batch.
  std::int32_t* rec = Records(i);
  std::uint8_t* const jump = this->jump;
  const std::uint8_t* const live = this->live;
  const bool detection = this->detection;
  const std::int32_t begin = this->begin, end = this->end;
  auto Live = [live](std::int32_t p) { return live == nullptr || live[p] != 0; };
  switch (pass) {
    case Pass::Chain: {
      std::int32_t prev = ChainStart(i, nodeRecord);
      for (std::int32_t p = begin; p < end; ++p) {
        std::int32_t r = prev;
        const bool jumps = point(p, r);
        if (r != prev && jumps && detection) jump[p] = 1;
        rec[p] = r;
        prev = r;
      }
      break;
    }
    case Pass::Carry:
      for (std::int32_t p = begin; p < end; ++p) {
        if (!Live(p)) continue;
        std::int32_t r = rec[p];
        const std::int32_t prev = r;
        const bool jumps = point(p, r);
        if (r != prev && jumps && detection) jump[p] = 1;
        rec[p] = r;
      }
      break;
    case Pass::First: {
      // The last record is the point before's after its own loop: the loop
      // compares when it ends.
      std::int32_t* first = FirstRecords(i);
      std::uint8_t* flags = FirstFlags(i);
      for (std::int32_t p = begin; p < end; ++p) {
        if (!Live(p)) continue;
        std::uint8_t f = 0;
        std::int32_t r = Unset[0];
        bool jumps = point(p, r);
        if (r == Unset[0]) {
          r = Unset[1];
          jumps = point(p, r);
        }
        if (r != Unset[0] && r != Unset[1]) f = Written | (jumps && detection ? MayJump : 0);
        first[p] = r;
        flags[p] = f;
        rec[p] = r;
      }
      break;
    }
  }
}

// One kernel over the batch's points; UA, UB: the operand is uniform.
template <auto K, bool UA, bool UB>
void KernelColumn(RealBatch& x, const RealStep& s, std::int32_t i, const BatchColumn A, const BatchColumn B) {
  const std::int32_t begin = x.begin, end = x.end;
  long double* out = x.Values(i);
  std::uint8_t* failed = x.Failed(i);
  const long double* a = A.v;
  const long double* b = B.v;
  ExprNode& node = *s.node;
  if constexpr (KernelRecords<K>) {
    const OpJump jumpRule = s.jump;
    bool any = false;
    x.RunRecording(i, node.aux, [&](std::int32_t p, std::int32_t& branch) KV_INLINE_LAMBDA {
      if (A.Failed(p) || B.Failed(p)) {
        out[p] = 0.0L;
        failed[p] = 1;
        any = true;
        return false;
      }
      const long double bp = b[UB ? 0 : p];
      long double v = 0.0L;
      const bool ok = CallKernel<K>(a[UA ? 0 : p], bp, v, branch, node);
      out[p] = v;
      failed[p] = !ok;
      any |= !ok;
      return BranchJumps(jumpRule, false, branch, bp);
    });
    x.SetColumn(i, any);
  } else {
    std::int32_t unused = 0;
    bool any = false;
    if (A.failed == nullptr && B.failed == nullptr) {
      // The flags are written from the first point that fails: a column
      // where none fails needs none.
      std::int32_t p = begin;
      for (; p < end; ++p) {
        long double v = 0.0L;
        const bool ok = CallKernel<K>(a[UA ? 0 : p], b[UB ? 0 : p], v, unused, node);
        out[p] = v;
        if (!ok) [[unlikely]]
          break;
      }
      if (p < end) {
        std::memset(failed + begin, 0, static_cast<std::size_t>(p - begin));
        failed[p] = 1;
        any = true;
        for (++p; p < end; ++p) {
          long double v = 0.0L;
          const bool ok = CallKernel<K>(a[UA ? 0 : p], b[UB ? 0 : p], v, unused, node);
          out[p] = v;
          failed[p] = !ok;
        }
      }
    } else {
      for (std::int32_t p = begin; p < end; ++p) {
        if (A.Failed(p) || B.Failed(p)) {
          out[p] = 0.0L;
          failed[p] = 1;
          any = true;
          continue;
        }
        long double v = 0.0L;
        const bool ok = CallKernel<K>(a[UA ? 0 : p], b[UB ? 0 : p], v, unused, node);
        out[p] = v;
        failed[p] = !ok;
        any |= !ok;
      }
    }
    x.SetColumn(i, any);
  }
}

// x^N over a column of bases, N known for the whole batch.
template <int N>
void WholeColumn(RealBatch& x, std::int32_t i, const BatchColumn base) {
  const std::int32_t begin = x.begin, end = x.end;
  long double* out = x.Values(i);
  std::uint8_t* failed = x.Failed(i);
  bool any = false;
  for (std::int32_t p = begin; p < end; ++p) {
    if (base.Failed(p)) {
      out[p] = 0.0L;
      failed[p] = 1;
      any = true;
      continue;
    }
    long double v;
    const bool ok = WholePower<N>(base.v[p], v);
    out[p] = v;
    failed[p] = !ok;
    any |= !ok;
  }
  x.SetColumn(i, any);
}

template <auto K, WholeSide Side>
void KernelBatch(RealBatch& x, const RealStep& s, std::int32_t i) {
  const BatchColumn A = x.Operand(s.a);
  const BatchColumn B = x.Operand(s.b);
  if constexpr (!KernelRecords<K>) {
    if (A.uniform && B.uniform) {
      // The same at every point: once.
      if (A.Failed(0) || B.Failed(0)) return x.SetUniform(i, 0.0L, true);
      long double v = 0.0L;
      std::int32_t unused = 0;
      const bool ok = CallKernel<K>(A.v[0], B.v[0], v, unused, *s.node);
      return x.SetUniform(i, v, !ok);
    }
  }
  if constexpr (Side != WholeSide::None) {
    // A whole exponent the same at every point (a constant, a parameter, a
    // loop's index): the kernel would take the same unrolled product.
    const BatchColumn& e = Side == WholeSide::Right ? B : A;
    const BatchColumn& base = Side == WholeSide::Right ? A : B;
    std::int32_t n;
    if (e.uniform && !base.uniform && !e.Failed(0) && IsNearInteger(e.v[0], 0.0L, n) && n >= 0 &&
        n <= SmallPowerLimit) {
      WithWhole<SmallPowerLimit>(n, [&](auto w) { WholeColumn<decltype(w)::value>(x, i, base); });
      return;
    }
  }
  if (A.uniform && B.uniform)
    KernelColumn<K, true, true>(x, s, i, A, B);
  else if (A.uniform)
    KernelColumn<K, true, false>(x, s, i, A, B);
  else if (B.uniform)
    KernelColumn<K, false, true>(x, s, i, A, B);
  else
    KernelColumn<K, false, false>(x, s, i, A, B);
}

// A kernel as compiled code calls it (RealJitCall); ReadsA: the step has a
// first operand (else it reads as 0).
template <auto K, bool ReadsA>
long double KernelCall(const long double* a, const long double* b, std::int32_t* branch, std::uint8_t* bits,
                       const RealStep* s) {
  long double value = 0.0L;
  std::int32_t record = *branch;
  const bool ok = CallKernel<K>(ReadsA ? *a : 0.0L, *b, value, record, *s->node);
  std::uint8_t out = ok ? 1 : 0;
  if constexpr (KernelRecords<K>) {
    *branch = record;
    if (BranchJumps(s->jump, false, record, *b)) out |= 2;
  }
  *bits = out;
  return value;
}

// A kernel that is the C library's Lib(x) with success wherever |x| <
// 2^Below (the kernels of EXP, SINH, COSH), as compiled code calls it for
// an operand that lies in a variable's slot: Lib takes the operand as it
// lies. The library reads its argument's exponent with an
// integer load, which cannot be served from an x87 store: an argument the
// bridge had loaded to test and stored again for the call made expl wait
// for that store to reach the cache (57 ns a call against 23).
template <auto K, auto Lib, int Below>
long double KernelCallInPlace(const long double* a, const long double* b, std::int32_t* branch, std::uint8_t* bits,
                              const RealStep* s) {
  // A normal value or a zero or denormal (an unnormal, which x87 loads as
  // invalid, takes the kernel's own way).
  const LdBits x = LdBits::Of(b);
  const int e = x.exponent & 0x7FFF;
  if (e < 0x3FFF + Below && (e == 0 || (x.mantissa >> 63) != 0)) {
    *bits = 1;
    return Lib(*b);
  }
  return KernelCall<K, false>(a, b, branch, bits, s);
}

template <auto K, WholeSide Side>
constexpr RealOp MakeKernelOp(const RealOp* reciprocal) {
  RealOp op;
  op.form = RealOp::Form::Kernel;
  op.records = KernelRecords<K>;
  op.readsNode = KernelReadsNode<K>;
  op.whole = Side;
  op.node[0][0] = &KernelNode<K, false, false>;
  op.node[0][1] = &KernelNode<K, false, true>;
  op.node[1][0] = &KernelNode<K, true, false>;
  op.node[1][1] = &KernelNode<K, true, true>;
  if constexpr (Side != WholeSide::None) {
    [&]<int... N>(std::integer_sequence<int, N...>) {
      ((op.wholeNode[N][0] = &WholeNode<K, N, Side, false>, op.wholeNode[N][1] = &WholeNode<K, N, Side, true>),
       ...);
    }(std::make_integer_sequence<int, PowWholeLimit + 1>{});
  }
  op.batch = &KernelBatch<K, Side>;
  op.reciprocal = reciprocal;
  op.call = &KernelCall<K, true>;
  op.callOne = &KernelCall<K, false>;
  return op;
}

// The real form of an operator with kernel K. Side: which operand of a power
// may be a constant whole exponent; Zero: whether a 0 operand's sign shows.
template <auto K, WholeSide Side = WholeSide::None, ZeroSign Zero = ZeroSign::Shown>
inline constexpr RealOp KernelOp = [] {
  RealOp op = MakeKernelOp<K, Side>(nullptr);
  op.zeroSign = Zero;
  return op;
}();

// A kernel that is Lib wherever its operand's magnitude is below 2^Below
// (KernelCallInPlace).
template <auto K, auto Lib, int Below>
inline constexpr RealOp LibraryKernelOp = [] {
  static_assert(!KernelRecords<K> && !KernelReadsNode<K>);
  RealOp op = MakeKernelOp<K, WholeSide::None>(nullptr);
  op.callInPlace = &KernelCallInPlace<K, Lib, Below>;
  return op;
}();

// An inverse function that ARCSEC, ARCCSC, ARGSECH compile to: K on its
// argument, and Of1 on x when the argument is 1/x (the quotient is still
// computed, for its failure and branch number).
template <auto K, auto Of1>
inline constexpr RealOp ReciprocalKernelOp = MakeKernelOp<K, WholeSide::None>(&KernelOp<Of1>);

// A random draw: one point only, so the draws keep the walk's order.
template <auto K>
inline constexpr RealOp RandomKernelOp = [] {
  RealOp op = MakeKernelOp<K, WholeSide::None>(nullptr);
  op.random = true;
  op.batch = nullptr;
  return op;
}();

// ---- choices of pieces -------------------------------------------------------------

// A choice at one point, on the step forms' real values or the walk's
// complex ones (the test reads real parts): its value and success; record:
// the memo or branch number, written only when recorded.
template <class V>
[[gnu::always_inline]] inline bool ApplyChoice(SelectKind kind, SelectTest test, int firstBranch, bool okL, bool okC,
                                               bool okR, const V& L, const V& C, const V& R, bool slotOk,
                                               long double var, V& v, std::int32_t& record) {
  v = V{};
  switch (kind) {
    case SelectKind::Either:
      if (!okR) return false;
      v = okL ? L : R;
      return true;
    case SelectKind::Pieces: {
      if (!okC || !slotOk) return false;
      const bool first = test(SelectCase{RealOf(C), var});
      record = first ? 0 : 1;
      v = first ? L : R;
      return first ? okL : okR;
    }
    default: {
      if (!okR || !okL || !okC) return false;
      const bool first = test(SelectCase{RealOf(C), 0.0L});
      record = first ? firstBranch : -firstBranch;
      v = first ? L : R;
      return true;
    }
  }
}

// Test: the test that takes the first piece. SlotOf: int (const
// ExprNode&) -> the variable slot the test reads (a slot outside the table
// fails), or a negative number for none. FirstBranch: a Slopes choice's
// branch number for the first piece.
template <SelectKind TheKind, SelectTest TheTest, auto SlotOf, int TheFirstBranch = 0>
struct SelectRule {
  static constexpr SelectKind Kind = TheKind;
  static constexpr SelectTest Test = TheTest;
  static constexpr int FirstBranch = TheFirstBranch;
  static int Slot(const ExprNode& node) { return SlotOf(node); }
  static constexpr bool Records = Kind != SelectKind::Either;
  static constexpr bool Memo = Kind == SelectKind::Pieces;

  static bool Apply(bool okL, bool okC, bool okR, long double L, long double C, long double R, bool slotOk,
                    long double var, long double& v, std::int32_t& record) {
    return ApplyChoice(Kind, Test, FirstBranch, okL, okC, okR, L, C, R, slotOk, var, v, record);
  }
};

// A choice's variable: none (a negative slot), one of the table, or one
// outside it (the choice fails).
inline bool ChoiceSlotOk(int slot) { return slot < VarSlotCount; }
inline bool ChoiceReadsSlot(int slot) { return slot >= 0 && slot < VarSlotCount; }

// One point: every operand in the walk's order (left, third, right), then the choice.
template <class Rule>
long double SelectNode(const RealNode& n, RealRun& run) {
  const std::uint32_t start = run.failures;
  auto operand = [&](const RealNode* node, const long double* at, bool& ok) {
    if (node == nullptr) {
      ok = true;
      return *at;
    }
    const std::uint32_t before = run.failures;
    const long double v = node->fn(*node, run);
    ok = run.failures == before;
    return v;
  };
  bool okL, okC, okR;
  const long double L = operand(n.a, n.at[0], okL);
  const long double C = operand(n.c, n.at[2], okC);
  const long double R = operand(n.b, n.at[1], okR);
  ExprNode& node = *n.step->node;
  const int slot = Rule::Slot(node);
  const long double var = ChoiceReadsSlot(slot) ? run.vars[slot].re : 0.0L;
  long double v;
  std::int32_t record = INT32_MIN;
  const bool ok = Rule::Apply(okL, okC, okR, L, C, R, ChoiceSlotOk(slot), var, v, record);
  if constexpr (Rule::Records) {
    if (record != INT32_MIN) {
      if constexpr (Rule::Memo)
        run.RecordMemo(node, static_cast<std::int16_t>(record));
      else
        run.Record(node, record, true);
    }
  }
  // Only this choice's own failure reaches its parent.
  run.failures = start + (ok ? 0 : 1);
  return v;
}

template <class Rule>
void SelectBatch(RealBatch& x, const RealStep& s, std::int32_t i) {
  const BatchColumn L = x.Operand(s.a);
  const BatchColumn C = x.Operand(s.c);
  const BatchColumn R = x.Operand(s.b);
  ExprNode& node = *s.node;
  const int slot = Rule::Slot(node);
  const BatchColumn var = ChoiceReadsSlot(slot) ? x.varSlots[slot] : BatchColumn{x.zero, nullptr, true};
  const bool slotOk = ChoiceSlotOk(slot);
  long double* out = x.Values(i);
  std::uint8_t* failed = x.Failed(i);
  bool any = false;
  auto point = [&](std::int32_t p, std::int32_t& record) KV_INLINE_LAMBDA {
    long double v;
    const bool ok =
        Rule::Apply(!L.Failed(p), !C.Failed(p), !R.Failed(p), L.At(p), C.At(p), R.At(p), slotOk, var.At(p), v, record);
    out[p] = v;
    failed[p] = !ok;
    any |= !ok;
    return true;
  };
  if constexpr (Rule::Records) {
    x.RunRecording(i, Rule::Memo ? node.branchMemo : node.aux, point);
  } else {
    std::int32_t unused = 0;
    const std::int32_t begin = x.begin, end = x.end;
    for (std::int32_t p = begin; p < end; ++p) point(p, unused);
  }
  x.SetColumn(i, any);
}

template <class Rule>
inline constexpr RealOp SelectOp = [] {
  RealOp op;
  op.form = RealOp::Form::Select;
  op.records = Rule::Records;
  op.memo = Rule::Memo;
  op.slotOf = &Rule::Slot;
  op.selectKind = Rule::Kind;
  op.test = Rule::Test;
  op.firstBranch = Rule::FirstBranch;
  op.node[0][0] = &SelectNode<Rule>;
  op.batch = &SelectBatch<Rule>;
  return op;
}();
