/*
 * Runs the launcher window, which opens plot, planet, guess and mapping windows from menu
 * commands, dropped files, the command line and lines handed over by later starts. Paths go
 * through OpenByExtension to a New function, which makes the window by kind, and Launch then sets
 * its choices before creating and showing it. Settings are read at setup and written at Destroy.
 * The two hooks are shared by the whole process and must be set before a window is opened to take
 * effect on it. A hidden service window supplies help and the about box.
 */
#include "shell/TPlotFrame.h"

#include <filesystem>
#include <utility>

#include "math/Random.h"
#include "platform/Application.h"
#include "platform/Resources.h"
#include "platform/SettingsDir.h"

namespace {

constexpr int kStrUntitled = 29;   // "sinnombre"
constexpr int kStrDomain = 156;    // "dominio"
constexpr int kStrRange = 157;     // "rango"
constexpr int kStrGuess = 205;     // "adivinar mi ecuación"
constexpr int kStrIconName = 999;  // "PLOTICON"
constexpr char kMenuName[] = "PLOTMENU";
constexpr char kHelpName[] = "PROGHELP";
constexpr char kServiceTitle[] = "name.ext";

// First placement, before "kv.ini" is read.
constexpr int kStartX = 100;
// A random draw is taken modulo the spread and added to the start: a draw of 450 leaves 50, so x
// becomes 150.
constexpr int kStartSpreadX = 200;
constexpr int kStartY = 20;
constexpr int kStartSpreadY = 40;
constexpr int kStartWidth = 200;
constexpr int kStartHeight = 120;
// A rejected placement: the smallest frame near the top-left corner.
constexpr int kFallbackSpread = 30;

// An extension is a dot and three characters.
constexpr std::size_t kExtensionLength = 3;
// A handed-over line shorter than this names nothing.
constexpr std::size_t kMinHandedOverLength = 2;

// The hook lives in a function-local static, so it is constructed on first use and does not depend
// on the initialisation order of other files.
TPlotFrame::ChoicesHook& ChoicesHookSlot() {
  static TPlotFrame::ChoicesHook hook;
  return hook;
}

TPlotFrame::MappingHook& MappingHookSlot() {
  static TPlotFrame::MappingHook hook;
  return hook;
}

// Only a to z change, whatever the locale; all other bytes pass through, so UTF-8 text stays
// intact.
std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The upper-cased extension of the path's last component when it is a dot
// and exactly three characters; "" otherwise.
std::string ThreeLetterExtension(const std::string& path) {
  // Taking the last component first keeps a dot in a directory name from being read as an
  // extension.
  const std::string name = std::filesystem::path(path).filename().string();
  const std::size_t dot = name.rfind('.');
  // The dot is counted too: "a.kv2" has 5 - 1 = 4 characters from the dot and passes, while
  // "a.jpeg" has 5 and yields nothing.
  if (dot == std::string::npos || name.size() - dot != kExtensionLength + 1) return {};
  return UpperAscii(name.substr(dot + 1));
}

}  // namespace

KV_DEFINE_COMMANDS(TPlotFrame) = {
    {kCmNew2D, &TPlotFrame::CmNew2D},       {kCmNew3D, &TPlotFrame::CmNew3D},
    {kCmGuess, &TPlotFrame::CmGuess},       {kCmMappingXY, &TPlotFrame::CmMappingXY},
    {kCmMappingZ, &TPlotFrame::CmMappingZ}, {kCmPlanets, &TPlotFrame::CmPlanets},
    {kCmOpenLast, &TPlotFrame::CmOpenLast}, {kCmDefaults, &TPlotFrame::CmDefaults},
    {kCmHelp, &TPlotFrame::CmHelp},         {kCmAbout, &TPlotFrame::CmAbout},
};

void TPlotFrame::SetChoicesHook(ChoicesHook hook) { ChoicesHookSlot() = std::move(hook); }
void TPlotFrame::SetMappingHook(MappingHook hook) { MappingHookSlot() = std::move(hook); }

TPlotFrame::TPlotFrame(const std::string& title) : platform::FrameWindow(nullptr, title) {
  SetBackgroundColor(kBackground);
  AssignMenu(kMenuName);
  LoadAccelerators(kMenuName);
  // y is drawn before x.
  placement_.y = kStartY + NextRandom() % kStartSpreadY;
  placement_.x = kStartX + NextRandom() % kStartSpreadX;
  placement_.width = kStartWidth;
  placement_.height = kStartHeight;
  placement_.zoomed = 0;
  winDir_ = platform::SettingsDir();
  // The directory always ends in a slash so a file name can be appended directly.
  if (winDir_.empty() || winDir_.back() != '/') winDir_ += '/';
}

TPlotFrame::~TPlotFrame() = default;

// The order matters: the settings are read, then the placement is checked against the screen, and
// only then applied; the menu checks follow the flags just read.
void TPlotFrame::SetupWindow() {
  platform::FrameWindow::SetupWindow();
  ListenForSecondStarts();
  SetIcon(platform::LoadString(kStrIconName));
  maximizePending_ = false;
  ReadIni();
  CheckPlacement();
  platform::WindowPlacement restored = placement_.ToPlatform();
  restored.zoomed = false;  // maximised at the first paint
  SetPlacement(restored);
  UpdateMenuChecks();
  DragAcceptFiles(true);
  // No settings file: an empty name reads and writes none.
  serviceWin_ = new TQUIWin(this, kServiceTitle);
  serviceWin_->Settings().SetFileName({});
  serviceWin_->Document().SetVersion(kFormatVersion);
  serviceWin_->Create();
  // The window exists only to serve CmHelp and CmAbout, so it is created but kept out of sight.
  serviceWin_->Hide();
}

void TPlotFrame::ListenForSecondStarts() {
  platform::Application* app = platform::Application::Instance();
  if (app == nullptr) return;
  // The window may be gone when a line arrives late.
  app->ListenForHandOver([self = platform::WindowRef<TPlotFrame>(this)](const std::string& line) {
    if (self && !self->IsDestroyed()) self->EvOpenRequest(line);
  });
}

void TPlotFrame::ReadIni() {
  const std::optional<LauncherSettings> read = LoadLauncherSettings(IniPath());
  // Without readable settings the values from the constructor stay in force.
  if (!read) return;
  placement_ = read->placement;
  openLast_ = read->openLast != 0;
  defaults_ = read->defaults != 0;
  // Noted before CheckPlacement runs, because a rejected placement clears zoomed and the wish to
  // maximise would be lost.
  maximizePending_ = placement_.zoomed != 0;
}

void TPlotFrame::CheckPlacement() {
  if (PlacementFits(placement_, platform::Application::ScreenWidth(), platform::Application::ScreenHeight())) {
    return;
  }
  // y is drawn before x; MaximizePending() keeps what the file said.
  placement_.y = NextRandom() % kFallbackSpread;
  placement_.x = NextRandom() % kFallbackSpread;
  // The size falls back to the minimum, and the small random offset keeps the frame close to the
  // corner.
  placement_.width = WinPlacementRec::kMinWidth;
  placement_.height = WinPlacementRec::kMinHeight;
  placement_.zoomed = 0;
}

void TPlotFrame::Paint(platform::Dc& /*dc*/) {
  if (maximizePending_) {
    // Cleared before Maximize, so a paint caused by maximising does not ask for it again.
    maximizePending_ = false;
    Maximize();
  }
  // The command line opens once, after the launcher has been placed.
  const std::string line = std::exchange(cmdLineBuf_, std::string());
  // The exchange has already emptied the buffer, so a repaint while the file is opening finds
  // nothing left to open.
  if (!line.empty()) OpenByExtension(line);
}

void TPlotFrame::Destroy() {
  // The placement is taken from the live window, so this has to come before the base destroys it.
  // Listening stops before that too, so that no further lines are awaited for a closing launcher.
  WriteIni();
  if (platform::Application* app = platform::Application::Instance()) app->StopListening();
  platform::FrameWindow::Destroy();
}

void TPlotFrame::WriteIni() {
  LauncherSettings settings;
  settings.placement = WinPlacementRec::FromPlatform(GetPlacement());
  settings.openLast = openLast_ ? 1 : 0;
  settings.defaults = defaults_ ? 1 : 0;
  SaveLauncherSettings(IniPath(), settings);  // a failure is silent
}

void TPlotFrame::UpdateMenuChecks() {
  CheckMenuItem(kCmDefaults, defaults_);
  CheckMenuItem(kCmOpenLast, openLast_);
}

// ---------------------------------------------------------------- opening

void TPlotFrame::EvOpenRequest(const std::string& line) {
  // The launcher comes forward even when the line names no file, so a plain second start just
  // shows the running one.
  if (IsMinimized()) Restore();
  Raise();
  if (line.size() < kMinHandedOverLength) return;
  OpenByExtension(line);
}

void TPlotFrame::FilesDropped(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) OpenByExtension(path);
}

void TPlotFrame::OpenByExtension(const std::string& path) {
  const std::string extension = ThreeLetterExtension(path);
  // Paths without a three-character extension are dropped before the launcher is activated.
  if (extension.empty()) return;
  Activate();
  // The extension is already upper-cased, so "a.kv2" and "A.KV2" open alike. An unknown one opens
  // nothing.
  if (extension == "KV2") {
    New2D(path);
  } else if (extension == "KV3") {
    New3D(path);
  } else if (extension == "MA2") {
    NewMapping(path, false);
  } else if (extension == "MAZ") {
    NewMapping(path, true);
  }
}

LaunchChoices TPlotFrame::DocumentChoices(const std::string& path) const {
  LaunchChoices choices;
  choices.notebook = true;
  choices.openLast = openLast_;
  // Saved settings are read exactly when the defaults are not asked for.
  choices.readSettings = !defaults_;
  choices.defaults = defaults_;
  choices.initialPath = path;
  choices.version = kFormatVersion;
  return choices;
}

// Sets the choices on whichever known types the window has; one that matches neither cast gets
// them only through the hook. Everything is set before Create, so it is in place when the window
// sets itself up.
void TPlotFrame::Launch(platform::Window& window, const LaunchChoices& choices) {
  if (auto* doc = dynamic_cast<TFileMsgWin*>(&window)) {
    doc->Document().SetOpenLast(choices.openLast);
    doc->Document().SetInitialPath(choices.initialPath);
    doc->Document().SetVersion(choices.version);
  }
  if (auto* plot = dynamic_cast<TQUIWin*>(&window)) {
    plot->SetHasNotebook(choices.notebook);
    plot->Settings().SetReadsAtSetup(choices.readSettings);
  }
  // The hook runs after the setters and can still override them.
  if (ChoicesHookSlot()) ChoicesHookSlot()(window, choices);
  window.Create();
  window.Show();
  // The window asked for comes up in front, over the launcher that opened it.
  window.Activate();
}

platform::Window* TPlotFrame::NewNumbered(const char* kind, std::uint16_t& counter, const char* extension,
                                          const std::string& path) {
  // The number is one above the counter: with a counter of 0 the first 2D plot is
  // "sinnombre1.kv2".
  const std::string title = platform::LoadString(kStrUntitled) + std::to_string(counter + 1) + extension;
  platform::Window* window = platform::Application::Make(kind, this, title);
  if (window == nullptr) return nullptr;
  // Counted only once the window was made, so a failed attempt does not use up a number.
  ++counter;
  Launch(*window, DocumentChoices(path));
  return window;
}

platform::Window* TPlotFrame::New2D(const std::string& path) {
  return NewNumbered(kKindPlot2D, count2D_, ".kv2", path);
}
platform::Window* TPlotFrame::New3D(const std::string& path) {
  return NewNumbered(kKindPlot3D, count3D_, ".kv3", path);
}
platform::Window* TPlotFrame::NewPlanets(const std::string& path) {
  return NewNumbered(kKindPlanets, countPlanets_, ".kv2", path);
}

platform::Window* TPlotFrame::NewGuess() {
  platform::Window* window = platform::Application::Make(kKindGuess, this, platform::LoadString(kStrGuess));
  if (window == nullptr) return nullptr;
  // Starts from the ordinary choices with no path, then drops the notebook and the opening of the
  // last file.
  LaunchChoices choices = DocumentChoices({});
  choices.notebook = false;
  choices.openLast = false;
  Launch(*window, choices);
  return window;
}

// Makes a linked pair, domain and range, and returns the domain window, or null if either cannot
// be made.
platform::Window* TPlotFrame::NewMapping(const std::string& path, bool zPlane) {
  const std::string title =
      platform::LoadString(kStrDomain) + std::to_string(countMapping_ + 1) + (zPlane ? ".maz" : ".ma2");
  platform::Window* domain = platform::Application::Make(kKindDomain, this, title);
  if (domain == nullptr) return nullptr;
  ++countMapping_;
  // Both windows are made before either is launched, so a failure here leaves nothing on screen.
  platform::Window* range = platform::Application::Make(kKindRange, this, platform::LoadString(kStrRange));
  if (range == nullptr) {
    delete domain;  // made but never created: nothing else refers to it
    return nullptr;
  }
  // The hook gets the pair while neither window has been created yet, so it can connect them
  // before setup runs.
  if (MappingHookSlot()) MappingHookSlot()(*domain, *range, zPlane);
  Launch(*domain, DocumentChoices(path));
  LaunchChoices rangeChoices;
  rangeChoices.openLast = false;
  rangeChoices.readSettings = false;  // the range window never reads its settings
  rangeChoices.version = kFormatVersion;
  // Launched second, the range window is also the last one activated.
  Launch(*range, rangeChoices);
  return domain;
}

// ---------------------------------------------------------------- commands

void TPlotFrame::CmNew2D() { New2D({}); }
void TPlotFrame::CmNew3D() { New3D({}); }
void TPlotFrame::CmGuess() { NewGuess(); }
void TPlotFrame::CmMappingXY() { NewMapping({}, false); }
void TPlotFrame::CmMappingZ() { NewMapping({}, true); }
void TPlotFrame::CmPlanets() { NewPlanets({}); }

void TPlotFrame::CmOpenLast() {
  openLast_ = !openLast_;
  // The two options exclude each other: toggling one clears the other, and both menu marks are
  // refreshed. The new state reaches the settings file only in WriteIni.
  defaults_ = false;
  UpdateMenuChecks();
}

void TPlotFrame::CmDefaults() {
  defaults_ = !defaults_;
  openLast_ = false;
  UpdateMenuChecks();
}

void TPlotFrame::CmHelp() {
  // The service window is made in SetupWindow, so the command does nothing until then.
  if (serviceWin_ != nullptr) serviceWin_->ShowHelpResource(kHelpName, {});
}

void TPlotFrame::CmAbout() {
  if (serviceWin_ != nullptr) serviceWin_->AboutBox();
}
