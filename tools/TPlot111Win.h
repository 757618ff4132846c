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

  // Refills the trace dialog's list when it is open and shown.
  void RefreshToolDialogs(bool flag) override;
  // Refills one tool dialog's lists (the dialogs' own level fills this in).
  virtual void RefillToolDialog(TDlg& /*dialog*/) {}

 protected:
  void Destroy() override;

  void CmTraceTrajectory();
  void CeTraceTrajectory(platform::CommandEnabler& ce);
};
