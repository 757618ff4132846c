/*
 * Steers a point in a surface's parameter domain, keeping value_, two scroll bars and two edits in
 * step. Choosing a record runs Apply, which loads that record's domain into min_ and max_ and
 * derives the values from the bars. Moving a bar goes from position to value to edit, while OK
 * goes the other way, from edit through ComputeSlice to value and bar. Both ways then mark the
 * window's composite out of date and ask for a repaint. The number of slider units is asked of the
 * window at each use, so no copy of it can go stale here.
 */
#include "plot3d/TSliceDlg.h"

#include <algorithm>
#include <string>

#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot3d/SliceSteps.h"
#include "plot3d/TPlotRWin.h"

namespace {

constexpr char kTemplate[] = "SLICER";
constexpr int kCurrentX = 231;
constexpr int kCurrentY = 232;
constexpr int kArrowX = 233;
constexpr int kArrowY = 234;
constexpr int kStrTrace = 155;         // "traza"
constexpr int kStrCurrentValue = 345;  // "valor actual de x"
constexpr std::uint16_t kMsgNoSense = 1;
constexpr std::uint16_t kMsgDuplicate = 122;  // "etiqueta duplicada"
constexpr std::size_t kEditLimit = 30;

}  // namespace

TSliceDlg::TSliceDlg(TPlotRWin& window)
    : TComboDlg(window, kTemplate, nullptr, Answering(kind::tool::Sliced)), owner_(window) {
  AcceptDerived = true;
}

void TSliceDlg::SetupControls() {
  const std::int32_t n = owner_.Animation().SliderSteps();
  for (int bar : {kXBar, kYBar}) {
    ScrollSetRange(bar, 0, std::max<std::int32_t>(n, 0));
    ScrollSetSteps(bar, 1, std::max<std::int32_t>(owner_.Animation().SliderPage(), 1));
    // The bars start midway, rounded down: 7 units give position 3, and a zero or negative count
    // gives 0.
    ScrollSetPosition(bar, std::max<std::int32_t>(n, 0) / 2);
  }
  SetCheck(kStaticRadio, 1);
  SetCheck(kAnimatedRadio, 0);
  for (int combo : {kFirstLetterCombo, kSecondLetterCombo}) {
    ComboClear(combo);
    for (const char* c = kLetters; *c != '\0'; ++c) ComboAdd(combo, std::string(1, *c));
  }
  // Two different letters are preselected, since CmTangent refuses equal ones for an animated
  // plane.
  ComboSetSelIndex(kFirstLetterCombo, 0);
  ComboSetSelIndex(kSecondLetterCombo, 1);
  SetCaption(platform::LoadString(kStrTrace) + " [" + owner_.FileNamePart() + "]");
  EnableTangent();
}

void TSliceDlg::RefillCombo() {
  TComboDlg::RefillCombo();
  if (IsCreated()) EnableTangent();
}

void TSliceDlg::EnableTangent() { EnableControl(kCmTangent, owner_.Inventory().HasRoom()); }

void TSliceDlg::Apply() {
  // CmTangent sets busy_ while it adds its record; a selection change arriving meanwhile would
  // otherwise overwrite the domain and the values.
  if (busy_ || ChosenPosition() < 0 || !owner_.IsValidIndex(ChosenRecord())) return;
  const ExmpRec& r = owner_.Example(ChosenRecord());
  min_ = r.domainLow;
  max_ = r.domainHigh;
  const std::int32_t n = owner_.Animation().SliderSteps();
  value_.x = slice::ValueAt(ScrollPosition(kXBar), min_.x, max_.x, n, value_.x);
  value_.y = slice::ValueAt(ScrollPosition(kYBar), min_.y, max_.y, n, value_.y);
  ShowSliceValues();
  RepaintOverlay();
}

void TSliceDlg::SetScrollRanges() {
  if (!IsCreated()) return;
  for (int bar : {kXBar, kYBar}) {
    ScrollSetRange(bar, 0, std::max<std::int32_t>(owner_.Animation().SliderSteps(), 0));
    ScrollSetSteps(bar, 1, std::max<std::int32_t>(owner_.Animation().SliderPage(), 1));
  }
  // The values are taken from the edits, not from the bars, because an old position means another
  // value once the number of units changes. If an edit does not evaluate, the values and positions
  // stay.
  ComputeSlice();
  if (IsVisible()) RepaintOverlay();
}

void TSliceDlg::ShowSliceValues() {
  SetText(kXEdit, owner_.FormatNumber(value_.x));
  SetText(kYEdit, owner_.FormatNumber(value_.y));
  // The surface's two variables, by its form.
  const kind::SurfaceForm form = kind::KindRowOf(ChosenKind()).surface;
  const char first = form == kind::SurfaceForm::Explicit ? 'x' : (form == kind::SurfaceForm::Cylindrical ? 'r' : 't');
  const char second = form == kind::SurfaceForm::Explicit ? 'y' : (form == kind::SurfaceForm::Cylindrical ? 't' : 'u');
  std::string current = platform::LoadString(kStrCurrentValue);
  // The last character of the text is the variable's letter and is overwritten, so a cylindrical
  // surface shows "r" and then "t". Calling back() on an empty string is undefined, hence the
  // test.
  if (!current.empty()) {
    current.back() = first;
    SetText(kCurrentX, current);
    current.back() = second;
    SetText(kCurrentY, current);
  }
  SetText(kArrowX, std::string(1, first) + " <--");
  SetText(kArrowY, std::string(1, second) + " <--");
}

bool TSliceDlg::ComputeSlice() {
  long double x = 0.0L, y = 0.0L;
  // Both texts are evaluated into locals first, so a failure in the second leaves the first value
  // unchanged too. Text past 30 characters is cut off before evaluation.
  if (owner_.EvalConstant(GetText(kXEdit).substr(0, kEditLimit), x) != 0 ||
      owner_.EvalConstant(GetText(kYEdit).substr(0, kEditLimit), y) != 0)
    return false;
  // std::clamp needs its low bound first, but a domain may run downwards: with 5 to -5 the bounds
  // become -5 and 5, and a typed 7 is held at 5.
  value_ = {std::clamp(x, std::min(min_.x, max_.x), std::max(min_.x, max_.x)),
            std::clamp(y, std::min(min_.y, max_.y), std::max(min_.y, max_.y))};
  const std::int32_t n = owner_.Animation().SliderSteps();
  ScrollSetPosition(kXBar, slice::PositionOf(value_.x, min_.x, max_.x, n));
  ScrollSetPosition(kYBar, slice::PositionOf(value_.y, min_.y, max_.y, n));
  return true;
}

void TSliceDlg::CmOk() {
  if (!ComputeSlice()) owner_.MessageById(kMsgNoSense);
  RepaintOverlay();
}

void TSliceDlg::RepaintOverlay() {
  owner_.Layers().SetCompositeValid(false);
  owner_.Invalidate();
}

int TSliceDlg::LetterOf(int combo) const {
  const int k = ComboSelIndex(combo);
  // The result is the letter's place in the whole alphabet, not its index in the list, which has
  // gaps: index 17 is "s" and gives 19. No selection gives 0.
  if (k < 0 || k >= static_cast<int>(sizeof(kLetters) - 1)) return 0;
  return kLetters[k] - 'a' + 1;
}

void TSliceDlg::CmTangent() {
  if (ChosenPosition() < 0 || !owner_.IsValidIndex(ChosenRecord())) return;
  int first = LetterOf(kFirstLetterCombo);
  const int second = LetterOf(kSecondLetterCombo);
  if (GetCheck(kAnimatedRadio) != 0) {
    if (first == second) {
      owner_.MessageById(kMsgDuplicate);
      return;
    }
  } else {
    // A static plane passes 0 as its first letter, so the duplicate test does not concern it.
    first = 0;
  }
  busy_ = true;
  owner_.AddTangentPlaneRecord(ChosenRecord(), value_.x, value_.y, static_cast<std::int16_t>(first),
                               static_cast<std::int16_t>(second));
  busy_ = false;
}

void TSliceDlg::Animate(bool first, bool reverse) {
  if (ChosenPosition() < 0 || !owner_.IsValidIndex(ChosenRecord())) return;
  const long double lo = first ? min_.x : min_.y;
  const long double hi = first ? max_.x : max_.y;
  // A reference into value_, so what it holds after AnimateSlice is what the edits and the bar
  // show.
  long double& value = first ? value_.x : value_.y;
  const std::int32_t n = owner_.Animation().SliderSteps();
  // Nothing to walk over: the value stays.
  if (!slice::CanStep(lo, hi, n)) return;
  Hide();
  owner_.AnimateSlice(lo, value, hi, reverse);
  Show();
  ShowSliceValues();
  ScrollSetPosition(first ? kXBar : kYBar, slice::PositionOf(value, lo, hi, n));
}

void TSliceDlg::Command(int id) {
  switch (id) {
    case kCmReverseX: Animate(true, true); break;
    case kCmCycleX: Animate(true, false); break;
    case kCmReverseY: Animate(false, true); break;
    case kCmCycleY: Animate(false, false); break;
    case kCmTangent: CmTangent(); break;
    default: break;
  }
}

void TSliceDlg::Notify(int id, platform::ControlEvent event) {
  if (event == platform::ControlEvent::Scrolled && (id == kXBar || id == kYBar)) {
    const bool x = id == kXBar;
    long double& v = x ? value_.x : value_.y;
    // Only the moved bar's value is recomputed. Deriving the other one from its position as well
    // could replace an exactly typed number with the nearest slider step.
    v = slice::ValueAt(ScrollPosition(id), x ? min_.x : min_.y, x ? max_.x : max_.y, owner_.Animation().SliderSteps(),
                       v);
    RepaintOverlay();
    SetText(x ? kXEdit : kYEdit, owner_.FormatNumber(v));
    return;
  }
  TComboDlg::Notify(id, event);
}
