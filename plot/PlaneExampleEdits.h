// What the inventory dialog and the equation road ask of a 2D window for
// examples only it can edit: a curve's derivative, a recursion's cobweb, the
// polynomial-point mode of an explicit curve entered through points, and an
// orbital system's dialog. The 2D curve window hands itself in
// (TPlot1Win::SetPlaneExampleEdits); without one these buttons do nothing.
#pragma once

#include <cstdint>

class PlaneExampleEdits {
 public:
  virtual ~PlaneExampleEdits() = default;
  // Appends the derivative of example i (the inventory's "derivar").
  virtual void DeriveRecord(std::int16_t i) = 0;
  // The cobweb dialog of example i (the inventory's "caja").
  virtual void CmCobweb(std::int16_t i) = 0;
  // The polynomial-point mode for the points of explicit example i.
  virtual void EnterLagrangeMode(std::int16_t i) = 0;
  // The orbital-system dialog on the first system of the inventory.
  virtual void EditOrbitalSystem() = 0;
};
