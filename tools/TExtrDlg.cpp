/*
 * Steps through the extremes of a quantity along the chosen curve. A new curve restarts the search
 * and refills the quantity and coordinate combos from the tables ExtremeSearch has for its kind.
 * FindExtremes hands its outcome to ShowExtreme, which sets found_, and that flag gates the save
 * and plot buttons as well as their commands.
 */
#include "tools/TExtrDlg.h"

#include "tools/SearchSteps.h"

TExtrDlg::TExtrDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TComboDlg(window, std::move(templateName), remembered, kinds), Plot(window) {
  AcceptPolynomial = true;
  AcceptDerived = true;
}

void TExtrDlg::FillNames(platform::Dialog& d, int id, const std::vector<std::string>& names) {
  d.ComboClear(id);
  for (const std::string& name : names) d.ComboAdd(id, name);
  d.ComboSetSelIndex(id, 0);
}

void TExtrDlg::SetupWindow() {
  search_.Rewind();
  TComboDlg::SetupWindow();
  search::FillAlphabet(*this, kParameterCombo);
  ParameterSlot = 1;
  FindExtremes();
}

void TExtrDlg::SelectionChanged() {
  search_.Restart(ChosenKind());
  FillNames(*this, kQuantityCombo, ExtremeSearch::QuantityNames(ChosenKind()));
  search_.SetQuantity(ExtremeSearch::QuantityAt(ChosenKind(), 0));
  FillNames(*this, kCoordinateCombo, ExtremeSearch::CoordinateNames(ChosenKind()));
  CoordinateCode = ExtremeSearch::CoordinateAt(ChosenKind(), 0);
  FindExtremes();
}

void TExtrDlg::FindExtremes() {
  if (!IsCreated()) return;
  const bool chosen = ChosenPosition() >= 0 && Plot.IsValidIndex(ChosenRecord());
  // Find runs only on a valid record; otherwise false goes on, so an old result cannot stay
  // usable.
  ShowExtreme(chosen && search_.Find(Plot, ChosenRecord()));
}

void TExtrDlg::ShowExtreme(bool found) {
  // The flag is down while Show runs and has its new value before the buttons are updated from it.
  found_ = false;
  const std::string text = search_.Show(Plot, ChosenRecord(), found);
  found_ = found;
  Plot.Invalidate();
  SetText(kResultText, text.substr(0, kResultLimit));
  UpdateButtons();
}

void TExtrDlg::UpdateButtons() {
  EnableControl(kCmSave, found_);
  EnableControl(kCmPlotPoint, found_ && Plot.HasRoom(false));
}

void TExtrDlg::Command(int id) {
  switch (id) {
    case kCmNext: FindExtremes(); break;
    case kCmSave:
      if (found_) search::StoreInParameter(Plot, ParameterSlot, search_.Coordinate(CoordinateCode));
      break;
    case kCmPlotPoint:
      // Room is tested again at the press, since records may have been added after the button was
      // last enabled.
      if (found_ && Plot.HasRoom(true)) Plot.AddMarkedPoint(search_.X(), search_.Y());
      UpdateButtons();
      break;
    default: break;
  }
}

void TExtrDlg::Notify(int id, platform::ControlEvent event) {
  if (event == platform::ControlEvent::SelectionChanged) {
    const int position = id == kComboId ? -1 : ComboSelIndex(id);
    if (id == kQuantityCombo) {
      // Picking the same quantity again must not search, because a search moves on to another
      // extreme.
      const std::int16_t quantity = ExtremeSearch::QuantityAt(ChosenKind(), position);
      // A new quantity searches again; the step index stays.
      if (quantity != search_.Quantity()) {
        search_.SetQuantity(quantity);
        FindExtremes();
      }
      return;
    }
    if (id == kCoordinateCombo) {
      CoordinateCode = ExtremeSearch::CoordinateAt(ChosenKind(), position);
      return;
    }
    if (id == kParameterCombo) {
      // Slots count from 1: position 2 is slot 3.
      ParameterSlot = static_cast<std::int16_t>(position + 1);
      return;
    }
  }
  TComboDlg::Notify(id, event);
}
