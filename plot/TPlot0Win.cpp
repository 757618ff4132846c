#include "plot/TPlot0Win.h"

TPlot0Win::TPlot0Win(platform::Window* parent, const std::string& title) : TPlotWin(parent, title) {}

TPlot0Win::~TPlot0Win() = default;
