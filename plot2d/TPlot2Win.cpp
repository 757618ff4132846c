#include "plot2d/TPlot2Win.h"

TPlot2Win::TPlot2Win(platform::Window* parent, const std::string& documentPath) : TPlotEWin(parent, documentPath) {}

TPlot2Win::~TPlot2Win() = default;

void TPlot2Win::SetupWindow() {
  TPlotEWin::SetupWindow();
  // A document brings its own view and placement; without one the stored
  // view holds.
  OpenHandedOverDocument();
}

void TPlot2Win::Destroy() {
  StoreViewSettings();
  TPlotEWin::Destroy();
}
