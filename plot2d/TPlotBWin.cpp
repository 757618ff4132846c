/*
 * Passes its constructor arguments on and adds no behaviour here.
 */
#include "plot2d/TPlotBWin.h"

TPlotBWin::TPlotBWin(platform::Window* parent, const std::string& documentPath) : TPlotAWin(parent, documentPath) {}

TPlotBWin::~TPlotBWin() = default;
