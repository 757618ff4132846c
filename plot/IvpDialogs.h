// The initial-value dialogs of a 2D window (dy/dt systems, dy/dx and
// sequences), which list the start points of the window's trajectories. The
// 2D curve window hands them in (TPlotWin::SetIvpDialogs); without them there
// is no such dialog to follow the window.
#pragma once

class IvpDialogs {
 public:
  virtual ~IvpDialogs() = default;
  // The start-point lists filled again: after a parameter changed the
  // trajectories.
  virtual void RefreshIvpDialogs() = 0;
  // The titles, which name the document, after a save.
  virtual void RetitleIvpDialogs() = 0;
  // The dy/dx dialog, which only the 2D window has: opened (hiding the
  // other two), and whether it shows (a bit of the document's link mask).
  virtual void OpenIvp11Dialog() = 0;
  virtual bool Ivp11DialogShown() const = 0;
};
