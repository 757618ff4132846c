/*
 * Reduces each kind of integral to sampling a single expression tree at points of a variable slot.
 * Arc length goes through RiemannSums, and a line integral through SimpsonIntegral. Flux and area
 * go through IntegrateOverParameter, which runs SimpsonIntegral once per outer sample. The
 * record-based methods first check that the trees they need exist, then build a new integrand and
 * prepare it before the loops start. Samples pass through ValueAt, which sorts them into usable,
 * skipped or stopped, and the IntegrationOutcome carries that up to the caller. A stop key, once
 * set there, ends the loops.
 */
#include "math/Integration.h"

#include <cmath>
#include <utility>

#include "math/KindCodes.h"
#include "math/KindTable.h"
#include "math/Random.h"

namespace {

bool AllPresent(std::initializer_list<const ExprNode*> trees) {
  for (const ExprNode* t : trees)
    if (t == nullptr) return false;
  return true;
}

// The step's right end: the last one is pinned to the interval's end, so the
// additions of h never leave a sliver over or under.
long double StepEnd(long double x0, long double h, std::int32_t step, std::int32_t n, long double end) {
  // Example: for [0, 1] in 10 steps, x0 is the result of repeated additions of a rounded 0.1, so
  // step 10 returns exactly 1 instead of x0 + h.
  return step == n ? end : x0 + h;
}

}  // namespace

// The interpreter is held by reference, so it must outlive the Integrator; the poll is owned.
Integrator::Integrator(TInterpreter& interpreter, KeyPoll poll) : in_(interpreter), poll_(std::move(poll)) {}

bool Integrator::ValueAt(ExprNode* tree, int slot, long double x, long double& out, IntegrationOutcome& outcome) {
  const bool ok = in_.EvalAt(tree, slot, x, out);
  // Tested before the skip below, so a stop during evaluation is not counted as a point without a
  // value.
  if (!ok && in_.evalError == TInterpreter::EvalStopped) {
    outcome.key = IntegrationOutcome::kStopKey;
    return false;
  }
  if (!ok || !std::isfinite(out)) {
    ++outcome.skipped;
    return false;
  }
  return true;
}

bool Integrator::PollStop(IntegrationOutcome& outcome) {
  // The key is sticky: once a stop is recorded the poll is not asked again. Keys other than 'S'
  // are read and dropped, and the run goes on.
  if (outcome.key != 0) return true;
  if (poll_ && poll_() == IntegrationOutcome::kStopKey) outcome.key = IntegrationOutcome::kStopKey;
  return outcome.key != 0;
}

IntegrationOutcome Integrator::RiemannSums(ExprNode* tree, int slot, LdPoint2 interval, std::int32_t n,
                                           RiemannSumSet& sums) {
  IntegrationOutcome outcome;
  // Cleared before the early returns, because the sums are accumulators and the caller's array may
  // hold an earlier run.
  sums.fill(0.0L);
  if (tree == nullptr) {
    outcome.error = kNoIntegrand;
    return outcome;
  }
  if (n < 1) return outcome;
  const long double a = interval.x;
  const long double b = interval.y;
  // Signed: with b < a the steps run backwards and the sums change sign. The n < 1 test above must
  // come first, as it keeps the divisor positive.
  const long double h = (b - a) / n;
  long double x0 = a;
  long double f0 = 0.0L;
  // Only the first left end is evaluated on its own. Later ones are the previous step's right end,
  // so a full run costs 3n + 1 evaluations.
  bool ok0 = ValueAt(tree, slot, x0, f0, outcome);
  for (std::int32_t i = 1; i <= n && outcome.key == 0; ++i) {
    const long double x1 = StepEnd(x0, h, i, n, b);
    const long double xm = (x0 + x1) * 0.5L;
    const long double xr = x0 + RandomLd(0.0L, 1.0L) * h;
    long double f1 = 0.0L, fr = 0.0L, fm = 0.0L;
    const bool ok1 = ValueAt(tree, slot, x1, f1, outcome);
    const bool okr = ValueAt(tree, slot, xr, fr, outcome);
    const bool okm = ValueAt(tree, slot, xm, fm, outcome);
    // A stop in any of the three evaluations drops the whole step, so all six rules cover the same
    // steps.
    if (outcome.key != 0) break;
    // Each rule leaves out the steps it would need a missing value for.
    if (ok0) sums[RuleLeft] += f0;
    if (okm) sums[RuleMidpoint] += fm;
    if (ok1) sums[RuleRight] += f1;
    if (ok0 && ok1) sums[RuleTrapezoid] += f0 + f1;
    if (ok0 && okm && ok1) sums[RuleSimpson] += f0 + 4.0L * fm + f1;
    if (okr) sums[RuleRandom] += fr;
    // The right end moves on with its ok flag. A missing value there is counted once in skipped,
    // yet it affects two neighbouring steps.
    x0 = x1;
    f0 = f1;
    ok0 = ok1;
    PollStop(outcome);
  }
  // Scaled also after a stop: the window keeps the partial sums.
  sums[RuleLeft] *= h;
  sums[RuleMidpoint] *= h;
  sums[RuleRight] *= h;
  sums[RuleRandom] *= h;
  // The weights match what was accumulated: f0 + f1 needs h/2, f0 + 4fm + f1 needs h/6. Example:
  // x² over [0, 2] with n = 1 has h = 2 and values 0, 1, 4, giving left 0, midpoint 2, right 8,
  // trapezoid 4 and Simpson 8/3.
  sums[RuleTrapezoid] *= 0.5L * h;
  sums[RuleSimpson] *= h / 6.0L;
  return outcome;
}

IntegrationOutcome Integrator::ArcLength(const ExmpRec& curve, int dimension, LdPoint2 interval, std::int32_t n,
                                         RiemannSumSet& sums) {
  const ExprNode* dx = curve.tree[TreeDx].get();
  const ExprNode* dy = curve.tree[TreeDy].get();
  // Stands in for z' in two dimensions, so a plane curve needs no TreeDz and the same three-term
  // root serves both cases.
  ExprPtr zero = ExprNode::MakeConstant(0.0L);
  const ExprNode* dz = dimension == 2 ? zero.get() : curve.tree[TreeDz].get();
  if (!AllPresent({dx, dy, dz})) {
    sums.fill(0.0L);
    IntegrationOutcome outcome;
    outcome.error = kNoIntegrand;
    return outcome;
  }
  ExprPtr integrand = ExprNode::MakeHypot3(dx, dy, dz);
  in_.Simplify(integrand.get());
  in_.Prepare(integrand.get());
  const int slot = kind::ParameterSlot(curve.kind);
  return RiemannSums(integrand.get(), slot, interval, n, sums);
}

IntegrationOutcome Integrator::SimpsonIntegral(ExprNode* tree, int slot, std::int32_t n, long double from,
                                               long double to, long double& result) {
  IntegrationOutcome outcome;
  result = 0.0L;
  if (tree == nullptr) {
    outcome.error = kNoIntegrand;
    return outcome;
  }
  if (n < 1) return outcome;
  const long double h = (to - from) / n;
  const long double half = 0.5L * h;
  long double x0 = from;
  long double f0 = 0.0L;
  bool ok0 = ValueAt(tree, slot, x0, f0, outcome);
  long double sum = 0.0L;
  for (std::int32_t i = 1; i <= n && outcome.key == 0; ++i) {
    const long double xm = x0 + half;
    const long double x1 = StepEnd(x0, h, i, n, to);
    long double fm = 0.0L, f1 = 0.0L;
    const bool okm = ValueAt(tree, slot, xm, fm, outcome);
    const bool ok1 = ValueAt(tree, slot, x1, f1, outcome);
    if (outcome.key != 0) break;
    // One missing value drops the full step, and nothing rescales the sum for it; the caller
    // learns of the gap only through skipped.
    if (ok0 && okm && ok1) sum += f0 + 4.0L * fm + f1;
    x0 = x1;
    f0 = f1;
    ok0 = ok1;
    PollStop(outcome);
  }
  // Also reached after a stop, when the sum holds just the completed steps.
  result = sum * h / 6.0L;
  return outcome;
}

IntegrationOutcome Integrator::IntegrateOverParameter(ExprNode* tree, int innerSlot, int outerSlot, std::int32_t innerN,
                                                      std::int32_t outerN, LdPoint2 inner, LdPoint2 outer,
                                                      long double& result) {
  IntegrationOutcome outcome;
  result = 0.0L;
  if (tree == nullptr) {
    outcome.error = kNoIntegrand;
    return outcome;
  }
  if (outerN < 1) return outcome;
  // One inner integral at outer = y; its skipped points and its stop count
  // for the whole run.
  auto innerAt = [&](long double y) {
    // Set before the inner run, which varies innerSlot alone. The two slots must differ, or the
    // inner samples would overwrite y.
    in_.VariableSlot(outerSlot).re = y;
    long double g = 0.0L;
    const IntegrationOutcome part = SimpsonIntegral(tree, innerSlot, innerN, inner.x, inner.y, g);
    outcome.skipped += part.skipped;
    if (part.key != 0) outcome.key = part.key;
    return g;
  };
  const long double H = (outer.y - outer.x) / outerN;
  const long double half = 0.5L * H;
  long double y0 = outer.x;
  // Outer ends are reused like the inner ones, so a full run makes 2·outerN + 1 inner integrals of
  // 2·innerN + 1 evaluations each. With 100 steps both ways that is 201 · 201 = 40401.
  long double g0 = innerAt(y0);
  long double sum = 0.0L;
  for (std::int32_t j = 1; j <= outerN && outcome.key == 0; ++j) {
    const long double y1 = StepEnd(y0, H, j, outerN, outer.y);
    const long double gm = innerAt(y0 + half);
    // A stopped inner integral returns a partial g, which must not enter the outer sum.
    if (outcome.key != 0) break;
    const long double g1 = innerAt(y1);
    if (outcome.key != 0) break;
    sum += g0 + 4.0L * gm + g1;
    y0 = y1;
    g0 = g1;
    PollStop(outcome);
  }
  result = sum * H / 6.0L;
  return outcome;
}

ExprPtr Integrator::SubstituteXYZ(const ExprNode* tree, const std::array<const ExprNode*, 3>& by, int count) {
  ExprPtr copy = ExprNode::Clone(tree);
  // The list is taken before the rewrite, so the inserted copies are not
  // visited again: the replacement is simultaneous.
  for (ExprNode* node : ExprNode::PreOrder(copy.get())) {
    // Only leaves can be variables. The copy is written into the node itself, so its parent's link
    // stays valid even when the leaf is the root.
    if (node->left || node->right || node->third) continue;
    for (int k = 0; k < count; ++k) {
      if (node->code == OpVarX + k && by[static_cast<std::size_t>(k)] != nullptr) {
        ExprNode::CopyInto(by[static_cast<std::size_t>(k)], *node);
        // Needed for simultaneous replacement: with X → Y and Y → X, a leaf X now holds Y, and
        // going on to k = 1 would turn it back into X.
        break;
      }
    }
  }
  return copy;
}

IntegrationOutcome Integrator::LineIntegral(const ExmpRec& field, const ExmpRec& curve, int dimension,
                                            LdPoint2 interval, std::int32_t n, long double& result) {
  result = 0.0L;
  // Any dimension below 3 is treated as 2. The third trees are then neither required nor
  // substituted, and a Z in the field stays a variable.
  const int d = dimension >= 3 ? 3 : 2;
  const std::array<const ExprNode*, 3> c{curve.tree[TreeX].get(), curve.tree[TreeY].get(), curve.tree[TreeZ].get()};
  const std::array<const ExprNode*, 3> dc{curve.tree[TreeDx].get(), curve.tree[TreeDy].get(), curve.tree[TreeDz].get()};
  for (int k = 0; k < d; ++k) {
    const auto s = static_cast<std::size_t>(k);
    if (!AllPresent({field.tree[s].get(), c[s], dc[s]})) {
      IntegrationOutcome outcome;
      outcome.error = kNoIntegrand;
      return outcome;
    }
  }
  std::array<ExprPtr, 3> f;
  for (int k = 0; k < d; ++k)
    f[static_cast<std::size_t>(k)] = SubstituteXYZ(field.tree[static_cast<std::size_t>(k)].get(), c, d);
  ExprPtr integrand = d < 3 ? ExprNode::MakeBinary(f[0].get(), dc[0], f[1].get(), dc[1])
                            : ExprNode::MakeSumOfProducts({f[0].get(), f[1].get(), f[2].get()}, dc);
  in_.Prepare(integrand.get());
  // The variable is t whatever the curve's kind, so the curve's trees must be formulas in t.
  return SimpsonIntegral(integrand.get(), kSlotT, n, interval.x, interval.y, result);
}

bool Integrator::BuildSurfaceNormal(const ExmpRec& surface, std::array<ExprPtr, 3>& normal) {
  std::array<ExprPtr, 3> st, su;
  for (std::size_t j = 0; j < 3; ++j) {
    const ExprNode* s = surface.tree[j].get();
    // On failure normal is left untouched, since it is written only after all six derivatives
    // exist.
    if (s == nullptr || !in_.Differentiate(s, OpVarT, st[j]) || !in_.Differentiate(s, OpVarU, su[j])) return false;
  }
  // The order fixes the sign of a flux: S = (t, u, 0) gives (1, 0, 0) x (0, 1, 0) = (0, 0, 1), and
  // swapping the factors would point it down.
  ExprNode::MakeCrossProduct(normal, {st[0].get(), st[1].get(), st[2].get()}, {su[0].get(), su[1].get(), su[2].get()});
  return true;
}

IntegrationOutcome Integrator::FluxIntegral(const ExmpRec& field, const ExmpRec& surface, std::int32_t countT,
                                            std::int32_t countU, LdPoint2 rangeT, LdPoint2 rangeU,
                                            long double& result) {
  result = 0.0L;
  IntegrationOutcome failed;
  failed.error = kNoIntegrand;
  const std::array<const ExprNode*, 3> s{surface.tree[TreeX].get(), surface.tree[TreeY].get(),
                                         surface.tree[TreeZ].get()};
  if (!AllPresent({s[0], s[1], s[2], field.tree[TreeX].get(), field.tree[TreeY].get(), field.tree[TreeZ].get()}))
    return failed;
  std::array<ExprPtr, 3> normal;
  if (!BuildSurfaceNormal(surface, normal)) return failed;
  std::array<ExprPtr, 3> f;
  // Puts the surface point into the field, leaving formulas in t and u. Example: S = (t, u, t) has
  // normal (-1, 0, 1), so the field (0, 0, Z) gives the integrand t and a flux of 1/2 over the
  // unit square.
  for (std::size_t k = 0; k < 3; ++k) f[k] = SubstituteXYZ(field.tree[k].get(), s, 3);
  ExprPtr integrand = ExprNode::MakeSumOfProducts({f[0].get(), f[1].get(), f[2].get()},
                                                  {normal[0].get(), normal[1].get(), normal[2].get()});
  in_.Prepare(integrand.get());
  return IntegrateOverParameter(integrand.get(), kSlotT, kSlotU, countT, countU, rangeT, rangeU, result);
}

IntegrationOutcome Integrator::SurfaceArea(const ExmpRec& surface, std::int32_t countT, std::int32_t countU,
                                           LdPoint2 rangeT, LdPoint2 rangeU, long double& result) {
  result = 0.0L;
  std::array<ExprPtr, 3> normal;
  // Also covers missing surface components, so no separate presence check is needed here.
  if (!BuildSurfaceNormal(surface, normal)) {
    IntegrationOutcome failed;
    failed.error = kNoIntegrand;
    return failed;
  }
  // sqrt((N1^2 + N2^2) + N3^2)
  ExprPtr integrand = ExprNode::MakeHypot3(normal[0].get(), normal[1].get(), normal[2].get());
  // The normal is not scaled to length 1, as its length is the area factor: S = (2t, u, 0) has
  // normal (0, 0, 2), and the unit square of parameters yields area 2.
  in_.Prepare(integrand.get());
  return IntegrateOverParameter(integrand.get(), kSlotT, kSlotU, countT, countU, rangeT, rangeU, result);
}
