/*
 * Integrates over one record chosen in the dialog, either the volume under a surface or the area
 * of a parametric one. The mode fixed at construction selects the record kinds offered, the
 * labels, the integrator and the kind of point that keeps the result. CmCompute leads through
 * reading, checking, integrating and showing, and the first nonzero code ends it. The limits and
 * counts are members, so a successful reading outlives the computation.
 */
#include "plot3d/TRiem3Dlg.h"

#include <array>
#include <string>

#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/TPlotWin.h"
#include "tools/Integrate.h"

namespace {

constexpr char kTemplate[] = "RIEM3";
constexpr std::int32_t kMaxCount = 2147483647;
constexpr std::uint16_t kCodeInconsistent = 6;  // "datos inconsistentes"
constexpr std::uint16_t kCodeSelect = 15;       // "seleccione algo"
constexpr int kStrIntegration = 194;            // "integración"
constexpr int kStrArea = 189;                   // "area"
// The label statics of the four limits and, in mode 1, their texts.
constexpr std::array<int, 4> kLimitLabels{13, 4, 6, 9};
// Entry k is the text for entry k of kLimitLabels, so the two arrays must keep the same order.
constexpr std::array<int, 4> kParameterLabels{372, 373, 374, 375};  // "t inf" .. "u sup"

TComboDlg::KindList KindsOf(TRiem3Dlg::Mode mode) {
  return TComboDlg::Answering(mode == TRiem3Dlg::kSurfaceArea ? kind::tool::SurfaceArea : kind::tool::DoubleIntegral);
}

}  // namespace

TRiem3Dlg::TRiem3Dlg(TPlotWin& window, Mode mode)
    : TComboDlg(window, kTemplate, nullptr, KindsOf(mode)), mode_(mode) {
  AcceptDerived = true;
}

void TRiem3Dlg::SetupControls() {
  // The template's own labels and caption serve the double integral; only the area mode replaces
  // them.
  if (mode_ == kSurfaceArea) {
    for (std::size_t k = 0; k < kLimitLabels.size(); ++k)
      SetText(kLimitLabels[k], platform::LoadString(kParameterLabels[k]));
    SetCaption(platform::LoadString(kStrArea));
  }
  SetText(kXLowEdit, Window.FormatNumber(xRange_.x));
  SetText(kXHighEdit, Window.FormatNumber(xRange_.y));
  SetText(kXCountEdit, std::to_string(xCount_));
  SetText(kYLowEdit, Window.FormatNumber(yRange_.x));
  SetText(kYHighEdit, Window.FormatNumber(yRange_.y));
  SetText(kYCountEdit, std::to_string(yCount_));
}

void TRiem3Dlg::Command(int id) {
  if (id == kCmValue) CmCompute();
}

std::uint16_t TRiem3Dlg::ReadFields() {
  // One variable's limits and count; an empty or reversed interval is
  // refused once its count has been read.
  auto readAxis = [this](int lowEdit, LdPoint2& range, std::int32_t& count) -> std::uint16_t {
    // The three edits of an axis must have consecutive numbers: from 211 the upper limit is read
    // at 212 and the count at 213. Each step runs only if the one before gave 0, so the first
    // error is the one reported.
    std::uint16_t code = Window.EvalConstant(GetText(lowEdit), range.x);
    if (code == 0) code = Window.EvalConstant(GetText(lowEdit + 1), range.y);
    if (code == 0) code = Window.Interp().EvalIntInRange(GetText(lowEdit + 2), 1, kMaxCount, count);
    // The small margin refuses equal limits too: for 0 and 0 the test is 0 < 1e-16, which holds.
    if (code == 0 && range.y < range.x + 1e-16L) code = kCodeInconsistent;
    return code;
  };
  LdPoint2 x, y;
  std::int32_t nx = 0, ny = 0;
  std::uint16_t code = readAxis(kXLowEdit, x, nx);
  if (code == 0) code = readAxis(kYLowEdit, y, ny);
  if (code != 0) return code;
  // Both axes were read into locals, so an error in y does not leave a new x range beside an old y
  // range.
  xRange_ = x;
  yRange_ = y;
  xCount_ = nx;
  yCount_ = ny;
  return 0;
}

std::uint16_t TRiem3Dlg::Integrate(long double& value) {
  if (mode_ == kSurfaceArea)
    return integrate::OutcomeCode(integrate::SurfaceArea(Window, ChosenRecord(), xCount_, yCount_, xRange_, yRange_, value));
  // x outside, y inside.
  ExprNode* f = Window.Example(ChosenRecord()).tree[TreeZ].get();
  // The inner variable comes first in each pair of arguments: slot, count and range of y before
  // those of x. All three pairs must be swapped together if the order changes.
  return integrate::OutcomeCode(integrate::IntegrateOverParameter(Window, f, VarTable::SlotY, VarTable::SlotX, yCount_,
                                                                  xCount_, yRange_, xRange_, value));
}

void TRiem3Dlg::CmCompute() {
  std::uint16_t code = ReadFields();
  // Without a record of the mode's kind there is nothing to integrate.
  if (code == 0 && (ChosenPosition() < 0 || !Window.IsValidIndex(ChosenRecord()))) code = kCodeSelect;
  long double value = 0.0L;
  if (code == 0) code = Integrate(value);
  // Stopping comes back as a code as well, so it has to be caught before the codes that are shown
  // as messages. No result is written and no point added.
  if (code == IntegrationOutcome::kStopKey) return;
  if (code != 0) {
    Window.MessageById(code);
    return;
  }
  SetText(kResultText, Window.FormatNumber(value));
  const bool area = mode_ == kSurfaceArea;
  // The label records the divisions with the kind of result, such as "100x100 integración" for the
  // default counts.
  const std::string label = std::to_string(xCount_) + "x" + std::to_string(yCount_) + " " +
                            platform::LoadString(area ? kStrArea : kStrIntegration);
  Window.AddPointOnce(ChosenRecord(), area ? kAreaPointKind : kIntegralPointKind, {value, xRange_.x, xRange_.y, yRange_.x},
                      4, label);
}
