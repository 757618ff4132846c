// "distancia": the distance between two point examples, measured on "distancia =".
#pragma once

#include <string>

#include "tools/T2ComboDlg.h"

class TPlot11Win;

class TDistDlg : public T2ComboDlg {
 public:
  static constexpr int kCmDistance = 91;
  static constexpr int kResultText = 231;

  TDistDlg(TPlot11Win& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  // Shows the distance of the two chosen points, "?" when one is undefined.
  void ComputeDistance();

 protected:
  void Command(int id) override;

 private:
  TPlot11Win& Plot;
};
