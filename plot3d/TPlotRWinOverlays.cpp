// What the 3D window draws over its finished picture for the tools that
// are showing: the slicer's two parameter lines, the point of the
// curve-surface tool and of the curve trace, the trace's secant, velocity
// and Frenet arrows, and the trajectory trace's point and field vector.
#include <cmath>

#include "platform/Dc.h"
#include "plot/SelectedPen.h"
#include "plot3d/TIntCSDlg.h"
#include "plot3d/TPlotRWin.h"
#include "plot3d/TSliceDlg.h"
#include "tools/TTraceDlg.h"
#include "tools/TTraceTrajDlg.h"

namespace {

// An index into the window's colour slots, not a colour itself.
constexpr int kCursorChoice = 1;
constexpr int kPointShape = 9;
constexpr int kPointHalfSize = 7;
constexpr int kSecondPointShape = 1;
constexpr int kSecondPointSize = 3;
constexpr std::int16_t kSliceWidth = 2;
constexpr std::int32_t kSliceSamples = 100;
constexpr long double kTiny = 1e-16L;
// The trajectory vector is split into this many pieces, so that its hidden parts can be left out
// one by one.
constexpr std::int32_t kVectorPieces = 40;

// d made of length 1; left as it is when shorter than kTiny.
LdPoint3 Unit(LdPoint3 d) {
  // The vector (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). The bound keeps a zero vector
  // from being divided by zero.
  const long double n = std::sqrt(LdPoint3::Dot(d, d));
  return n < kTiny ? d : LdPoint3{d.x / n, d.y / n, d.z / n};
}

// Gives null for a missing dialog, one of another type, and one not created or not visible, so
// callers need a single test.
template <class D>
D* Showing(TDlg* dialog) {
  auto* d = dynamic_cast<D*>(dialog);
  return d != nullptr && d->IsCreated() && d->IsVisible() ? d : nullptr;
}

}  // namespace

std::uint16_t TPlotRWin::DrawToolOverlays(platform::Dc& dc) {
  // The slicer steps aside while it animates its lines: they show until it
  // is closed.
  if (auto* slicer = dynamic_cast<TSliceDlg*>(Tool3Dialog(Tool3::Slicer)); TComboDlg::IsOpen(slicer))
    DrawSliceOverlay(dc, *slicer);
  auto* trace = Showing<TTraceDlg>(Tool3Dialog(Tool3::TraceCurves));
  {
    // The surrounding braces end this pen's life before the vectors below select their own.
    SelectedPen pen(*this, dc, ColorSlot()[kCursorChoice], 0, 0);
    if (auto* points = Showing<TIntCSDlg>(Tool3Dialog(Tool3::CurveSurface)); points != nullptr && points->HasPoint())
      DrawPointMark3(dc, points->Point(), kPointShape, kPointHalfSize, pen.Colour());
    if (trace != nullptr && trace->Readout().PointDefined)
      DrawPointMark3(dc, trace->Readout().P, kPointShape, kPointHalfSize, pen.Colour());
  }
  if (trace != nullptr && trace->Readout().PointDefined) DrawTraceVectors(dc, *trace);
  // The start and the record are checked here because DrawTrajectoryVector uses the chosen record
  // without testing it.
  if (auto* trajectory = dynamic_cast<TTraceTrajDlg*>(ToolDialog(ToolDialogSlot::TraceTrajectory));
      TComboDlg::IsOpen(trajectory) && trajectory->ChosenStart() != nullptr && IsValidIndex(trajectory->ChosenRecord()))
    DrawTrajectoryVector(dc, *trajectory);
  return 0;
}

void TPlotRWin::DrawTrajectoryVector(platform::Dc& dc, const TTraceTrajDlg& trajectory) {
  const ExmpRec& r = Example(trajectory.ChosenRecord());
  const std::int16_t width = ThickVectors() ? 2 : 1;
  SelectedPen pen(*this, dc, static_cast<std::int16_t>(r.pen.a), width, static_cast<std::int16_t>(r.pen.c));
  const LdPoint3 p = trajectory.Readout().p;
  const LdPoint3 end = Plus(p, trajectory.Readout().V);
  if (!IsHiddenBySurfaces(p))
    DrawPointMark3(dc, p, kSecondPointShape, static_cast<int>(MarkerPixelSize(dc, kSecondPointSize)), pen.Colour());
  // The hidden parts of the vector are left out; its head only where seen.
  DrawSegment3(dc, p, end, false, false, kVectorPieces);
  // The head is drawn separately from the shaft. Drawing the whole arrow at once would run a line
  // through the parts that DrawSegment3 left out.
  LdPoint2 from{};
  LdPoint2 tip{};
  TransformPoint3(p, from);
  TransformPoint3(end, tip);
  // A head is left out when the tip is behind a surface or outside the view, even if part of the
  // shaft shows.
  if (IsHiddenBySurfaces(end) || !PointInView(tip)) return;
  DrawClippedSegment3(dc, from, tip, Metrics().ArrowLength(), GridLineStyle{pen.Colour(), width, pen.Style()}, true,
                      kHeadOnly);
}

void TPlotRWin::DrawSliceOverlay(platform::Dc& dc, const TSliceDlg& slicer) {
  const std::int16_t i = slicer.ChosenRecord();
  // Leaving before SaveVariables keeps the save and the restore below in pairs.
  if (slicer.ChosenPosition() < 0 || !IsValidIndex(i)) return;
  const LdPoint2 at = slicer.Value();
  const ExmpRec& r = Example(i);
  // The variables are put back afterwards, so the values set while drawing the two lines do not
  // stay in the interpreter.
  Interp().SaveVariables();
  {
    SelectedPen pen(*this, dc, static_cast<std::int16_t>(r.pen.a), kSliceWidth, static_cast<std::int16_t>(r.pen.c));
    // Each line runs along one parameter and holds the other at the slicer's value, so the two
    // cross at the chosen point.
    DrawSlices(dc, i, kAlongFirst, kSliceSamples, at.y, kSliceWidth);
    DrawSlices(dc, i, kAlongSecond, kSliceSamples, at.x, kSliceWidth);
  }
  Interp().RestoreVariables();
}

// The mark goes to the device and to the twins with the same shape and size, so a change to one
// call needs the same change in the other. A point outside the view reaches neither.
void TPlotRWin::DrawPointMark3(platform::Dc& dc, LdPoint3 p, int shape, int halfSize, std::int16_t colour) {
  LdPoint2 shown{};
  TransformPoint3(p, shown);
  if (!PointInView(shown)) return;
  DrawMarker(dc, shown, shape, halfSize);
  Twins().Marker(shown, shape, halfSize, ContrastColor(colour));
}

// The argument d is a displacement from the start, not an end point. Unlike the trajectory's
// vector, this arrow is drawn without asking whether surfaces hide it.
void TPlotRWin::DrawVector3(platform::Dc& dc, LdPoint3 from, LdPoint3 d, const GridLineStyle& pen) {
  LdPoint2 a{};
  LdPoint2 b{};
  TransformPoint3(from, a);
  TransformPoint3(Plus(from, d), b);
  DrawClippedSegment3(dc, a, b, Metrics().ArrowLength(), pen, true, kLineAndHead);
}

void TPlotRWin::DrawTraceVectors(platform::Dc& dc, const TTraceDlg& trace) {
  const std::int16_t width = ThickVectors() ? 2 : 1;
  // The pen lives until draw returns, so each group of arrows has its own colour slot and the
  // earlier pen is released before the next group.
  auto vectors = [&](int choice, auto&& draw) {
    SelectedPen pen(*this, dc, ColorSlot()[choice], width, 0);
    draw(GridLineStyle{pen.Colour(), width, 0});
  };
  const bool secants = trace.SecantsChecked();
  if (secants) {
    vectors(kSecantChoice, [&](const GridLineStyle& pen) {
      DrawPointMark3(dc, trace.Readout().B, kSecondPointShape, static_cast<int>(MarkerPixelSize(dc, kSecondPointSize)),
                     pen.colorIndex);
      // The average velocity from the earlier of the two points.
      DrawVector3(dc, trace.Readout().t < trace.Readout().tB ? trace.Readout().P : trace.Readout().B, trace.Readout().D,
                  pen);
    });
  }
  if (trace.TangentsChecked() && trace.Readout().VelocityDefined) {
    vectors(kTangentChoice, [&](const GridLineStyle& pen) {
      // While secants are shown, the base point's velocity takes the place of the current point's,
      // but only if it is defined.
      if (secants && trace.Readout().BaseVelocityDefined)
        DrawVector3(dc, trace.Readout().B, trace.Readout().BaseVelocity, pen);
      else
        DrawVector3(dc, trace.Readout().P, trace.Readout().V, pen);
    });
  }
  if (trace.FrenetChecked() && trace.Readout().VelocityDefined) {
    vectors(kFrenetChoice, [&](const GridLineStyle& pen) {
      // The three arrows have length 1 in space whatever the speed. If N is zero, Unit leaves it
      // zero and the cross product vanishes too, so only the tangent has any length.
      const LdPoint3 t = Unit(trace.Readout().V);
      const LdPoint3 m = Unit(trace.Readout().N);
      LdPoint3 b{};
      LdPoint3::Cross(b, t, m);
      for (const LdPoint3& d : {t, m, b}) DrawVector3(dc, trace.Readout().P, d, pen);
    });
  }
}
