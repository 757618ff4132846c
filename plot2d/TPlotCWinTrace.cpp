// The trace dialog's state as the overlay layer draws it: the moving point,
// the base point with its secant, and the tangent or velocity.
#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"
#include "tools/TIvpDlg.h"
#include "tools/TTraceDlg.h"
#include "tools/TTraceTrajDlg.h"

bool TPlotCWin::ReadTraceMarks(TraceMarks& m) {
  const TTraceDlg* d = traceDialog_.get();
  if (!TComboDlg::IsOpen(d) || !IsValidIndex(d->ChosenRecord())) return false;
  m.showPoint = d->Readout().PointDefined;
  m.point = {d->Readout().P.x, d->Readout().P.y};
  m.kind = d->ChosenKind();
  m.secants = d->SecantsChecked() && !d->Readout().BaseEqualsPoint;
  m.tangents = d->TangentsChecked();
  m.parametersAscending = d->Readout().tB < d->Readout().t;
  m.secantPoint = {d->Readout().B.x, d->Readout().B.y};
  m.secantDirection = {d->Readout().D.x, d->Readout().D.y};
  // With secants the tangent is drawn at the base point.
  m.tangentDirection = m.secants ? LdPoint2{d->Readout().BaseVelocity.x, d->Readout().BaseVelocity.y}
                                 : LdPoint2{d->Readout().V.x, d->Readout().V.y};
  m.tangentValid = d->Readout().PointDefined && d->Readout().VelocityDefined;
  m.tangentValidWithSecants = d->Readout().BaseVelocityDefined;
  m.curvature = d->Readout().CurvatureDefined ? d->Readout().Curvature : 0.0L;
  m.display = d->DisplaySelection();
  // The plane's principal normal points where the acceleration bends the
  // curve; its side is all the osculating circle needs.
  m.normal = d->Readout().Acceleration;
  m.thickLines = ThickVectors();
  m.clearText = [this] {
    if (traceDialog_) traceDialog_->ClearRateText();
  };
  return true;
}

bool TPlotCWin::ReadIvpStart(int which, LdPoint2& start) {
  TIvpDlg* d = IvpDialog(which);
  if (!TComboDlg::IsOpen(d)) return false;
  const DefRec* p = d->CurrentPoint();
  if (p == nullptr) return false;
  start = {p->at.x, p->at.y};
  return true;
}

bool TPlotCWin::ReadTrajectoryMarks(TrajectoryMarks& m) {
  const auto* d = dynamic_cast<const TTraceTrajDlg*>(ToolDialog(ToolDialogSlot::TraceTrajectory));
  if (!TComboDlg::IsOpen(d) || d->ChosenStart() == nullptr) return false;
  const ExmpRec& r = Example(d->ChosenRecord());
  m.colourSlot = static_cast<std::int16_t>(r.pen.a);
  m.lineStyle = static_cast<std::int16_t>(r.pen.c);
  m.point = {d->Readout().p.x, d->Readout().p.y};
  m.velocity = {d->Readout().V.x, d->Readout().V.y};
  m.thickLines = ThickVectors();
  return true;
}

void TPlotCWin::PlaceTraceThumbs() {
  if (TTraceDlg* d = traceDialog_.get(); d != nullptr && d->IsCreated()) d->SetScrollFromText();
  if (auto* d = dynamic_cast<TTraceTrajDlg*>(ToolDialog(ToolDialogSlot::TraceTrajectory));
      d != nullptr && d->IsCreated())
    d->SetScrollFromText();
}

void TPlotCWin::RefreshSliders() {
  TPlotBWin::RefreshSliders();
  PlaceTraceThumbs();
}

void TPlotCWin::RedrawTraces(int letter) {
  TPlotBWin::RedrawTraces(letter);
  if (!UsesLetter(letter)) return;
  // A domain may hang on the parameter that moved, and the traced points
  // move with their curves.
  PlaceTraceThumbs();
  if (TTraceDlg* d = traceDialog_.get()) d->FollowParameters();
  if (auto* d = dynamic_cast<TTraceTrajDlg*>(ToolDialog(ToolDialogSlot::TraceTrajectory))) d->FollowParameters();
}
