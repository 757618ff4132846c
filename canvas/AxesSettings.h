// What the axes, the grid and the tick labels of a world window look like:
// the settings the user chooses (dialogs, menus, documents and settings
// files carry them) and the sizes in world units the window derives from
// them for the current view.
//
// The settings are stored as the files hold them; the dialogs and readers
// check the ranges before they set a value (pen widths 1..TQUIWing::
// kMaxPenWidth, decimals 0..10, tick counts 1..1000, character codes
// 32..255). Per-axis values take the axis 0 (x) or 1 (y); names also 2 (z).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "math/Geometry.h"

class AxesSettings {
 public:
  bool Shown() const { return shown_; }
  void SetShown(bool on) { shown_ = on; }
  // 1 x, 2 y, 3 both, 4 polar.
  std::int16_t Kind() const { return kind_; }
  void SetKind(std::int16_t k) { kind_ = k; }
  bool TickMarks() const { return tickMarks_; }
  void SetTickMarks(bool on) { tickMarks_ = on; }
  bool Arrows() const { return arrows_; }
  void SetArrows(bool on) { arrows_ = on; }
  bool SolidArrows() const { return solidArrows_; }
  void SetSolidArrows(bool on) { solidArrows_ = on; }
  bool NamesShown() const { return namesShown_; }
  void SetNamesShown(bool on) { namesShown_ = on; }
  const std::string& Name(int axis) const { return names_[Axis3(axis)]; }
  void SetName(int axis, std::string name) { names_[Axis3(axis)] = std::move(name); }
  bool OriginLabel() const { return originLabel_; }
  void SetOriginLabel(bool on) { originLabel_ = on; }
  std::int16_t MaxTickCount() const { return maxTickCount_; }
  void SetMaxTickCount(std::int16_t n) { maxTickCount_ = n; }
  LdPoint2 TickInterval() const { return tickInterval_; }
  void SetTickInterval(LdPoint2 interval) { tickInterval_ = interval; }
  // Tick mark and arrowhead lengths in pixels.
  std::int16_t MarkSize() const { return markSize_; }
  void SetMarkSize(std::int16_t pixels) { markSize_ = pixels; }
  std::int16_t ArrowSize() const { return arrowSize_; }
  void SetArrowSize(std::int16_t pixels) { arrowSize_ = pixels; }
  std::int16_t PenWidth() const { return penWidth_; }
  void SetPenWidth(std::int16_t w) { penWidth_ = w; }
  std::int16_t PrintWidth() const { return printWidth_; }
  void SetPrintWidth(std::int16_t w) { printWidth_ = w; }

 private:
  static std::size_t Axis3(int axis) { return static_cast<std::size_t>(axis); }

  bool shown_ = false;
  std::int16_t kind_ = 3;
  bool tickMarks_ = true;
  bool arrows_ = false;
  bool solidArrows_ = false;
  bool namesShown_ = false;
  std::array<std::string, 3> names_{"x", "y", "z"};
  bool originLabel_ = false;
  std::int16_t maxTickCount_ = 101;
  LdPoint2 tickInterval_{1.0L, 1.0L};
  std::int16_t markSize_ = 10;
  std::int16_t arrowSize_ = 7;
  std::int16_t penWidth_ = 1;
  std::int16_t printWidth_ = 2;
};

class GridSettings {
 public:
  // 1..8 quadrants, 16 rectangular, 32 polar, 64 dotted.
  std::int16_t Style() const { return style_; }
  void SetStyle(std::int16_t s) { style_ = s; }
  bool Dots() const { return dots_; }
  void SetDots(bool on) { dots_ = on; }
  std::int16_t PolarSectors() const { return polarSectors_; }
  void SetPolarSectors(std::int16_t n) { polarSectors_ = n; }
  // Length of the marks of a marked grid, in pixels.
  std::int16_t MarkSize() const { return markSize_; }
  void SetMarkSize(std::int16_t pixels) { markSize_ = pixels; }
  std::int16_t PenWidth() const { return penWidth_; }
  void SetPenWidth(std::int16_t w) { penWidth_ = w; }
  std::int16_t PrintWidth() const { return printWidth_; }
  void SetPrintWidth(std::int16_t w) { printWidth_ = w; }

 private:
  std::int16_t style_ = 15;
  bool dots_ = false;
  std::int16_t polarSectors_ = 12;
  std::int16_t markSize_ = 5;
  std::int16_t penWidth_ = 1;
  std::int16_t printWidth_ = 2;
};

class LabelSettings {
 public:
  static constexpr std::int16_t kDefaultMinusChar = 150;
  static constexpr std::int16_t kDefaultPiChar = 112;

  // 1 x labels, 2 y labels, 4 labels on the frame.
  std::int16_t ScaleBits() const { return scaleBits_; }
  void SetScaleBits(std::int16_t bits) { scaleBits_ = bits; }
  std::int16_t Decimals(int axis) const { return decimals_[Axis2(axis)]; }
  void SetDecimals(int axis, std::int16_t n) { decimals_[Axis2(axis)] = n; }
  // A label on every n-th tick.
  std::int16_t Every(int axis) const { return every_[Axis2(axis)]; }
  void SetEvery(int axis, std::int16_t n) { every_[Axis2(axis)] = n; }
  // Labels as fractions of pi.
  bool InPi(int axis) const { return inPi_[Axis2(axis)]; }
  void SetInPi(int axis, bool on) { inPi_[Axis2(axis)] = on; }
  std::int16_t SuffixChar() const { return suffixChar_; }
  void SetSuffixChar(std::int16_t code) { suffixChar_ = code; }
  std::int16_t BoxSlot() const { return boxSlot_; }
  void SetBoxSlot(std::int16_t slot) { boxSlot_ = slot; }
  bool MinusSignOn() const { return minusSignOn_; }
  void SetMinusSignOn(bool on) { minusSignOn_ = on; }
  std::int16_t MinusChar() const { return minusChar_; }
  void SetMinusChar(std::int16_t code) { minusChar_ = code; }
  std::int16_t PiChar() const { return piChar_; }
  void SetPiChar(std::int16_t code) { piChar_ = code; }
  bool Opaque() const { return opaque_; }
  void SetOpaque(bool on) { opaque_ = on; }

 private:
  static std::size_t Axis2(int axis) { return static_cast<std::size_t>(axis); }

  std::int16_t scaleBits_ = 0;
  std::array<std::int16_t, 2> decimals_{1, 1};
  std::array<std::int16_t, 2> every_{1, 1};
  std::array<bool, 2> inPi_{false, false};
  std::int16_t suffixChar_ = 176;
  std::int16_t boxSlot_ = 0;
  bool minusSignOn_ = false;
  std::int16_t minusChar_ = kDefaultMinusChar;
  std::int16_t piChar_ = kDefaultPiChar;
  bool opaque_ = true;
};

// The settings' sizes in world units for one view: each follows from the
// view's units per pixel and a pixel size of the settings, all from the same
// view (TQUIWing::ComputeTickSizes makes a new one when either changes).
class TickMetrics {
 public:
  TickMetrics() = default;
  TickMetrics(LdPoint2 unitsPerPixel, const AxesSettings& axes, const GridSettings& grid)
      : pixelSize_(unitsPerPixel),
        tickHalf_{unitsPerPixel.x * axes.MarkSize() * 0.5L, unitsPerPixel.y * axes.MarkSize() * 0.5L},
        gridMarkHalf_{unitsPerPixel.x * grid.MarkSize() * 0.5L, unitsPerPixel.y * grid.MarkSize() * 0.5L},
        arrowLength_(axes.ArrowSize() * unitsPerPixel.x) {}

  LdPoint2 PixelSize() const { return pixelSize_; }
  LdPoint2 TickHalf() const { return tickHalf_; }
  LdPoint2 GridMarkHalf() const { return gridMarkHalf_; }
  long double ArrowLength() const { return arrowLength_; }
  // Arrowhead width over its length.
  long double ArrowWidthFactor() const { return 1.0L; }

 private:
  LdPoint2 pixelSize_{0.02L, 0.02L};
  LdPoint2 tickHalf_{0.1L, 0.1L};
  LdPoint2 gridMarkHalf_{0.05L, 0.05L};
  long double arrowLength_ = 0.14L;
};
