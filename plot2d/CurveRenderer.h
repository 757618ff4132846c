// The renderer of the function curves of a 2D window: y = f(x) (kind 201),
// r = f(t) (202) and parametric x(t), y(t) (203). It samples the parameter
// at a density tied to the plot width, lifts the pen at undefined samples,
// jumps and points outside the view, and adds families, the direction
// arrow of a parametric curve and the end marks.
#pragma once

#include <cstdint>

#include "plot/Stroke.h"
#include "plot2d/Draw2dFlags.h"

class TPlotWin;
namespace platform {
class Dc;
}

namespace plot2d {

// Intervals of the sampling for the plot width in pixels and the record's
// density; a density of 0 counts as 1.
std::int64_t SampleIntervals(int width, std::int16_t density);

// A pass of a sampled curve in colour index `colour` and `width`: each
// segment drawn from the new sample back to the one before, or with
// `connect` off each sample a single pixel; the twins draw it solid.
Stroke SampledStroke(TPlotWin& win, platform::Dc& dc, std::int16_t colour, std::int16_t width, bool connect);

// Draws example i; 83 when 'S' stopped it, else the last key polled.
std::uint16_t DrawFunctionCurve(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags);

}  // namespace plot2d
