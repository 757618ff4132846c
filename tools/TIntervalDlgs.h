// The one-number interval dialogs on TPreRiemDlg: arc length ("ARCLEN"),
// volume or area of revolution ("REVOLVE"), sector area ("AREA") and the
// volume between two curves turning about a line ("VOLTWO"). Each leaves
// its value in the window's Simpson sum and keeps the point
// (a, b, value, n) on the curve.
#pragma once

#include <array>

#include "tools/TPreRiemDlg.h"

class TPlotAWin;

// The axis buttons of the revolution dialogs: "eje-x" (714) gives the line
// (0, 1, 0), "eje-y" (715) gives (1, 0, 0); false for any other command.
bool AxisButton(int id, std::array<long double, 3>& axis);
// Writes an axis into its three edits.
void ShowAxisFields(platform::Dialog& d, const TPlotWin& w, const int (&ids)[3],
                    const std::array<long double, 3>& axis);

class TArcLenDlg : public TPreRiemDlg {
 public:
  static constexpr std::int16_t kPointKind = 53;
  static constexpr int kStrLabel = 176;  // "longitud de arco"

  TArcLenDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);
  std::uint16_t Compute() override;

 protected:
  void SetupWindow() override;
};

class TRevDlg : public TPreRiemDlg {
 public:
  enum Mode : int { SurfaceMode = 0, VolumeMode = 1 };
  static constexpr int kAxisEdits[3] = {214, 215, 216};
  static constexpr int kCmXAxis = 714;
  static constexpr int kCmYAxis = 715;
  static constexpr std::int16_t kSurfaceKind = 56;
  static constexpr std::int16_t kVolumeKind = 54;

  TRevDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  void SetMode(int mode);
  int Mode() const { return mode_; }
  std::uint16_t ReadFields() override;
  std::uint16_t Compute() override;
  void ShowAxis();

 protected:
  void SetupWindow() override;
  void Command(int id) override;

 private:
  int mode_ = VolumeMode;
  TPlotAWin& Calculus;
  // The line a x + b y = c.
  std::array<long double, 3> Axis{0.0L, 1.0L, 0.0L};
};

class TSectorDlg : public TPreRiemDlg {
 public:
  static constexpr std::int16_t kPointKind = 55;
  static constexpr int kStrLabel = 189;  // "area"

  TSectorDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);
  std::uint16_t Compute() override;

 protected:
  void SetupWindow() override;

 private:
  TPlotAWin& Calculus;
};

class T2VolDlg : public TPreRiemDlg {
 public:
  static constexpr std::int16_t kPointKind = 54;
  static constexpr int kHorizontalRadio = 251;  // "y ="
  static constexpr int kVerticalRadio = 252;    // "= x"
  static constexpr int kAxisEdit = 214;

  T2VolDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);
  std::uint16_t Compute() override;

 protected:
  void SetupWindow() override;

 private:
  TPlotAWin& Calculus;
};
