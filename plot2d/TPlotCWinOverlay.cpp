// The overlay layer of the 2D window: what changes more often than the
// curves, drawn over a copy of the cached curve picture: captions, notes,
// pictures, freehand paths, the marks of the open tool dialogs and the
// definition points of polynomials.
#include <cmath>

#include "canvas/ExportWriter.h"
#include "canvas/GridLineStyle.h"
#include "platform/Dc.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot2d/CurveFields.h"
#include "plot2d/CurveRenderer.h"
#include "plot2d/TPlotCWin.h"
#include "tools/TCentroidDlg.h"
#include "tools/TExtrDlg.h"
#include "tools/TInterCCDlg.h"
#include "tools/TRiemDlg.h"
#include "tools/TSurfDlg.h"
#include "tools/TZeroDlg.h"

namespace {

// DrawOverlays paints the layer in a fixed order, from captions and notes through polynomial
// points and Riemann strips to the markers and lines of the open dialogs. What to mark comes from
// the dialogs themselves and from the callbacks in overlay_, which fill a small record and return
// whether there is anything to draw. Helpers put a marker on the device and hand a twin in world
// coordinates to Twins() for vector output. Methods that select a pen or brush put the old one
// back before they end, so the steps don't depend on each other's drawing tools.
constexpr long double kTiny = 1e-16L;
constexpr int kMarkerColourSlot = 1;
constexpr int kTangentColourSlot = 4;
constexpr int kSecantColourSlot = 5;
constexpr int kCircleChords = 50;
constexpr int kPointShape = 1;
constexpr std::uint16_t kRiemannOverlayBit = 64;

// Markers of the tool dialogs: shape, screen size and the size of the
// vector twins (the intersection's is drawn larger in the files).
struct ToolMarker {
  int shape;
  int size;
  int exportSize;
};
constexpr ToolMarker kZeroMarker{11, 5, 5};
constexpr ToolMarker kExtremeMarker{8, 7, 7};
constexpr ToolMarker kTraceMarker{9, 7, 7};
constexpr ToolMarker kIntersectionMarker{9, 7, 75};
constexpr ToolMarker kIvpMarker{8, 7, 7};

}  // namespace

// On screen the base width is used as it stands. In print it is scaled first and the pen width
// added after: base 2, factor 4 and pen width 1 give 9.
int TPlotCWin::OverlayPenWidth(int base) const {
  int width = base;
  if (Device().Printing()) {
    if (Device().PrinterFactorOn()) width *= Device().PrinterFactor();
    width += PenWidth();
  }
  return width;
}

// The two sizes are separate because the device marker and its vector twin may differ, as they do
// for kIntersectionMarker.
void TPlotCWin::DrawToolMarker(platform::Dc& dc, LdPoint2 p, int shape, int size, int exportSize) {
  DrawMarker(dc, p, shape, size);
  Twins().Marker(p, shape, exportSize, ResolveColor(ColorSlot()[kMarkerColourSlot], true));
}

void TPlotCWin::DrawOverlayLine(platform::Dc& dc, LdPoint2 a, LdPoint2 b, std::int16_t colourIndex, int width,
                                std::int16_t style) {
  DrawSegment(dc, a, b, ExportPen{ResolveColor(colourIndex, true), width, style});
}

// A point that has no pixel position is dropped from both outputs, since the return comes before
// the twin is written.
void TPlotCWin::DrawFilledDot(platform::Dc& dc, LdPoint2 p, std::int16_t colourIndex) {
  const int r = MarkerPixelSize(dc, 3);
  platform::Point px;
  if (!WorldToPixelPoint(p, px)) return;
  DrawMarkerAtPixel(dc, px.x, px.y, kPointShape, r);
  Twins().Marker(p, kPointShape, r, ResolveColor(colourIndex, true));
}

// Later steps paint over earlier ones, so their order decides what stays visible where two
// overlap. The result is 0 whatever was drawn.
std::uint16_t TPlotCWin::DrawOverlays(platform::Dc& dc) {
  // 1. Captions, notes, pictures and freehand paths.
  DrawEquationCaption(dc);
  DrawNotes(dc, Notes(), 0);
  DrawNotes(dc, EvaluatedTexts(), 0);
  DrawPictures(dc);
  DrawFreehandPaths(dc);

  // 2. Darts are thrown again only onto paper and into files; the screen
  // keeps the ones the dialog threw.
  if (TCentroidDlg* regions = CentroidDialog();
      (Device().Printing() || Exporting()) && regions != nullptr && !regions->IsHidden() && regions->ShowDarts()) {
    // The call needs somewhere to put the centroid, but the value isn't used here.
    LdPoint3 centroid{};
    ThrowDarts(dc, centroid, regions->SelectedInequality(), true);
  }

  // 3. Definition points of polynomials.
  for (int i = 0; i <= Inventory().LastUsed(); ++i) {
    // In the edit mode the points of each visible polynomial are drawn, not just those of the
    // edited one. In the other modes the record's own PointsShown setting decides.
    const ExmpRec& r = Example(i);
    if (r.visible == 0 || !exmp::IsPolynomial(r)) continue;
    if (Mode() == MouseMode::PolynomialEdit || ExplicitFields(r).PointsShown())
      DrawLagrangePoints(dc, static_cast<std::int16_t>(i));
  }

  // 4. Riemann strips, as the dialog's boxes and fields read now.
  if (TRiemDlg* riemann = riemannDialog_.get(); TComboDlg::IsOpen(riemann) && riemann->ReadFields() == 0 &&
                                                Tools().Integration().riemannOptions >= kRiemannOverlayBit &&
                                                IsValidIndex(riemann->ChosenRecord()))
    RiemannOverlay(dc, riemann->ChosenRecord(), riemann->Mode() == 2 ? riemann->ChosenRecord2() : -1);

  // 5. The arc that generates a surface of revolution; 6. the tool
  // markers; 7. the pen released; 8. the trace's secant and tangent.
  DrawRevolutionArc(dc);
  DrawToolMarkers(dc);

  // 9. The trajectory trace's point and velocity.
  TrajectoryMarks state;
  // An empty callback and one that returns false both mean that no trajectory trace is active, and
  // state is then not used.
  if (overlay_.trajectoryTrace && overlay_.trajectoryTrace(state)) DrawTrajectoryTracePoint(dc, state);
  return 0;
}

// The arc that generates a surface of revolution, in a pen two wider.
void TPlotCWin::DrawRevolutionArc(platform::Dc& dc) {
  if (TSurfDlg* surface = surfaceDialog_.get();
      TComboDlg::IsOpen(surface) && IsValidIndex(surface->ChosenRecord()) && surface->ReadBounds() == 0) {
    // DrawFunctionCurve gets an index and works from the record, so the record itself is narrowed
    // to the arc and given the wider pen for one call. The domain and the width are saved first
    // and put back straight after, because this is the user's own curve.
    ExmpRec& r = Example(surface->ChosenRecord());
    const LdPoint2 low = r.domainLow, high = r.domainHigh;
    const std::uint16_t width = r.pen.b;
    r.domainLow.x = Surface().arcStart;
    r.domainHigh.x = Surface().arcEnd;
    r.pen.b = static_cast<std::uint16_t>(width + 2);
    plot2d::DrawFunctionCurve(*this, dc, surface->ChosenRecord(), RenderFlags());
    r.domainLow = low;
    r.domainHigh = high;
    r.pen.b = width;
  }
}

// The markers of the open search and trace dialogs and of the initial-value
// start points, then the trace's secant and tangent.
void TPlotCWin::DrawToolMarkers(platform::Dc& dc) {
  // One pen serves the markers below. It is released before the secant and tangent, for which
  // DrawTraceLines selects its own.
  const platform::Pen old = dc.SelectPen(MakePen(PenCode(ColorSlot()[kMarkerColourSlot], 1), 0));
  // A zero lies on the x axis, so y is given as 0 and only x is taken from the search.
  if (TComboDlg::IsOpen(zeroDialog_.get()) && zeroDialog_->ZeroValid())
    DrawToolMarker(dc, {zeroDialog_->Search().X(), 0.0L}, kZeroMarker.shape, kZeroMarker.size, kZeroMarker.exportSize);
  if (TComboDlg::IsOpen(extremesDialog_.get()) && extremesDialog_->Found())
    DrawToolMarker(dc, {extremesDialog_->Search().X(), extremesDialog_->Search().Y()}, kExtremeMarker.shape,
                   kExtremeMarker.size, kExtremeMarker.exportSize);
  TraceMarks trace;
  // The trace is asked once, and its answer is kept for both the marker here and the lines at the
  // end.
  const bool traceOpen = overlay_.trace && overlay_.trace(trace);
  if (traceOpen && trace.showPoint)
    DrawToolMarker(dc, trace.point, kTraceMarker.shape, kTraceMarker.size, kTraceMarker.exportSize);
  if (TComboDlg::IsOpen(intersectionDialog_.get()) && intersectionDialog_->Search().ResultCode() == 1)
    DrawToolMarker(dc, {intersectionDialog_->Search().X(), intersectionDialog_->Search().Y()},
                   kIntersectionMarker.shape, kIntersectionMarker.size, kIntersectionMarker.exportSize);
  // Both initial-value callbacks write to this one point, and its marker is drawn before the next
  // callback can overwrite it.
  LdPoint2 start{};
  if (overlay_.ivpSystem && overlay_.ivpSystem(start))
    DrawToolMarker(dc, start, kIvpMarker.shape, kIvpMarker.size, kIvpMarker.exportSize);
  if (overlay_.ivpSlope && overlay_.ivpSlope(start))
    DrawToolMarker(dc, start, kIvpMarker.shape, kIvpMarker.size, kIvpMarker.exportSize);
  dc.SelectPen(old);

  // 8. Secant and tangent of the trace.
  if (traceOpen) {
    if (trace.secants) DrawTraceLines(dc, false, trace);
    if (trace.tangents) DrawTraceLines(dc, true, trace);
    // With neither line wanted there is nothing for the trace text to describe, so it is cleared
    // if the trace supplied a way to do so.
    if (!trace.secants && !trace.tangents && trace.clearText) trace.clearText();
  }
}

void TPlotCWin::DrawLagrangePoints(platform::Dc& dc, std::int16_t i) {
  if (!IsValidIndex(i)) return;
  const ExmpRec& r = Example(i);
  // For polynomials the rows field holds the marker size; CmLagrangePoly starts it at 2.
  const int size = MarkerPixelSize(dc, static_cast<std::int16_t>(r.rows));
  const std::int16_t colour = ValidColorIndex(static_cast<std::int16_t>(r.pen.a));
  const platform::ColorRef ink = ResolveColor(colour, true);
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(ink));
  const platform::Pen oldPen = dc.SelectPen(MakePen(PenCode(colour, 1), 0));
  // The background colour is left alone when printing without a background.
  if (!Device().Printing() || WithBackground()) dc.SetBkColor(GetColor(ColorSlot()[0]));
  // A polynomial of degree d has d + 1 points, while the table may be longer: degree 2 draws the
  // first three entries. The second bound guards against a table that is too short.
  const int count = std::min<int>(ExplicitFields(r).PolynomialDegree() + 1, static_cast<int>(r.points.size()));
  for (int k = 0; k < count; ++k) {
    const LdPoint2 p{r.points[static_cast<std::size_t>(k)].x, r.points[static_cast<std::size_t>(k)].y};
    platform::Point px;
    if (!WorldToPixelPoint(p, px)) continue;
    DrawMarkerAtPixel(dc, px.x, px.y, kPointShape, size);
    Twins().Marker(p, kPointShape, size, ink);
  }
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
}

void TPlotCWin::DrawTraceLines(platform::Dc& dc, bool tangent, const TraceMarks& t) {
  // With secants on, the tangent is drawn at the secant point instead of the traced point, so it
  // has a validity flag of its own.
  if (tangent && !(t.secants ? t.tangentValidWithSecants : t.tangentValid)) return;
  const std::int16_t colour = ColorSlot()[tangent ? kTangentColourSlot : kSecantColourSlot];
  const int width = OverlayPenWidth(t.thickLines ? 2 : 1);
  const platform::Pen old = dc.SelectPen(MakePen(PenCode(colour, static_cast<std::int16_t>(width)), 0));
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(ResolveColor(colour, true)));
  const bool parametric = !kind::IsGraph(t.kind);

  // Chooses the foot and direction of the line. A secant starts at the secant point, or at the
  // traced point for a parametric curve with ascending parameters; a tangent starts at the traced
  // point, or at the secant point while secants are shown.
  LdPoint2 p = t.point;
  LdPoint2 d = t.tangentDirection;
  if (!tangent) {
    DrawFilledDot(dc, t.secantPoint, colour);
    d = t.secantDirection;
    p = parametric && t.parametersAscending ? t.point : t.secantPoint;
  } else if (t.secants) {
    p = t.secantPoint;
  }

  const LdRect box = View().Limits();
  const LdPoint2 upp = View().UnitsPerPixel();
  const LdPoint2 end{p.x + d.x, p.y + d.y};
  bool drawn = false;
  // A parametric curve gets an arrow when its tip is in view. If the tip is outside, drawn stays
  // false and the clipped line below takes over.
  if (parametric && PointInView(end)) {
    DrawArrow(dc, p, end, GridLineStyle{colour, static_cast<std::int16_t>(width), 0}, 2 * Metrics().ArrowLength(),
              Axes().SolidArrows());
    drawn = true;
  }
  // A direction of practically zero length defines no line and is skipped. The clipping box is one
  // pixel smaller on each side than the view.
  if (!drawn && std::fabs(d.x) + std::fabs(d.y) > kTiny) {
    LdPoint2 a = p, b = end;
    if (ClipSegmentToBox(box.xmin + upp.x, box.xmax - upp.x, box.ymin + upp.y, box.ymax - upp.y, a, b, !parametric))
      DrawOverlayLine(dc, a, b, colour, width, 0);
  }

  // The osculating circle.
  const long double k = std::fabs(t.curvature);
  if (tangent && t.display > 1 && std::fabs(d.x) + std::fabs(d.y) > kTiny && k > kTiny) {
    const long double len = std::hypot(d.x, d.y);
    // The direction is turned by 90 degrees and given the length 1 / k, the radius of curvature.
    // For d = (3, 4) and k = 0.5 the length of d is 5, so n = (-1.6, 1.2), which is 2 long.
    LdPoint2 n{-d.y / len / k, d.x / len / k};
    // Of the two perpendiculars, the one on the side of the curve's normal is needed, or the
    // circle would lie on the wrong side of the curve.
    if (n.x * t.normal.x + n.y * t.normal.y < kTiny) n = {-n.x, -n.y};
    const LdPoint2 c{p.x + n.x, p.y + n.y};
    long double from = 0, to = 0;
    PolarGridPart(box, c, from, to);
    DrawCircleArc(dc, c, 1.0L / k, from, to, kCircleChords);
  }
  dc.SelectBrush(oldBrush);
  dc.SelectPen(old);
}

void TPlotCWin::DrawCircleArc(platform::Dc& dc, LdPoint2 c, long double r, long double a0, long double a1, int n) {
  if (n < 1) return;
  // The radius vector v is turned by the same angle h for each chord with the rotation formula, so
  // sine and cosine are computed once for h and not per chord. A full turn in 50 chords makes h
  // 7.2 degrees.
  LdPoint2 v{r * std::cos(a0), r * std::sin(a0)};
  const long double h = (a1 - a0) / n;
  const long double ch = std::cos(h), sh = std::sin(h);
  for (int k = 0; k < n; ++k) {
    const LdPoint2 w{v.x * ch - v.y * sh, v.y * ch + v.x * sh};
    DrawWorldLine(dc, {c.x + v.x, c.y + v.y}, {c.x + w.x, c.y + w.y}, false);
    v = w;
  }
}

// The velocity is drawn to scale from the point: (2, 1) at (3, 3) ends at (5, 4). The line is
// drawn in any case, the arrow only when its tip is in view.
void TPlotCWin::DrawTrajectoryTracePoint(platform::Dc& dc, const TrajectoryMarks& s) {
  const std::int16_t colour = ValidColorIndex(s.colourSlot);
  const int width = OverlayPenWidth(s.thickLines ? 2 : 1);
  const platform::Pen old = dc.SelectPen(MakePen(PenCode(colour, static_cast<std::int16_t>(width)), s.lineStyle));
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(ResolveColor(colour, true)));
  DrawFilledDot(dc, s.point, colour);
  const LdPoint2 end{s.point.x + s.velocity.x, s.point.y + s.velocity.y};
  DrawOverlayLine(dc, s.point, end, colour, width, s.lineStyle);
  if (PointInView(end))
    DrawArrow(dc, s.point, end, GridLineStyle{colour, static_cast<std::int16_t>(width), s.lineStyle},
              2 * Metrics().ArrowLength(), Axes().SolidArrows());
  dc.SelectBrush(oldBrush);
  dc.SelectPen(old);
}
