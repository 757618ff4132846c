// The EPS export: PostScript in points, one screen pixel being
// 72 / LOGPIXELSX points, world y up as in PostScript.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "canvas/ExportWriter.h"

class EpsWriter : public ExportWriter {
 public:
  explicit EpsWriter(TQUIWing& win) : ExportWriter(win) {}

  bool Begin() override;
  void Background() override;
  bool End() override;
  int SavedMessageId() const override;

  void AxisLine(LdPoint2 a, LdPoint2 b, const ExportPen& pen) override { LineWorld(a, b, pen); }
  void Segment(LdPoint2 a, LdPoint2 b, const ExportPen& pen) override { LineWorld(a, b, pen); }
  void FilledPolygon(std::span<const LdPoint2> points, platform::ColorRef color) override;
  void Patch(std::span<const platform::Point> pixels, platform::ColorRef fill, platform::ColorRef outline) override;
  void Dots(std::span<const LdPoint2> points, int size, platform::ColorRef color) override;
  void FilledRect(const platform::Rect& pixels, platform::ColorRef color) override;
  void Arrowhead(LdPoint2 a, LdPoint2 tip, LdPoint2 b, bool solid, const ExportPen& pen) override;
  void Label(platform::Dc& dc, const std::string& text, const platform::Rect& box, bool opaque,
             platform::ColorRef boxColor, platform::ColorRef textColor, const ExportFont& font) override;
  void Text(platform::Dc& dc, int x, int y, const std::string& text, platform::ColorRef color, const ExportFont& font,
            int anchorX, int anchorY) override;
  void Polyline(const LdPoint2* points, const std::uint8_t* solid, int n, int mode, const ExportPen& pen) override;
  void Path(const LdPoint2* world, const platform::Point* pixels, int count, const ExportPen& pen) override;
  void Marker(LdPoint2 p, int shape, int size, platform::ColorRef color) override;
  void Frame(const LdPoint2* corners, int width) override;
  void Section(ExportSection section) override;

  // Page and scales from the plot area and the screen resolution; the dash
  // texts of the line styles.
  void SetupPage(int logPixelsX);
  LdPoint2 WorldToEps(LdPoint2 p) const;

  // ---- element writers (world points)
  void Comment(std::string_view text) override;
  void LineWorld(LdPoint2 a, LdPoint2 b, const ExportPen& pen);
  void LinePixels(int x1, int y1, int x2, int y2, const ExportPen& pen);
  // The n points closed; `white` erases instead of painting; width < 0
  // with white writes nothing, 0 counts as 1.
  void FillPolygon(std::span<const LdPoint2> points, bool white, platform::ColorRef fill, int width,
                   platform::ColorRef stroke);
  // Corners a (upper left) and b (lower right), radius r in world x units.
  void RoundBox(LdPoint2 a, LdPoint2 b, bool white, platform::ColorRef fill, int width, platform::ColorRef stroke,
                long double r);
  void RoundBoxPixels(int left, int top, int w, int h, bool white, platform::ColorRef fill, int width,
                      platform::ColorRef stroke, int radius);
  void CircleMarker(LdPoint2 centre, long double radius, int width, bool filled, bool stroked,
                    platform::ColorRef color);
  // A circle marker of r pixels about pixel (x, y).
  void MarkerPixel(int x, int y, int r, int width, bool filled, bool stroked, platform::ColorRef color);
  // Points with 'M' (moveto) or 'L' (lineto) each, stroked.
  void Stroke(std::span<const LdPoint2> points, platform::ColorRef color, int width, std::string_view ops);

  // The page in points, as SetupPage made it, and the dash texts of the
  // five line styles.
  long double PageWidth() const { return pageWidth_; }
  long double PageHeight() const { return pageHeight_; }
  const std::array<std::string, 5>& Dash() const { return dash_; }

 private:
  long double pageWidth_ = 0;
  long double pageHeight_ = 0;
  // Points per world unit, and per screen pixel.
  long double scaleX_ = 1;
  long double scaleY_ = 1;
  long double pointsPerPixel_ = 0.75L;
  std::array<std::string, 5> dash_;

  std::string Xy(LdPoint2 world) const;
};

// A Windows-1252 text as the body of a PostScript string: parentheses and
// backslashes escaped, bytes outside printable ASCII as octal escapes.
std::string EpsEscape(std::string_view text);
// "R G B" of a colour, each channel in 0..1 with four decimals.
std::string EpsColorText(platform::ColorRef color);
