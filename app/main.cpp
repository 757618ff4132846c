// Kurvato's entry: the application object and the launcher frame with its
// menu "PLOTMENU" and keys. The launcher's own commands come with the shell;
// until then they say that they are not available.
#include "platform/Application.h"
#include "platform/FrameWindow.h"
#include "platform/MessageBox.h"

namespace {

constexpr int kBackgroundRed = 64;
constexpr int kBackgroundGreen = 128;
constexpr int kBackgroundBlue = 128;
constexpr platform::WindowPlacement kLauncherPlacement{100, 20, 200, 120, false};

class Launcher : public platform::FrameWindow {
  KV_DECLARE_COMMANDS(Launcher, platform::FrameWindow);

 public:
  Launcher() : FrameWindow(nullptr, "Kurvato") {
    SetBackgroundColor(platform::Rgb(kBackgroundRed, kBackgroundGreen, kBackgroundBlue));
    AssignMenu("PLOTMENU");
    LoadAccelerators("PLOTMENU");
    SetIcon("PLOTICON");
    SetPlacement(kLauncherPlacement);
  }

 private:
  // Launcher commands whose windows and dialogs are not built yet.
  void CmPending(int id) { platform::ShowMessage(Widget(), "Kurvato", "no disponible"); }
};

KV_DEFINE_COMMANDS(Launcher) = {
    {platform::CommandRange{402, 409}, &Launcher::CmPending},
    {platform::CommandRange{48, 49}, &Launcher::CmPending},
    {platform::CommandRange{354, 355}, &Launcher::CmPending},
};

}  // namespace

int main(int argc, char** argv) {
  platform::Application app(argc, argv);
  auto* launcher = new Launcher();
  app.SetMainWindow(launcher);
  launcher->Show();
  const int exitCode = app.Run();
  // The loop ends as the launcher is destroyed, before its deferred delete.
  if (platform::Window::IsLive(launcher)) delete launcher;
  return exitCode;
}
