/*
 * Finds the crossings of two records and the angle between the curves there. Find sorts the pair
 * into a method; unless both are implicit, BuildDifference makes an expression in one variable
 * that is zero where they meet, SetInterval gives its range, and Refine turns a zero into the
 * point and the angle. For two implicit curves FindOnBranches traces the second along its
 * branches, while IntersectImplicitStep looks for a sign change of the first within each step.
 * There the step index and trace state last between calls, so the next call goes on behind the
 * last crossing.
 */
#include "tools/CurveIntersections.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"
#include "math/KindTable.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TPlotWin.h"
#include "tools/SearchSteps.h"

namespace {

constexpr int kX = VarTable::SlotX;
constexpr int kY = VarTable::SlotY;
constexpr long double kTiny = 1e-16L;
// The bisection tolerance is this fraction of the view's x half-width.
constexpr long double kToleranceFactor = 1e-13L;
constexpr long double kDegreesPerRadian = 180.0L / 3.14159265358979323846264338327950288L;
constexpr long double kPi = 3.14159265358979323846264338327950288L;

// Odd methods are the ones with a parametric curve: 1, 3, 5, 9, 11 and 13.
bool IsOdd(int method) { return method % 2 != 0; }

// The value of tree t at the current variables; false when it has none.
bool ValueOf(TPlotWin& w, ExprNode* t, long double& out) {
  if (t == nullptr || !w.Interp().Evaluate(t)) return false;
  out = t->value.re;
  return true;
}

ExprPtr Copy(const ExprNode* t) { return ExprNode::Clone(t); }

}  // namespace

// The roles the two records play in one method.
struct IntersectionSearch::Pair {
  // All pointers are borrowed from the window's records and serve one Find. A role that the pair
  // does not fill stays null, so code may use it only under a method that has it.
  ExmpRec* a = nullptr;
  ExmpRec* b = nullptr;
  ExmpRec* vertical = nullptr;
  ExmpRec* explicitCurve = nullptr;  // for method 0: a
  ExmpRec* parametric = nullptr;
  ExmpRec* implicit = nullptr;
  ExprNode* f = nullptr;  // curve tree of a
  ExprNode* g = nullptr;  // curve tree of b
};

int IntersectionSearch::Category(const ExmpRec& r) {
  // Tested before the kind, so a vertical line gets its own methods whatever its kind's crossing
  // form is.
  if (search::IsVertical(r)) return kVertical;
  using kind::CrossingForm;
  switch (kind::KindRowOf(r.kind).crossing) {
    case CrossingForm::Graph: return kExplicit;
    case CrossingForm::Parametric: return kParametric;
    case CrossingForm::Implicit: return kImplicit;
    case CrossingForm::None: break;
  }
  return kNoMethod;
}

int IntersectionSearch::MethodOf(int categoryA, int categoryB) {
  // Rows are the category of a, columns that of b: vertical, explicit, parametric, implicit.
  // Swapping the records adds or takes away 8 (explicit with parametric is 1, the reverse 9), so
  // the method modulo 8 names the pair without its order. Two vertical lines or two parametric
  // curves have no method.
  static constexpr int kTable[4][4] = {
      {-1, 4, 5, 6},
      {12, 0, 1, 2},
      {13, 9, -1, 3},
      {14, 10, 11, 8},
  };
  if (categoryA < 0 || categoryA > 3 || categoryB < 0 || categoryB > 3) return kNoMethod;
  return kTable[categoryA][categoryB];
}

int IntersectionSearch::ClassifyPair(const TPlotWin& w, std::int16_t a, std::int16_t b) {
  if (a == b || !w.IsValidIndex(a) || !w.IsValidIndex(b)) return kNoMethod;
  return MethodOf(Category(w.Example(a)), Category(w.Example(b)));
}

void IntersectionSearch::SelectBranch(TPlotWin& w, std::int16_t b) {
  // Stays -1 when b is not a seeded curve or has no branches.
  branch_ = -1;
  if (!w.IsValidIndex(b) || !kind::IsSeededCurve(w.Example(b).kind) || w.Example(b).defList.empty()) return;
  StartBranch(w, b, 0);
}

void IntersectionSearch::StartBranch(TPlotWin& w, std::int16_t b, int index) {
  branch_ = index;
  DefRec d = w.Example(b).defList[static_cast<std::size_t>(index)];
  // A seeded branch is stored open-ended and drawn until it closes or
  // leaves the view: its steps divide the piece the tracer really draws,
  // not the stored bound, which would go round a closed curve many times.
  TraceSummary end;
  w.TraceOnce(b, d, end, d.tFrom, true);
  lo_ = d.tFrom;
  // A trace without a finite end, or one that ends where it began, falls back to the stored bound.
  hi_ = std::isfinite(end.time) && end.time != d.tFrom ? end.time : d.tTo;
  step_ = (hi_ - lo_) * search::kStepFactor;
  traceState_ = d.at;
}

void IntersectionSearch::SetInterval(const Pair& p) {
  if (IsOdd(method_)) {
    variable_ = CurveParameterSlot(*p.parametric);
    lo_ = p.parametric->domainLow.x;
    hi_ = p.parametric->domainHigh.x;
  } else if (methodMod8_ == 6) {
    variable_ = kY;
    lo_ = p.vertical->domainLow.y;
    hi_ = p.vertical->domainHigh.y;
  } else {
    variable_ = kX;
    if (method_ == 0) {
      // Only the overlap of both domains can hold a crossing: -5..3 and 0..10 leave 0..3.
      lo_ = std::max(p.a->domainLow.x, p.b->domainLow.x);
      hi_ = std::min(p.a->domainHigh.x, p.b->domainHigh.x);
    } else if (methodMod8_ == 2) {
      lo_ = p.explicitCurve->domainLow.x;
      hi_ = p.explicitCurve->domainHigh.x;
    } else {
      lo_ = hi_ = position_;  // methods 4 and 12 need no search
    }
  }
  step_ = (hi_ - lo_) * search::kStepFactor;
}

// Gives an expression in the search variable alone, built from copies so that the records' own
// trees stay as they are. Null when a needed tree is missing, which Find treats as no crossing.
ExprPtr IntersectionSearch::BuildDifference(const Pair& p) const {
  const ExmpRec* P = p.parametric;
  ExprPtr c = ExprNode::MakeConstant(position_);
  ExprPtr h;
  if (methodMod8_ == 2 || methodMod8_ == 3 || methodMod8_ == 6) {
    // The implicit curve's F with its unknowns replaced: F(x(t), y(t)) for a parametric curve,
    // F(c, y) for a vertical line at c, F(x, y(x)) for an explicit curve.
    h = Copy(p.implicit->tree[TreeZ].get());
    if (!h) return nullptr;
    if (methodMod8_ == 3) {
      if (!P->tree[TreeX] || !P->tree[TreeY]) return nullptr;
      ExprNode::SubstituteCode(h.get(), OpVarX, P->tree[TreeX].get());
      ExprNode::SubstituteCode(h.get(), OpVarY, P->tree[TreeY].get());
    } else if (methodMod8_ == 6) {
      ExprNode::SubstituteCode(h.get(), OpVarX, c.get());
    } else {
      // Method 2 has the explicit curve as a, method 10 as b.
      ExprNode* yOfX = method_ == 2 ? p.f : p.g;
      if (yOfX == nullptr) return nullptr;
      ExprNode::SubstituteCode(h.get(), OpVarY, yOfX);
    }
  } else if (method_ == 0) {
    if (!p.f || !p.g) return nullptr;
    h = ExprNode::MakeNode(OpSub, Copy(p.f), Copy(p.g));
  } else if (methodMod8_ == 5) {
    if (!P->tree[TreeX]) return nullptr;
    h = ExprNode::MakeNode(OpSub, Copy(P->tree[TreeX].get()), std::move(c));
  } else if (methodMod8_ == 1) {
    ExprNode* yOfX = method_ == 1 ? p.f : p.g;
    if (!yOfX || !P->tree[TreeX] || !P->tree[TreeY]) return nullptr;
    // The y leaf is a placeholder: after both substitutions the expression is f(x(t)) - y(t).
    h = ExprNode::MakeNode(OpSub, Copy(yOfX), ExprNode::MakeLeaf(OpVarY));
    ExprNode::SubstituteCode(h.get(), OpVarX, P->tree[TreeX].get());
    ExprNode::SubstituteCode(h.get(), OpVarY, P->tree[TreeY].get());
  } else {
    h = ExprNode::MakeNode(OpSub, Copy(c.get()), std::move(c));
  }
  return h;
}

bool IntersectionSearch::Refine(TPlotWin& w, const Pair& p, long double at) {
  // The trees below are evaluated at the crossing, so the variables are saved here and restored
  // before returning.
  w.Interp().SaveVariables();
  w.Interp().SetVariable(variable_, at);
  // Starts as the direction of a vertical line; methods 4, 6, 12 and 14 keep it.
  LdPoint2 t1{0.0L, 1.0L};
  bool found = true;
  ExmpRec* E = p.explicitCurve;
  if (IsOdd(method_)) {
    parameter_ = at;
    ValueOf(w, p.parametric->tree[TreeX].get(), x_);
    ValueOf(w, p.parametric->tree[TreeY].get(), y_);
    ValueOf(w, p.parametric->tree[TreeDx].get(), t1.x);
    ValueOf(w, p.parametric->tree[TreeDy].get(), t1.y);
  } else if (methodMod8_ == 6) {
    x_ = position_;
    y_ = at;
  } else if (methodMod8_ == 4) {
    x_ = at;
    w.Interp().SetVariable(kX, x_);
    ValueOf(w, search::CurveTree(*E), y_);
    // The vertical line may be a segment. The crossing counts only strictly between its ends, so
    // one exactly at an end is refused.
    found = y_ > p.vertical->domainLow.y && y_ < p.vertical->domainHigh.y;
  } else {
    if (method_ == 0) E = p.a;
    x_ = at;
    w.Interp().SetVariable(kX, x_);
    ValueOf(w, search::CurveTree(*E), y_);
    t1.x = 1.0L;
    ValueOf(w, E->tree[TreeDy].get(), t1.y);
  }
  // Both variables must stand at the crossing before the second curve's derivatives are taken, as
  // the search variable may be the parameter.
  w.Interp().SetVariable(kX, x_);
  w.Interp().SetVariable(kY, y_);
  LdPoint2 t2{1.0L, 0.0L};
  if (methodMod8_ == 2 || methodMod8_ == 3 || methodMod8_ == 6) {
    long double fx = 0, fy = 0;
    ValueOf(w, p.implicit->tree[TreeDx].get(), fx);
    ValueOf(w, p.implicit->tree[TreeDy].get(), fy);
    // The gradient turned by a quarter is the tangent: for x^2 + y^2 - 25 at (3, 4) the gradient
    // (6, 8) gives (-8, 6).
    t2 = {-fy, fx};
  } else if (methodMod8_ == 5) {
    t2 = {0.0L, 1.0L};
  } else {
    // The slope must come from the explicit curve that has not given t1 yet: a in methods 1 and
    // 12, b in 0, 4 and 9.
    const ExmpRec* slopeOf = (method_ == 1 || method_ == 12) ? p.a : p.b;
    ValueOf(w, slopeOf->tree[TreeDy].get(), t2.y);
  }
  angle_ = fabsl(LdPoint2::AngleAt(t1, LdPoint2{0.0L, 0.0L}, t2));
  w.Interp().RestoreVariables();
  return found;
}

int IntersectionSearch::Find(TPlotWin& w, std::int16_t a, std::int16_t b) {
  method_ = ClassifyPair(w, a, b);
  methodMod8_ = method_ < 0 ? kNoMethod : method_ % 8;
  // Has to leave before the general path: 8 modulo 8 is 0, the same as for two explicit curves.
  if (method_ == kBothImplicit) return FindOnBranches(w, a, b);
  if (method_ == kNoMethod) return search::kNotFound;

  Pair p;
  p.a = &w.Example(a);
  p.b = &w.Example(b);
  for (ExmpRec* r : {p.a, p.b}) {
    switch (Category(*r)) {
      case kVertical: p.vertical = r; break;
      case kExplicit:
        // With two explicit curves the first, a, keeps the role.
        if (!p.explicitCurve) p.explicitCurve = r;
        break;
      case kParametric: p.parametric = r; break;
      case kImplicit: p.implicit = r; break;
      default: break;
    }
  }
  p.f = search::CurveTree(*p.a);
  p.g = search::CurveTree(*p.b);
  // The x of the vertical line. Without one the value is set but enters neither the interval nor
  // the difference.
  position_ = (p.vertical ? p.vertical : p.b)->domainLow.x;
  SetInterval(p);

  ExprPtr h = BuildDifference(p);
  ExprPtr slope;
  // The derivative is taken by the search variable, whose operator code is OpVarAt plus its slot.
  if (h) w.Interp().Differentiate(h.get(), static_cast<std::uint16_t>(OpVarAt + variable_), slope);
  w.Interp().searchTolerance = kToleranceFactor * w.View().HalfWidth().x;

  // A vertical line gives x at once, so methods 4 and 12 skip the scan and leave it to Refine to
  // accept or refuse the point.
  bool found = methodMod8_ == 4;
  long double at = position_;
  int touches = 0;
  if (!found && h) {
    const search::ScanResult scan = search::ScanSteps(
        w.Interp(), h.get(), slope.get(), variable_, lo_, hi_, stepIndex_, at, [](long double) { return true; }, kTiny);
    found = scan.found;
    touches = scan.touches;
  }
  if (found) found = Refine(w, p, at);
  if (found) return search::kFound;
  // Without a crossing, the number of touches counted by the scan decides between none and too
  // many.
  return touches <= search::kTouchLimit ? search::kNotFound : search::kTooMany;
}

int IntersectionSearch::FindOnBranches(TPlotWin& w, std::int16_t a, std::int16_t b) {
  w.Interp().searchTolerance = kToleranceFactor * w.View().HalfWidth().x;
  DefList& branches = w.Example(b).defList;
  if (branches.empty()) return search::kNotFound;
  // The list may have changed since the last call, so an index outside it starts again at the
  // first branch.
  if (branch_ < 0 || branch_ >= static_cast<int>(branches.size())) SelectBranch(w, b);
  const auto count = static_cast<int>(branches.size());
  ExmpRec& A = w.Example(a);
  ExmpRec& B = w.Example(b);

  // A working copy: its start and bounds change with each step while the stored branch stays. With
  // tFrom at 0, tTo is simply the length of one step.
  DefRec work = branches[static_cast<std::size_t>(branch_)];
  work.tFrom = 0.0L;
  bool found = false;
  // At most one full turn through all branches, so curves that do not meet still end the search.
  for (int n = 0; n < count * search::kSteps && !found; ++n) {
    work.at = traceState_;
    work.tTo = step_;
    LdPoint3 next{};
    found = IntersectImplicitStep(w, b, work, a, next) == 0;
    if (found) {
      x_ = work.at.x;
      y_ = work.at.y;
      // IntersectImplicitStep has put tTo back to the step length, so this is the parameter at the
      // end of the step that holds the crossing: from 0 with steps of 0.01, index 41 gives 0.42.
      // It must be computed before the index moves on.
      parameter_ = work.tTo + branches[static_cast<std::size_t>(branch_)].tFrom + step_ * stepIndex_;
      w.Interp().SaveVariables();
      w.Interp().SetVariable(kX, x_);
      w.Interp().SetVariable(kY, y_);
      LdPoint2 ga{}, gb{};
      ValueOf(w, A.tree[TreeDx].get(), ga.x);
      ValueOf(w, A.tree[TreeDy].get(), ga.y);
      ValueOf(w, B.tree[TreeDx].get(), gb.x);
      ValueOf(w, B.tree[TreeDy].get(), gb.y);
      w.Interp().RestoreVariables();
      angle_ = fabsl(LdPoint2::AngleAt(ga, LdPoint2{0.0L, 0.0L}, gb));
      // Gradients may point to either side of their curves, so the angle is folded to at most a
      // right angle: 2.5 becomes about 0.64.
      if (angle_ > kPi / 2) angle_ = kPi - angle_;
    }
    // Goes on from the end of the whole step, not from the crossing, which keeps the steps aligned
    // with the index.
    traceState_ = next;
    stepIndex_ = static_cast<std::int16_t>(stepIndex_ + 1);
    if (stepIndex_ >= search::kSteps) {
      stepIndex_ = 0;
      // Wraps from the last branch to the first and sets the step length and start point anew,
      // since branches differ in length.
      StartBranch(w, b, (branch_ + 1) % count);
      work = branches[static_cast<std::size_t>(branch_)];
      work.tFrom = 0.0L;
    }
  }
  return found ? search::kFound : search::kNotFound;
}

std::string IntersectionSearch::Show(TPlotWin& w, std::int16_t a, std::int16_t b, int code, bool degrees) {
  resultCode_ = code;
  if (code != search::kFound) return search::FailureText(code);
  const long double shown = degrees ? angle_ * kDegreesPerRadian : angle_;
  const std::string label = platform::LoadString(search::kIntersectionLabel);
  // The same point is added to both records, so each of them carries the crossing.
  for (std::int16_t i : {a, b}) w.AddPointOnce(i, search::kIntersectionPoint, {x_, y_, 0.0L, 0.0L}, 2, label);
  return "x = " + w.FormatNumber(x_) + "\r\ny = " + w.FormatNumber(y_) + "\r\n\r\nz = " + w.FormatNumber(shown);
}

// Returns 0 with s.at moved to the crossing, or another code when there is none. q receives the
// end of the full step once it is traced, and the caller needs it to go on. The x and y variables
// and s.tTo are put back on return.
std::int16_t IntersectImplicitStep(TPlotWin& w, std::int16_t r, DefRec& s, std::int16_t g, LdPoint3& q) {
  constexpr std::int16_t kFailed = 1;
  constexpr std::int16_t kNoCrossing = 104;
  constexpr std::int16_t kStartOnCurve = -1;
  constexpr int kMaxHalvings = 100;
  if (!w.IsValidIndex(r) || !w.IsValidIndex(g)) return kFailed;
  ExprNode* F = w.Example(g).tree[TreeZ].get();
  const long double savedX = w.Interp().GetVariable(kX);
  const long double savedY = w.Interp().GetVariable(kY);
  auto valueAt = [&](LdPoint3 p, long double& v) {
    w.Interp().SetVariable(kX, p.x);
    w.Interp().SetVariable(kY, p.y);
    return ValueOf(w, F, v);
  };
  auto finish = [&](std::int16_t result) {
    w.Interp().SetVariable(kX, savedX);
    w.Interp().SetVariable(kY, savedY);
    return result;
  };

  long double f0 = 0;
  if (!valueAt(s.at, f0)) return finish(kFailed);
  const bool startOn = fabsl(f0) < kTiny;
  const bool positive = f0 > 0;
  w.TraceFromPoint(r, s, q);
  long double f1 = 0;
  if (!valueAt(q, f1)) return finish(kFailed);
  // Tested before the start: an end on g counts as a crossing even if the step began on g. The
  // next step then starts on g, so the same point is not reported twice.
  if (fabsl(f1) < kTiny) {
    s.at = q;
    return finish(0);
  }
  // A start on g was the crossing of the step before: F leaving 0 is no
  // new sign change, whichever side the step ends on.
  if (startOn) return finish(kStartOnCurve);
  if ((f1 > 0) == positive) return finish(kNoCrossing);

  const long double savedTo = s.tTo;
  long double length = s.tTo - s.tFrom;
  std::int16_t result = 0;
  // Bisection by tracing: each round halves the length and traces from s.at, which advances only
  // while F keeps its starting sign. With length 1 and the crossing at 0.6, s.at goes to 0.5,
  // stays for 0.75 and 0.625, then goes to 0.5625. If the rounds run out, s.at is the last point
  // before the crossing and still counts as found.
  for (int halvings = 0; halvings <= kMaxHalvings; ++halvings) {
    length /= 2;
    s.tTo = s.tFrom + length;
    LdPoint3 e{};
    w.TraceFromPoint(r, s, e);
    long double fe = 0;
    if (!valueAt(e, fe)) {
      result = kFailed;
      break;
    }
    if (fabsl(fe) < kTiny) {
      s.at = e;
      break;
    }
    if ((fe > 0) == positive) s.at = e;
  }
  // The caller uses tTo as the step length, so the halved value must not remain.
  s.tTo = savedTo;
  return finish(result);
}
