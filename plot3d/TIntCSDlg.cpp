/*
 * Finds where a curve meets a surface by putting the curve's x(t), y(t), z(t) into the surface's
 * equation and bisecting the resulting function of t step by step. FindIntersection runs Search
 * and hands its outcome to ShowPoint, which writes the result text, stores the point on both
 * records and sets hasPoint_, on which saving and marking depend. step_ outlives each search, so
 * the next one resumes where the last stopped. Notify keeps coordinate_ and letter_ in line with
 * the two combos for CmSave to use.
 */
#include "plot3d/TIntCSDlg.h"

#include "math/Integration.h"
#include "plot/ExmpKind.h"
#include "plot3d/SurfaceTrees.h"
#include "plot3d/TPlotRWin.h"
#include "tools/SearchSteps.h"

namespace {

constexpr char kTemplate[] = "INTER";
constexpr int kSurfaceLabel = 11;
constexpr int kCurveLabel = 12;
constexpr std::int16_t kSlotX = VarTable::SlotX;
constexpr std::int16_t kSlotZ = VarTable::SlotZ;
constexpr std::int16_t kSlotT = VarTable::SlotT;
constexpr char kNotFound[] = "?";

// A coordinate equal to a bound fails, and so does a NaN, since its comparisons are false.
bool StrictlyInside(LdPoint3 p, LdPoint3 low, LdPoint3 high) {
  return low.x < p.x && p.x < high.x && low.y < p.y && p.y < high.y && low.z < p.z && p.z < high.z;
}

}  // namespace

TIntCSDlg::TIntCSDlg(TPlotRWin& window)
    : T2ComboDlg(window, kTemplate, nullptr, Answering(kind::tool::Cut, kind::Domain::Space),
                 Answering(kind::tool::Curve, kind::Domain::Space)),
      owner_(window) {
  AcceptDerived = true;
}

void TIntCSDlg::SetupControls() {
  SetText(kSurfaceLabel, "superficie");
  SetText(kCurveLabel, "curva");
}

void TIntCSDlg::SetupWindow() {
  T2ComboDlg::SetupWindow();
  ComboClear(kCoordinateCombo);
  for (const char* name : {"X", "Y", "Z", "T"}) ComboAdd(kCoordinateCombo, name);
  ComboSetSelIndex(kCoordinateCombo, 0);
  coordinate_ = kSlotX;
  search::FillAlphabet(*this, kLetterCombo);
  letter_ = 1;
  SetCheck(kDegreesBox, 0);
  step_ = 0;
  // The first search comes last, once the controls and step_ have their start values, so the
  // dialog opens with a result.
  FindIntersection();
}

// Returns false with point_ and t_ untouched when a choice, tree or zero is missing; hasPoint_,
// not these fields, tells whether a point is current.
bool TIntCSDlg::Search() {
  if (ChosenPosition() < 0 || ChosenPosition2 < 0 || !owner_.IsValidIndex(ChosenRecord()) ||
      !owner_.IsValidIndex(ChosenRecord2()))
    return false;
  const ExmpRec& surface = owner_.Example(ChosenRecord());
  const ExmpRec& curve = owner_.Example(ChosenRecord2());
  const std::array<const ExprNode*, 3> c{curve.tree[TreeX].get(), curve.tree[TreeY].get(), curve.tree[TreeZ].get()};
  ExprPtr g = surface3::SurfaceEquation(surface);
  if (g == nullptr || c[0] == nullptr || c[1] == nullptr || c[2] == nullptr) return false;
  // G(x(t), y(t), z(t)): a function of t alone.
  ExprPtr along = Integrator::SubstituteXYZ(g.get(), c, 3);
  owner_.Interp().Prepare(along.get());
  const long double a = curve.domainLow.x;
  const long double b = curve.domainHigh.x;
  const long double h = (b - a) * search::kStepFactor;
  const long double tolerance = owner_.Interp().searchTolerance;
  // The tolerance follows the length of the curve's domain: for t from 0 to 10 it is 1e-15. The
  // interpreter is the owner's, so its former value is put back right after the loop, before a
  // return can skip that.
  owner_.Interp().searchTolerance = 1e-16L * (b - a);
  bool found = false;
  long double t = 0.0L;
  if (step_ < 0 || step_ >= search::kSteps) step_ = 0;
  // At most one full round of the steps. step_ moves on even after a hit, so a zero found in step
  // 7 leaves the next search to start at step 8.
  for (int n = 0; n < search::kSteps && !found; ++n) {
    const search::StepEnds s = search::StepAt(a, b, h, step_);
    found = owner_.Interp().BisectStep(along.get(), kSlotT, s.left, s.right, s.last, t) == TInterpreter::BisectFound;
    step_ = search::NextStep(step_);
  }
  owner_.Interp().searchTolerance = tolerance;
  if (!found) return false;
  // Evaluating the curve needs T set to the zero found. The owner's variables are saved around
  // this and restored even when one of the three evaluations fails, which ends the loop early.
  owner_.Interp().SaveVariables();
  owner_.Interp().SetVariable(kSlotT, t);
  LdPoint3 p;
  long double* at[3] = {&p.x, &p.y, &p.z};
  for (std::size_t k = 0; k < 3 && found; ++k) {
    found = owner_.Interp().Evaluate(const_cast<ExprNode*>(c[k]));
    // Evaluate leaves its result in the node itself, so it is read from there.
    if (found) *at[k] = c[k]->value.re;
  }
  owner_.Interp().RestoreVariables();
  // A point on the surface beyond the part of it the record shows is none.
  if (!found || !StrictlyInside(p, surface.boxLow, surface.boxHigh)) return false;
  point_ = p;
  t_ = t;
  return true;
}

void TIntCSDlg::FindIntersection() {
  if (!IsCreated()) return;
  ShowPoint(Search());
}

void TIntCSDlg::ShowPoint(bool found) {
  // Cleared first, so a failed search shows "?" and leaves both buttons disabled.
  hasPoint_ = false;
  std::string text = kNotFound;
  if (found) {
    text.clear();
    const std::pair<const char*, long double> lines[] = {
        {"t = ", t_}, {"x = ", point_.x}, {"y = ", point_.y}, {"z = ", point_.z}};
    for (const auto& [name, v] : lines) text += name + owner_.FormatNumber(v) + "\r\n";
    const std::array<long double, 4> at{point_.x, point_.y, point_.z, t_};
    owner_.AddPointOnce(ChosenRecord(), kPointKind, at, 4, kPointLabel);
    owner_.AddPointOnce(ChosenRecord2(), kPointKind, at, 4, kPointLabel);
    hasPoint_ = true;
  }
  owner_.Invalidate();
  SetText(kResultText, text);
  UpdateButtons();
}

void TIntCSDlg::UpdateButtons() {
  EnableControl(kCmSave, hasPoint_);
  EnableControl(kCmMarkPoint, CanMarkPoint());
}

void TIntCSDlg::RefillCombo() {
  T2ComboDlg::RefillCombo();
  // The base may refill the lists before the window exists, when there are no buttons to set.
  if (IsCreated()) UpdateButtons();
}

bool TIntCSDlg::CanMarkPoint() const { return hasPoint_ && owner_.Inventory().HasRoom(); }

void TIntCSDlg::CmMarkPoint() {
  if (!CanMarkPoint()) return;
  // The dialogs refill with the new record as ever: marking freezes none.
  const LdPoint3 p = point_;
  owner_.AddPointRecord(p.x, p.y, p.z);
  // The new record may have taken the last free place in the inventory, which disables the button.
  UpdateButtons();
}

void TIntCSDlg::CmSave() {
  if (!hasPoint_) return;
  // t is the value unless the slot is one of x, y or z.
  long double value = t_;
  if (coordinate_ == kSlotX) value = point_.x;
  if (coordinate_ == kSlotX + 1) value = point_.y;
  if (coordinate_ == kSlotZ) value = point_.z;
  search::StoreInParameter(owner_, letter_, value);
}

void TIntCSDlg::Command(int id) {
  switch (id) {
    case kCmNext: FindIntersection(); break;
    case kCmSave: CmSave(); break;
    case kCmMarkPoint: CmMarkPoint(); break;
    default: break;
  }
}

void TIntCSDlg::Notify(int id, platform::ControlEvent event) {
  if (event == platform::ControlEvent::SelectionChanged && id == kCoordinateCombo) {
    // "X", "Y", "Z", then "T".
    const int k = ComboSelIndex(kCoordinateCombo);
    coordinate_ = static_cast<std::int16_t>(kSlotX + k > kSlotZ ? kSlotT : kSlotX + k);
    return;
  }
  if (event == platform::ControlEvent::SelectionChanged && id == kLetterCombo) {
    letter_ = static_cast<std::int16_t>(ComboSelIndex(kLetterCombo) + 1);
    return;
  }
  T2ComboDlg::Notify(id, event);
}
