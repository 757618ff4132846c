// The base of every 3D window: the 3D identity of the window (kind 961, menu
// and keys "PLOT3MENU", title, "kv3.ini", file filter, dimension 3), the copy
// of the 3D settings between the window and its settings file, and the hooks
// through which the 3D plot window reaches its child windows.
#pragma once

#include <cstdint>
#include <string>

#include "plot3d/Settings3D.h"
#include "tools/TPlot111Win.h"

class TPlotQWin : public TPlot111Win {
 public:
  static constexpr std::int32_t kKindId = 961;
  static constexpr std::int32_t kHelpId = 961;
  static constexpr char kMenuName[] = "PLOT3MENU";
  static constexpr char kSettingsFile[] = "kv3.ini";
  static constexpr char kTitle[] = "kurvato3";
  static constexpr char kExtension[] = "kv3";
  static constexpr char kHelp[] = "KV3HELP";
  static constexpr int kFilterString = 269;
  // The mouse modes a 3D window starts in; any other becomes the text mode.
  static constexpr std::uint16_t kFirstStartMode = 123;
  static constexpr std::uint16_t kLastStartMode = 125;

  // The document path becomes the file name.
  TPlotQWin(platform::Window* parent, const std::string& documentPath);
  ~TPlotQWin() override;

  // ---- the settings file
  // The 3D settings from the settings block, each checked against the range
  // of its command (a value outside it leaves the window's own); nothing
  // unless the settings file was read.
  void ApplyIniDefaults();
  // The window's 3D settings into the settings block, written on Destroy.
  void StoreIniDefaults();
  // The window's settings as the settings file holds them, and back.
  Settings3D CollectSettings3D();
  void ApplySettings3D(const Settings3D& s);
  // A mouse mode outside kFirstStartMode..kLastStartMode becomes the first.
  void ClampStartMouseMode();
  // An empty document with the stored settings, the start mouse mode and
  // the stored placement.
  void StartClean() override;

  // An empty document: the lower levels' clearing, the pictures and the user
  // functions gone, the default view, parameter E = 1.
  void ClearDocument() override;
  // Paints at once, without waiting for the event loop.
  void RedrawNow();

  // ---- hooks of the child windows (filled by the 3D plot window)
  virtual platform::Window* OpenLevelWindow() { return nullptr; }
  virtual void UpdateLevelWindow() {}
  virtual platform::Window* OpenTraceWindow() { return nullptr; }
  virtual void UpdateTraceWindow() {}
  virtual void OpenStereogram() {}
  // The parent's inventory changed under a child window that shows it.
  virtual void ParentChanged() {}

  // The stereogram dialog's settings, kept with the window's settings file.
  StereogramSettings Stereogram;
};
