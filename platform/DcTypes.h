// Value types of the drawing layer: colours, points, rectangles, pens, brushes,
// raster operations and device capabilities.
#pragma once

#include <cstdint>

class QColor;

namespace platform {

// 0x00BBGGRR, as documents and colour tables store colours.
using ColorRef = uint32_t;
inline constexpr ColorRef kInvalidColor = 0xFFFFFFFFu;  // GetPixel outside the device

constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }
QColor ToQColor(ColorRef c);
ColorRef FromQColor(const QColor& c);

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  bool operator==(const Size&) const = default;
};

// Right and bottom are exclusive, as the drawing calls take them.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

// Pen styles with the classic numeric values (documents and MakeStylePen pass them).
enum class PenStyle : int {
  Solid = 0,
  Dash = 1,        // 18 on, 6 off
  Dot = 2,         // 3 on, 3 off
  DashDot = 3,     // 9 on, 6 off, 3 on, 6 off
  DashDotDot = 4,  // 9 on, 3 off, 3 on, 3 off, 3 on, 3 off
  Null = 5,
};

// Styled pens are 1 pixel wide; a wider styled pen draws solid, as the classic
// device does. Width 0 means 1 pixel.
struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 1;
  ColorRef color = 0;

  static Pen Make(PenStyle style, int width, ColorRef color) { return Pen{style, width, color}; }
  static Pen StockBlack() { return Pen{PenStyle::Solid, 1, Rgb(0, 0, 0)}; }
  static Pen StockWhite() { return Pen{PenStyle::Solid, 1, Rgb(255, 255, 255)}; }
  static Pen NullPen() { return Pen{PenStyle::Null, 1, 0}; }
  // Maps an integer style code with the classic values; unknown codes give Solid.
  static PenStyle StyleFromCode(int code);
  bool operator==(const Pen&) const = default;
};

enum class BrushStyle : int { Solid = 0, Null = 1, Hatched = 2 };

// Hatch patterns with the classic numeric values.
enum class HatchStyle : int {
  Horizontal = 0,
  Vertical = 1,
  ForwardDiagonal = 2,   // top-left to bottom-right
  BackwardDiagonal = 3,  // bottom-left to top-right
  Cross = 4,
  DiagonalCross = 5,
};

struct Brush {
  BrushStyle style = BrushStyle::Solid;
  ColorRef color = Rgb(255, 255, 255);
  HatchStyle hatch = HatchStyle::Horizontal;

  static Brush Solid(ColorRef c) { return Brush{BrushStyle::Solid, c, HatchStyle::Horizontal}; }
  static Brush Hatched(HatchStyle h, ColorRef c) { return Brush{BrushStyle::Hatched, c, h}; }
  static Brush NullBrush() { return Brush{BrushStyle::Null, 0, HatchStyle::Horizontal}; }
  static Brush StockWhite() { return Solid(Rgb(255, 255, 255)); }
  static Brush StockBlack() { return Solid(Rgb(0, 0, 0)); }
  bool operator==(const Brush&) const = default;
};

// Raster operations of lines and fills (classic numeric values). Text and blits
// always copy.
enum class Rop2 : int {
  Black = 1,
  Not = 6,         // invert the destination
  XorPen = 7,      // destination ^ pen
  NotXorPen = 10,  // ~(destination ^ pen)
  Nop = 11,
  CopyPen = 13,
  White = 16,
};

enum class BkMode : int { Transparent = 1, Opaque = 2 };
enum class FillMode : int { Alternate = 1, Winding = 2 };

// Text alignment flags (classic values); combine one horizontal and one vertical.
namespace TextAlign {
inline constexpr unsigned kNoUpdateCp = 0;
inline constexpr unsigned kUpdateCp = 1;
inline constexpr unsigned kLeft = 0;
inline constexpr unsigned kRight = 2;
inline constexpr unsigned kCenter = 6;
inline constexpr unsigned kTop = 0;
inline constexpr unsigned kBottom = 8;
inline constexpr unsigned kBaseline = 24;
inline constexpr unsigned kHorizontalMask = 6;
inline constexpr unsigned kVerticalMask = 24;
}  // namespace TextAlign

// Indices of GetDeviceCaps (classic values).
enum class DeviceCap : int {
  HorzSize = 4,  // millimetres
  VertSize = 6,
  HorzRes = 8,  // pixels
  VertRes = 10,
  LogPixelsX = 88,
  LogPixelsY = 90,
};

struct DeviceCaps {
  int horzRes = 800;
  int vertRes = 600;
  int horzSizeMm = 212;
  int vertSizeMm = 159;
  int logPixelsX = 96;
  int logPixelsY = 96;
  bool operator==(const DeviceCaps&) const = default;
};

// The screen's capabilities (primary screen; 96 dpi logical when there is none).
// Tests can pin them so marker sizes and font heights do not depend on the host.
DeviceCaps ScreenCaps();
void PinScreenCaps(const DeviceCaps& caps);
void UnpinScreenCaps();

struct TextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
};

}  // namespace platform
