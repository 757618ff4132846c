/*
 * Connects a plot window to the Integrator, which does the numeric work. Each call builds a fresh
 * engine on the window's interpreter and key polling, takes its intervals and counts from the
 * window's settings or from the caller, and hands back an IntegrationOutcome. Runs that go through
 * WithPrompt also show the stop prompt and restore the variables; RiemannSums and SimpsonIntegral
 * called directly do neither here. Record indices are checked before the prompt appears.
 */
#include "tools/Integrate.h"

#include "plot/TPlotWin.h"

namespace integrate {
namespace {

constexpr int kPromptStop = 1;  // "presione S para salir"

// A long run: the keyboard goes to the window and the title shows how to
// stop; the document's title comes back afterwards. The variables the run
// sets are put back too.
template <class Run>
IntegrationOutcome WithPrompt(TPlotWin& w, Run run) {
  w.SetFocus();
  w.ShowAnimationPrompt(kPromptStop);
  w.Interp().SaveVariables();
  // A stop key or an error comes back inside the outcome, so the variables and the title are put
  // back in those cases too.
  const IntegrationOutcome outcome = run(EngineOf(w));
  w.Interp().RestoreVariables();
  w.SetCaption(false);
  return outcome;
}

// The outcome for an invalid record index: callers get an ordinary error code, and no prompt was
// shown.
IntegrationOutcome NoRecord() {
  IntegrationOutcome outcome;
  outcome.error = Integrator::kNoIntegrand;
  return outcome;
}

}  // namespace

// The order is the priority: an error hides a stop key, and a stop key hides skipped samples. With
// no error, a key pressed and 3 samples skipped the code is kStopKey; without the key it is 17.
std::uint16_t OutcomeCode(const IntegrationOutcome& o) {
  constexpr std::uint16_t kCodeOutOfRange = 17;  // "fuera de límites"
  if (o.error != 0) return o.error;
  if (o.key != 0) return IntegrationOutcome::kStopKey;
  if (o.skipped != 0) return kCodeOutOfRange;
  return 0;
}

// The key callback holds w by reference, so an engine must not be used after its window is gone.
Integrator EngineOf(TPlotWin& w) {
  return Integrator(w.Interp(), [&w] { return w.KeyPressed(); });
}

IntegrationOutcome RiemannSums(TPlotWin& w, ExprNode* tree, int slot) {
  IntegrationSettings& s = w.Tools().Integration();
  const IntegrationOutcome outcome = EngineOf(w).RiemannSums(tree, slot, s.riemannInterval, s.riemannCount, s.sums);
  // The skipped count is stored beside the sums it belongs to. ArcLength writes the same two
  // fields, so a later run of either kind replaces what the earlier one left.
  s.sumsSkipped = outcome.skipped;
  return outcome;
}

IntegrationOutcome RiemannSumsWithPrompt(TPlotWin& w, ExprNode* tree, int slot) {
  // The engine WithPrompt offers is ignored because RiemannSums builds its own; the wrapper is
  // used for the prompt and for restoring the variables.
  return WithPrompt(w, [&](Integrator) { return RiemannSums(w, tree, slot); });
}

IntegrationOutcome ArcLength(TPlotWin& w, std::int16_t i) {
  if (!w.IsValidIndex(i)) return NoRecord();
  IntegrationSettings& s = w.Tools().Integration();
  const IntegrationOutcome outcome = WithPrompt(w, [&](Integrator engine) {
    // Arc length shares the Riemann interval and count, so changing those settings changes both.
    return engine.ArcLength(w.Example(i), w.Space().Dimension(), s.riemannInterval, s.riemannCount, s.sums);
  });
  s.sumsSkipped = outcome.skipped;
  return outcome;
}

IntegrationOutcome SimpsonIntegral(TPlotWin& w, ExprNode* tree, int slot, std::int32_t n, long double from,
                                   long double to, long double& result) {
  return EngineOf(w).SimpsonIntegral(tree, slot, n, from, to, result);
}

IntegrationOutcome IntegrateOverParameter(TPlotWin& w, ExprNode* tree, int innerSlot, int outerSlot,
                                          std::int32_t innerN, std::int32_t outerN, LdPoint2 inner, LdPoint2 outer,
                                          long double& result) {
  return WithPrompt(w, [&](Integrator engine) {
    return engine.IntegrateOverParameter(tree, innerSlot, outerSlot, innerN, outerN, inner, outer, result);
  });
}

IntegrationOutcome LineIntegral(TPlotWin& w, std::int16_t field, std::int16_t curve, long double& result) {
  // Cleared before the index check, so a refused call leaves 0 and not the caller's earlier value;
  // the outcome's error tells it from a true 0.
  result = 0.0L;
  if (!w.IsValidIndex(field) || !w.IsValidIndex(curve)) return NoRecord();
  const IntegrationSettings& s = w.Tools().Integration();
  return WithPrompt(w, [&](Integrator engine) {
    return engine.LineIntegral(w.Example(field), w.Example(curve), w.Space().Dimension(), s.lineInterval, s.lineCount, result);
  });
}

IntegrationOutcome FluxIntegral(TPlotWin& w, std::int16_t field, std::int16_t surface, long double& result) {
  result = 0.0L;
  if (!w.IsValidIndex(field) || !w.IsValidIndex(surface)) return NoRecord();
  const IntegrationSettings& s = w.Tools().Integration();
  return WithPrompt(w, [&](Integrator engine) {
    return engine.FluxIntegral(w.Example(field), w.Example(surface), s.fluxCountT, s.fluxCountU, s.fluxIntervalT,
                               s.fluxIntervalU, result);
  });
}

// Unlike FluxIntegral, which reads its counts and intervals from the window's settings, this takes
// them from the caller and leaves the settings alone.
IntegrationOutcome SurfaceArea(TPlotWin& w, std::int16_t surface, std::int32_t countT, std::int32_t countU,
                               LdPoint2 rangeT, LdPoint2 rangeU, long double& result) {
  result = 0.0L;
  if (!w.IsValidIndex(surface)) return NoRecord();
  return WithPrompt(w, [&](Integrator engine) {
    return engine.SurfaceArea(w.Example(surface), countT, countU, rangeT, rangeU, result);
  });
}

}  // namespace integrate
