#include "plot/TFuncWin.h"

std::uint16_t WindowInterpreter::EvalConstant(std::string_view text, long double& out) {
  return window_.EvalConstant(text, out);
}

bool WindowInterpreter::StopRequested() { return window_.StopRequested(); }

TFuncWin::TFuncWin(platform::Window* parent, const std::string& title) : TQUIWinm(parent, title) {}

TFuncWin::~TFuncWin() = default;

// The interpreter's own evaluation, called by name: its virtual one comes
// back here.
std::uint16_t TFuncWin::EvalConstant(std::string_view text, long double& out) {
  return interp_.TInterpreter::EvalConstant(text, out);
}

// The key is only looked at: the loop around the evaluation polls it next
// and stops too, where a taken key would stop this one value and no more.
// The loops that run many cheap evaluations between their own polls (a
// grid, a seed search) ask here as well, so that a window's stop reaches
// them as the evaluator's does.
bool TFuncWin::StopRequested() { return StopKeyWaiting(); }
