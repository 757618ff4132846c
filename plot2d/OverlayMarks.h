// What the tool dialogs of a 2D window show over the picture: each open
// dialog answers through a hook of the window, so the overlay layer reads
// the dialogs without knowing their classes. A hook left empty, or one that
// answers false, draws nothing for its dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "math/Geometry.h"
#include "plot/ExmpKind.h"

namespace platform {
class Dc;
}

// The trace dialog's state: its point, the secant and the tangent, and the
// osculating circle's data.
struct TraceMarks {
  bool showPoint = false;
  LdPoint2 point{};  // the trace point P
  bool secants = false;
  bool tangents = false;
  std::uint16_t kind = kind::Explicit;  // the traced record's kind
  // A parametric trace whose first parameter lies below the second.
  bool parametersAscending = false;
  LdPoint2 secantPoint{};  // the secant's far point
  LdPoint2 secantDirection{};
  LdPoint2 tangentDirection{};
  bool tangentValid = false;             // with secants off
  bool tangentValidWithSecants = false;  // with secants on
  long double curvature = 0.0L;
  LdPoint2 normal{};
  int display = 0;  // above 1: the osculating circle is shown
  bool thickLines = false;
  // Empties the dialog's text control (neither secants nor tangents).
  std::function<void()> clearText;
};

// The trajectory trace dialog's current state.
struct TrajectoryMarks {
  std::int16_t colourSlot = 0;
  std::int16_t lineStyle = 0;
  LdPoint2 point{};
  LdPoint2 velocity{};
  bool thickLines = false;
};

// The hooks the tool dialogs fill while they exist; each answers true when
// its dialog is open and not hidden.
struct OverlayHooks {
  std::function<bool(TraceMarks&)> trace;
  // The start points of the initial-value dialogs (system, dy/dx).
  std::function<bool(LdPoint2&)> ivpSystem;
  std::function<bool(LdPoint2&)> ivpSlope;
  std::function<bool(TrajectoryMarks&)> trajectoryTrace;
};
