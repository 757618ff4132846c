/*
 * Shows the distance between the points of the two chosen records, worked out afresh on each
 * distance command.
 */
#include "tools/TDistDlg.h"

#include "tools/TPlot11Win.h"

TDistDlg::TDistDlg(TPlot11Win& window, std::string templateName, DlgPosition* remembered, const KindList& kinds)
    : T2ComboDlg(window, std::move(templateName), remembered, kinds, kinds), Plot(window) {
  AcceptDerived = true;
}

void TDistDlg::Command(int id) {
  if (id == kCmDistance) ComputeDistance();
}

void TDistDlg::ComputeDistance() {
  LdPoint3 a{};
  LdPoint3 b{};
  std::string text = "?";
  const bool chosen = ChosenPosition() >= 0 && ChosenPosition2 >= 0 && Plot.IsValidIndex(ChosenRecord()) &&
                      Plot.IsValidIndex(ChosenRecord2());
  // The tests run left to right: points are evaluated only for a valid pair, and the first failure
  // leaves the text at "?".
  if (chosen && Plot.EvalPointOfExample(ChosenRecord(), a) && Plot.EvalPointOfExample(ChosenRecord2(), b))
    text = Plot.FormatNumber(LdPoint3::Distance(a, b));
  SetText(kResultText, text);
}
