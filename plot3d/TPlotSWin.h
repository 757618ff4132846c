// A dependent 3D window: owned by another window (a 3D window through
// "Ventana dependiente", or a 2D window that shows surfaces and solids of its
// curves), it takes the surfaces its owner hands over. Its "&Cerrar" and its
// frame's close hide it and empty its document; the owner shows it again.
#pragma once

#include <string>

#include "plot3d/TPlotRWin.h"

class TPlotSWin : public TPlotRWin, public SurfaceSink {
  KV_DECLARE_COMMANDS(TPlotSWin, TPlotRWin);

 public:
  // Where "&Cerrar" goes in the menu bar.
  static constexpr int kCloseItemPosition = 8;

  TPlotSWin(platform::Window* owner, const std::string& documentPath);
  ~TPlotSWin() override;

  // An empty document, then the window hidden (not destroyed).
  void HideWindow() override;

  // A parametric surface (kind 303) from three formula texts in (t, u) over
  // the parameter box, its grid counts packed as m + 65536 n, drawn as a
  // family. The new index; -1 (nothing added) for grid counts the buffers
  // cannot hold or a full inventory.
  std::int16_t AddParametricSurface(const std::string& x, const std::string& y, const std::string& z, LdPoint2 t,
                                    LdPoint2 u, std::int32_t grid) override;
  // The parameters that record i's link codes name take its ranges: the
  // current value and the slider range of each.
  void LinkSurface(std::int16_t i) override;

 protected:
  void SetupWindow() override;
  void Destroy() override;

 private:
  void CmClose() { HideWindow(); }
};
