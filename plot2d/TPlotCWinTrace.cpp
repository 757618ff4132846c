// The trace dialog's state as the overlay layer draws it: the moving point,
// the base point with its secant, and the tangent or velocity.
#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"
#include "tools/TIvpDlg.h"
#include "tools/TTraceDlg.h"
#include "tools/TTraceTrajDlg.h"

bool TPlotCWin::ReadTraceMarks(TraceMarks& m) {
  const TTraceDlg* d = traceDialog_.get();
  if (!TComboDlg::IsOpen(d) || !IsValidIndex(d->ChosenRecord)) return false;
  m.showPoint = d->PointDefined;
  m.point = {d->P.x, d->P.y};
  m.kind = d->ChosenKind;
  m.secants = d->SecantsChecked() && !d->BaseEqualsPoint;
  m.tangents = d->TangentsChecked();
  m.parametersAscending = d->tB < d->t;
  m.secantPoint = {d->B.x, d->B.y};
  m.secantDirection = {d->D.x, d->D.y};
  // With secants the tangent is drawn at the base point.
  m.tangentDirection = m.secants ? LdPoint2{d->BaseVelocity.x, d->BaseVelocity.y} : LdPoint2{d->V.x, d->V.y};
  m.tangentValid = d->PointDefined && d->VelocityDefined;
  m.tangentValidWithSecants = d->BaseVelocityDefined;
  m.curvature = d->CurvatureDefined ? d->Curvature : 0.0L;
  m.display = d->DisplaySelection();
  // The plane's principal normal points where the acceleration bends the
  // curve; its side is all the osculating circle needs.
  m.normal = d->Acceleration;
  m.thickLines = ThickVectors;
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
  const ExmpRec& r = Example(d->ChosenRecord);
  m.colourSlot = static_cast<std::int16_t>(r.pen.a);
  m.lineStyle = static_cast<std::int16_t>(r.pen.c);
  m.point = {d->p.x, d->p.y};
  m.velocity = {d->V.x, d->V.y};
  m.thickLines = ThickVectors;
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
