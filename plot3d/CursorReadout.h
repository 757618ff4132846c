// What the level-curve window reads out at its cursor on a surface
// z = f(x, y): the point with its height, the gradient (fx, fy) there, and
// the derivative along the direction of angle theta. Setting the point or
// the angle keeps the direction and the derivative in step.
#pragma once

#include <cmath>

#include "math/Geometry.h"

class CursorReadout {
 public:
  static constexpr long double kDefaultAngle = 2.0L;

  LdPoint3 Point() const { return point_; }
  LdPoint2 Gradient() const { return gradient_; }
  long double Angle() const { return angle_; }
  LdPoint2 Direction() const { return direction_; }
  long double Derivative() const { return derivative_; }

  // The cursor at (x, y) on the surface at height z, with the gradient
  // there ((0, 0) where it cannot be had).
  void SetPoint(LdPoint3 point, LdPoint2 gradient) {
    point_ = point;
    gradient_ = gradient;
    derivative_ = LdPoint2::Dot(gradient_, direction_);
  }
  // The direction (cos theta, sin theta).
  void SetAngle(long double theta) {
    angle_ = theta;
    direction_ = {std::cos(theta), std::sin(theta)};
    derivative_ = LdPoint2::Dot(gradient_, direction_);
  }

 private:
  LdPoint3 point_{};
  LdPoint2 gradient_{};
  long double angle_ = kDefaultAngle;
  LdPoint2 direction_{std::cos(kDefaultAngle), std::sin(kDefaultAngle)};
  long double derivative_ = 0.0L;
};
