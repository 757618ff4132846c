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

  // The owner's pointer to this window; null once either went.
  TPlotDWin** OwnerLink() const { return ownerLink_; }
  // The owner goes first: nothing may write into it any more.
  void ForgetOwner() { ownerLink_ = nullptr; }

 protected:
  void SetupWindow() override;
  void Destroy() override;

 private:
  TPlotDWin** ownerLink_ = nullptr;
};

// The top-level title of the popup that holds the parameter controls.
inline constexpr char kAnimPopupTitle[] = "A&nim";
