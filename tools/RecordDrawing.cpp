// Implicit curves, point examples and sampled curves of the plot documents.
#include "tools/RecordDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "canvas/ExportWriter.h"
#include "math/BatchPoints.h"
#include "math/EvalChain.h"
#include "math/ExprCode.h"
#include "math/KindTable.h"
#include "platform/Dc.h"
#include "plot/ExmpKind.h"
#include "plot/FamilySweep.h"
#include "plot/RecordFields.h"
#include "plot/StopPoll.h"
#include "plot/TPlotWin.h"
#include "tools/ToolFields.h"

namespace records {

namespace {

constexpr int kSlotR = 'R' - OpVarAt;
constexpr int kSlotU = 'U' - OpVarAt;
constexpr std::uint16_t kStop = TPlotWin::kStopKey;

// The example's needs-seeding mark: the equation dialog sets byte 56, the
// document reader and the recompute commands byte 58 of an implicit curve.
bool NeedsSeeding(ExmpRec& r) {
  return SeedTraceFields(r).SearchPending() != 0 ||
         (kind::IsSeededCurve(r.kind) && SeedTraceFields(r).SeedSearch() != 0);
}

void ClearSeedingMark(ExmpRec& r) {
  SeedTraceFields(r).SearchPending() = 0;
  if (kind::IsSeededCurve(r.kind)) SeedTraceFields(r).SeedSearch() = 0;
}

// The seeding box: the view in 2D, the example's own box in 3D narrowed to
// the plane of a level view.
void SeedBox(TPlotWin& win, const ExmpRec& r, const DrawFlags& flags, LdPoint3& low, LdPoint3& size) {
  if (win.Space().Dimension() < 3) {
    const LdRect& v = win.View().Limits();
    low = {v.xmin, v.ymin, 0};
    size = {v.xmax - v.xmin, v.ymax - v.ymin, 0};
    return;
  }
  low = r.boxLow;
  size = {r.boxHigh.x - low.x, r.boxHigh.y - low.y, r.boxHigh.z - low.z};
  if (r.kind == kind::Intersection) return;
  switch (flags.planeMode) {
    case 3: low.z = flags.planeValue, size.z = 0; break;
    case 5: low.y = flags.planeValue, size.y = 0; break;
    case 6: low.x = flags.planeValue, size.x = 0; break;
    default: break;
  }
}

// A 3D seed must lie on the surface; for an intersection curve one
// coordinate of the seed comes from the selected tree.
bool AcceptSeed3(TPlotWin& win, ExmpRec& r, LdPoint3& seed) {
  win.SetPointVariables(seed);
  ExprNode* f = r.tree[TreeCurvature].get();
  if (f == nullptr || !win.Interp().Evaluate(f) || std::fabs(f->value.re) > kSeedResidual) return false;
  if (r.kind != kind::Intersection) return true;
  // One number picks both the tree and the coordinate it gives.
  const int k = std::clamp<int>(IntersectionFields(r).SolvedCoordinate() + 2, 0, 2);
  ExprNode* g = r.tree[static_cast<std::size_t>(k)].get();
  if (g == nullptr || !win.Interp().Evaluate(g)) return false;
  long double* coord[3] = {&seed.x, &seed.y, &seed.z};
  *coord[k] = g->value.re;
  return true;
}

}  // namespace

std::uint16_t DrawRecordCurves(TPlotWin& win, platform::Dc& dc, std::int16_t i, const DrawFlags& flags) {
  if (!win.IsValidIndex(i)) return 0;
  std::uint16_t key = win.TraceCurvesOfList(dc, i, flags.showCurve);
  ExmpRec& r = win.Example(i);
  if (flags.mappingRange || key >= 1) return key;
  if (!NeedsSeeding(r)) return 0;

  const bool unlimited = SeedTraceFields(r).EndlessSearch() != 0;
  const std::int16_t keptColour = win.Pens().Marker();
  if (kind::KindRowOf(r.kind).tracedFromSeeds) win.Pens().SetMarker(static_cast<std::int16_t>(r.pen.a));
  win.Trace().SetShowTracing(!flags.greyMode && SeedTraceFields(r).SlowTrace() != 0);

  LdPoint3 low{}, size{};
  SeedBox(win, r, flags, low, size);
  const bool is2D = win.Space().Dimension() < 3;
  const std::size_t traced = is2D ? TreeZ : TreeCurvature;
  // A seed on a curve already drawn in the colour the new one would get is
  // not traced again: 2D implicit curves, and the level curves of a plane.
  const bool pixelTest = is2D ? kind::IsSeededCurve(r.kind) : flags.planeMode != 0;
  const platform::ColorRef colour = win.ContrastColor(win.ValidColorIndex(win.Pens().Marker()));
  // Unlimited seeding ends on 'S'; the key is polled even where the window
  // polls none, and without a poll the attempts are bounded after all.
  const bool poll = !flags.noPolling || unlimited;
  const int limit = unlimited ? (flags.noPolling ? kUnpolledSeedAttempts : -1) : kSeedAttempts;

  FamilySweep family(win.Interp(), r);
  // Each attempt may cost hundreds of values: the window's stop is asked
  // after each, where the keys may not be polled.
  StopPoll stop(win, 1);
  for (int k = 0; k <= family.Last() && key == 0; ++k) {
    for (int attempts = 0; (limit < 0 || attempts < limit) && key != kStop; ++attempts) {
      LdPoint3 seed{};
      if (win.FindSeedPoint(r.tree[traced].get(), low, size, seed) &&
          !(pixelTest && win.IsPixelOfColor(dc, seed, &colour)) && (is2D || AcceptSeed3(win, r, seed))) {
        key = win.TraceBothWays(dc, i, seed, 0, 0, 0, static_cast<std::int16_t>(r.pen.b), TPlotWin::kOpenDuration);
        if (flags.showCurve) flags.showCurve(dc);
      }
      if (poll && key != kStop) key = static_cast<std::uint16_t>(win.KeyPressed());
      if (key != kStop && stop.Stopped()) key = kStop;
    }
    family.Next();
  }
  win.Trace().SetShowTracing(false);
  ClearSeedingMark(r);
  win.Pens().SetMarker(keptColour);
  return key;
}

// ------------------------------------------------------------ point examples

namespace {

// The point of a point example or of one list value, before the mapping.
bool EvalPoint(TPlotWin& win, ExmpRec& r, const PointFields<ExmpRec>& point, std::uint16_t governing, long double t,
               LdPoint3& p) {
  auto eval = [&](int slot) {
    ExprNode* tree = r.tree[static_cast<std::size_t>(slot)].get();
    return tree != nullptr && win.Interp().Evaluate(tree) ? tree : nullptr;
  };
  using kind::PointAt;
  switch (kind::KindRowOf(governing).pointAt) {
    case PointAt::Graph: {
      const ExprNode* y = eval(TreeY);
      if (y == nullptr) return false;
      p = {t, y->value.re, 0};
      return true;
    }
    case PointAt::Coordinates: {
      const ExprNode* a = eval(TreeX);
      if (a == nullptr) return false;
      if (exmp::IsComplexForm(r)) {
        p = {a->value.re, a->value.im, 0};
      } else {
        const long double x = a->value.re;
        const ExprNode* b = eval(TreeY);
        if (b == nullptr) return false;
        p = {x, b->value.re, 0};
      }
      if (governing == kind::Point && r.derivation == 0 && exmp::IsPolar(r)) {
        LdPoint2 q{p.x, p.y};
        if (!LdPoint2::FromPolarSelf(q)) return false;
        p = {q.x, q.y, 0};
      }
      point.DrawnPoint() = p;
      return true;
    }
    case PointAt::None: break;
  }
  return false;
}

}  // namespace

std::uint16_t DrawRecordAt(TPlotWin& win, platform::Dc& dc, std::int16_t i, const DrawFlags& flags) {
  if (!win.IsValidIndex(i)) return 0;
  ExmpRec& r = win.Example(i);
  const PointFields point(r);
  const bool list = ListFields<const ExmpRec>::Serves(r.kind);
  const std::uint16_t governing = list ? static_cast<std::uint16_t>(ListFields(r).ParentKind()) : r.kind;
  const LdPoint3 listDomain = list ? ListFields(r).Domain() : LdPoint3{};
  const std::int16_t mode = r.kind == kind::Point3 ? point.Mode() : 0;
  const int level = static_cast<std::int16_t>(r.pen.b);
  const std::int32_t radius = win.MarkerPixelSize(dc, level);
  const std::int16_t c = win.ValidColorIndex(static_cast<std::int16_t>(r.pen.a));
  const bool hollow = static_cast<std::int16_t>(r.pen.c) > 0;
  const platform::ColorRef ink = win.ContrastColor(c);
  const platform::ColorRef fill = hollow ? win.GetColor(win.ColorSlot()[0]) : ink;
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(fill));
  const platform::Pen oldPen = dc.SelectPen(win.MakePen(TPlotWin::PenCode(c, 1), 0));

  const int count =
      list ? static_cast<int>(std::min<std::size_t>({r.listCount, ExmpRec::ListValues, r.values.size()})) : 1;
  const int listSlot = std::clamp<int>(list ? ListFields(r).Slot() : 0, 0, 32);
  const bool is3D = kind::KindRowOf(governing).domain == kind::Domain::Space;
  // A plane record's points outside the view are not drawn.
  const bool plane = kind::KindRowOf(r.kind).domain == kind::Domain::Plane;
  FamilySweep family(win.Interp(), r);
  for (int j = 0; j <= family.Last(); ++j) {
    for (int k = 0; k < count; ++k) {
      long double t = 0;
      bool ok = true;
      if (list) {
        t = r.values[static_cast<std::size_t>(k)];
        win.Interp().SetVariable(listSlot, t);
        ok = t >= listDomain.x && t <= listDomain.y;
      }
      LdPoint3 p{};
      if (ok) ok = EvalPoint(win, r, point, governing, t, p);
      if (ok && !is3D) {
        LdPoint2 q{p.x, p.y};
        ok = win.EvalExample(q);
        p = {q.x, q.y, 0};
      }
      if (ok && is3D) {
        ExprNode* z = r.tree[TreeZ].get();
        ok = z != nullptr && win.Interp().Evaluate(z);
        if (ok) {
          p.z = z->value.re;
          // Point mode: the coordinates are cylindrical (1) or spherical (2).
          if (mode == 1) ok = p.FromCylindricalSelf();
          if (mode == 2) ok = p.FromSphericalSelf();
          point.DrawnPoint() = p;
        }
        if (ok) ok = win.IsInBox3(p) && win.IsPointVisible(p) && win.EvalExample3(p);
      }
      LdPoint2 shown{};
      if (ok) {
        win.ProjectPoint(p, shown, t);
        ok = !plane || win.PointInView(shown);
      }
      if (ok) {
        r.domainLow = shown;
        platform::Point px{};
        win.WorldToPixelPoint(shown, px);
        if (point.Components() && !flags.mappingRange && flags.extraPointHook) flags.extraPointHook(dc, i, p);
        if (flags.pointHook) flags.pointHook(dc, i, p);
        TPlotWin::DrawMarkerAtPixel(dc, px.x, px.y, 1, radius);
        win.Twins().PointMarker(shown, level, radius, fill);
      }
      family.Next();
      if (family.Animated() && flags.showFrame) flags.showFrame(dc, exmp::FamilyDelay(r));
    }
  }
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
  return flags.noPolling ? 0 : static_cast<std::uint16_t>(win.KeyPressed());
}

// ------------------------------------------------------------ sampled curves

namespace {

// How a grid point (u, v) of a record is evaluated: the slots u and v set,
// the trees evaluated in turn (the last gives z).
struct GridForm {
  int slotU = VarTable::SlotX;
  int slotV = VarTable::SlotY;
  std::array<ExprNode*, 3> trees{};
  std::size_t count = 1;
};

GridForm GridFormOf(ExmpRec& r) {
  GridForm f;
  ExprNode* z = r.tree[TreeZ].get();
  if (kind::KindRowOf(r.kind).surface == kind::SurfaceForm::Explicit) {
    f.trees = {z};
  } else if (kind::KindRowOf(r.kind).surface == kind::SurfaceForm::Cylindrical) {
    f.slotU = kSlotR;
    f.slotV = VarTable::SlotT;
    f.trees = {z};
  } else {
    f.slotU = VarTable::SlotT;
    f.slotV = kSlotU;
    f.trees = {r.tree[TreeX].get(), r.tree[TreeY].get(), z};
    f.count = 3;
  }
  return f;
}

// The point of (u, v) from the values of its trees.
LdPoint3 GridPoint(const ExmpRec& r, long double u, long double v, const long double* values) {
  if (kind::KindRowOf(r.kind).surface == kind::SurfaceForm::Explicit) return {u, v, values[0]};
  if (kind::KindRowOf(r.kind).surface == kind::SurfaceForm::Cylindrical)
    return {u * std::cos(v), u * std::sin(v), values[0]};
  return {values[0], values[1], values[2]};
}

}  // namespace

bool EvalRecord(TPlotWin& win, std::int16_t i, LdPoint3& out, long double u, long double v) {
  if (!win.IsValidIndex(i)) return false;
  ExmpRec& r = win.Example(i);
  const GridForm f = GridFormOf(r);
  win.Interp().SetVariable(f.slotU, u);
  win.Interp().SetVariable(f.slotV, v);
  // A graph's x and y come from (u, v) before z is evaluated.
  long double* targets[3] = {&out.x, &out.y, &out.z};
  if (f.count == 1) {
    const long double none[3] = {};
    const LdPoint3 p = GridPoint(r, u, v, none);
    out.x = p.x;
    out.y = p.y;
    targets[0] = &out.z;
  }
  for (std::size_t k = 0; k < f.count; ++k) {
    ExprNode* tree = f.trees[k];
    if (tree == nullptr || !win.Interp().Evaluate(tree)) return false;
    *targets[k] = tree->value.re;
  }
  return true;
}

void EvalRecordRow(TPlotWin& win, std::int16_t i, long double u, const std::vector<long double>& vs,
                   std::vector<LdPoint3>& out, std::vector<std::uint8_t>& ok, EvalChain& chain) {
  out.assign(vs.size(), LdPoint3{});
  ok.assign(vs.size(), 0);
  if (!win.IsValidIndex(i)) return;
  ExmpRec& r = win.Example(i);
  const GridForm f = GridFormOf(r);
  const std::vector<long double> us(vs.size(), u);
  chain.Run(win.Interp(), std::span(f.trees.data(), f.count), SlotPoints(f.slotU, us, f.slotV, vs));
  for (std::size_t j = 0; j < vs.size(); ++j) {
    const auto at = static_cast<std::int32_t>(j);
    if (chain.Held(at) < static_cast<int>(f.count)) continue;
    long double values[3] = {};
    for (std::size_t k = 0; k < f.count; ++k) values[k] = chain.Value(static_cast<int>(k), at);
    out[j] = GridPoint(r, u, vs[j], values);
    ok[j] = 1;
  }
}

namespace {

bool ValueOf(TPlotWin& win, ExprNode* tree, long double& out) {
  if (tree == nullptr || !win.Interp().Evaluate(tree)) return false;
  out = tree->value.re;
  return true;
}

// Sets T to n + 1 equal steps from t0 to t1 (the last exactly t1) and keeps
// the points `sample` gives; draws them when at least three were kept.
template <class Sample>
void DrawSamples(TPlotWin& win, platform::Dc& dc, long double t0, long double t1, std::int32_t n, SampledPen pen,
                 Sample sample) {
  if (n < 1) return;
  const long double h = (t1 - t0) / n;
  std::vector<LdPoint2> points;
  std::vector<std::uint8_t> solid;
  for (std::int32_t k = 0; k <= n; ++k) {
    win.Interp().SetVariable(VarTable::SlotT, k == n ? t1 : t0 + k * h);
    LdPoint2 p{};
    std::uint8_t flag = 0;
    if (!sample(p, flag)) continue;
    points.push_back(p);
    solid.push_back(flag);
  }
  if (points.size() >= 3)
    DrawPolyline(win, dc, points.data(), solid.data(), static_cast<std::int32_t>(points.size()) - 1, pen);
}

}  // namespace

void DrawSampledCurve(TPlotWin& win, platform::Dc& dc, ExprNode* tx, ExprNode* ty, long double t0, long double t1,
                      std::int32_t n, bool dashed, SampledPen pen) {
  DrawSamples(win, dc, t0, t1, n, pen, [&](LdPoint2& p, std::uint8_t& solid) {
    solid = dashed ? 0 : 1;
    return ValueOf(win, tx, p.x) && ValueOf(win, ty, p.y) && win.PointInView(p);
  });
}

void DrawSampledCurve3(TPlotWin& win, platform::Dc& dc, ExprNode* tx, ExprNode* ty, ExprNode* tz, long double t0,
                       long double t1, std::int32_t n, bool dashed, SampledPen pen) {
  DrawSamples(win, dc, t0, t1, n, pen, [&](LdPoint2& q, std::uint8_t& solid) {
    LdPoint3 p{};
    if (!ValueOf(win, tx, p.x) || !ValueOf(win, ty, p.y) || !ValueOf(win, tz, p.z)) return false;
    win.TransformPoint3(p, q);
    if (!win.PointInView(q)) return false;
    solid = !dashed && !win.IsHiddenBySurfaces(p) ? 1 : 0;
    return true;
  });
}

void DrawPolyline(TPlotWin& win, platform::Dc& dc, const LdPoint2* points, const std::uint8_t* solid, std::int32_t last,
                  SampledPen pen) {
  const auto word = static_cast<std::uint32_t>(pen.style);
  const int mode = word < 65536 ? 1 : static_cast<int>(word >> 16);
  const auto style = static_cast<std::int16_t>(word & 0xFFFF);
  const platform::Pen old = dc.SelectPen(win.MakeStylePen(dc.GetPen().color, pen.width, TPlotWin::StyleOfCode(style)));
  // The world polyline writes its own PicTeX, EPS and SVG twins.
  win.DrawWorldPolyline(dc, points, solid, last, mode);
  dc.SelectPen(old);
}

}  // namespace records
