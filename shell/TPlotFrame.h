// The launcher: a small frame with the menu "PLOTMENU" that opens every kind
// of document window, keeps its placement and the two global choices
// "&Abrir último" and "&Valores predeterminados" in "kv.ini", and opens the
// documents named on the command line, dropped on it or handed over by a
// second start, each in a new window of the kind its extension names.
//
// The document windows belong to higher layers: the launcher asks
// platform::Application::Make for them by the kind names below (app/ fills
// the maker table), hands them its choices and shows them. What only a
// higher layer can set on its windows (the plot window's own defaults flag,
// the pairing of a mapping's domain and range windows) goes through the
// hooks that layer registers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/FrameWindow.h"
#include "shell/LauncherSettings.h"
#include "shell/TQUIWin.h"
#include "shell/WinPlacementRec.h"

// Launcher commands.
inline constexpr int kCmNew2D = 402;
inline constexpr int kCmNew3D = 403;
inline constexpr int kCmGuess = 404;
inline constexpr int kCmMappingXY = 405;
inline constexpr int kCmMappingZ = 407;
inline constexpr int kCmPlanets = 409;
inline constexpr int kCmOpenLast = 48;
inline constexpr int kCmDefaults = 49;
// kCmHelp (354, "A&yuda ...") is the plot windows' help command.
inline constexpr int kCmAbout = 355;

// Window kinds the launcher asks the maker table for.
inline constexpr char kKindPlot2D[] = "TPlot2Win";
inline constexpr char kKindPlot3D[] = "TPlot3Win";
inline constexpr char kKindGuess[] = "TPlotGWin";
inline constexpr char kKindPlanets[] = "TPlotXWin";
inline constexpr char kKindDomain[] = "TDom2Win";
inline constexpr char kKindRange[] = "TRan2Win";
// The dependent 3D window the 2D window's solid and surface tools open.
inline constexpr char kKindDependent3D[] = "TPlotSWin";

// What the launcher hands a window it opens, before creating it.
struct LaunchChoices {
  bool notebook = false;         // the window keeps a notebook
  bool openLast = false;         // open the last document when no path is given
  bool readSettings = true;      // read the kind's settings file
  std::optional<bool> defaults;  // the window's own defaults flag, when set
  std::string initialPath;       // the document to open (native path), or ""
  std::int32_t version = 0;      // format version
};

class TPlotFrame : public platform::FrameWindow {
  KV_DECLARE_COMMANDS(TPlotFrame, platform::FrameWindow);

 public:
  static constexpr std::int32_t kFormatVersion = 25;
  static constexpr platform::ColorRef kBackground = platform::Rgb(64, 128, 128);

  explicit TPlotFrame(const std::string& title);
  ~TPlotFrame() override;

  // ---- hooks of the higher layers (process-wide; app/ registers them)
  // Runs after the launcher applied what the shell knows of a window.
  using ChoicesHook = std::function<void(platform::Window& window, const LaunchChoices& choices)>;
  // Pairs a mapping's windows: plane modes, partner, shared inventory.
  using MappingHook = std::function<void(platform::Window& domain, platform::Window& range, bool zPlane)>;
  static void SetChoicesHook(ChoicesHook hook);
  static void SetMappingHook(MappingHook hook);

  // ---- operations
  // Opens the document in a window of the kind its extension names
  // (.kv2, .kv3, .ma2, .maz, any case); other names are ignored.
  void OpenByExtension(const std::string& path);
  // The new window, or null when it could not be made.
  platform::Window* New2D(const std::string& path);
  platform::Window* New3D(const std::string& path);
  platform::Window* NewPlanets(const std::string& path);
  // The domain window, or null.
  platform::Window* NewMapping(const std::string& path, bool zPlane);
  platform::Window* NewGuess();
  void UpdateMenuChecks();
  // A line handed over by a second start.
  void EvOpenRequest(const std::string& line);

  // The settings file's full path.
  std::string IniPath() const { return winDir_ + iniName_; }
  // The launch choices a kind's window gets from the current flags.
  LaunchChoices DocumentChoices(const std::string& path) const;

  // ---- state
  // The windows opened so far, by kind; they number the untitled documents.
  std::uint16_t Count2D() const { return count2D_; }
  std::uint16_t Count3D() const { return count3D_; }
  std::uint16_t CountMapping() const { return countMapping_; }
  std::uint16_t CountPlanets() const { return countPlanets_; }
  // The launcher's place, as read from its settings file or made up.
  const WinPlacementRec& Placement() const { return placement_; }
  // The settings file asked for a maximized launcher; it is maximized at
  // the first paint.
  bool MaximizePending() const { return maximizePending_; }
  // A hidden base plot window hosting the about box and the help text; a
  // child, so the frame owns it.
  TQUIWin* ServiceWin() const { return serviceWin_; }
  // "Abrir el último" and "Valores predeterminados"; the commands turn one
  // off when they turn the other on.
  bool OpenLast() const { return openLast_; }
  void SetOpenLast(bool on) { openLast_ = on; }
  bool Defaults() const { return defaults_; }
  void SetDefaults(bool on) { defaults_ = on; }
  // The joined command line, opened at the first paint and emptied by it.
  const std::string& CommandLine() const { return cmdLineBuf_; }
  void SetCommandLine(std::string line) { cmdLineBuf_ = std::move(line); }

 protected:
  void SetupWindow() override;
  void Paint(platform::Dc& dc) override;
  void Destroy() override;
  void FilesDropped(const std::vector<std::string>& paths) override;

  void CmNew2D();
  void CmNew3D();
  void CmGuess();
  void CmMappingXY();
  void CmMappingZ();
  void CmPlanets();
  void CmOpenLast();
  void CmDefaults();
  void CmHelp();
  void CmAbout();

 private:
  // The shared sequence of New2D, New3D and NewPlanets.
  platform::Window* NewNumbered(const char* kind, std::uint16_t& counter, const char* extension,
                                const std::string& path);
  // Hands `choices` to the window, then creates and shows it.
  void Launch(platform::Window& window, const LaunchChoices& choices);
  void ReadIni();
  void WriteIni();
  void CheckPlacement();
  void ListenForSecondStarts();

  std::uint16_t count2D_ = 0;
  std::uint16_t count3D_ = 0;
  std::uint16_t countMapping_ = 0;
  std::uint16_t countPlanets_ = 0;
  WinPlacementRec placement_;
  bool maximizePending_ = false;
  TQUIWin* serviceWin_ = nullptr;
  std::string iniName_ = kLauncherIniName;
  std::string winDir_;  // the settings directory, ending in '/'
  bool openLast_ = false;
  bool defaults_ = true;
  std::string cmdLineBuf_;
};
