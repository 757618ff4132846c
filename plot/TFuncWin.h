// The interpreter level of plot windows: every plot window owns a complete
// expression interpreter, and the numbers typed into its dialogs are whole
// expressions evaluated by it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "canvas/TQUIWinm.h"
#include "math/TInterpreter.h"

class TFuncWin : public TQUIWinm, public TInterpreter {
 public:
  TFuncWin(platform::Window* parent, const std::string& title);
  ~TFuncWin() override;

  // Marks the document modified.
  virtual void SetModified() { Document().SetModified(true); }

  // Evaluates the text as an expression: 0, or the compiler's or the
  // evaluator's error code.
  std::uint16_t EvalConstant(std::string_view text, long double& out) override;

  // A long evaluation looks at the window's keys: a waiting 'S' stops it
  // (and is left for the poll of the loop around it).
  bool StopRequested() override;
};
