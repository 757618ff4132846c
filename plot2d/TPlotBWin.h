// The thin level between the calculus window and the 2D curve window: the
// window keeps one of each of these tool dialogs, made on first use.
#pragma once

#include <string>

#include "tools/TPlotAWin.h"

class TIvp11Dlg;
class TTraceDlg;
class TZeroDlg;
class TInterCCDlg;
class TExtrDlg;
class TShadeDlg;

class TPlotBWin : public TPlotAWin {
 public:
  TPlotBWin(platform::Window* parent, const std::string& documentPath);
  ~TPlotBWin() override;

  platform::WindowRef<TIvp11Dlg> Ivp11Dialog;
  platform::WindowRef<TTraceDlg> TraceDialog;
  platform::WindowRef<TZeroDlg> ZeroDialog;
  platform::WindowRef<TInterCCDlg> IntersectionDialog;
  platform::WindowRef<TExtrDlg> ExtremesDialog;
  platform::WindowRef<TShadeDlg> ShadeDialog;
};
