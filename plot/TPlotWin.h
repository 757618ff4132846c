// The first plot-window level that knows plotted examples. The operations
// below are the hooks the concrete 2D and 3D windows fill in; every caller
// goes through them.
#pragma once

#include <cstdint>
#include <string>

#include "math/Geometry.h"
#include "plot/TFuncWin.h"

class TPlotWin : public TFuncWin {
 public:
  TPlotWin(platform::Window* parent, const std::string& title);
  ~TPlotWin() override;

  // ---- operations the derived windows fill in
  virtual void RefreshToolDialogs(bool flag) {}
  // Whether example i is listed by the inventory command.
  virtual bool IsDerived(std::int16_t i) { return true; }
  // Draws the whole picture; non-zero when the user interrupted.
  virtual std::uint16_t DrawAll(platform::Dc& dc) { return 0; }
  // The paint cycle proper.
  virtual void BlitBackBuffer(platform::Dc& dc) {}
  virtual void PaintBuffered(platform::Dc& dc) {}
  // Occlusion tests of the 3D windows: whether example i hides point p.
  virtual bool IsHiddenByCylindrical(std::int16_t i, LdPoint3 p) { return false; }
  virtual bool IsHiddenByImplicit(std::int16_t i, LdPoint3 p) { return false; }
  virtual bool IsHiddenByParametric(std::int16_t i, LdPoint3 p) { return false; }
  virtual bool IsHiddenByPlane(std::int16_t i, LdPoint3 p) { return false; }
  virtual bool IsHiddenByExplicit(std::int16_t i, LdPoint3 p) { return false; }
  // Trace hooks of linked windows.
  virtual void LinkedPointHook() {}
  virtual std::uint16_t AnimateTraceLinked() { return 0; }
  virtual void RepaintLinked() {}
  virtual void RefreshIvpDialogs() {}
  // Recomputes the examples derived from example i (-1: all).
  virtual void RecomputeDependents(std::int16_t i) {}
  virtual void RecomputeRecord() {}
  // Draws the overlays; non-zero when the user interrupted.
  virtual std::uint16_t DrawOverlays(platform::Dc& dc) { return 0; }
  // Marker hooks of the mapping windows.
  virtual void BeforeKindRepaint(std::int16_t kind) {}
  virtual void AfterKindRepaint(std::int16_t kind) {}
  virtual void SyncMarkers() {}
  // Draws example i's own picture before its traces; non-zero to stop.
  virtual std::uint16_t DrawPointRecord(platform::Dc& dc, std::int16_t i) { return 0; }
  virtual void Rescale() {}
  virtual void PointAdded() {}
  // Redraws after the parameter `letter` changed.
  virtual void RedrawTraces(int letter) {}
  virtual std::uint16_t DrawFromStart(platform::Dc& dc, std::int16_t i) { return 0; }
  virtual void ResizeInventory(std::int32_t newSize) {}
  virtual void RecomputeAll() {}
  virtual void AddMarker() {}
  virtual void ClearFreehandAndRedraw() {}

  bool CanMakeEmf() override { return true; }
};
