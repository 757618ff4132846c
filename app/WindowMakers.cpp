#include "app/WindowMakers.h"

#include <string>

#include "platform/Application.h"
#include "shell/TPlotFrame.h"
#include "canvas/TGridWin.h"
#include "plot/TPlot0Win.h"

namespace {

// Until the plot windows exist, each kind opens as a world window with its
// title, kind id, settings file and file type: it shows the axes and grid of
// its view, answers the view keys, and names the document it was asked to open.
struct StandInKind {
  std::int32_t kindId;  // 0 where the kind has not fixed its own yet
  const char* settingsFile;
  const char* filter;
  const char* extension;
};

constexpr char kFilter2D[] = "Archivos 2-dim (*.KV2)|*.kv2";
constexpr char kFilter3D[] = "Archivos 3-dim (*.KV3)|*.kv3";
constexpr char kFilterMapping[] = "Archivos Mapping (*.MA2;*.MAZ)|*.ma2;*.maz";

constexpr StandInKind kStandIn2D{841, "kv2.ini", kFilter2D, "kv2"};
constexpr StandInKind kStandInPlanets{842, "kv2.ini", kFilter2D, "kv2"};
constexpr StandInKind kStandIn3D{961, "kv3.ini", kFilter3D, "kv3"};
constexpr StandInKind kStandInGuess{0, "guess.ini", kFilter2D, "kv2"};
constexpr StandInKind kStandInDomain{0, "dom2.ini", kFilterMapping, "ma2"};
constexpr StandInKind kStandInRange{0, "ran2.ini", kFilterMapping, "ma2"};

class StandInPlotWin : public TGridWin {
 public:
  StandInPlotWin(platform::Window* parent, const std::string& title, const StandInKind& kind)
      : TGridWin(parent, title) {
    AxesShown = true;
    ScaleBits = 3;  // numbers on both axes
    ParentWin = parent;
    KindId = kind.kindId;
    SettingsFileName = kind.settingsFile;
    FileData.filter = kind.filter;
    FileData.defaultExtension = kind.extension;
  }

  // Nothing of a document is kept yet.
  bool IsModified() override { return false; }

  void Paint(platform::Dc& dc) override {
    SetupView();
    PaintBackground(dc);
    PaintGridAndAxes(dc);
  }

  // The exports write what the window shows.
  void PaintPicTeX() override { Export(ExportWriter::Format::PicTeX); }
  void PaintEps() override { Export(ExportWriter::Format::Eps); }
  void PaintSvg() override { Export(ExportWriter::Format::Svg); }

 protected:
  void Export(ExportWriter::Format format) {
    EpsCreator = kExportCreator;
    PictureTitle = kExportCreator;
    RunExport(format, [this](platform::Dc& dc) {
      PaintPicture(dc);
      PaintGridAndAxes(dc);
    });
  }

  void SetupWindow() override {
    TGridWin::SetupWindow();
    UpdateMenuChecks(false);
    if (!InitialPath.empty()) {
      FileName = InitialPath;
      SetCaption(false);
    }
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
  Application::RegisterMaker(kKindPlot2D, StandIn(kStandIn2D));
  Application::RegisterMaker(kKindPlot3D, StandIn(kStandIn3D));
  Application::RegisterMaker(kKindPlanets, StandIn(kStandInPlanets));
  Application::RegisterMaker(kKindGuess, StandIn(kStandInGuess));
  Application::RegisterMaker(kKindDomain, StandIn(kStandInDomain));
  Application::RegisterMaker(kKindRange, StandIn(kStandInRange));
}
