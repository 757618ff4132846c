// The program's application object: the Qt application, the message loop,
// the main window, idle-time command enabling, screen metrics, and the table
// of window makers through which a lower layer opens windows of a higher one.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QApplication;

namespace platform {

class Window;

class Application {
 public:
  // Builds the Qt application unless one exists already (tests make their own).
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The one Application, or null.
  static Application* Instance();

  // The message loop; returns the exit code. It ends when the main window is
  // destroyed (or Quit is called).
  int Run();
  static void Quit(int exitCode = 0);

  // The main window: its destruction ends the loop. Not owned.
  void SetMainWindow(Window* window);
  Window* MainWindow() const { return mainWindow_; }

  // Runs the enablers of the active window into its menu (idle-time enabling;
  // windows also do this after each command and before a menu opens).
  static void UpdateActiveWindowCommands();
  static Window* ActiveWindow();

  // Screen size in pixels (the primary screen's full size).
  static int ScreenWidth();
  static int ScreenHeight();

  // Window makers: app/ registers one per window kind at start-up; a lower
  // layer asks for a window by kind. Make returns null for an unknown kind or
  // when the maker fails.
  using Maker = std::function<Window*(Window* parent, const std::string& title)>;
  static void RegisterMaker(const std::string& kind, Maker maker);
  static bool HasMaker(const std::string& kind);
  static Window* Make(const std::string& kind, Window* parent, const std::string& title);

  // Called by a window as it is destroyed.
  static void WindowDestroyed(Window* window);

 private:
  std::unique_ptr<QApplication> ownedApp_;
  Window* mainWindow_ = nullptr;
};

}  // namespace platform
