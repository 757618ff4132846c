// The curve trace tool ("Trazar"): a point moved along one curve by a scroll
// bar or a typed value, with its coordinates, slope or velocity, curvature,
// secants from a base point and, in space, the principal normal. From the
// point it adds a Taylor polynomial or a tangent line, or a marked point.
// The window's paint draws the point and its lines from this dialog's state.
#pragma once

#include <cstdint>
#include <string>

#include "math/ExprNode.h"
#include "math/Geometry.h"
#include "tools/TComboDlg.h"

class TPlot11Win;

class TTraceDlg : public TComboDlg {
 public:
  static constexpr int kValueEdit = 211;
  static constexpr int kValueLabel = 231;
  static constexpr int kPointText = 232;
  static constexpr int kRateText = 233;
  static constexpr int kSecants = 271;
  static constexpr int kTangents = 272;
  static constexpr int kThick = 273;
  static constexpr int kFrenet = 274;
  static constexpr int kScrollBar = 297;
  static constexpr int kDegreeCombo = 298;
  static constexpr int kCmTaylor = 711;
  static constexpr int kCmMarkPoint = 712;
  static constexpr int kCmBasePoint = 720;
  static constexpr std::size_t kValueLimit = 255;

  TTraceDlg(TPlot11Win& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);
  ~TTraceDlg() override;

  // Puts the thumb where the typed value lies (the middle when it does not
  // evaluate or lies outside the domain) after the window's calibration
  // changed; nothing is recomputed.
  void SetScrollFromText();
  // After a parameter moved the curve: the point and its readouts again, at
  // the typed value while it lies in the domain, else at the thumb.
  void FollowParameters();
  void RefillCombo() override;

  // What the window's paint asks.
  bool SecantsChecked() const;
  bool TangentsChecked() const;
  bool FrenetChecked() const;
  // What the rate readout shows of the tangent: 0 nothing, 1 the tangent
  // beside the secant, 2 the tangent and the curvature (the paint then
  // draws the osculating circle).
  int DisplaySelection() const;
  // The paint empties the rate readout while neither secants nor tangents
  // are shown.
  void ClearRateText();

  // The point's computation; true when the point is defined.
  bool ComputePoint(long double value);
  // What the point's computation found: the point P at parameter t, the
  // base point B of the secants at tB, the velocity V, the secant direction
  // D, the base point's velocity, the unit normal N and, in 2D, the
  // acceleration's normal part; with what of them is defined.
  struct TraceReadout {
    LdPoint3 P{};
    long double t = 0.0L;
    LdPoint3 B{};
    long double tB = 0.0L;
    bool PointDefined = false;
    bool VelocityDefined = false;
    bool BaseVelocityDefined = false;
    bool CurvatureDefined = false;
    bool BaseEqualsPoint = true;
    long double Curvature = 0.0L;
    LdPoint3 V{};
    LdPoint3 D{};
    LdPoint3 BaseVelocity{};
    LdPoint3 N{};
    LdPoint2 Acceleration{};
  };
  const TraceReadout& Readout() const { return readout_; }
  long double ScrollValue() const;

 protected:
  void SetupWindow() override;
  void SelectionChanged() override;
  void Notify(int id, platform::ControlEvent event) override;
  void Command(int id) override;
  void CmOk() override;

 private:
  void EvScroll();
  void CmTaylor();
  void CmMarkPoint();
  void CmOptions();
  void SetBasePoint();
  void ShowPointText(bool defined);
  void ShowRateText();
  void UpdateButtons();
  // The typed value: 0, or the evaluator's code (shown as a message).
  std::uint16_t ReadValue(long double& value);
  void SetThumbAt(long double value);
  long double Low() const;
  long double High() const;
  bool IsSpace() const;
  bool IsExplicit() const;
  std::string Num(long double x) const;

  std::string Undefined;
  ExprPtr SecondA;
  ExprPtr SecondB;
  TPlot11Win& Plot;
  bool BasePending = true;
  long double Speed = 0.0L;
  long double SecantLength = 0.0L;
  std::int16_t Degree = 1;
  TraceReadout readout_;
};
