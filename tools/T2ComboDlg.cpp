/*
 * Keeps a second record list beside the one of TComboDlg. Setup and refills both go through
 * FillSecond, which fills the combo, selects an entry and has ReadSelection2 take over its
 * position, record index and kind. The base class does its part first in setup, refill and remap.
 */
#include "tools/T2ComboDlg.h"

#include "plot/TPlotWin.h"

T2ComboDlg::T2ComboDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds1,
                       const KindList& kinds2)
    : TComboDlg(window, std::move(templateName), remembered, kinds1) {
  MarkKinds(kinds2, KindMask2);
}

std::int16_t T2ComboDlg::Combo2IndexOf(std::int16_t i) const { return PositionOf(IndexList2, LastEntry2, i); }

void T2ComboDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  FillSecond(false);
}

void T2ComboDlg::FillSecond(bool keepChoice) {
  FillCombo(kCombo2Id, KindMask2, IndexList2, LastEntry2);
  // A second record that went (or a fresh dialog) takes the last entry.
  std::int16_t position = keepChoice ? Combo2IndexOf(chosenRecord2_) : -1;
  if (position < 0) position = LastEntry2;
  ComboSetSelIndex(kCombo2Id, position);
  ReadSelection2(keepChoice);
}

void T2ComboDlg::RefillCombo() {
  if (!IsCreated()) return;
  TComboDlg::RefillCombo();
  FillSecond(true);
}

void T2ComboDlg::RemapChoices(const std::vector<std::int16_t>& map) {
  TComboDlg::RemapChoices(map);
  // The remembered index has to follow the renumbering, or the next refill would look for the
  // wrong record.
  chosenRecord2_ = Remapped(map, chosenRecord2_);
}

void T2ComboDlg::ReadSelection2(bool onlyWhenChanged) {
  const std::int16_t before = chosenRecord2_;
  const int position = ComboSelIndex(kCombo2Id);
  ChosenPosition2 = static_cast<std::int16_t>(position);
  if (position < 0 || position > LastEntry2) {
    // Without a valid row only the position is reset; the record index stays, so that a later
    // refill can select that record again.
    ChosenPosition2 = -1;
    return;
  }
  chosenRecord2_ = IndexList2[static_cast<std::size_t>(position)];
  ChosenKind2 = Window.Example(chosenRecord2_).kind;
  // A refill that lands on the same record stays silent, while a choice made in the list runs the
  // hook even for an unchanged record.
  if (!onlyWhenChanged || chosenRecord2_ != before) SelectionChanged2();
}

void T2ComboDlg::Notify(int id, platform::ControlEvent event) {
  if (id == kCombo2Id && event == platform::ControlEvent::SelectionChanged)
    ReadSelection2();
  else
    TComboDlg::Notify(id, event);
}
