// The trajectory trace tool ("Traza"): moves the time along a trajectory of
// a differential-equation example from one of its start points, shows the
// point reached and the field there, and adds that point, the velocity
// vector or the tangent line as records that follow the trajectory.
#pragma once

#include <cstdint>
#include <string>

#include "math/DefRec.h"
#include "math/Geometry.h"
#include "tools/TComboDlg.h"

class TPlot11Win;

class TTraceTrajDlg : public TComboDlg {
 public:
  static constexpr int kStartList = 294;
  static constexpr int kTimeEdit = 211;
  static constexpr int kLengthEdit = 212;
  static constexpr int kTimeLabel = 231;
  static constexpr int kPointText = 232;
  static constexpr int kThick = 273;
  static constexpr int kLengths = 274;
  static constexpr int kScrollBar = 297;
  static constexpr int kCmPoint = 712;
  static constexpr int kCmVector = 717;
  static constexpr int kCmLine = 711;

  TTraceTrajDlg(TPlot11Win& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  // Refills both lists after the inventory changed; the trajectory and its
  // start point stay chosen while they exist.
  void RefillCombo() override;
  void SetScrollFromText();
  // After a parameter moved the field: the point reached and its vector
  // again, at the typed time while it lies in the range, else at the thumb.
  void FollowParameters();
  // The point and field at time t; false without a start point.
  bool ComputeAt(long double t);
  // What the last computation found: the point p reached at time t, the
  // field F there and the vector V drawn for it (F scaled to the length).
  struct TrajectoryReadout {
    LdPoint3 p{};
    long double t = 0.0L;
    LdPoint3 F{};
    LdPoint3 V{};
  };
  const TrajectoryReadout& Readout() const { return readout_; }
  // -1 with "longitudes" off, 0 with a valid length, else the code.
  int ReadLength();
  // The chosen start record, null when there is none.
  const DefRec* ChosenStart() const;
  long double ScrollValue() const;

  // The chosen start point by its sequence number; -1 none.
  std::int32_t ChosenSeq() const { return chosenSeq_; }

 protected:
  void SetupWindow() override;
  void SelectionChanged() override;
  void Notify(int id, platform::ControlEvent event) override;
  void Command(int id) override;
  void CmOk() override;

 private:
  void FillStartList(std::int32_t keepSeq);
  void CmStartPoint();
  void EvScroll();
  void CmOptions();
  void ShowPointText();
  void AddTraceRecord(std::uint16_t code);
  void UpdateButtons();
  long double Low() const;
  long double High() const;
  void SetThumbAt(long double value);

  TPlot11Win& Plot;
  long double Speed = 0.0L;
  long double Length = 1.0L;
  TrajectoryReadout readout_;
  std::int32_t chosenSeq_ = -1;
};
