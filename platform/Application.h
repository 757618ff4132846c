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
  // Also sets the process up: SIGXFSZ is ignored, so that a write past the
  // file-size limit fails instead of killing the program.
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

  // ---- single instance
  // The running instance listens on a per-user local socket (in the user's
  // runtime directory, else the settings directory, both private to the
  // user). A second start hands its joined command line over and ends.
  // Lines are Windows-1252 bytes; at most kMaxHandOverBytes are carried.
  static constexpr int kMaxHandOverBytes = 255;
  static constexpr int kHandOverTimeoutMs = 5000;
  using HandOverHandler = std::function<void(const std::string& line)>;
  // Sends the line to a running instance and waits until its handler has
  // run; false when no instance answers.
  static bool HandOverToRunningInstance(const std::string& line, int timeoutMs = kHandOverTimeoutMs);
  // Starts listening; `handler` runs for each line handed over (once no
  // window handler is running). False when the socket cannot be set up.
  bool ListenForHandOver(HandOverHandler handler);
  void StopListening();
  // The socket's path (tests point XDG_RUNTIME_DIR elsewhere).
  static std::string HandOverSocketPath();

  // ---- metrics of the frame decorations, for default placements
  static int CaptionHeight();
  static int MenuBarHeight();

 private:
  class HandOverServer;
  std::unique_ptr<QApplication> ownedApp_;
  std::unique_ptr<HandOverServer> server_;
  Window* mainWindow_ = nullptr;
};

}  // namespace platform
