// The application object: the platform's application with the launcher as
// its main window.
#pragma once

#include "platform/Application.h"
#include "platform/Window.h"

class TPlotFrame;

class TPlot : public platform::Application {
 public:
  static constexpr char kTitle[] = "Kurvato";

  TPlot(int& argc, char** argv) : platform::Application(argc, argv) {}
  ~TPlot();

  // Creates the launcher (no parent, title "Kurvato") and makes it the main
  // window.
  void InitMainWindow();
  TPlotFrame* Frame() const { return frame_.Get(); }

 private:
  platform::WindowRef<TPlotFrame> frame_;
};
