// A pen of a colour index, width and style, and a solid brush of its
// colour, selected into a device context for the life of the object.
#pragma once

#include <cstdint>

#include "platform/Dc.h"
#include "plot/TPlotWin.h"

class SelectedPen {
 public:
  SelectedPen(TPlotWin& win, platform::Dc& dc, std::int16_t colourIndex, std::int16_t width, std::int16_t style)
      : dc_(dc) {
    colour = win.ValidColorIndex(colourIndex);
    this->width = width;
    this->style = style;
    code = TPlotWin::PenCode(colour, width);
    const platform::Pen pen = win.MakePen(code, style);
    brush = platform::Brush::Solid(pen.color);
    oldPen_ = dc.SelectPen(pen);
    oldBrush_ = dc.SelectBrush(brush);
  }
  ~SelectedPen() {
    dc_.SelectPen(oldPen_);
    dc_.SelectBrush(oldBrush_);
  }
  SelectedPen(const SelectedPen&) = delete;
  SelectedPen& operator=(const SelectedPen&) = delete;

  std::int16_t colour = 0;
  std::int16_t width = 1;
  std::int16_t style = 0;
  std::int32_t code = 0;
  platform::Brush brush;

 private:
  platform::Dc& dc_;
  platform::Pen oldPen_;
  platform::Brush oldBrush_;
};
