// Grids and extents of 3D records: each record is evaluated once into stored
// geometry, which drawing, occlusion and picking then read; the window's box
// is the union of its visible records' extents.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "math/EvalChain.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d/Extents.h"
#include "plot3d/TPlotRWin.h"
#include "tools/RecordDrawing.h"

namespace {

constexpr int kCurveSamples = 100;
constexpr int kSegmentSamples = 1;
constexpr long double kFlatGrid = 1e-5L;    // a flat grid axis gets this each way
constexpr long double kFlatCurve = 0.5L;    // a flat curve or segment axis
constexpr long double kPointReach = 0.25L;  // a point's extents each way
constexpr long double kFlatBox = 1.0L;      // a flat axis of the window's box
constexpr long double kHeldOutside = 1e-13L;
// Grid points evaluated between two key polls.
constexpr int kGridPollColumns = 64;

constexpr LdPoint3 kEmptyLow{BigValue, BigValue, BigValue};
constexpr LdPoint3 kEmptyHigh{-BigValue, -BigValue, -BigValue};

long double& Axis(LdPoint3& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; }
long double Axis(const LdPoint3& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; }

// Whether the record's own points give its extents.
bool HasPointExtents(const ExmpRec& r) {
  return r.Is3DSurface(true) || kind::KindRowOf(r.kind).extent != kind::Extent::None;
}

// A coordinate outside [lo, hi] goes just beyond the bound it crossed.
void HoldOutside(long double& v, long double lo, long double hi) {
  if (v < lo) v = lo - kHeldOutside;
  if (v > hi) v = hi + kHeldOutside;
}

// A box axis of no size gets a size of its own upward; true when one did.
bool WidenFlatAxes(const LdPoint3& lo, LdPoint3& hi) {
  bool widened = false;
  for (int k = 0; k < 3; ++k)
    if (Axis(hi, k) < Axis(lo, k) + EqualEps) {
      Axis(hi, k) = Axis(lo, k) + kFlatBox;
      widened = true;
    }
  return widened;
}

}  // namespace

// ------------------------------------------------------------ grids

int TPlotRWin::EvaluateGrid(std::int16_t i, std::int16_t m, std::int16_t n) {
  ExmpRec& r = Example(i);
  const long double du = (r.domainHigh.x - r.domainLow.x) / m;
  const long double dv = (r.domainHigh.y - r.domainLow.y) / n;
  std::vector<long double> vs;
  std::vector<LdPoint3> row;
  std::vector<std::uint8_t> ok;
  EvalChain chain;
  for (int a = 0; a <= m; ++a) {
    const long double u = r.domainLow.x + du * a;
    // A piece of a row at once; the stop is asked before each, so that a
    // row of costly points still stops within a moment, through the hook
    // the evaluations ask too. The stop stays waiting for the work around
    // the grid (a picture, a frame, a reading).
    for (int b0 = 0; b0 <= n; b0 += kGridPollColumns) {
      if (StopRequested()) return a;
      vs.resize(static_cast<std::size_t>(std::min(kGridPollColumns, n + 1 - b0)));
      for (std::size_t j = 0; j < vs.size(); ++j) vs[j] = r.domainLow.y + dv * (b0 + static_cast<int>(j));
      records::EvalRecordRow(*this, i, u, vs, row, ok, chain);
      // The evaluator's own poll saw the key within a point.
      if (chain.Stopped()) return a;
      for (std::size_t j = 0; j < vs.size(); ++j)
        r.points[static_cast<std::size_t>(a * (n + 1) + b0) + j] = ok[j] != 0 ? row[j] : LdPoint3{u, vs[j], 0.0L};
    }
  }
  return m + 1;
}

bool TPlotRWin::ComputeRecordGrid(std::int16_t i) {
  if (!IsValidIndex(i)) return false;
  ExmpRec& r = Example(i);
  const std::int16_t m = GridFields(r).M();
  const std::int16_t n = GridFields(r).N();
  const auto columns = static_cast<std::size_t>(n + 1);
  const auto vertices = static_cast<std::size_t>(m + 1) * columns;
  // The other buffers keep the surface's size; the vertices hold the rows
  // computed (fewer after a stop).
  if (!ExmpRec::GridFits(m, n) || r.screenPoints.size() < vertices) return false;
  r.points.resize(std::max(r.points.size(), vertices));
  int rows = 0;
  RunAsGridWork([&] {
    Interp().SaveVariables();
    rows = EvaluateGrid(i, m, n);
    Interp().RestoreVariables();
  });
  if (rows <= m) {
    r.points.resize(static_cast<std::size_t>(rows) * columns);
    return false;
  }
  const bool fromPoints = exmp::ExtentsFromPoints(r);
  if (fromPoints) {
    r.boxLow = kEmptyLow;
    r.boxHigh = kEmptyHigh;
  }
  for (std::size_t k = 0; k < vertices; ++k) {
    LdPoint3& p = r.points[k];
    if (fromPoints) {
      LdPoint3::IncludeInBox(r.boxLow, p, r.boxHigh);
    } else {
      HoldOutside(p.x, r.boxLow.x, r.boxHigh.x);
      HoldOutside(p.y, r.boxLow.y, r.boxHigh.y);
      HoldOutside(p.z, r.boxLow.z, r.boxHigh.z);
    }
  }
  for (int k = 0; k < 3; ++k) {
    long double& lo = Axis(r.boxLow, k);
    long double& hi = Axis(r.boxHigh, k);
    if (hi < lo + EqualEps) {
      hi += kFlatGrid;
      lo -= kFlatGrid;
    }
  }
  return true;
}

// ------------------------------------------------------------ points, curves, segments

void TPlotRWin::ComputeRecordPoints(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  if (!exmp::ExtentsFromPoints(r)) return;
  const kind::Extent extent = kind::KindRowOf(r.kind).extent;
  if (extent == kind::Extent::Point) {
    LdPoint3 p{};
    Interp().SaveVariables();
    const bool defined = EvalPointOfExample(i, p);
    Interp().RestoreVariables();
    if (!defined) return;
    if (PointFields(r).Mode() == 1) p.FromCylindricalSelf();
    if (PointFields(r).Mode() == 2) p.FromSphericalSelf();
    PointExtents(p, r.boxLow, r.boxHigh);
    return;
  }
  if (extent != kind::Extent::Sample && extent != kind::Extent::Ends) return;
  const int steps = extent == kind::Extent::Sample ? kCurveSamples : kSegmentSamples;
  LdPoint3 lo = kEmptyLow;
  LdPoint3 hi = kEmptyHigh;
  const long double dt = (r.domainHigh.x - r.domainLow.x) / steps;
  Interp().SaveVariables();
  for (int k = 0; k <= steps; ++k) {
    Interp().SetVariable(VarTable::SlotT, r.domainLow.x + dt * k);
    LdPoint3 p{};
    for (int c = 0; c < 3; ++c) {
      ExprNode* tree = r.tree[static_cast<std::size_t>(c)].get();
      // A coordinate that fails takes the middle of the extents so far.
      Axis(p, c) = tree != nullptr && Interp().Evaluate(tree) ? tree->value.re : (Axis(lo, c) + Axis(hi, c)) / 2;
    }
    LdPoint3::IncludeInBox(lo, p, hi);
  }
  Interp().RestoreVariables();
  WidenRange(lo.x, hi.x, kFlatCurve);
  WidenRange(lo.y, hi.y, kFlatCurve);
  WidenRange(lo.z, hi.z, kFlatCurve);
  TenthStep(lo, hi);
  r.boxLow = lo;
  r.boxHigh = hi;
}

bool TPlotRWin::ComputeRecordGeometry(std::int16_t i) {
  if (!IsValidIndex(i)) return false;
  ExmpRec& r = Example(i);
  if (!r.Is3DSurface(true)) {
    ComputeRecordPoints(i);
    return true;
  }
  if (!ComputeRecordGrid(i)) return !ExmpRec::GridFits(GridFields(r).M(), GridFields(r).N());
  if (exmp::ExtentsFromPoints(r)) TenthStep(r.boxLow, r.boxHigh);
  return true;
}

// ------------------------------------------------------------ extents

bool TPlotRWin::LimitExtents(std::int16_t i) {
  if (!IsValidIndex(i)) return true;
  ExmpRec& r = Example(i);
  // A family's members each have their own extents.
  if (r.sweepOn != 0) return true;
  const LdPoint3 size{r.boxHigh.x - r.boxLow.x, r.boxHigh.y - r.boxLow.y, r.boxHigh.z - r.boxLow.z};
  const LdPoint3 others{size.y + size.z, size.x + size.z, size.x + size.y};
  // At most one axis is cut: z first, then y, then x.
  for (int k : {2, 1, 0}) {
    const long double allowed = Axis(others, k) * kExtentAspectLimit;
    if (!(allowed < Axis(size, k))) continue;
    long double& lo = Axis(r.boxLow, k);
    long double& hi = Axis(r.boxHigh, k);
    const long double mid = (lo + hi) / 2;
    lo = mid - allowed / 2;
    hi = mid + allowed / 2;
    return false;
  }
  return true;
}

void TPlotRWin::RunAsGridWork(const std::function<void()>& work) {
  // A grid polls the keys, which lets Qt run: work that no handler holds (a
  // slider, a tool dialog's button) runs as one of this window's, so that
  // meanwhile no command, paint or close reaches the records under it, and
  // one stop ends all of its grids.
  if (AnyBusy())
    work();
  else
    RunAsHandler(work);
}

void TPlotRWin::RecomputeItem(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  RunAsGridWork([&] { RecomputeOne(i); });
}

void TPlotRWin::RecomputeOne(std::int16_t i) {
  ExmpRec& r = Example(i);
  const bool computed = ComputeRecordGeometry(i);
  // Only extents just taken from the record's own points get their margin.
  // Implicit surfaces, fields and sequences have no points to follow: their
  // boxes are where they are searched or drawn and stay from one recompute
  // to the next, so a tenth added each time would grow them with every
  // frame of an animation.
  if (computed && exmp::ExtentsFromPoints(r) && HasPointExtents(r)) {
    // A grid's margin came with its grid; a point's, curve's or segment's
    // is added here.
    if (!r.Is3DSurface(true)) TenthStep(r.boxLow, r.boxHigh);
    if (!LimitExtents(i)) {
      // Cut for good: the grid again with its points held inside the cut.
      exmp::ExtentsFromPoints(r) = 0;
      ComputeRecordGeometry(i);
    }
  }
  if (Axes().Shown()) LdPoint3::IncludeInBox(r.boxLow, ZeroPoint3, r.boxHigh);
  ComputeExtents();
  SetupView();
}

bool TPlotRWin::ComputeExtents() {
  View3D& v = View3();
  LdPoint3 lo = kEmptyLow;
  LdPoint3 hi = kEmptyHigh;
  int visible = 0;
  for (int k = 0; k <= Inventory().LastUsed(); ++k) {
    const ExmpRec& r = Example(k);
    if (r.visible == 0) continue;
    LdPoint3::IncludeInBox(lo, r.boxLow, hi);
    LdPoint3::IncludeInBox(lo, r.boxHigh, hi);
    ++visible;
  }
  // Nothing to show: the box stays as it was, not a box of infinite size.
  if (visible < 1) return false;
  if (LdPoint3::TaxicabDistance(lo, v.BoxMin()) < EqualEps && LdPoint3::TaxicabDistance(hi, v.BoxMax()) < EqualEps)
    return false;
  WidenFlatAxes(lo, hi);
  if (!v.SetBox(lo, hi)) return false;
  v.KeepObserverInRange();
  return true;
}

bool TPlotRWin::WidenFlatBox() {
  View3D& v = View3();
  LdPoint3 hi = v.BoxMax();
  if (!WidenFlatAxes(v.BoxMin(), hi)) return false;
  v.SetBox(v.BoxMin(), hi);
  v.KeepObserverInRange();
  return true;
}
