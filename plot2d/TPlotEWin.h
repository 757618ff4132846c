// A 2D window that can own one dependent window: "&Ventana dependiente ..."
// opens it, and every parameter the owner's sliders change is passed on to
// it, so curves using the same parameters move in both windows together.
#pragma once

#include <string>

#include "plot2d/TPlotCWin.h"

class TPlotDWin;

inline constexpr int kCmDependentWindow = 874;

class TPlotEWin : public TPlotCWin {
  KV_DECLARE_COMMANDS(TPlotEWin, TPlotCWin);

 public:
  TPlotEWin(platform::Window* parent, const std::string& documentPath);
  ~TPlotEWin() override;

  // Parameter slot i (0 '@', 1..26 'A'..'Z') changed: redraw here, then
  // copy the slot into the dependent window and let it redraw.
  void RedrawTraces(int letter) override;

  // The open dependent window, null when there is none. The dependent clears
  // it when it goes (through its OwnerLink).
  TPlotDWin* DependentWindow() const { return dependent_; }

  void CmDependentWindow();

 protected:
  void Destroy() override;

 private:
  TPlotDWin* dependent_ = nullptr;
};
