// A trajectory of a slope equation dy/dx = F(x, y) (kind 211), drawn step
// by step from one of its start records, or written as a table of points.
#pragma once

#include <cstdint>
#include <string>

#include "math/DefRec.h"

namespace platform {
class Dc;
}
class TPlotWin;

// Why a trajectory's drawing ended.
enum class TrajectoryEnd {
  Steps,      // its step count was done
  Key,        // 'S' (or another key) was pressed
  LeftView,   // it left the view's x-range, or its y-range where that ends it
  Undefined,  // the slope or the point had no value
  Turned,     // the singularity guard: the slope turned sharply within the step
  Stuck,      // the step was too small to move x at all: it would never get on
};

struct TrajectoryOptions {
  // The window's flag that spares the key poll (a trajectory without a
  // step limit polls all the same: it could not be stopped otherwise).
  bool noPoll = false;
  bool singularityGuard = false;
  // Draw each step on the screen too, waiting `delay` between steps.
  bool animate = false;
  std::int32_t delay = 0;
  // The columns of table rows: their width (-1: tab-separated) and decimals.
  int tableWidth = -1;
  int tableDecimals = 10;
};

// Draws the trajectory of record i from start record d on dc, or appends
// its points as rows to `table` when one is given. Steps with d's step
// length and method (d.selector) until d's step count (d.tTo) is done, the
// trajectory leaves the view's x-range (or its y-range when the record's
// "límite de ventana" byte is set) or 'S' is pressed; below 2 steps means no
// limit; a step that cannot move x ends it too. The number of steps done
// goes back into d's step count, and why it ended into `why` when given.
// Returns the last key polled.
std::uint16_t DrawTrajectory(TPlotWin& w, platform::Dc& dc, std::int16_t i, DefRec& d, std::string* table,
                             const TrajectoryOptions& options, TrajectoryEnd* why = nullptr);
