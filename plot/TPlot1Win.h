// The inventory level of plot windows, the base of every concrete 2D and 3D
// window. The operations below are filled in by the concrete windows.
#pragma once

#include <cstdint>
#include <string>

#include "plot/TPlot0Win.h"

class TPlot1Win : public TPlot0Win {
 public:
  TPlot1Win(platform::Window* parent, const std::string& title);
  ~TPlot1Win() override;

  virtual void DeriveRecord() {}
  // Draws example i by its kind; non-zero when the user interrupted.
  virtual std::uint16_t DrawExample(platform::Dc& dc, std::int16_t i) { return 0; }
  virtual void AutoBox() {}
  virtual void LevelCurves() {}
  virtual void EditIntersection() {}
  virtual void EnterLagrangeMode() {}
  virtual void CloseToolDialogs() {}
  virtual void InventoryChanged() {}
  virtual void ShowAnimationFrame() {}
  virtual void SetCurrentItem(std::int16_t i) {}
  // One animation frame through a memory device context.
  virtual std::uint16_t AnimateFrame() { return 0; }
  // Recomputes the used-symbol table.
  virtual void RemoveItemSymbols() {}
  // Full redraw after an example was shown or hidden.
  virtual void ShowFlagsChanged() {}
  virtual void EditOrbitalSystem() {}
  virtual void ComputePolynomialCoefficients() {}
  virtual void RefreshSliders() {}
  virtual void ToggleCaptions() {}
  virtual void ItemHook() {}
  virtual void LinkSurface() {}
  // Moves example `from` to place `to`.
  virtual void MoveItem(std::int16_t from, std::int16_t to) {}
};
