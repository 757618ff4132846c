// "dibujar lista": marks the points of one curve at a typed list of values,
// as one record that follows the curve.
#pragma once

#include <cstdint>
#include <string>

#include "tools/TComboDlg.h"

class TPlot11Win;

class TPtListDlg : public TComboDlg {
 public:
  static constexpr int kListEdit = 211;
  static constexpr int kSizeEdit = 212;
  static constexpr int kValueLabel = 231;
  static constexpr int kCmDraw = 91;
  static constexpr int kCmColor = 208;
  static constexpr int kMaxSize = 100;

  TPtListDlg(TPlot11Win& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  // Appends the point list of curve `parent`; false when there is no room.
  static bool AddPointListRecord(TPlot11Win& w, std::int16_t parent, const std::string& list, std::int16_t size);

 protected:
  void SetupWindow() override;
  void SelectionChanged() override;
  void Command(int id) override;
  void Destroy() override;

 private:
  void CmDraw();
  void CmColor();

  TPlot11Win& Plot;
};
