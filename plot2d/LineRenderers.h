// The straight kinds of a 2D window: the segment between two points (kind
// 205) and the line ax + by = c (208), and the image of a segment under
// the window's active mapping. Both record what they drew (bounding box,
// whether vertical, the visible piece of a line) for the tools that read
// them back.
#pragma once

#include <cstdint>

#include "math/Geometry.h"
#include "plot2d/Draw2dFlags.h"

class TPlotWin;
namespace platform {
class Dc;
}

namespace plot2d {

inline constexpr long double kNotVerticalGap = 1e-16L;
inline constexpr int kMappedPieces = 100;

// 0 done, 1 when a formula could not be evaluated (which ends the picture).
std::uint16_t DrawSegment(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags);
// 0, or the key that stopped a family.
std::uint16_t DrawLine(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags);
// The image of segment p1-p2 through the active mapping, in 100 pieces.
void DrawMappedSegment(TPlotWin& win, platform::Dc& dc, LdPoint2 p1, LdPoint2 p2, std::int32_t penCode,
                       std::int16_t style);
// A world segment with the selected pen, on every active output.
void DrawWorldSegment(TPlotWin& win, platform::Dc& dc, LdPoint2 a, LdPoint2 b);

}  // namespace plot2d
