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
  Search.stepIndex = 0;
  TComboDlg::SetupWindow();
  search::FillAlphabet(*this, kParameterCombo);
  ParameterSlot = 1;
  FindExtremes();
}

void TExtrDlg::SelectionChanged() {
  Search.Restart(ChosenKind);
  FillNames(*this, kQuantityCombo, ExtremeSearch::QuantityNames(ChosenKind));
  Search.quantity = ExtremeSearch::QuantityAt(ChosenKind, 0);
  FillNames(*this, kCoordinateCombo, ExtremeSearch::CoordinateNames(ChosenKind));
  CoordinateCode = ExtremeSearch::CoordinateAt(ChosenKind, 0);
  FindExtremes();
}

void TExtrDlg::FindExtremes() {
  if (!IsCreated()) return;
  const bool chosen = ChosenPosition >= 0 && Plot.IsValidIndex(ChosenRecord);
  ShowExtreme(chosen && Search.Find(Plot, ChosenRecord));
}

void TExtrDlg::ShowExtreme(bool found) {
  Found = false;
  const std::string text = Search.Show(Plot, ChosenRecord, found);
  Found = found;
  Plot.Invalidate();
  SetText(kResultText, text.substr(0, kResultLimit));
  UpdateButtons();
}

void TExtrDlg::UpdateButtons() {
  EnableControl(kCmSave, Found);
  EnableControl(kCmPlotPoint, Found && Plot.HasRoom(false));
}

void TExtrDlg::Command(int id) {
  switch (id) {
    case kCmNext: FindExtremes(); break;
    case kCmSave:
      if (Found) search::StoreInParameter(Plot, ParameterSlot, Search.Coordinate(CoordinateCode));
      break;
    case kCmPlotPoint:
      if (Found && Plot.HasRoom(true)) Plot.AddMarkedPoint(Search.x, Search.y);
      UpdateButtons();
      break;
    default: break;
  }
}

void TExtrDlg::Notify(int id, platform::ControlEvent event) {
  if (event == platform::ControlEvent::SelectionChanged) {
    const int position = id == kComboId ? -1 : ComboSelIndex(id);
    if (id == kQuantityCombo) {
      const std::int16_t quantity = ExtremeSearch::QuantityAt(ChosenKind, position);
      // A new quantity searches again; the step index stays.
      if (quantity != Search.quantity) {
        Search.quantity = quantity;
        FindExtremes();
      }
      return;
    }
    if (id == kCoordinateCombo) {
      CoordinateCode = ExtremeSearch::CoordinateAt(ChosenKind, position);
      return;
    }
    if (id == kParameterCombo) {
      ParameterSlot = static_cast<std::int16_t>(position + 1);
      return;
    }
  }
  TComboDlg::Notify(id, event);
}
