#include "platform/Application.h"

#include <QApplication>
#include <QScreen>

#include <exception>
#include <map>

#include "platform/Window.h"

namespace platform {

namespace {

Application* g_instance = nullptr;

// Screen size when Qt has no screen at all.
constexpr int kFallbackScreenWidth = 1024;
constexpr int kFallbackScreenHeight = 768;

std::map<std::string, Application::Maker>& Makers() {
  static std::map<std::string, Application::Maker> makers;
  return makers;
}

}  // namespace

Application::Application(int& argc, char** argv) {
  if (!QApplication::instance()) ownedApp_ = std::make_unique<QApplication>(argc, argv);
  // The loop ends with the main window, not with the last visible window:
  // hidden service windows and closing order must not end it early.
  QApplication::setQuitOnLastWindowClosed(false);
  g_instance = this;
}

Application::~Application() {
  if (g_instance == this) g_instance = nullptr;
}

Application* Application::Instance() { return g_instance; }

int Application::Run() { return QApplication::exec(); }

void Application::Quit(int exitCode) { QCoreApplication::exit(exitCode); }

void Application::SetMainWindow(Window* window) { mainWindow_ = window; }

void Application::WindowDestroyed(Window* window) {
  if (g_instance && g_instance->mainWindow_ == window) {
    g_instance->mainWindow_ = nullptr;
    Quit(0);
  }
}

Window* Application::ActiveWindow() {
  QWidget* active = QApplication::activeWindow();
  return active ? Window::FromWidget(active) : nullptr;
}

void Application::UpdateActiveWindowCommands() {
  Window* w = ActiveWindow();
  if (w && !w->IsDestroyed() && !Window::AnyBusy()) w->UpdateCommandStates();
}

int Application::ScreenWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : kFallbackScreenWidth;
}

int Application::ScreenHeight() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : kFallbackScreenHeight;
}

void Application::RegisterMaker(const std::string& kind, Maker maker) { Makers()[kind] = std::move(maker); }

bool Application::HasMaker(const std::string& kind) { return Makers().count(kind) != 0; }

Window* Application::Make(const std::string& kind, Window* parent, const std::string& title) {
  auto it = Makers().find(kind);
  if (it == Makers().end() || !it->second) return nullptr;
  try {
    return it->second(parent, title);
  } catch (const std::exception& e) {
    qWarning("Kurvato: window of kind \"%s\" not made: %s", kind.c_str(), e.what());
    return nullptr;
  }
}

}  // namespace platform
