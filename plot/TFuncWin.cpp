#include "plot/TFuncWin.h"

TFuncWin::TFuncWin(platform::Window* parent, const std::string& title) : TQUIWinm(parent, title) {}

TFuncWin::~TFuncWin() = default;

std::uint16_t TFuncWin::EvalConstant(std::string_view text, long double& out) {
  return TInterpreter::EvalConstant(text, out);
}

// The key is only looked at: the loop around the evaluation polls it next
// and stops too, where a taken key would stop this one value and no more.
bool TFuncWin::StopRequested() { return StopKeyWaiting(); }
