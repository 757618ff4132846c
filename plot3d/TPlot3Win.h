// The 3D window the launcher opens for a new or an opened ".kv3" document:
// the 3D plot window with its settings kept in "kv3.ini", able to open one
// dependent 3D window that follows its parameters.
#pragma once

#include <string>

#include "plot3d/TPlotRWin.h"

class TPlotSWin;

class TPlot3Win : public TPlotRWin {
  KV_DECLARE_COMMANDS(TPlot3Win, TPlotRWin);

 public:
  TPlot3Win(platform::Window* parent, const std::string& documentPath);
  ~TPlot3Win() override;

  // Parameter slot i (0 '@', 1..26 'A'..'Z') changed: redraw here, then copy
  // the slot into the dependent window and let it redraw.
  void RedrawTraces(int letter) override;

  // "Ventana dependiente": the dependent window, made on first use with this
  // window's parameter values, shown again when it was hidden.
  void CmDependentWindow();
  TPlotSWin* DependentWindow() const;

 protected:
  void SetupWindow() override;
  void Destroy() override;

 private:
  platform::WindowRef<TPlotSWin> dependent_;
};
