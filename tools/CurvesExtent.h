// The box around every visible curve, segment and point of a window: what
// "fill window" fits the view to.
#pragma once

#include <optional>

#include "math/Geometry.h"

class TPlotWin;

struct CurvesBox {
  LdPoint2 centre{};
  LdPoint2 halfWidths{};
};

// The view that shows all visible explicit, polar and parametric curves,
// segments and points of w (series count too, in complex mode, but alone
// they change nothing): their box widened by 3 percent, half-widths 5
// about a single point. Nothing when no such record widened the box.
std::optional<CurvesBox> ComputeCurvesBox(TPlotWin& w);
