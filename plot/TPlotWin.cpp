#include "plot/TPlotWin.h"

TPlotWin::TPlotWin(platform::Window* parent, const std::string& title) : TFuncWin(parent, title) {}

TPlotWin::~TPlotWin() = default;
