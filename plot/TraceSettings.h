// How the curve tracer steps and what ends a trace: the step along the
// curve, the tolerances of a vanishing field, of a closing curve and of the
// least closed arc, the stroboscope, and how traces are shown (watched step
// by step, only some start records, on the screen too).
//
// Invariant: the three tolerances are world lengths for the current view;
// Rescale sets them from their pixel settings, and a window that shares
// another's scale takes its tolerances whole (ShareScale).
#pragma once

#include <cstdint>
#include <string>

#include "math/Geometry.h"

// What a trace left: the point where it ended and its time.
struct TraceSummary {
  LdPoint3 point{};
  long double time = 0.0L;
};

class TraceSettings {
 public:
  // With selector > 0 and not off, only start records of that selector
  // whose picked coordinate is within tolerance of value are traced.
  struct Filter {
    std::int16_t selector = 0;
    bool off = false;
    long double value = 0.0L;
    long double tolerance = 0.0L;
  };

  // ---- steps and tolerances
  // The trace step along the curve, in world units.
  long double DefaultStep() const { return step_; }
  void SetDefaultStep(long double step) { step_ = step; }
  long double ZeroVectorPixels() const { return zeroVectorPixels_; }
  void SetZeroVectorPixels(long double pixels) { zeroVectorPixels_ = pixels; }
  long double ClosedCurvePixels() const { return closedCurvePixels_; }
  void SetClosedCurvePixels(long double pixels) { closedCurvePixels_ = pixels; }
  // The three tolerances for a view of `unitsPerPixel`.
  void Rescale(long double unitsPerPixel) {
    zeroVectorTolerance_ = zeroVectorPixels_ * unitsPerPixel;
    closedCurveTolerance_ = closedCurvePixels_ * unitsPerPixel;
    minClosedArc_ = farPixels_ * unitsPerPixel;
  }
  // The step and tolerances of a window drawn at the same scale.
  void ShareScale(const TraceSettings& other) {
    zeroVectorTolerance_ = other.zeroVectorTolerance_;
    closedCurveTolerance_ = other.closedCurveTolerance_;
    minClosedArc_ = other.minClosedArc_;
    step_ = other.step_;
  }
  long double ZeroVectorTolerance() const { return zeroVectorTolerance_; }
  long double ClosedCurveTolerance() const { return closedCurveTolerance_; }
  // A quick trace of a slow field closes sooner, for one trace.
  void SetClosedCurveTolerance(long double tolerance) { closedCurveTolerance_ = tolerance; }
  long double MinClosedArc() const { return minClosedArc_; }

  // ---- what ends a trace
  // A turn of more than a right angle in one step ends it.
  bool AbruptAngleStop() const { return abruptAngleStop_; }
  void SetAbruptAngleStop(bool on) { abruptAngleStop_ = on; }
  // The stroboscope plots the point once per interval of t.
  bool Stroboscope() const { return stroboscope_; }
  void SetStroboscope(bool on) { stroboscope_ = on; }
  long double StroboInterval() const { return stroboInterval_; }
  void SetStroboInterval(long double interval) { stroboInterval_ = interval; }
  // Time windows trace on through a vanishing field and a closed curve.
  bool TimeWindow() const { return timeWindow_; }
  void SetTimeWindow(bool on) { timeWindow_ = on; }
  // Dependent windows step by the length their examples keep.
  bool DependentWindow() const { return dependentWindow_; }
  // Traces go on outside the view whatever the record says.
  bool NoViewTest() const { return noViewTest_; }

  // ---- how traces show
  // Each step is shown on the screen as it is traced, after a delay.
  bool ShowTracing() const { return showTracing_; }
  void SetShowTracing(bool on) { showTracing_ = on; }
  std::int32_t TracingDelay() const { return tracingDelay_; }
  void SetTracingDelay(std::int32_t delay) { tracingDelay_ = delay; }
  // A trace that gives up after a tenth of a second.
  bool QuickTrace() const { return quickTrace_; }
  void SetQuickTrace(bool on) { quickTrace_ = on; }
  // A trajectory started by a click or an initial-value dialog is drawn
  // again as a frame of its record, so that windows mirroring this one
  // (the range of a mapping) follow it.
  bool RedrawTrajectoryFrame() const { return redrawTrajectoryFrame_; }
  void SetRedrawTrajectoryFrame(bool on) { redrawTrajectoryFrame_ = on; }
  // Sequences drawn off screen go to the client area too.
  bool DrawOnScreenToo() const { return drawOnScreenToo_; }
  void SetDrawOnScreenToo(bool on) { drawOnScreenToo_ = on; }
  const Filter& TraceFilter() const { return filter_; }
  void SetTraceFilter(const Filter& filter) { filter_ = filter; }
  // Between the columns of a table in tab mode.
  const std::string& ColumnSeparator() const { return columnSeparator_; }

  // ---- what the last trace left
  // Where the trace walking now started (the start record's point).
  LdPoint3 Start() const { return start_; }
  void SetStart(LdPoint3 p) { start_ = p; }
  const TraceSummary& LastTrace() const { return last_; }
  void SetLastTrace(const TraceSummary& summary) { last_ = summary; }
  // Number of traced steps of the last trace.
  std::int64_t LastSteps() const { return lastSteps_; }
  void SetLastSteps(std::int64_t steps) { lastSteps_ = steps; }

 private:
  long double step_ = 0.1L;
  long double zeroVectorPixels_ = 0.1L;
  long double closedCurvePixels_ = 0.7L;
  long double farPixels_ = 5.0L;
  long double zeroVectorTolerance_ = 0.0L;
  long double closedCurveTolerance_ = 0.0L;
  long double minClosedArc_ = 0.0L;
  bool abruptAngleStop_ = true;
  bool stroboscope_ = false;
  long double stroboInterval_ = 2.0L * 3.14159265358979323846264338327950288L;
  bool timeWindow_ = false;
  bool dependentWindow_ = false;
  bool noViewTest_ = false;
  bool showTracing_ = false;
  std::int32_t tracingDelay_ = 400;
  bool quickTrace_ = false;
  bool redrawTrajectoryFrame_ = false;
  bool drawOnScreenToo_ = false;
  Filter filter_;
  std::string columnSeparator_ = "\t";
  LdPoint3 start_{};
  TraceSummary last_;
  std::int64_t lastSteps_ = 0;
};
