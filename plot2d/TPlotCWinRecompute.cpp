// The recomputers of the derivation codes of 2D records. Each tool that makes
// derived records adds its codes here.
#include "plot2d/TPlotCWin.h"

namespace {

const RecomputerEntry kRecomputers[] = {
    {TPlotAWin::kCodeDerivative, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeDerivative(i); }},
    {TPlotAWin::kCodeDifference, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeDifference(i); }},
};

}  // namespace

Recomputer FindRecomputer(std::uint16_t code) {
  for (const RecomputerEntry& e : kRecomputers)
    if (e.code == code) return e.recompute;
  return nullptr;
}
