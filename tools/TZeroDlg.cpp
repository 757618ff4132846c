/*
 * Steps through the zeros of the chosen curve, with search_ holding the place between presses.
 * Each search ends in ShowZero, which shows the result and sets zeroValid_. That flag decides
 * whether the zero can be saved or plotted.
 */
#include "tools/TZeroDlg.h"

#include "tools/SearchSteps.h"

TZeroDlg::TZeroDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TComboDlg(window, std::move(templateName), remembered, kinds), Plot(window) {
  AcceptPolynomial = true;
  AcceptDerived = true;
}

void TZeroDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  search::FillAlphabet(*this, kParameterCombo);
  ParameterSlot = 1;
  search_.Rewind();
  zeroValid_ = false;
  FindZeros();
}

void TZeroDlg::FindZeros() {
  if (!IsCreated()) return;
  if (ChosenPosition() < 0 || !Plot.IsValidIndex(ChosenRecord())) {
    // Having no usable record also goes through ShowZero, so an earlier zero can't stay valid with
    // its buttons enabled.
    ShowZero(search::kNotFound);
    return;
  }
  ShowZero(search_.Find(Plot, ChosenRecord()));
}

void TZeroDlg::ShowZero(int code) {
  zeroValid_ = false;
  const std::string text = search_.Show(Plot, ChosenRecord(), code);
  zeroValid_ = code == search::kFound;
  Plot.Invalidate();
  SetText(kResultText, text.substr(0, kResultLimit));
  // Comes last because it reads the zeroValid_ just set.
  UpdateButtons();
}

void TZeroDlg::UpdateButtons() {
  EnableControl(kCmSave, zeroValid_);
  EnableControl(kCmPlotPoint, zeroValid_ && Plot.HasRoom(false));
}

void TZeroDlg::Command(int id) {
  switch (id) {
    case kCmNext: FindZeros(); break;
    case kCmSave:
      if (zeroValid_) search::StoreInParameter(Plot, ParameterSlot, search_.X());
      break;
    case kCmPlotPoint:
      if (zeroValid_ && Plot.HasRoom(true)) Plot.AddMarkedPoint(search_.X(), 0.0L);
      // The new point may have taken the last room, which disables plotting while saving stays
      // possible.
      UpdateButtons();
      break;
    default: break;
  }
}

void TZeroDlg::Notify(int id, platform::ControlEvent event) {
  if (id == kParameterCombo && event == platform::ControlEvent::SelectionChanged) {
    ParameterSlot = static_cast<std::int16_t>(ComboSelIndex(kParameterCombo) + 1);
    return;
  }
  TComboDlg::Notify(id, event);
}
