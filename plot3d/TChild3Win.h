// The windows a 3D window opens to show its own records another way (the
// level-curve window and the stereogram window): plane pictures with a
// caption and a sizing border but no close box ("&Cerrar" hides them), a
// menu and a settings file of their own, and no records of their own -
// they draw their parent's, which they never free, and they are made,
// shown again and destroyed by their parent only.
#pragma once

#include <string>

#include "plot3d/TPlotQWin.h"

class TPlotRWin;

class TChild3Win : public TPlotQWin {
 public:
  // The share of the parent's standard size a child window takes.
  static constexpr int kSizeNumerator = 4;
  static constexpr int kSizeDenominator = 5;
  // The random spread of its place, in pixels.
  static constexpr int kPlacementSpreadX = 80;
  static constexpr int kPlacementSpreadY = 30;

  // menu: the menu and accelerator table; settings: the settings file;
  // help: the one help text of the window, which every help command opens.
  TChild3Win(TPlotRWin& parent, const std::string& title, const char* menu, const char* settings, const char* help);
  ~TChild3Win() override;

  // Never asks: the records and the settings are the parent's to keep.
  bool CanClose() override { return true; }
  // A child holds no document of its own: the parent's records stay.
  void ClearDocument() override;

  // The parent (null once it is gone).
  TPlotRWin* Parent() const;
  // The parent's record i with the records followed first; null when it
  // is not there.
  ExmpRec* ParentRecord(std::int16_t i);

 protected:
  // The settings, the start mouse mode, the placement and the view; the
  // parent's records shown.
  void SetupWindow() override;
  // The settings kept; the parent's records let go.
  void Destroy() override;
  // A view centred on `centre` with equal scales that shows at least
  // `halfWidths` on each side.
  void FitViewAround(LdPoint2 centre, LdPoint2 halfWidths);

 private:
  platform::WindowRef<TPlotRWin> parent_;
};
