/*
 * Sends the samples of one curve to the screen and the export twins. Add hands each sample to the
 * twins uncut, while on the device context joined samples gather in run_ until it is full, a
 * segment needs clipping, or the stroke is flushed, lifted or finished. The window and the device
 * contexts are not owned and must outlive the object, because its destructor may still draw.
 */
#include "plot/Stroke.h"

#include <algorithm>

#include "platform/Dc.h"
#include "plot/TPlotWin.h"

Stroke::Stroke(TPlotWin& win, platform::Dc& dc, const ExportPen& twin, const Options& options)
    : win_(win), dc_(dc), twins_(win.Twins()), options_(options) {
  twins_.CurveBegin(twin);
}

Stroke::~Stroke() { Finish(); }

void Stroke::Add(LdPoint2 p) {
  platform::Point px{};
  win_.WorldToPixelPoint(p, px);
  twins_.CurvePoint(p, px);
  if (!options_.connect) {
    win_.PlotPixel(dc_, p, options_.colour, options_.marker);
    if (options_.second != nullptr) win_.PlotPixel(*options_.second, p, options_.colour, options_.marker);
  } else if (down_) {
    Segment(last_, lastPixel_, p, px);
  }
  last_ = p;
  lastPixel_ = px;
  down_ = true;
}

void Stroke::Segment(LdPoint2 a, platform::Point pa, LdPoint2 b, platform::Point pb) {
  if (options_.clip && !(win_.PointInView(a) && win_.PointInView(b))) {
    // Only the piece inside the view, on its own.
    DrawRun();
    run_.clear();
    // The parameters are copies, so cutting them leaves last_ in Add at the true sample, from
    // which the next segment starts.
    if (!win_.ClipSegmentToView(a, b)) return;
    win_.WorldToPixelPoint(a, pa);
    win_.WorldToPixelPoint(b, pb);
    DrawPiece(dc_, pa, pb);
    if (options_.second != nullptr) DrawPiece(*options_.second, pa, pb);
    return;
  }
  if (run_.empty()) run_.push_back(pa);
  run_.push_back(pb);
  if (options_.second != nullptr) DrawPiece(*options_.second, pa, pb);
  // A full run of 4096 points draws 4095 segments; its last pixel then opens the next run, so the
  // pieces join without a gap.
  if (run_.size() >= kRunLimit) {
    DrawRun();
    run_.assign(1, pb);
  }
}

void Stroke::DrawPiece(platform::Dc& dc, platform::Point from, platform::Point to) const {
  if (options_.backward) std::swap(from, to);
  dc.MoveTo(from.x, from.y);
  dc.LineTo(to.x, to.y);
}

// Leaves run_ filled: the caller has to empty or shorten it, or the same segments would be drawn
// again.
void Stroke::DrawRun() {
  if (run_.size() < 2) return;
  if (!options_.backward) {
    dc_.Polyline(run_);
    return;
  }
  reversed_.assign(run_.rbegin(), run_.rend());
  dc_.Polyline(reversed_);
}

void Stroke::Flush() {
  DrawRun();
  if (!run_.empty()) run_.assign(1, run_.back());
}

void Stroke::Lift() {
  // Repeated gaps, or one before the first sample, send the twins no further CurveLift.
  if (!down_) return;
  down_ = false;
  DrawRun();
  run_.clear();
  twins_.CurveLift();
}

void Stroke::Finish() {
  // The destructor calls this again after an explicit Finish; the flag keeps CurveEnd to one call.
  if (finished_) return;
  finished_ = true;
  DrawRun();
  run_.clear();
  twins_.CurveEnd();
}
