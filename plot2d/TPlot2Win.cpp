#include "plot2d/TPlot2Win.h"

#include "plot2d/TPlotDWin.h"

TPlot2Win::TPlot2Win(platform::Window* parent, const std::string& documentPath) : TPlotEWin(parent, documentPath) {}

TPlot2Win::~TPlot2Win() = default;

void TPlot2Win::SetupWindow() {
  TPlotEWin::SetupWindow();
  const std::uint16_t code = OpenInitialDocument();
  if (code != 0) {
    // Nothing opened (none handed over, or it failed): start clean with the
    // stored view; a document brings its own view and placement.
    ClearDocument();
    RestoreViewSettings();
    ClampStartMouseMode(*this);
    MoveWindow(Placement.x, Placement.y, Placement.width, Placement.height);
  }
  SetupView();
  UpdateMenuChecks(true);
  SetCaption(false);
  Raise();
  // A handed-over document that could not be read is said so, after the
  // clean window stands.
  if (code != 0 && !InitialPath.empty()) MessageById(code);
}

void TPlot2Win::Destroy() {
  StoreViewSettings();
  TPlotEWin::Destroy();
}
