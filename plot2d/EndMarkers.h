// The marks at the ends of a curve: a round dot, or an arrowhead along a
// direction. A mark number 0 draws nothing, a positive one a mark filled
// in the curve's colour, a negative one an open mark filled with the
// background; its absolute value is the size level.
#pragma once

#include <cstdint>

#include "math/Geometry.h"
#include "platform/DcTypes.h"

class TPlotWin;
namespace platform {
class Dc;
}

namespace plot2d {

// penCode: colour index in the low 16 bits, width in the high 16.
void DrawEndMarker(TPlotWin& win, platform::Dc& dc, LdPoint2 p, int mark, std::int32_t penCode, std::int16_t style,
                   const platform::Brush& brush);
void DrawEndArrow(TPlotWin& win, platform::Dc& dc, LdPoint2 p, int mark, LdPoint2 direction, std::int32_t penCode,
                  std::int16_t style, const platform::Brush& brush);
// A stored mark number as an integer, truncated toward zero.
int MarkNumber(long double stored);

}  // namespace plot2d
