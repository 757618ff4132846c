/*
 * Edits the plot window's list of shaded regions, which the dialog reads and changes in place.
 * CmShade builds a region from the controls and puts it at the front; the erase commands remove
 * regions; these three finish in Changed, which marks the picture stale and rebuilds the list.
 * Picking a region goes the other way: ShowRegion copies its settings into the dialog's members
 * and ShowInterval puts them into the controls. Positions in the region list equal positions in
 * Shades(), and selection and erasing depend on that.
 */
#include "tools/TShadeDlg.h"

#include <algorithm>

#include "platform/Resources.h"
#include "tools/TPlotAWin.h"

namespace {
constexpr int kStrBetween = 185;  // "entre"
constexpr int kStrAbove = 186;    // "encima"
constexpr int kStrBelow = 187;    // "debajo"
constexpr std::uint16_t kSelectTwo = 23;
constexpr int kModeAbove = -1;
constexpr int kModeBelow = -2;
constexpr int kLetterBase = 64;  // slot 1 is 'A'

// Folds the two marker values of second into the negative modes; another value is the index of the
// second curve and means "between".
int ModeOf(const ShadeRec& s) {
  if (s.second == ShadeRec::Above) return kModeAbove;
  if (s.second == ShadeRec::Below) return kModeBelow;
  return s.second;
}
}  // namespace

TShadeDlg::TShadeDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : T2ComboDlg(window, std::move(templateName), remembered, kinds, kinds), Plot(window) {
  AcceptPolynomial = true;
  AcceptDerived = true;
  // Until a region is shown or added, the interval offered is the visible x range.
  const LdRect& v = window.View().Limits();
  Left = v.xmin;
  Right = v.xmax;
}

void TShadeDlg::SetupWindow() {
  T2ComboDlg::SetupWindow();
  // Must come before ShowRegion, which reads the selection that filling the list makes.
  FillRegionList();
  if (Plot.Regions().Shades().empty())
    ShowInterval(kModeAbove);
  else
    ShowRegion();
  if (Plot.ColorWindowOpen()) Plot.ChooseColor(kShadeColourSlot);
  SetCheck(kIntersectionBox, Plot.CarriedFlags()[plotdoc::FlagShadeIntersection] != 0 ? 1 : 0);
}

void TShadeDlg::FillRegionList() {
  if (!IsCreated()) return;
  ComboClear(kRegionCombo);
  auto text = [this](std::uint16_t i) {
    // A region whose record index is no longer valid still gets a line, with "?" for its text.
    // Skipping it would shift the later lines against Shades(), and CmErase would remove the wrong
    // region.
    return Plot.IsValidIndex(i) ? Plot.Example(i).text[TextDescription] : std::string("?");
  };
  for (const ShadeRec& s : Plot.Regions().Shades()) {
    const int mode = ModeOf(s);
    std::string line = platform::LoadString(mode == kModeAbove   ? kStrAbove
                                            : mode == kModeBelow ? kStrBelow
                                                                 : kStrBetween);
    line += " {" + text(s.first);
    if (s.IsBetween()) line += " ; " + text(s.second);
    line += "}";
    ComboAdd(kRegionCombo, line);
  }
  // Position 0 is the newest region, so after an addition the erase button acts on the region just
  // made.
  if (!Plot.Regions().Shades().empty()) ComboSetSelIndex(kRegionCombo, 0);
  UpdateButtons();
}

void TShadeDlg::UpdateButtons() {
  const bool any = !Plot.Regions().Shades().empty();
  EnableControl(kCmErase, any);
  EnableControl(kCmEraseAll, any);
}

// Appends the linked parameter's letter to the number: link 1 gives "@A", since 1 + 64 is the code
// of 'A', and link 3 gives "@C". Link 0 means a plain number.
std::string TShadeDlg::BoundText(long double v, int link) const {
  std::string s = Plot.FormatNumber(v);
  if (link > 0) s += "@" + std::string(1, static_cast<char>(link + kLetterBase));
  return s;
}

void TShadeDlg::ShowRegion() {
  const int at = ComboSelIndex(kRegionCombo);
  if (at < 0 || static_cast<std::size_t>(at) >= Plot.Regions().Shades().size()) return;
  const ShadeRec& s = Plot.Regions().Shades()[static_cast<std::size_t>(at)];
  // The region's colour becomes the current shading colour, so the next region added takes it too
  // unless another is chosen.
  Plot.ColorSlot()[kShadeColourSlot] = static_cast<std::int16_t>(s.colour);
  Limited = s.limited != 0;
  Left = s.left;
  Right = s.right;
  LeftLink = s.LeftParam();
  RightLink = s.RightParam();
  // A record that the list does not offer gives a negative position; the combo then keeps its
  // former choice.
  const std::int16_t p1 = ComboIndexOf(static_cast<std::int16_t>(s.first));
  if (p1 >= 0) ComboSetSelIndex(kComboId, p1);
  if (s.IsBetween()) {
    const std::int16_t p2 = Combo2IndexOf(static_cast<std::int16_t>(s.second));
    if (p2 >= 0) ComboSetSelIndex(kCombo2Id, p2);
  }
  ShowInterval(ModeOf(s));
}

void TShadeDlg::ShowInterval(int mode) {
  SetCheck(kIntervalBox, Limited ? 1 : 0);
  SetText(kEditLeft, BoundText(Left, LeftLink));
  SetText(kEditRight, BoundText(Right, RightLink));
  SetCheck(kRadioAbove, mode == kModeAbove ? 1 : 0);
  SetCheck(kRadioBelow, mode == kModeBelow ? 1 : 0);
  // A region between curves passes its second record's index as mode, so this button is the case
  // left over.
  SetCheck(kRadioBetween, mode != kModeAbove && mode != kModeBelow ? 1 : 0);
  if (Plot.ColorWindowOpen()) Plot.ChooseColor(kShadeColourSlot);
}

// Reads and checks the input before changing anything: a bad interval end or a missing second
// curve gives a message and leaves regions, parameters and members alone.
void TShadeDlg::CmShade() {
  if (ChosenPosition() < 0) return;
  std::uint16_t code = 0;
  long double left = 0, right = 0;
  int leftLink = 0, rightLink = 0;
  const bool limited = GetCheck(kIntervalBox) != 0;
  // Without the interval box the edits are not evaluated, so bad text in them cannot block an
  // unlimited region; ends and links are then stored as 0.
  if (limited) {
    std::string text = GetText(kEditLeft).substr(0, kBoundLimit);
    code = Plot.Interp().EvalAssignment(text, left, leftLink);
    if (code == 0) {
      text = GetText(kEditRight).substr(0, kBoundLimit);
      code = Plot.Interp().EvalAssignment(text, right, rightLink);
    }
  }
  const bool between = GetCheck(kRadioBetween) != 0;
  // "Between" needs two different records; the other modes ignore the second list.
  if (code == 0 && between && (ChosenPosition2 < 0 || ChosenRecord2() == ChosenRecord())) code = kSelectTwo;
  if (code > 0) {
    Plot.MessageById(code);
    return;
  }
  ShadeRec s;
  s.first = static_cast<std::uint16_t>(ChosenRecord());
  s.second = between ? static_cast<std::uint16_t>(ChosenRecord2())
                     : (GetCheck(kRadioAbove) != 0 ? ShadeRec::Above : ShadeRec::Below);
  s.limited = limited ? 1 : 0;
  s.left = left;
  s.right = right;
  s.colour = static_cast<std::uint16_t>(Plot.ColorSlot()[kShadeColourSlot]);
  // The style packs the pattern number together with both parameter links; LeftParam and
  // RightParam give the links back in ShowRegion.
  s.style = ShadeRec::MakeStyle(PatternCounter, leftLink, rightLink);
  // A linked end also sets its parameter, so the parameter and the stored end start out with the
  // same value.
  if (leftLink > 0) Plot.Interp().SetVariable(leftLink, left);
  if (rightLink > 0) Plot.Interp().SetVariable(rightLink, right);
  Limited = limited;
  Left = left;
  Right = right;
  LeftLink = leftLink;
  RightLink = rightLink;
  Plot.Regions().Shades().insert(Plot.Regions().Shades().begin(), s);
  Changed();
  // Advances only after a successful addition and wraps to 0 after the last pattern. Erasing does
  // not turn it back.
  PatternCounter = (PatternCounter + 1) % ShadeRec::PatternCount;
}

void TShadeDlg::CmErase() {
  const int at = ComboSelIndex(kRegionCombo);
  // With nothing selected the index is negative, and the erase below would be given an invalid
  // position.
  if (at < 0 || static_cast<std::size_t>(at) >= Plot.Regions().Shades().size()) return;
  Plot.Regions().Shades().erase(Plot.Regions().Shades().begin() + at);
  Changed();
}

void TShadeDlg::CmEraseAll() {
  Plot.Regions().Shades().clear();
  Changed();
}

// Copies the box's state rather than toggling the flag, so being reached from both Command and
// Notify does no harm. The region list is unaffected and is not refilled.
void TShadeDlg::CmIntersection() {
  Plot.SetCarriedFlags(plotdoc::FlagShadeIntersection, GetCheck(kIntersectionBox) != 0 ? 1 : 0);
  Plot.Layers().SetBaseValid(false);
  Plot.Invalidate();
}

// Common end of additions and erasures. Refilling the list comes last, when the regions are final;
// it also moves the selection to the newest region and updates the erase buttons.
void TShadeDlg::Changed() {
  Plot.Layers().SetBaseValid(false);
  Plot.Document().SetModified(true);
  Plot.Invalidate();
  Plot.RecomputeUsedSymbols();  // the parameters the interval ends follow
  FillRegionList();
}

void TShadeDlg::Command(int id) {
  switch (id) {
    case kCmShade: CmShade(); break;
    case kCmErase: CmErase(); break;
    case kCmEraseAll: CmEraseAll(); break;
    case kCmColor:
      Plot.ChooseColor(kShadeColourSlot);
      ColourWindowOpened = true;
      break;
    case kIntersectionBox: CmIntersection(); break;
    default: break;
  }
}

void TShadeDlg::Notify(int id, platform::ControlEvent event) {
  if (id == kRegionCombo && event == platform::ControlEvent::SelectionChanged) {
    ShowRegion();
    return;
  }
  if (id == kIntersectionBox) {
    CmIntersection();
    return;
  }
  T2ComboDlg::Notify(id, event);
}
