/*
 * Adds the trajectory-trace dialog to the plot window and gives a concrete window its menu, title,
 * settings file and document type. The dialogs that list inventory records are handled as one
 * group: they are refilled when tool dialogs refresh, and their choices are remapped when examples
 * move. The base class does its own part first in both cases.
 */
#include "tools/TPlot111Win.h"

#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "shell/TPlotFrame.h"
#include "tools/TComboDlg.h"

namespace {
// The slots whose dialogs list inventory records.
constexpr ToolDialogSlot kListingSlots[] = {ToolDialogSlot::PointList, ToolDialogSlot::Distance,
                                            ToolDialogSlot::TraceTrajectory};
}  // namespace

KV_DEFINE_COMMANDS(TPlot111Win) = {
    {kCmTraceTrajectory, &TPlot111Win::CmTraceTrajectory, &TPlot111Win::CeTraceTrajectory},
};

TPlot111Win::TPlot111Win(platform::Window* parent, const std::string& title) : TPlot11Win(parent, title) {}

TPlot111Win::~TPlot111Win() = default;

void TPlot111Win::TakeIdentity(const KindIdentity& kind, const std::string& documentPath) {
  SetKindId(kind.kindId);
  AssignMenu(kind.menu);
  LoadAccelerators(kind.menu);
  SetTitle(std::string(kind.title) + " v." + std::to_string(TPlotFrame::kFormatVersion));
  Settings().SetFileName(kind.settingsFile);
  Document().SetFileName(documentPath);
  FileData().filter = platform::LoadString(kind.filterString);
  FileData().directory.clear();
  FileData().defaultExtension = kind.extension;
  FileData().fileName = documentPath;
}

void TPlot111Win::OpenHandedOverDocument() {
  const std::uint16_t code = OpenInitialDocument();
  // The code is kept until the window is complete. Starting without a document path is not
  // reported as a failure.
  if (code != 0) StartClean();
  SetupView();
  UpdateMenuChecks(true);
  SetCaption(false);
  Raise();
  if (code != 0 && !Document().InitialPath().empty()) MessageById(code);
}

void TPlot111Win::Destroy() {
  // The trace dialog goes while the window it belongs to is still whole, before the base class
  // tears that down.
  CloseToolDialog(ToolDialogSlot::TraceTrajectory);
  TPlot11Win::Destroy();
}

void TPlot111Win::RefreshToolDialogs(bool flag) {
  TPlot11Win::RefreshToolDialogs(flag);
  // Shown or hidden, each keeps its lists current and its choice by record.
  for (ToolDialogSlot slot : kListingSlots)
    if (TDlg* dialog = ToolDialog(slot)) RefillToolDialog(*dialog);
}

void TPlot111Win::RefillToolDialog(TDlg& dialog) {
  // A dialog that is not a combo dialog passes through untouched; a derived window can override
  // this to refill other types.
  if (auto* combo = dynamic_cast<TComboDlg*>(&dialog)) combo->RefillCombo();
}

void TPlot111Win::RemapItemReferences(const ItemMap& map) {
  TPlot11Win::RemapItemReferences(map);
  // The cast gives null both for a slot without a dialog and for a dialog of another type, so one
  // test covers both.
  for (ToolDialogSlot slot : kListingSlots)
    if (auto* combo = dynamic_cast<TComboDlg*>(ToolDialog(slot))) combo->RemapChoices(map);
}

void TPlot111Win::CmTraceTrajectory() {
  const std::int16_t field = Is3D() ? kind::Trajectory3 : kind::Trajectory;
  if (OpenToolSlot(ToolDialogSlot::TraceTrajectory, {field, -1}) == nullptr) return;
  UpdateMenuChecks(true);
  Invalidate();
}

void TPlot111Win::CeTraceTrajectory(platform::CommandEnabler& ce) {
  const std::uint16_t field = Is3D() ? kind::Trajectory3 : kind::Trajectory;
  bool found = false;
  // A record of the right kind is not enough: it must also hold at least one start point. The
  // search ends at the first match.
  for (int i = 0; i <= Inventory().LastUsed() && !found; ++i) found = Example(i).kind == field && !Example(i).defList.empty();
  ce.Enable(found);
}
