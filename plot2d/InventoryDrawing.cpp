#include "plot2d/InventoryDrawing.h"

#include <algorithm>

#include "plot/ExmpKind.h"
#include "plot/TPlot1Win.h"
#include "plot2d/CurveFields.h"
#include "plot2d/CurveRenderer.h"
#include "plot2d/LineRenderers.h"
#include "tools/RecordDrawing.h"

namespace plot2d {

namespace {

constexpr int kPromptStop = 1;  // "presione S para salir"

bool IsPointKind(std::uint16_t k) { return k == kind::Point || k == kind::PointList; }

std::uint16_t Call(const Draw2dFlags::RecordDrawer& drawer, platform::Dc& dc, std::int16_t i) {
  return drawer ? drawer(dc, i) : 0;
}

// While a polynomial is edited, its coefficients stand in A to I.
void LoadCoefficients(TPlot1Win& win, const ExmpRec& r) {
  const std::size_t n = std::min<std::size_t>(ExmpRec::LagrangePoints, r.values.size());
  for (std::size_t k = 0; k < n; ++k) win.Interp().VariableSlot(static_cast<int>(k) + 1).re = r.values[k];
}

}  // namespace

std::uint16_t DrawExampleByKind(TPlot1Win& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags) {
  if (!win.IsValidIndex(i)) return 0;
  const ExmpRec& r = win.Example(i);
  if (r.visible == 0) return 0;
  win.Interp().SaveVariables();
  if (flags.mouseMode == curve::kPolynomialEditMode && exmp::IsPolynomial(r)) LoadCoefficients(win, r);
  std::uint16_t code = 0;
  switch (r.kind) {
    case kind::Explicit:
    case kind::Polar:
    case kind::Parametric: code = DrawFunctionCurve(win, dc, i, flags); break;
    case kind::Implicit: code = records::DrawRecordCurves(win, dc, i, flags); break;
    case kind::Segment: code = DrawSegment(win, dc, i, flags); break;
    case kind::IntegralData: code = Call(flags.drawIntegral, dc, i); break;
    case kind::Cycloid: code = Call(flags.drawCycloid, dc, i); break;
    case kind::Line: code = DrawLine(win, dc, i, flags); break;
    case kind::Point:
    case kind::PointList: code = records::DrawRecordAt(win, dc, i, flags); break;
    case kind::Trajectory: code = win.TraceListOver(dc, i); break;
    case kind::SlopeField: code = Call(flags.drawSlopeField, dc, i); break;
    case kind::Recursion: code = win.TraceSequenceOver(dc, i); break;
    case kind::Series: code = Call(flags.drawSeries, dc, i); break;
    default: break;
  }
  if (code == 0 && !flags.animating && !flags.noPolling) code = static_cast<std::uint16_t>(win.KeyPressed());
  win.Interp().RestoreVariables();
  return code;
}

std::uint16_t DrawInventory(TPlot1Win& win, platform::Dc& dc, const Draw2dFlags& flags) {
  if (win.Inventory().LastUsed() < 0) {
    win.PaintGridAndAxes(dc);
    return 0;
  }
  const bool mapping = win.Space().MappingOn() && win.Space().MappingIndex() >= 0;
  if (!mapping) win.SetFocus();
  if (!flags.animating) win.ShowAnimationPrompt(kPromptStop);
  if (flags.drawRegions) flags.drawRegions(dc);
  win.PaintGridAndAxes(dc);
  std::uint16_t code = 0;
  for (int pass = 0; pass < 2 && code == 0; ++pass) {
    for (std::int16_t i = 0; i <= win.Inventory().LastUsed() && code == 0; ++i)
      if (IsPointKind(win.Example(i).kind) == (pass == 1)) code = win.DrawExample(dc, i);
  }
  if (!flags.animating) win.SetCaption(false);
  return code;
}

}  // namespace plot2d
