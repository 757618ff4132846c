// The behaviour rows of each family of kinds, for plot/kinds/KindBehaviour.cpp
// to put together, and the words the family files share.
#pragma once

#include <span>
#include "math/KindCodes.h"
#include "plot/kinds/KindBehaviour.h"

namespace kind::behaviour {

std::span<const KindBehaviour> Explicit2D();
std::span<const KindBehaviour> Parametric2D();
std::span<const KindBehaviour> Ode2D();
std::span<const KindBehaviour> Recursion2D();
std::span<const KindBehaviour> PointsLines2D();
std::span<const KindBehaviour> Surfaces3D();
std::span<const KindBehaviour> SpaceCurves3D();

}  // namespace kind::behaviour
