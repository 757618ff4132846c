#include "plot2d/TPlot2Win.h"

TPlot2Win::TPlot2Win(platform::Window* parent, const std::string& documentPath) : TPlotCWin(parent, documentPath) {}

TPlot2Win::~TPlot2Win() = default;

void TPlot2Win::SetupWindow() {
  TPlotCWin::SetupWindow();
  RestoreViewSettings();
  UpdateMenuChecks(false);
  if (!InitialPath.empty()) FileName = InitialPath;
  SetCaption(false);
}

void TPlot2Win::Destroy() {
  StoreViewSettings();
  TPlotCWin::Destroy();
}
