/*
 * Opens a dependent 3D window on command and keeps its parameters in step with this one. The first
 * command creates it with a copy of the whole variable table, and later commands bring the living
 * window back to the front. After that, RedrawTraces passes on one changed slot at a time, and
 * Destroy takes the dependent down before this window.
 */
#include "plot3d/TPlot3Win.h"

#include "platform/Resources.h"
#include "plot3d/Plot3Commands.h"
#include "plot3d/TPlotSWin.h"

namespace {
constexpr int kStrDependentName = 272;  // "animlink.kv2"
constexpr char kDependentExtension[] = ".kv3";
}  // namespace

KV_DEFINE_COMMANDS(TPlot3Win) = {
    {cm3::kDependentWindow, &TPlot3Win::CmDependentWindow},
};

TPlot3Win::TPlot3Win(platform::Window* parent, const std::string& documentPath) : TPlotRWin(parent, documentPath) {}

TPlot3Win::~TPlot3Win() = default;

void TPlot3Win::SetupWindow() {
  TPlotRWin::SetupWindow();
  // A document brings its own settings; without one the stored ones hold.
  OpenHandedOverDocument();
}

void TPlot3Win::Destroy() {
  StoreIniDefaults();
  // The dependent window goes with its owner.
  if (TPlotSWin* dependent = dependent_.Get(); dependent != nullptr && !dependent->IsDestroyed())
    dependent->DestroyWindow();
  // With the reference emptied, DependentWindow returns null for whatever still runs during the
  // base's Destroy.
  dependent_ = {};
  TPlotRWin::Destroy();
}

// A destroyed window counts as absent, so the next command makes a new one; a hidden or minimized
// one is still returned.
TPlotSWin* TPlot3Win::DependentWindow() const {
  TPlotSWin* w = dependent_.Get();
  return w != nullptr && !w->IsDestroyed() ? w : nullptr;
}

void TPlot3Win::CmDependentWindow() {
  if (TPlotSWin* shown = DependentWindow()) {
    if (shown->Hidden()) {
      shown->SetHidden(false);
      shown->Show();
    }
    if (shown->IsMinimized()) shown->Restore();
    shown->Raise();
    return;
  }
  // The name keeps the 2D dependent window's, with the 3D extension after it.
  const std::string name = platform::LoadString(kStrDependentName) + kDependentExtension;
  auto* dependent = new TPlotSWin(this, name);
  dependent_ = dependent;
  dependent->Document().SetOpenLast(false);
  dependent->SetHasNotebook(true);
  dependent->Settings().SetReadsAtSetup(Settings().ReadsAtSetup());  // off in "Valores predeterminados" mode
  dependent->Settings().SetWritesAtClose(Settings().WritesAtClose());
  dependent->Document().SetInitialPath({});
  dependent->Document().SetVersion(Document().Version());
  dependent->Create();
  // The copy follows Create, so it replaces any values that setup left in the new window's table.
  dependent->Interp().vars = Interp().vars;
  dependent->Show();
}

void TPlot3Win::RedrawTraces(int letter) {
  TPlotRWin::RedrawTraces(letter);
  TPlotSWin* dependent = DependentWindow();
  // This window has already redrawn by now; the range test only guards the array index below, so
  // slot 2 ('B') passes and -1 stops here.
  if (dependent == nullptr || letter < 0 || letter >= VarSlotCount) return;
  if (dependent->IsMinimized()) dependent->Restore();
  dependent->Interp().vars.entries[static_cast<std::size_t>(letter)] =
      Interp().vars.entries[static_cast<std::size_t>(letter)];
  dependent->RedrawTraces(letter);
}
