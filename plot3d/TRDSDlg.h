// The stereogram dialog ("RDS", "RDS inventario"): the surfaces z = f(x, y)
// and z = f(r, t) of the window to show, and the stereogram's density,
// strips, dot size and depth. "dibujar" keeps the settings in the window
// and opens or refreshes its stereogram window; "cerrar" hides the dialog.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/TDlg.h"

class TPlotRWin;

class TRDSDlg : public TDlg {
 public:
  static constexpr char kTemplate[] = "RDS";
  static constexpr int kList = 293;
  static constexpr int kDensity = 211;
  static constexpr int kStrips = 212;
  static constexpr int kDotSize = 213;
  static constexpr int kDepth = 214;
  static constexpr int kCmDraw = 91;
  static constexpr std::uint16_t kMsgPositive = 14;  // "valor positivo?"
  static constexpr std::uint16_t kMsgSelect = 15;    // "seleccione algo"

  explicit TRDSDlg(TPlotRWin& owner);

  // One line per record a stereogram can show (z = f(x, y), z = f(r, t));
  // the lines of the records the stereogram shows come selected.
  void FillList();
  // The four fields into the window's stereogram settings: 0, or the code
  // of the first field that cannot be taken (nothing is stored then).
  std::uint16_t ReadFields();
  // "dibujar".
  void CmDraw();
  // The record of each line.
  const std::vector<std::int16_t>& ListedRecords() const { return records_; }

 protected:
  void SetupWindow() override;
  void Command(int id) override;
  void CmOk() override {}
  void CmCancel() override { HideDialog(); }

 private:
  TPlotRWin& owner_;
  std::vector<std::int16_t> records_;
};
