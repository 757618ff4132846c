// The shading tool ("sombreando"): the region above or below an explicit
// curve, or between two, over the view or an x interval whose ends may
// follow parameters. Each new region takes the shading colour and the next
// of the nine patterns; the regions belong to the window, which paints and
// stores them.
#pragma once

#include <cstdint>
#include <string>

#include "plot/ShadeRec.h"
#include "tools/T2ComboDlg.h"

class TPlotAWin;

class TShadeDlg : public T2ComboDlg {
 public:
  static constexpr int kCmShade = 91;
  static constexpr int kCmErase = 52;
  static constexpr int kCmEraseAll = 54;
  static constexpr int kCmColor = 206;
  static constexpr int kIntersectionBox = 272;
  static constexpr int kIntervalBox = 271;
  static constexpr int kRegionCombo = 294;
  static constexpr int kRadioAbove = 251;
  static constexpr int kRadioBelow = 252;
  static constexpr int kRadioBetween = 253;
  static constexpr int kEditLeft = 211;
  static constexpr int kEditRight = 212;
  static constexpr int kShadeColourSlot = 6;
  static constexpr std::size_t kBoundLimit = 29;

  TShadeDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  // The region list again, one line per region, newest first.
  void FillRegionList();
  // The settings of the region picked in the list.
  void ShowRegion();
  // The interval and the mode (-1 above, -2 below, else between).
  void ShowInterval(int mode);
  void CmShade();
  void CmErase();
  void CmEraseAll();
  void CmIntersection();

 protected:
  void SetupWindow() override;
  void SelectionChanged() override {}
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;

 private:
  // A changed list: picture, modified flag, list and buttons.
  void Changed();
  void UpdateButtons();
  std::string BoundText(long double v, int link) const;

  TPlotAWin& Plot;
  long double Left = 0;
  long double Right = 0;
  bool Limited = false;
  int PatternCounter = 0;
  int LeftLink = 0;
  int RightLink = 0;
};
