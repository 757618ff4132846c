// The trajectory level of plot windows: the document level with the
// modeless trajectory-trace dialog. Every 2D and 3D window derives from it.
#pragma once

#include <string>

#include "tools/TPlot11Win.h"

class TPlot111Win : public TPlot11Win {
  KV_DECLARE_COMMANDS(TPlot111Win, TPlot11Win);

 public:
  TPlot111Win(platform::Window* parent, const std::string& title);
  ~TPlot111Win() override;

  // Refills the lists of the point-list, distance and trajectory-trace dialogs.
  void RefreshToolDialogs(bool flag) override;
  // Refills one tool dialog's lists, keeping its choice by record.
  virtual void RefillToolDialog(TDlg& dialog);
  // The chosen records of those dialogs follow their examples.
  void RemapItemReferences(const ItemMap& map) override;

 protected:
  void Destroy() override;

  void CmTraceTrajectory();
  void CeTraceTrajectory(platform::CommandEnabler& ce);
};
