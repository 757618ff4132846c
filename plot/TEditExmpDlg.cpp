/*
 * Edits one example of a plot window, driven by a form of table rows that tie controls to record
 * fields. Set-up fills copy_ from the stored record and the controls from copy_. StoreFields reads
 * the controls back into a fresh copy and gathers in a mask what changed; a refused entry shows a
 * message and leaves the stored record alone. After the last control is read, Finish settles the
 * dependent fields and WriteBack replaces the record. The reading order matters, because later
 * steps test values that earlier ones have put into copy_.
 */
#include "plot/TEditExmpDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "math/NumberFormat.h"
#include "math/RecordHelpers.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot/TPlot1Win.h"
#include "shell/TColWin.h"

namespace {

using namespace equa;
using F = FormulaRead;
using N = NumberRead;

// Strings.
constexpr int kCantEdit = 201;
constexpr int kPointWord = 262;
constexpr int kTheta = 278;
constexpr int kNewZ = 288;

// Buttons.
constexpr int kBtnColour1 = 206;
constexpr int kBtnColour2 = 207;
constexpr int kBtnLine = 208;
constexpr int kBtnField = 209;
constexpr int kBtnEdges = 210;
// The edge colour is written only on OK: nothing to repaint before.
constexpr int kRepaintNothing = -1;
constexpr int kBtnHelp = 354;

// Values closer than this count as equal, so such a difference sets no change bit; an upper bound
// must also lie at least this far above its lower one.
constexpr long double kBoundGap = 1e-13L;
// Larger marks are cut to this: "1@@35" is read as a mark of 20.
constexpr int kMaxMark = 20;
// Letter codes count from A = 1, so 24 is X; Y and Z are refused as a length.
constexpr int kLastLengthLetter = 24;
// Documents up to this version keep no density marker.
constexpr std::int32_t kLastUnmarkedVersion = 22;

// The four bounds and the marks the first lower and the first upper one carry.
struct DomainBound {
  int id;
  RealField value;
  RealField firstMark = nullptr;
  RealField secondMark = nullptr;
};
// ReadBounds pairs entry 0 with 2 and entry 1 with 3 as lower and upper ends, so the order of the
// rows must stay.
constexpr DomainBound kBounds[] = {{kLow1, &exmp::DomainLow1, &exmp::LowerDot, &exmp::LowerArrow},
                                   {kLow2, &exmp::DomainLow2},
                                   {kHigh1, &exmp::DomainHigh1, &exmp::UpperDot, &exmp::UpperArrow},
                                   {kHigh2, &exmp::DomainHigh2}};

// 307: the generating curve's domain; each bound's parameter letter is packed
// into its field as units (lower bounds) or hundreds (upper bounds).
struct RevolutionBoundField {
  int id;
  RealField value;
  RealField letters;
  int scale;
};
using Revolution = RevolutionFields<ExmpRec>;
// The two ends of one interval share a letters field: B on the lower end and C on the upper one
// pack to 2 * 1 + 3 * 100 = 302.
constexpr RevolutionBoundField kRevolutionBounds[] = {
    {kLow1, &fields::FieldOf<&Revolution::Low1>, &fields::FieldOf<&Revolution::Letters1>, 1},
    {kLow2, &fields::FieldOf<&Revolution::Low2>, &fields::FieldOf<&Revolution::Letters2>, 1},
    {kHigh1, &fields::FieldOf<&Revolution::High1>, &fields::FieldOf<&Revolution::Letters1>, 100},
    {kHigh2, &fields::FieldOf<&Revolution::High2>, &fields::FieldOf<&Revolution::Letters2>, 100}};

// Undoes the packing for one end: 302 gives 2 with scale 1 and 3 with scale 100.
long LetterCode(long packed, int scale) { return scale == 1 ? packed % 100 : packed / 100; }

// Limits a typed text to what a record text may hold. Callers cut before compiling, so the text
// that is checked is the text that is stored.
std::string Cut(std::string s) {
  if (s.size() > ExmpRec::MaxText) s.resize(ExmpRec::MaxText);
  return s;
}

// "@B": the parameter letter of code 2, or nothing for code 0.
std::string LetterSuffix(long code) {
  // 'A' follows '@' in the character set, so code 1 gives "@A".
  return code > 0 ? "@" + std::string(1, static_cast<char>('@' + code)) : std::string();
}

// "1@@3": the bound "1" and the marks (first, second) the suffix gives.
// Returns the text without the suffix.
std::string SplitMarks(const std::string& text, long double& first, long double& second) {
  // Cleared first, so a bound without a suffix, or with an unreadable one, carries no marks.
  first = second = 0;
  const std::size_t last = text.rfind('@');
  if (last == std::string::npos) return text;
  std::size_t start = last;
  while (start > 0 && text[start - 1] == '@') --start;
  // The number of signs picks the mark and its direction: "1@3" gives first = -3, "1@@3" first =
  // 3, "1@@@3" second = -3 and "1@@@@3" second = 3.
  const std::size_t count = last - start + 1;
  const std::string number = text.substr(last + 1);
  char* end = nullptr;
  const long value = std::strtol(number.c_str(), &end, 10);
  const bool numeric = !number.empty() && end != nullptr && *end == '\0';
  if (numeric && value >= 0 && count <= 4) {
    const long double n = std::min<long>(value, kMaxMark);
    if (count == 1) first = -n;
    if (count == 2) first = n;
    if (count == 3) second = -n;
    if (count == 4) second = n;
  }
  // The suffix is cut off even when it was not understood: "1@@x" returns "1" with both marks 0.
  return text.substr(0, start);
}

// The inverse of SplitMarks: (-3, 0) gives "@3" and (0, 4) gives "@@@@4". SplitMarks sets at most
// one of the two marks, so the sum of the sizes is the size of that one.
std::string MarkSuffix(long double firstMark, long double secondMark) {
  const std::int32_t a = RoundToInt(firstMark);
  const std::int32_t b = RoundToInt(secondMark);
  if (a == 0 && b == 0) return {};
  std::string at = a < 0 ? "@" : a > 0 ? "@@" : b < 0 ? "@@@" : "@@@@";
  return at + std::to_string(std::abs(a) + std::abs(b));
}

// Writes `value` and reports `change` when the stored field changed.
void Note(ExmpRec& r, const IntField& field, std::int32_t value, std::uint32_t change, std::uint32_t& mask) {
  // The field is read back after the write instead of being compared with `value`, so a field that
  // narrows what it is given still reports only a real change.
  const std::int32_t before = field.get(r);
  field.set(r, value);
  if (field.get(r) != before) mask |= change;
}

// In these domains check box 1 locks the interval. Without the lock the curve takes the view's x
// range, and ReadBounds clears the marks.
bool Lockable(Domain d) { return d == Domain::LockedOrView || d == Domain::LockedOrPeriod; }

// OK marks what the edit asks for: an implicit curve or surface searches its
// seeds again, a surface of revolution takes its bounds as typed.
void MarkEdited(ExmpRec& r) {
  if (RevolutionFields<ExmpRec>::Serves(r.kind))
    RevolutionFields(r).Params() = 1;
  else
    SeedTraceFields(r).SearchPending() = 1;
}

// The coordinate system of a point: 0 (x,y), 1 polar or cylindrical, 2 spherical.
int PointSystem(ExmpRec& r) {
  // Only a space point stores a mode; a plane point just tells polar from not polar.
  if (r.kind == kind::Point3) return PointFields(r).Mode();
  return exmp::IsPolar(r) ? 1 : 0;
}

}  // namespace

// The base class is built before the members, so its arguments ask the window for the example and
// do not use index_ or kind_. A polynomial takes the Lagrange template but the dialog position of
// its own kind. changeMask may be null.
TEditExmpDlg::TEditExmpDlg(TPlot1Win& window, std::int16_t index, std::uint32_t* changeMask)
    : TDlg(&window,
           EquationTemplate(exmp::IsPolynomial(window.Example(index)) ? kind::Lagrange : window.Example(index).kind),
           &window.Tools().DialogPosition(window.Example(index).kind)),
      win_(window),
      index_(index),
      kind_(window.Example(index).kind),
      changeMask_(changeMask) {
  // A polynomial is kind 201 with the controls of its own form.
  const std::uint16_t form = exmp::IsPolynomial(window.Example(index)) ? kind::Lagrange : kind_;
  form_ = &FormOfKind(form);
}

// Asks copy_, so it is valid only after TakeCopy.
bool TEditExmpDlg::Derived() const { return exmp::IsDerivedRecord(copy_); }

void TEditExmpDlg::TakeCopy() {
  copy_ = ExmpRec{};
  copy_.CopyFrom(win_.Example(index_), false);
  // form_ was chosen by the kind seen at construction, so the copy must carry that same kind.
  copy_.kind = kind_;
}

// ------------------------------------------------------------ set-up

void TEditExmpDlg::SetupWindow() {
  TDlg::SetupWindow();
  // The steps below read copy_, so it has to be filled before them.
  TakeCopy();
  SetupColours();
  ShowFormulas();
  ShowNumbers();
  ShowBounds();
  ShowChecks();
  ShowRadios();
  ShowLabels();
  // Runs last, because it reads the boxes ShowChecks has set and asks whether ShowPointLabels has
  // hidden box 2.
  Recaption();
}

// Loads the example's colours into the window's shared slots. The colour buttons open the colour
// window on those slots and ReadColours takes them back from there, so without this step OK would
// store whatever the slots held before.
void TEditExmpDlg::SetupColours() {
  auto& colourSlots = win_.ColorSlot();
  colourSlots[kSlotColour1] = static_cast<std::int16_t>(copy_.colour1);
  colourSlots[kSlotColour2] = static_cast<std::int16_t>(copy_.colour2);
  colourSlots[kSlotLine] = static_cast<std::int16_t>(exmp::LineColour(copy_));
  if ((form_->traits & trait::FieldColour) != 0) colourSlots[kSlotField] = DirectionFields(copy_).Colour();
  if ((form_->traits & trait::EdgeColour) != 0) edgeColour_ = SurfaceFields(copy_).EdgeColour();
  for (int k = 0; k < 4; ++k) colours_[static_cast<std::size_t>(k)] = win_.GetColor(colourSlots[kSlotColour1 + k]);
}

void TEditExmpDlg::ShowFormulas() {
  for (const FormulaRow& row : form_->formulas) {
    if (!Has(row.id)) continue;
    // An equation is shown as it was typed, from the description; row.text holds the expression
    // made from it.
    const int text = row.read == F::Equation ? TextDescription : row.text;
    // In a derived example the formula boxes 1 to 4 show a notice instead of the text. Rows with
    // other ids still show theirs.
    const bool guarded = row.id >= kFormula1 && row.id <= kFormula4;
    SetText(row.id,
            guarded && Derived() ? platform::LoadString(kCantEdit) : copy_.text[static_cast<std::size_t>(text)]);
  }
}

void TEditExmpDlg::ShowNumbers() {
  for (const NumberRow& row : form_->numbers)
    if (Has(row.id)) ShowNumber(row);
}

void TEditExmpDlg::ShowNumber(const NumberRow& row) {
  // Integer fields are signed words in the stored record.
  const auto word = [&] { return static_cast<std::int16_t>(row.whole.get(copy_)); };
  switch (row.read) {
    case N::Int:
    case N::Density:
    // The shown number is the stored one less the row's shift, and ReadInt adds the shift again:
    // with a shift of 1, a stored 5 shows as 4 and a typed 4 is stored as 5.
    case N::PenWidth: SetText(row.id, std::to_string(std::max(row.shownMin, word() - row.shift))); break;
    case N::MarkedDensity: {
      const bool marker = exmp::DensityMarker(copy_) != 0 && win_.Document().LoadedVersion() > kLastUnmarkedVersion;
      SetText(row.id, std::to_string(word()) + (marker ? "@" : ""));
      break;
    }
    case N::Real:
    case N::Positive:
    case N::ArrowParameter: SetText(row.id, win_.FormatNumber(row.real(copy_))); break;
    case N::FieldLength: {
      // A length tied to a parameter shows that parameter's present value and letter, such as
      // "2.5@B". An untied one is stored in tenths, so 25 shows as 2.5.
      const int letter = DirectionFields(copy_).LengthLetter();
      if (letter > 0)
        SetText(row.id, win_.FormatNumber(win_.Interp().GetVariable(letter)) + LetterSuffix(letter));
      else
        SetText(row.id, FormatLd(exmp::FieldLength(copy_) * 0.1L, 0, 3));
      break;
    }
    case N::BandDivisions: {
      // ReadBandDivisions stores 2 (v - 1) for an axis code below 10 and 2 v for one above: "10@1"
      // is kept as 18 and shown as 18 / 2 + 1 = 10, while "10@11" is kept as 20 and shown as 20 /
      // 2 = 10.
      const int axis = RevolutionFields(copy_).AxisCode();
      if (axis <= 0) {
        SetText(row.id, std::to_string(word()));
        break;
      }
      // Bands around an axis: twice the divisions less one of each side.
      const int shown = exmp::Divisions1(copy_) / 2 + (axis < 10 ? 1 : 0);
      SetText(row.id, std::to_string(shown) + "@" + std::to_string(axis));
      break;
    }
    // These rows hold a condition for CheckGrid and have no value to show.
    case N::GridCells:
    case N::BandCells:
    case N::GridOrder: break;
  }
}

void TEditExmpDlg::ShowBounds() {
  // A lockable interval shows marks only while it is locked. A Marked domain needs no lock for
  // them, and the other domains show none.
  const bool marks = Lockable(form_->domain) ? exmp::LockByte(copy_) != 0 : form_->domain == Domain::Marked;
  for (const DomainBound& b : kBounds) {
    if (!Has(b.id)) continue;
    std::string text = win_.FormatNumber(b.value(copy_));
    if (marks && b.firstMark != nullptr) text += MarkSuffix(b.firstMark(copy_), b.secondMark(copy_));
    SetText(b.id, text);
  }
  // Overwrites the plain numbers set by the loop above with the same bounds and their parameter
  // letters.
  if (form_->domain == Domain::Revolution && RevolutionFields(copy_).Params()) ShowRevolutionBounds();
  // A periodic curve shows its period.
  if (form_->domain == Domain::LockedOrPeriod && ExplicitFields(copy_).Periodic() != 0) {
    const ExplicitFields graph(copy_);
    if (Has(kLow1)) SetText(kLow1, win_.FormatNumber(graph.PeriodStart()));
    // The record keeps start and length, the dialog shows both ends: start 1 and length 2 appear
    // as 1 and 3, and ReadBounds turns them back into 3 - 1 = 2.
    if (Has(kHigh1)) SetText(kHigh1, win_.FormatNumber(graph.PeriodStart() + graph.PeriodLength()));
  }
}

// The four controls are used here and in ReadRevolutionBounds without asking Has, so a form with
// this domain must own them.
void TEditExmpDlg::ShowRevolutionBounds() {
  for (const RevolutionBoundField& b : kRevolutionBounds) {
    const long code = LetterCode(static_cast<long>(b.letters(copy_)), b.scale);
    SetText(b.id, win_.FormatNumber(b.value(copy_)) + LetterSuffix(code));
  }
}

void TEditExmpDlg::ShowChecks() {
  for (int id = kCheck1; id <= kCheck7; ++id) {
    bool listed = false;
    bool on = false;
    for (const CheckRow& row : form_->checks) {
      if (row.id != id) continue;
      listed = true;
      // Several rows may serve one box, and it is ticked when any of its shown rows is on. A row
      // that is not shown is still written by ReadChecks but has no say here.
      on = on || (row.shown && row.toggle.get(copy_));
    }
    if (listed && Has(id)) SetCheck(id, on ? 1 : 0);
  }
}

void TEditExmpDlg::ShowRadios() {
  for (const RadioRow& row : form_->radios) {
    // A stored value outside the range is taken to the nearest end: with maxShown 2, a stored 7
    // counts as choice 2 and a -1 as choice 0.
    const int choice = std::clamp<int>(row.shows.get(copy_), 0, row.maxShown);
    for (int j = 0; j < row.shownCount; ++j)
      if (Has(row.first + j)) SetCheck(row.first + j, j == choice ? 1 : 0);
  }
}

void TEditExmpDlg::ShowLabels() {
  switch (form_->labels) {
    case Labels::Segment: ShowSegmentLabels(); break;
    case Labels::Point: ShowPointLabels(); break;
    case Labels::Revolution: ShowRevolutionLabels(); break;
    case Labels::Recursion:
      if (exmp::IsComplexForm(copy_)) {
        // The complex form works with one formula for the new z, so the second row is hidden.
        ShowControl(kFormula2, false);
        ShowControl(kLabel2, false);
        SetText(kLabel1, platform::LoadString(kNewZ) + " =");
      }
      break;
    case Labels::List: {
      // The parent curve's own letter.
      const auto parent = static_cast<std::uint16_t>(ListFields(copy_).ParentKind());
      SetText(kLabel1, std::string(1, kind::KindRowOf(parent).parameter) + " =");
      break;
    }
    case Labels::None:
    case Labels::Parametric: break;
  }
}

void TEditExmpDlg::ShowSegmentLabels() {
  // Without room in the inventory the segment cannot add its end points.
  if (!win_.HasRoom(true)) ShowControl(kCheck5, false);
  const bool polar = exmp::IsPolar(copy_);
  const char* labels[] = {
      polar ? "r1 =" : "x1 =", polar ? "t1 =" : "y1 =", polar ? "r2 =" : "x2 =", polar ? "t2 =" : "y2 ="};
  // Relies on the four label ids following one another from kLabel1.
  for (int j = 0; j < 4; ++j) SetText(kLabel1 + j, labels[j]);
}

// The caption is put together in pieces: the word for a point, then an open list such as " (r,t",
// and last the closing parenthesis. The complex form is tested before the coordinate system and
// has no list, so it gets no parenthesis.
void TEditExmpDlg::ShowPointLabels() {
  const bool space = kind_ == kind::Point3;
  const bool complexForm = !space && exmp::IsComplexForm(copy_);
  const int system = PointSystem(copy_);
  std::string title = platform::LoadString(kPointWord);
  if (complexForm) {
    title += " z";
    SetText(kLabel1, "z = ");
  } else if (system == 1) {
    title += space ? " (r,t,z" : " (r,t";
    SetText(kLabel1, "r = ");
    SetText(kLabel2, "t = ");
  } else if (system == 2) {
    title += " (rho,theta,phi";
    SetText(kLabel1, "rho =");
    SetText(kLabel2, "theta =");
    SetText(kLabel3, "phi =");
  } else {
    title += space ? " (x,y,z" : " (x,y";
  }
  if (!complexForm) title += ")";
  SetCaption(title);
  if (!space) {
    ShowControl(kLabel3, false);
    ShowControl(kFormula3, false);
    if (complexForm) {
      ShowControl(kLabel2, false);
      ShowControl(kFormula2, false);
    }
  }
  // Boxes 2 and 3 have a use only in polar, cylindrical or spherical coordinates. Recaption relies
  // on this when it asks whether box 2 is visible.
  if (system < 1) {
    ShowControl(kCheck2, false);
    ShowControl(kCheck3, false);
  }
}

// Leaves visible the formulas the profile's form uses: 1 and 2 for a parametric curve, 3 for a
// polar one and 2 for the rest.
void TEditExmpDlg::ShowRevolutionLabels() {
  const auto profile = static_cast<std::uint16_t>(RevolutionFields(copy_).Profile());
  const kind::CurveForm form = kind::KindRowOf(profile).curveForm;
  if (form != kind::CurveForm::Parametric) {
    ShowControl(kLabel1, false);
    ShowControl(kFormula1, false);
  }
  if (form == kind::CurveForm::Polar) {
    ShowControl(kLabel2, false);
    ShowControl(kFormula2, false);
  } else {
    ShowControl(kLabel3, false);
    ShowControl(kFormula3, false);
  }
}

// Reads the boxes and not copy_, so the caption and box 7 follow a click at once, before OK has
// stored anything.
void TEditExmpDlg::Recaption() {
  if (form_->labels == Labels::Parametric) {
    SetCaption(GetCheck(kCheck6) != 0 ? "r = f(t) , " + platform::LoadString(kTheta) + " = g(t)"
                                      : "x = f(t) , y = g(t)");
  }
  if (form_->labels == Labels::Point) {
    // "espesar" has no meaning for dotted points.
    const bool hide =
        GetCheck(kCheck6) != 0 || (PointSystem(copy_) > 0 && IsControlVisible(kCheck2) && GetCheck(kCheck2) != 0);
    ShowControl(kCheck7, !hide);
  }
}

void TEditExmpDlg::Notify(int id, platform::ControlEvent event) {
  if (event == platform::ControlEvent::Clicked && (id == kCheck2 || id == kCheck6)) Recaption();
}

// ------------------------------------------------------------ buttons

void TEditExmpDlg::ColourButton(int code, int keyword) {
  // The colour window names what it colours.
  colourChanged_ = true;
  const std::string title = platform::LoadString(keyword);
  win_.OpenColorWindow(code, &title);
}

void TEditExmpDlg::Command(int id) {
  switch (id) {
    case kBtnColour1: ColourButton(kSlotColour1, form_->colourWord); break;
    case kBtnColour2: ColourButton(kSlotColour2, form_->colourWord); break;
    case kBtnLine: ColourButton(kSlotLine, form_->colourWord); break;
    case kBtnField: ColourButton(kSlotField, form_->fieldWord); break;
    case kBtnEdges: EdgeColourButton(); break;
    case kBtnHelp:
      win_.ShowHelpResource(win_.Help().Topic(form_->helpTopic), platform::LoadString(form_->helpWord));
      break;
    default: break;
  }
}

void TEditExmpDlg::EdgeColourButton() {
  // The edge colour has no slot of the window: the colour window works on
  // the dialog's own value, which OK writes into the record.
  if ((form_->traits & trait::EdgeColour) == 0) return;
  // Without a colour window the button does nothing, and neither flag is set.
  TColWin* colours = win_.ColorWin();
  if (colours == nullptr) return;
  colourChanged_ = true;
  edgeColourOpened_ = true;
  // The colour window receives the address of edgeColour_; edgeColourOpened_ records this so that
  // Destroy can take the address back.
  colours->Open(-1, &edgeColour_, kRepaintNothing, platform::LoadString(form_->colourWord));
}

void TEditExmpDlg::CmCancel() {
  // The flag tells that a colour window was asked for, not that a colour was picked. On OK,
  // WriteBack makes the same call once the record is replaced.
  if (colourChanged_) win_.ColorChanged();
  TDlg::CmCancel();
}

void TEditExmpDlg::Destroy() {
  // The colour window outlives the dialog: it must not write into it.
  if (edgeColourOpened_)
    if (TColWin* colours = win_.ColorWin()) colours->ForgetSelection(&edgeColour_);
  // Detaching comes before the base class takes the dialog down, and clearing the flag keeps a
  // second call from repeating it.
  edgeColourOpened_ = false;
  TDlg::Destroy();
}

// ------------------------------------------------------------ reading

bool TEditExmpDlg::StoreFields() {
  // Each OK reads into a fresh copy, so an earlier refused OK leaves nothing behind.
  TakeCopy();
  std::uint32_t mask = ReadColours();
  // The boxes are read before the formulas because a formula row's condition is asked of copy_,
  // which must already hold the new choices.
  mask |= ReadChecks();
  // Bounds come before numbers, since ReadReal tests an arrow's parameter against the new
  // interval. The chain stops at the first refusal, so the user gets one message at a time.
  if (!ReadFormulas(mask) || !ReadBounds(mask) || !ReadNumbers(mask)) return false;
  mask |= ReadRadios();
  // Finish may add bits to the mask and compares pens with the stored record, so it belongs after
  // the last reading step and before WriteBack.
  Finish(mask);
  WriteBack();
  if (changeMask_ != nullptr) *changeMask_ = mask;
  return true;
}

// The result is false in each case, so callers can write `return Fail(...)` or `condition ||
// Fail(...)`. Focus and selection go to the control only when its id lies between kFormula1 and
// kValue3.
bool TEditExmpDlg::Fail(std::uint16_t code, int id) {
  win_.MessageById(code);
  if (Has(id) && id >= kFormula1 && id <= kValue3) {
    SetFocus(id);
    SelectText(id);
  }
  return false;
}

std::uint32_t TEditExmpDlg::ReadColours() {
  const auto& colourSlots = win_.ColorSlot();
  ExmpRec& original = win_.Example(index_);
  copy_.colour1 = static_cast<std::uint16_t>(colourSlots[kSlotColour1]);
  copy_.colour2 = static_cast<std::uint16_t>(colourSlots[kSlotColour2]);
  exmp::LineColour(copy_) = static_cast<std::uint16_t>(colourSlots[kSlotLine]);
  const bool field = (form_->traits & trait::FieldColour) != 0;
  if (field) DirectionFields(copy_).Colour() = colourSlots[kSlotField];
  const bool edges = (form_->traits & trait::EdgeColour) != 0;
  if (edges) SurfaceFields(copy_).EdgeColour() = edgeColour_;
  // The comparison is with the stored record, so opening the colour window and keeping the same
  // colours does not count as a change.
  const bool changed = copy_.colour1 != original.colour1 || copy_.colour2 != original.colour2 ||
                       exmp::LineColour(copy_) != exmp::LineColour(original) ||
                       (field && DirectionFields(copy_).Colour() != DirectionFields(original).Colour()) ||
                       (edges && SurfaceFields(copy_).EdgeColour() != SurfaceFields(original).EdgeColour());
  return changed ? change::Look : 0;
}

std::uint32_t TEditExmpDlg::ReadChecks() {
  // Rows are applied in table order: where two of them write one field, the later one stands.
  for (const CheckRow& row : form_->checks) row.toggle.set(copy_, Checked(row.id));
  // Boxes may write one field twice ("hacer periódica" drops the lock), so
  // the words are compared with the record as stored once all are read.
  ExmpRec& stored = win_.Example(index_);
  std::uint32_t mask = 0;
  for (const CheckRow& row : form_->checks)
    if (row.toggle.word(copy_) != row.toggle.word(stored)) mask |= row.change;
  return mask;
}

bool TEditExmpDlg::ReadFormulas(std::uint32_t& mask) {
  // A list is taken as typed, also in a derived example.
  for (const FormulaRow& row : form_->formulas)
    if (row.read == F::List && Has(row.id)) copy_.text[static_cast<std::size_t>(row.text)] = Cut(GetText(row.id));
  // The formula boxes of a derived example hold the notice set by ShowFormulas, which must be
  // neither compiled nor stored.
  if (Derived()) return true;
  for (const FormulaRow& row : form_->formulas) {
    if (!Has(row.id) || row.read == F::Never || row.read == F::List) continue;
    // A row without a condition is read whenever its control exists.
    if (row.when != nullptr && !row.when(copy_)) continue;
    if (!ReadFormula(row, mask)) return false;
  }
  return true;
}

bool TEditExmpDlg::ReadFormula(const FormulaRow& row, std::uint32_t& mask) {
  switch (row.read) {
    case F::Plain: return ReadCompiled(row.id, Cut(GetText(row.id)), row.text, mask);
    case F::Index: {
      if (!ReadCompiled(row.id, Cut(GetText(row.id)), row.text, mask)) return false;
      // Compiled a second time to look at the tree, which ReadCompiled has dropped. An index must
      // be one bare variable without operands: "K" passes, "K+1" has an operator at its root and
      // is refused.
      const ExprPtr index = win_.CompileOrNull(copy_.text[static_cast<std::size_t>(row.text)]);
      const bool letter =
          index && !index->left && !index->right && !index->third && index->code >= OpVarA && index->code <= OpVarZ;
      return letter || Fail(kMsgNotUnderstood, row.id);
    }
    case F::Point: return ReadPoint(row, mask);
    case F::Equation: return ReadEquation(row, mask);
    case F::Radius: return ReadCompiled(row.id, Cut(GetText(row.id)), row.text, mask) && WriteRadius();
    case F::List:
    case F::Never: break;
  }
  return true;
}

bool TEditExmpDlg::ReadCompiled(int id, std::string typed, int text, std::uint32_t& mask) {
  // Compiling serves as a check here: the tree is dropped at once and only the code counts. A
  // refused text does not reach copy_.
  const std::uint16_t code = win_.Interp().Compile(typed);
  win_.Interp().currentTree.reset();
  if (code != 0) return Fail(code, id);
  auto& slot = copy_.text[static_cast<std::size_t>(text)];
  if (typed != slot) mask |= change::Recompile | change::Data;
  slot = std::move(typed);
  return true;
}

bool TEditExmpDlg::ReadPoint(const FormulaRow& row, std::uint32_t& mask) {
  const std::string point = Cut(GetText(row.id));
  std::string inner = point;
  // One outer pair of parentheses is optional: "(1,2,3)" and "1,2,3" both store "1,2,3".
  if (inner.size() >= 2 && inner.front() == '(' && inner.back() == ')') inner = inner.substr(1, inner.size() - 2);
  // The trees are needed for the check alone and go away with the function.
  std::array<ExprPtr, 3> trees;
  const std::uint16_t code = win_.CompileTriple(inner, trees);
  if (code != 0) return Fail(code, row.id);
  auto& slot = copy_.text[static_cast<std::size_t>(row.text)];
  if (point != slot) mask |= change::Recompile | change::Data;
  slot = inner;
  return true;
}

bool TEditExmpDlg::ReadEquation(const FormulaRow& row, std::uint32_t& mask) {
  const std::string equation = Cut(GetText(row.id));
  std::string expression;
  // The equation is kept twice: whole, as the description that ShowFormulas shows again, and as
  // the expression made from it, which is what gets compiled. Neither is written until the
  // expression has compiled.
  if (!SplitAtEquals(expression, equation)) return Fail(kMsgNoEquals, row.id);
  const std::uint16_t code = win_.Interp().Compile(expression);
  win_.Interp().currentTree.reset();
  if (code != 0) return Fail(code, row.id);
  if (equation != copy_.text[TextDescription]) mask |= change::Recompile | change::Data;
  copy_.text[TextDescription] = equation;
  copy_.text[static_cast<std::size_t>(row.text)] = expression;
  return true;
}

// Turns a radius into the three coordinate formulas of a spherical surface. It takes the radius
// from TextFourth, so the typed text must be stored there first.
bool TEditExmpDlg::WriteRadius() {
  const std::string& r = copy_.text[TextFourth];
  // The parentheses keep a sum together: 1+u becomes "(1+u)sin(u)cos(t)", where without them only
  // u would be multiplied.
  const std::string texts[3] = {"(" + r + ")sin(u)cos(t)", "(" + r + ")sin(u)sin(t)", "(" + r + ")cos(u)"};
  // The lengths are tested before any text is written. The longest form adds 14 characters, so the
  // radius must be that much shorter than MaxText.
  for (const auto& t : texts)
    if (t.size() > ExmpRec::MaxText) return Fail(kMsgOutOfRange, kFormula4);
  for (int j = 0; j < 3; ++j) copy_.text[static_cast<std::size_t>(j)] = texts[j];
  return true;
}

bool TEditExmpDlg::ReadRevolutionBounds(std::uint32_t& mask) {
  const long before[2] = {static_cast<long>(RevolutionFields(copy_).Letters1()),
                          static_cast<long>(RevolutionFields(copy_).Letters2())};
  // Starts at 0 and collects the letters of both ends of each interval; the fields are written
  // after the four bounds have been evaluated.
  long packed[2] = {};
  for (const RevolutionBoundField& b : kRevolutionBounds) {
    std::string text = GetText(b.id);
    long double v = 0;
    int letter = 0;
    const std::uint16_t code = win_.Interp().EvalAssignment(text, v, letter);
    if (code != 0) return Fail(code, b.id);
    if (std::fabs(v - b.value(copy_)) > kBoundGap) mask |= change::Recompile;
    b.value(copy_) = v;
    packed[b.letters == &fields::FieldOf<&Revolution::Letters1> ? 0 : 1] += letter * b.scale;
  }
  // A bound tied to another letter counts as a change even when its value stays the same.
  if (packed[0] != before[0] || packed[1] != before[1]) mask |= change::Recompile;
  const RevolutionFields revolution(copy_);
  revolution.Letters1() = packed[0];
  revolution.Letters2() = packed[1];
  // With this set, ShowBounds shows the bounds together with their letters.
  revolution.Params() = 1;
  return true;
}

// Reads the typed bounds and marks into local arrays, and touches copy_ only after each text has
// evaluated and the intervals have passed the order test. Revolution bounds take their own path
// because they may carry parameter letters.
bool TEditExmpDlg::ReadBounds(std::uint32_t& mask) {
  if (form_->domain == Domain::Revolution) return ReadRevolutionBounds(mask);
  const bool lockable = Lockable(form_->domain);
  const bool locked = lockable && GetCheck(kCheck1) != 0;
  long double values[4] = {};
  long double marks[4][2] = {};
  for (int j = 0; j < 4; ++j) {
    const DomainBound& b = kBounds[j];
    // A bound without a control keeps its stored value and still takes part in the order test.
    values[j] = b.value(copy_);
    if (!Has(b.id)) continue;
    std::string text = GetText(b.id);
    if (form_->domain != Domain::Plain && b.firstMark != nullptr) {
      // The suffix must come off first, since the rest is evaluated as a plain constant.
      text = SplitMarks(text, marks[j][0], marks[j][1]);
      // A Marked domain keeps only the first kind of mark, so three or four signs have no effect
      // there.
      if (form_->domain == Domain::Marked) marks[j][1] = 0;
      if (lockable && !locked) marks[j][0] = marks[j][1] = 0;
    }
    const std::uint16_t code = win_.EvalConstant(text, values[j]);
    if (code != 0) return Fail(code, b.id);
  }
  // Equal ends are refused too: 1 to 1 fails because 1 is less than 1 + 1e-13. The test needs an
  // upper control, which is also where the focus goes.
  const bool firstBad = Has(kHigh1) && values[2] < values[0] + kBoundGap;
  if (firstBad || (Has(kHigh2) && values[3] < values[1] + kBoundGap))
    return Fail(kMsgInconsistent, firstBad ? kHigh1 : kHigh2);
  for (int j = 0; j < 4; ++j) {
    const DomainBound& b = kBounds[j];
    if (form_->domain == Domain::Plain || b.firstMark == nullptr) continue;
    b.firstMark(copy_) = marks[j][0];
    b.secondMark(copy_) = marks[j][1];
  }
  if (lockable && !locked) {
    // The typed interval is the period; the curve spans the view.
    if (form_->domain == Domain::LockedOrPeriod) {
      const ExplicitFields graph(copy_);
      // A periodic curve's period is compiled into it.
      const bool moved = std::fabs(values[0] - graph.PeriodStart()) > kBoundGap ||
                         std::fabs(values[2] - values[0] - graph.PeriodLength()) > kBoundGap;
      if (moved && exmp::IsPeriodic(copy_)) mask |= change::Recompile | change::Data;
      // Replaced only after the comparison above has used the old period. Typing 1 and 4 stores
      // start 1 and length 3.
      graph.PeriodStart() = values[0];
      graph.PeriodLength() = values[2] - values[0];
    }
    // From here on these two entries hold the view's x range, which the loop below stores as the
    // domain. The typed ends live on only as the period, and in a LockedOrView domain not at all.
    values[0] = win_.View().Limits().xmin;
    values[2] = win_.View().Limits().xmax;
  }
  for (int j = 0; j < 4; ++j) {
    long double& field = kBounds[j].value(copy_);
    if (std::fabs(values[j] - field) > kBoundGap) mask |= change::Recompile | change::Data;
    // Stored even when the difference is too small to set a bit.
    field = values[j];
  }
  return true;
}

bool TEditExmpDlg::ReadNumbers(std::uint32_t& mask) {
  // Starts from the stored divisions, for a form where one of them has no control. ReadInt and
  // ReadBandDivisions replace them and CheckGrid tests the pair, so a grid row must stand after
  // the division rows in the table.
  divisions_ = {static_cast<std::int16_t>(exmp::Divisions1(copy_)), static_cast<std::int16_t>(exmp::Divisions2(copy_))};
  for (const NumberRow& row : form_->numbers)
    if (Has(row.id) && !ReadNumber(row, mask)) return false;
  return true;
}

bool TEditExmpDlg::ReadNumber(const NumberRow& row, std::uint32_t& mask) {
  std::string text;
  switch (row.read) {
    case N::Int:
    case N::Density: return ReadInt(row, GetText(row.id), mask);
    case N::MarkedDensity: {
      text = GetText(row.id);
      const std::uint8_t marker = text.find('@') != std::string::npos ? 1 : 0;
      // The sign may stand anywhere in the text: "40@" sets the marker and leaves "40" to be
      // evaluated.
      std::erase(text, '@');
      if (exmp::DensityMarker(copy_) != marker) mask |= change::Data;
      exmp::DensityMarker(copy_) = marker;
      return ReadInt(row, text, mask);
    }
    case N::PenWidth: {
      text = GetText(row.id);
      const bool asDefault = !text.empty() && text.back() == '@';
      if (asDefault) text.pop_back();
      // The width has to be accepted before it is handed to the window's pens. It is then taken
      // from copy_, with the row's shift already added.
      if (!ReadInt(row, text, mask)) return false;
      if (asDefault) win_.Pens().SetExampleWidth(static_cast<std::int16_t>(row.whole.get(copy_)));
      return true;
    }
    case N::Real:
    case N::Positive:
    case N::ArrowParameter: return ReadReal(row, mask);
    case N::FieldLength: return ReadFieldLength(row, mask);
    case N::BandDivisions: return ReadBandDivisions(row, mask);
    case N::GridCells:
    case N::BandCells:
    case N::GridOrder: return CheckGrid(row);
  }
  return true;
}

bool TEditExmpDlg::ReadInt(const NumberRow& row, std::string text, std::uint32_t& mask) {
  std::int32_t v = 0;
  std::uint16_t code = win_.Interp().EvalIntInRange(text, row.lo, row.hi, v);
  // A number outside the range gets the row's own message; other errors keep the code of the
  // evaluation.
  if (code == TInterpreter::EvalOutOfRange) code = row.message;
  const bool density = row.read == N::Density || row.read == N::MarkedDensity;
  // A density range may run from negative to positive, so 0 is refused separately.
  if (code == 0 && density && v == 0) code = row.message;
  if (code != 0) return Fail(code, row.id);
  Note(copy_, row.whole, v + row.shift, row.change, mask);
  // The divisions are kept as typed, without the shift, and that is the number CheckGrid works
  // with.
  if (row.id == kDivisions1) divisions_[0] = v;
  if (row.id == kDivisions2) divisions_[1] = v;
  return true;
}

bool TEditExmpDlg::ReadReal(const NumberRow& row, std::uint32_t& mask) {
  long double x = 0;
  const std::uint16_t code = win_.EvalConstant(GetText(row.id), x);
  if (code != 0) return Fail(code, row.id);
  // Written as a negated test so that a value that is not a number is refused as well.
  if (row.read == N::Positive && !(x > 0)) return Fail(row.message, row.id);
  // The arrow sits on the curve's own interval.
  const bool outside = x < exmp::DomainLow1(copy_) || x > exmp::DomainHigh1(copy_);
  // The interval limits the arrow only while box 1 is ticked. ReadBounds has already put the new
  // ends into copy_.
  if (row.read == N::ArrowParameter && Checked(kCheck1) && outside) return Fail(row.message, row.id);
  if (std::fabs(x - row.real(copy_)) > kBoundGap) mask |= row.change;
  row.real(copy_) = x;
  return true;
}

bool TEditExmpDlg::ReadFieldLength(const NumberRow& row, std::uint32_t& mask) {
  std::string text = GetText(row.id);
  long double length = 0;
  int letter = 0;
  const std::uint16_t code = win_.Interp().EvalAssignment(text, length, letter);
  if (code != 0) return Fail(code, row.id);
  // The field counts tenths, so 2.5 is stored as 25, and row.lo is a limit in tenths too.
  const std::int32_t tenths = RoundToInt(length * 10);
  if (tenths < row.lo || letter > kLastLengthLetter) return Fail(row.message, row.id);
  Note(copy_, row.whole, tenths, row.change, mask);
  // The letter is compared apart from the length: tying the same length to another parameter is a
  // change as well.
  const std::int16_t before = DirectionFields(copy_).LengthLetter();
  DirectionFields(copy_).LengthLetter() = static_cast<std::int16_t>(letter);
  if (before != letter) mask |= row.change;
  // A length tied to a parameter takes its value.
  if (letter > 0) win_.Interp().SetVariable(letter, length);
  return true;
}

bool TEditExmpDlg::ReadBandDivisions(const NumberRow& row, std::uint32_t& mask) {
  std::string text = GetText(row.id);
  std::int16_t axis = 0;
  if (const std::size_t at = text.find('@'); at != std::string::npos) {
    const long d = std::strtol(text.c_str() + at + 1, nullptr, 10);
    // Codes 1 to 3 and 11 to 13 are taken. Any other leaves axis at 0, which means no bands around
    // an axis, and the suffix is dropped in both cases.
    if (d % 10 >= 1 && d % 10 <= 3 && (d / 10 == 0 || d / 10 == 1)) axis = static_cast<std::int16_t>(d);
    text.resize(at);
  }
  std::int32_t v = 0;
  // The range applies to the number as typed, before it is doubled for an axis.
  std::uint16_t code = win_.Interp().EvalIntInRange(text, row.lo, row.hi, v);
  if (code == TInterpreter::EvalOutOfRange) code = row.message;
  if (code != 0) return Fail(code, row.id);
  // Bands around an axis: twice the divisions less one of each side.
  divisions_[0] = axis > 0 ? 2 * (v - (axis < 10 ? 1 : 0)) : v;
  // With an axis in use a changed count calls for a recompile; without one the row's own change
  // bit applies.
  Note(copy_, row.whole, divisions_[0], axis > 0 ? change::Recompile : row.change, mask);
  if (RevolutionFields(copy_).AxisCode() != axis) mask |= change::Recompile;
  RevolutionFields(copy_).AxisCode() = axis;
  return true;
}

// Tests the two divisions together, which no single number row can do. On failure the focus goes
// to the control named by the row.
bool TEditExmpDlg::CheckGrid(const NumberRow& row) {
  const long first = divisions_[0], second = divisions_[1];
  switch (row.read) {
    case N::GridOrder: return second >= first || Fail(row.message, row.id);
    case N::BandCells:
      // Around an axis the first count is already doubled: "10@1" with 10 second divisions gives
      // (2 * 18 + 3) * 11 = 429 to hold against the limit.
      if (RevolutionFields(copy_).AxisCode() > 0)
        return (2 * first + 3) * (second + 1) <= row.hi || Fail(row.message, row.id);
      [[fallthrough]];
    // n divisions have n + 1 grid points, so 20 by 30 needs 21 * 31 = 651.
    default: return (first + 1) * (second + 1) <= row.hi || Fail(row.message, row.id);
  }
}

std::uint32_t TEditExmpDlg::ReadRadios() {
  std::uint32_t mask = 0;
  for (const RadioRow& row : form_->radios) {
    // row.none is what gets stored when no button is on; a negative value leaves the field as it
    // is. Otherwise the first ticked button wins.
    int choice = row.none;
    for (int j = 0; j < row.readCount; ++j) {
      if (Checked(row.first + j)) {
        choice = j;
        break;
      }
    }
    if (choice >= 0) Note(copy_, row.stores, choice, row.change, mask);
  }
  return mask;
}

void TEditExmpDlg::Finish(std::uint32_t& mask) {
  const std::uint8_t traits = form_->traits;
  if ((traits & trait::SegmentDots) != 0 && Checked(kCheck5)) mask |= change::SegmentPoints;
  if ((traits & trait::CycloidTurns) != 0) {
    const long double radius = exmp::SecondValue(copy_);
    // Keeps the two quotients ready: radius 2 and third value 3 give 0.5 and 1.5. The radius must
    // not be 0.
    CycloidFields(copy_).Ratios() = LdPoint3{1.0L / radius, exmp::ThirdValue(copy_) / radius, 0.0L};
  }
  if ((traits & trait::LineStyle) != 0 && exmp::LineStyle(copy_) != exmp::ChoiceWord(copy_)) {
    // The choice word may have been set by ReadRadios just before, so the style is brought into
    // line with it here.
    exmp::LineStyle(copy_) = exmp::ChoiceWord(copy_);
    mask |= change::Look;
  }
  // Stands after the last bit is added, so the changes found in this method count as well.
  // MarkEdited below does not look at the mask and also runs after an OK that changed nothing.
  if (mask != 0) exmp::ModifiedByte(copy_) = 1;
  if ((traits & trait::Edited) != 0) MarkEdited(copy_);
  // A changed pen of an implicit curve goes to its traced pieces too.
  ExmpRec& original = win_.Example(index_);
  // Compares with the stored pen, which works only as long as WriteBack has not replaced it.
  const bool penChanged =
      exmp::PenWidth(copy_) != exmp::PenWidth(original) || exmp::LineColour(copy_) != exmp::LineColour(original);
  if ((traits & trait::StartPoints) != 0 && penChanged) {
    // These pieces are changed directly in the stored record and not in copy_.
    for (DefRec& d : original.defList) {
      d.pen.a = exmp::LineColour(copy_);
      d.pen.b = exmp::PenWidth(copy_);
    }
  }
}

void TEditExmpDlg::WriteBack() {
  ExmpRec& r = win_.Example(index_);
  // Texts and kind are saved before CopyFrom writes over the record, because both may have to be
  // put back.
  const auto texts = r.text;
  const std::uint16_t storedKind = r.kind;
  r.CopyFrom(copy_, false);
  r.kind = storedKind;
  if (exmp::IsDerivedRecord(r)) {
    // A derived example keeps its formulas; only a typed list is taken.
    const auto typed = r.text;
    // Puts the old formulas back as a whole, then takes from the typed texts only the rows read as
    // lists.
    r.text = texts;
    for (const FormulaRow& row : form_->formulas)
      if (row.read == FormulaRead::List)
        r.text[static_cast<std::size_t>(row.text)] = typed[static_cast<std::size_t>(row.text)];
  }
  // The count comes from scanning the text now in the record, so this must follow the restoring of
  // the texts. With no values present the count stays as it is.
  if ((form_->traits & trait::ListCount) != 0 && !r.values.empty())
    r.listCount = static_cast<std::uint16_t>(ScanNumberList(r.text[TextFourth], r.values));
  // A locked interval also sets the range of the table; without the lock the table keeps its own.
  if (Lockable(form_->domain) && exmp::LockByte(r) != 0) {
    r.tableLow = exmp::DomainLow1(r);
    r.tableHigh = exmp::DomainHigh1(r);
  }
  // Called once the record is complete, after the texts and the list count are settled.
  win_.MakeDescription(index_);
  if (colourChanged_) win_.ColorChanged();
}
