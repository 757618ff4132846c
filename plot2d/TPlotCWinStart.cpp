// A 2D window set up clean: an empty document, the stored view and
// placement, and a mouse mode the window can start in.
#include "plot2d/TPlotCWin.h"

namespace {
constexpr MouseMode kFirstStartMode = MouseMode::Zoom;
constexpr MouseMode kLastStartMode = MouseMode::PolynomialEdit;
}  // namespace

void ClampStartMouseMode(TPlotCWin& window) {
  if (window.Mode() < kFirstStartMode || window.Mode() > kLastStartMode) window.StoreMode(MouseMode::Coordinates);
}

void TPlotCWin::StartClean() {
  ClearDocument();
  RestoreViewSettings();
  ClampStartMouseMode(*this);
  MoveWindow(Placement().x, Placement().y, Placement().width, Placement().height);
}
