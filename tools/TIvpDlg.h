// The initial-value dialogs of a plot window: a list of start points hung
// on a differential-equation or recursion record, drawn at once
// ("dibujar") or watched as they grow ("mirar"). IVP10 traces systems
// dx/dt, dy/dt (and dz/dt), IVP11 solves dy/dx = f(x, y) with a fixed
// step, IVP12 runs a recursive sequence. Clicks in the trajectory mouse
// mode start from the clicked point through the same field readers.
#pragma once

#include <cstdint>
#include <string>

#include "math/Geometry.h"
#include "tools/TComboDlg.h"

class TPlot11Win;
class TPlotAWin;
struct DefRec;
struct ExmpRec;

class TIvpDlg : public TComboDlg {
 public:
  // Controls.
  static constexpr int kEditX = 211, kEditY = 212, kEditZ = 213, kEditWidth = 214, kEditDelay = 215, kEditT = 216;
  static constexpr int kEditCount = 217, kEditStep = 220, kEditTerms = 221;
  static constexpr int kLabelX = 231, kLabelY = 232, kLabelZ = 233;
  static constexpr int kPointList = 294;
  static constexpr int kKeepText = 275, kTimeLimit = 271;
  static constexpr int kRadio1 = 251, kRadio2 = 252, kRadio3 = 253;
  // Commands.
  static constexpr int kCmDraw = 91, kCmWatch = 742, kCmErase = 52, kCmEraseAll = 54, kCmColour = 208;
  static constexpr int kCmTable = 757, kCmEndPoint = 724;
  // Field errors (shown as message 400 + code).
  static constexpr std::uint16_t kErrNotPositive = 14;
  static constexpr std::uint16_t kErrOutOfRange = 17;
  static constexpr std::uint16_t kErrZeroStep = 6;
  static constexpr int kIvpColourSlot = 8;
  static constexpr std::int32_t kDefaultTerms = 512;
  static constexpr long double kDefaultStep = 0.1L;

  // slot: which of the window's current initial-value records this dialog
  // keeps (0 systems, 1 dy/dx, 2 sequences).
  TIvpDlg(TPlot11Win& window, std::string templateName, const KindList& kinds, int slot);

  // ---- the field readers
  // Edits 211-213 into p: 0, the first formula's error, or 17 when the
  // point lies outside the view.
  std::uint16_t ReadStartPoint(LdPoint3& p);
  // Edit 215 into the window's animation delay: 0, or 14 below 1.
  std::uint16_t ReadPositiveInt();
  // Edit 214: a whole number 1 to 25, anything else 1.
  std::int16_t ReadSmallInt();
  // The start point keeps the texts of its fields and follows them.
  void KeepAsText(DefRec& d);
  // " [file]" after "pvis".
  void SetTitle();

  // The record worked on (null without one) and its selected start point.
  ExmpRec* Record();
  DefRec* CurrentPoint();
  // The index of the record an initial-value dialog works on while it
  // shows; -1 for no dialog, a hidden one or one without a record. A click
  // in the trajectory mode starts on this record, the one the user sees.
  static std::int16_t ShownRecord(TDlg* dialog);
  // Refreshes the fields from the selected start point (or the last shown).
  virtual void ShowPoint();
  virtual void Draw(bool /*watch*/) {}
  virtual void OpenTable();
  void RefillPointList();

 protected:
  void SetupWindow() override;
  void SetupControls() override;
  void SelectionChanged() override { RefillPointList(); }
  void RequestRedraw() override;
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;

  void CmErase();
  void CmEraseAll();
  // The list, the linked windows and the picture after points went.
  void AfterErase();
  void CmColour();
  void UpdateButtons();
  // Shows message 400 + code; true when there was none.
  bool Report(std::uint16_t code);
  // After a draw: the watch flag off, the list refilled, the dialog on top.
  void FinishDraw();
  std::uint16_t ReadNumber(int id, long double& out, std::size_t limit);

  TPlot11Win& Plot;
  int Slot;
  bool ThreeD = false;
  LdPoint3 LastRead{};
  LdPoint3 LastShown{};
  long double LastShownTime = 0;
  // Position of the selected start point in the record's list, -1 none.
  int CurrentIndex = -1;
};

class TIvp10Dlg : public TIvpDlg {
 public:
  TIvp10Dlg(TPlot11Win& window, const KindList& kinds);
  // 1 forward, -1 backward, 0 both ways.
  int GetDirection();
  void Draw(bool watch) override;
  void CmEndPoint();

 protected:
  void SetupWindow() override;
  void Command(int id) override;
};

class TIvp11Dlg : public TIvpDlg {
 public:
  TIvp11Dlg(TPlotAWin& window, const KindList& kinds);
  // 0 Euler, 1 modified Euler, 2 Runge-Kutta.
  std::int16_t GetMethod();
  // Edit 220 into h: 0, the formula's error, or 6 when |h| < 1e-16.
  std::uint16_t ReadNonzeroNumber(long double& h);
  void Draw(bool watch) override;
  void ShowPoint() override;
  void OpenTable() override;

 protected:
  void SetupWindow() override;

 private:
  TPlotAWin& Calc;
};

class TIvp12Dlg : public TIvpDlg {
 public:
  TIvp12Dlg(TPlot11Win& window, const KindList& kinds);
  // Edit 221: the number of terms, or -17 below 1.
  std::int32_t ReadTermCount();
  void Draw(bool watch) override;
  void ShowPoint() override;
};
