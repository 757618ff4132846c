// View changes of the world window: set by centre or by corners, zoom,
// shift, reset and "last window". Every change saves the view it replaces.
#include "canvas/TQUIWing.h"

#include <algorithm>
#include <cmath>

namespace {

// Everything a refused change must put back.
struct ViewSnapshot {
  LdPoint2 centre;
  LdPoint2 halfWidth;
  LdRect limits;
  long double aspect;
  bool freeAspect;
};

ViewSnapshot TakeSnapshot(const TQUIWing& w) {
  return {w.Centre, w.HalfWidth, w.ViewLimits, w.Aspect, w.FreeAspect};
}

void PutBack(TQUIWing& w, const ViewSnapshot& s) {
  w.Centre = s.centre;
  w.HalfWidth = s.halfWidth;
  w.ViewLimits = s.limits;
  w.Aspect = s.aspect;
  w.FreeAspect = s.freeAspect;
}

bool Finite(LdPoint2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// ------------------------------------------------------------ saved views

void TQUIWing::PushView() {
  SavedViewNode node;
  if (FreeAspect) {
    node.v[0] = ViewLimits.xmin;
    node.v[1] = ViewLimits.xmax;
    node.v[2] = ViewLimits.ymin;
    node.v[3] = ViewLimits.ymax;
  } else {
    node.v[0] = Centre.x;
    node.v[1] = Centre.y;
    node.v[2] = HalfWidth.x;
    node.v[3] = HalfWidth.y;
  }
  node.freeAspect = FreeAspect;
  node.aspect = Aspect;
  SavedViews.Push(node);
}

namespace {

// Into the window's fields only; the caller sets the view up.
bool PopInto(TQUIWing& w) {
  SavedViewNode node;
  if (!w.SavedViews.Pop(node)) return false;
  w.FreeAspect = node.freeAspect;
  w.Aspect = node.aspect;
  if (node.freeAspect) {
    w.ViewLimits = {node.v[0], node.v[1], node.v[2], node.v[3]};
  } else {
    w.Centre = {node.v[0], node.v[1]};
    w.HalfWidth = {node.v[2], node.v[3]};
  }
  return true;
}

}  // namespace

void TQUIWing::SaveOrRestoreView(int mode) {
  switch (mode) {
    case 1: PushView(); break;
    case -1: PopInto(*this); break;
    case 0: SavedViews.Clear(); break;
    default: break;
  }
  UpdateMenuChecks(false);
}

// ------------------------------------------------------------ checks

bool TQUIWing::IsUsableView(long double cx, long double cy, long double hx, long double hy) const {
  if (!(hx > 0) || !(hy > 0)) return false;
  if (!std::isfinite(cx - hx) || !std::isfinite(cx + hx) || !std::isfinite(cy - hy) || !std::isfinite(cy + hy))
    return false;
  // The scales must exist both ways, and neighbouring pixels must differ.
  const long double stepsX = std::max<std::int32_t>(TargetWidth, 2) - 1;
  const long double stepsY = std::max<std::int32_t>(TargetHeight, 2) - 1;
  const long double upx = 2 * hx / stepsX;
  const long double upy = 2 * hy / stepsY;
  if (!(upx > 0) || !(upy > 0) || !std::isfinite(1 / upx) || !std::isfinite(1 / upy)) return false;
  return cx - hx < cx + hx && cy - hy < cy + hy;
}

namespace {

// The view the window shows now is one we can draw.
bool ShowsUsableView(const TQUIWing& w) {
  return Finite(w.Centre) && Finite(w.HalfWidth) &&
         w.IsUsableView(w.Centre.x, w.Centre.y, w.HalfWidth.x, w.HalfWidth.y) &&
         std::isfinite(w.Aspect) && w.Aspect > 0;
}

// Ends a view change begun at `before`: a view that can be drawn is kept, with
// the old one saved for "last window"; any other goes back to the old view.
// True when the new view was kept.
bool KeepOrUndoView(TQUIWing& w, const ViewSnapshot& before, bool usable) {
  if (!usable || !ShowsUsableView(w)) {
    PutBack(w, before);
    w.SetupView();
    return false;
  }
  const ViewSnapshot after = TakeSnapshot(w);
  PutBack(w, before);
  w.PushView();
  PutBack(w, after);
  return true;
}

}  // namespace

// ------------------------------------------------------------ changes

void TQUIWing::ViewChanged() {
  ViewUnchanged = false;
  Invalidate(false);
  Modified = true;
}

void TQUIWing::SetViewCentre(long double cx, long double cy, long double hx) {
  const ViewSnapshot before = TakeSnapshot(*this);
  Centre = {cx, cy};
  HalfWidth.x = hx;
  FreeAspect = false;
  Aspect = 1.0L;
  SetupView();
  // A view too small, too large or not a number to draw keeps the old one.
  if (KeepOrUndoView(*this, before, true)) ViewChanged();
}

void TQUIWing::ApplyViewBox(long double cx, long double cy, long double hx, long double hy, bool freeAspect) {
  FreeAspect = freeAspect;
  if (freeAspect) {
    ViewLimits = {cx - hx, cx + hx, cy - hy, cy + hy};
    SetupView();
    return;
  }
  Centre = {cx, cy};
  HalfWidth.x = hx;
  SetupView();
  // Widen until the requested height fits at the current aspect.
  if (hy > HalfWidth.y && HalfWidth.y > 0) {
    HalfWidth.x = hx * (hy / HalfWidth.y);
    SetupView();
  }
}

void TQUIWing::SetViewLimits(long double cx, long double cy, long double hx, long double hy, bool freeAspect) {
  const ViewSnapshot before = TakeSnapshot(*this);
  // Corners that enclose nothing would leave the old corners in place.
  const bool usable = !freeAspect || IsUsableView(cx, cy, hx, hy);
  if (usable) ApplyViewBox(cx, cy, hx, hy, freeAspect);
  if (KeepOrUndoView(*this, before, usable)) ViewChanged();
}

void TQUIWing::PopView() {
  if (!PopInto(*this)) return;
  SetupView();
  ViewChanged();
}

void TQUIWing::ResetView() {
  SavedViews.Clear();
  Centre = {0.0L, 0.0L};
  HalfWidth = {kDefaultHalfWidth, kDefaultHalfWidth};
  Aspect = 1.0L;
  FreeAspect = false;
  SetupView();
  TickInterval = {1.0L, 1.0L};
}

void TQUIWing::Zoom(bool zoomOut) {
  const long double f = zoomOut ? ZoomFactor : 1 / ZoomFactor;
  const LdPoint2 half{HalfWidth.x * f, HalfWidth.y * f};
  if (FreeAspect)
    SetViewLimits(Centre.x, Centre.y, half.x, half.y, true);
  else
    SetViewCentre(Centre.x, Centre.y, half.x);
}

void TQUIWing::ShiftView(long double fx, long double fy) {
  const LdPoint2 c{Centre.x + 2 * fx * HalfWidth.x, Centre.y + 2 * fy * HalfWidth.y};
  if (FreeAspect)
    SetViewLimits(c.x, c.y, HalfWidth.x, HalfWidth.y, true);
  else
    SetViewCentre(c.x, c.y, HalfWidth.x);
}

void TQUIWing::ApplyViewDialog(LdPoint2 centre, LdPoint2 halfWidths, bool freeAspect) {
  if (freeAspect)
    SetViewLimits(centre.x, centre.y, halfWidths.x, halfWidths.y, true);
  else
    SetViewCentre(centre.x, centre.y, halfWidths.x);
}
