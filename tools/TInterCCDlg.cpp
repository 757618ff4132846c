/*
 * Finds the meeting points of two chosen curves one at a time and shows each with its angle. The
 * selection hooks and the next button lead to FindIntersections, whose code passes through
 * ShowIntersection to the text and the buttons. The result code held by search_ decides whether
 * saving and marking work.
 */
#include "tools/TInterCCDlg.h"

#include "tools/SearchSteps.h"

namespace {
constexpr std::int16_t kCoordinateX = 24;
constexpr std::int16_t kCoordinateY = 25;
}  // namespace

TInterCCDlg::TInterCCDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds,
                         bool& degrees)
    : T2ComboDlg(window, std::move(templateName), remembered, kinds, kinds), Plot(window), Degrees(degrees) {
  AcceptPolynomial = true;
  AcceptDerived = true;
}

void TInterCCDlg::SetupWindow() {
  // While Ready is down, a selection hook that runs during the base setup starts no search; the
  // one call at the end searches once everything is filled.
  Ready = false;
  T2ComboDlg::SetupWindow();
  search_.Rewind();
  SetCheck(kDegreesBox, Degrees ? 1 : 0);
  ComboClear(kCoordinateCombo);
  for (const char* name : {"X", "Y", "Z"}) ComboAdd(kCoordinateCombo, name);
  ComboSetSelIndex(kCoordinateCombo, 0);
  CoordinateCode = kCoordinateX;
  search::FillAlphabet(*this, kParameterCombo);
  ParameterSlot = 1;
  Ready = true;
  FindIntersections();
}

void TInterCCDlg::SelectionChanged() {
  if (Ready && ChosenPosition2 >= 0) FindIntersections();
}

void TInterCCDlg::SelectionChanged2() {
  // The branch follows the second curve even while Ready is down; only the search is held back.
  search_.SelectBranch(Plot, ChosenRecord2());
  if (Ready && ChosenPosition() >= 0) FindIntersections();
}

void TInterCCDlg::FindIntersections() {
  if (!IsCreated()) return;
  const bool chosen = ChosenPosition() >= 0 && ChosenPosition2 >= 0 && Plot.IsValidIndex(ChosenRecord()) &&
                      Plot.IsValidIndex(ChosenRecord2());
  // A missing choice or a stale record is shown as not found, which replaces the previous text.
  ShowIntersection(chosen ? search_.Find(Plot, ChosenRecord(), ChosenRecord2()) : search::kNotFound);
}

void TInterCCDlg::ShowIntersection(int code) {
  const std::string text = search_.Show(Plot, ChosenRecord(), ChosenRecord2(), code, Degrees);
  Plot.Invalidate();
  SetText(kResultText, text.substr(0, kResultLimit));
  UpdateButtons();
}

void TInterCCDlg::UpdateButtons() {
  const bool found = search_.ResultCode() == search::kFound;
  EnableControl(kCmSave, found);
  EnableControl(kCmMarkPoint, found && Plot.HasRoom(false));
}

void TInterCCDlg::CmSave() {
  if (search_.ResultCode() != search::kFound) return;
  // The third combo entry, listed as Z, stores the angle: position 2 gives code 24 + 2 = 26, which
  // matches neither constant.
  const long double value =
      CoordinateCode == kCoordinateX ? search_.X() : (CoordinateCode == kCoordinateY ? search_.Y() : search_.Angle());
  search::StoreInParameter(Plot, ParameterSlot, value);
}

void TInterCCDlg::Command(int id) {
  switch (id) {
    case kCmNext:
      // The same record in both combos gets a message here instead of a search.
      if (ChosenRecord() == ChosenRecord2())
        Plot.MessageById(kMsgSelectTwo);
      else
        FindIntersections();
      break;
    case kCmSave: CmSave(); break;
    case kCmMarkPoint:
      if (search_.ResultCode() == search::kFound && Plot.HasRoom(true)) Plot.AddMarkedPoint(search_.X(), search_.Y());
      UpdateButtons();
      break;
    default: break;
  }
}

void TInterCCDlg::Notify(int id, platform::ControlEvent event) {
  if (id == kDegreesBox && event == platform::ControlEvent::Clicked) {
    Degrees = GetCheck(kDegreesBox) != 0;
    // Shows the present result again in the other unit without searching, so the search does not
    // step on to the next point.
    if (search_.ResultCode() == search::kFound) ShowIntersection(search::kFound);
    return;
  }
  if (event == platform::ControlEvent::SelectionChanged && id == kCoordinateCombo) {
    CoordinateCode = static_cast<std::int16_t>(kCoordinateX + ComboSelIndex(kCoordinateCombo));
    return;
  }
  if (event == platform::ControlEvent::SelectionChanged && id == kParameterCombo) {
    ParameterSlot = static_cast<std::int16_t>(ComboSelIndex(kParameterCombo) + 1);
    return;
  }
  T2ComboDlg::Notify(id, event);
}
