// The level-curve dialog of a 3D window, TLevelDlg ("LEVELS", "curvas de
// nivel"): it manages the level curves of a surface, which hang on its
// record as start points: it chooses the cut coordinate, steps the current
// level through an evenly spaced range and asks the window's level-curve
// window to draw one level, every level, or to search one level until 'S'.
#pragma once

#include <cstdint>
#include <optional>

#include "plot3d/LevelRange.h"
#include "plot3d/LevelRequest.h"
#include "plot3d/T3DIvpDlg.h"

class TPlotRWin;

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
