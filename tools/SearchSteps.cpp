/*
 * Looks for a zero of a curve in one variable by bisecting the steps of [a, b] one after another.
 * ScanSteps gets each step's ends from StepAt and stops at the first accepted zero or after one
 * full turn. The caller keeps stepIndex between calls, which is what lets a repeated search go on
 * to the next zero.
 */
#include "tools/SearchSteps.h"

#include <cmath>

#include "math/TInterpreter.h"

#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "plot/TPlot1Win.h"

std::string search::FailureText(int code) { return platform::LoadString(code > kFound ? kTooManyText : kNotFoundText); }

void search::FillAlphabet(platform::Dialog& dialog, int id) {
  dialog.ComboClear(id);
  for (char c = 'A'; c <= 'Z'; ++c) dialog.ComboAdd(id, std::string(1, c));
  dialog.ComboSetSelIndex(id, 0);
}

void search::StoreInParameter(TPlot1Win& w, int slot, long double value) {
  constexpr int kLastLetter = 26;
  if (slot < 1 || slot > kLastLetter) return;
  w.Interp().SetVariable(slot, value);
  w.RefreshSliders();
}

search::StepEnds search::StepAt(long double a, long double b, long double h, std::int16_t index) {
  const bool last = index + 1 >= kSteps;
  return {a + h * index, last ? b : a + h * (index + 1), last};
}

search::ScanResult search::ScanSteps(TInterpreter& w, ExprNode* curve, ExprNode* slope, int slot, long double a,
                                     long double b, std::int16_t& stepIndex, long double& at,
                                     const std::function<bool(long double)>& acceptCrossing, long double touchLimit) {
  ScanResult result;
  const long double h = (b - a) * kStepFactor;
  if (stepIndex < 0 || stepIndex >= kSteps) stepIndex = 0;
  for (int steps = 0; steps < kSteps && !result.found; ++steps) {
    const StepEnds step = StepAt(a, b, h, stepIndex);
    const std::int16_t rc = w.BisectStep(curve, slot, step.left, step.right, step.last, at);
    if (rc < 0) {
      // Such a step is only counted: neither acceptCrossing nor the slope is tried on it.
      ++result.touches;
    } else if (rc == TInterpreter::BisectFound) {
      result.found = acceptCrossing(at);
    } else if (w.Bisect(slope, slot, step.left, step.right, at) == TInterpreter::BisectFound) {
      // A zero where the curve only touches 0.
      long double v = 0.0L;
      result.found = w.EvalAt(curve, slot, at, v) && std::fabs(v) < touchLimit;
    }
    // Advances after a hit too, or the next call would bisect the same step and find the same zero
    // again.
    stepIndex = NextStep(stepIndex);
  }
  return result;
}
