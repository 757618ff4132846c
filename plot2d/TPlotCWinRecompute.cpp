// The recomputers of the derivation codes of 2D records. Each tool that makes
// derived records adds its codes here.
#include "plot2d/TPlotCWin.h"
#include "tools/TCombineDlg.h"

namespace {

// Maps the code stored for a derived record to the function that computes the record again, and
// FindRecomputer searches this table. Each lambda captures nothing and forwards the window and the
// record index. The code itself is not passed on, so where several codes share one function, as
// the four reflections, the half turn and rotation, and the TCombineDlg codes do, that function
// has to tell the cases apart from the window and the record. The TPlotAWin and TCombineDlg
// difference codes are separate rows with separate functions.
const RecomputerEntry kRecomputers[] = {
    {TPlotAWin::kCodeDerivative, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeDerivative(i); }},
    {TPlotAWin::kCodeDifference, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeDifference(i); }},
    {TPlotAWin::kCodeRoulette, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeRoulette(i); }},
    {TPlotAWin::kCodeEvolute, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeEvolute(i); }},
    {TPlotAWin::kCodeMirrorLine, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeTransformLine(i); }},
    {TPlotAWin::kCodeReflectX, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeReflection(i); }},
    {TPlotAWin::kCodeReflectY, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeReflection(i); }},
    {TPlotAWin::kCodeReflectDiagonal, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeReflection(i); }},
    {TPlotAWin::kCodeReflectLine, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeReflection(i); }},
    {TPlotAWin::kCodeHalfTurn, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeRotation(i); }},
    {TPlotAWin::kCodeRotate, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeRotation(i); }},
    {TPlotAWin::kCodeTranslate, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeTransformedCopy(i); }},
    {TCombineDlg::kCodeProduct, [](TPlotCWin& w, std::int16_t i) { return TCombineDlg::RecomputeCombination(w, i); }},
    {TCombineDlg::kCodeSum, [](TPlotCWin& w, std::int16_t i) { return TCombineDlg::RecomputeCombination(w, i); }},
    {TCombineDlg::kCodeDifference,
     [](TPlotCWin& w, std::int16_t i) { return TCombineDlg::RecomputeCombination(w, i); }},
    {TCombineDlg::kCodeQuotient, [](TPlotCWin& w, std::int16_t i) { return TCombineDlg::RecomputeCombination(w, i); }},
    {TCombineDlg::kCodePower, [](TPlotCWin& w, std::int16_t i) { return TCombineDlg::RecomputeCombination(w, i); }},
    {TCombineDlg::kCodeCross, [](TPlotCWin& w, std::int16_t i) { return TCombineDlg::RecomputeCombination(w, i); }},
    {TCombineDlg::kCodeProjection,
     [](TPlotCWin& w, std::int16_t i) { return TCombineDlg::RecomputeCombination(w, i); }},
    {TCombineDlg::kCodePerpendicular,
     [](TPlotCWin& w, std::int16_t i) { return TCombineDlg::RecomputeCombination(w, i); }},
    {TCombineDlg::kCodeNode175, [](TPlotCWin& w, std::int16_t i) { return TCombineDlg::RecomputeCombination(w, i); }},
    {TCombineDlg::kCodeCompose, [](TPlotCWin& w, std::int16_t i) { return TCombineDlg::RecomputeCombination(w, i); }},
    {TPlot11Win::kCodeTaylor, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeTaylor(i); }},
    {TPlot11Win::kCodeTangentLine, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeTangentLine(i); }},
    {TPlot11Win::kCodeTrajPoint, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeTrajPoint(i); }},
    {TPlot11Win::kCodeTrajVector, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeTrajVector(i); }},
    {TPlot11Win::kCodeTrajLine, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeTrajVector(i); }},
    {TPlot11Win::kCodePointList, [](TPlotCWin& w, std::int16_t i) { return w.DrawPointList(i); }},
    {TPlot11Win::kCodeMarkedPoint, [](TPlotCWin& w, std::int16_t i) { return w.RecomputeMarkedPoint(i); }},
};

}  // namespace

// Gives the function to call with the window and the record index, found by a linear search on the
// code. Nothing is recomputed here; the caller makes that call.
Recomputer FindRecomputer(std::uint16_t code) {
  // The first matching row wins. Codes from the three classes share this one number space, so a
  // new code must differ from those already listed, or the later row is never reached.
  for (const RecomputerEntry& e : kRecomputers)
    if (e.code == code) return e.recompute;
  // A code without a row is an ordinary outcome, so the result must be tested for null before it
  // is called.
  return nullptr;
}
