// "RIEM3" ("integración"): the double integral of a surface z = f(x, y)
// (mode 0) or the area of a parametric surface (mode 1) over a rectangle of
// its two variables, by the composite Simpson rule in both directions. The
// value is shown and kept as a labelled point of the record. A window keeps
// one dialog of each mode; "cerrar" hides it.
#pragma once

#include <cstdint>

#include "math/Geometry.h"
#include "tools/TComboDlg.h"

class TRiem3Dlg : public TComboDlg {
 public:
  enum Mode : int { kDoubleIntegral = 0, kSurfaceArea = 1 };
  static constexpr int kCmValue = 91;
  static constexpr int kResultText = 231;
  // Edits: x inf, x sup, x divisions, y inf, y sup, y divisions.
  static constexpr int kXLowEdit = 211;
  static constexpr int kXHighEdit = 212;
  static constexpr int kXCountEdit = 213;
  static constexpr int kYLowEdit = 214;
  static constexpr int kYHighEdit = 215;
  static constexpr int kYCountEdit = 216;
  static constexpr std::uint16_t kIntegralPointKind = 54;
  static constexpr std::uint16_t kAreaPointKind = 56;
  static constexpr std::int32_t kDefaultCount = 100;

  TRiem3Dlg(TPlotWin& window, Mode mode);

  Mode DialogMode() const { return mode_; }
  // The limits and counts of the last successful reading.
  LdPoint2 XRange() const { return xRange_; }
  LdPoint2 YRange() const { return yRange_; }
  std::int32_t XCount() const { return xCount_; }
  std::int32_t YCount() const { return yCount_; }

  // "valor =": reads the fields, integrates over the chosen record, shows
  // the value and keeps it as a point of the record. A refused field or an
  // integration that fails shows its message; 'S' stops it quietly.
  void CmCompute();
  // The six fields, in order, stopping at the first error: 0, or the code of
  // its message (1 an expression, 17 a count outside 1..2147483647, 6 an
  // empty or reversed interval). Nothing is stored on an error.
  std::uint16_t ReadFields();

 protected:
  void SetupControls() override;
  void Command(int id) override;

 private:
  // The integral (or area) over the fields read: 0 or a message code.
  std::uint16_t Integrate(long double& value);

  Mode mode_;
  LdPoint2 xRange_{0.0L, 1.0L};
  LdPoint2 yRange_{0.0L, 1.0L};
  std::int32_t xCount_ = kDefaultCount;
  std::int32_t yCount_ = kDefaultCount;
};
