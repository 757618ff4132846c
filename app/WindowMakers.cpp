#include "app/WindowMakers.h"

#include <string>

#include "platform/Application.h"
#include "shell/TFileMsgWin.h"
#include "shell/TPlotFrame.h"

namespace {

// Kind ids of the documents and settings files; 0 where the window kind has
// not fixed its own yet.
constexpr std::int32_t kId2D = 841;
constexpr std::int32_t kIdPlanets = 842;
constexpr std::int32_t kId3D = 961;
constexpr std::int32_t kIdPending = 0;

// Until the plot windows exist, each kind opens as a document window of its
// title and file type that shows which document it was asked to open.
class StandInPlotWin : public TFileMsgWin {
 public:
  StandInPlotWin(platform::Window* parent, const std::string& title, std::int32_t kind, const std::string& filter,
                 const std::string& extension)
      : TFileMsgWin(parent, title), Kind(kind) {
    ParentWin = parent;
    FileData.filter = filter;
    FileData.defaultExtension = extension;
  }

  bool IsModified() override { return false; }

  const std::int32_t Kind;

 protected:
  void SetupWindow() override {
    TFileMsgWin::SetupWindow();
    SetPlacement(Placement.ToPlatform());
    if (!InitialPath.empty()) {
      FileName = InitialPath;
      SetCaption(false);
    }
  }
};

platform::Application::Maker StandIn(std::int32_t kind, const char* filter, const char* extension) {
  return [=](platform::Window* parent, const std::string& title) -> platform::Window* {
    return new StandInPlotWin(parent, title, kind, filter, extension);
  };
}

constexpr char kFilter2D[] = "Archivos 2-dim (*.KV2)|*.kv2";
constexpr char kFilter3D[] = "Archivos 3-dim (*.KV3)|*.kv3";
constexpr char kFilterMapping[] = "Archivos Mapping (*.MA2;*.MAZ)|*.ma2;*.maz";

}  // namespace

void RegisterWindowMakers() {
  using platform::Application;
  Application::RegisterMaker(kKindPlot2D, StandIn(kId2D, kFilter2D, "kv2"));
  Application::RegisterMaker(kKindPlot3D, StandIn(kId3D, kFilter3D, "kv3"));
  Application::RegisterMaker(kKindPlanets, StandIn(kIdPlanets, kFilter2D, "kv2"));
  Application::RegisterMaker(kKindGuess, StandIn(kIdPending, kFilter2D, "kv2"));
  Application::RegisterMaker(kKindDomain, StandIn(kIdPending, kFilterMapping, "ma2"));
  Application::RegisterMaker(kKindRange, StandIn(kIdPending, kFilterMapping, "ma2"));
}
