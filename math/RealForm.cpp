// The loops of the fast real form: SUM, PROD and ITER, point by point and
// over a batch, by the rules the tree walk runs too (math/LoopRules.h).

#include "math/RealForm.h"

#include "math/LoopRules.h"
#include "math/VarTable.h"

namespace {

// ---- one point -------------------------------------------------------------------------

long double OperandValue(const RealNode* node, const long double* at, RealRun& run) {
  return node != nullptr ? node->fn(*node, run) : *at;
}

// The one-point form's side of a loop (math/LoopRules.h): the body's nodes
// called, with the static work of a SUM/PROD pass charged as it starts (an
// ITER pass is charged whole by ChargePass).
class StepLoop {
 public:
  StepLoop(const RealNode& n, RealRun& run, long long passCost)
      : n_(n), run_(run), slot_(run.vars[n.step->slot]), saved_(slot_), passCost_(passCost) {}
  bool ChargeTerms(long long terms) { return run_.Charge(terms); }
  bool ChargePass() { return run_.Charge(LoopPassWork + n_.step->bodyCost); }
  void SetIndex(long long k) { slot_ = {static_cast<long double>(k), 0.0L}; }
  void SetX() { slot_ = {x_, 0.0L}; }
  bool Pass() {
    const std::uint32_t before = run_.failures;
    if (passCost_ != 0 && !run_.Charge(passCost_)) return false;
    x_ = OperandValue(n_.c, n_.at[2], run_);
    return run_.failures == before;
  }
  bool Term(bool product, long double& acc) const { return LoopTerm(false, product, x_, acc); }
  void Restore() { slot_ = saved_; }
  void ClearJump() { *run_.jumpFlag = false; }
  // The last pass's value.
  long double x_ = 0.0L;

 private:
  const RealNode& n_;
  RealRun& run_;
  ComplexLd& slot_;
  const ComplexLd saved_;
  long long passCost_;
};

long double SumNode(const RealNode& n, RealRun& run) {
  const std::uint32_t before = run.failures;
  const long double lo = OperandValue(n.a, n.at[0], run);
  const long double hi = OperandValue(n.b, n.at[1], run);
  if (run.failures != before) return 0.0L;
  StepLoop loop(n, run, n.step->bodyCost);
  long double value;
  if (!SumAt(loop, n.step->op->loop == RealOp::Loop::Product, lo, hi, value)) run.failures = before + 1;
  return value;
}

long double IterNode(const RealNode& n, RealRun& run) {
  const std::uint32_t before = run.failures;
  OperandValue(n.a, n.at[0], run);  // the count: only its failure matters
  const bool okCount = run.failures == before;
  StepLoop loop(n, run, 0);
  loop.x_ = OperandValue(n.c, n.at[2], run);
  if (!okCount || run.failures != before) return 0.0L;
  // A charge that fails is this node's failure; a pass's is counted already.
  if (!IterAt(loop, n.step->node->aux) && run.failures == before) ++run.failures;
  return loop.x_;
}

// ---- a batch ---------------------------------------------------------------------------

void RunSteps(RealBatch& x, std::int32_t from, std::int32_t to) {
  for (std::int32_t i = from; i < to && x.begin < x.end; ++i) {
    const RealStep& s = x.steps[i];
    s.op->batch(x, s, i);
    if (s.op->form == RealOp::Form::Loop) i = s.end - 1;
  }
}

// A point's work grows by units; reaching the next check gives it up.
void ChargePoints(RealBatch& x, long long units) {
  for (std::int32_t p = x.begin; p < x.end; ++p) {
    if (x.running[p] == 0) continue;
    x.work[p] += units;
    if (x.work[p] >= x.next) {
      x.GiveUp(p);
      break;
    }
  }
}

bool AnyRunning(const RealBatch& x) {
  for (std::int32_t p = x.begin; p < x.end; ++p)
    if (x.running[p] != 0) return true;
  return false;
}

// Whether every running point can take `units` more work without reaching
// the next check: then no pass gives a point up, and each pass's work can be
// added where the pass ends instead of in a pass over the points of its own.
bool FitsBelowCheck(const RealBatch& x, long long units) {
  for (std::int32_t p = x.begin; p < x.end; ++p)
    if (x.running[p] != 0 && x.work[p] + units >= x.next) return false;
  return true;
}

// After a body's first pass: a point still running whose record a step left
// alone cannot go on (its last record is the point before's, not known yet).
void CheckFirstPass(RealBatch& x, const RealStep& loop, std::int32_t i) {
  for (std::int32_t j = i + 1; j < loop.end; ++j) {
    if (!x.steps[j].op->records) continue;
    const std::uint8_t* flags = x.FirstFlags(j);
    for (std::int32_t p = x.begin; p < x.end; ++p)
      if (x.running[p] != 0 && (flags[p] & RealBatch::Written) == 0) {
        x.GiveUp(p);
        break;
      }
  }
}

// When a loop has run at every point of [begin, end): each recording body
// step compares its first pass with the point before's last record, and
// takes over the point before's record where its body did not run.
void SettleRecords(RealBatch& x, const RealStep& loop, std::int32_t i, const std::uint8_t* ran) {
  for (std::int32_t j = i + 1; j < loop.end; ++j) {
    const RealStep& s = x.steps[j];
    if (!s.op->records) continue;
    std::int32_t* rec = x.Records(j);
    const std::int32_t* first = x.FirstRecords(j);
    const std::uint8_t* flags = x.FirstFlags(j);
    std::int32_t running = x.ChainStart(j, s.op->memo ? s.node->branchMemo : s.node->aux);
    for (std::int32_t p = x.begin; p < x.end; ++p) {
      if (ran[p] == 0 || (flags[p] & RealBatch::Written) == 0) {
        rec[p] = running;
        continue;
      }
      if ((flags[p] & RealBatch::MayJump) != 0 && first[p] != running) x.jump[p] = 1;
      running = rec[p];
    }
  }
}

// SUM/PROD over the points [x.begin, x.end), all with the bounds lo..hi.
void SumRange(RealBatch& x, const RealStep& s, std::int32_t i, std::int32_t l, std::int32_t h, std::uint8_t* ran) {
  const bool product = s.op->loop == RealOp::Loop::Product;
  long double* out = x.Values(i);
  std::uint8_t* failed = x.Failed(i);
  const long long terms = static_cast<long long>(h) - l + 1;
  for (std::int32_t p = x.begin; p < x.end; ++p) {
    x.running[p] = ran[p];
    x.acc[p] = LoopStart<long double>(product);
  }
  ChargePoints(x, terms * LoopPassWork);
  const bool quiet = x.begin < x.end && FitsBelowCheck(x, terms * s.bodyCost);
  const BatchColumn saved = x.varSlots[s.slot];
  x.varSlots[s.slot] = {&x.index, nullptr, true};
  x.live = x.running;
  bool anyRunning = AnyRunning(x);
  for (long long k = l; k <= h && anyRunning; ++k) {
    x.index = static_cast<long double>(k);
    if (!quiet) ChargePoints(x, s.bodyCost);
    x.pass = k == l ? RealBatch::Pass::First : RealBatch::Pass::Carry;
    RunSteps(x, i + 1, s.end);
    const BatchColumn body = x.Operand(s.c);
    anyRunning = false;
    for (std::int32_t p = x.begin; p < x.end; ++p) {
      if (x.running[p] == 0) continue;
      if (quiet) x.work[p] += s.bodyCost;
      if (body.Failed(p) || !LoopTerm(false, product, body.At(p), x.acc[p])) {
        x.running[p] = 0;
        failed[p] = 1;
        continue;
      }
      anyRunning = true;
    }
    if (k == l) {
      CheckFirstPass(x, s, i);
      anyRunning = anyRunning && AnyRunning(x);
    }
  }
  x.live = nullptr;
  x.pass = RealBatch::Pass::Chain;
  x.varSlots[s.slot] = saved;
  SettleRecords(x, s, i, ran);
  for (std::int32_t p = x.begin; p < x.end; ++p) {
    if (ran[p] == 0) continue;
    out[p] = x.acc[p];
    if (failed[p] == 0) x.jump[p] = 0;
  }
}

void SumBatch(RealBatch& x, const RealStep& s, std::int32_t i) {
  const BatchColumn lo = x.Operand(s.a);
  const BatchColumn hi = x.Operand(s.b);
  long double* out = x.Values(i);
  std::uint8_t* failed = x.Failed(i);
  // Whether the body runs at a point: bounds that succeeded, whole, in order.
  std::uint8_t* ran = x.FirstFlags(i);
  std::int32_t* low = x.Records(i);
  std::int32_t* high = x.FirstRecords(i);
  bool same = lo.uniform && hi.uniform;
  for (std::int32_t p = x.begin; p < x.end; ++p) {
    std::int32_t l = 0, h = 0;
    ran[p] = !lo.Failed(p) && !hi.Failed(p) && LoopRange(lo.At(p), hi.At(p), l, h);
    low[p] = l;
    high[p] = h;
    out[p] = 0.0L;
    failed[p] = !ran[p];
    if (p > x.begin && ran[p] && ran[p - 1] && (l != low[p - 1] || h != high[p - 1])) same = false;
  }
  if (same) {
    std::int32_t first = x.begin;
    while (first < x.end && ran[first] == 0) ++first;
    SumRange(x, s, i, first < x.end ? low[first] : 0, first < x.end ? high[first] : 0, ran);
  } else {
    // Bounds that differ from point to point: each point its own loop.
    const std::int32_t begin = x.begin;
    const std::int32_t end = x.end;
    for (std::int32_t p = begin; p < end && p < x.limit; ++p) {
      x.begin = p;
      x.end = p + 1;
      SumRange(x, s, i, low[p], high[p], ran);
    }
    x.begin = begin;
    x.end = end < x.limit ? end : x.limit;
  }
  x.SetColumn(i, true);
}

void IterBatch(RealBatch& x, const RealStep& s, std::int32_t i) {
  const BatchColumn count = x.Operand(s.a);
  long double* out = x.Values(i);
  std::uint8_t* failed = x.Failed(i);
  std::uint8_t* ran = x.FirstFlags(i);
  for (std::int32_t p = x.begin; p < x.end; ++p) {
    ran[p] = 1;
    x.running[p] = 1;
  }
  // The body's first pass is the walk's evaluation of ITER's operand.
  x.live = x.running;
  x.pass = RealBatch::Pass::First;
  RunSteps(x, i + 1, s.end);
  const BatchColumn body = x.Operand(s.c);
  for (std::int32_t p = x.begin; p < x.end; ++p) {
    const bool ok = !count.Failed(p) && !body.Failed(p);
    x.acc[p] = ok ? body.At(p) : 0.0L;
    x.running[p] = ok;
    failed[p] = !ok;
  }
  CheckFirstPass(x, s, i);
  const BatchColumn saved = x.varSlots[s.slot];
  long double* previous = x.Values(i);  // the last pass's values, read as X
  x.pass = RealBatch::Pass::Carry;
  const long long passes = s.node->aux > 1 ? s.node->aux - 1 : 0;
  const long long passWork = LoopPassWork + s.bodyCost;
  const bool quiet = x.begin < x.end && FitsBelowCheck(x, passes * passWork);
  bool anyRunning = AnyRunning(x);
  for (std::int32_t n = 1; n < s.node->aux && anyRunning; ++n) {
    if (!quiet) ChargePoints(x, passWork);
    for (std::int32_t p = x.begin; p < x.end; ++p) previous[p] = x.acc[p];
    x.varSlots[s.slot] = {previous, nullptr, false};
    RunSteps(x, i + 1, s.end);
    const BatchColumn again = x.Operand(s.c);
    anyRunning = false;
    for (std::int32_t p = x.begin; p < x.end; ++p) {
      if (x.running[p] == 0) continue;
      if (quiet) x.work[p] += passWork;
      x.acc[p] = again.At(p);
      if (again.Failed(p)) {
        x.running[p] = 0;
        failed[p] = 1;
      } else {
        anyRunning = true;
      }
    }
  }
  x.live = nullptr;
  x.pass = RealBatch::Pass::Chain;
  x.varSlots[s.slot] = saved;
  SettleRecords(x, s, i, ran);
  for (std::int32_t p = x.begin; p < x.end; ++p) out[p] = x.acc[p];
  x.SetColumn(i, true);
}

constexpr RealOp MakeLoop(RealOp::Loop loop) {
  RealOp op;
  op.form = RealOp::Form::Loop;
  op.loop = loop;
  op.node[0][0] = loop == RealOp::Loop::Iterate ? &IterNode : &SumNode;
  op.batch = loop == RealOp::Loop::Iterate ? &IterBatch : &SumBatch;
  return op;
}

}  // namespace

void RunRealBatch(RealBatch& x, std::int32_t stepCount) { RunSteps(x, 0, stepCount); }

const RealOp RealSumForm = MakeLoop(RealOp::Loop::Sum);
const RealOp RealProductForm = MakeLoop(RealOp::Loop::Product);
const RealOp RealIterForm = MakeLoop(RealOp::Loop::Iterate);
