// The evaluator: walks a compiled tree for the current variables, in real or
// complex mode, keeping every node's value and the branch numbers that jump
// detection compares from one evaluation to the next. It never allocates.

#include <cmath>
#include <cstring>
#include <algorithm>

#include "math/ComplexFunctions.h"
#include "math/Constants.h"
#include "math/Geometry.h"
#include "math/LoopRules.h"
#include "math/NumberFormat.h"
#include "math/Operators.h"
#include "math/Random.h"
#include "math/RealJitDrop.h"
#include "math/SpecialFunctions.h"
#include "math/TInterpreter.h"

namespace {

constexpr int FirstParameter = 1;  // A
constexpr int LastParameter = 23;  // W
// Points per batch run: the columns of a step stay small, and their starts
// fall on different 4 KiB offsets.
constexpr std::int32_t BatchSize = 128;
constexpr std::int32_t BatchStride = BatchSize + 4;
constexpr long double Zero = 0.0L;

constexpr bool IsVariableLeaf(std::uint16_t code) { return code >= OpVarAt && code <= OpVarZ; }
constexpr bool IsOverflowLeaf(std::uint16_t code) { return code >= OpOverflowVar && code <= OpOverflowVarLast; }

// All ten bytes zero: +0, the only imaginary part the real form assumes.
[[gnu::always_inline]] inline bool IsPlusZero(const long double* x) {
  std::uint64_t mantissa;
  std::uint16_t exponent;
  std::memcpy(&mantissa, x, sizeof mantissa);
  std::memcpy(&exponent, reinterpret_cast<const char*>(x) + sizeof mantissa, sizeof exponent);
  return (mantissa | exponent) == 0;
}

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
  RecordBranchNumber(node, branch, jumps, jumpDetection, jumpFlag);
}

// ---- public entry points ----------------------------------------------------------

// The slow side of the work count: the limit, then the key poll. Once
// stopped, nothing more is counted (the nodes above the one stopped fail
// without their weight) and nothing more is polled.
bool TInterpreter::CheckWork(long long units) {
  if (Halted()) return false;
  evalWork_ += units;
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
  if (evalWork_ + units >= nextWorkCheck_) return CheckWork(units);
  evalWork_ += units;
  return true;
}

bool TInterpreter::EvaluateFully(ExprNode* tree) { return EvaluateWithin(tree, EvalWorkLimit, false); }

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
  bool ok = false;
  if (everyNode || !HasRealForm(tree) || !RunRealForm(*tree->program, *tree, ok)) ok = EvalChild(*tree);
  if (!ok && evalError == 0) evalError = EvalNotUnderstood;
  return ok;
}

bool TInterpreter::EvalAt(ExprNode* tree, int slot, const long double& x, long double& out) {
  if (slot < 0 || slot >= VarSlotCount) {
    out = 0.0L;
    return false;
  }
  SetRealFromStored(vars[slot], x);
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
  // One budget for the answer: the value gets what simplifying the text
  // left of SimplifyWorkLimit (all of it where nothing was simplified), so
  // that a costly text is not paid for twice.
  simplifyWorkLeft_ = SimplifyWorkLimit;
  std::uint16_t code = Compile(text);
  if (code == 0) {
    if (EvaluateWithin(currentTree.get(), simplifyWorkLeft_, false))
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
  tree->program = EvalProgram::Build(tree, EvalDepthLimit, vars.entries.data(), this);
}

// ---- the real form ----------------------------------------------------------------

bool TInterpreter::HasRealForm(ExprNode* tree) const {
  EvalProgram* program = tree->program.get();
  // Before its shape is seen to hold again, which lets the one-point lane
  // run: a process that dropped its compiled code drops the program's.
  if (program != nullptr && RealJitDrop::Dropped()) program->jit = RealJitCache();
  return fastEvaluation && !complexMode && program != nullptr && program->real.owner == this &&
         program->Matches(tree) && RealInputsClear(program->real);
}

bool TInterpreter::RealInputsClear(const RealProgram& program) const {
  for (const std::int32_t slot : program.readSlots)
    if (!IsPlusZero(&vars[slot].im)) return false;
  return true;
}

// Whether the slots the program reads, leaving out the batch's columns,
// hold values in the input window (InInputWindow).
bool TInterpreter::SlotsInWindow(const RealProgram& program, int column0, int column1) const {
  for (const std::int32_t slot : program.readSlots)
    if (slot != column0 && slot != column1 && !InInputWindow(vars[slot].re)) return false;
  return true;
}

// The arguments of one point's compiled code, its static work charged.
RealJitArgs TInterpreter::OnePointArgs(const RealJitCode& code, ExprNode& root, long long work, long long next) {
  static_assert(sizeof(bool) == 1);
  RealJitArgs args;
  args.value = &root.value.re;
  args.jump = reinterpret_cast<std::uint8_t*>(&jumpFlag);
  args.end = 1;
  args.workStart = work + code.StaticWork();
  args.next = next;
  args.work = args.workStart;
  args.detect = &jumpDetection;
  return args;
}

// One point as nested calls. Without loops the work is known and counted at
// once; with loops it is counted as they run, and a run that reaches the
// next check of the work is undone (branch numbers, memos, the jump flag,
// the random draws) and left to the walk, which polls and limits there.
bool TInterpreter::RunRealForm(EvalProgram& program, ExprNode& root, bool& ok) {
  RealProgram& p = program.real;
  if (evalWork_ + p.cost >= nextWorkCheck_) return false;
  // Once the form has run often enough (runsBeforeCode), the code for the
  // window first: it tests the inputs itself. When it leaves the point and
  // the inputs lie outside, the guarded code; a point the compiled code
  // leaves runs as nested calls below (a point left has written nothing).
  const bool due = program.onePointRuns >= runsBeforeCode;
  if (!due) ++program.onePointRuns;
  const RealJitCode* code = due ? program.jit.For(p, -1, -1, true) : nullptr;
  for (int attempt = 0; code != nullptr && attempt < 2; ++attempt) {
    // What the one-point lane may run from now on: the code for the
    // window, under the limits Evaluate sets.
    const bool lane = attempt == 0 && workLimit_ == EvalWorkLimit && evalWork_ == 0;
    RealJitArgs args = OnePointArgs(*code, root, evalWork_ + p.cost, nextWorkCheck_);
    if (args.workStart < args.next && RunCode(*code, args, root.value)) {
      if (lane) {
        const RealJitArgs quick = OnePointArgs(*code, root, p.cost, FirstWorkCheck);
        if (quick.workStart < quick.next) program.TakeQuick(this, code, quick);
      }
      ok = true;
      return true;
    }
    if (!code->NeedsWindow() || SlotsInWindow(p, -1, -1)) break;
    code = program.jit.For(p, -1, -1, false);
  }
  RealRun run;
  run.vars = vars.entries.data();
  run.jumpFlag = &jumpFlag;
  run.detection = jumpDetection;
  run.work = evalWork_ + p.cost;
  run.next = nextWorkCheck_;
  const RealNode& top = p.nodes[static_cast<std::size_t>(p.root)];
  long double value;
  if (!p.dynamicWork) {
    value = top.fn(top, run);
  } else {
    for (std::size_t k = 0; k < p.recorders.size(); ++k) {
      const ExprNode& n = *p.steps[static_cast<std::size_t>(p.recorders[k])].node;
      p.savedAux[k] = n.aux;
      p.savedMemo[k] = n.branchMemo;
    }
    const bool flag = jumpFlag;
    const std::uint64_t random = p.random ? RandomState() : 0;
    value = top.fn(top, run);
    if (run.Stopped()) {
      for (std::size_t k = 0; k < p.recorders.size(); ++k) {
        ExprNode& n = *p.steps[static_cast<std::size_t>(p.recorders[k])].node;
        n.aux = p.savedAux[k];
        n.branchMemo = p.savedMemo[k];
      }
      jumpFlag = flag;
      if (p.random) SetRandomState(random);
      return false;
    }
  }
  evalWork_ = run.work;
  root.value.re = value;
  root.value.im = 0.0L;
  ok = run.failures == 0;
  return true;
}

// ---- batches ----------------------------------------------------------------------

std::int32_t TInterpreter::EvaluateBatch(ExprNode* tree, const EvalPoints& points, const EvalResults& out) {
  std::int32_t done = 0;
  while (done < points.count) {
    const std::int32_t n = std::min(points.count - done, BatchSize);
    // The slots as the first point sets them, for the real form's checks.
    SetPoint(points, done);
    const bool fast = tree != nullptr && HasRealForm(tree);
    if (const RealJitCode* code = fast ? CompiledBatch(*tree, points, done) : nullptr) {
      // Compiled points, and the points it leaves one at a time.
      const std::int32_t end = done + n;
      while (done < end) {
        done = RunCompiled(*code, *tree, points, done, end, out);
        if (done == end) break;
        if (!EvaluatePoint(tree, points, done, out)) return done + 1;
        ++done;
      }
      continue;
    }
    const std::int32_t ran = fast ? RunBatch(*tree, points, done, n, out) : 0;
    done += ran;
    // A point given up, and the rest of its batch, one at a time.
    for (const std::int32_t end = done + (n - ran); done < end; ++done)
      if (!EvaluatePoint(tree, points, done, out)) return done + 1;
  }
  return done;
}

void TInterpreter::SetPoint(const EvalPoints& points, std::int32_t i) {
  if (complexMode && points.complexPlane && points.value[0] != nullptr && points.value[1] != nullptr) {
    vars[VarTable::SlotZ] = {points.value[0][i], points.value[1][i]};
    return;
  }
  for (int k = 0; k < 2; ++k)
    if (points.value[k] != nullptr) SetVariable(points.slot[k], points.value[k][i]);
}

bool TInterpreter::EvaluatePoint(ExprNode* tree, const EvalPoints& points, std::int32_t i, const EvalResults& out) {
  SetPoint(points, i);
  jumpFlag = out.jump != nullptr && out.jump[i] != 0;
  const bool ok = Evaluate(tree);
  if (out.value != nullptr) out.value[i] = tree != nullptr ? tree->value.re : 0.0L;
  if (out.ok != nullptr) out.ok[i] = ok;
  if (out.jump != nullptr) out.jump[i] = jumpFlag;
  return evalError != EvalStopped;
}

namespace {

// Whether each column of the points writes a slot of the table (the
// batch forms read their slots there).
bool BatchSlotsInTable(const EvalPoints& points) {
  for (int k = 0; k < 2; ++k)
    if (points.value[k] != nullptr && (points.slot[k] < 0 || points.slot[k] >= VarSlotCount)) return false;
  return true;
}

// The columns of a program's batch runs, made at its first one.
EvalProgram::Columns& BatchColumnsOf(EvalProgram& program) {
  if (!program.columns) {
    auto c = std::make_unique<EvalProgram::Columns>();
    const std::size_t steps = program.real.steps.size();
    const std::size_t cells = steps * static_cast<std::size_t>(BatchStride);
    c->values.assign(cells, 0.0L);
    c->failed.assign(cells, 0);
    c->records.assign(cells, 0);
    c->firstRecords.assign(cells, 0);
    c->firstFlags.assign(cells, 0);
    c->results.assign(steps, BatchColumn{});
    c->work.assign(BatchStride, 0);
    c->acc.assign(BatchStride, 0.0L);
    c->running.assign(BatchStride, 0);
    c->jump.assign(BatchStride, 0);
    program.columns = std::move(c);
  }
  return *program.columns;
}

// A pass of n points over the program's steps, in its columns; the
// variable slots are bound by the caller.
RealBatch BatchOver(EvalProgram::Columns& c, const RealProgram& p, std::int32_t n, long long next, bool detection) {
  RealBatch x;
  x.begin = 0;
  x.end = n;
  x.limit = n;
  x.detection = detection;
  x.stride = BatchStride;
  x.values = c.values.data();
  x.failed = c.failed.data();
  x.records = c.records.data();
  x.firstRecords = c.firstRecords.data();
  x.firstFlags = c.firstFlags.data();
  x.results = c.results.data();
  x.zero = &Zero;
  x.steps = p.steps.data();
  x.next = next;
  x.work = c.work.data();
  x.acc = c.acc.data();
  x.running = c.running.data();
  x.jump = c.jump.data();
  return x;
}

}  // namespace

// Points [first, first + n) in one pass over the steps; the number run
// before the first point given up.
std::int32_t TInterpreter::RunBatch(ExprNode& tree, const EvalPoints& points, std::int32_t first, std::int32_t n,
                                    const EvalResults& out) {
  EvalProgram& program = *tree.program;
  const RealProgram& p = program.real;
  const long long next = FirstWorkCheck;
  if (p.random || p.nestedLoops || p.cost >= next || !BatchSlotsInTable(points)) return 0;
  RealBatch x = BatchOver(BatchColumnsOf(program), p, n, next, jumpDetection);
  for (int slot = 0; slot < VarSlotCount; ++slot) x.varSlots[slot] = {&vars[slot].re, nullptr, true};
  for (int k = 0; k < 2; ++k)
    if (points.value[k] != nullptr) x.varSlots[points.slot[k]] = {points.value[k] + first, nullptr, false};
  if (out.jump != nullptr)
    std::memcpy(x.jump, out.jump + first, static_cast<std::size_t>(n));
  else
    std::memset(x.jump, 0, static_cast<std::size_t>(n));
  if (p.dynamicWork) std::fill(x.work, x.work + n, p.cost);
  RunRealBatch(x, static_cast<std::int32_t>(p.steps.size()));
  const std::int32_t done = x.limit;
  if (done > 0) FinishBatch(x, p, tree, points, first, done, out);
  return done;
}

// The compiled form of a tree for the columns of points, or null.
const RealJitCode* TInterpreter::CompiledBatch(ExprNode& tree, const EvalPoints& points, std::int32_t from) {
  if (!BatchSlotsInTable(points)) return nullptr;
  int slot[2] = {-1, -1};
  for (int k = 0; k < 2; ++k)
    if (points.value[k] != nullptr) slot[k] = points.slot[k];
  if (slot[0] >= 0 && slot[0] == slot[1]) return nullptr;
  // The code with no columns is one point's, a single pass: a batch of
  // points that all read the same slots runs as steps.
  if (slot[0] < 0 && slot[1] < 0) return nullptr;
  const RealProgram& p = tree.program->real;
  if (p.cost >= FirstWorkCheck) return nullptr;
  // Code made for the window when the batch starts in it: it tests each
  // point and hands over those outside.
  bool inWindow = SlotsInWindow(p, slot[0], slot[1]);
  for (int k = 0; k < 2; ++k)
    if (slot[k] >= 0) inWindow = inWindow && InInputWindow(points.value[k][from]);
  return tree.program->jit.For(p, slot[0], slot[1], inWindow);
}

// Points [from, end) by compiled code up to the first it leaves; that point.
std::int32_t TInterpreter::RunCompiled(const RealJitCode& code, ExprNode& tree, const EvalPoints& points,
                                       std::int32_t from, std::int32_t end, const EvalResults& out) {
  const std::int32_t n = end - from;
  long double values[BatchSize];
  std::uint8_t jumps[BatchSize];
  RealJitArgs args;
  for (int k = 0; k < 2; ++k)
    if (code.Slot(k) >= 0) args.column[k] = points.value[k] + from;
  args.value = out.value != nullptr ? out.value + from : values;
  if (out.jump != nullptr) {
    args.jump = out.jump + from;
  } else {
    std::memset(jumps, 0, static_cast<std::size_t>(n));
    args.jump = jumps;
  }
  args.end = n;
  args.workStart = tree.program->real.cost;
  args.next = FirstWorkCheck;
  args.work = args.workStart;
  args.detect = &jumpDetection;
  const auto done = static_cast<std::int32_t>(code.Run(args));
  if (out.ok != nullptr) std::memset(out.ok + from, 1, static_cast<std::size_t>(done));
  if (done == n) {
    // The interpreter as the last point leaves it.
    const std::int32_t last = n - 1;
    std::memcpy(&tree.value.re, &args.value[last], sizeof(long double));
    tree.value.im = 0.0L;
    jumpFlag = args.jump[last] != 0;
    evalError = 0;
    evalWork_ = args.work;
    SetPoint(points, end - 1);
  }
  return from + done;
}

// The outputs of the points run, and the tree and the interpreter as the
// last of them leaves them.
void TInterpreter::FinishBatch(const RealBatch& x, const RealProgram& p, ExprNode& tree, const EvalPoints& points,
                               std::int32_t first, std::int32_t done, const EvalResults& out) {
  const std::int32_t last = done - 1;
  for (const std::int32_t j : p.recorders) {
    const RealStep& s = p.steps[static_cast<std::size_t>(j)];
    const std::int32_t record = x.Records(j)[last];
    if (s.op->memo)
      s.node->branchMemo = static_cast<std::int16_t>(record);
    else
      s.node->aux = record;
  }
  // Copied as bytes: no 80-bit loads and stores.
  const BatchColumn& root = x.results[p.root];
  if (out.value != nullptr) {
    if (root.uniform)
      for (std::int32_t q = 0; q < done; ++q) std::memcpy(&out.value[first + q], root.v, sizeof(long double));
    else
      std::memcpy(&out.value[first], root.v, sizeof(long double) * static_cast<std::size_t>(done));
  }
  if (out.ok != nullptr)
    for (std::int32_t q = 0; q < done; ++q) out.ok[first + q] = !root.Failed(q);
  if (out.jump != nullptr) std::memcpy(out.jump + first, x.jump, static_cast<std::size_t>(done));
  SetPoint(points, first + last);
  const bool ok = !root.Failed(last);
  tree.value = {root.At(last), 0.0L};
  jumpFlag = x.jump[last] != 0;
  evalError = ok ? 0 : EvalNotUnderstood;
  evalWork_ = p.dynamicWork ? x.work[last] : p.cost;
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

  const bool ok = EvalGeneral(node, row, okL, okC, okR);
  --evalDepth_;
  return ok;
}

bool TInterpreter::EvalGeneral(ExprNode& node, const OpRow& row, bool okL, bool okC, bool okR) {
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
  if (row.real != nullptr && row.real->form == RealOp::Form::Select)
    return EvalChoice(node, *row.real, L, C, R, okL, okC, okR);
  node.value = ComplexZero;
  if (!okR || !okL) return false;
  return EvalOperation(node, row, L, C, R, okC);
}

// A choice (IFPOS, JOIN, EITHER, the derivatives of MAX and MIN) by its
// row's rule, the one the step forms run: only what it takes counts.
bool TInterpreter::EvalChoice(ExprNode& node, const RealOp& op, const ComplexLd& L, const ComplexLd& C,
                              const ComplexLd& R, bool okL, bool okC, bool okR) {
  const int slot = op.test.lhs == SelectTest::Var || op.test.rhs == SelectTest::Var ? op.slotOf(node) : -1;
  const long double var = ChoiceReadsSlot(slot) ? ReadVariable(static_cast<std::uint16_t>(OpVarAt + slot)).re : 0.0L;
  std::int32_t record = INT32_MIN;
  const bool ok = ApplyChoice(op.selectKind, op.test, op.firstBranch, okL, okC, okR, L, C, R, ChoiceSlotOk(slot), var,
                              node.value, record);
  if (op.records && record != INT32_MIN) {
    if (op.memo)
      RecordBranchMemo(node, static_cast<std::int16_t>(record), jumpDetection, jumpFlag);
    else
      RecordBranchNumber(node, record, true, jumpDetection, jumpFlag);
  }
  return ok;
}

// A node whose operands both hold values (its value starts at (0, 0)): the
// loops and the internal forms, and every other code by its row's rule.
bool TInterpreter::EvalOperation(ExprNode& node, const OpRow& row, const ComplexLd& L, const ComplexLd& C,
                                 const ComplexLd& R, bool okC) {
  const std::uint16_t code = node.code;
  ComplexLd& v = node.value;
  std::int32_t branch = node.aux;
  std::int32_t n = 0;
  switch (code) {
    case OpIter: return EvalIter(node);
    case OpBinom:
      if (!IsNearInteger(R.re, R.im, n)) return false;
      // Its factors count against the same budget as loop steps.
      if (n > 0 && !ChargeWork(n)) return false;
      return Binom(L.re, n, v.re);
    case OpSum:
    case OpProd: return EvalSumProduct(node);
    case OpIterDeriv: return EvalIterDerivative(node, L);
    case OpPeriodic: return okC && EvalPeriodic(node, L, C);
    default: break;
  }
  if (row.rule == nullptr) return true;  // no rule (the bounds pair of SUM/PROD among them): (0, 0)
  const bool ok = row.rule({node, complexMode, L, R, v, branch});
  if (row.jump != OpJump::None)
    RecordBranchNumber(node, branch, BranchJumps(row.jump, complexMode, branch, R.re), jumpDetection, jumpFlag);
  return ok;
}

// ---- loops ---------------------------------------------------------------------------

// The walk's side of a loop (math/LoopRules.h): the body walked as a
// subtree, which charges its own work node by node.
class TInterpreter::WalkLoop {
 public:
  WalkLoop(TInterpreter& in, ExprNode& body, ComplexLd& slot) : in_(in), body_(body), slot_(slot), saved_(slot) {}
  // The index of SUM/PROD written into one part of its slot (X and Y are
  // the parts of Z in complex mode).
  WalkLoop(TInterpreter& in, ExprNode& body, ComplexLd& slot, long double ComplexLd::*part)
      : WalkLoop(in, body, slot) {
    part_ = part;
  }
  bool ChargeTerms(long long terms) {
    if (terms > in_.workLimit_ - in_.evalWork_) {
      in_.evalError = EvalOutOfRange;
      return false;
    }
    return in_.ChargeWork(terms);
  }
  bool ChargePass() { return in_.ChargeWork(LoopPassWork); }
  void SetIndex(long long k) {
    if (part_ != nullptr)
      slot_.*part_ = static_cast<long double>(k);
    else
      slot_ = {static_cast<long double>(k), 0.0L};
  }
  void SetX() { slot_ = body_.value; }
  bool Pass() { return in_.EvalChild(body_); }
  bool Term(bool product, ComplexLd& acc) const { return LoopTerm(in_.complexMode, product, body_.value, acc); }
  void Restore() { slot_ = saved_; }
  void ClearJump() { in_.jumpFlag = false; }

 protected:
  TInterpreter& in_;
  ExprNode& body_;

 private:
  ComplexLd& slot_;
  const ComplexLd saved_;
  long double ComplexLd::*part_ = nullptr;
};

bool TInterpreter::EvalIter(ExprNode& node) {
  ExprNode* body = node.right.get();
  if (body == nullptr) return true;
  WalkLoop loop(*this, *body, IterationSlot());
  const bool ok = IterAt(loop, node.aux);
  node.value = body->value;
  return ok;
}

// The derivative of ITER (code 199), L = f'(x0) and R = f(x0) from the
// first pass: each further pass runs f' beside f and multiplies it into
// the slope.
class TInterpreter::WalkIterSlope : public WalkLoop {
 public:
  WalkIterSlope(TInterpreter& in, ExprNode& derivative, ExprNode& body, const ComplexLd& slope)
      : WalkLoop(in, body, in.IterationSlot()), derivative_(derivative), slope_(slope) {}
  bool Pass() {
    return in_.EvalChild(derivative_) && in_.EvalChild(body_) &&
           CMultiply(in_.complexMode, derivative_.value, slope_, slope_);
  }
  const ComplexLd& Slope() const { return slope_; }

 private:
  ExprNode& derivative_;
  ComplexLd slope_;
};

bool TInterpreter::EvalIterDerivative(ExprNode& node, const ComplexLd& L) {
  ExprNode* derivative = node.left.get();
  ExprNode* body = node.right.get();
  if (derivative == nullptr || body == nullptr) return false;
  WalkIterSlope loop(*this, *derivative, *body, L);
  const bool ok = IterAt(loop, node.aux);
  node.value = loop.Slope();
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
  const std::uint16_t index = binder->right->code;
  if (!IsVariableLeaf(index)) return false;
  // The index is written where its leaves read it.
  const bool part = complexMode && (index == OpVarX || index == OpVarY);
  ComplexLd& slot = vars[part ? static_cast<int>(VarTable::SlotZ) : index - OpVarAt];
  WalkLoop loop(*this, *binder->left, slot, part ? (index == OpVarX ? &ComplexLd::re : &ComplexLd::im) : nullptr);
  return SumAt(loop, node.code == OpProd, bounds->left->value, bounds->right->value, node.value);
}
