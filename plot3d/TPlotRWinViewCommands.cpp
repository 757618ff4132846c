// The view commands of a 3D window: the display toggles, where the observer
// stands and how it turns, the rotation step and the spin's frame count.
#include <algorithm>
#include <cmath>
#include <string>

#include "canvas/AxesCommands.h"
#include "math/Constants.h"
#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot3d/TObsDlg.h"
#include "plot3d/TPlotRWin.h"
#include "shell/AskInt.h"
#include "shell/TInpDlg.h"

namespace {

constexpr int kStrInput = 5;            // "input"
constexpr int kStrFramesCaption = 195;  // "número de diapositivas"
constexpr int kStrFramesPrompt = 196;   // "giro eje-z"
constexpr int kStrAngleCaption = 197;   // "ángulo del observador (gra)"
constexpr int kAngleFieldSize = 21;
constexpr int kMsgNotUnderstood = 1;
constexpr int kRepaintAll = 1;

}  // namespace

// ------------------------------------------------------------ toggles

void TPlotRWin::ToggleAxes() {
  // With an empty inventory the command does nothing at all, not even the menu check.
  if (Inventory().LastUsed() < 0) return;
  Axes().SetShown(!Axes().Shown());
  UpdateMenuChecks(false);
  // A point's extents take in the axes' ends: they are measured again.
  bool anyPoint = false;
  for (int k = 0; k <= Inventory().LastUsed(); ++k) {
    const auto i = static_cast<std::int16_t>(k);
    ExmpRec& r = Example(i);
    if (r.kind != kind::Point3) continue;
    anyPoint = true;
    // The flag is forced to 1 for this one recomputation, so that the point is measured anew, and
    // then gets back the value the record had before.
    const std::uint8_t saved = exmp::ExtentsFromPoints(r);
    exmp::ExtentsFromPoints(r) = 1;
    ComputeRecordPoints(i);
    exmp::ExtentsFromPoints(Example(i)) = saved;
  }
  // A measured point may have changed the box, so the extents come first, then the view fitted to
  // them, then the repaint. Without points the box stands: axes switched on go through
  // AnimateFrame, while axes switched off need the whole picture painted again to disappear.
  if (anyPoint) {
    ComputeExtents();
    SetupView();
    Repaint(kRepaintAll);
  } else if (Axes().Shown()) {
    AnimateFrame(-1);
  } else {
    Repaint(kRepaintAll);
  }
}

void TPlotRWin::CmShowLabels() {
  View3().Toggle(View3D::Flag::ShowLabels);
  UpdateMenuChecks(false);
  // As in ToggleAxes, showing goes through AnimateFrame and hiding takes a full repaint.
  if (View3().Is(View3D::Flag::ShowLabels))
    AnimateFrame(-1);
  else
    Repaint(kRepaintAll);
}

void TPlotRWin::CmToggleAxisOption() {
  View3().Toggle(View3D::Flag::AxisOption);
  UpdateMenuChecks(false);
  // With the axes hidden only the flag and its menu check change.
  if (Axes().Shown()) Repaint(kRepaintAll);
}

void TPlotRWin::CmCube() {
  // The proportions of the box change, so the order is extents, fitted view, repaint; each step
  // works on the result of the one before.
  View3().SetCubicBox(!View3().CubicBox());
  Document().SetModified(true);
  ComputeExtents();
  SetupView();
  Repaint(kRepaintAll);
  UpdateMenuChecks(false);
}

void TPlotRWin::CmFillWindow() {
  // This has to run before SetupView replaces the view, while the old one is still there.
  SaveOrRestoreView(0);
  ComputeExtents();
  SetupView();
  Repaint(kRepaintAll);
}

void TPlotRWin::CmBox() {
  View3().Toggle(View3D::Flag::ShowBox);
  UpdateMenuChecks(false);
  Repaint(kRepaintAll);
}

void TPlotRWin::CmBoxScreenWidth() {
  std::int16_t width = View3().BoxScreenWidth();
  // The setter runs only after an accepted answer and may still refuse the width; either way out
  // leaves the document unmarked.
  if (!AskPenWidth(width, kStrScreenWidthPrompt) || !View3().SetBoxScreenWidth(width)) return;
  Document().SetModified(true);
  if (View3().Is(View3D::Flag::ShowBox)) Repaint(kRepaintAll);
}

void TPlotRWin::CmBoxPrinterWidth() {
  std::int16_t width = View3().BoxPrinterWidth();
  // Only an accepted answer marks the document. The clamp below runs in both cases, so a width of
  // 0 is stored as 1.
  if (AskPenWidth(width, kStrPrintWidthPrompt)) Document().SetModified(true);
  // A printed box is at least a pixel wide.
  View3().SetBoxPrinterWidth(std::max<std::int32_t>(width, 1));
}

void TPlotRWin::CmCoords() {
  View3().Toggle(View3D::Flag::ShowCoords);
  UpdateMenuChecks(false);
  // Only the overlays change.
  Invalidate();
}

void TPlotRWin::CmHideSegments() {
  View3().Toggle(View3D::Flag::HideSegments);
  UpdateMenuChecks(false);
  // With neither the axes nor the box on view there is nothing to redraw for this flag.
  if (Axes().Shown() || View3().Is(View3D::Flag::ShowBox)) {
    Document().SetModified(true);
    Repaint(kRepaintAll);
  }
}

void TPlotRWin::CmAvoidParametrics() {
  View3().Toggle(View3D::Flag::AvoidParametrics);
  UpdateMenuChecks(false);
  // FirstItemWhere gives an index, negative when no record matches, so the repaint is spared in a
  // window without parametric surfaces.
  if (FirstItemWhere([](const kind::KindRow& r) { return r.surface == kind::SurfaceForm::Parametric; }) >= 0)
    Repaint(kRepaintAll);
}

void TPlotRWin::CmDotted() {
  View3().Toggle(View3D::Flag::DottedMode);
  UpdateMenuChecks(false);
  Repaint(kRepaintAll);
}

void TPlotRWin::CmToggleRotationMode() {
  View3().Toggle(View3D::Flag::RotationMode);
  Document().SetModified(true);
  UpdateMenuChecks(false);
}

// ------------------------------------------------------------ settings asked

void TPlotRWin::CmFrameCount() {
  std::int32_t n = View3().SpinFrames();
  const int code = AskInt(this, platform::LoadString(kStrFramesCaption), platform::LoadString(kStrFramesPrompt),
                          View3D::kMinSpinFrames, View3D::kMaxSpinFrames, &n);
  // Cancelling is also a nonzero code, so it is tested before the rest, which are message numbers.
  // The count is stored only for code 0.
  if (code == AskIntCancelled) return;
  if (code != 0) {
    MessageById(code);
    return;
  }
  View3().SetSpinFrames(n);
}

void TPlotRWin::CmObserverAngle() {
  // The step is kept in radians and shown in degrees: a step of pi/36 appears as 5, and an entered
  // 5 is turned back into pi/36 below.
  std::string text = FormatNumber(View3().StepAngle() * 180.0L * InvPi);
  TInpDlg dialog(this, platform::LoadString(kStrAngleCaption), platform::LoadString(kStrInput), text, kAngleFieldSize);
  if (dialog.Execute() != platform::Dialog::kIdOk) return;
  long double degrees = 0;
  // Any finite angle goes, 0 and negative ones included.
  if (EvalConstant(text, degrees) != 0 || !View3().SetStepAngle(degrees * DoublePi * (1.0 / 180.0))) {
    MessageById(kMsgNotUnderstood);
    return;
  }
}

// ------------------------------------------------------------ the observer

bool TPlotRWin::ObserverDialogShowing() const { return IsShown(observerDialog_.get()); }

// A hidden dialog is left stale on purpose of economy: CmObserverCoords fills it again whenever it
// is shown.
void TPlotRWin::RefreshObserverDialog() {
  if (ObserverDialogShowing()) observerDialog_->ShowObserver();
}

// The common end of a step move. Rescale(false) marks the base layer invalid and blits without
// calling SetupView, so the scale of the picture stays as it was while the observer moves.
void TPlotRWin::ObserverMoved() {
  RefreshObserverDialog();
  Document().SetModified(true);
  Rescale(false);
}

void TPlotRWin::KeepObserverInRange() {
  View3().KeepObserverInRange();
  RefreshObserverDialog();
}

// Turns the observer and brings the dialog up to date, but neither marks the document nor redraws:
// that is left to the caller, which learns from the result whether anything moved.
bool TPlotRWin::RotateHorizontal(bool right) {
  const bool moved = View3().RotateHorizontal(right);
  RefreshObserverDialog();
  return moved;
}

bool TPlotRWin::RotateVertical(bool up) {
  const bool moved = View3().RotateVertical(up);
  RefreshObserverDialog();
  return moved;
}

// Gives 0, or the number of the message that says why the place was refused. The tests come before
// SetObserver, and only an accepted place reaches Rescale(true), which fits the view again, unlike
// the step moves.
int TPlotRWin::MoveObserverTo(LdPoint3 p) {
  View3D& v = View3();
  if (v.IsInBoxXY(p)) return TObsDlg::kMsgTooNear;
  if (v.IsTooFar(p)) return TObsDlg::kMsgTooFar;
  // A point off the box but on the vertical through the target (a box of
  // no width) is as near as one over it.
  if (!v.SetObserver(p)) return TObsDlg::kMsgTooNear;
  Rescale(true);
  return 0;
}

void TPlotRWin::CmObserverCoords() {
  // The accessor has to be called and tested first, because the lines below use the member pointer
  // directly.
  if (ObserverDialog() == nullptr) return;
  observerDialog_->Show();
  observerDialog_->ShowCaptions();
  observerDialog_->ShowObserver();
  observerDialog_->BringToFront();
}

void TPlotRWin::CmObserverNearer() {
  // Refused over the box: the observer may not stand above or below it.
  if (View3().MoveNearer()) ObserverMoved();
}

void TPlotRWin::CmObserverFarther() {
  View3().MoveFarther();
  ObserverMoved();
}

void TPlotRWin::CmObserverInfinity() {
  View3().MoveToInfinity();
  ObserverMoved();
}

// A jump to a new place rather than a step, so the view is fitted again and everything repainted,
// where the step commands keep the fit.
void TPlotRWin::CmIsometric() {
  View3().MoveIsometric();
  RefreshObserverDialog();
  SetupView();
  Repaint(kRepaintAll);
}

void TPlotRWin::CmRotateRight() {
  // RotateHorizontal has already refreshed the dialog, so only the rest of ObserverMoved's work
  // follows.
  RotateHorizontal(true);
  Document().SetModified(true);
  Rescale(false);
}

void TPlotRWin::CmRotateLeft() {
  RotateHorizontal(false);
  Document().SetModified(true);
  Rescale(false);
}

void TPlotRWin::CmRotateUp() {
  // A vertical turn can be refused; then the document stays unmarked and the picture is not
  // redrawn.
  if (RotateVertical(true)) ObserverMoved();
}

void TPlotRWin::CmRotateDown() {
  if (RotateVertical(false)) ObserverMoved();
}
