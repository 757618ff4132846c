// The evaluator: walks a compiled tree for the current variables, in real or
// complex mode, keeping every node's value and the branch numbers that jump
// detection compares from one evaluation to the next. It never allocates.

#include <cmath>
#include <cstring>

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
  else if (program->real && program->real->owner == this && RealInputsClear(*program->real))
    ok = RunReal(*program->real, *tree);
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
  if (tree != nullptr) tree->program = EvalProgram::Build(tree, complexMode, EvalDepthLimit, vars.entries.data(), this);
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

// x^n for the whole exponents of x^2, x^3...: RealIntPower with n known.
template <int N>
[[gnu::always_inline]] inline bool WholePower(long double x, long double& out) {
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

// x^y as the walk's real shortcut takes it.
[[gnu::always_inline]] inline bool RealPowValue(long double x, long double y, long double& v) {
  std::int32_t n;
  if (!IsNearInteger(y, 0.0L, n)) return RPower(x, y, v);
  // Small exponents unrolled, as for constant ones (the index of a SUM).
  if (n >= 0 && n <= kSmallPowerLimit) return SmallWholePower(n, x, v);
  if (n >= 0) return RealIntPower(n, x, v);
  // Negative whole exponents divide first, as a complex quotient.
  ComplexLd out{};
  const bool ok = CPower(false, {x, 0.0L}, {y, 0.0L}, out);
  v = out.re;
  return ok;
}

}  // namespace

bool TInterpreter::RealInputsClear(const RealProgram& program) const {
  for (const long double* im : program.imaginary)
    if (!IsPlusZero(im)) return false;
  return true;
}

bool TInterpreter::RunReal(RealProgram& program, ExprNode& root) {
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
      case RealStep::Add: v = *s.a + *s.b; continue;
      case RealStep::Sub: v = *s.a - *s.b; continue;
      case RealStep::Bounds: v = 0.0L; continue;
      case RealStep::Mul: ok = RMultiply(*s.a, *s.b, v); break;
      case RealStep::Square: ok = RMultiply(*s.b, *s.b, v); break;
      case RealStep::Div: {
        ExprNode& node = *s.node;
        const long double divisor = *s.b;
        std::int32_t branch = node.aux;
        ok = CDivide(*s.a, divisor, v, branch);
        RecordBranch(node, branch, fabsl(divisor) < DivisionJumpBound);
        break;
      }
      case RealStep::PowWhole:
      case RealStep::PowerWhole:
        if (*s.b == s.k) {
          ok = SmallWholePower(s.n, *s.a, v);
          break;
        }
        if (s.op == RealStep::PowerWhole) {  // the constant has changed since
          ok = RealPower(*s.b, *s.a, v);
          break;
        }
        [[fallthrough]];
      case RealStep::Pow: ok = RealPowValue(*s.a, *s.b, v); break;
      case RealStep::Power: ok = RealPower(*s.a, *s.b, v); break;
      case RealStep::Sin: ok = RSin(*s.b, v); break;
      case RealStep::Cos: ok = RCos(*s.b, v); break;
      case RealStep::Exp: ok = RExp(*s.b, v); break;
      case RealStep::Ln: ok = RLn(*s.b, 0.0L, v); break;
      case RealStep::Sqrt: {
        const long double x = *s.b;
        if (x >= 0) {
          v = sqrtl(x);
        } else {
          ComplexLd out{};
          ok = RSqrt(x, out);
          v = out.re;
        }
        break;
      }
      case RealStep::Arctan: v = atanl(*s.b); continue;
      case RealStep::Abs: {
        const long double x = *s.b;
        v = x * x < TinyEps ? 0.0L : fabsl(x);
        continue;
      }
      case RealStep::Rule: {
        ExprNode& node = *s.node;
        const OpRow& row = *s.row;
        const ComplexLd L{*s.a, 0.0L};
        const ComplexLd R{*s.b, 0.0L};
        ComplexLd out{};
        std::int32_t branch = node.aux;
        ok = row.rule({node, false, L, R, out, branch});
        if (row.jump != OpJump::None) RecordBranch(node, branch, BranchJumps(row, false, branch, R));
        v = out.re;
        break;
      }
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
  if (s.powerRatio && s.bodyCost >= 0 && terms * s.bodyCost < nextWorkCheck_ - evalWork_) {
    // (a^index)/index: the body's two steps on the index itself, the slot
    // left alone (nothing else reads it), each pass's work counted as it runs.
    ExprNode& ratio = *s.ratioNode;
    long double acc = 0.0L;
    bool ok = true;
    for (long long k = lo; k <= hi; ++k) {
      const long double index = static_cast<long double>(k);
      long double power, quotient = 0.0L;
      ok = RealPowValue(s.powerBase != nullptr ? *s.powerBase : index, index, power);
      if (ok) {
        std::int32_t branch = ratio.aux;
        ok = CDivide(power, index, quotient, branch);
        RecordBranch(ratio, branch, fabsl(index) < DivisionJumpBound);
      }
      evalWork_ += s.bodyCost;
      if (!ok) break;
      acc += quotient;
    }
    v = acc;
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
    case OpSin: return RSin(R.re, v);
    case OpCos: return RCos(R.re, v);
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
