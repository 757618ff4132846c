/*
 * Draws the dots and arrowheads at the ends of curves, on the device context and for the export
 * twins. MarkNumber turns a stored real into a signed level: zero draws nothing, the magnitude
 * sets the size, and the sign chooses between the curve's brush and a background fill. Both
 * drawing functions select that brush through one helper and must put the old one back before they
 * return.
 */
#include "plot2d/EndMarkers.h"

#include <algorithm>
#include <cmath>

#include "canvas/ExportWriter.h"
#include "canvas/GridLineStyle.h"
#include "platform/Dc.h"
#include "plot/TPlotWin.h"

namespace plot2d {

namespace {

constexpr int kMarkLevelLimit = 100;  // a larger level is no mark anyone could mean
constexpr int kDisc = 1;

// Selects the mark's brush; the colour index the export twins fill with.
std::int16_t SelectMarkBrush(TPlotWin& win, platform::Dc& dc, int mark, std::int32_t penCode,
                             const platform::Brush& brush, platform::Brush& old) {
  // The low 16 bits of the pen code are the colour index; DrawEndArrow takes the width from the
  // high 16 bits.
  if (mark > 0) {
    old = dc.SelectBrush(brush);
    return static_cast<std::int16_t>(penCode & 0xFFFF);
  }
  const std::int16_t background = win.ColorSlot()[0];
  old = dc.SelectBrush(platform::Brush::Solid(win.GetColor(background)));
  return background;
}

}  // namespace

int MarkNumber(long double stored) {
  // Written as a negated test so that NaN also gives 0, and so that the cast below only sees
  // values that fit an int. 2.7 gives 2, -2.7 gives -2, and 100 gives 0.
  if (!(std::fabs(stored) < kMarkLevelLimit)) return 0;
  return static_cast<int>(std::trunc(stored));
}

void DrawEndMarker(TPlotWin& win, platform::Dc& dc, LdPoint2 p, int mark, std::int32_t penCode, std::int16_t /*style*/,
                   const platform::Brush& brush) {
  if (mark == 0) return;
  platform::Brush old;
  const std::int16_t fill = SelectMarkBrush(win, dc, mark, penCode, brush, old);
  const int level = std::abs(mark);
  const std::int32_t r = win.MarkerPixelSize(dc, level);
  platform::Point px{};
  // Only the screen marker needs a pixel position; the twins take the point in plot coordinates,
  // so they receive it even when the conversion fails.
  if (win.WorldToPixelPoint(p, px)) TPlotWin::DrawMarkerAtPixel(dc, px.x, px.y, kDisc, r);
  win.Twins().PointMarker(p, level, r, mark > 0 ? win.ContrastColor(fill) : win.GetColor(fill));
  dc.SelectBrush(old);
}

void DrawEndArrow(TPlotWin& win, platform::Dc& dc, LdPoint2 p, int mark, LdPoint2 direction, std::int32_t penCode,
                  std::int16_t style, const platform::Brush& brush) {
  if (mark == 0) return;
  platform::Brush old;
  const std::int16_t fill = SelectMarkBrush(win, dc, mark, penCode, brush, old);
  const long double upp = win.View().UnitsPerPixel().x;
  // Pixels times units per pixel gives plot units: a marker size of 4 at 0.01 units per pixel
  // makes a head about 0.069 long.
  const long double length = win.MarkerPixelSize(dc, std::abs(mark)) * std::sqrt(3.0L) * upp;
  LdPoint2 a{}, b{};
  if (win.ArrowGeometry(direction, length, a, b)) {
    const GridLineStyle line{fill, static_cast<std::int16_t>(static_cast<std::uint32_t>(penCode) >> 16), style};
    // The tip one pixel out along the curve, so the head covers its end.
    LdPoint2 d = direction;
    // SetLength rescales the copy, leaving direction itself unchanged. DrawCurveEnds passes (-1,
    // -slope) at the start and (1, slope) at the end, so the tip moves outward at both.
    d.SetLength(upp);
    const LdPoint2 tip{p.x + d.x, p.y + d.y};
    win.DrawArrowhead(dc, {tip.x + a.x, tip.y + a.y}, tip, {tip.x + b.x, tip.y + b.y}, mark > 0, line);
  }
  dc.SelectBrush(old);
}

}  // namespace plot2d
