/*
 * Finds the extremes of a quantity one per call, as zeros of the record's tree that belongs to
 * that quantity. Restart sets the variable and a first quantity for a kind; Find then bisects the
 * domain step by step from the stored step index, so repeated calls walk along the curve and wrap
 * round at its end. A hit goes through Evaluate, which fills the coordinates, and Show turns them
 * into text and a point on the record. Show uses the label and point kind left by Find, so it has
 * to come after it.
 */
#include "tools/CurveExtremes.h"

#include <cmath>

#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/TPlotWin.h"
#include "tools/SearchSteps.h"

namespace {

constexpr long double kTinyFactor = 1e-16L;

// One row of the quantity table: the tree whose zeros are searched, the
// label's suffix (a curve's ends with its letter) and the tool-point kind.
struct QuantityRow {
  std::int16_t quantity;
  int tree;
  const char* suffix;
  std::uint16_t pointKind;
};

// RowOf takes these rows by index, so their order matters: y first, y' second.
constexpr QuantityRow kExplicitRows[] = {
    {ExtremeSearch::kY, TreeDy, " y: (x,y)", 30},
    {ExtremeSearch::kSlope, TreeDz, " y': (x,y,y')", 34},
};
// In the order of the list entries X, Y, R, because QuantityAt indexes this table by list
// position.
constexpr QuantityRow kCurveRows[] = {
    {ExtremeSearch::kX, TreeDx, " x: (x,y,r,", 32},
    {ExtremeSearch::kY, TreeDy, " y: (x,y,r,", 31},
    {ExtremeSearch::kRadius, TreeDz, " r: (x,y,r,", 33},
};

// A quantity that the kind does not have falls back to y: kX on a graph, or kSlope on a polar or
// parametric curve.
const QuantityRow& RowOf(std::uint16_t kind, std::int16_t quantity) {
  if (kind::IsGraph(kind)) return quantity == ExtremeSearch::kSlope ? kExplicitRows[1] : kExplicitRows[0];
  for (const QuantityRow& row : kCurveRows)
    if (row.quantity == quantity) return row;
  return kCurveRows[1];
}

// Writes `out` only on success, so the old value stays when the tree is missing or has no value.
bool ValueOf(TPlotWin& w, ExprNode* t, long double& out) {
  if (t == nullptr || !w.Interp().Evaluate(t)) return false;
  out = t->value.re;
  return true;
}

}  // namespace

std::vector<std::string> ExtremeSearch::QuantityNames(std::uint16_t kind) {
  if (kind::IsGraph(kind)) return {"Y", "Y'"};
  return {"X", "Y", "R"};
}

std::vector<std::string> ExtremeSearch::CoordinateNames(std::uint16_t kind) {
  if (kind::IsGraph(kind)) return {"X", "Y", "Y'"};
  // The last is the curve's own letter.
  return {"X", "Y", "R", std::string(1, static_cast<char>(kind::KindRowOf(kind).parameter - 'a' + 'A'))};
}

std::int16_t ExtremeSearch::QuantityAt(std::uint16_t kind, int position) {
  if (kind::IsGraph(kind)) return position == 1 ? kSlope : kY;
  if (position < 0 || position > 2) return kY;
  return kCurveRows[position].quantity;
}

std::int16_t ExtremeSearch::CoordinateAt(std::uint16_t kind, int position) {
  // Positions count up from kX = 24. The third entry gives 26, which is y' or r by kind; the
  // fourth gives 27, which means the parameter here although kSlope has the same number.
  switch (kX + position) {
    case kX: return kX;
    case kY: return kY;
    case 26: return kind::IsGraph(kind) ? kSlope : kRadius;
    case 27: return kT;
    default: return kX;
  }
}

void ExtremeSearch::Restart(std::uint16_t kind) {
  endState_ = 0;
  stepIndex_ = 0;
  // The slot of the curve's letter (x of a graph).
  variable_ = static_cast<std::int16_t>(kind::ParameterSlot(kind));
  quantity_ = kind::IsGraph(kind) ? kY : kX;
}

bool ExtremeSearch::Find(TPlotWin& w, std::int16_t i) {
  if (!w.IsValidIndex(i)) return false;
  ExmpRec& r = w.Example(i);
  const bool ends = kind::IsGraph(r.kind) && r.lockInterval != 0;
  // Without the ends there is no end state: one left over from a locked
  // interval would keep the loop below from ever stepping.
  if (!ends) endState_ = 0;
  const QuantityRow& row = RowOf(r.kind, quantity_);
  label_ = platform::LoadString(search::kExtremeLabel) + row.suffix;
  if (!kind::IsGraph(r.kind)) label_ += std::string(1, kind::KindRowOf(r.kind).parameter) + ")";
  pointKind_ = row.pointKind;
  ExprNode* tree = r.tree[static_cast<std::size_t>(row.tree)].get();
  const long double a = r.domainLow.x;
  const long double b = r.domainHigh.x;
  const long double h = (b - a) * search::kStepFactor;
  // Relative to the domain: for -5..5 the tolerance is 1e-15.
  w.Interp().searchTolerance = (b - a) * kTinyFactor;
  // kSteps itself is allowed: it says that the steps are used up and the upper end or the wrap
  // comes next.
  if (stepIndex_ < 0 || stepIndex_ > search::kSteps) stepIndex_ = 0;

  bool found = false;
  long double p = 0.0L;
  // Every round either examines a step or moves to or past an end, so a
  // full turn takes at most a few rounds more than the steps.
  for (int steps = 0, rounds = 0; steps < search::kSteps && !found && rounds < 4 * search::kSteps; ++rounds) {
    if (ends && stepIndex_ == 0) {
      // The lower end was reported by the call before. Clearing the mark lets the first step be
      // searched; otherwise this end would be returned again and again.
      if (endState_ < 0) {
        endState_ = 0;
      } else {
        endState_ = -1;
        found = true;
        p = a;
      }
    }
    if (endState_ == 0 && stepIndex_ < search::kSteps) {
      const long double lo = a + h * stepIndex_;
      found = w.Interp().Bisect(tree, variable_, lo, lo + h, p) == TInterpreter::BisectFound;
      ++steps;
      // Moves on after a hit too, so the next call starts behind this extreme.
      ++stepIndex_;
    }
    if (stepIndex_ == search::kSteps) {
      if (!ends) {
        stepIndex_ = 0;
      } else if (endState_ < 1 && !found) {
        // Reached only without a hit in this round: an extreme in the last step is returned first,
        // and the upper end waits for the next call.
        endState_ = 1;
        found = true;
        p = b;
      } else if (endState_ >= 1) {
        // The upper end was reported by an earlier call, so the search wraps and the next round
        // reports the lower end.
        stepIndex_ = 0;
        endState_ = 0;
      }
    }
  }
  if (found) Evaluate(w, r, p);
  return found;
}

void ExtremeSearch::Evaluate(TPlotWin& w, ExmpRec& r, long double p) {
  // The whole complex slot is saved and put back at the end, so a search does not change the
  // variable for others.
  const ComplexLd saved = w.Interp().VariableSlot(variable_);
  w.Interp().SetVariable(variable_, p);
  if (kind::IsGraph(r.kind))
    x_ = p;
  else
    t_ = p;
  ValueOf(w, r.tree[TreeY].get(), y_);
  if (quantity_ == kSlope) ValueOf(w, r.tree[TreeDy].get(), third_);
  if (kind::IsPlaneCurve(r.kind) && !kind::IsGraph(r.kind)) {
    ValueOf(w, r.tree[TreeX].get(), x_);
    long double v = 0.0L;
    // For a parametric curve a value below 1e-16, also one slightly negative from rounding, gives
    // r = 0 and does not reach sqrtl; 25 gives r = 5.
    ValueOf(w, r.tree[TreeZ].get(), v);
    // Tree 2 of a parametric curve holds the squared distance from the origin.
    third_ = kind::IsPolarCurve(r.kind) ? v : (v < kTinyFactor ? 0.0L : sqrtl(v));
  }
  w.Interp().VariableSlot(variable_) = saved;
}

std::string ExtremeSearch::Show(TPlotWin& w, std::int16_t i, bool found) const {
  if (!found) return "?";
  constexpr std::uint16_t kPlainKind = 30;
  constexpr std::uint16_t kSlopeKind = 34;
  std::string text = "x = " + w.FormatNumber(x_) + "\r\ny = " + w.FormatNumber(y_) + "\r\n";
  // These tests rely on the numbering: 30 shows x and y alone, 34 adds y', and 31 to 33 add r and
  // the parameter.
  if (pointKind_ > kPlainKind) text += (pointKind_ == kSlopeKind ? "y' = " : "r = ") + w.FormatNumber(third_) + "\r\n";
  if (pointKind_ > kPlainKind && pointKind_ < kSlopeKind)
    text += std::string(1, w.IsValidIndex(i) ? kind::KindRowOf(w.Example(i).kind).parameter : 't') + " = " +
            w.FormatNumber(t_) + "\r\n";
  const int count = pointKind_ == kPlainKind ? 2 : (pointKind_ == kSlopeKind ? 3 : 4);
  w.AddPointOnce(i, pointKind_, {x_, y_, third_, t_}, count, label_);
  return text;
}

long double ExtremeSearch::Coordinate(std::int16_t code) const {
  switch (code) {
    case kX: return x_;
    case kY: return y_;
    case kT: return t_;
    default: return third_;  // y' and r
  }
}

bool ExtremeSearch::SetQuantity(std::int16_t quantity) {
  // The code is not checked against the curve's kind; RowOf settles a mismatch.
  if (quantity != kX && quantity != kY && quantity != kSlope && quantity != kRadius) return false;
  quantity_ = quantity;
  return true;
}
