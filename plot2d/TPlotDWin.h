// The dependent 2D window: a full 2D window with its own curves, view and
// notebook but no parameter controls; its owner copies the parameter values
// into it and passes each change on.
#pragma once

#include <string>

#include "plot2d/TPlotCWin.h"

class TPlotDWin : public TPlotCWin {
 public:
  // ownerLink: the owner's pointer to this window, cleared when it goes.
  TPlotDWin(platform::Window* owner, const std::string& documentPath, TPlotDWin** ownerLink);
  ~TPlotDWin() override;

  TPlotDWin** OwnerLink = nullptr;

 protected:
  void SetupWindow() override;
  void Destroy() override;
};

// The top-level title of the popup that holds the parameter controls.
inline constexpr char kAnimPopupTitle[] = "A&nim";

// A window set up clean: the mouse modes the 2D window starts in are
// 121..126; any other stored mode becomes the coordinates mode.
void ClampStartMouseMode(TPlotCWin& window);
