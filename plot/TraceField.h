// What one step of the curve tracer works with: the field of a start record
// (its three component trees, the domain condition and the on-curve band)
// and the state a step leaves for the next.
#pragma once

#include <array>

#include "math/ExmpRec.h"

struct TraceField {
  std::array<ExprPtr, 3> f;
  ExprPtr condition;
  ExprPtr onCurve;
};

struct TraceStepState {
  bool stop = false;
  bool go = true;
  bool ended = false;  // the step reached the end time
};
