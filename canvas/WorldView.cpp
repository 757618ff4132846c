/*
 * Checks requested views and derives the fields that follow from them. Each request is built on a
 * copy and goes through Commit, which overwrites the object only when the candidate can be drawn.
 * FitBox, SetBox, Restore and Reset all end in SetCentre or SetCorners. ZoomedBy, ShiftedBy and
 * Squared change nothing; they return a box in the form that SetBox takes.
 */
#include "canvas/WorldView.h"

#include <algorithm>
#include <cmath>

namespace {

// A plot area of one pixel would divide by zero: count at least one step.
long double Steps(std::int32_t extent) { return std::max<std::int32_t>(extent, 2) - 1; }

bool FinitePositive(long double v) { return v > 0 && std::isfinite(v); }

}  // namespace

WorldView::WorldView() { DeriveScales(); }

bool WorldView::IsUsable(LdPoint2 centre, LdPoint2 halfWidths, std::int32_t width, std::int32_t height) {
  const long double hx = halfWidths.x;
  const long double hy = halfWidths.y;
  const long double cx = centre.x;
  const long double cy = centre.y;
  // Written as negated tests so that a NaN half-width is refused too.
  if (!(hx > 0) || !(hy > 0)) return false;
  if (!std::isfinite(cx - hx) || !std::isfinite(cx + hx) || !std::isfinite(cy - hy) || !std::isfinite(cy + hy))
    return false;
  // The scales must exist both ways, and neighbouring pixels must differ.
  const long double upx = 2 * hx / Steps(width);
  const long double upy = 2 * hy / Steps(height);
  if (!FinitePositive(upx) || !FinitePositive(upy) || !std::isfinite(1 / upx) || !std::isfinite(1 / upy)) return false;
  // Far from the origin a small half-width is lost in rounding: about x = 1e30 with half-width 1
  // both edges come out equal, and the view is refused.
  return cx - hx < cx + hx && cy - hy < cy + hy;
}

long double WorldView::DerivedHalfHeight(long double halfWidthX, long double aspect) const {
  // An 800 x 400 area with half-width 5 and aspect 1 gives 400 * 1 * 5 / 800 = 2.5.
  return static_cast<long double>(height_) * aspect * halfWidthX / width_;
}

void WorldView::DeriveScales() {
  // 501 pixels make 500 steps, so half-width 5 gives 10 / 500 = 0.02 units per pixel, and the last
  // column falls on xmax.
  unitsPerPixel_ = {2 * halfWidth_.x / Steps(width_), 2 * halfWidth_.y / Steps(height_)};
  pixelsPerUnit_ = {1 / unitsPerPixel_.x, 1 / unitsPerPixel_.y};
}

bool WorldView::Commit(WorldView candidate) {
  if (!FinitePositive(candidate.aspect_)) return false;
  if (!IsUsable(candidate.centre_, candidate.halfWidth_, candidate.width_, candidate.height_)) return false;
  candidate.DeriveScales();
  *this = candidate;
  return true;
}

bool WorldView::SetCentre(LdPoint2 centre, long double halfWidthX, long double aspect) {
  if (!FinitePositive(aspect)) return false;
  WorldView next = *this;
  next.freeAspect_ = false;
  next.aspect_ = aspect;
  next.centre_ = centre;
  next.halfWidth_ = {halfWidthX, DerivedHalfHeight(halfWidthX, aspect)};
  next.limits_ = {centre.x - halfWidthX, centre.x + halfWidthX, centre.y - next.halfWidth_.y,
                  centre.y + next.halfWidth_.y};
  return Commit(next);
}

bool WorldView::SetCorners(const LdRect& corners) {
  const long double spanX = corners.xmax - corners.xmin;
  const long double spanY = corners.ymax - corners.ymin;
  if (!FinitePositive(spanX) || !FinitePositive(spanY)) return false;
  WorldView next = *this;
  next.freeAspect_ = true;
  next.limits_ = corners;
  next.centre_ = {corners.xmin + spanX / 2, corners.ymin + spanY / 2};
  next.halfWidth_ = {spanX / 2, spanY / 2};
  // The inverse of DerivedHalfHeight: 10 x 10 units on 800 x 400 pixels give 800 * 10 / (10 * 400)
  // = 2.
  next.aspect_ = static_cast<long double>(width_) * spanY / (spanX * height_);
  return Commit(next);
}

bool WorldView::FitBox(LdPoint2 centre, LdPoint2 halfWidths) {
  long double hx = halfWidths.x;
  const long double derived = DerivedHalfHeight(hx, aspect_);
  // On 800 x 400 pixels at aspect 1, a request for half-widths 5 and 5 derives 2.5 for y, so hx
  // doubles to 10 and y becomes 5. A smaller y request leaves hx alone.
  if (halfWidths.y > derived && derived > 0) hx *= halfWidths.y / derived;
  return SetCentre(centre, hx, aspect_);
}

bool WorldView::SetBox(const ViewBox& box) {
  if (!box.freeAspect) return FitBox(box.centre, box.halfWidths);
  const LdPoint2 c = box.centre;
  const LdPoint2 h = box.halfWidths;
  return SetCorners({c.x - h.x, c.x + h.x, c.y - h.y, c.y + h.y});
}

bool WorldView::SetArea(std::int32_t width, std::int32_t height) {
  WorldView next = *this;
  next.width_ = std::max<std::int32_t>(width, 1);
  next.height_ = std::max<std::int32_t>(height, 1);
  const bool kept = freeAspect_ ? next.SetCorners(limits_) : next.SetCentre(centre_, halfWidth_.x, aspect_);
  if (kept) {
    *this = next;
    return true;
  }
  // The new size stays even when the view is refused; the default box can be drawn at any size
  // from one pixel up.
  width_ = next.width_;
  height_ = next.height_;
  Reset();
  return false;
}

bool WorldView::ScaleToArea(std::int32_t width, std::int32_t height) {
  WorldView next = *this;
  next.width_ = std::max<std::int32_t>(width, 1);
  next.height_ = std::max<std::int32_t>(height, 1);
  // SetCentre would recompute the y half-width; Commit alone leaves the box and the aspect as they
  // are.
  if (Commit(next)) return true;
  width_ = next.width_;
  height_ = next.height_;
  Reset();
  return false;
}

void WorldView::Reset() { SetCentre({0.0L, 0.0L}, kDefaultHalfWidth, 1.0L); }

ViewBox WorldView::ZoomedBy(long double factor) const {
  return {centre_, {halfWidth_.x * factor, halfWidth_.y * factor}, freeAspect_};
}

ViewBox WorldView::ShiftedBy(long double fx, long double fy) const {
  return {{centre_.x + 2 * fx * halfWidth_.x, centre_.y + 2 * fy * halfWidth_.y}, halfWidth_, freeAspect_};
}

ViewBox WorldView::Squared() const {
  const LdPoint2 upp = unitsPerPixel_;
  // With 0.01 units per pixel in x and 0.02 in y, t is 2.
  const long double t = freeAspect_ && upp.x <= upp.y ? upp.y / upp.x : 1.0L;
  return {centre_, {t * halfWidth_.x, halfWidth_.y}, false};
}

SavedViewNode WorldView::Saved() const {
  SavedViewNode node;
  if (freeAspect_) {
    node.v[0] = limits_.xmin;
    node.v[1] = limits_.xmax;
    node.v[2] = limits_.ymin;
    node.v[3] = limits_.ymax;
  } else {
    node.v[0] = centre_.x;
    node.v[1] = centre_.y;
    node.v[2] = halfWidth_.x;
    // Restore does not read this value: it derives the y half-width anew from the aspect and the
    // area of that moment.
    node.v[3] = halfWidth_.y;
  }
  node.freeAspect = freeAspect_;
  node.aspect = aspect_;
  return node;
}

bool WorldView::Restore(const SavedViewNode& node) {
  if (node.freeAspect) return SetCorners({node.v[0], node.v[1], node.v[2], node.v[3]});
  return SetCentre({node.v[0], node.v[1]}, node.v[2], node.aspect);
}
