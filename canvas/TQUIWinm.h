// The picture level of plot windows: pictures pasted onto the plot and the
// window's picture as an enhanced metafile.
#pragma once

#include "canvas/TQUIWint.h"

inline constexpr int kCmMaxResolution = 371;

class TQUIWinm : public TQUIWint {
 public:
  TQUIWinm(platform::Window* parent, const std::string& title);
  ~TQUIWinm() override;

  // Runs on the metafile device context before the picture is painted into it.
  virtual void PrepareMetafileDC(platform::Dc& dc) {}
  // Whether the window can make a metafile of its picture.
  virtual bool CanMakeEmf() { return false; }

  void UpdateMenuChecks(bool redraw) override;

  bool MaxResolution = false;  // metafiles at nine times the screen resolution

 protected:
  void Destroy() override;
};
