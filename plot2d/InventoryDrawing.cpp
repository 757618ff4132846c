/*
 * Draws the examples of a 2D window by looking up a renderer for each kind. DrawInventory lays
 * down the background and walks the inventory in two passes, while DrawExampleByKind draws one
 * example with the interpreter's variables saved around it. DrawingOf joins a table of special
 * kinds with one common entry for kinds that have a curve form. Every renderer returns a code: 0
 * means go on, and any other value travels up and ends the loops.
 */
#include "plot2d/InventoryDrawing.h"

#include <algorithm>

#include "math/KindTable.h"
#include "plot/ExmpKind.h"
#include "plot/TPlot1Win.h"
#include "plot2d/CurveFields.h"
#include "plot2d/CurveRenderer.h"
#include "plot2d/LineRenderers.h"
#include "tools/RecordDrawing.h"

namespace plot2d {

namespace {

constexpr int kPromptStop = 1;  // "presione S para salir"

bool IsPointKind(std::uint16_t k) { return kind::KindRowOf(k).shape == kind::Shape::Point; }

// A hook that is not set counts as drawn and returns 0, so the picture goes on without it.
std::uint16_t Call(const Draw2dFlags::RecordDrawer& drawer, platform::Dc& dc, std::int16_t i) {
  return drawer ? drawer(dc, i) : 0;
}

// How each plane kind is drawn: a curve with a curve form by the common
// code of its form unless it has a row of its own; any other kind without a
// row draws nothing.
struct KindDrawing {
  std::uint16_t code;
  std::uint16_t (*draw)(TPlot1Win& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags);
};

using W = TPlot1Win;
using F = Draw2dFlags;
using platform::Dc;

std::uint16_t DrawCurve(W& w, Dc& dc, std::int16_t i, const F& f) { return DrawFunctionCurve(w, dc, i, f); }
std::uint16_t DrawTraced(W& w, Dc& dc, std::int16_t i, const F& f) { return records::DrawRecordCurves(w, dc, i, f); }
std::uint16_t DrawPoints(W& w, Dc& dc, std::int16_t i, const F& f) { return records::DrawRecordAt(w, dc, i, f); }

constexpr KindDrawing kDrawings[] = {
    {kind::Implicit, DrawTraced},
    {kind::Segment, [](W& w, Dc& dc, std::int16_t i, const F& f) { return DrawSegment(w, dc, i, f); }},
    {kind::IntegralData, [](W&, Dc& dc, std::int16_t i, const F& f) { return Call(f.drawIntegral, dc, i); }},
    {kind::Cycloid, [](W&, Dc& dc, std::int16_t i, const F& f) { return Call(f.drawCycloid, dc, i); }},
    {kind::Line, [](W& w, Dc& dc, std::int16_t i, const F& f) { return DrawLine(w, dc, i, f); }},
    {kind::Point, DrawPoints},
    {kind::PointList, DrawPoints},
    {kind::Trajectory, [](W& w, Dc& dc, std::int16_t i, const F&) { return w.TraceListOver(dc, i); }},
    {kind::SlopeField, [](W&, Dc& dc, std::int16_t i, const F& f) { return Call(f.drawSlopeField, dc, i); }},
    {kind::Recursion, [](W& w, Dc& dc, std::int16_t i, const F&) { return w.TraceSequenceOver(dc, i); }},
    {kind::Series, [](W&, Dc& dc, std::int16_t i, const F& f) { return Call(f.drawSeries, dc, i); }},
};

// The code 0 is never looked up; DrawingOf returns this entry directly for kinds that have a curve
// form but no row.
constexpr KindDrawing kCurveFormDrawing{0, DrawCurve};

// A kind's own row wins over its curve form, so adding a row to kDrawings is enough to override
// the common curve code. The index is static and built on the first call; nullptr means the kind
// draws nothing.
const KindDrawing* DrawingOf(std::uint16_t code) {
  static const std::span<const KindDrawing> families[] = {kDrawings};
  static const kind::KindIndex<KindDrawing> index(families);
  if (const KindDrawing* row = index.Find(code)) return row;
  return kind::KindRowOf(code).curveForm != kind::CurveForm::None ? &kCurveFormDrawing : nullptr;
}

// While a polynomial is edited, its coefficients stand in A to I.
void LoadCoefficients(TPlot1Win& win, const ExmpRec& r) {
  // The count is limited both by the record's values and by LagrangePoints. Slots start at 1, and
  // only the real parts are set.
  const std::size_t n = std::min<std::size_t>(ExmpRec::LagrangePoints, r.values.size());
  for (std::size_t k = 0; k < n; ++k) win.Interp().VariableSlot(static_cast<int>(k) + 1).re = r.values[k];
}

}  // namespace

bool DrawsKind(std::uint16_t code) { return DrawingOf(code) != nullptr; }

std::uint16_t DrawExampleByKind(TPlot1Win& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags) {
  if (!win.IsValidIndex(i)) return 0;
  const ExmpRec& r = win.Example(i);
  if (r.visible == 0) return 0;
  // Must come before the coefficients are loaded, since those overwrite variables. There is no
  // return between here and RestoreVariables, and a new early exit would leave the variables
  // changed.
  win.Interp().SaveVariables();
  if (flags.mouseMode == MouseMode::PolynomialEdit && exmp::IsPolynomial(r)) LoadCoefficients(win, r);
  std::uint16_t code = 0;
  if (const KindDrawing* row = DrawingOf(r.kind)) code = row->draw(win, dc, i, flags);
  // A code from the renderer takes precedence; the keyboard is polled only after a drawing that
  // ended with 0. This also happens for a kind that has no renderer.
  if (code == 0 && !flags.animating && !flags.noPolling) code = static_cast<std::uint16_t>(win.KeyPressed());
  win.Interp().RestoreVariables();
  return code;
}

std::uint16_t DrawInventory(TPlot1Win& win, platform::Dc& dc, const Draw2dFlags& flags) {
  // An empty inventory shows just the grid and axes, without taking the focus or showing the
  // prompt.
  if (win.Inventory().LastUsed() < 0) {
    win.PaintGridAndAxes(dc);
    return 0;
  }
  const bool mapping = win.Space().MappingOn() && win.Space().MappingIndex() >= 0;
  if (!mapping) win.SetFocus();
  if (!flags.animating) win.ShowAnimationPrompt(kPromptStop);
  // Regions go first so that the grid, the axes and the curves are painted over them.
  if (flags.drawRegions) flags.drawRegions(dc);
  win.PaintGridAndAxes(dc);
  std::uint16_t code = 0;
  // Pass 0 takes everything that is not a point kind and pass 1 the point kinds, so each example
  // is drawn in exactly one pass. With point, curve, point in slots 0 to 2 the order is 1, 0, 2. A
  // nonzero code ends both loops.
  for (int pass = 0; pass < 2 && code == 0; ++pass) {
    for (std::int16_t i = 0; i <= win.Inventory().LastUsed() && code == 0; ++i)
      if (IsPointKind(win.Example(i).kind) == (pass == 1)) code = win.DrawExample(dc, i);
  }
  // Also runs after a key has stopped the drawing, so the prompt set above does not outlast it.
  if (!flags.animating) win.SetCaption(false);
  return code;
}

}  // namespace plot2d
