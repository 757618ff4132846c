// One integration step of a slope equation dy/dx = F(x, y) and the test of a
// trajectory point against the view: the pieces the trajectory drawing, the
// initial-value dialogs and the slope fields share.
#pragma once

#include <cstdint>

#include "math/ExprNode.h"
#include "math/Geometry.h"
#include "math/TInterpreter.h"

namespace ode {

inline constexpr int kEuler = 0;
inline constexpr int kModifiedEuler = 1;
inline constexpr int kRungeKutta = 2;

// Results of ClassifyPoint.
inline constexpr int kInside = 0;
inline constexpr int kAboveOrBelow = 1;  // x within the view, y not
inline constexpr int kBesides = 2;       // x outside the view

}  // namespace ode

// Advances p = (x, y) by one step of length h of `method` (0 Euler, 1
// modified Euler, 2 Runge-Kutta; any other value counts as Runge-Kutta)
// on the slope tree. Each evaluation sets X and Y (and Z = x + iy in
// complex mode). 0, or 1 with p unchanged when an evaluation fails or, with
// the guard on, the slope turned sharply within the step:
// (h F(P)) (h F(P + d1)) < -1.
std::uint16_t OdeStep(TInterpreter& in, ExprNode* slope, int method, LdPoint2& p, long double h, bool singularityGuard);

// 0 inside the view (edges included), 1 when only y lies outside it, 2 when x does.
int ClassifyPoint(const LdRect& view, LdPoint2 p);
