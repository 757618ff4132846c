// The thin level between the calculus window and the 2D curve window: the
// window keeps one of each of these tool dialogs, made on first use.
#pragma once

#include <memory>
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
  // The window owns its search dialogs; each remembers where it was.
  std::unique_ptr<TZeroDlg> ZeroDialog;
  std::unique_ptr<TInterCCDlg> IntersectionDialog;
  std::unique_ptr<TExtrDlg> ExtremesDialog;
  DlgPosition ZeroPosition;
  DlgPosition IntersectionPosition;
  DlgPosition ExtremesPosition;
  std::unique_ptr<TShadeDlg> ShadeDialog;
  DlgPosition ShadePosition;
  std::unique_ptr<TTraceDlg> TraceDialog;
  DlgPosition TracePosition;
};
