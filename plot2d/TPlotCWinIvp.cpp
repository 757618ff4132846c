// The initial-value dialogs of the 2D curve window and the mouse buttons
// of its modes: a click in the trajectory mode starts a solution at the
// clicked point through the dialog that is open.
#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/PlotOptionCommands.h"
#include "plot2d/CurveFields.h"
#include "plot2d/TPlotCWin.h"
#include "tools/TCentroidDlg.h"
#include "tools/TIvpDlg.h"

namespace {

// MakeToolDialog builds the three initial-value dialogs, numbered 0 to 2, and OpenIvpDialog shows
// one of them, hides the others and switches the mouse to the trajectory mode. From then on the
// button handlers, which choose by Mode(), send clicks to StartTrajectory. It finds the shown
// dialog, reads the record and settings from it, draws from the clicked point and refills the
// dialog's point list. In the coordinates mode a left click can add a data point to the record
// chosen for the mouse instead.
constexpr int kStrCursor = 192;  // "cursor"
constexpr std::uint16_t kCursorPointKind = 40;
constexpr std::uint16_t kNoIvpDialog = 9;

}  // namespace

// The kinds argument reaches only the base class; the initial-value dialogs take theirs from
// IvpKinds.
std::unique_ptr<TDlg> TPlotCWin::MakeToolDialog(ToolDialogSlot slot, const KindList& kinds) {
  switch (slot) {
    case ToolDialogSlot::Ivp10: return std::make_unique<TIvp10Dlg>(*this, IvpKinds(0));
    case ToolDialogSlot::Ivp11: return std::make_unique<TIvp11Dlg>(*this, IvpKinds(1));
    case ToolDialogSlot::Ivp12: return std::make_unique<TIvp12Dlg>(*this, IvpKinds(2));
    case ToolDialogSlot::Inequalities: return std::make_unique<TCentroidDlg>(*this);
    default: return TPlotBWin::MakeToolDialog(slot, kinds);
  }
}

// Gives null for a number outside 0 to 2, for an empty slot and for a dialog of another type, so
// callers can loop over the numbers and test the result.
TIvpDlg* TPlotCWin::IvpDialog(int which) const {
  static constexpr ToolDialogSlot kSlots[3] = {ToolDialogSlot::Ivp10, ToolDialogSlot::Ivp11, ToolDialogSlot::Ivp12};
  if (which < 0 || which > 2) return nullptr;
  return dynamic_cast<TIvpDlg*>(ToolDialog(kSlots[which]));
}

// The argument must be 0, 1 or 2, since it indexes kSlots directly.
void TPlotCWin::OpenIvpDialog(int which) {
  static constexpr ToolDialogSlot kSlots[3] = {ToolDialogSlot::Ivp10, ToolDialogSlot::Ivp11, ToolDialogSlot::Ivp12};
  // One initial-value dialog at a time answers the clicks.
  for (int k = 0; k < 3; ++k)
    if (k != which)
      if (TIvpDlg* other = IvpDialog(k); IsShown(other)) other->HideDialog();
  TDlg* d = OpenToolSlot(kSlots[which], {});
  if (auto* ivp = dynamic_cast<TIvpDlg*>(d)) {
    ivp->MarkShown();
    ivp->RefillCombo();
  }
  SetMode(MouseMode::Trajectories);
}

void TPlotCWin::OpenIvp10Dialog() { OpenIvpDialog(0); }
void TPlotCWin::OpenIvp11Dialog() { OpenIvpDialog(1); }
void TPlotCWin::OpenIvp12Dialog() { OpenIvpDialog(2); }

void TPlotCWin::RetitleIvpDialogs() {
  for (int k = 0; k < 3; ++k)
    if (TIvpDlg* d = IvpDialog(k)) d->SetTitle();
}

void TPlotCWin::RefreshIvpDialogs() {
  for (int k = 0; k < 3; ++k)
    if (TIvpDlg* d = IvpDialog(k)) d->RefillPointList();
}

bool TPlotCWin::Ivp11DialogShown() const { return IsShown(IvpDialog(1)); }

// Returns the lowest number whose dialog is shown, or -1. OpenIvpDialog hides the other two, so
// one answer is enough.
int TPlotCWin::ShownIvpDialog() const {
  for (int k = 0; k < 3; ++k)
    if (IsShown(IvpDialog(k))) return k;
  return -1;
}

std::int16_t TPlotCWin::GetIvpDialogRecord() {
  const int which = ShownIvpDialog();
  return which < 0 ? std::int16_t{-1} : TIvpDlg::ShownRecord(IvpDialog(which));
}

std::uint16_t TPlotCWin::StartTrajectory(platform::Point pixel, bool left) {
  const int which = ShownIvpDialog();
  const std::int16_t r = GetIvpDialogRecord();
  // This test also covers the dereference below: with no dialog shown, the record is -1 and the
  // method leaves before IvpDialog(which) is used.
  if (r < 0 || !IsValidIndex(r)) return kNoIvpDialog;
  LdPoint2 p{};
  PixelToWorldPoint(pixel, p);
  // The direction holds 1 while a left click draws and 0 for a right click. Each way out of the
  // method sets it back to 0.
  trajectoryDirection_ = left ? 1 : 0;
  std::uint16_t result = 0;
  auto finish = [&](TIvpDlg& d) {
    d.RefillPointList();
    trajectoryDirection_ = 0;
  };
  TIvpDlg& shown = *IvpDialog(which);
  if (which == 0) {
    auto& dialog = static_cast<TIvp10Dlg&>(shown);
    if (left) dialog.ReadPositiveInt();
    const std::int16_t width = dialog.ReadSmallInt();
    AnimateTrajectory(r, {p.x, p.y, 0}, 0, dialog.GetDirection(), 0, width, -1);
    finish(dialog);
  } else if (which == 1) {
    auto& dialog = static_cast<TIvp11Dlg&>(shown);
    long double h = 0;
    // A result other than 0 is the id of the message to show. The early return bypasses finish, so
    // the direction is reset here.
    result = dialog.ReadNonzeroNumber(h);
    if (result != 0) {
      // The click ends, but not in silence.
      MessageById(result);
      trajectoryDirection_ = 0;
      return result;
    }
    if (left) dialog.ReadPositiveInt();
    const ShortTriple pen{static_cast<std::uint16_t>(ColorSlot()[TIvpDlg::kIvpColourSlot]),
                          static_cast<std::uint16_t>(dialog.ReadSmallInt()), 0};
    // The default step count gives way to the tTo of the dialog's current point when there is one.
    long double steps = IvpSteps();
    if (const DefRec* current = dialog.CurrentPoint()) steps = current->tTo;
    DrawNewTrajectory(r, p, h, steps, dialog.GetMethod(), pen);
    finish(dialog);
  } else {
    auto& dialog = static_cast<TIvp12Dlg&>(shown);
    // A negative count is a message id with its sign changed: -5 shows message 5 and returns 5. A
    // valid count is passed on less one, so 10 terms go to AnimateSequence as 9.
    const std::int32_t terms = dialog.ReadTermCount();
    if (terms < 0) {
      MessageById(static_cast<int>(-terms));
      trajectoryDirection_ = 0;
      return static_cast<std::uint16_t>(-terms);
    }
    if (left) dialog.ReadPositiveInt();
    AnimateSequence(r, {p.x, p.y, 0}, dialog.ReadSmallInt(), terms - 1);
    finish(dialog);
  }
  trajectoryDirection_ = 0;
  if (Trace().RedrawTrajectoryFrame()) AnimateFrame(r);
  return result;
}

void TPlotCWin::AddMouseDataPoint(platform::Point pixel) {
  if (mouseDataRecord_ < 0 || !IsValidIndex(mouseDataRecord_)) return;
  const long double x = PixelToWorldX(pixel.x);
  const long double y = PixelToWorldY(pixel.y);
  // The document is marked and the window repainted only if AddPointOnce returns true, so a click
  // that adds nothing leaves both alone.
  if (AddPointOnce(mouseDataRecord_, kCursorPointKind, {x, y, 0, 0}, 2, platform::LoadString(kStrCursor))) {
    Document().SetModified(true);
    Invalidate();
  }
}

void TPlotCWin::EvLButtonDown(platform::Point p) {
  switch (Mode()) {
    case MouseMode::Trajectories: StartTrajectory(p, true); break;
    case MouseMode::PolynomialEdit: DragLagrangePoint(p); break;
    case MouseMode::Coordinates:
      // The base class handles the click first, and the data point is added after it.
      TPlotBWin::EvLButtonDown(p);
      AddMouseDataPoint(p);
      break;
    default: TPlotBWin::EvLButtonDown(p); break;
  }
}

void TPlotCWin::EvRButtonDown(platform::Point p) {
  switch (Mode()) {
    case MouseMode::Zoom: ZoomAtPoint(p, Steps().ZoomFactor()); break;
    case MouseMode::Trajectories: StartTrajectory(p, false); break;
    case MouseMode::PolynomialEdit: EditLagrangePoint(p); break;
    case MouseMode::Coordinates: ZoomAtPoint(p, 1.0L); break;
    default: TPlotBWin::EvRButtonDown(p); break;
  }
}
