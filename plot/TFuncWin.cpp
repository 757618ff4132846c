#include "plot/TFuncWin.h"

TFuncWin::TFuncWin(platform::Window* parent, const std::string& title) : TQUIWinm(parent, title) {}

TFuncWin::~TFuncWin() = default;

std::uint16_t TFuncWin::EvalConstant(std::string_view text, long double& out) {
  return TInterpreter::EvalConstant(text, out);
}

bool TFuncWin::StopRequested() { return KeyPressed() == 'S'; }
