#include "plot2d/TPlotEWin.h"

#include "platform/FileDialog.h"
#include "platform/Resources.h"
#include "plot2d/TPlotDWin.h"

namespace {
constexpr int kStrDependentName = 272;  // "animlink.kv2"
constexpr char kDependentExtension[] = "kv2";
}  // namespace

KV_DEFINE_COMMANDS(TPlotEWin) = {
    {kCmDependentWindow, &TPlotEWin::CmDependentWindow},
};

TPlotEWin::TPlotEWin(platform::Window* parent, const std::string& documentPath) : TPlotCWin(parent, documentPath) {}

TPlotEWin::~TPlotEWin() = default;

void TPlotEWin::CmDependentWindow() {
  if (dependent_ != nullptr) {
    // An open dependent window is only brought back from the task bar.
    if (dependent_->IsMinimized()) dependent_->Restore();
    return;
  }
  // One extension, added only when the name has none.
  const std::string name = platform::WithDefaultExtension(platform::LoadString(kStrDependentName), kDependentExtension);
  auto* dependent = new TPlotDWin(this, name, &dependent_);
  dependent_ = dependent;
  dependent->Document().SetOpenLast(false);
  dependent->SetHasNotebook(true);
  dependent->Settings().SetReadsAtSetup(!DefaultValues());  // "&Valores predeterminados" of this window
  dependent->Settings().SetWritesAtClose(Settings().WritesAtClose());
  dependent->Document().SetInitialPath({});
  dependent->Create();
  dependent->Interp().vars = Interp().vars;
  dependent->Document().SetVersion(Document().Version());
  dependent->Show();
}

void TPlotEWin::RedrawTraces(int letter) {
  TPlotCWin::RedrawTraces(letter);
  if (dependent_ == nullptr || letter < 0 || letter >= VarSlotCount) return;
  if (dependent_->IsMinimized()) dependent_->Restore();
  dependent_->Interp().vars.entries[static_cast<std::size_t>(letter)] =
      Interp().vars.entries[static_cast<std::size_t>(letter)];
  dependent_->RedrawTraces(letter);
}

void TPlotEWin::Destroy() {
  // The dependent window goes first, while this window can still take its
  // farewell; it must never write into an owner that is gone.
  if (TPlotDWin* dependent = dependent_) {
    dependent_ = nullptr;
    dependent->ForgetOwner();
    if (!dependent->IsDestroyed()) dependent->DestroyWindow();
  }
  TPlotCWin::Destroy();
}
