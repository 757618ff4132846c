// What the zero, intersection and extreme searches of a curve share: the
// domain is cut into 101 equal steps, one step is bisected at a time, and
// each search goes on after the step of its last result, wrapping around at
// the end of the domain.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "math/ExmpRec.h"
#include "math/VarTable.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"

namespace platform {
class Dialog;
}
class TPlot1Win;
class TInterpreter;

namespace search {

inline constexpr int kSteps = 101;
// The step width is taken as (b - a) times this long-double constant.
inline constexpr long double kStepFactor = 1.0L / kSteps;
// Result codes a search shows.
inline constexpr int kNotFound = 0;
inline constexpr int kFound = 1;
inline constexpr int kTooMany = 10;  // more than 10 steps ended on a touching zero
inline constexpr int kTouchLimit = 10;

// Tool-point kinds and their labels (string ids).
inline constexpr std::uint16_t kZeroPoint = 10;
inline constexpr std::uint16_t kIntersectionPoint = 20;
inline constexpr int kZeroLabel = 182;          // "corte-x"
inline constexpr int kIntersectionLabel = 183;  // "intersección"
inline constexpr int kExtremeLabel = 184;       // "extremo"
inline constexpr int kNotFoundText = 402;       // "no se encontró"
inline constexpr int kTooManyText = 516;        // "demasiado"

// The step after `index`, 0 again after the last.
inline std::int16_t NextStep(std::int16_t index) {
  return static_cast<std::int16_t>(index + 1 >= kSteps ? 0 : index + 1);
}

inline bool IsSegmentOrLine(const ExmpRec& r) { return LineFields<const ExmpRec>::Serves(r.kind); }
// The segment and line renderers clear the not-vertical byte ([60]) of a
// vertical one; its bounds then hold its x position and its y-range.
inline bool IsVertical(const ExmpRec& r) { return IsSegmentOrLine(r) && !LineFields(r).NotVertical(); }
// The tree y = f(x) of an explicit curve, a segment or a line.
inline ExprNode* CurveTree(const ExmpRec& r) { return (IsSegmentOrLine(r) ? r.tree[TreeDz] : r.tree[TreeY]).get(); }

// Combo `id` lists the letters A to Z, the first one selected.
void FillAlphabet(platform::Dialog& dialog, int id);
// "guardar": variable `slot` (1 for A) takes the value and the open
// sliders show it.
void StoreInParameter(TPlot1Win& w, int slot, long double value);

// The text of a failed search: "no se encontró", or "demasiado" above 1.
std::string FailureText(int code);

// The ends of step `index` of the kSteps steps of width h over [a, b]: the
// right end is the next step's left end, and b itself for the last step.
struct StepEnds {
  long double left;
  long double right;
  bool last;
};
StepEnds StepAt(long double a, long double b, long double h, std::int16_t index);

// One turn of the step search for a zero of `curve` in the variable of slot
// over [a, b], from step `stepIndex` on (left one past the step that found
// it). A sign change (or a zero on a step's end) found at x counts when
// acceptCrossing(x) says so; a step without one bisects `slope` instead and
// takes a point where the curve touches 0 (|curve| < touchLimit). Returns
// whether a zero was found (in `at`) and how many steps ended on a zero
// without a sign change.
struct ScanResult {
  bool found = false;
  int touches = 0;
};
ScanResult ScanSteps(TInterpreter& w, ExprNode* curve, ExprNode* slope, int slot, long double a, long double b,
                     std::int16_t& stepIndex, long double& at, const std::function<bool(long double)>& acceptCrossing,
                     long double touchLimit);

}  // namespace search
