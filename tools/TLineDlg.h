// The line integral of a vector field (a differential-equation record,
// whose right-hand sides are the components) along a curve, and the flux
// of a field through a parametric surface: template "RIEM4", the field in
// list 295 and the curve or surface in list 296. The intervals and counts
// live in the window's integration settings; each result is kept as a
// point (t from, t to, value, t count) on both records.
#pragma once

#include <cstdint>
#include <string>

#include "math/Geometry.h"
#include "tools/T2ComboDlg.h"

class TLineDlg : public T2ComboDlg {
 public:
  static constexpr int kEdits[6] = {211, 212, 213, 214, 215, 216};
  static constexpr int kUStatics[3] = {233, 234, 237};
  static constexpr int kValueText = 235;
  static constexpr int kCmValue = 761;
  static constexpr std::uint16_t kPointKind = 58;
  static constexpr int kStrLabel = 175;  // "(izquierda,derecha,valor,subint)"
  static constexpr int kStrTitle = 349;  // "integral de línea"

  TLineDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, const KindList& fields,
           const KindList& paths);

  // 0 or a message code; the window's settings change only on 0.
  virtual std::uint16_t ReadFields();
  virtual std::uint16_t Integrate(long double& value);
  virtual void StorePoint();
  void CmCompute();

 protected:
  void SetupWindow() override;
  void Command(int id) override;
  // One range: from, to and count out of edits first..first+2.
  std::uint16_t ReadRange(int first, LdPoint2& range, std::int32_t& count);
  void ShowRange(int first, LdPoint2 range, std::int32_t count);
  virtual int TitleString() const { return kStrTitle; }
  // The point (t from, t to, value, t count) on the field and on the path.
  void AddPoints(LdPoint2 t, std::int32_t count);

  TPlotWin& Plot;
  long double Value = 0.0L;
  std::string Label;
};

class TFluxDlg : public TLineDlg {
 public:
  static constexpr int kStrTitle = 350;  // "integral de superficie"

  TFluxDlg(TPlotWin& window, std::string templateName, DlgPosition* remembered, const KindList& fields,
           const KindList& surfaces);

  std::uint16_t ReadFields() override;
  std::uint16_t Integrate(long double& value) override;
  void StorePoint() override;

 protected:
  void SetupWindow() override;
  int TitleString() const override { return kStrTitle; }
};
