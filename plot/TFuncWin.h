// The interpreter level of plot windows: every plot window owns a complete
// expression interpreter, and the numbers typed into its dialogs are whole
// expressions evaluated by it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "canvas/TQUIWinm.h"
#include "math/TInterpreter.h"

class TFuncWin;

// The interpreter of one plot window: its key poll and its constant
// evaluation are the window's (TFuncWin::StopRequested, EvalConstant), so a
// window class that overrides them is heard by every evaluation. It is a
// member of its window, made and destroyed with it, and uses the window only
// through those two calls.
class WindowInterpreter final : public TInterpreter {
 public:
  explicit WindowInterpreter(TFuncWin& window) : window_(window) {}

  std::uint16_t EvalConstant(std::string_view text, long double& out) override;
  bool StopRequested() override;

 private:
  TFuncWin& window_;
};

class TFuncWin : public TQUIWinm {
 public:
  TFuncWin(platform::Window* parent, const std::string& title);
  ~TFuncWin() override;

  // The window's interpreter: its variables, user functions, complex mode
  // and the current tree, and the compiler and evaluator working on them.
  TInterpreter& Interp() { return interp_; }
  const TInterpreter& Interp() const { return interp_; }

  // Marks the document modified.
  virtual void SetModified() { Document().SetModified(true); }

  // Evaluates the text as an expression in the window's interpreter: 0, or
  // the compiler's or the evaluator's error code.
  std::uint16_t EvalConstant(std::string_view text, long double& out) override;

  // A long evaluation looks at the window's keys: a waiting 'S' stops it
  // (and is left for the poll of the loop around it). Virtual as a test
  // seam: no window class overrides it; tests and fuzz targets stand in a
  // stop or a slow clock here.
  virtual bool StopRequested();

 private:
  WindowInterpreter interp_{*this};
};
