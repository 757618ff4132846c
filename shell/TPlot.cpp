#include "shell/TPlot.h"

#include "shell/TPlotFrame.h"

TPlot::~TPlot() {
  // The loop ends as the launcher is destroyed, before its deferred delete.
  if (frame_ != nullptr && platform::Window::IsLive(frame_)) delete frame_;
}

void TPlot::InitMainWindow() {
  frame_ = new TPlotFrame(kTitle);
  SetMainWindow(frame_);
}
