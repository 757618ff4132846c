// One pass of a curve over the screen and the exports: the samples joined
// by lines (or plotted one by one), the pen lifted at gaps.
//
// Joined samples reach the device context as one polyline per run, in the
// pen the caller selected; the export twins get the same points through the
// writer's curve operations, whichever format runs (PicTeX plot lists, the
// EPS and SVG path buffer).
#pragma once

#include <cstdint>
#include <vector>

#include "canvas/ExportWriter.h"
#include "math/Geometry.h"
#include "platform/DcTypes.h"

class TPlotWin;
namespace platform {
class Dc;
}

class Stroke {
 public:
  struct Options {
    // Lines between samples; otherwise each sample is a plotted point
    // (`TPlotWin::PlotPixel` with `marker`, in colour index `colour`).
    bool connect = true;
    int marker = 0;
    std::int16_t colour = 0;
    // Each segment is drawn from the newer sample back to the older one,
    // whose pixel it leaves out.
    bool backward = false;
    // Segments are cut to the view; otherwise a segment is drawn whole.
    bool clip = false;
    // A device context that gets each segment at once (the client area
    // while a trace is watched); its pen is the caller's too.
    platform::Dc* second = nullptr;
  };

  // `twin` is the pen the export twins draw the curve with.
  Stroke(TPlotWin& win, platform::Dc& dc, const ExportPen& twin, const Options& options);
  ~Stroke();
  Stroke(const Stroke&) = delete;
  Stroke& operator=(const Stroke&) = delete;

  // The next sample; the pen goes down.
  void Add(LdPoint2 p);
  // The pen goes up: the next sample starts a new run.
  void Lift();
  // Draws what waits on the device context, before something else draws
  // over it.
  void Flush();
  // The end of the pass: the rest drawn, the twins written. Once only.
  void Finish();
  // Whether the last sample was drawn (the pen is down).
  bool Down() const { return down_; }

 private:
  // Polylines longer than this are drawn in pieces.
  static constexpr std::size_t kRunLimit = 4096;

  void Segment(LdPoint2 a, platform::Point pa, LdPoint2 b, platform::Point pb);
  void DrawRun();
  void DrawPiece(platform::Dc& dc, platform::Point from, platform::Point to) const;

  TPlotWin& win_;
  platform::Dc& dc_;
  ExportWriter& twins_;
  Options options_;
  bool down_ = false;
  bool finished_ = false;
  LdPoint2 last_{};
  platform::Point lastPixel_{};
  // The pixels of the run not drawn yet, in the order of the samples.
  std::vector<platform::Point> run_;
  std::vector<platform::Point> reversed_;
};
