#include "shell/TPlot.h"

#include "shell/TPlotFrame.h"

TPlot::~TPlot() {
  // The loop ends as the launcher is destroyed, before its deferred delete.
  delete frame_.Get();
}

void TPlot::InitMainWindow() {
  auto* frame = new TPlotFrame(kTitle);
  frame_ = frame;
  SetMainWindow(frame);
}
