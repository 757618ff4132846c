// The behaviour rows of each family of kinds, for plot/kinds/KindBehaviour.cpp
// to put together, and the words the family files share.
#pragma once

#include <span>
#include <string>
#include <string_view>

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

// A string of the string table.
std::string Word(int id);
// A number as descriptions show it.
std::string Number(long double v);
// "open a middle b close", a and b as ranges show them.
std::string NumberPair(long double a, long double b, std::string_view open, std::string_view middle,
                       std::string_view close);

}  // namespace kind::behaviour
