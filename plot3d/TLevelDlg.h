// The dialogs of a 3D window that edit the curves hanging on one record as
// start points: T3DIvpDlg lists them, deletes one or all, changes their
// colour, and on closing keeps the changes or puts back the list as it was
// when the dialog was opened for the record. TLevelDlg ("LEVELS", "curvas
// de nivel") manages the level curves of a surface: it chooses the cut
// coordinate, steps the current level through an evenly spaced range and
// asks the window's level-curve window to draw one level, every level, or
// to search one level until 'S'.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "math/DefRec.h"
#include "plot3d/LevelRange.h"
#include "plot3d/LevelRequest.h"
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

class TLevelDlg : public T3DIvpDlg {
 public:
  static constexpr char kTemplate[] = "LEVELS";
  static constexpr int kCurrentEdit = 211;
  static constexpr int kCountEdit = 212;
  static constexpr int kLowerEdit = 213;
  static constexpr int kUpperEdit = 214;
  static constexpr int kRadioX = 251;
  static constexpr int kRadioY = 252;
  static constexpr int kRadioZ = 253;
  static constexpr int kCmNextLevel = 743;
  static constexpr int kCmPrevLevel = 843;
  static constexpr int kCmAutoLevels = 844;
  static constexpr int kCmFindLevel = 353;
  static constexpr int kCmShowCurrent = 778;
  static constexpr int kCmShowAll = 779;
  // What a current level outside the range becomes: refused, the lower
  // end, the upper end.
  enum class OutOfRange { Refuse, ToLower, ToUpper };

  TLevelDlg(TPlotRWin& owner, std::int16_t record);

  // The caption, the z coordinate chosen (x and y hidden for z = f(x, y)).
  void LoadRecord() override;
  // The checked coordinate becomes the filter; its range shows.
  void CmAxis();
  void ShowLevels();
  // The four fields into the record's range of the coordinate and the
  // current level; false (message shown by the caller) when they do not
  // make a range or the current level lies outside it and may not.
  bool ReadFields(OutOfRange mode);

  void CmNextLevel();
  void CmPrevLevel();
  // Every level of the range searched and drawn in turn, until 'S'.
  void CmAutoLevels();
  // The current level searched slowly until 'S'.
  void CmFindLevel();
  // The stored curves of the current level, or of every level.
  void CmShowCurrent();
  void CmShowAll();

  void KeepChanges() override;
  void DiscardChanges() override;
  void DeleteSelected() override;
  void DeleteListed() override;

  // 0 x, 1 y, 2 z.
  int Axis() const { return axis_; }
  long double CurrentLevel() const { return currentLevel_; }

 protected:
  void SetupWindow() override;
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;

 private:
  // The range of the chosen coordinate as the record holds it.
  std::optional<LevelRange> StoredRange();
  // OpenLevelWindow on the current level; false when the window could not
  // be made. The key that stopped the drawing goes to `key`.
  bool OpenLevel(const LevelRequest& request, std::uint16_t* key = nullptr);
  // Shows message 1 "no entiendo" unless ok.
  bool Understood(bool ok);

  int axis_ = 2;
  long double currentLevel_ = 0.0L;
};
