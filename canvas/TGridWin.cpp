#include "canvas/TGridWin.h"

TGridWin::TGridWin(platform::Window* parent, const std::string& title) : TQUIWing(parent, title) {}

TGridWin::~TGridWin() = default;

void TGridWin::SetupView() {
  TQUIWing::SetupView();
  // The open view dialog shows the new view once the view commands are built.
}
