#include "plot3d/Plot3Commands.h"

#include <initializer_list>

#include "plot3d/TPlotRWin.h"

namespace {

int Count(const TPlotRWin& w, std::initializer_list<std::uint16_t> kinds) {
  int n = 0;
  for (std::uint16_t k : kinds) n += w.CountExamplesOfKind(k);
  return n;
}

bool Has(const TPlotRWin& w, std::initializer_list<std::uint16_t> kinds) { return Count(w, kinds) > 0; }

// Kinds evaluated onto a grid.
bool HasGridSurface(const TPlotRWin& w) { return Has(w, {301, 302, 303, 306, 307, 315, 316}); }
// The last slot stays free for the records the tools derive.
bool HasRoom(const TPlotRWin& w) { return w.Inventory().LastUsed() < w.Inventory().LastSlot() - 1; }

struct Rule {
  int first;
  int last;
  bool (*allows)(const TPlotRWin&);
};

const Rule kRules[] = {
    // A click traces the record the shown initial-value dialog works on.
    {cm3::kTrajectoryMode, cm3::kTrajectoryMode, [](const TPlotRWin& w) { return w.IvpDialogRecord() >= 0; }},
    {kCmIvp10, kCmIvp10, [](const TPlotRWin& w) { return w.CurrentIvpRecord()[0] >= 0; }},
    {kCmIvp12, kCmIvp12, [](const TPlotRWin& w) { return w.CurrentIvpRecord()[2] >= 0; }},
    {cm3::kNewExplicit, cm3::kNewTube, HasRoom},
    {cm3::kNewSegment, cm3::kNewOde, HasRoom},
    {cm3::kNewRecursion, cm3::kNewSpherical, HasRoom},
    {cm3::kCurveSurface, cm3::kCurveSurface, [](const TPlotRWin& w) { return Has(w, {301, 305, 315}) && Has(w, {304}); }},
    {cm3::kStereogram, cm3::kStereogram, [](const TPlotRWin& w) { return Has(w, {301, 302}); }},
    {cm3::kIntegrate, cm3::kIntegrate, [](const TPlotRWin& w) { return Has(w, {301}); }},
    {cm3::kSurfaceArea, cm3::kSurfaceArea, [](const TPlotRWin& w) { return Has(w, {303}); }},
    {cm3::kSlicer, cm3::kSlicer, HasGridSurface},
    {cm3::kSurfaceSurface, cm3::kSurfaceSurface,
     [](const TPlotRWin& w) { return Count(w, {301, 305, 315}) >= 2 && Count(w, {301, 315}) >= 1; }},
    {cm3::kTraceCurves, cm3::kTraceCurves, [](const TPlotRWin& w) { return Has(w, {304}); }},
    {cm3::kSpin, cm3::kSpin, [](const TPlotRWin& w) { return w.Inventory().LastUsed() >= 0; }},
    {cm3::kDrawAllFast, cm3::kDrawAllSlow, HasGridSurface},
};

const Rule* RuleOf(int id) {
  for (const Rule& r : kRules)
    if (id >= r.first && id <= r.last) return &r;
  return nullptr;
}

}  // namespace

bool Plot3CommandAllowed(const TPlotRWin& w, int id) {
  const Rule* rule = RuleOf(id);
  return rule == nullptr || rule->allows(w);
}

bool HasPlot3Rule(int id) { return RuleOf(id) != nullptr; }
