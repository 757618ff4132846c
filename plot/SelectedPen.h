// A pen of a colour index, width and style, and a solid brush of its
// colour, selected into a device context for the life of the object.
#pragma once

#include <cstdint>

#include "platform/Dc.h"
#include "plot/TPlotWin.h"

class SelectedPen {
 public:
  SelectedPen(TPlotWin& win, platform::Dc& dc, std::int16_t colourIndex, std::int16_t width, std::int16_t style)
      : colour_(win.ValidColorIndex(colourIndex)),
        width_(width),
        style_(style),
        code_(TPlotWin::PenCode(colour_, width)),
        dc_(dc) {
    const platform::Pen pen = win.MakePen(code_, style);
    brush_ = platform::Brush::Solid(pen.color);
    oldPen_ = dc.SelectPen(pen);
    oldBrush_ = dc.SelectBrush(brush_);
  }
  ~SelectedPen() {
    dc_.SelectPen(oldPen_);
    dc_.SelectBrush(oldBrush_);
  }
  SelectedPen(const SelectedPen&) = delete;
  SelectedPen& operator=(const SelectedPen&) = delete;

  // The colour index as validated, the width and style asked for, the
  // window's pen code of the two and the brush of the pen's colour.
  std::int16_t Colour() const { return colour_; }
  std::int16_t Width() const { return width_; }
  std::int16_t Style() const { return style_; }
  std::int32_t Code() const { return code_; }
  const platform::Brush& Brush() const { return brush_; }

 private:
  std::int16_t colour_ = 0;
  std::int16_t width_ = 1;
  std::int16_t style_ = 0;
  std::int32_t code_ = 0;
  platform::Brush brush_;
  platform::Dc& dc_;
  platform::Pen oldPen_;
  platform::Brush oldBrush_;
};
