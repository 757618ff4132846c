// The renderers of three kinds of a 2D window that integrate or roll along
// a formula: the indefinite integral y = F(x) of f (kind 206), the cycloid
// traced by a circle rolling on a parametric base curve (kind 207), and the
// differential equation dy/dx = f(x, y) (kind 211) with its solution curves
// and its field of slope marks, which the systems x', y' (kind 210) share.
#pragma once

#include <cstdint>
#include <functional>

#include "math/Geometry.h"
#include "plot2d/Draw2dFlags.h"

class TPlotWin;
struct ExmpRec;
struct DefRec;
namespace platform {
class Dc;
}

namespace plot2d {

// No pass of an integral or a cycloid, and no lattice line of a field,
// takes more steps than these, whatever the record holds.
inline constexpr std::int64_t kMaxPassSteps = 50'000'000;
inline constexpr std::int64_t kMaxLatticeLines = 20'000;
inline constexpr std::int64_t kCycloidStepCap = 2147483547;
inline constexpr std::uint16_t kNoTangent = 114;

// ---- the indefinite integral (206)
// The trapezoid step: half a pixel, divided by a positive density and
// multiplied by the magnitude of a negative one; 0 counts as 1.
long double IntegralStep(long double unitsPerPixel, std::int16_t density);
// 0, or the key that stopped the drawing.
std::uint16_t DrawIndefiniteIntegral(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags);

// ---- the cycloid (207)
// The running state of one pass: the arc length rolled so far (negative
// before the first point) and the base point of the previous step.
struct CycloidRun {
  long double arc = -1;
  LdPoint2 previousBase{};
};
// The point the circle carries at the current value of T: 0, or 114 when
// the base curve's tangent has no length there (a cusp).
std::uint16_t CycloidPoint(TPlotWin& win, const ExmpRec& r, CycloidRun& run, LdPoint2& base, LdPoint2& traced,
                           bool backward);
// Steps of a pass over |span| units of T: |density| per pixel (a negative
// density divides instead), capped below the 32-bit range.
std::int64_t CycloidSteps(long double pixelsPerUnit, long double span, std::int16_t density);
std::uint16_t DrawCycloid(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags);

// ---- differential equations (211) and the slope field (211, 210)
// The window level's drawing of one start record: 0 to go on.
using StartDrawer = std::function<std::uint16_t(platform::Dc&, std::int16_t, DefRec&)>;
// Every start point's solution, then the field over them; 0 or the key.
std::uint16_t DrawOdeDyDx(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags,
                          const StartDrawer& drawStart);
// The lattice of marks over the view, from its centre outwards; 0 or the key.
std::uint16_t DrawSlopeField(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags);
// One mark of record r at p with the selected pen.
void DrawSlopeMark(TPlotWin& win, platform::Dc& dc, ExmpRec& r, LdPoint2 p, std::int32_t penCode, std::int16_t style);
// The same mark with its direction d evaluated (the field's slope (1, f)
// normalised, or a trajectory field's (f, g)).
void DrawSlopeDirection(TPlotWin& win, platform::Dc& dc, ExmpRec& r, LdPoint2 p, LdPoint2 d, std::int32_t penCode,
                        std::int16_t style);
// The field's settings as a record holds them.
std::int16_t SlopeRows(const ExmpRec& r);

}  // namespace plot2d
