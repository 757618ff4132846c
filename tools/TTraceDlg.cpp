/*
 * Moves a point along the curve chosen in the combo and reports its coordinates, slope or
 * velocity, speed and curvature. The scroll bar, a typed value and a changed parameter all end in
 * ComputePoint, which fills readout_; ShowPointText and ShowRateText only format that state, so a
 * computation has to come first. The base point of the secants is a copy of an earlier readout,
 * and BasePending says whether the next switch to secants must take a new copy. The Taylor and
 * marked point commands hand the typed expression, not the computed number, to the window.
 */
#include "tools/TTraceDlg.h"

#include <cmath>

#include "math/NumberFormat.h"
#include "math/VarTable.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/FillLetterCombo.h"
#include "plot/RecordFields.h"
#include "tools/TPlot11Win.h"
#include "tools/TraceScroll.h"

namespace {

constexpr int kStrSlope = 275;
constexpr int kStrCurvature = 284;
constexpr int kStrSpeed = 285;
constexpr int kStrVelocity = 286;
constexpr long double kTiny = 1e-16L;
// Compared with the squared speed, so a velocity counts as zero below about 3.2e-7; the curvature
// in space is tested against the same figure.
constexpr long double kTinySquare = 1e-13L;
constexpr std::size_t kUndefinedLimit = 79;
constexpr char kCrLf[] = "\r\n";

// Evaluates with whatever variables the interpreter holds at that moment and takes the real part
// of the result. On a missing tree or a failed evaluation it returns false and leaves out
// untouched. The cast is needed because the result is read back from the node itself.
bool EvalTree(TPlotWin& w, const ExprNode* tree, long double& out) {
  if (tree == nullptr) return false;
  auto* t = const_cast<ExprNode*>(tree);
  if (!w.Interp().Evaluate(t)) return false;
  out = t->value.re;
  return true;
}

}  // namespace

TTraceDlg::TTraceDlg(TPlot11Win& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TComboDlg(window, std::move(templateName), remembered, kinds), Plot(window) {
  AcceptPolynomial = true;
  AcceptDerived = true;
  Undefined = platform::LoadString(kStrUndefined);
  if (Undefined.size() > kUndefinedLimit) Undefined.resize(kUndefinedLimit);
}

TTraceDlg::~TTraceDlg() = default;

bool TTraceDlg::IsSpace() const { return Plot.Space().Dimension() == 3; }

bool TTraceDlg::IsExplicit() const { return kind::IsGraph(ChosenKind()); }

bool TTraceDlg::SecantsChecked() const { return IsCreated() && GetCheck(kSecants) == 1; }

bool TTraceDlg::TangentsChecked() const { return IsCreated() && GetCheck(kTangents) == 1; }

bool TTraceDlg::FrenetChecked() const { return IsCreated() && IsSpace() && GetCheck(kFrenet) == 1; }

// Secants alone give 0; tangents or the Frenet box give 2, lowered to 1 when secants are checked
// as well.
int TTraceDlg::DisplaySelection() const {
  if (!TangentsChecked() && !FrenetChecked()) return 0;
  return SecantsChecked() ? 1 : 2;
}

void TTraceDlg::ClearRateText() {
  if (IsCreated() && !SecantsChecked() && !TangentsChecked() && !FrenetChecked()) SetText(kRateText, "");
}

std::string TTraceDlg::Num(long double x) const { return Plot.FormatNumber(x); }

// Without a valid record, Low and High fall back to 0 and 1, so the scroll bar still has a range
// that is not empty.
long double TTraceDlg::Low() const {
  return Plot.IsValidIndex(ChosenRecord()) ? Plot.Example(ChosenRecord()).domainLow.x : 0.0L;
}

long double TTraceDlg::High() const {
  return Plot.IsValidIndex(ChosenRecord()) ? Plot.Example(ChosenRecord()).domainHigh.x : 1.0L;
}

long double TTraceDlg::ScrollValue() const { return tracescroll::ValueAt(*this, Plot, kScrollBar, Low(), High()); }

void TTraceDlg::SetThumbAt(long double value) {
  tracescroll::PlaceThumb(*this, Plot, kScrollBar, Low(), High(), value);
}

void TTraceDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  SetTextLimit(kValueEdit, static_cast<int>(kValueLimit));
  SetCheck(kSecants, 0);
  SetCheck(kTangents, 0);
  if (HasControl(kFrenet)) {
    SetCheck(kFrenet, 0);
    ShowControl(kFrenet, IsSpace());
  }
  SetCheck(kThick, Plot.ThickVectors() ? 1 : 0);
  // The digits stand in order, so the index of a row is also the degree it names; index 1 matches
  // the Degree set below.
  FillComboWithChars(*this, kDegreeCombo, "0123456789");
  ComboSetSelIndex(kDegreeCombo, 1);
  Degree = 1;
  if (IsSpace()) ShowControl(kDegreeCombo, false);
  tracescroll::Calibrate(*this, Plot, kScrollBar);
  // The thumb starts in the middle, and EvScroll turns that position into the first computed
  // point.
  ScrollSetPosition(kScrollBar, tracescroll::Units(Plot) / 2);
  EvScroll();
  UpdateButtons();
}

void TTraceDlg::RefillCombo() {
  TComboDlg::RefillCombo();
  if (IsCreated()) UpdateButtons();
}

// Forgets the secant base, which belonged to the previous curve. The two flags are reset before
// the window test, so they hold even when the dialog has no controls yet.
void TTraceDlg::SelectionChanged() {
  readout_.BaseEqualsPoint = true;
  BasePending = true;
  if (!IsCreated() || !Plot.IsValidIndex(ChosenRecord())) return;
  SetCheck(kSecants, 0);
  const ExmpRec& r = Plot.Example(ChosenRecord());
  // The curve's own letter (x of a graph).
  SetText(kValueLabel, std::string(1, kind::KindRowOf(r.kind).parameter) + " =");
  // A graph has x as its parameter, so its x'' is 0 and only y'' is derived from the stored first
  // derivative: for y = x^2, 2x gives 2. Other curves derive both by their own parameter. The
  // trees must be ready before ComputePoint, which evaluates them.
  if (IsExplicit()) {
    SecondA = ExprNode::MakeConstant(0);
    SecondB = Plot.Derivative(r.tree[TreeDy].get(), OpVarX);
  } else {
    SecondA = Plot.Derivative(r.tree[TreeDx].get(), CurveParameterCode(r));
    SecondB = Plot.Derivative(r.tree[TreeDy].get(), CurveParameterCode(r));
  }
  ComputePoint(ScrollValue());
  ShowPointText(readout_.PointDefined);
  ShowRateText();
  UpdateButtons();
}

void TTraceDlg::Notify(int id, platform::ControlEvent event) {
  switch (id) {
    case kScrollBar: EvScroll(); return;
    case kDegreeCombo:
      // A negative index becomes degree 0.
      if (event == platform::ControlEvent::SelectionChanged)
        Degree = static_cast<std::int16_t>(std::max(0, ComboSelIndex(kDegreeCombo)));
      return;
    case kSecants:
    case kTangents:
    case kThick:
    case kFrenet: CmOptions(); return;
    default: TComboDlg::Notify(id, event);
  }
}

void TTraceDlg::Command(int id) {
  switch (id) {
    case kCmTaylor: CmTaylor(); break;
    case kCmMarkPoint: CmMarkPoint(); break;
    case kCmBasePoint:
      if (SecantsChecked()) {
        SetBasePoint();
        Plot.Invalidate();
      }
      break;
    default: break;
  }
}

// Here the thumb is the source, so ShowPointText overwrites whatever was typed with the value the
// thumb gives.
void TTraceDlg::EvScroll() {
  if (!Plot.IsValidIndex(ChosenRecord())) return;
  ComputePoint(ScrollValue());
  ShowPointText(readout_.PointDefined);
  ShowRateText();
}

std::uint16_t TTraceDlg::ReadValue(long double& value) {
  const std::uint16_t code = Plot.EvalConstant(GetText(kValueEdit), value);
  if (code != 0) Plot.MessageById(code);
  return code;
}

void TTraceDlg::CmOk() {
  if (!Plot.IsValidIndex(ChosenRecord())) return;
  long double value = 0;
  if (ReadValue(value) != 0) return;
  // Both ends of the domain are accepted: with 0 to 2, the value 2 passes and 2.1 is refused
  // before anything moves.
  if (value < Low() || value > High()) {
    Plot.MessageById(kMsgOutOfRange);
    return;
  }
  const bool defined = ComputePoint(value);
  SetThumbAt(value);
  if (defined) ShowRateText();
  ShowPointText(defined);
}

void TTraceDlg::SetScrollFromText() { tracescroll::PlaceFromText(*this, Plot, kScrollBar, kValueEdit, Low(), High()); }

void TTraceDlg::FollowParameters() {
  if (!IsCreated() || !Plot.IsValidIndex(ChosenRecord())) return;
  long double value = 0;
  // Unlike CmOk, a text that fails or lies outside the domain raises no message here; the thumb's
  // value quietly takes its place.
  if (Plot.EvalConstant(GetText(kValueEdit), value) != 0 || value < Low() || value > High()) value = ScrollValue();
  ComputePoint(value);
  ShowPointText(readout_.PointDefined);
  ShowRateText();
}

void TTraceDlg::CmTaylor() {
  if (!Plot.IsValidIndex(ChosenRecord())) return;
  long double value = 0;
  if (ReadValue(value) != 0) return;
  // Copied before ShowPointText replaces the edit's text with a formatted number, so that the
  // record receives an expression such as pi/3 and not its rounded decimals.
  const std::string typed = GetText(kValueEdit);
  ComputePoint(value);
  SetThumbAt(value);
  ShowPointText(readout_.PointDefined);
  if (!Plot.HasRoom(true)) return;
  Plot.AddTaylorRecord(ChosenRecord(), Degree, typed);
  UpdateButtons();
}

void TTraceDlg::CmMarkPoint() {
  if (!Plot.IsValidIndex(ChosenRecord())) return;
  long double value = 0;
  if (ReadValue(value) != 0) return;
  const std::string typed = GetText(kValueEdit);
  // An undefined point ends the command here, before the thumb, the texts or the records change.
  if (!ComputePoint(value)) return;
  SetThumbAt(value);
  ShowPointText(true);
  if (!Plot.HasRoom(true)) return;
  // The flag is raised just around the add and must be lowered again right after it.
  Plot.SetPointAddedFlag(true);
  Plot.AddMarkedPointRecord(ChosenRecord(), typed);
  Plot.SetPointAddedFlag(false);
  UpdateButtons();
}

void TTraceDlg::CmOptions() {
  Plot.SetThickVectors(GetCheck(kThick) == 1);
  if (SecantsChecked()) {
    // The base is taken once, when secants are switched on. Without this test, ticking the thick
    // or tangent box later would move the base to the current point.
    if (BasePending) {
      SetBasePoint();
      BasePending = false;
    }
  } else {
    BasePending = true;
    readout_.BaseEqualsPoint = true;
  }
  ShowRateText();
  Plot.Invalidate();
}

// Copies the current readout without computing, so ComputePoint must have run. D becomes zero
// because base and point now coincide.
void TTraceDlg::SetBasePoint() {
  readout_.B = readout_.P;
  readout_.tB = readout_.t;
  readout_.D = {};
  readout_.BaseEqualsPoint = true;
  readout_.BaseVelocityDefined = readout_.VelocityDefined;
  readout_.BaseVelocity = readout_.V;
}

void TTraceDlg::UpdateButtons() {
  // Room for one more record.
  const bool room = Plot.Inventory().HasRoom() && ChosenPosition() >= 0;
  EnableControl(kCmTaylor, room);
  EnableControl(kCmMarkPoint, room);
}

bool TTraceDlg::ComputePoint(long double value) {
  if (!Plot.IsValidIndex(ChosenRecord())) return false;
  ExmpRec& r = Plot.Example(ChosenRecord());
  const bool space = IsSpace();
  // The curve's parameter is overwritten in the shared interpreter from here on. The only early
  // return stands above, so each save meets its RestoreVariables; a new return in between would
  // leave the changed value behind.
  Plot.Interp().SaveVariables();
  auto eval = [&](int slot, long double& out) {
    return EvalTree(Plot, r.tree[static_cast<std::size_t>(slot)].get(), out);
  };
  bool defined = false;
  if (IsExplicit()) {
    readout_.P.x = value;
    readout_.t = value;
    Plot.Interp().SetVariable(VarTable::SlotX, value);
    defined = eval(TreeY, readout_.P.y);
  } else {
    readout_.t = value;
    Plot.Interp().SetVariable(CurveParameterSlot(r), value);
    defined = eval(TreeX, readout_.P.x);
    // The evaluation stands before the && so that y is refreshed even when x has failed.
    defined = eval(TreeY, readout_.P.y) && defined;
    // For a polar curve this slot yields the radius, which then travels in P.z and is printed as
    // r.
    if (space || kind::IsPolarCurve(ChosenKind())) defined = eval(TreeZ, readout_.P.z) && defined;
  }
  readout_.PointDefined = defined;
  readout_.VelocityDefined = false;
  if (!defined) {
    readout_.D = {};
  } else {
    // Velocity.
    LdPoint3 v{};
    bool ok = eval(TreeDx, v.x);
    ok = eval(TreeDy, v.y) && ok;
    if (space) ok = eval(TreeDz, v.z) && ok;
    readout_.VelocityDefined = ok;
    // V and Speed keep their former values when a component fails, so readers must look at
    // VelocityDefined first.
    if (ok) {
      if (!space) v.z = 0;
      readout_.V = v;
      Speed = std::sqrt(LdPoint3::Dot(readout_.V, readout_.V));
    }
    // Secant, or the average velocity along a parameter.
    readout_.D = {readout_.P.x - readout_.B.x, readout_.P.y - readout_.B.y, space ? readout_.P.z - readout_.B.z : 0.0L};
    // Divides the chord by the elapsed parameter: from (0, 0) at t = 1 to (4, 2) at t = 3, D
    // becomes (2, 1). A graph keeps the plain chord, as its slope is a quotient anyway. The
    // threshold prevents a division by zero at the base point.
    if (SecantsChecked() && !IsExplicit() && std::fabs(readout_.t - readout_.tB) > kTiny) {
      const long double k = 1.0L / (readout_.t - readout_.tB);
      readout_.D = {readout_.D.x * k, readout_.D.y * k, readout_.D.z * k};
    }
    SecantLength = std::sqrt(LdPoint3::Dot(readout_.D, readout_.D));
    // Acceleration.
    long double a = 0;
    long double b = 0;
    // If either second derivative fails, both components become 0, so no half-filled pair is left.
    readout_.Acceleration = EvalTree(Plot, SecondA.get(), a) && EvalTree(Plot, SecondB.get(), b) ? LdPoint2{a, b} : LdPoint2{};
    // Curvature (and the principal normal in space).
    readout_.CurvatureDefined = false;
    const long double speed2 = LdPoint3::Dot(readout_.V, readout_.V);
    if (readout_.VelocityDefined && !space) {
      long double k = 0;
      // Where the velocity vanishes, as at a cusp, the curvature counts as undefined. In the plane
      // its sign is kept; the space branch stores the absolute value.
      readout_.CurvatureDefined = eval(TreeCurvature, k) && speed2 > kTinySquare;
      if (readout_.CurvatureDefined) readout_.Curvature = k;
    } else if (readout_.VelocityDefined) {
      // In space this slot holds four parts: part 3 is the curvature and parts 0 to 2 are the
      // acceleration.
      const ExprNode* t4 = r.tree[TreeCurvature].get();
      long double k = 0;
      readout_.CurvatureDefined = EvalTree(Plot, TPlotWin::Curvature3Part(t4, 3), k);
      readout_.Curvature = std::fabs(k);
      // A stretch with no curvature has no principal normal, so a tiny value also counts as
      // undefined and N stays zero.
      readout_.CurvatureDefined = readout_.CurvatureDefined && speed2 > kTinySquare && readout_.Curvature > kTinySquare;
      readout_.N = {};
      if (readout_.CurvatureDefined) {
        LdPoint3 acc{};
        EvalTree(Plot, TPlotWin::Curvature3Part(t4, 0), acc.x);
        // The parts come in the order x, z, y, so part 1 belongs to z and part 2 to y.
        EvalTree(Plot, TPlotWin::Curvature3Part(t4, 1), acc.z);
        EvalTree(Plot, TPlotWin::Curvature3Part(t4, 2), acc.y);
        // Removes the part of the acceleration along the velocity. With acc (3, 4, 0) and V (2, 0,
        // 0), along is 6 / 4 = 1.5, which leaves (0, 4, 0), normalized to (0, 1, 0).
        const long double along = LdPoint3::Dot(acc, readout_.V) / speed2;
        readout_.N = {acc.x - along * readout_.V.x, acc.y - along * readout_.V.y, acc.z - along * readout_.V.z};
        readout_.N.Normalize();
      }
    }
    if (std::fabs(readout_.D.x) + std::fabs(readout_.D.y) + std::fabs(readout_.D.z) > kTiny) readout_.BaseEqualsPoint = false;
  }
  Plot.Interp().RestoreVariables();
  return defined;
}

// The flag covers all coordinates together: if one failed, each line shows the undefined text.
void TTraceDlg::ShowPointText(bool defined) {
  SetText(kValueEdit, Num(IsExplicit() ? readout_.P.x : readout_.t));
  auto line = [&](const char* label, long double x) {
    return std::string(label) + (defined ? Num(x) : Undefined) + kCrLf;
  };
  const std::string xLine = line("x = ", readout_.P.x);
  const std::string yLine = line("y = ", readout_.P.y);
  const std::string zLine = line(IsSpace() ? "z = " : "r = ", readout_.P.z);
  std::string text;
  // A graph lists y alone, since its x already stands in the edit.
  if (IsExplicit())
    text = yLine;
  else if (kind::IsPolarCurve(ChosenKind()))
    text = zLine + xLine + yLine;
  else
    text = xLine + yLine + (IsSpace() ? zLine : "");
  SetText(kPointText, text);
  Plot.Invalidate();
}

void TTraceDlg::ShowRateText() {
  const std::string head = platform::LoadString(IsExplicit() ? kStrSlope : kStrVelocity) + ": ";
  const bool space = IsSpace();
  auto bracket = [&](const LdPoint3& v) {
    return "[ " + Num(v.x) + " , " + Num(v.y) + (space ? " , " + Num(v.z) : std::string()) + " ]";
  };
  std::string text;
  // Secants take precedence: with them on, the text describes D, and tangent and curvature are
  // left out. With no box checked the text stays empty and clears the control.
  if (!SecantsChecked()) {
    if (TangentsChecked() || FrenetChecked()) {
      if (!readout_.VelocityDefined)
        text = head + Undefined;
      else if (IsExplicit())
        text = head + (std::fabs(readout_.V.x) < kTiny ? Undefined : Num(readout_.V.y / readout_.V.x));
      else
        text = head + bracket(readout_.V) + kCrLf + platform::LoadString(kStrSpeed) + ": " + Num(Speed);
      text += kCrLf + platform::LoadString(kStrCurvature) + ": " + (readout_.CurvatureDefined ? Num(readout_.Curvature) : Undefined);
    }
  } else if (IsExplicit()) {
    // A chord of (2, 6) gives slope 3; one with no width in x has no slope.
    text = head + (std::fabs(readout_.D.x) < kTiny ? Undefined : Num(readout_.D.y / readout_.D.x));
  } else {
    // D was already divided by the elapsed parameter, so the bracket is the average velocity and
    // SecantLength its magnitude.
    text = head + (readout_.BaseEqualsPoint ? Undefined : bracket(readout_.D)) + kCrLf + platform::LoadString(kStrSpeed) + ": " +
           (readout_.BaseEqualsPoint ? Undefined : Num(SecantLength));
  }
  SetText(kRateText, text);
}
