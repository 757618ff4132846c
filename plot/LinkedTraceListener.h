// The windows linked to a plot window (the time windows and data window of
// the tool levels, a mapping's range window) follow what is traced there.
// The level that owns them hands one in (TPlotWin::SetLinkedTraceListener);
// without one nothing follows.
#pragma once

#include <cstdint>

#include "math/Geometry.h"

class LinkedTraceListener {
 public:
  virtual ~LinkedTraceListener() = default;
  // After a parameter redraw or animation frame, a traced trajectory or
  // sequence, and before an edited example is compiled again.
  virtual void RepaintLinked() = 0;
  // Each drawn step of a trajectory from p0 at time t0 to p1 at t1, while
  // tracing is shown and not stroboscopic.
  virtual void TraceStepHook(long double t0, long double t1, LdPoint3 p0, LdPoint3 p1, const ShortTriple& pen) = 0;
  // A tool point was added to an example.
  virtual void PointAdded() = 0;
};
