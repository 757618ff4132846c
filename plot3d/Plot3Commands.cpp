#include "plot3d/Plot3Commands.h"

#include "plot3d/TPlotRWin.h"

namespace {

namespace tool = kind::tool;

bool Has(const TPlotRWin& w, std::uint32_t tools) { return w.HasItemAnswering(tools, kind::Domain::Space); }

// Surfaces evaluated onto a grid.
bool HasGridSurface(const TPlotRWin& w) { return w.FirstItemWhere(kind::HeldAsGrid) >= 0; }
// The last slot stays free for the records the tools derive.
bool HasRoom(const TPlotRWin& w) { return w.Inventory().LastUsed() < w.Inventory().LastSlot() - 1; }

// Two surfaces that meet, one of them evaluated onto a grid: an implicit
// surface is met only by one that is not.
bool HasTwoSurfacesThatMeet(const TPlotRWin& w) {
  auto meets = [](const kind::KindRow& r) { return kind::Answers(r, tool::Cut); };
  auto meetsOnAGrid = [&](const kind::KindRow& r) { return meets(r) && kind::HeldAsGrid(r); };
  return w.CountItemsWhere(meets) >= 2 && w.FirstItemWhere(meetsOnAGrid) >= 0;
}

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
    {cm3::kCurveSurface, cm3::kCurveSurface,
     [](const TPlotRWin& w) { return Has(w, tool::Cut) && Has(w, tool::Curve); }},
    {cm3::kStereogram, cm3::kStereogram, [](const TPlotRWin& w) { return Has(w, tool::Stereogram); }},
    {cm3::kIntegrate, cm3::kIntegrate, [](const TPlotRWin& w) { return Has(w, tool::DoubleIntegral); }},
    {cm3::kSurfaceArea, cm3::kSurfaceArea, [](const TPlotRWin& w) { return Has(w, tool::SurfaceArea); }},
    {cm3::kSlicer, cm3::kSlicer, HasGridSurface},
    {cm3::kSurfaceSurface, cm3::kSurfaceSurface, HasTwoSurfacesThatMeet},
    {cm3::kTraceCurves, cm3::kTraceCurves, [](const TPlotRWin& w) { return Has(w, tool::Curve); }},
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
