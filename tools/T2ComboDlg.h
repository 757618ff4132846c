// The base of the two-curve tool dialogs: a second list (296) of the same
// kind as list 295. A fresh dialog offers the first listed example as the
// first curve and the last listed example as the second.
#pragma once

#include "tools/TComboDlg.h"

class T2ComboDlg : public TComboDlg {
 public:
  static constexpr int kCombo2Id = 296;

  T2ComboDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds1,
             const KindList& kinds2);

  void RefillCombo() override;
  void RemapChoices(const std::vector<std::int16_t>& map) override;
  std::int16_t Combo2IndexOf(std::int16_t i) const;

  std::int16_t ChosenRecord2() const { return chosenRecord2_; }

 protected:
  void SetupWindow() override;
  void Notify(int id, platform::ControlEvent event) override;
  // Runs after a choice in list 296 was taken.
  virtual void SelectionChanged2() {}
  // Takes the choice of list 296 (the tool colour stays); SelectionChanged2
  // as ReadSelection runs its hook.
  void ReadSelection2(bool onlyWhenChanged = false);
  // Fills list 296 and takes its choice: the record chosen before when
  // asked to keep it and it is still listed, else the last entry.
  void FillSecond(bool keepChoice);

  std::int16_t chosenRecord2_ = -1;
  std::int16_t ChosenPosition2 = -1;
  std::uint16_t ChosenKind2 = 0;
  std::vector<std::int16_t> IndexList2;
  std::int16_t LastEntry2 = -1;
  KindMask KindMask2{};
};
