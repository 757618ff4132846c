/*
 * Draws one curve sample by sample and feeds the export output alongside. The constructor opens
 * the export path, Add extends it, Lift breaks it and Finish flushes it, so Finish must end the
 * pass. In PicTeX mode samples are merely collected and written as polylines.
 */
#include "plot2d/Stroke.h"

#include "canvas/ExportWriter.h"
#include "platform/Dc.h"
#include "plot/TPlotWin.h"

namespace plot2d {

Stroke::Stroke(TPlotWin& win, platform::Dc& dc, std::int16_t colour, std::int16_t width, bool connect)
    : win_(win), dc_(dc), colour_(colour), width_(width), connect_(connect), picTeX_(win.ExportPicTeX) {
  penCode_ = TPlotWin::PenCode(colour, width);
  // A bounded buffer that is written out whenever it fills, whatever the
  // length of the curve.
  win.BeginExportPath(TPlotWin::kExportPathCapacity);
}

void Stroke::Lift() {
  if (!down_) return;
  down_ = false;
  ClosePicTeX();
  win_.MarkExportBreak();
}

void Stroke::Add(LdPoint2 p) {
  if (picTeX_) {
    list_.push_back(p);
    down_ = true;
    return;
  }
  platform::Point px{};
  win_.WorldToPixelPoint(p, px);
  if (!connect_)
    win_.PlotPixel(dc_, p, colour_, 0);
  else if (down_) {
    // The line runs from the new sample back to the last one; last_ is read only while the pen is
    // down.
    dc_.MoveTo(px.x, px.y);
    dc_.LineTo(last_.x, last_.y);
  }
  last_ = px;
  down_ = true;
  win_.AddExportPoint(p, penCode_, width_);
}

void Stroke::Finish() {
  win_.FlushExportPathColored(colour_, width_);
  ClosePicTeX();
}

void Stroke::ClosePicTeX() {
  ExportWriter* x = win_.Exporter();
  // A single point makes no line, and the list is emptied even when nothing is written.
  if (list_.size() >= 2 && x != nullptr) {
    const std::vector<std::uint8_t> solid(list_.size(), 1);
    ExportPen pen;
    if (TPlotWin::ExportPenOfPen(dc_.GetPen(), pen))
      x->Polyline(list_.data(), solid.data(), static_cast<int>(list_.size()) - 1, 0, pen);
  }
  list_.clear();
}

}  // namespace plot2d
