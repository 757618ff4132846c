// The tools of the 3D window: the dialogs it makes on first use.
#include "plot3d/TPlotRWin.h"
#include "plot/ExmpKind.h"
#include "plot3d/TIntCSDlg.h"
#include "plot3d/TIntSSDlg.h"
#include "plot3d/TLevelDlg.h"
#include "plot3d/TRDSDlg.h"
#include "plot3d/TRiem3Dlg.h"
#include "plot3d/TSliceDlg.h"
#include "plot/PlotOptionCommands.h"
#include "tools/TIvpDlg.h"
#include "tools/TLineDlg.h"
#include "tools/TTraceDlg.h"

namespace {
namespace tool = kind::tool;
constexpr kind::Domain kSpace = kind::Domain::Space;
}  // namespace

// The two IVP dialogs choose their own kinds and ignore `kinds`, which is why OpenIvpDialog can
// pass an empty list. Other slots go to the base window.
std::unique_ptr<TDlg> TPlotRWin::MakeToolDialog(ToolDialogSlot slot, const KindList& kinds) {
  switch (slot) {
    case ToolDialogSlot::Ivp10: return std::make_unique<TIvp10Dlg>(*this, IvpKinds(0));
    case ToolDialogSlot::Ivp12: return std::make_unique<TIvp12Dlg>(*this, IvpKinds(2));
    default: return TPlotQWin::MakeToolDialog(slot, kinds);
  }
}

void TPlotRWin::OpenIvpDialog(ToolDialogSlot slot, ToolDialogSlot other) {
  // The two are never shown together.
  if (TDlg* shown = ToolDialog(other); IsShown(shown)) shown->HideDialog();
  // The list is refilled on each opening, because a dialog kept from earlier may hold records that
  // have changed since. If no IVP dialog comes back, the cast gives null and nothing more is done.
  if (auto* ivp = dynamic_cast<TIvpDlg*>(OpenToolSlot(slot, {}))) {
    ivp->MarkShown();
    ivp->RefillCombo();
  }
}

void TPlotRWin::OpenIvp10Dialog() {
  // Only this command switches the mouse to trajectories; OpenIvp12Dialog leaves the mode as it
  // is.
  SetMode(MouseMode::Trajectories);
  OpenIvpDialog(ToolDialogSlot::Ivp10, ToolDialogSlot::Ivp12);
}

void TPlotRWin::OpenIvp12Dialog() { OpenIvpDialog(ToolDialogSlot::Ivp12, ToolDialogSlot::Ivp10); }

// The level and intersection curve dialogs receive dialogRecord_ when they are made, so it must be
// set before either is opened for the first time.
std::unique_ptr<TDlg> TPlotRWin::MakeTool3Dialog(Tool3 slot) {
  switch (slot) {
    case Tool3::Levels: return std::make_unique<TLevelDlg>(*this, dialogRecord_);
    case Tool3::IntersectionCurves: return std::make_unique<TIntSSDlg>(*this, dialogRecord_);
    case Tool3::Stereogram: return std::make_unique<TRDSDlg>(*this);
    case Tool3::DoubleIntegral: return std::make_unique<TRiem3Dlg>(*this, TRiem3Dlg::kDoubleIntegral);
    case Tool3::SurfaceArea: return std::make_unique<TRiem3Dlg>(*this, TRiem3Dlg::kSurfaceArea);
    case Tool3::CurveSurface: return std::make_unique<TIntCSDlg>(*this);
    case Tool3::Slicer: return std::make_unique<TSliceDlg>(*this);
    case Tool3::TraceCurves:
      return std::make_unique<TTraceDlg>(*this, "TRACE3", nullptr, TComboDlg::Answering(tool::Curve, kSpace));
    case Tool3::LineIntegral:
      return std::make_unique<TLineDlg>(*this, "RIEM4", nullptr, TComboDlg::Answering(tool::LineField, kSpace),
                                        TComboDlg::Answering(tool::LinePath, kSpace));
    case Tool3::Flux:
      // Flux shares the "RIEM4" template with the line integral and differs in its class and its
      // second list, which offers surfaces in place of paths.
      return std::make_unique<TFluxDlg>(*this, "RIEM4", nullptr, TComboDlg::Answering(tool::LineField, kSpace),
                                        TComboDlg::Answering(tool::FluxSurface, kSpace));
    // A slot without a dialog gives null.
    default: return nullptr;
  }
}

void TPlotRWin::CmIntegrate() { OpenTool3Dialog(Tool3::DoubleIntegral); }

void TPlotRWin::CmSurfaceArea() { OpenTool3Dialog(Tool3::SurfaceArea); }

void TPlotRWin::CmCurveSurface() {
  // This has to be asked before the call below, which makes the dialog if there is none;
  // afterwards a new dialog could not be told from a kept one.
  const bool existed = Tool3Dialog(Tool3::CurveSurface) != nullptr;
  auto* dialog = dynamic_cast<TIntCSDlg*>(OpenTool3Dialog(Tool3::CurveSurface));
  // A new dialog has searched once as it was set up; a kept one goes on
  // with the step after its last point.
  if (dialog != nullptr && existed) dialog->FindIntersection();
}

void TPlotRWin::CmSlicer() {
  OpenTool3Dialog(Tool3::Slicer);
  // Only the composite is marked stale, so the slicer's lines are drawn again over the base
  // picture, which is not rendered anew.
  Layers().SetCompositeValid(false);
  Invalidate();
}

void TPlotRWin::RefreshSliders() {
  TPlotQWin::RefreshSliders();
  // The slicer is only looked up here, not made, so nothing happens while it has never been
  // opened.
  if (auto* slicer = dynamic_cast<TSliceDlg*>(Tool3Dialog(Tool3::Slicer))) slicer->SetScrollRanges();
}

void TPlotRWin::CmTraceCurves() {
  // The combo is refilled on every call, so a kept dialog also lists the curves the window holds
  // now.
  if (auto* dialog = dynamic_cast<TComboDlg*>(OpenTool3Dialog(Tool3::TraceCurves))) dialog->RefillCombo();
}

void TPlotRWin::OpenLineIntegral() { OpenTool3Dialog(Tool3::LineIntegral); }

void TPlotRWin::CmSurfaceIntegral() { OpenTool3Dialog(Tool3::Flux); }
