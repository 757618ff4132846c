// The pen of a point's extras (its components, the radius and the arc of
// its angle): dotted, on the window's background so that the gaps show it,
// or thick in the point's colour, or the pen already selected. The previous
// pen comes back when the object goes.
#pragma once

#include <cstdint>

#include "platform/Dc.h"
#include "plot/TPlotWin.h"

class PointExtraPen {
 public:
  enum class Kind { Selected, Dotted, Thick };
  static constexpr std::int16_t kThickWidth = 2;

  PointExtraPen(TPlotWin& win, platform::Dc& dc, std::int16_t colourIndex, Kind kind) : dc_(dc), kind_(kind) {
    constexpr std::int16_t kDotStyle = 1;
    const std::int16_t c = win.ValidColorIndex(colourIndex);
    if (kind == Kind::Dotted) {
      oldBk_ = dc.SetBkColor(win.GetColor(win.ColorSlot()[0]));
      old_ = dc.SelectPen(win.MakePen(TPlotWin::PenCode(c, 1), kDotStyle));
    } else if (kind == Kind::Thick) {
      old_ = dc.SelectPen(win.MakePen(TPlotWin::PenCode(c, kThickWidth), 0));
    }
  }
  ~PointExtraPen() {
    if (kind_ != Kind::Selected) dc_.SelectPen(old_);
    if (kind_ == Kind::Dotted) dc_.SetBkColor(oldBk_);
  }
  PointExtraPen(const PointExtraPen&) = delete;
  PointExtraPen& operator=(const PointExtraPen&) = delete;

  Kind Chosen() const { return kind_; }
  // The width of a curve drawn in this pen.
  std::int16_t Width() const { return kind_ == Kind::Thick ? kThickWidth : std::int16_t{1}; }

 private:
  platform::Dc& dc_;
  Kind kind_;
  platform::Pen old_;
  platform::ColorRef oldBk_{};
};
