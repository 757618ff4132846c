// The intersections tool ("intersecciones"): one meeting point of the two
// chosen curves per press of "siguiente intersección", with the angle
// between the curves there; kept as an "intersección" point of both curves,
// stored in a parameter or marked as a point record.
#pragma once

#include <cstdint>

#include "tools/CurveIntersections.h"
#include "tools/T2ComboDlg.h"
#include "tools/TPlotAWin.h"

class TInterCCDlg : public T2ComboDlg {
 public:
  static constexpr int kCmNext = 743;
  static constexpr int kCmSave = 57;
  static constexpr int kCmMarkPoint = 712;
  static constexpr int kDegreesBox = 271;
  static constexpr int kResultText = 231;
  static constexpr int kCoordinateCombo = 297;
  static constexpr int kParameterCombo = 298;
  static constexpr std::size_t kResultLimit = 100;
  static constexpr int kMsgSelectTwo = 23;  // "seleccione dos"

  // `degrees` is the window's flag that angles show in degrees; it must
  // outlive the dialog.
  TInterCCDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds,
              bool& degrees);

  void FindIntersections();
  void ShowIntersection(int code);
  // Forgets a pending search state (the window closes its tool dialogs).
  void ClearPending() { search_.ClearResult(); }
  // The search and its last result.
  const IntersectionSearch& Search() const { return search_; }

 protected:
  void SetupWindow() override;
  void SelectionChanged() override;
  void SelectionChanged2() override;
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;

 private:
  void UpdateButtons();
  void CmSave();

  TPlotAWin& Plot;
  bool& Degrees;
  std::int16_t CoordinateCode = 24;
  std::int16_t ParameterSlot = 1;
  bool Ready = false;
  IntersectionSearch search_;
};
