// The trajectories of slope equations dy/dx = F(x, y) (kind 211), which the
// calculus level integrates with the window's own settings. That level hands
// one in (TPlotWin::SetSlopeTrajectories); without one no trajectory of the
// kind is drawn or listed.
#pragma once

#include <cstdint>
#include <string>

struct DefRec;

namespace platform {
class Dc;
}

class SlopeTrajectories {
 public:
  virtual ~SlopeTrajectories() = default;
  // The trajectory of equation i from start d, drawn on dc, or written as
  // rows into `table` when one is given (columns `width` wide, -1
  // tab-separated, with `decimals`). Returns the last key polled.
  virtual std::uint16_t DrawSlopeTrajectory(platform::Dc& dc, std::int16_t i, DefRec& d, std::string* table, int width,
                                            int decimals) = 0;
};
