// "INTERC" ("curva de intersección para"): the traced branches of the
// curve two surfaces meet in. The record holds only the curve's equations;
// "buscar" has the trace window search and trace it, and the branches found
// are kept as the record's start points, listed, deleted and kept or
// discarded as in the level dialog.
#pragma once

#include <cstdint>

#include "plot3d/T3DIvpDlg.h"

class TIntSSDlg : public T3DIvpDlg {
 public:
  static constexpr char kTemplate[] = "INTERC";
  static constexpr int kFirstSurface = 281;
  static constexpr int kSecondSurface = 282;
  static constexpr int kCmSearch = 353;
  static constexpr int kCmView = 779;

  TIntSSDlg(TPlotRWin& owner, std::int16_t record);

  // The two surfaces' equations, the branches, and the record's colour as
  // the one the colour button changes.
  void LoadRecord() override;
  // "buscar": the curve searched and traced in the trace window until 'S'.
  void CmSearch();
  // "ver": the trace window with what is traced, no search.
  void CmView();

  // Each first takes the trace window away: it shows the list as it was.
  void KeepChanges() override;
  void DiscardChanges() override;
  void DeleteSelected() override;
  void DeleteListed() override;

 protected:
  void SetupWindow() override;
  void Command(int id) override;
};
