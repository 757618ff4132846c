/*
 * Checks a pair of surfaces picked from two lists; a missing choice, the same record twice or a
 * pair for which OrderPair gives 0 keeps the dialog open.
 */
#include "plot3d/TSurfSelDlg.h"

#include "plot/ExmpKind.h"
#include "plot/TPlotWin.h"
#include "plot3d/SurfaceTrees.h"

TSurfSelDlg::TSurfSelDlg(TPlotWin& window)
    : T2ComboDlg(window, kTemplate, nullptr, Answering(kind::tool::Cut), Answering(kind::tool::Cut)) {
  AcceptDerived = true;
}

void TSurfSelDlg::CmOk() {
  ReadSelection();
  ReadSelection2();
  if (ChosenPosition() < 0 || ChosenPosition2 < 0) return;
  std::int16_t a = ChosenRecord();
  std::int16_t b = ChosenRecord2();
  if (a == b) {
    Window.MessageById(kMsgSelectTwo);
    return;
  }
  std::uint16_t kindA = Window.Example(a).kind;
  std::uint16_t kindB = Window.Example(b).kind;
  const std::uint16_t code = surface3::OrderPair(kindA, kindB, a, b);
  if (code == 0) {
    Window.MessageById(kMsgNoSense);
    return;
  }
  // Filled just before the dialog ends with OK; CmCancel leaves it alone.
  result_ = {a, b, static_cast<std::int16_t>(code)};
  EndDialog(kIdOk);
}

void TSurfSelDlg::CmCancel() { EndDialog(kIdCancel); }
