/*
 * Ties window kinds to the classes that implement them, so code that opens a window needs only its
 * kind, a parent and a title. Each maker is a captureless lambda that passes parent and title to a
 * constructor and returns the new object as a platform::Window pointer. The last step installs a
 * hook in TPlotFrame that joins a domain window with a range window. main runs all this before
 * OwlMain, so the makers and the hook are in place when the program starts.
 */
#include "app/WindowMakers.h"

#include <string>

#include "platform/Application.h"
#include "plot2d/TDom2Win.h"
#include "plot2d/TPlot2Win.h"
#include "plot2d/TPlotGWin.h"
#include "plot2d/TPlotXWin.h"
#include "plot2d/TRan2Win.h"
#include "plot3d/TPlot3Win.h"
#include "plot3d/TPlotSWin.h"
#include "shell/TPlotFrame.h"

void RegisterWindowMakers() {
  using platform::Application;
  Application::RegisterMaker(kKindPlot2D, [](platform::Window* parent, const std::string& title) -> platform::Window* {
    return new TPlot2Win(parent, title);
  });
  Application::RegisterMaker(kKindPlot3D, [](platform::Window* parent, const std::string& title) -> platform::Window* {
    return new TPlot3Win(parent, title);
  });
  Application::RegisterMaker(kKindDependent3D,
                             [](platform::Window* parent, const std::string& title) -> platform::Window* {
                               return new TPlotSWin(parent, title);
                             });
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
    // The hook receives plain platform::Window references. Casting pointers yields null for a
    // window of another class, where casting references would throw.
    auto* domain = dynamic_cast<TDom2Win*>(&domainWindow);
    auto* range = dynamic_cast<TRan2Win*>(&rangeWindow);
    // Both casts must succeed before the pointers are dereferenced; otherwise the call returns
    // with nothing paired.
    if (domain == nullptr || range == nullptr) return;
    PairMappingWindows(*domain, *range, zPlane);
  });
}
