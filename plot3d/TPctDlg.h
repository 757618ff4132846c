// The direction-angle dialog of the level-curve window: a scroll bar that
// goes once around the circle and an edit that shows, and takes, the angle
// theta in radians. It runs on the parameter slider's template "SPARAM" and
// hides the slider's other controls.
#pragma once

#include <memory>
#include <string>

#include "shell/TDlg.h"

class TPlotQWin;
class TPctDlg;

// A scroll bar whose position stands for an angle: N positions (the
// window's slider steps) make a full turn. Moving it writes the angle into
// the window's value and asks the window to follow (ParentChanged).
class TCycleBar {
 public:
  TCycleBar(TPctDlg& dialog, int id, TPlotQWin& window, long double& value, int valueEdit);

  // The bar at `position` (clamped to 0..N); unless the bar is synced by
  // code or not live yet, the angle position * 2 pi / N goes to the value
  // and the window. The edit shows the angle; the dialog comes forward.
  void SetPosition(int position);
  int Position() const;
  int Positions() const;
  // The bar at `position` as the dialog puts it itself: the value is not
  // written back.
  void PlaceQuietly(int position);
  // Once the dialog is set up, a moved bar changes the value.
  void GoLive() { notLive_ = false; }

 private:
  bool syncing_ = false;
  bool notLive_ = true;
  TPctDlg& dialog_;
  int id_;
  TPlotQWin& window_;
  long double& value_;
  int valueEdit_;
};

class TPctDlg : public TDlg {
 public:
  static constexpr char kTemplate[] = "SPARAM";
  static constexpr int kBar = 295;
  static constexpr int kValueEdit = 211;
  // The slider's controls this dialog does not use.
  static constexpr int kSlidesEdit = 212;
  static constexpr int kAutoShow = 271;
  static constexpr int kDefI = 804;
  static constexpr int kDefD = 805;
  static constexpr int kAutoReverse = 738;
  static constexpr int kAutoCycle = 740;
  static constexpr int kCloseButton = 2;
  static constexpr int kSlidesLabel = 7;

  // `value` (the window's direction angle) must outlive the dialog.
  TPctDlg(TPlotQWin& window, long double& value);
  ~TPctDlg() override;

  // The bar at the position of the current value; SetupRange also sets
  // its range and page first.
  void SetupRange();
  void SyncBar();
  // Enter in the edit: the typed angle, taken modulo a full turn, becomes
  // the value; the edit keeps the text as typed.
  void ApplyTypedValue();

  TCycleBar& Bar() { return *bar_; }
  TPlotQWin& Window() { return window_; }

 protected:
  void SetupWindow() override;
  void CmOk() override { ApplyTypedValue(); }
  // Its button is hidden: Esc leaves the dialog as it is.
  void CmCancel() override {}
  void Notify(int id, platform::ControlEvent event) override;

 private:
  TPlotQWin& window_;
  long double& value_;
  std::unique_ptr<TCycleBar> bar_;
};
