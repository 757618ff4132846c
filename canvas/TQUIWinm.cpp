#include "canvas/TQUIWinm.h"

TQUIWinm::TQUIWinm(platform::Window* parent, const std::string& title) : TQUIWint(parent, title) {}

TQUIWinm::~TQUIWinm() = default;

void TQUIWinm::UpdateMenuChecks(bool redraw) {
  CheckMenuItem(kCmMaxResolution, MaxResolution);
  TQUIWint::UpdateMenuChecks(redraw);
}

void TQUIWinm::Destroy() { TQUIWint::Destroy(); }
