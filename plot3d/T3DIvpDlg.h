// The dialogs of a 3D window that edit the curves hanging on one record as
// start points: T3DIvpDlg lists them, deletes one or all, changes their
// colour, and on closing keeps the changes or puts back the list as it was
// when the dialog was opened for the record (the level-curve dialog
// TLevelDlg and the intersection-curve dialog TIntSSDlg build on it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/DefRec.h"
#include "shell/TDlg.h"

class TPlotRWin;
struct ExmpRec;

class T3DIvpDlg : public TDlg {
 public:
  static constexpr int kItemList = 294;
  static constexpr int kCmColor = 208;
  static constexpr int kCmDeleteOne = 52;
  static constexpr int kCmDeleteAll = 54;
  static constexpr int kColourSlot = 8;
  static constexpr int kListExtent = 1000;

  T3DIvpDlg(TPlotRWin& owner, std::string templateName, std::int16_t record);
  ~T3DIvpDlg() override;

  // Button 1 "conservar cambios": the list stays as edited.
  virtual void KeepChanges();
  // Button 2 "desechar cambios": the list as it was when the dialog was
  // opened for the record, when it changed.
  virtual void DiscardChanges();
  // Deletes the item of the selected line.
  virtual void DeleteSelected();
  // Deletes every item the list shows.
  virtual void DeleteListed();

  // Takes the copy of the record's list that discarding puts back.
  void RefreshCurrent();
  // Lists the record's items that pass the filter; the first line selected.
  void ShowItems();
  // Works on another record from now on.
  void Retarget(std::int16_t record) { recordIndex_ = record; }
  // Shows the record worked on afresh.
  virtual void LoadRecord() {}

  std::int16_t RecordIndex() const { return recordIndex_; }
  // Only items of this selector are listed; below 1 every item.
  std::int16_t SelectorFilter() const { return selectorFilter_; }
  bool ListChanged() const { return listChanged_; }
  bool ColourChanged() const { return colourChanged_; }
  // The position in the record's list of the item on each line.
  const std::vector<std::int32_t>& LineItems() const { return lineItems_; }
  // The record worked on, null when it is gone.
  ExmpRec* Record();

 protected:
  void SetupWindow() override;
  void CmOk() override { KeepChanges(); }
  void CmCancel() override { DiscardChanges(); }
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;

  void CmColor();
  void CmDeleteAll();
  // Buttons 52 and 54 as the list allows.
  void UpdateButtons();
  // The owner's picture drawn again.
  void RedrawOwner();
  // The owner's colour window goes when this dialog opened it.
  void HideColourWindow();

  TPlotRWin& owner_;
  std::int16_t selectorFilter_ = 0;
  bool listChanged_ = false;

 private:
  std::int16_t recordIndex_;
  bool colourChanged_ = false;
  // Grows with the list: a search until 'S' may store any number of items.
  std::vector<std::int32_t> lineItems_;
  DefList savedItems_;
};
