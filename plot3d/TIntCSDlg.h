// "INTER" ("intersecciones") of a 3D window: the points where a space curve
// (304) meets a surface (301, 305 or 315), one per press of "siguiente
// intersección", in increasing t from the step after the last one found and
// round again. The surface's equation taken along the curve is searched for
// a zero in 101 equal steps of t, each bisected in turn. A point found is
// kept on both records, can be stored in a letter ("guardar") or become a
// point record ("marcar punto").
#pragma once

#include <cstdint>

#include "math/Geometry.h"
#include "tools/T2ComboDlg.h"

class TPlotRWin;

class TIntCSDlg : public T2ComboDlg {
 public:
  static constexpr int kCmNext = 743;
  static constexpr int kCmMarkPoint = 712;
  static constexpr int kCmSave = 57;
  static constexpr int kCoordinateCombo = 297;
  static constexpr int kLetterCombo = 298;
  static constexpr int kResultText = 231;
  static constexpr int kDegreesBox = 271;
  static constexpr std::uint16_t kPointKind = 60;
  static constexpr char kPointLabel[] = "int(x,y,z,t)";

  explicit TIntCSDlg(TPlotRWin& window);

  // The next point from the step after the last one tried; shown, and kept
  // on both records when found.
  void FindIntersection();

  bool HasPoint() const { return hasPoint_; }
  // The point shown: (x, y, z) and its t.
  LdPoint3 Point() const { return point_; }
  long double PointT() const { return t_; }
  // "marcar punto": the point shown as a point record (309), while there is
  // room for one.
  void CmMarkPoint();
  bool CanMarkPoint() const;
  // The lists follow the inventory, and "marcar punto" the room left in it.
  void RefillCombo() override;
  // The step the next search starts with (0..100).
  std::int16_t NextStep() const { return step_; }

 protected:
  void SetupControls() override;
  void SetupWindow() override;
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;
  void CmOk() override {}

 private:
  // Searches the steps for a zero in t; true with the point when one lies
  // strictly inside the surface's box.
  bool Search();
  void ShowPoint(bool found);
  void UpdateButtons();
  void CmSave();

  TPlotRWin& owner_;
  LdPoint3 point_{};
  long double t_ = 0.0L;
  bool hasPoint_ = false;
  std::int16_t step_ = 0;
  // The variable slot "guardar" reads (24 x, 25 y, 26 z, 20 t) and the
  // letter (1 A .. 26 Z) it stores into.
  std::int16_t coordinate_ = 24;
  std::int16_t letter_ = 1;
};
