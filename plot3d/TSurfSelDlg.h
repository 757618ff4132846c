// "SURFSEL" ("intersección"): the modal choice of the two surfaces whose
// meeting curve command "&Superficie-superficie ..." makes. Both lists hold
// the explicit, implicit and plane surfaces; the first list starts on the
// first of them, the second on the last. OK refuses one surface twice
// ("seleccione dos") and two implicit surfaces ("no entiendo").
#pragma once

#include <array>
#include <cstdint>

#include "tools/T2ComboDlg.h"

class TSurfSelDlg : public T2ComboDlg {
 public:
  static constexpr char kTemplate[] = "SURFSEL";
  static constexpr int kMsgSelectTwo = 23;   // "seleccione dos"
  static constexpr int kMsgNoSense = 1;      // "no entiendo"

  explicit TSurfSelDlg(TPlotWin& window);

  // After OK: the first parent, the second parent and the derivation code.
  const std::array<std::int16_t, 3>& Result() const { return result_; }

 protected:
  void CmOk() override;
  void CmCancel() override;

 private:
  std::array<std::int16_t, 3> result_{-1, -1, 0};
};
