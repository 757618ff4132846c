// The integration commands of the 2D curve window: Riemann sums and the
// integral of f or f - g, sector area, volume and area of revolution, the
// surface of revolution, the known-section solid, the volume between two
// curves, the line integral and the left-button data choice. The window
// keeps one dialog of each; documents store the Riemann dialog's state.
#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"
#include "plot2d/ToolDialogs.h"
#include "tools/TIntervalDlgs.h"
#include "tools/TLBDatDlg.h"
#include "tools/TLineDlg.h"
#include "tools/TRiemDlg.h"
#include "tools/TSectionDlg.h"
#include "tools/TSurfDlg.h"

namespace {

using tooldlg::CloseDialog;
using tooldlg::OpenToolDialog;

namespace tool = kind::tool;
// Each command hands OpenToolDialog the member that holds its dialog, a factory that builds it and
// a callback that can set its mode again. The members are the shared state: after a change of the
// inventory, RefreshIntegralDialogs refills the lists, RemapIntegralChoices moves the chosen
// indices to their new records, and CloseIntegralDialogs drops dialogs left without an item to
// work on. The Riemann dialog also travels as three numbers, packed by GetRiemannDialogState and
// unpacked by RestoreRiemannDialog. The left-button data dialog is the exception, since it is a
// local object that ends with its command.
constexpr kind::Domain kPlane = kind::Domain::Plane;

// A member is null until its command has been used, so the test lets callers name the dialogs
// without asking which exist.
template <class D>
void Refill(const std::unique_ptr<D>& dialog) {
  if (dialog) dialog->RefillCombo();
}

template <class D>
void Remap(const std::unique_ptr<D>& dialog, const std::vector<std::int16_t>& map) {
  if (dialog) dialog->RemapChoices(map);
}

}  // namespace

// ------------------------------------------------------------ commands

void TPlotCWin::OpenRiemannDialog(int mode) {
  // One dialog serves both modes, so the mode is set on both paths: by the factory on a new dialog
  // and by the last callback on the one it is given.
  OpenToolDialog(
      riemannDialog_,
      [&] {
        auto d =
            std::make_unique<TRiemDlg>(*this, "RIEM", &riemannPosition_, TComboDlg::Answering(tool::Graph, kPlane));
        d->SetMode(mode);
        return d;
      },
      [&](TRiemDlg& d) { d.SetMode(mode); });
}

void TPlotCWin::CmIntegral() { OpenRiemannDialog(1); }

void TPlotCWin::CmDifferenceIntegral() { OpenRiemannDialog(2); }

void TPlotCWin::CmSectorArea() {
  OpenToolDialog(
      sectorDialog_,
      [this] {
        return std::make_unique<TSectorDlg>(*this, "AREA", &sectorPosition_, TComboDlg::Answering(tool::Curve, kPlane));
      },
      [](TSectorDlg&) {});
}

void TPlotCWin::CmRevolutionVolume() {
  OpenToolDialog(
      revolveDialog_,
      [this] {
        auto d =
            std::make_unique<TRevDlg>(*this, "REVOLVE", &revolvePosition_, TComboDlg::Answering(tool::Curve, kPlane));
        d->SetMode(TRevDlg::VolumeMode);
        return d;
      },
      [](TRevDlg& d) { d.SetMode(TRevDlg::VolumeMode); });
}

// Passes the same member, template and position as CmRevolutionVolume, so the two commands share
// one dialog and differ in the mode they set.
void TPlotCWin::CmRevolutionArea() {
  OpenToolDialog(
      revolveDialog_,
      [this] {
        auto d =
            std::make_unique<TRevDlg>(*this, "REVOLVE", &revolvePosition_, TComboDlg::Answering(tool::Curve, kPlane));
        d->SetMode(TRevDlg::SurfaceMode);
        return d;
      },
      [](TRevDlg& d) { d.SetMode(TRevDlg::SurfaceMode); });
}

void TPlotCWin::CmSurfaceOfRevolution() {
  OpenToolDialog(
      surfaceDialog_,
      [this] {
        return std::make_unique<TSurfDlg>(*this, "SURFREV", &surfacePosition_,
                                          TComboDlg::Answering(tool::Revolved, kPlane));
      },
      [](TSurfDlg&) {});
}

void TPlotCWin::CmSectionSolid() {
  OpenToolDialog(
      sectionDialog_,
      [this] {
        return std::make_unique<TSectionDlg>(*this, "SECTION", &sectionPosition_,
                                             TComboDlg::Answering(tool::Graph, kPlane));
      },
      [](TSectionDlg&) {});
}

void TPlotCWin::CmTwoCurveVolume() {
  OpenToolDialog(
      twoVolumeDialog_,
      [this] {
        return std::make_unique<T2VolDlg>(*this, "VOLTWO", &twoVolumePosition_,
                                          TComboDlg::Answering(tool::Graph, kPlane));
      },
      [](T2VolDlg&) {});
}

void TPlotCWin::OpenLineIntegral() {
  OpenToolDialog(
      lineDialog_,
      [this] {
        // Takes two lists of kinds, one for the field and one for the path, which is why
        // CloseIntegralDialogs asks for an item of both.
        return std::make_unique<TLineDlg>(*this, "RIEM4", &linePosition_, TComboDlg::Answering(tool::LineField, kPlane),
                                          TComboDlg::Answering(tool::LinePath, kPlane));
      },
      [](TLineDlg&) {});
}

void TPlotCWin::CmMouseData() {
  TLBDatDlg dialog(*this, "LBDATA", &mouseDataPosition_, mouseDataRecord_);
  dialog.Execute();
  UpdateMenuChecks(false);
}

void TPlotCWin::CeSurfaceCurve(platform::CommandEnabler& ce) { ce.Enable(HasItemAnswering(tool::Revolved, kPlane)); }

// ------------------------------------------------------------ following the inventory

void TPlotCWin::RefreshIntegralDialogs() {
  Refill(riemannDialog_);
  Refill(revolveDialog_);
  Refill(sectorDialog_);
  Refill(sectionDialog_);
  Refill(surfaceDialog_);
  Refill(twoVolumeDialog_);
  Refill(lineDialog_);
  // The arc length dialog sits in a tool slot and not in a member of its own. The cast yields null
  // for an empty slot or another type, and the step is then skipped.
  if (auto* arc = dynamic_cast<TComboDlg*>(ToolDialog(ToolDialogSlot::ArcLength))) arc->RefillCombo();
  // An index past the last record points at nothing, so the choice falls back to -1, the value for
  // no record.
  if (mouseDataRecord_ > Inventory().LastUsed()) mouseDataRecord_ = -1;
}

// With force set, all seven dialogs go whatever the inventory holds. Otherwise a group goes when
// its kind test finds no item, and the line integral goes as soon as either its field or its path
// is missing.
void TPlotCWin::CloseIntegralDialogs(bool force) {
  const bool explicitCurves = HasItemAnswering(tool::Graph, kPlane);
  const bool curves = HasItemAnswering(tool::Curve, kPlane);
  if (force || !explicitCurves) {
    CloseDialog(riemannDialog_);
    CloseDialog(sectionDialog_);
    CloseDialog(twoVolumeDialog_);
  }
  if (force || !curves) {
    CloseDialog(surfaceDialog_);
    CloseDialog(revolveDialog_);
    CloseDialog(sectorDialog_);
  }
  if (force || !HasItemAnswering(tool::LineField, kPlane) || !HasItemAnswering(tool::LinePath, kPlane))
    CloseDialog(lineDialog_);
}

// The map is indexed by the old record number and gives the new one. With {0, -1, 1} a mouse data
// record of 2 becomes 1 and one of 1 becomes -1; an index beyond the map also becomes -1.
void TPlotCWin::RemapIntegralChoices(const std::vector<std::int16_t>& map) {
  Remap(riemannDialog_, map);
  Remap(revolveDialog_, map);
  Remap(sectorDialog_, map);
  Remap(sectionDialog_, map);
  Remap(surfaceDialog_, map);
  Remap(twoVolumeDialog_, map);
  Remap(lineDialog_, map);
  if (auto* arc = dynamic_cast<TComboDlg*>(ToolDialog(ToolDialogSlot::ArcLength))) arc->RemapChoices(map);
  if (mouseDataRecord_ >= 0)
    mouseDataRecord_ = static_cast<std::size_t>(mouseDataRecord_) < map.size() ? map[mouseDataRecord_] : -1;
}

// ------------------------------------------------------------ documents

std::array<std::int16_t, 3> TPlotCWin::GetRiemannDialogState() const {
  // State 0 stands for no dialog, and RestoreRiemannDialog returns at once on it.
  if (!riemannDialog_ || !riemannDialog_->IsCreated()) return {-1, -1, 0};
  const TRiemDlg& d = *riemannDialog_;
  const int mode = d.Mode();
  // Mode and visibility share one number: mode 2 is stored as 6 when visible and as 2 when hidden,
  // mode 1 as 5 or 1.
  const int state = mode + (d.IsVisible() ? 4 : 0);
  return {d.ChosenRecord(), mode == 2 ? d.ChosenRecord2() : static_cast<std::int16_t>(-1),
          static_cast<std::int16_t>(state)};
}

void TPlotCWin::RestoreRiemannDialog(std::int16_t record1, std::int16_t record2, std::int16_t state) {
  if (state <= 0) return;
  // The remainder strips the visibility: 6 % 4 is 2 and 5 % 4 is 1. Any remainder other than 2 is
  // taken as mode 1.
  const int mode = state % 4 == 2 ? 2 : 1;
  if (!HasItemAnswering(tool::Graph, kPlane)) return;
  OpenRiemannDialog(mode);
  if (!riemannDialog_) return;
  // The records can be chosen only once the dialog exists, so it is opened first and hidden
  // afterwards if the stored state lacks the 4.
  riemannDialog_->SelectRecords(record1, record2);
  if (state <= 3) riemannDialog_->HideDialog();
}
