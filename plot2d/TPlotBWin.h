// The thin level between the calculus window and the 2D curve window.
#pragma once

#include <string>

#include "tools/TPlotAWin.h"

class TPlotBWin : public TPlotAWin {
 public:
  TPlotBWin(platform::Window* parent, const std::string& documentPath);
  ~TPlotBWin() override;
};
