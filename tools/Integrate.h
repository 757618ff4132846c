// The numeric integration of a plot window: the engine on the window's
// interpreter, integration settings and key poll. The long runs (arc
// length, the iterated integrals, line integral, flux and surface area)
// give the window the keyboard and show "presione S para salir" in its
// title while they run; the Riemann sums and the simple Simpson rule leave
// the title to their caller.
#pragma once

#include <cstdint>

#include "math/Integration.h"

class TPlotWin;

namespace integrate {

// The message code of a run: 0 only for a value that may be shown; 83 for a
// stop with 'S' (a quiet cancel); 17 ("fuera de límites") when the
// integrand had no value somewhere; else the code of an integrand that was
// not built.
std::uint16_t OutcomeCode(const IntegrationOutcome& outcome);

// The engine bound to the window's interpreter and key poll.
Integrator EngineOf(TPlotWin& w);

// The six sums of tree over the window's Riemann interval and count, into
// w.Integration.sums (and the points left out into sumsSkipped).
IntegrationOutcome RiemannSums(TPlotWin& w, ExprNode* tree, int slot);
// The same as a long run, with the stop prompt in the title.
IntegrationOutcome RiemannSumsWithPrompt(TPlotWin& w, ExprNode* tree, int slot);
// Arc length of record i over the Riemann interval; the length is
// w.Integration.sums[RuleSimpson].
IntegrationOutcome ArcLength(TPlotWin& w, std::int16_t i);
IntegrationOutcome SimpsonIntegral(TPlotWin& w, ExprNode* tree, int slot, std::int32_t n, long double from,
                                   long double to, long double& result);
IntegrationOutcome IntegrateOverParameter(TPlotWin& w, ExprNode* tree, int innerSlot, int outerSlot,
                                          std::int32_t innerN, std::int32_t outerN, LdPoint2 inner, LdPoint2 outer,
                                          long double& result);
// Along curve record `curve` over the window's line-integral interval and count.
IntegrationOutcome LineIntegral(TPlotWin& w, std::int16_t field, std::int16_t curve, long double& result);
// Through surface record `surface` over the window's flux intervals and counts.
IntegrationOutcome FluxIntegral(TPlotWin& w, std::int16_t field, std::int16_t surface, long double& result);
IntegrationOutcome SurfaceArea(TPlotWin& w, std::int16_t surface, std::int32_t countT, std::int32_t countU,
                               LdPoint2 rangeT, LdPoint2 rangeU, long double& result);

}  // namespace integrate
