// The analysis commands of the 2D curve window: the search dialogs it keeps
// one of each, their refresh and closing as the inventory changes, fill
// window and the view operations that keep implicit curves current.
#include "plot/ExmpKind.h"
#include "plot2d/CurveFields.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d/ToolDialogs.h"
#include "tools/CurvesExtent.h"
#include "tools/TCentroidDlg.h"
#include "tools/TExtrDlg.h"
#include "tools/TInterCCDlg.h"
#include "tools/TIvpDlg.h"
#include "tools/TTraceDlg.h"
#include "tools/TZeroDlg.h"

namespace {

namespace tool = kind::tool;
// Limits the searches, enablers and closing tests below to records of the plane.
constexpr kind::Domain kPlane = kind::Domain::Plane;

// The plane kinds whose intersections are searched.
bool Intersects(const kind::KindRow& r) { return r.domain == kPlane && r.crossing != kind::CrossingForm::None; }
// Built from the same predicate that CeIntersection and CloseToolDialogs test, so the kinds the
// dialog is given and the condition for having it open cannot drift apart.
TComboDlg::KindList IntersectionKinds() { return TComboDlg::ListOf(kind::KindsWhere(Intersects)); }

using tooldlg::CloseDialog;
using tooldlg::OpenToolDialog;

}  // namespace

// ------------------------------------------------------------ commands

void TPlotCWin::CmZeros() {
  // The slot, a factory and a follow-up step go to the shared opener; the commands below differ
  // only in these three.
  OpenToolDialog(
      zeroDialog_,
      [this] {
        // The dialog gets the address of a position member of the window, so the window must
        // outlive it.
        return std::make_unique<TZeroDlg>(*this, "ZEROS", &zeroPosition_, TComboDlg::Answering(tool::Zeros, kPlane));
      },
      [](TZeroDlg& d) { d.FindZeros(); });
}

void TPlotCWin::CmExtremes() {
  OpenToolDialog(
      extremesDialog_,
      [this] {
        return std::make_unique<TExtrDlg>(*this, "EXTREMES", &extremesPosition_,
                                          TComboDlg::Answering(tool::Curve, kPlane));
      },
      [](TExtrDlg& d) { d.FindExtremes(); });
}

void TPlotCWin::CmIntersection() {
  OpenToolDialog(
      intersectionDialog_,
      [this] {
        // The degrees setting is also a slot of the view settings, so the dialog starts from the
        // stored choice.
        return std::make_unique<TInterCCDlg>(*this, "INTER", &intersectionPosition_, IntersectionKinds(),
                                             intersectionDegrees_);
      },
      [](TInterCCDlg& d) { d.FindIntersections(); });
}

void TPlotCWin::CmTrace() {
  OpenToolDialog(
      traceDialog_,
      [this] {
        // Tracing has no search to start, hence the empty follow-up step.
        return std::make_unique<TTraceDlg>(*this, "TRACE", &tracePosition_, TComboDlg::Answering(tool::Curve, kPlane));
      },
      [](TTraceDlg&) {});
}

void TPlotCWin::CmRedraw() {
  // The retrace is requested before the repaint, so that this repaint already finds the request.
  if (implicitAutoRecompute_) RecomputeImplicitCurves();
  EvRepaint(1);
}

// Only flips the flag and its menu check. Curves are not retraced here; the new value counts from
// the next redraw or view change.
void TPlotCWin::CmToggleImplicitRedraw() {
  implicitAutoRecompute_ = !implicitAutoRecompute_;
  UpdateMenuChecks(false);
}

// ------------------------------------------------------------ enablers

void TPlotCWin::CeNewCurve(platform::CommandEnabler& ce) { ce.Enable(Inventory().HasRoom()); }

void TPlotCWin::CeExplicitCurve(platform::CommandEnabler& ce) { ce.Enable(HasItemAnswering(tool::Graph, kPlane)); }

void TPlotCWin::CeCurve(platform::CommandEnabler& ce) { ce.Enable(HasItemAnswering(tool::Curve, kPlane)); }

void TPlotCWin::CeIntersection(platform::CommandEnabler& ce) { ce.Enable(FirstItemWhere(Intersects) >= 0); }

void TPlotCWin::CeInventoryNotEmpty(platform::CommandEnabler& ce) { ce.Enable(Inventory().LastUsed() >= 0); }

// The command ids must run consecutively from kCmIvp10 in the order of the current records:
// kCmIvp10 + 2 gives k = 2 and tests the third record. An id below the base gives a negative k and
// disables the command.
void TPlotCWin::CeIvpRecord(platform::CommandEnabler& ce) {
  const int k = ce.Id() - kCmIvp10;
  // The range tests come first, so the record is read only with a valid k. A negative record means
  // that there is none.
  ce.Enable(k >= 0 && k < static_cast<int>(CurrentIvpRecord().size()) &&
            CurrentIvpRecord()[static_cast<std::size_t>(k)] >= 0);
}

void TPlotCWin::CeTrajectoryMode(platform::CommandEnabler& ce) { ce.Enable(GetIvpDialogRecord() >= 0); }

// ------------------------------------------------------------ tool dialogs

void TPlotCWin::RefreshToolDialogs(bool selectNew) {
  // The inventory list first, so that it never shows a record that is gone.
  RefreshInventoryDialog(selectNew ? Inventory().LastUsed() : std::int16_t{-1});
  TPlotBWin::RefreshToolDialogs(selectNew);
  // Without force, this closes just the dialogs that have no suitable record left. It runs before
  // the refills, so those that follow deal with the dialogs that remain.
  CloseToolDialogs(false);
  // Every open dialog refills its lists; each keeps its choice by record.
  if (zeroDialog_) zeroDialog_->RefillCombo();
  if (intersectionDialog_) intersectionDialog_->RefillCombo();
  if (extremesDialog_) extremesDialog_->RefillCombo();
  RefreshIntegralDialogs();
  RefreshConstructDialogs();
  if (traceDialog_) traceDialog_->RefillCombo();
  // The current records are chosen anew before the initial-value dialogs refill below.
  SetCurrentIvpRecord({FirstIvpItem(0), FirstIvpItem(1), FirstIvpItem(2)});
  // The initial-value dialogs follow their records.
  for (int k = 0; k < 3; ++k)
    if (TIvpDlg* d = IvpDialog(k)) {
      d->RefillCombo();
      d->RefillPointList();
    }
  if (TCentroidDlg* regions = CentroidDialog()) regions->RefillLists();
}

// Closes every tool dialog when force is set, otherwise those whose kind of record has gone from
// the inventory. The tests match CeExplicitCurve, CeCurve and CeIntersection, so a change to one
// of them belongs in both places.
void TPlotCWin::CloseToolDialogs(bool force) {
  TPlotBWin::CloseToolDialogs(force);
  // Pending work is dropped even if the dialog then stays open.
  if (intersectionDialog_) intersectionDialog_->ClearPending();
  if (force || !HasItemAnswering(tool::Graph, kPlane)) CloseDialog(zeroDialog_);
  if (force || !HasItemAnswering(tool::Curve, kPlane)) CloseDialog(extremesDialog_);
  if (force || !HasItemAnswering(tool::Curve, kPlane)) CloseDialog(traceDialog_);
  if (force || FirstItemWhere(Intersects) < 0) CloseDialog(intersectionDialog_);
  CloseIntegralDialogs(force);
  CloseConstructDialogs(force);
}

// The map is indexed by the old record number and holds the new one, or a negative number for a
// record that is gone. With the map {0, -1, 1}, current record 2 becomes 1, record 1 becomes -1,
// and record 5, beyond the map, also becomes -1.
void TPlotCWin::RemapToolChoices(const std::vector<std::int16_t>& map) {
  if (zeroDialog_) zeroDialog_->RemapChoices(map);
  if (intersectionDialog_) intersectionDialog_->RemapChoices(map);
  if (extremesDialog_) extremesDialog_->RemapChoices(map);
  RemapIntegralChoices(map);
  RemapConstructChoices(map);
  for (int k = 0; k < 3; ++k)
    if (TIvpDlg* d = IvpDialog(k)) d->RemapChoices(map);
  for (std::size_t k = 0; k < CurrentIvpRecord().size(); ++k) {
    const std::int16_t r = CurrentIvpRecord()[k];
    SetCurrentIvpRecord(k, r >= 0 && static_cast<std::size_t>(r) < map.size() ? map[static_cast<std::size_t>(r)]
                                                                              : static_cast<std::int16_t>(-1));
  }
  if (traceDialog_) traceDialog_->RemapChoices(map);
}

void TPlotCWin::RemapItemReferences(const ItemMap& map) {
  TPlotBWin::RemapItemReferences(map);
  RemapToolChoices(map);
  // Without this test, a window that edits no polynomial would be thrown into coordinates mode by
  // every remap, since its index is negative already.
  if (editedPolynomial_ >= 0) {
    editedPolynomial_ = itemmap::Through(map, editedPolynomial_);
    // The edited polynomial went: the mode has nothing left to edit.
    if (editedPolynomial_ < 0) {
      StoreMode(MouseMode::Coordinates);
      LeaveLagrangeMenu();
    }
  }
}

// ------------------------------------------------------------ view

void TPlotCWin::RecomputeImplicitCurves() {
  // LastUsed() is the last index, not a count, so the bound is inclusive; it is negative for an
  // empty inventory and the loop does not run.
  for (int i = 0; i <= Inventory().LastUsed(); ++i) {
    ExmpRec& r = Example(i);
    if (kind::IsSeededCurve(r.kind)) curve::RequestRetrace(r);
  }
}

void TPlotCWin::ComputeCurvesExtent() {
  const std::optional<CurvesBox> box = ComputeCurvesBox(*this);
  // With no box to show, both the view and the curves stay as they are.
  if (!box) return;
  if (implicitAutoRecompute_) RecomputeImplicitCurves();
  SetViewLimits(box->centre.x, box->centre.y, box->halfWidths.x, box->halfWidths.y, true);
}

// As in the other view operations here, the retrace is requested before the view changes, so that
// a redraw made during the change already finds it.
void TPlotCWin::ZoomAtPoint(platform::Point pixel, long double factor) {
  if (implicitAutoRecompute_) RecomputeImplicitCurves();
  ZoomAtPixel(pixel, factor);
}

void TPlotCWin::ShiftView(long double fx, long double fy) {
  if (implicitAutoRecompute_) RecomputeImplicitCurves();
  TPlotBWin::ShiftView(fx, fy);
}

void TPlotCWin::Zoom(bool zoomOut) {
  if (implicitAutoRecompute_) RecomputeImplicitCurves();
  TPlotBWin::Zoom(zoomOut);
}

void TPlotCWin::PopView() {
  if (implicitAutoRecompute_) RecomputeImplicitCurves();
  TPlotBWin::PopView();
}

void TPlotCWin::ResetView() {
  if (implicitAutoRecompute_) RecomputeImplicitCurves();
  TPlotBWin::ResetView();
  // Both axes, 0 for x and 1 for y, go back to a label step of 1.
  Labels().SetEvery(0, 1);
  Labels().SetEvery(1, 1);
}

void TPlotCWin::SetupView() {
  TPlotBWin::SetupView();
  // Read after the base class has set up the view, so these are the new limits. With x from -5 to
  // 5, an unlocked function of x gets the domain -5 to 5.
  const LdRect& box = View().Limits();
  for (int i = 0; i <= Inventory().LastUsed(); ++i) {
    ExmpRec& r = Example(i);
    // The functions of x span the view unless their interval is locked.
    if (kind::KindRowOf(r.kind).family != kind::Family::Explicit2D || r.lockInterval != 0) continue;
    r.domainLow.x = box.xmin;
    r.domainHigh.x = box.xmax;
  }
}
