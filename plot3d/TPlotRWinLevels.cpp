// The 3D window's level curves and stereograms: the level dialog on a
// record, the level-curve window it draws with, the stereogram dialog and
// the stereogram window.
#include "platform/Resources.h"
#include "plot3d/TLevelDlg.h"
#include "plot3d/TLevelWin.h"
#include "plot3d/TPlotRWin.h"
#include "plot3d/TRDSDlg.h"
#include "plot3d/TRDSWin.h"

namespace {
constexpr int kStrLevels = 338;       // "niveles"
constexpr int kStrStereogram = 265;   // "estereograma"
constexpr int kMsgNoMemory = 3;       // "problemas... poca memoria!"
constexpr std::size_t kTitleLimit = 49;
constexpr char kLevelExtension[] = ".kv3";
}  // namespace

std::unique_ptr<TDlg> TPlotRWin::MakeTool3Dialog(Tool3 slot) {
  switch (slot) {
    case Tool3::Levels: return std::make_unique<TLevelDlg>(*this, levelRecord_);
    case Tool3::Stereogram: return std::make_unique<TRDSDlg>(*this);
    default: return nullptr;
  }
}

TLevelWin* TPlotRWin::LevelWin() const {
  auto* w = dynamic_cast<TLevelWin*>(LevelWindow.Get());
  return w != nullptr && !w->IsDestroyed() ? w : nullptr;
}

TRDSWin* TPlotRWin::StereogramWin() const {
  auto* w = dynamic_cast<TRDSWin*>(StereogramWindow.Get());
  return w != nullptr && !w->IsDestroyed() ? w : nullptr;
}

// ------------------------------------------------------------ levels

void TPlotRWin::CmLevels(std::int16_t i) {
  if (!IsValidIndex(i)) return;
  if (auto* dialog = dynamic_cast<TLevelDlg*>(Tool3Dialog(Tool3::Levels))) {
    if (!dialog->IsVisible()) {
      dialog->Retarget(i);
      dialog->RefreshCurrent();
      dialog->LoadRecord();
    }
    dialog->Show();
    dialog->BringToFront();
  } else {
    levelRecord_ = i;
    if (OpenTool3Dialog(Tool3::Levels) == nullptr) return;
  }
  // The inventory waits until the dialog keeps or discards its changes.
  MarkEquationEdit(false);
}

bool TPlotRWin::OpenLevelWindow(std::int16_t record, std::int16_t variable, long double value,
                                const LevelRequest& request) {
  TLevelWin* w = LevelWin();
  if (w == nullptr) {
    std::string title = platform::LoadString(kStrLevels);
    if (title.size() > kTitleLimit) title.resize(kTitleLimit);
    auto* made = new TLevelWin(*this, title + kLevelExtension);
    if (!made->Create()) {
      delete made;
      MessageById(kMsgNoMemory);
      return false;
    }
    LevelWindow = made;
    if (LevelColours[0] < 0) LevelColours = {ColorSlot[0], ColorSlot[TLevelWin::kCursorSlot]};
    made->ColorSlot[0] = LevelColours[0];
    made->ColorSlot[TLevelWin::kCursorSlot] = LevelColours[1];
    made->EvRepaint(0);
    w = made;
  }
  w->InitFromSurface(record, variable, value, request);
  w->Hidden = false;
  w->Show();
  w->Activate();
  if (request.searchNow) {
    w->RenderLevels();
  } else {
    w->BaseValid = false;
    w->Invalidate();
  }
  return true;
}

void TPlotRWin::UpdateLevelWindow() {
  if (TLevelWin* w = LevelWin()) w->HideWindow();
}

// ------------------------------------------------------------ stereograms

void TPlotRWin::CmStereogram() {
  if (TDlg* dialog = OpenTool3Dialog(Tool3::Stereogram)) dialog->BringToFront();
}

void TPlotRWin::OpenStereogram() {
  TRDSWin* w = StereogramWin();
  if (w == nullptr) {
    auto* made = new TRDSWin(*this, platform::LoadString(kStrStereogram));
    if (!made->Create()) {
      delete made;
      return;
    }
    StereogramWindow = made;
    w = made;
  }
  // The picture of this window's parameters; the stereogram's own sliders
  // move them from there.
  w->vars = vars;
  w->ParamMin = ParamMin;
  w->ParamMax = ParamMax;
  w->Hidden = false;
  w->Show();
  w->Activate();
  w->BaseValid = false;
  w->Invalidate();
}

// ------------------------------------------------------------ upkeep

void TPlotRWin::RefillToolDialog(TDlg& dialog) {
  if (auto* stereogram = dynamic_cast<TRDSDlg*>(&dialog)) {
    stereogram->FillList();
    return;
  }
  TPlotQWin::RefillToolDialog(dialog);
}

void TPlotRWin::RemapItemReferences(const ItemMap& map) {
  TPlotQWin::RemapItemReferences(map);
  StereogramRecords.Remap(map);
  if (auto* dialog = dynamic_cast<TLevelDlg*>(Tool3Dialog(Tool3::Levels)))
    dialog->Retarget(itemmap::Through(map, dialog->RecordIndex()));
  if (TLevelWin* w = LevelWin()) w->RecordIndex = itemmap::Through(map, w->RecordIndex);
}
