// The 3D window's level curves, traced intersection curves and
// stereograms: the level and intersection dialogs on a record, the
// level-curve and trace windows they draw with, the stereogram dialog and
// the stereogram window.
#include <algorithm>

#include "platform/Resources.h"
#include "plot/ExmpKind.h"
#include "plot/RecordFields.h"
#include "plot3d/TIntSSDlg.h"
#include "plot3d/TLevelDlg.h"
#include "plot3d/TLevelWin.h"
#include "plot3d/TPlotRWin.h"
#include "plot3d/TRDSDlg.h"
#include "plot3d/TRDSWin.h"

namespace {
constexpr int kStrLevels = 338;       // "niveles"
constexpr int kStrTrace = 164;        // "traza"
constexpr int kStrStereogram = 265;   // "estereograma"
constexpr int kMsgNoMemory = 3;       // "problemas... poca memoria!"
// The cut is made before the extension is added, so the full title can be four characters longer.
constexpr std::size_t kTitleLimit = 49;
constexpr char kLevelExtension[] = ".kv3";
}  // namespace

// A window already destroyed counts as none, so OpenCutWindow makes a new one instead of using the
// old. Callers must test for null.
TLevelWin* TPlotRWin::LevelWin() const {
  auto* w = dynamic_cast<TLevelWin*>(LevelWindow.Get());
  return w != nullptr && !w->IsDestroyed() ? w : nullptr;
}

TLevelWin* TPlotRWin::TraceWin() const {
  auto* w = dynamic_cast<TLevelWin*>(TraceWindow.Get());
  return w != nullptr && !w->IsDestroyed() ? w : nullptr;
}

TRDSWin* TPlotRWin::StereogramWin() const {
  auto* w = dynamic_cast<TRDSWin*>(StereogramWindow.Get());
  return w != nullptr && !w->IsDestroyed() ? w : nullptr;
}

// ------------------------------------------------------------ levels

void TPlotRWin::CmLevels(std::int16_t i) {
  // Only the surfaces with level curves have a level range to step through.
  if (IsValidIndex(i) && LevelFields<ExmpRec>::Serves(Example(i).kind)) OpenRecordDialog(Tool3::Levels, i);
}

void TPlotRWin::OpenRecordDialog(Tool3 slot, std::int16_t i) {
  if (auto* dialog = dynamic_cast<T3DIvpDlg*>(Tool3Dialog(slot))) {
    // A dialog already on the screen keeps its record and whatever is being edited there; only a
    // hidden one is pointed at record i and loaded afresh.
    if (!dialog->IsVisible()) {
      dialog->Retarget(i);
      dialog->RefreshCurrent();
      dialog->LoadRecord();
    }
    dialog->Show();
    dialog->BringToFront();
  } else {
    // Only the slot is passed to OpenTool3Dialog, so the record has to be stored before the call.
    dialogRecord_ = i;
    if (OpenTool3Dialog(slot) == nullptr) return;
  }
  // The inventory waits until the dialog keeps or discards its changes.
  TakeEquationLock(Tool3Dialog(slot));
}

// False means the record cannot have level curves or the window could not be created.
bool TPlotRWin::OpenLevelWindow(std::int16_t record, std::int16_t variable, long double value,
                                const LevelRequest& request) {
  // Only a surface with level curves has a level range and a seed search.
  if (!IsValidIndex(record) || !LevelFields<ExmpRec>::Serves(Example(record).kind)) return false;
  return OpenCutWindow(false, record, variable, value, request);
}

bool TPlotRWin::OpenTraceWindow(std::int16_t record, const LevelRequest& request) {
  if (!IsValidIndex(record) || !IntersectionFields<ExmpRec>::Serves(Example(record).kind)) return false;
  // The plane of the two coordinates the curve's constraint holds.
  const int solved = std::clamp<int>(IntersectionFields(Example(record)).SolvedCoordinate(), -2, 0);
  // The clamped value of -2, -1 or 0 picks one of three consecutive codes ending at SelectZ, so an
  // odd value in the record cannot select anything outside them.
  return OpenCutWindow(true, record, static_cast<std::int16_t>(DefRec::SelectZ + solved), 0.0L, request);
}

// Both kinds of window take this path. An existing window is reused and only set up again, so at
// most one level window and one trace window are held at a time.
bool TPlotRWin::OpenCutWindow(bool trace, std::int16_t record, std::int16_t variable, long double value,
                              const LevelRequest& request) {
  TLevelWin* w = trace ? TraceWin() : LevelWin();
  if (w == nullptr) {
    std::string title = platform::LoadString(trace ? kStrTrace : kStrLevels);
    if (title.size() > kTitleLimit) title.resize(kTitleLimit);
    auto* made = new TLevelWin(*this, title + kLevelExtension, trace);
    if (!made->Create()) {
      // Until Create succeeds nothing else holds the new window, so it is deleted here; only a
      // created one is stored in the member.
      delete made;
      MessageById(kMsgNoMemory);
      return false;
    }
    if (trace) {
      TraceWindow = made;
    } else {
      LevelWindow = made;
      // A negative first entry means no colours have been chosen yet. They are then taken from
      // this window, and later level windows start with the same stored pair.
      if (levelColours_[0] < 0) levelColours_ = {ColorSlot()[0], ColorSlot()[TLevelWin::kCursorSlot]};
      made->ColorSlot()[0] = levelColours_[0];
      made->ColorSlot()[TLevelWin::kCursorSlot] = levelColours_[1];
    }
    made->EvRepaint(0);
    w = made;
  }
  // New and reused windows alike are set up before they are shown, so that RenderLevels or the
  // repaint works on this request and not on the previous one.
  w->InitFromSurface(record, variable, value, request);
  w->SetHidden(false);
  w->Show();
  w->Activate();
  // A search draws the curves at once; otherwise the base picture is marked stale so that the
  // repaint rebuilds it.
  if (request.searchNow) {
    w->RenderLevels();
  } else {
    w->Layers().SetBaseValid(false);
    w->Invalidate();
  }
  return true;
}

// Nothing is redrawn here: an open level window is hidden, and OpenCutWindow brings it back when
// it is next asked for.
void TPlotRWin::UpdateLevelWindow() {
  if (TLevelWin* w = LevelWin()) w->HideWindow();
}

void TPlotRWin::UpdateTraceWindow() {
  if (TLevelWin* w = TraceWin()) w->Hide();
}

void TPlotRWin::CmIntersectionCurves(std::int16_t i) {
  if (IsValidIndex(i) && Example(i).kind == kind::Intersection) OpenRecordDialog(Tool3::IntersectionCurves, i);
}

// ------------------------------------------------------------ stereograms

void TPlotRWin::CmStereogram() {
  if (TDlg* dialog = OpenTool3Dialog(Tool3::Stereogram)) dialog->BringToFront();
}

void TPlotRWin::OpenStereogram() {
  TRDSWin* w = StereogramWin();
  if (w == nullptr) {
    auto* made = new TRDSWin(*this, platform::LoadString(kStrStereogram));
    // As in OpenCutWindow, a window that fails to be created is deleted, but here no message is
    // shown.
    if (!made->Create()) {
      delete made;
      return;
    }
    StereogramWindow = made;
    w = made;
  }
  // The picture of this window's parameters; the stereogram's own sliders
  // move them from there.
  w->Interp().vars = Interp().vars;
  // The parameter range goes along with the values. Both are copied on every call, so reopening an
  // existing stereogram replaces what its sliders had set.
  w->ParamMin() = ParamMin();
  w->ParamMax() = ParamMax();
  w->SetHidden(false);
  w->Show();
  w->Activate();
  // The picture depends on the parameters just copied, so a kept base layer would show the old
  // ones.
  w->Layers().SetBaseValid(false);
  w->Invalidate();
}

// ------------------------------------------------------------ upkeep

void TPlotRWin::RefillToolDialog(TDlg& dialog) {
  // The stereogram's list is filled here and the function returns; every other dialog is left to
  // the base class.
  if (auto* stereogram = dynamic_cast<TRDSDlg*>(&dialog)) {
    stereogram->FillList();
    return;
  }
  TPlotQWin::RefillToolDialog(dialog);
}

// Record numbers change when the inventory is rearranged, so each holder of one must pass through
// the map. A new dialog or window that keeps a record index has to be added here, or it will point
// at the wrong record.
void TPlotRWin::RemapItemReferences(const ItemMap& map) {
  TPlotQWin::RemapItemReferences(map);
  stereogramRecords_.Remap(map);
  if (auto* dialog = dynamic_cast<TLevelDlg*>(Tool3Dialog(Tool3::Levels)))
    dialog->Retarget(itemmap::Through(map, dialog->RecordIndex()));
  if (auto* dialog = dynamic_cast<TIntSSDlg*>(Tool3Dialog(Tool3::IntersectionCurves)))
    dialog->Retarget(itemmap::Through(map, dialog->RecordIndex()));
  // Either window may be missing, so the list can hold null pointers.
  for (TLevelWin* w : {LevelWin(), TraceWin()})
    if (w != nullptr) w->SetRecordIndex(itemmap::Through(map, w->RecordIndex()));
}
