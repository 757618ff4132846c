// Projection of points to the view plane and the tests that decide whether
// a point is drawn: in the view, in the 3D box, not behind a surface.
#include <cmath>

#include "math/KindTable.h"
#include "plot/ExmpKind.h"
#include "plot/Occluder.h"
#include "plot/TPlotWin.h"

namespace {
constexpr long double kTiny = 1e-16L;
}

bool TPlotWin::ProjectToPixel(LdPoint3 p, platform::Point& out) const {
  LdPoint2 q{};
  TransformPoint3(p, q);
  return WorldToPixelPoint(q, out);
}

void TPlotWin::ProjectPoint(LdPoint3 p, LdPoint2& out, long double t) const {
  switch (Space().Projection()) {
    case 3: out = {p.x, p.y}; break;
    case 5: out = {p.z, p.x}; break;
    case 6: out = {p.y, p.z}; break;
    case 7: TransformPoint3(p, out); break;
    case 9: out = {t, p.x}; break;
    case 10: out = {t, p.y}; break;
    case 11: out = Space().Dimension() > 2 ? LdPoint2{t, p.z} : LdPoint2{t, p.x}; break;
    case 12: out = {t, p.z}; break;
    default: break;  // 4, 8 and others keep what the caller put there
  }
}

bool TPlotWin::IsProjectedPointInView(LdPoint3 p) const {
  LdPoint2 q{p.x, p.y};
  ProjectPoint(p, q, 0.0L);
  return PointInView(q);
}

bool TPlotWin::IsInBox3(LdPoint3 p) const { return view3_.IsInBox(p); }

bool TPlotWin::IsPointVisible(LdPoint3 p) {
  if (Space().Dimension() == 2) {
    const LdRect& v = View().Limits();
    return v.xmin < p.x && p.x < v.xmax && v.ymin < p.y && p.y < v.ymax;
  }
  return IsInBox3(p) && !IsHiddenBySurfaces(p);
}

bool TPlotWin::IsHiddenBySurfaces(LdPoint3 p) {
  if (occluder_ == nullptr || !view3_.Is(View3D::Flag::OcclusionEnabled)) return false;
  // Test a point a little towards the eye, so that a surface does not hide
  // its own points.
  const LdPoint3 q = view3_.SightPoint(p);
  for (int k = 0; k <= Inventory().LastUsed(); ++k) {
    const ExmpRec& r = Example(k);
    if (r.visible == 0 || !r.Is3DSurface(false)) continue;
    const auto i = static_cast<std::int16_t>(k);
    bool hidden = false;
    using kind::SurfaceForm;
    switch (kind::KindRowOf(r.kind).surface) {
      case SurfaceForm::Cylindrical: hidden = occluder_->HiddenByCylindrical(i, q); break;
      case SurfaceForm::Implicit: hidden = occluder_->HiddenByImplicit(i, q); break;
      case SurfaceForm::Parametric: hidden = occluder_->HiddenByParametric(i, q); break;
      case SurfaceForm::Plane: hidden = occluder_->HiddenByPlane(i, q); break;
      case SurfaceForm::Explicit: hidden = occluder_->HiddenByExplicit(i, q); break;
      case SurfaceForm::None: break;
    }
    if (hidden) return true;
  }
  return false;
}

std::int16_t TPlotWin::ClipSegmentToCircle(LdPoint2 centre, long double r, LdPoint2& a, LdPoint2& b, bool whole) const {
  const long double ux = b.x - a.x;
  const long double uy = b.y - a.y;
  const long double len2 = ux * ux + uy * uy;
  if (!(len2 >= kTiny)) return 1;
  // Foot of the centre on the line, as a parameter along AB.
  const long double s = ((centre.x - a.x) * ux + (centre.y - a.y) * uy) / len2;
  const LdPoint2 foot{a.x + s * ux, a.y + s * uy};
  const long double d = std::hypot(centre.x - foot.x, centre.y - foot.y);
  if (std::fabs(d - r) < kTiny) {
    a = b = foot;
    return -1;
  }
  if (d > r) return 1;
  const long double len = std::sqrt(len2);
  const long double h = std::sqrt(r * r - d * d);
  const long double k = h / len;
  const LdPoint2 p1{foot.x - k * ux, foot.y - k * uy};
  const LdPoint2 p2{foot.x + k * ux, foot.y + k * uy};
  if (whole) {
    a = p1;
    b = p2;
    return 0;
  }
  // The segment runs over parameters 0..1, the chord over s -+ h / len: a
  // segment wholly on one side of the disc misses it.
  if (s + k < 0.0L || s - k > 1.0L) return 1;
  if (std::hypot(a.x - centre.x, a.y - centre.y) > r) a = p1;
  if (std::hypot(b.x - centre.x, b.y - centre.y) > r) b = p2;
  return 0;
}

void TPlotWin::ZoomAtPixel(platform::Point pixel, long double factor) {
  LdPoint2 w{};
  PixelToWorldPoint(pixel, w);
  SetViewCentre(w.x, w.y, View().HalfWidth().x * factor);
}
