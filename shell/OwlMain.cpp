#include "shell/OwlMain.h"

#include <string>

#include "math/Random.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "shell/JoinArgs.h"
#include "shell/TPlot.h"
#include "shell/TPlotFrame.h"

namespace {

constexpr int kStrCannotOpen = 411;  // "no se puede abrir el archivo"
constexpr char kCaption[] = "Kurvato";

}  // namespace

int OwlMain(int argc, char** argv) {
  const std::string line = JoinArgs(argc, argv);
  TPlot app(argc, argv);
  // A line too long for the hand-over would arrive cut, naming another file:
  // the running instance is only raised, and this start says why.
  const bool fits = line.size() <= static_cast<std::size_t>(platform::Application::kMaxHandOverBytes);
  if (platform::Application::HandOverToRunningInstance(fits ? line : std::string())) {
    if (!fits)
      platform::ShowMessage(nullptr, kCaption,
                            platform::LoadString(kStrCannotOpen) + ": " + platform::Utf8ToCp1252(line));
    return 0;
  }
  SeedRandom(static_cast<std::uint32_t>(platform::Clock::Now().toSecsSinceEpoch()));
  app.InitMainWindow();
  app.Frame()->SetCommandLine(line);
  app.Frame()->Show();
  return app.Run();
}
