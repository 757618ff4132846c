// The SVG export: one element per primitive, in pixels of the plot area.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "canvas/ExportWriter.h"

class SvgWriter : public ExportWriter {
 public:
  static constexpr int kMaxPatterns = 999;

  explicit SvgWriter(TQUIWing& win) : ExportWriter(win) {}

  bool Begin() override;
  void Comment(std::string_view text) override;
  void Background() override;
  bool End() override;
  int SavedMessageId() const override;

  void AxisLine(LdPoint2 a, LdPoint2 b, const ExportPen& pen) override { LineWorld(a, b, pen); }
  void Segment(LdPoint2 a, LdPoint2 b, const ExportPen& pen) override { LineWorld(a, b, pen); }
  void FilledPolygon(std::span<const LdPoint2> points, platform::ColorRef color) override;
  void Patch(std::span<const platform::Point> pixels, platform::ColorRef fill, platform::ColorRef outline) override;
  void Dots(std::span<const LdPoint2> points, int size, platform::ColorRef color) override;
  void FilledRect(const platform::Rect& pixels, platform::ColorRef color) override;
  void GridLine(LdPoint2 a, LdPoint2 b, const ExportPen& pen) override { LineWorld(a, b, pen); }
  void PolarRay(LdPoint2 a, LdPoint2 b, const ExportPen& pen) override { LineWorld(a, b, pen); }
  void GridDot(LdPoint2 p, platform::Point pixel, int half, const ExportPen& pen) override;
  void Arrowhead(LdPoint2 a, LdPoint2 tip, LdPoint2 b, bool solid, const ExportPen& pen) override;
  void Label(platform::Dc& dc, const std::string& text, const platform::Rect& box, bool opaque,
             platform::ColorRef boxColor, platform::ColorRef textColor, const ExportFont& font) override;
  void Text(platform::Dc& dc, int x, int y, const std::string& text, platform::ColorRef color, const ExportFont& font,
            int anchorX, int anchorY) override;
  void Polyline(const LdPoint2* points, const std::uint8_t* solid, int n, int mode, const ExportPen& pen) override;
  void Path(const LdPoint2* world, const platform::Point* pixels, int count, const ExportPen& pen) override;
  void Marker(LdPoint2 p, int shape, int size, platform::ColorRef color) override;
  void Frame(const LdPoint2* corners, int width) override;
  void Section(ExportSection section) override {
    if (section == ExportSection::RiemannOverlay) Comment("begin Riemann overlay");
  }

  // ---- element writers (pixels)
  void LinePixels(int x1, int y1, int x2, int y2, const ExportPen& pen);
  void LineWorld(LdPoint2 a, LdPoint2 b, const ExportPen& pen);
  // Points 0..n; `ops` marks with 'M' the points that start a subpath
  // (empty: only the first).
  void PathPixels(std::span<const platform::Point> points, const ExportPen& pen, std::string_view ops = {});
  void Rect(int x, int y, int w, int h, bool transparent, platform::ColorRef fill, int strokeWidth,
            platform::ColorRef stroke, int rx = 0, int ry = 0);
  void Polygon(std::span<const platform::Point> points, bool transparent, platform::ColorRef fill, int strokeWidth,
               platform::ColorRef stroke, int hatch = 0);
  void Ellipse(int cx, int cy, int r, platform::ColorRef fill, platform::ColorRef stroke);
  // A circle with an optional stroke and an optional fill (hatched when
  // hatch > 0); nothing when it has neither.
  void Circle(int cx, int cy, int r, const ExportPen* stroke, const platform::ColorRef* fill, int hatch = 0);
  // The circle through world point `onCircle` about world point `centre`.
  void CircleWorld(LdPoint2 centre, LdPoint2 onCircle, const ExportPen* stroke, const platform::ColorRef* fill,
                   int hatch = 0);
  // The arc from world point `start` turning by `angle` radians about `centre`.
  void Arc(LdPoint2 centre, LdPoint2 start, long double angle, const ExportPen& pen);
  // Shapes 0..13 at a pixel centre.
  void MarkerPath(int x, int y, int shape, int r, platform::ColorRef color);
  // A plus (cross false) or a diagonal cross of half-size r, width 1.
  void GridMark(int x, int y, int r, platform::ColorRef color, bool cross);
  // Writes a hatch pattern of `style` and turns `color` into its url; the
  // plain colour stays once kMaxPatterns are written.
  void FillPattern(std::string& color, int style);

  // The picture's size in pixels as the dialog left it, and the hatch
  // patterns written so far.
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  int PatternCount() const { return patternCount_; }

 private:
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  int patternCount_ = 0;
  platform::Point ToPixel(LdPoint2 p) const;
};

// "#rrggbb" of a colour.
std::string SvgColor(platform::ColorRef color);
// A Windows-1252 text as UTF-8 XML character data: markup characters as
// entities, characters XML cannot carry dropped.
// With `symbol` the bytes are those of the symbol character set.
std::string SvgEscape(std::string_view text, bool symbol = false);
