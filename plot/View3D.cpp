#include "plot/View3D.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds of halving or doubling KeepObserverInRange tries before it gives up
// on the observer's own direction.
constexpr int kRangeRounds = 200;
// Axis ends reach this far beyond the box and at least this far from 0
// (double values, as the axes always used them).
constexpr long double kAxisReach = static_cast<long double>(1.3);
constexpr long double kAxisMinimum = static_cast<long double>(0.001);
// The fitted picture: 0.55 of the projected box's extent plus 0.01 each way.
constexpr long double kPictureMargin = 0.55L;
constexpr long double kPictureSlack = 0.01L;
// The reciprocal that stands in for 1 / w when w is nearly 0.
constexpr long double kFarOut = 1e16L;

bool IsFinite(LdPoint3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

LdPoint3 Scaled(LdPoint3 a, LdPoint3 s) { return {a.x * s.x, a.y * s.y, a.z * s.z}; }

long double InverseSize(long double lo, long double hi) {
  const long double d = hi - lo;
  return std::fabs(d) < View3D::kTiny ? 1.0L / View3D::kTiny : 1.0L / d;
}

}  // namespace

View3D::View3D() { ComputeViewAngles(); }

// ------------------------------------------------------------ observer and box

long double View3D::HorizontalDistanceOf(LdPoint3 p) const {
  LdPoint3 d = Minus(p, target_);
  if (cubicBox_) d = Scaled(d, boxScale_);
  return std::sqrt(d.x * d.x + d.y * d.y);
}

bool View3D::SetObserver(LdPoint3 p) {
  if (!IsFinite(p)) return false;
  const long double h = HorizontalDistanceOf(p);
  if (!(h >= kTiny) || !std::isfinite(h)) return false;
  observer_ = p;
  ComputeViewAngles();
  return true;
}

bool View3D::SetBox(LdPoint3 min, LdPoint3 max) {
  if (!IsFinite(min) || !IsFinite(max)) return false;
  boxMin_ = min;
  boxMax_ = max;
  LdPoint3::Average(target_, min, max);
  boxTolerance_ = kSizeToleranceFactor * (std::fabs(max.x - min.x) + std::fabs(max.y - min.y));
  boxScale_ = {InverseSize(min.x, max.x), InverseSize(min.y, max.y), InverseSize(min.z, max.z)};
  // The box moved under the observer: it keeps its usual offset instead.
  if (!(HorizontalDistanceOf(observer_) >= kTiny)) observer_ = Plus(target_, kDefaultObserver);
  ComputeViewAngles();
  return true;
}

long double View3D::BoxTaxicabSize() const { return LdPoint3::TaxicabDistance(boxMin_, boxMax_); }

void View3D::KeepObserverInRange() {
  LdPoint3 p = observer_;
  // Both scalings are about the world's origin, not about the target.
  for (int k = 0; k < kRangeRounds && IsTooFar(p); ++k) p = Times(p, 0.5L);
  for (int k = 0; k < kRangeRounds && IsInBoxXY(p); ++k) p = Times(p, 2.0L);
  if (IsTooFar(p) || IsInBoxXY(p) || !IsFinite(p) || !(HorizontalDistanceOf(p) >= kTiny)) {
    LdPoint3 offset = kDefaultObserver;
    const long double size = BoxTaxicabSize();
    if (size > kTiny) offset.SetLength(2.0L * size);
    p = Plus(target_, offset);
  }
  observer_ = p;
  ComputeViewAngles();
}

// ------------------------------------------------------------ moving the observer

namespace {

// Share of the remaining angle each vertical turn takes, and the step across
// the horizon (k times a right angle).
constexpr long double kVerticalShare = 0.025L;
constexpr long double kRightAngle = 1.5707963267948966L;
constexpr long double kInfinityFactor = 1000.0L;
constexpr long double kIsometricFactor = 8000.0L;

}  // namespace

bool View3D::MoveNearer() {
  LdPoint3 p;
  LdPoint3::Average(p, observer_, target_);
  // The observer may not stand above or below the box.
  if (IsInBoxXY(p)) return false;
  return SetObserver(p);
}

void View3D::MoveFarther() {
  const LdPoint3 p = Plus(observer_, Minus(observer_, target_));
  if (IsFinite(p)) observer_ = p;
  KeepObserverInRange();
}

bool View3D::MoveToInfinity() {
  LdPoint3 d = Minus(observer_, target_);
  d.SetLength(kInfinityFactor * BoxTaxicabSize());
  return SetObserver(Plus(target_, d));
}

bool View3D::MoveIsometric() {
  const long double s = kIsometricFactor * BoxTaxicabSize();
  return SetObserver({s, s, s});
}

bool View3D::RotateHorizontal(bool right) {
  const bool aboutOrigin = Is(Flag::RotationMode);
  const LdPoint3 v = aboutOrigin ? observer_ : Minus(observer_, target_);
  const long double s = right ? std::sin(stepAngle_) : -std::sin(stepAngle_);
  const long double c = std::cos(stepAngle_);
  const LdPoint3 w{v.x * c - v.y * s, v.y * c + v.x * s, v.z};
  return SetObserver(aboutOrigin ? w : Plus(w, target_));
}

bool View3D::RotateVertical(bool up) {
  const bool aboutOrigin = Is(Flag::RotationMode);
  LdPoint3 v = aboutOrigin ? observer_ : Minus(observer_, target_);
  const long double h = std::sqrt(v.x * v.x + v.y * v.y);
  if (h < kTiny) return false;
  const long double a = std::atan(v.z / h);
  long double b = 0;
  if (up)
    b = a > 0 ? a + kVerticalShare * (kRightAngle - a) : a + kVerticalShare * kRightAngle;
  else
    b = a < 0 ? a - kVerticalShare * (kRightAngle + a) : a - kVerticalShare * kRightAngle;
  v.z = h * std::tan(b);
  return SetObserver(aboutOrigin ? v : Plus(v, target_));
}

// ------------------------------------------------------------ derived quantities

void View3D::ComputeViewAngles() {
  LdPoint3 d = Minus(observer_, target_);
  if (cubicBox_) d = Scaled(d, boxScale_);
  viewVector_ = d;
  horizDistSq_ = d.x * d.x + d.y * d.y;
  const long double distSq = horizDistSq_ + d.z * d.z;
  horizDist_ = std::sqrt(horizDistSq_);
  // The operations keep the observer off the vertical through the target;
  // an absurd box scale can still shrink the distance to nothing in box
  // units, and then the divisions stay finite.
  const long double h = std::max(horizDist_, kTiny);
  distSqOverHoriz_ = distSq / h;
  viewDist_ = std::sqrt(distSq);
  distOverHoriz_ = viewDist_ / h;
  invDistProduct_ = 1.0L / (h * std::max(viewDist_, kTiny));
  rightVector_ = {-d.y / h, d.x / h, 0.0L};
  boxObserver_ = NormalizeToBox(observer_);
}

// ------------------------------------------------------------ projection

LdPoint3 View3D::NormalizeToBox(LdPoint3 p) const { return Scaled(Minus(p, target_), boxScale_); }

LdPoint2 View3D::Project(LdPoint3 p) const {
  LdPoint3 eye = observer_;
  if (cubicBox_) {
    p = NormalizeToBox(p);
    eye = boxObserver_;
  }
  const LdPoint3 a = Minus(eye, p);
  const LdPoint3& d = viewVector_;
  const long double w = LdPoint3::Dot(a, d);
  // A point level with the observer would divide by zero: it lands far out.
  const long double k = std::fabs(w) >= kTiny ? 1.0L / w : kFarOut;
  return {k * distSqOverHoriz_ * (d.y * a.x - d.x * a.y),
          k * distOverHoriz_ * (d.x * (d.z * a.x - d.x * a.z) + d.y * (d.z * a.y - d.y * a.z))};
}

LdPoint3 View3D::PlaneOffsetPoint(long double s, long double t) const {
  const LdPoint3& d = viewVector_;
  const long double D = viewDist_;
  LdPoint3 offset =
      Times({D * s * -d.y - d.z * t * d.x, D * s * d.x - d.z * t * d.y, horizDistSq_ * t}, invDistProduct_);
  // With the cube mapping the offset is in box units: back to the world's.
  if (cubicBox_) offset = {offset.x / boxScale_.x, offset.y / boxScale_.y, offset.z / boxScale_.z};
  return Plus(target_, offset);
}

bool View3D::IsInBox(LdPoint3 p) const {
  return boxMin_.x <= p.x && p.x <= boxMax_.x && boxMin_.y <= p.y && p.y <= boxMax_.y && boxMin_.z <= p.z &&
         p.z <= boxMax_.z;
}

bool View3D::IsInBoxXY(LdPoint3 p) const {
  return boxMin_.x <= p.x && p.x <= boxMax_.x && boxMin_.y <= p.y && p.y <= boxMax_.y;
}

bool View3D::IsTooFar(LdPoint3 p) const {
  return LdPoint3::TaxicabDistance(p, target_) > kFarFactor * BoxTaxicabSize();
}

LdPoint3 View3D::SightPoint(LdPoint3 p) const {
  LdPoint3 toEye = Minus(observer_, p);
  const long double offset = parametricPresent_ ? 10.0L * boxTolerance_ : boxTolerance_;
  return toEye.SetLength(offset) ? Plus(p, toEye) : p;
}

ViewBox View3D::FitPicture(bool withAxes) const {
  LdPoint3 lo = boxMin_;
  LdPoint3 hi = boxMax_;
  if (withAxes) {
    LdPoint3::IncludeInBox(lo, axisHigh_, hi);
    LdPoint3::IncludeInBox(lo, axisLow_, hi);
  }
  LdPoint2 least{BigValue, BigValue};
  LdPoint2 most{-BigValue, -BigValue};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        const LdPoint3 corner{hi.x * (1 - i) + lo.x * i, hi.y * (1 - j) + lo.y * j, hi.z * (1 - k) + lo.z * k};
        const LdPoint2 p = Project(corner);
        least = {std::min(least.x, p.x), std::min(least.y, p.y)};
        most = {std::max(most.x, p.x), std::max(most.y, p.y)};
      }
  ViewBox box;
  LdPoint2::Midpoint(box.centre, least, most);
  box.halfWidths = {kPictureMargin * (most.x + kPictureSlack - least.x),
                    kPictureMargin * (most.y + kPictureSlack - least.y)};
  return box;
}

// ------------------------------------------------------------ axes

void View3D::ComputeAxisLengths() {
  if (fixedAxisLength_) return;
  axisHigh_ = Times(boxMax_, kAxisReach);
  axisLow_ = Times(boxMin_, kAxisReach);
  for (long double* v : {&axisHigh_.x, &axisHigh_.y, &axisHigh_.z})
    if (*v < kAxisMinimum) *v = 1.0L;
  for (long double* v : {&axisLow_.x, &axisLow_.y, &axisLow_.z})
    if (*v > kAxisMinimum) *v = -1.0L;
}

bool View3D::SetAxisEnds(LdPoint3 low, LdPoint3 high) {
  if (!IsFinite(low) || !IsFinite(high)) return false;
  axisLow_ = low;
  axisHigh_ = high;
  return true;
}

bool View3D::SetBoxScreenWidth(std::int32_t w) {
  if (w < 0 || w > INT16_MAX) return false;
  boxScreenWidth_ = static_cast<std::int16_t>(w);
  return true;
}

bool View3D::SetBoxPrinterWidth(std::int32_t w) {
  if (w < 1 || w > INT16_MAX) return false;
  boxPrinterWidth_ = static_cast<std::int16_t>(w);
  return true;
}

// ------------------------------------------------------------ settings

bool View3D::SetStepAngle(long double radians) {
  if (!std::isfinite(radians)) return false;
  stepAngle_ = radians;
  return true;
}

bool View3D::SetSpinFrames(std::int32_t n) {
  if (n < kMinSpinFrames || n > kMaxSpinFrames) return false;
  spinFrames_ = static_cast<std::int16_t>(n);
  return true;
}

bool View3D::SetSpinDelay(std::int32_t units) {
  if (units < 0) return false;
  spinDelay_ = units;
  return true;
}

bool View3D::SetSightChecks(std::int32_t n) {
  if (n < 1) return false;
  sightChecks_ = n;
  sightStep_ = 1.0L / static_cast<long double>(n);
  return true;
}

bool View3D::SetLabelHalfHeight(long double h) {
  if (!(h > 0.0L) || !std::isfinite(h)) return false;
  labelHalfHeight_ = h;
  return true;
}

void View3D::SetCubicBox(bool on) {
  cubicBox_ = on;
  ComputeViewAngles();
}
