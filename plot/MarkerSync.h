// A window that mirrors another's freehand paths (a mapping's range window
// shows the images of the domain's) keeps them in step through this. The
// mirrored window hands one in (TPlotWin::SetMarkerSync); without one the
// paths are its own alone.
#pragma once

#include "plot/FreehandPath.h"

class MarkerSync {
 public:
  virtual ~MarkerSync() = default;
  // Each freehand record as it is recorded.
  virtual void AddMarker(const FreehandPtRec& r) = 0;
  // After a path was erased: the mirror rebuilt from the paths left.
  virtual void SyncMarkers() = 0;
  // After every path was cleared: the mirror emptied too.
  virtual void ClearMarkers() = 0;
};
