#include "plot/EquationControls.h"

#include "math/KindCodes.h"

std::string EquationTemplate(std::uint16_t kind) {
  // A point of the plane shares the space point's dialog.
  return "EQUA" + std::to_string(kind == kind::Point ? kind::Point3 : kind);
}
