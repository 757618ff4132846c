// The kinds of the 2D curve window drawn by integrating or rolling: their
// renderers with the window's own settings.
#include "plot/ExmpKind.h"
#include "plot2d/OdeCurves.h"
#include "plot2d/TPlotCWin.h"

// These members forward the window, the device context, a record and usually the render flags to
// the plot2d renderers. DrawOdeDyDx also lends its renderer a callback into DrawFromStart, so a
// solution is drawn by the window's own method.
std::uint16_t TPlotCWin::DrawOdeDyDx(platform::Dc& dc, std::int16_t i) {
  return plot2d::DrawOdeDyDx(*this, dc, i, RenderFlags(), [this](platform::Dc& d, std::int16_t j, DefRec& start) {
    return DrawFromStart(d, j, start);
  });
}

std::uint16_t TPlotCWin::DrawSlopeField(platform::Dc& dc, std::int16_t i) {
  return plot2d::DrawSlopeField(*this, dc, i, RenderFlags());
}

void TPlotCWin::DrawSlopeMark(platform::Dc& dc, std::int16_t i, long double x, long double y, std::int32_t penCode,
                              std::int16_t style) {
  if (IsValidIndex(i)) plot2d::DrawSlopeMark(*this, dc, Example(i), {x, y}, penCode, style);
}

std::uint16_t TPlotCWin::DrawIndefiniteIntegral(platform::Dc& dc, std::int16_t i) {
  return plot2d::DrawIndefiniteIntegral(*this, dc, i, RenderFlags());
}

std::uint16_t TPlotCWin::DrawCycloid(platform::Dc& dc, std::int16_t i) {
  return plot2d::DrawCycloid(*this, dc, i, RenderFlags());
}

// The arc goes in and comes back through run, and is copied to the caller whatever code is
// returned. An invalid index leaves it untouched and gives kNoTangent.
std::uint16_t TPlotCWin::CycloidPoint(std::int16_t i, long double& arc, LdPoint2 previousBase, LdPoint2& base,
                                      LdPoint2& traced, bool backward) {
  if (!IsValidIndex(i)) return plot2d::kNoTangent;
  plot2d::CycloidRun run{arc, previousBase};
  const std::uint16_t code = plot2d::CycloidPoint(*this, Example(i), run, base, traced, backward);
  arc = run.arc;
  return code;
}

std::uint16_t TPlotCWin::DrawPointRecord(platform::Dc& dc, std::int16_t i) {
  // A trajectory record is drawn by the slope field renderer; other kinds draw nothing here and
  // return 0.
  if (IsValidIndex(i) && Example(i).kind == kind::Trajectory) return DrawSlopeField(dc, i);
  return 0;
}
