// The rows of each family of kinds, for math/KindTable.cpp to put together.
// A family file fills each row's properties by name, starting from Row().
#pragma once

#include <span>

#include "math/KindCodes.h"
#include "math/KindTable.h"
#include "math/ExmpRec.h"

namespace kind::rows {

constexpr KindRow Row(std::uint16_t code, Family family, Domain domain, Shape shape) {
  KindRow r;
  r.code = code;
  r.stored = true;
  r.family = family;
  r.domain = domain;
  r.shape = shape;
  return r;
}

// The tree plus this negates it in a seed field.
inline constexpr std::int8_t kNegated = 8;

std::span<const KindRow> Explicit2D();
std::span<const KindRow> Polar2D();
std::span<const KindRow> Parametric2D();
std::span<const KindRow> Implicit2D();
std::span<const KindRow> Ode2D();
std::span<const KindRow> Recursion2D();
std::span<const KindRow> PointsLines2D();
std::span<const KindRow> Surfaces3D();
std::span<const KindRow> SpaceCurves3D();
std::span<const KindRow> Fields3D();
std::span<const KindRow> Mappings();

}  // namespace kind::rows
