/*
 * Passes the curve chosen in the combo to the plot window, which adds the evolute record; a
 * nonzero return is shown as a message.
 */
#include "tools/TEvolDlg.h"

#include <utility>

#include "tools/TPlotAWin.h"

TEvolDlg::TEvolDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : TComboDlg(window, std::move(templateName), remembered, kinds), Plot(window) {
  AcceptPolynomial = true;
  AcceptDerived = true;
}

void TEvolDlg::Command(int id) {
  if (id != kCmDraw || ChosenPosition() < 0) return;
  const std::uint16_t e = Plot.AddEvoluteRecord(ChosenRecord());
  if (e > 0) Plot.MessageById(e);
}
