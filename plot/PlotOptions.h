// The drawing options of a plot window that its option commands set: how
// shadings combine with the picture (the drawing mode), whether a vertical
// slope ends a trace, the planarity tolerance of hidden surfaces, the size
// of stroboscope points, the extra thickness of printed lines, and the
// surface colour chosen from the equation dialog.
//
// Invariants: the drawing mode is one of the three mode commands (anything
// else reads as opaque); the planarity tolerance is positive (a planarity
// of n >= 1 thousandths); the strobe point size is 1..MaxPenWidth and the
// printed thickness at least 0. Setters refuse other values (false, the
// option unchanged).
#pragma once

#include <cstdint>

#include "math/Geometry.h"
#include "plot/PlotOptionCommands.h"

class PlotOptions {
 public:
  static constexpr long double kPlanarityUnit = 0.001L;

  // One of kCmDrawOpaque, kCmDrawNoXor, kCmDrawXor.
  std::uint16_t DrawingMode() const { return drawingMode_; }
  // A mode outside the three becomes opaque, as documents read it.
  void SetDrawingMode(int mode) {
    drawingMode_ = static_cast<std::uint16_t>(mode >= kCmDrawOpaque && mode <= kCmDrawXor ? mode : kCmDrawOpaque);
  }

  // A trace stops where the curve's slope becomes infinite.
  bool InfiniteSlopeStop() const { return infiniteSlopeStop_; }
  void SetInfiniteSlopeStop(bool on) { infiniteSlopeStop_ = on; }

  // Planarity n: faces whose corners are within n thousandths of a plane
  // are drawn as planes. The tolerance always follows the integer, however
  // it was set (the menu or a document).
  std::int32_t Planarity() const { return planarity_; }
  long double PlanarityTolerance() const { return static_cast<long double>(planarity_) * kPlanarityUnit; }
  bool SetPlanarity(std::int32_t n) {
    if (n < 1) return false;
    planarity_ = n;
    return true;
  }

  std::int16_t StroboPointSize() const { return stroboPointSize_; }
  bool SetStroboPointSize(std::int32_t pixels) {
    if (pixels < 1 || pixels > MaxPenWidth) return false;
    stroboPointSize_ = static_cast<std::int16_t>(pixels);
    return true;
  }

  // Pixels added to every line on a printer page; larger values are
  // clamped to the field's range.
  std::int16_t PrintedThickness() const { return printedThickness_; }
  bool SetPrintedThickness(std::int32_t pixels) {
    if (pixels < 0) return false;
    printedThickness_ = static_cast<std::int16_t>(pixels > INT16_MAX ? INT16_MAX : pixels);
    return true;
  }

  bool SurfaceColourChosen() const { return surfaceColour_; }
  void SetSurfaceColourChosen(bool on) { surfaceColour_ = on; }

 private:
  std::uint16_t drawingMode_ = kCmDrawOpaque;
  bool infiniteSlopeStop_ = false;
  std::int32_t planarity_ = 100;
  std::int16_t stroboPointSize_ = 3;
  std::int16_t printedThickness_ = 0;
  bool surfaceColour_ = false;
};
