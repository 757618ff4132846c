#include "app/WindowMakers.h"

#include <string>

#include "platform/Application.h"
#include "plot2d/TDom2Win.h"
#include "plot2d/TPlot2Win.h"
#include "plot2d/TPlotGWin.h"
#include "plot2d/TPlotXWin.h"
#include "plot2d/TRan2Win.h"
#include "shell/TPlotFrame.h"
#include "tools/TPlot111Win.h"

namespace {

// Until its concrete plot window exists, each other kind opens as a plot window of
// the document level with its title, kind id, settings file and file type:
// it shows the axes and grid of its view (on the screen and on paper),
// answers the view keys, reads the numbers of its dialogs with its
// interpreter, and saves and opens its documents.
struct StandInKind {
  std::int32_t kindId;  // 0 where the kind has not fixed its own yet
  const char* settingsFile;
  const char* filter;
  const char* extension;
};

constexpr char kFilter2D[] = "Archivos 2-dim (*.KV2)|*.kv2";
constexpr char kFilter3D[] = "Archivos 3-dim (*.KV3)|*.kv3";

constexpr StandInKind kStandIn3D{961, "kv3.ini", kFilter3D, "kv3"};

class StandInPlotWin : public TPlot111Win {
 public:
  StandInPlotWin(platform::Window* parent, const std::string& title, const StandInKind& kind)
      : TPlot111Win(parent, title) {
    AxesShown = true;
    ScaleBits = 3;  // numbers on both axes
    ParentWin = parent;
    KindId = kind.kindId;
    SettingsFileName = kind.settingsFile;
    FileData.filter = kind.filter;
    FileData.defaultExtension = kind.extension;
  }

  // The picture the plot core's paint cycle, printing and the exports draw.
  std::uint16_t DrawAll(platform::Dc& dc) override {
    PaintGridAndAxes(dc);
    return 0;
  }

 protected:
  void SetupWindow() override {
    TPlot111Win::SetupWindow();
    UpdateMenuChecks(false);
    if (InitialPath.empty()) return;
    const std::uint16_t code = OpenInitialDocument();
    if (code == 0) return;
    FileName = InitialPath;
    SetCaption(false);
    MessageById(code);
  }
};

platform::Application::Maker StandIn(const StandInKind& kind) {
  return [kind](platform::Window* parent, const std::string& title) -> platform::Window* {
    return new StandInPlotWin(parent, title, kind);
  };
}

}  // namespace

void RegisterWindowMakers() {
  using platform::Application;
  Application::RegisterMaker(kKindPlot2D, [](platform::Window* parent, const std::string& title) -> platform::Window* {
    return new TPlot2Win(parent, title);
  });
  Application::RegisterMaker(kKindPlot3D, StandIn(kStandIn3D));
  Application::RegisterMaker(kKindPlanets, [](platform::Window* parent, const std::string& title) -> platform::Window* {
    return new TPlotXWin(parent, title);
  });
  Application::RegisterMaker(kKindGuess, [](platform::Window* parent, const std::string& title) -> platform::Window* {
    return new TPlotGWin(parent, title);
  });
  Application::RegisterMaker(kKindDomain, [](platform::Window* parent, const std::string& title) -> platform::Window* {
    return new TDom2Win(parent, title);
  });
  Application::RegisterMaker(kKindRange, [](platform::Window* parent, const std::string& title) -> platform::Window* {
    return new TRan2Win(parent, title);
  });
  TPlotFrame::SetMappingHook([](platform::Window& domainWindow, platform::Window& rangeWindow, bool zPlane) {
    auto* domain = dynamic_cast<TDom2Win*>(&domainWindow);
    auto* range = dynamic_cast<TRan2Win*>(&rangeWindow);
    if (domain == nullptr || range == nullptr) return;
    PairMappingWindows(*domain, *range, zPlane);
  });
}
