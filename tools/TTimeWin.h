// A time window: the trajectories and sequences of a plot window against
// the time t, one coordinate (x(t), y(t), z(t)) or all of them in one
// picture. It draws the main window's records, taken afresh from the main
// window at each redraw (never kept), and grows segment by segment while
// the main window traces a trajectory.
#pragma once

#include <cstdint>
#include <string>

#include "math/Geometry.h"
#include "plot/TPlot1Win.h"

class TPlot11Win;

class TTimeWin : public TPlot1Win {
  KV_DECLARE_COMMANDS(TTimeWin, TPlot1Win);

 public:
  static constexpr int kCmHelp = 354;
  static constexpr int kCmClose = 357;
  static constexpr long double kTimeHalfWidth = 11.5L;

  TTimeWin(platform::Window* parent, TPlot11Win& main, int mode);

  // Which coordinates this mode shows: x, y, z.
  bool ShowsX() const;
  bool ShowsY() const;
  bool ShowsZ() const;
  int CoordinateMode() const { return mode_; }
  // The view a mode takes from the main window's.
  static LdRect TimeView(const TPlot11Win& main, int mode);

  bool CanClose() override { return true; }
  // The main window's trajectories and sequences against t; the key that
  // stopped the drawing.
  std::uint16_t DrawAll(platform::Dc& dc) override;
  // One new step of a trajectory traced in the main window.
  void DrawSegment(long double t0, long double t1, LdPoint3 p0, LdPoint3 p1, const ShortTriple& pen);
  // Segments drawn so far as the main window traced.
  int SegmentsDrawn() const { return segmentsDrawn_; }

 protected:
  void SetupWindow() override;
  void CmHelp();
  void CmClose();

 private:
  // The main window's records and variables, copied for one redraw.
  void TakeMainInventory();

  TPlot11Win& main_;
  int mode_;
  int segmentsDrawn_ = 0;
};
