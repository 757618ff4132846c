// The evaluator: walks a compiled tree for the current variables, in real or
// complex mode, keeping every node's value and the branch numbers that jump
// detection compares from one evaluation to the next. It never allocates.

#include <cmath>
#include <cstring>
#include <limits>

#include "math/ComplexFunctions.h"
#include "math/Constants.h"
#include "math/Geometry.h"
#include "math/NumberFormat.h"
#include "math/Operators.h"
#include "math/Random.h"
#include "math/SpecialFunctions.h"
#include "math/TInterpreter.h"

namespace {

constexpr long double DivisionJumpBound = 0.001L;  // a sign change of a smaller divisor is a pole
constexpr int FirstParameter = 1;                  // A
constexpr int LastParameter = 23;                  // W
constexpr int NoShortcut = -1;

constexpr bool IsVariableLeaf(std::uint16_t code) { return code >= OpVarAt && code <= OpVarZ; }
constexpr bool IsOverflowLeaf(std::uint16_t code) { return code >= OpOverflowVar && code <= OpOverflowVarLast; }

void BuildRealNodes(RealProgram& p);

}  // namespace

// ---- variables ------------------------------------------------------------------

ComplexLd TInterpreter::ReadVariable(std::uint16_t code) const {
  if (complexMode) {
    // X and Y are the parts of Z.
    if (code == OpVarX) return {vars[VarTable::SlotZ].re, 0.0L};
    if (code == OpVarY) return {vars[VarTable::SlotZ].im, 0.0L};
  }
  return vars[code - OpVarAt];
}

// The slot ITER and the codes 199 and 200 move: X, which in complex mode is Z.
ComplexLd& TInterpreter::IterationSlot() { return vars[complexMode ? VarTable::SlotZ : VarTable::SlotX]; }

void TInterpreter::RecordBranch(ExprNode& node, std::int32_t branch, bool jumps) {
  if (branch != node.aux && jumps && jumpDetection) jumpFlag = true;
  node.aux = branch;
}

// ---- public entry points ----------------------------------------------------------

// The slow side of the work count: the limit, then the key poll.
bool TInterpreter::CheckWork() {
  if (Halted()) return false;  // once stopped, no more polls
  if (evalWork_ > workLimit_) {
    evalError = EvalOutOfRange;
    return false;
  }
  if (evalWork_ >= PollStart && StopRequested()) {
    evalError = EvalStopped;
    return false;
  }
  nextWorkCheck_ = evalWork_ < PollStart ? PollStart : evalWork_ + PollInterval;
  if (nextWorkCheck_ > workLimit_) nextWorkCheck_ = workLimit_ + 1;
  return true;
}

inline bool TInterpreter::ChargeWork(long long units) {
  evalWork_ += units;
  return evalWork_ < nextWorkCheck_ || CheckWork();
}

bool TInterpreter::Evaluate(ExprNode* tree) { return EvaluateWithin(tree, EvalWorkLimit, false); }

bool TInterpreter::SimplifyEvaluate(ExprNode* tree) {
  // The simplifier's rules read every node's value: the walk writes them all.
  const bool ok = EvaluateWithin(tree, simplifyWorkLeft_, true);
  simplifyWorkLeft_ = evalWork_ < simplifyWorkLeft_ ? simplifyWorkLeft_ - evalWork_ : 0;
  if (evalError == EvalStopped) {
    simplifyStopped_ = true;
    simplifyWorkLeft_ = 0;
  }
  return ok;
}

bool TInterpreter::EvaluateWithin(ExprNode* tree, long long limit, bool everyNode) {
  evalError = 0;
  evalWork_ = 0;
  workLimit_ = limit < EvalWorkLimit ? limit : EvalWorkLimit;
  nextWorkCheck_ = PollStart < workLimit_ ? PollStart : workLimit_ + 1;
  evalDepth_ = 0;
  if (tree == nullptr) return true;
  bool ok;
  EvalProgram* program = tree->program.get();
  if (everyNode || !fastEvaluation || program == nullptr || !program->Matches(tree, complexMode))
    ok = EvalChild(*tree);
  else if (RealProgram* real = program->real.get(); real != nullptr && real->owner == this && RealInputsClear(*real))
    ok = !real->nodes.empty() && real->cost < nextWorkCheck_ - evalWork_ ? RunNested(*real, *tree)
                                                                         : RunReal(*real, *tree);
  else
    ok = RunProgram(*program);
  if (!ok && evalError == 0) evalError = EvalNotUnderstood;
  return ok;
}

bool TInterpreter::EvalAt(ExprNode* tree, int slot, long double x, long double& out) {
  if (slot < 0 || slot >= VarSlotCount) {
    out = 0.0L;
    return false;
  }
  vars[slot] = {x, 0.0L};
  // In complex mode the X and Y leaves read Z, so the value must reach Z too.
  if (complexMode && slot == VarTable::SlotX)
    vars[VarTable::SlotZ].re = x;
  else if (complexMode && slot == VarTable::SlotY)
    vars[VarTable::SlotZ].im = x;
  const bool ok = Evaluate(tree);
  out = tree != nullptr ? tree->value.re : 0.0L;
  return ok;
}

std::uint16_t TInterpreter::EvalConstant(std::string_view text, long double& out) {
  const bool savedMode = complexMode;
  complexMode = false;
  out = 0.0L;
  std::uint16_t code = Compile(text);
  if (code == 0) {
    if (Evaluate(currentTree.get()))
      out = currentTree != nullptr ? currentTree->value.re : 0.0L;
    else
      code = evalError != 0 ? evalError : EvalNotUnderstood;
  }
  ExprNode::FreeTree(currentTree);
  complexMode = savedMode;
  return code;
}

std::uint16_t TInterpreter::EvalAssignment(std::string& text, long double& out, int& target) {
  target = 0;
  const std::size_t at = text.find('@');
  if (at != std::string::npos) {
    for (std::size_t i = at; i < text.size(); ++i) {
      const char c = text[i];
      if (c >= 'a' && c <= 'z') text[i] = static_cast<char>(c - 'a' + 'A');
    }
    const int index = at + 1 < text.size() ? text[at + 1] - OpVarAt : -1;
    if (index < FirstParameter || index > LastParameter) return EvalNotUnderstood;
    target = index;
    text.resize(at);
  }
  return EvalConstant(text, out);
}

std::uint16_t TInterpreter::EvalIntInRange(std::string_view text, std::int32_t lo, std::int32_t hi, std::int32_t& out) {
  long double v;
  const std::uint16_t code = EvalConstant(text, v);
  if (code != 0) return code;
  if (!(v >= static_cast<long double>(lo) && v <= static_cast<long double>(hi))) return EvalOutOfRange;
  out = RoundToInt(v);
  return 0;
}

std::uint16_t TInterpreter::EvalShortInRange(std::string_view text, std::int16_t lo, std::int16_t hi,
                                             std::int16_t& out) {
  std::int32_t wide = 0;
  const std::uint16_t code = EvalIntInRange(text, lo, hi, wide);
  out = static_cast<std::int16_t>(static_cast<std::uint16_t>(wide & 0xFFFF));
  return code;
}

void TInterpreter::Prepare(ExprNode* tree) {
  if (tree == nullptr) return;
  tree->program = EvalProgram::Build(tree, complexMode, EvalDepthLimit, vars.entries.data(), this);
  if (tree->program != nullptr && tree->program->real != nullptr) BuildRealNodes(*tree->program->real);
}

// ---- the real form ----------------------------------------------------------------

namespace {

// All ten bytes zero: +0, the only imaginary part the real steps assume.
[[gnu::always_inline]] inline bool IsPlusZero(const long double* x) {
  std::uint64_t mantissa;
  std::uint16_t exponent;
  std::memcpy(&mantissa, x, sizeof mantissa);
  std::memcpy(&exponent, reinterpret_cast<const char*>(x) + sizeof mantissa, sizeof exponent);
  return (mantissa | exponent) == 0;
}

// POWER(n, x) in real mode.
inline bool RealPower(long double n, long double x, long double& out) {
  std::int32_t whole;
  if (!IsNearInteger(n, 0.0L, whole)) {
    out = 0.0L;
    return false;
  }
  return RealIntPower(whole, x, out);
}

// x^n for the whole exponents of x^2, x^3...: RealIntPower with n known,
// its unguarded squarings unrolled in place.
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
  return RealIntPower(N, x, out);
}

// x^n for 0 <= n <= kSmallPowerLimit, each exponent its own unrolled product.
constexpr int kSmallPowerLimit = 12;
static_assert(RealStep::PowWholeLimit <= kSmallPowerLimit);
[[gnu::always_inline]] inline bool SmallWholePower(int n, long double x, long double& out) {
  switch (n) {
    case 0: return WholePower<0>(x, out);
    case 1: return WholePower<1>(x, out);
    case 2: return WholePower<2>(x, out);
    case 3: return WholePower<3>(x, out);
    case 4: return WholePower<4>(x, out);
    case 5: return WholePower<5>(x, out);
    case 6: return WholePower<6>(x, out);
    case 7: return WholePower<7>(x, out);
    case 8: return WholePower<8>(x, out);
    case 9: return WholePower<9>(x, out);
    case 10: return WholePower<10>(x, out);
    case 11: return WholePower<11>(x, out);
    default: return WholePower<kSmallPowerLimit>(x, out);
  }
}

// x^n, n whole, y = n as read.
[[gnu::always_inline]] inline bool RealPowWhole(long double x, std::int32_t n, long double y, long double& v) {
  // Small exponents unrolled, as for constant ones (the index of a SUM).
  if (n >= 0 && n <= kSmallPowerLimit) return SmallWholePower(n, x, v);
  if (n >= 0) return RealIntPower(n, x, v);
  // Negative whole exponents divide first, as a complex quotient.
  ComplexLd out{};
  const bool ok = CPower(false, {x, 0.0L}, {y, 0.0L}, out);
  v = out.re;
  return ok;
}

// x^y as the walk's real shortcut takes it.
[[gnu::always_inline]] inline bool RealPowValue(long double x, long double y, long double& v) {
  std::int32_t n;
  if (!IsNearInteger(y, 0.0L, n)) return RPower(x, y, v);
  return RealPowWhole(x, n, y, v);
}

// The real path of a function step.
template <int Op>
constexpr auto RealFunctionOf() {
  if constexpr (Op == RealStep::Tan)
    return &RTan;
  else if constexpr (Op == RealStep::Sec)
    return &RSec;
  else if constexpr (Op == RealStep::Csc)
    return &RCsc;
  else if constexpr (Op == RealStep::Cot)
    return &RCot;
  else if constexpr (Op == RealStep::Coth)
    return &RCoth;
  else if constexpr (Op == RealStep::Csch)
    return &RCsch;
  else if constexpr (Op == RealStep::Log)
    return &RLog;
  else if constexpr (Op == RealStep::Arcsin)
    return &RArcsin;
  else if constexpr (Op == RealStep::Arccos)
    return &RArccos;
  else if constexpr (Op == RealStep::Arccot)
    return &RArccot;
  else if constexpr (Op == RealStep::Sinh)
    return &RSinh;
  else if constexpr (Op == RealStep::Cosh)
    return &RCosh;
  else if constexpr (Op == RealStep::Tanh)
    return &RTanh;
  else if constexpr (Op == RealStep::Sech)
    return &RSech;
  else if constexpr (Op == RealStep::Argsinh)
    return &RArgsinh;
  else if constexpr (Op == RealStep::Argcosh)
    return &RArgcosh;
  else if constexpr (Op == RealStep::Argtanh)
    return &RArgtanh;
  else {
    static_assert(Op == RealStep::Argcoth);
    return &RArgcoth;
  }
}

// The rule of a real step on its operands' values a and b: v its value
// (also on failure), false when it fails.
template <int Op>
[[gnu::always_inline]] inline bool RealKernel(const RealStep& s, long double a, long double b, long double& v,
                                              const RealRun& run) {
  if constexpr (Op == RealStep::Add) {
    v = a + b;
    return true;
  } else if constexpr (Op == RealStep::Sub) {
    v = a - b;
    return true;
  } else if constexpr (Op == RealStep::Bounds) {
    v = 0.0L;
    return true;
  } else if constexpr (Op == RealStep::Mul) {
    return RMultiply(a, b, v);
  } else if constexpr (Op == RealStep::Square) {
    return RMultiply(b, b, v);
  } else if constexpr (Op == RealStep::Div) {
    ExprNode& node = *s.node;
    std::int32_t branch = node.aux;
    const bool ok = CDivide(a, b, v, branch);
    run.Record(node, branch, fabsl(b) < DivisionJumpBound);
    return ok;
  } else if constexpr (Op == RealStep::PowWhole || Op == RealStep::PowerWhole) {
    if (b == s.k) [[likely]]
      return SmallWholePower(s.n, a, v);
    // The constant has changed since.
    return Op == RealStep::PowerWhole ? RealPower(b, a, v) : RealPowValue(a, b, v);
  } else if constexpr (Op == RealStep::Pow) {
    return RealPowValue(a, b, v);
  } else if constexpr (Op == RealStep::Power) {
    return RealPower(a, b, v);
  } else if constexpr (Op == RealStep::Sin) {
    v = 0.0L;  // the rule's start, kept by an angle out of range
    return RSin(b, v);
  } else if constexpr (Op == RealStep::Cos) {
    v = 0.0L;
    return RCos(b, v);
  } else if constexpr (Op == RealStep::Exp) {
    return RExp(b, v);
  } else if constexpr (Op == RealStep::Ln) {
    return RLn(b, 0.0L, v);
  } else if constexpr (Op == RealStep::Sqrt) {
    if (b >= 0) {
      v = sqrtl(b);
      return true;
    }
    ComplexLd out{};
    const bool ok = RSqrt(b, out);
    v = out.re;
    return ok;
  } else if constexpr (Op == RealStep::Arctan) {
    v = atanl(b);
    return true;
  } else if constexpr (Op == RealStep::Abs) {
    v = b * b < TinyEps ? 0.0L : fabsl(b);
    return true;
  } else if constexpr (Op >= RealStep::FirstSigned && Op <= RealStep::LastSigned) {
    // The rule's (0, 0) start; a changed sign is a jump in real mode.
    ExprNode& node = *s.node;
    std::int32_t branch = node.aux;
    v = 0.0L;
    const bool ok = RealFunctionOf<Op>()(b, v, branch);
    run.Record(node, branch, true);
    return ok;
  } else if constexpr (Op >= RealStep::FirstFunction && Op <= RealStep::LastFunction) {
    v = 0.0L;
    return RealFunctionOf<Op>()(b, v);
  } else {
    static_assert(Op == RealStep::Rule);
    ExprNode& node = *s.node;
    const OpRow& row = *s.row;
    const ComplexLd L{a, 0.0L};
    const ComplexLd R{b, 0.0L};
    ComplexLd out{};
    std::int32_t branch = node.aux;
    const bool ok = row.rule({node, false, L, R, out, branch});
    if (row.jump != OpJump::None) run.Record(node, branch, BranchJumps(row, false, branch, R));
    v = out.re;
    return ok;
  }
}

// A node of the nested form: operand nodes first (the walk's order), then
// the operands read in place, then the rule.
template <int Op, bool NodeA, bool NodeB>
long double RunNode(const RealNode& n, RealRun& run) {
  const RealStep& s = *n.step;
  const std::uint32_t before = run.failures;
  long double a = 0.0L, b = 0.0L;
  if constexpr (NodeA) a = n.left->fn(*n.left, run);
  if constexpr (NodeB) b = n.right->fn(*n.right, run);
  if constexpr (NodeA || NodeB) {
    if (run.failures != before) return 0.0L;
  }
  if constexpr (!NodeA) a = *s.a;
  if constexpr (!NodeB) b = *s.b;
  long double v;
  if (!RealKernel<Op>(s, a, b, v, run)) ++run.failures;
  return v;
}

// x^n and POWER(n, x) for a constant n, unrolled; the exponent is read in
// place.
template <int N, bool NodeA>
long double RunWholePower(const RealNode& n, RealRun& run) {
  const RealStep& s = *n.step;
  const std::uint32_t before = run.failures;
  long double a = 0.0L;
  if constexpr (NodeA) {
    a = n.left->fn(*n.left, run);
    if (run.failures != before) return 0.0L;
  } else {
    a = *s.a;
  }
  const long double b = *s.b;
  long double v;
  bool ok;
  if (b == s.k) [[likely]]
    ok = WholePower<N>(a, v);
  else
    ok = s.op == RealStep::PowerWhole ? RealPower(b, a, v) : RealPowValue(a, b, v);
  if (!ok) ++run.failures;
  return v;
}

template <int Op>
RealNode::Fn NodeFn(bool nodeA, bool nodeB) {
  if (nodeA) return nodeB ? &RunNode<Op, true, true> : &RunNode<Op, true, false>;
  return nodeB ? &RunNode<Op, false, true> : &RunNode<Op, false, false>;
}

template <int N>
RealNode::Fn PowerFn(bool nodeA) {
  return nodeA ? &RunWholePower<N, true> : &RunWholePower<N, false>;
}

// Null for the steps the nested form does not hold (loops).
RealNode::Fn FnFor(const RealStep& s, bool nodeA, bool nodeB) {
  switch (s.op) {
    case RealStep::Add: return NodeFn<RealStep::Add>(nodeA, nodeB);
    case RealStep::Sub: return NodeFn<RealStep::Sub>(nodeA, nodeB);
    case RealStep::Mul: return NodeFn<RealStep::Mul>(nodeA, nodeB);
    case RealStep::Div: return NodeFn<RealStep::Div>(nodeA, nodeB);
    case RealStep::Square: return NodeFn<RealStep::Square>(nodeA, nodeB);
    case RealStep::PowWhole:
    case RealStep::PowerWhole:
      if (nodeB) return nullptr;  // the exponent is a constant
      switch (s.n) {
        case 0: return PowerFn<0>(nodeA);
        case 1: return PowerFn<1>(nodeA);
        case 2: return PowerFn<2>(nodeA);
        case 3: return PowerFn<3>(nodeA);
        case 4: return PowerFn<4>(nodeA);
        case 5: return PowerFn<5>(nodeA);
        case 6: return PowerFn<6>(nodeA);
        case 7: return PowerFn<7>(nodeA);
        case 8: return PowerFn<8>(nodeA);
        default: return nullptr;
      }
    case RealStep::Pow: return NodeFn<RealStep::Pow>(nodeA, nodeB);
    case RealStep::Power: return NodeFn<RealStep::Power>(nodeA, nodeB);
    case RealStep::Sin: return NodeFn<RealStep::Sin>(nodeA, nodeB);
    case RealStep::Cos: return NodeFn<RealStep::Cos>(nodeA, nodeB);
    case RealStep::Exp: return NodeFn<RealStep::Exp>(nodeA, nodeB);
    case RealStep::Ln: return NodeFn<RealStep::Ln>(nodeA, nodeB);
    case RealStep::Sqrt: return NodeFn<RealStep::Sqrt>(nodeA, nodeB);
    case RealStep::Arctan: return NodeFn<RealStep::Arctan>(nodeA, nodeB);
    case RealStep::Abs: return NodeFn<RealStep::Abs>(nodeA, nodeB);
#define KV_REAL_FUNCTION(name) \
  case RealStep::name: return NodeFn<RealStep::name>(nodeA, nodeB);
      KV_REAL_FUNCTIONS(KV_REAL_FUNCTION)
#undef KV_REAL_FUNCTION
    case RealStep::Rule: return NodeFn<RealStep::Rule>(nodeA, nodeB);
    default: return nullptr;
  }
}

// The nested form of a loop-free real program: a step's operand that is an
// earlier step's value becomes a call of that step's node.
void BuildRealNodes(RealProgram& p) {
  if (p.hasLoop) return;
  const std::size_t count = p.steps.size();
  std::vector<RealNode> nodes(count);
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(p.values.data());
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(p.values.data() + p.values.size());
  auto producer = [&](const long double* x) -> const RealNode* {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(x);
    if (at < first || at >= last) return nullptr;
    return &nodes[(at - first) / sizeof(long double)];
  };
  for (std::size_t i = 0; i < count; ++i) {
    const RealStep& s = p.steps[i];
    RealNode& n = nodes[i];
    n.step = &s;
    n.left = producer(s.a);
    n.right = producer(s.b);
    n.fn = FnFor(s, n.left != nullptr, n.right != nullptr);
    if (n.fn == nullptr) return;
  }
  p.nodes = std::move(nodes);
}

// The passes of SUM((a^k)/k) for k = lo..hi: power(k, index, out) the
// body's power, then its quotient by the index, as they run in the walk.
template <class Power>
[[gnu::always_inline]] inline bool SumRatioPasses(Power power, long long lo, long long hi, ExprNode& ratio,
                                                  const RealRun& run, long double& sum, long long& passes) {
  long double acc = 0.0L;
  long double index = static_cast<long double>(lo);
  bool ok = true;
  for (long long k = lo; k <= hi; ++k, index += 1.0L) {
    ++passes;
    long double p, quotient = 0.0L;
    ok = power(k, index, p);
    if (ok) {
      std::int32_t branch = ratio.aux;
      ok = CDivide(p, index, quotient, branch);
      run.Record(ratio, branch, k == 0);  // |k| < DivisionJumpBound
    }
    if (!ok) break;
    acc += quotient;
  }
  sum = acc;
  return ok;
}

// SUM((a^k)/k) for k = lo..hi, lo above the least 32-bit number, a read
// at base (null: a is k), with no slot written. passes: those that ran.
[[gnu::noinline]] bool SumPowerRatio(const long double* base, long long lo, long long hi, ExprNode& ratio,
                                     const RealRun& run, long double& sum, long long& passes) {
  if (base != nullptr && lo >= 0 && hi <= kSmallPowerLimit && IsPlainPowerBase(*base)) {
    // RealIntPower's unguarded squarings, its test made once for all passes.
    const long double x = *base;
    auto plain = [x](long long k, long double, long double& out) {
      long double r = 1.0L;
      long double b = x;
      for (long long m = k; m >= 1; m /= 2) {
        if (m & 1) r = b * r;
        if (m >= 2) b = b * b;
      }
      out = r;
      return true;
    };
    return SumRatioPasses(plain, lo, hi, ratio, run, sum, passes);
  }
  // A whole index is its own exponent (as IsNearInteger finds).
  auto whole = [base](long long k, long double index, long double& out) {
    return RealPowWhole(base != nullptr ? *base : index, static_cast<std::int32_t>(k), index, out);
  };
  return SumRatioPasses(whole, lo, hi, ratio, run, sum, passes);
}

}  // namespace

bool TInterpreter::RealInputsClear(const RealProgram& program) const {
  for (const long double* im : program.imaginary)
    if (!IsPlusZero(im)) return false;
  return true;
}

// The nested form, its work known and counted at once: no check falls inside it.
inline bool TInterpreter::RunNested(RealProgram& program, ExprNode& root) {
  evalWork_ += program.cost;
  RealRun run{0, jumpDetection, &jumpFlag};
  const RealNode& top = program.nodes[static_cast<std::size_t>(program.root)];
  root.value.re = top.fn(top, run);
  root.value.im = 0.0L;
  return run.failures == 0;
}

bool TInterpreter::RunReal(RealProgram& program, ExprNode& root) {
  if (program.sumAtRoot) {
    // A series alone: when its whole work stays below the next check, no
    // check can fall inside it and it is counted at once, around the loop.
    const RealStep& bounds = program.steps[0];
    const RealStep& s = program.steps[1];
    std::int32_t lo, hi;
    if (IsNearInteger(*bounds.a, 0.0L, lo) && IsNearInteger(*bounds.b, 0.0L, hi) && hi >= lo &&
        lo > std::numeric_limits<std::int32_t>::min()) {
      const long long terms = static_cast<long long>(hi) - lo + 1;
      const long long fixed = static_cast<long long>(bounds.cost) + s.cost + terms;
      if (terms * s.bodyCost < nextWorkCheck_ - evalWork_ - fixed) {
        evalWork_ += fixed;
        const RealRun run{0, jumpDetection, &jumpFlag};
        long long passes = 0;
        long double sum;
        const bool ok = SumPowerRatio(s.powerBase, lo, hi, *s.ratioNode, run, sum, passes);
        evalWork_ += passes * s.bodyCost;
        if (ok) jumpFlag = false;
        root.value.re = sum;
        root.value.im = 0.0L;
        return ok;
      }
    }
  }
  std::int32_t lastFail = -1;
  const std::int32_t count = static_cast<std::int32_t>(program.steps.size());
  // Without loops the work is known: when no check falls inside it, it is
  // counted at once.
  if (!program.hasLoop && evalWork_ + program.cost < nextWorkCheck_) {
    evalWork_ += program.cost;
    RunRealSteps<false>(program, 0, count, lastFail);
  } else {
    RunRealSteps<true>(program, 0, count, lastFail);
  }
  root.value.re = program.values[static_cast<std::size_t>(program.root)];
  root.value.im = 0.0L;
  return lastFail < 0;
}

// Runs steps [begin, end). A step fails when its rule does or when a step of
// its operands did (lastFail, the last failed step, is then at or after its
// start); as in the walk, a failed operand leaves the node (0, 0) without
// running its rule, and every later step still runs.
template <bool Checked>
void TInterpreter::RunRealSteps(RealProgram& program, std::int32_t begin, std::int32_t end, std::int32_t& lastFail) {
  const RealStep* const steps = program.steps.data();
  const RealRun run{0, jumpDetection, &jumpFlag};
  for (std::int32_t i = begin; i < end; ++i) {
    const RealStep& s = steps[i];
    long double& v = *s.out;
    if ((Checked && !ChargeWork(s.cost)) || lastFail >= s.start) {
      v = 0.0L;
      lastFail = i;
      if (s.op == RealStep::Sum || s.op == RealStep::Prod) i = s.end - 1;  // the body does not run
      continue;
    }
    bool ok = true;
    switch (s.op) {
      case RealStep::Add: ok = RealKernel<RealStep::Add>(s, *s.a, *s.b, v, run); break;
      case RealStep::Sub: ok = RealKernel<RealStep::Sub>(s, *s.a, *s.b, v, run); break;
      case RealStep::Bounds: ok = RealKernel<RealStep::Bounds>(s, *s.a, *s.b, v, run); break;
      case RealStep::Mul: ok = RealKernel<RealStep::Mul>(s, *s.a, *s.b, v, run); break;
      case RealStep::Square: ok = RealKernel<RealStep::Square>(s, *s.a, *s.b, v, run); break;
      case RealStep::Div: ok = RealKernel<RealStep::Div>(s, *s.a, *s.b, v, run); break;
      case RealStep::PowWhole: ok = RealKernel<RealStep::PowWhole>(s, *s.a, *s.b, v, run); break;
      case RealStep::PowerWhole: ok = RealKernel<RealStep::PowerWhole>(s, *s.a, *s.b, v, run); break;
      case RealStep::Pow: ok = RealKernel<RealStep::Pow>(s, *s.a, *s.b, v, run); break;
      case RealStep::Power: ok = RealKernel<RealStep::Power>(s, *s.a, *s.b, v, run); break;
      case RealStep::Sin: ok = RealKernel<RealStep::Sin>(s, *s.a, *s.b, v, run); break;
      case RealStep::Cos: ok = RealKernel<RealStep::Cos>(s, *s.a, *s.b, v, run); break;
      case RealStep::Exp: ok = RealKernel<RealStep::Exp>(s, *s.a, *s.b, v, run); break;
      case RealStep::Ln: ok = RealKernel<RealStep::Ln>(s, *s.a, *s.b, v, run); break;
      case RealStep::Sqrt: ok = RealKernel<RealStep::Sqrt>(s, *s.a, *s.b, v, run); break;
      case RealStep::Arctan: ok = RealKernel<RealStep::Arctan>(s, *s.a, *s.b, v, run); break;
      case RealStep::Abs: ok = RealKernel<RealStep::Abs>(s, *s.a, *s.b, v, run); break;
#define KV_REAL_FUNCTION(name) \
  case RealStep::name: ok = RealKernel<RealStep::name>(s, *s.a, *s.b, v, run); break;
        KV_REAL_FUNCTIONS(KV_REAL_FUNCTION)
#undef KV_REAL_FUNCTION
      case RealStep::Rule: ok = RealKernel<RealStep::Rule>(s, *s.a, *s.b, v, run); break;
      case RealStep::Sum:
      case RealStep::Prod:
        ok = RunRealLoop(program, i, lastFail);
        i = s.end - 1;
        break;
    }
    if (!ok) lastFail = i;
  }
}

// A SUM or PROD at step i: its bounds are the step before, its body the
// steps after it.
bool TInterpreter::RunRealLoop(RealProgram& program, std::int32_t i, std::int32_t& lastFail) {
  const RealStep& s = program.steps[static_cast<std::size_t>(i)];
  const RealStep& bounds = program.steps[static_cast<std::size_t>(i) - 1];
  long double& v = *s.out;
  v = 0.0L;
  std::int32_t lo, hi;
  if (!IsNearInteger(*bounds.a, 0.0L, lo) || !IsNearInteger(*bounds.b, 0.0L, hi) || hi < lo) return false;
  const long long terms = static_cast<long long>(hi) - lo + 1;
  if (terms > workLimit_ - evalWork_) {
    evalError = EvalOutOfRange;
    return false;
  }
  if (!ChargeWork(terms)) return false;
  if (s.powerRatio && s.bodyCost >= 0 && terms * s.bodyCost < nextWorkCheck_ - evalWork_ &&
      lo > std::numeric_limits<std::int32_t>::min()) {
    const RealRun run{0, jumpDetection, &jumpFlag};
    long long passes = 0;
    const bool ok = SumPowerRatio(s.powerBase, lo, hi, *s.ratioNode, run, v, passes);
    evalWork_ += passes * s.bodyCost;
    if (ok) jumpFlag = false;
    return ok;
  }
  ComplexLd& slot = vars[s.n];
  const ComplexLd saved = slot;
  const bool product = s.op == RealStep::Prod;
  long double acc = product ? 1.0L : 0.0L;
  bool ok = true;
  for (long long k = lo; k <= hi; ++k) {
    slot = {static_cast<long double>(k), 0.0L};
    if (s.bodyCost >= 0 && evalWork_ + s.bodyCost < nextWorkCheck_) {
      evalWork_ += s.bodyCost;
      RunRealSteps<false>(program, i + 1, s.end, lastFail);
    } else {
      RunRealSteps<true>(program, i + 1, s.end, lastFail);
    }
    if (lastFail > i) {
      ok = false;
      break;
    }
    if (product) {
      if (!RMultiply(*s.a, acc, acc)) {
        ok = false;
        break;
      }
    } else {
      acc += *s.a;
    }
  }
  slot = saved;
  v = acc;
  if (ok) jumpFlag = false;
  return ok;
}

// ---- the flat form ----------------------------------------------------------------

// The walk's steps in its own order, without the recursion: each node's
// rule sees the same operands, successes, work count and depth.
bool TInterpreter::RunProgram(EvalProgram& program) {
  static constexpr ComplexLd Missing{};
  EvalStep* const steps = program.steps.data();
  std::uint8_t* const ok = program.ok.data();
  const std::size_t count = program.steps.size();
  for (std::size_t i = 0; i < count; ++i) {
    const EvalStep& s = steps[i];
    ExprNode& node = *s.node;
    switch (s.kind) {
      case EvalStep::LoadVariable: {
        const ComplexLd& slot = vars[s.slot];
        node.value.re = slot.re;
        node.value.im = slot.im;
        continue;
      }
      case EvalStep::LoadX:
        node.value.re = vars[VarTable::SlotZ].re;
        node.value.im = 0.0L;
        continue;
      case EvalStep::LoadY:
        node.value.re = vars[VarTable::SlotZ].im;
        node.value.im = 0.0L;
        continue;
      case EvalStep::LoadOverflow: node.value = overflow[s.slot]; continue;
      default: break;
    }
    const bool okL = s.okLeft < 0 || ok[s.okLeft] != 0;
    const bool okC = s.okThird < 0 || ok[s.okThird] != 0;
    const bool okR = s.okRight < 0 || ok[s.okRight] != 0;
    if (!ChargeWork(s.cost)) {
      node.value = ComplexZero;
      ok[i] = 0;
      continue;
    }
    int shortcut = NoShortcut;
    if (okL && okR && !complexMode && !node.third && evalError == 0)
      shortcut = EvalRealFast(node, node.left ? node.left->value : Missing, node.right ? node.right->value : Missing);
    if (shortcut == NoShortcut) {
      evalDepth_ = s.depth + 1;  // where the walk would stand inside this node
      ok[i] = EvalGeneral(node, okL, okC, okR);
    } else {
      ok[i] = static_cast<std::uint8_t>(shortcut);
    }
  }
  return count > 0 && ok[count - 1] != 0;
}

// ---- the walk -------------------------------------------------------------------

// Constants and leaves are read in place; everything else recurses.
inline bool TInterpreter::EvalChild(ExprNode& node) {
  const std::uint16_t code = node.code;
  if (code == OpConst || code == OpSumBinder) return true;
  if (IsVariableLeaf(code)) {
    // Part by part: a whole-pair copy would read the slot with wider
    // loads than the 80-bit stores that wrote it.
    if (complexMode && (code == OpVarX || code == OpVarY)) {
      const ComplexLd& z = vars[VarTable::SlotZ];
      node.value.re = code == OpVarX ? z.re : z.im;
      node.value.im = 0.0L;
    } else {
      const ComplexLd& slot = vars[code - OpVarAt];
      node.value.re = slot.re;
      node.value.im = slot.im;
    }
    return true;
  }
  return EvalNode(node);
}

// Real-mode shortcuts for the commonest codes: the same rules as the
// general switch, on the real parts directly. NoShortcut when the code has
// none, else the success flag (0 or 1).
[[gnu::always_inline]] inline int TInterpreter::EvalRealFast(ExprNode& node, const ComplexLd& L, const ComplexLd& R) {
  long double& v = node.value.re;
  const std::uint16_t code = node.code;
  if (code != OpAdd && code != OpSub) node.value.im = 0.0L;  // the real routines write only the real part
  switch (code) {
    case OpAdd:
      v = L.re + R.re;
      node.value.im = L.im + R.im;
      return 1;
    case OpSub:
      v = L.re - R.re;
      node.value.im = L.im - R.im;
      return 1;
    case OpMul: return RMultiply(L.re, R.re, v);
    case OpPow: {
      std::int32_t n;
      if (IsNearInteger(R.re, R.im, n)) {
        if (n < 0) return NoShortcut;  // divides first: the general path
        return RealIntPower(n, L.re, v);
      }
      return RPower(L.re, R.re, v);
    }
    case OpPower: {
      // POWER(n, x); the modular form POWER(n, MOD(a, m)) takes the general path.
      std::int32_t n;
      if (node.right && node.right->code == OpMod) return NoShortcut;
      if (!IsNearInteger(L.re, L.im, n)) {
        v = 0.0L;
        return 0;
      }
      return RealIntPower(n, R.re, v);
    }
    case OpSquare: return RMultiply(R.re, R.re, v);
    // An angle out of range fails with the rule's value 0, not the last one.
    case OpSin: v = 0.0L; return RSin(R.re, v);
    case OpCos: v = 0.0L; return RCos(R.re, v);
    case OpExp: return RExp(R.re, v);
    case OpLn: return RLn(R.re, R.im, v);
    case OpSqrt: return RSqrt(R.re, node.value);
    case OpArctan: v = atanl(R.re); return 1;
    case OpDiv: {
      std::int32_t branch = node.aux;
      const bool ok = CDivide(L.re, R.re, v, branch);
      RecordBranch(node, branch, fabsl(R.re) < DivisionJumpBound);
      return ok;
    }
    case OpAbs: {
      const long double m2 = R.re * R.re + R.im * R.im;
      v = m2 < TinyEps ? 0.0L : (R.im == 0 ? fabsl(R.re) : hypotl(R.re, R.im));
      return 1;
    }
    default: return NoShortcut;
  }
}

bool TInterpreter::EvalNode(ExprNode& node) {
  const std::uint16_t code = node.code;
  if (IsOverflowLeaf(code)) {
    node.value = overflow[code - OpOverflowVar];
    return true;
  }
  if (evalDepth_ >= EvalDepthLimit) {
    evalError = EvalOutOfRange;
    node.value = ComplexZero;
    return false;
  }
  ++evalDepth_;
  bool okL = true, okC = true, okR = true;
  if (node.left) okL = EvalChild(*node.left);
  if (node.third) okC = EvalChild(*node.third);
  if (node.right && code != OpPeriodic) okR = EvalChild(*node.right);
  const OpRow& row = OperatorRow(code);
  if (!ChargeWork(complexMode ? row.costComplex : row.costReal)) {
    --evalDepth_;
    node.value = ComplexZero;
    return false;
  }

  bool ok;
  int shortcut = NoShortcut;
  if (okL && okR && !complexMode && !node.third && evalError == 0) {
    static constexpr ComplexLd Missing{};
    shortcut = EvalRealFast(node, node.left ? node.left->value : Missing, node.right ? node.right->value : Missing);
  }
  if (shortcut != NoShortcut)
    ok = shortcut != 0;
  else
    ok = EvalGeneral(node, okL, okC, okR);
  --evalDepth_;
  return ok;
}

bool TInterpreter::EvalGeneral(ExprNode& node, bool okL, bool okC, bool okR) {
  const std::uint16_t code = node.code;
  // Operands are read in place from the children (no copies of the
  // 80-bit pairs); a missing child reads as (0, 0).
  static constexpr ComplexLd Missing{};
  const ComplexLd& L = node.left ? node.left->value : Missing;
  const ComplexLd& C = node.third ? node.third->value : Missing;
  const ComplexLd& R = (node.right && code != OpPeriodic) ? node.right->value : Missing;
  if (Halted()) {
    node.value = ComplexZero;
    return false;  // a limit or the poll stopped a child: do not fall back
  }

  // Pieces decided by a test: only the taken piece's failure counts.
  if (code == OpIfPos || code == OpJoin || code == OpJoinT) {
    if (!okC) {
      node.value = ComplexZero;
      return false;
    }
    bool first;
    if (code == OpIfPos) {
      first = C.re > 0;
    } else {
      int slot = node.aux;
      if (code == OpJoinT && slot == VarTable::SlotX) slot = VarTable::SlotT;
      if (slot < 0 || slot >= VarSlotCount) {
        node.value = ComplexZero;
        return false;
      }
      first = ReadVariable(static_cast<std::uint16_t>(OpVarAt + slot)).re < C.re;
    }
    const std::int16_t memo = first ? 0 : 1;
    if (memo != node.branchMemo && jumpDetection) jumpFlag = true;
    node.branchMemo = memo;
    node.value = first ? L : R;
    return first ? okL : okR;
  }

  if (!okR) {
    node.value = ComplexZero;
    return false;
  }
  if (code == OpEither) {
    node.value = okL ? L : R;
    return true;
  }
  if (!okL) {
    node.value = ComplexZero;
    return false;
  }

  ComplexLd& v = node.value;
  std::int32_t branch = node.aux;
  std::int32_t n = 0;
  v.re = 0.0L;
  v.im = 0.0L;
  // The control forms; every other code is its row's rule.
  switch (code) {
    case OpIter: return EvalIter(node);
    case OpBinom:
      if (!IsNearInteger(R.re, R.im, n)) return false;
      // Its factors count against the same budget as loop steps.
      if (n > 0 && !ChargeWork(n)) return false;
      return Binom(L.re, n, v.re);
    case OpSum:
    case OpProd: return EvalSumProduct(node);
    case OpMaxDeriv:
    case OpMinDeriv: {
      if (!okC) return false;
      bool first;
      if (code == OpMaxDeriv) {
        first = C.re >= 0;
        branch = first ? 1 : -1;
      } else {
        first = C.re < 0;
        branch = first ? -1 : 1;
      }
      v = first ? L : R;
      RecordBranch(node, branch, true);
      return true;
    }
    case OpIterDeriv: return EvalIterDerivative(node, L, R);
    case OpPeriodic: return okC && EvalPeriodic(node, L, C);
    default: break;
  }
  const OpRow& row = OperatorRow(code);
  if (row.rule == nullptr) return true;  // no rule (the bounds pair of SUM/PROD among them): (0, 0)
  const bool ok = row.rule({node, complexMode, L, R, v, branch});
  if (row.jump != OpJump::None) RecordBranch(node, branch, BranchJumps(row, complexMode, branch, R));
  return ok;
}

// ---- loops ---------------------------------------------------------------------------

bool TInterpreter::EvalIter(ExprNode& node) {
  ExprNode* body = node.right.get();
  if (body == nullptr) return true;
  ComplexLd& slot = IterationSlot();
  const ComplexLd saved = slot;
  bool ok = true;
  for (std::int32_t i = 1; i < node.aux; ++i) {
    if (!ChargeWork(1)) {
      ok = false;
      break;
    }
    slot = body->value;
    if (!EvalChild(*body)) {
      ok = false;
      break;
    }
  }
  slot = saved;
  node.value = body->value;
  return ok;
}

bool TInterpreter::EvalIterDerivative(ExprNode& node, ComplexLd L, ComplexLd R) {
  ExprNode* derivative = node.left.get();
  ExprNode* body = node.right.get();
  if (derivative == nullptr || body == nullptr) return false;
  ComplexLd& slot = IterationSlot();
  const ComplexLd saved = slot;
  bool ok = true;
  for (std::int32_t i = 1; i < node.aux; ++i) {
    if (!ChargeWork(1)) {
      ok = false;
      break;
    }
    slot = R;
    if (!EvalChild(*derivative) || !EvalChild(*body) || !CMultiply(complexMode, derivative->value, L, L)) {
      ok = false;
      break;
    }
    R = body->value;
  }
  slot = saved;
  node.value = L;
  return ok;
}

bool TInterpreter::EvalPeriodic(ExprNode& node, ComplexLd start, ComplexLd period) {
  ExprNode* body = node.right.get();
  const long double p = period.re;
  if (body == nullptr || !(fabsl(p) >= TinyEps)) return false;  // no period, no continuation
  ComplexLd& slot = IterationSlot();
  const ComplexLd saved = slot;
  const long double x0 = slot.re;
  const long double q = floorl((x0 - start.re) / p);
  if (!std::isfinite(q)) return false;
  RecordBranch(node, JumpInteger(q), true);
  slot.re = x0 - q * p;
  const bool ok = EvalChild(*body);
  slot = saved;
  node.value = body->value;
  return ok;
}

bool TInterpreter::EvalSumProduct(ExprNode& node) {
  const ExprNode* binder = node.left.get();
  const ExprNode* bounds = node.right.get();
  if (binder == nullptr || bounds == nullptr || binder->left == nullptr || binder->right == nullptr ||
      bounds->left == nullptr || bounds->right == nullptr)
    return false;
  ExprNode& body = *binder->left;
  const std::uint16_t index = binder->right->code;
  if (!IsVariableLeaf(index)) return false;
  std::int32_t lo, hi;
  const ComplexLd& a = bounds->left->value;
  const ComplexLd& b = bounds->right->value;
  if (!IsNearInteger(a.re, a.im, lo) || !IsNearInteger(b.re, b.im, hi) || hi < lo) return false;
  const long long terms = static_cast<long long>(hi) - lo + 1;
  if (terms > workLimit_ - evalWork_) {
    evalError = EvalOutOfRange;
    return false;
  }
  if (!ChargeWork(terms)) return false;

  // The index is written where its leaves read it (X and Y are parts of Z in
  // complex mode) and put back afterwards.
  int slotIndex = index - OpVarAt;
  long double ComplexLd::*part = nullptr;
  if (complexMode && (index == OpVarX || index == OpVarY)) {
    part = index == OpVarX ? &ComplexLd::re : &ComplexLd::im;
    slotIndex = VarTable::SlotZ;
  }
  ComplexLd& slot = vars[slotIndex];
  const ComplexLd saved = slot;

  const bool product = node.code == OpProd;
  ComplexLd acc = product ? ComplexOne : ComplexZero;
  bool ok = true;
  for (long long i = lo; i <= hi; ++i) {
    if (part != nullptr)
      slot.*part = static_cast<long double>(i);
    else
      slot = {static_cast<long double>(i), 0.0L};
    if (!EvalChild(body)) {
      ok = false;
      break;
    }
    if (product) {
      if (!CMultiply(complexMode, body.value, acc, acc)) {
        ok = false;
        break;
      }
    } else {
      acc.re += body.value.re;
      acc.im += body.value.im;
    }
  }
  slot = saved;
  node.value = acc;
  if (ok) jumpFlag = false;
  return ok;
}
