// What the inventory dialog asks of a 3D window for examples only it can
// edit: an example's box, a surface's level curves and the traced branches
// of an intersection curve. The 3D window hands itself in
// (TPlot1Win::SetSpaceExampleEdits); without one these buttons do nothing.
#pragma once

#include <cstdint>

class SpaceExampleEdits {
 public:
  virtual ~SpaceExampleEdits() = default;
  // The box dialog of example i (the inventory's "caja").
  virtual void AutoBox(std::int16_t i) = 0;
  // The level curves of example i (the inventory's "niveles").
  virtual void CmLevels(std::int16_t i) = 0;
  // The traced branches of intersection curve i (the inventory's "editar").
  virtual void EditIntersection(std::int16_t i) = 0;
};
