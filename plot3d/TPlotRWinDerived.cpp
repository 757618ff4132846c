// Derived records of a 3D window: after a record changed, every record made
// from it (a combination, a tangent line or plane, points and vectors of a
// trajectory, a point list, a marked point, a derived copy, the curve two
// surfaces meet in) is computed again from its parents.
#include "plot3d/SurfaceTrees.h"
#include "plot3d/TPlotRWin.h"
#include "tools/TCombineDlg.h"

namespace {

using Recompute3 = void (*)(TPlotRWin& w, std::int16_t i);
struct Recompute3Entry {
  std::uint16_t code;
  Recompute3 run;
};

// A combination that is a grid surface gets its grid at once, shown or not.
void Combination(TPlotRWin& w, std::int16_t i) {
  TCombineDlg::RecomputeCombination(w, i);
  if (w.Example(i).Is3DSurface(true)) w.ComputeRecordGeometry(i);
}

// A tangent plane's grid is computed here only for a document being read;
// otherwise the next drawing of the plane computes it.
void TangentPlane(TPlotRWin& w, std::int16_t i) {
  w.RecomputeTangentPlane(i);
  if (w.Loading()) w.ComputeRecordGrid(i);
}

void Intersection(TPlotRWin& w, std::int16_t i) { w.IntersectSurfaces(i); }

// The other codes that mark a record derived (94 '^', 175, the 2D ones)
// have no recomputation in a 3D window: the record stays as it is, and the
// records made from it still follow.
const Recompute3Entry kRecompute3[] = {
    {TCombineDlg::kCodeProduct, Combination},
    {TCombineDlg::kCodeSum, Combination},
    {TCombineDlg::kCodeDifference, Combination},
    {TCombineDlg::kCodeQuotient, Combination},
    {TCombineDlg::kCodeCross, Combination},
    {TCombineDlg::kCodeProjection, Combination},
    {TCombineDlg::kCodePerpendicular, Combination},
    {TPlotRWin::kCodeDerivedCopy, [](TPlotRWin& w, std::int16_t i) { w.DeriveCopy(i); }},
    {TPlot11Win::kCodeTangentLine, [](TPlotRWin& w, std::int16_t i) { w.RecomputeTangentLine(i); }},
    {TPlot11Win::kCodeTangentPlane, TangentPlane},
    {TPlot11Win::kCodeTrajPoint, [](TPlotRWin& w, std::int16_t i) { w.RecomputeTrajPoint(i); }},
    {TPlot11Win::kCodeTrajVector, [](TPlotRWin& w, std::int16_t i) { w.RecomputeTrajVector(i); }},
    {TPlot11Win::kCodeTrajLine, [](TPlotRWin& w, std::int16_t i) { w.RecomputeTrajVector(i); }},
    {TPlot11Win::kCodePointList, [](TPlotRWin& w, std::int16_t i) { w.DrawPointList(i); }},
    {TPlot11Win::kCodeMarkedPoint, [](TPlotRWin& w, std::int16_t i) { w.RecomputeMarkedPoint(i); }},
    {surface3::kCodeExplicitPair, Intersection},
    {surface3::kCodeImplicitExplicit, Intersection},
    {surface3::kCodePlaneExplicit, Intersection},
    {surface3::kCodeImplicitPlane, Intersection},
    {surface3::kCodePlanePair, Intersection},
};

Recompute3 FindRecompute3(std::uint16_t code) {
  for (const Recompute3Entry& e : kRecompute3)
    if (e.code == code) return e.run;
  return nullptr;
}

}  // namespace

void TPlotRWin::RecomputeDependents(std::int16_t i) {
  RecomputeDerivedRecords(i, [this](std::int16_t j) {
    if (Recompute3 run = FindRecompute3(Example(j).derivation)) run(*this, j);
  });
}
