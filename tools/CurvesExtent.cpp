/*
 * Computes the view that fits a window's visible records. ComputeCurvesBox picks a way to measure
 * each record by its kind: sampling, end points, a single point or the partial sums of a series.
 * All of them grow one shared Box, which is turned into a centre and half-widths at the end.
 * Measuring sets interpreter variables, so the whole walk runs between saving and restoring them.
 */
#include "tools/CurvesExtent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "math/KindTable.h"
#include "plot/ExmpKind.h"
#include "plot/FamilySweep.h"
#include "plot/RecordFields.h"
#include "plot/TPlotWin.h"

namespace {

constexpr long double kStartOffset = 1e-16L;
constexpr long double kSamplesPerPixel = 0.2L;
constexpr long double kEmptyBox = 1e-13L;
constexpr long double kSinglePointHalfWidth = 5.0L;
constexpr long double kMargin = 1.03L;

struct Box {
  LdRect r{0, 0, 0, 0};
  bool empty = true;
  bool fromCurves = false;

  void Include(LdPoint2 p, bool curve) {
    // One infinite or NaN coordinate would spoil the centre and half-widths for all records, so
    // the whole point is dropped.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // The first point sets all four sides; otherwise the initial zeros would pull the origin into
    // every box.
    if (empty) {
      r = {p.x, p.x, p.y, p.y};
      empty = false;
    } else {
      r.xmin = std::min(r.xmin, p.x);
      r.xmax = std::max(r.xmax, p.x);
      r.ymin = std::min(r.ymin, p.y);
      r.ymax = std::max(r.ymax, p.y);
    }
    fromCurves = fromCurves || curve;
  }
};

bool ValueOf(TPlotWin& w, ExprNode* t, long double& out) {
  if (t == nullptr || !w.Interp().Evaluate(t)) return false;
  out = t->value.re;
  return true;
}

void SampleCurve(TPlotWin& w, ExmpRec& r, Box& box) {
  const long double lo = r.domainLow.x;
  const long double hi = r.domainHigh.x;
  // A density of 0 counts as 1, so the step is never 0.
  const int n = std::max(1, std::abs(static_cast<int>(static_cast<std::int16_t>(r.density))));
  // With density 1 and an area 999 pixels wide the domain is cut into 1 * 1000 * 0.2 = 200 steps,
  // about one sample for five pixels. The test below also stops an empty or reversed domain and a
  // NaN step.
  const long double step = (hi - lo) / (n * (w.View().AreaWidth() + 1) * kSamplesPerPixel);
  if (!(step > 0) || !std::isfinite(step)) return;
  const bool graph = kind::IsGraph(r.kind);
  // Over the curve's letter, as it is drawn.
  const int slot = CurveParameterSlot(r);
  FamilySweep family(w.Interp(), r);
  for (int member = 0; member <= family.Last(); ++member, family.Next()) {
    // The small offset keeps the first sample off the lower end: from lo = 0 it is 1e-16, where
    // 1/x or ln x still has a value.
    for (long double v = lo + kStartOffset; v < hi; v += step) {
      if (v + step == v) break;  // a step below the precision of v would never end
      w.Interp().SetVariable(slot, v);
      LdPoint2 p{v, 0.0L};
      // A graph keeps v as its x; other kinds replace it with the value of their x tree. A sample
      // that fails to evaluate is left out and the curve goes on.
      if (graph ? ValueOf(w, r.tree[TreeY].get(), p.y)
                : ValueOf(w, r.tree[TreeX].get(), p.x) && ValueOf(w, r.tree[TreeY].get(), p.y))
        box.Include(p, true);
    }
  }
}

// Adds the partial sums as points of the complex plane: terms 1, 1/2, 1/4 give 1, 1.5 and 1.75 on
// the real axis. The index tree must be a bare letter, whose code gives the variable slot. A term
// that fails adds neither to the sum nor to the box.
void AddSeries(TPlotWin& w, ExmpRec& r, Box& box) {
  const ExprNode* index = r.tree[TreeX].get();
  ExprNode* term = r.tree[TreeY].get();
  if (index == nullptr || term == nullptr || !IsLetterCode(index->code)) return;
  const int slot = index->code - OpVarAt;
  ComplexLd sum{};
  const auto first = static_cast<std::int16_t>(r.divisions[0]);
  const auto last = static_cast<std::int16_t>(r.divisions[1]);
  for (int k = first; k <= last; ++k) {
    w.Interp().SetVariable(slot, k);
    if (!w.Interp().Evaluate(term)) continue;
    sum.re += term->value.re;
    sum.im += term->value.im;
    box.Include({sum.re, sum.im}, false);
  }
}

}  // namespace

std::optional<CurvesBox> ComputeCurvesBox(TPlotWin& w) {
  w.Interp().SaveVariables();
  Box box;
  for (int i = 0; i <= w.Inventory().LastUsed(); ++i) {
    ExmpRec& r = w.Example(i);
    if (r.visible == 0) continue;
    auto& t = r.tree;
    using kind::Extent;
    switch (kind::KindRowOf(r.kind).extent) {
      case Extent::Sample: SampleCurve(w, r, box); break;
      case Extent::Ends: {
        long double v[4];
        bool ok = true;
        // All four values are needed before either end counts, so a segment with one undefined
        // coordinate adds nothing.
        for (int k = 0; k < 4 && ok; ++k) ok = ValueOf(w, t[static_cast<std::size_t>(k)].get(), v[k]);
        if (ok) {
          box.Include({v[0], v[1]}, true);
          box.Include({v[2], v[3]}, true);
        }
        break;
      }
      case Extent::Point: {
        LdPoint2 p{};
        if (ValueOf(w, t[TreeX].get(), p.x) && ValueOf(w, t[TreeY].get(), p.y)) box.Include(p, true);
        break;
      }
      case Extent::Series:
        if (w.Interp().complexMode) AddSeries(w, r, box);
        break;
      case Extent::None: break;
    }
  }
  w.Interp().RestoreVariables();
  if (!box.fromCurves) return std::nullopt;
  CurvesBox out;
  out.centre = {(box.r.xmin + box.r.xmax) / 2, (box.r.ymin + box.r.ymax) / 2};
  // The margin comes last: x from 2 to 6 gives centre 4 and half-width 2, widened to 2.06. The
  // fallback for a single point is widened too, from 5 to 5.15.
  out.halfWidths = {fabsl(box.r.xmax - out.centre.x), fabsl(box.r.ymax - out.centre.y)};
  if (out.halfWidths.x + out.halfWidths.y < kEmptyBox) out.halfWidths = {kSinglePointHalfWidth, kSinglePointHalfWidth};
  out.halfWidths.x *= kMargin;
  out.halfWidths.y *= kMargin;
  return out;
}
