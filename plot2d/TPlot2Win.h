// The ordinary 2D window the launcher opens for a new or an opened ".kv2"
// document: the 2D curve window with its view settings kept in "kv2.ini",
// able to open a dependent window.
#pragma once

#include <string>

#include "plot2d/TPlotEWin.h"

class TPlot2Win : public TPlotEWin {
 public:
  TPlot2Win(platform::Window* parent, const std::string& documentPath);
  ~TPlot2Win() override;

 protected:
  void SetupWindow() override;
  void Destroy() override;
};
