// The PicTeX export: TeX source drawing the picture in world coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "canvas/ExportWriter.h"
#include "canvas/TQUIWing.h"

class PicTeXWriter : public ExportWriter {
 public:
  // A plot list is written out whenever it nears this size.
  static constexpr std::size_t kPlotBufferSize = 64000;
  static constexpr std::size_t kPlotBufferMargin = 100;

  explicit PicTeXWriter(TQUIWing& win) : ExportWriter(win) {}

  bool Begin() override;
  // The shade symbol.
  void Background() override;
  bool End() override;
  int SavedMessageId() const override;

  void AxisLine(LdPoint2 a, LdPoint2 b, const ExportPen&) override { LineWorld(a, b); }
  void GridLine(LdPoint2 a, LdPoint2 b, const ExportPen&) override { LineWorld(a, b); }
  void GridDotted(bool on) override { LineStyle(1, !on); }
  void GridDot(LdPoint2 p, platform::Point, int, const ExportPen&) override { MarkerAt(p, 0, false); }
  void AxisArrow(LdPoint2 vector, LdPoint2 tip, long double length, bool solid, LdPoint2 a, LdPoint2 b,
                 const ExportPen& pen) override;
  void Arrowhead(LdPoint2 a, LdPoint2 tip, LdPoint2 b, bool solid, const ExportPen& pen) override;
  void Segment(LdPoint2 a, LdPoint2 b, const ExportPen&) override { Line(a, b, 0); }
  void PixelSegment(platform::Point, platform::Point, LdPoint2 wa, LdPoint2 wb, const ExportPen&) override {
    Line(wa, wb, 0);
  }
  // Curves go as plot lists, cut to the view.
  void CurveBegin(const ExportPen&) override;
  void CurvePoint(LdPoint2 p, platform::Point pixel) override;
  void CurveLift() override;
  void CurveEnd() override { CurveLift(); }
  void PointMarker(LdPoint2 p, int level, int, platform::ColorRef) override { MarkerAt(p, level, false); }
  // A plotted point as a dot (a single pixel) or a bullet of its size.
  void PlotMark(LdPoint2 p, int, int size, platform::ColorRef) override {
    if (win_.PointInView(p)) MarkerAt(p, size, false);
  }
  void Section(ExportSection section) override;
  void ShadeBetween(int level, const std::function<std::vector<std::vector<ShadeRow>>()>& pieces) override;
  void TickLabel(platform::Dc& dc, const std::string& text, LdPoint2 point, int axis, bool frame,
                 int fontSlot) override;
  bool AxisName(const std::string& text, LdPoint2 point, const char* texAnchor) override;
  void Text(platform::Dc&, int, int, const std::string&, platform::ColorRef, const ExportFont&, int, int) override {}
  void PicTeXText(std::string_view text) override;
  void Comment(std::string_view text) override;
  void Polyline(const LdPoint2* points, const std::uint8_t* solid, int n, int mode, const ExportPen& pen) override;
  // The writers' marker shapes have no PicTeX form.
  void Marker(LdPoint2, int, int, platform::ColorRef) override {}
  void Frame(const LdPoint2* corners, int width) override;

  // Writes the preamble for `style` (0..3), box number and width; the
  // dialogs are Begin's. False when the units came out inconsistent (the
  // preamble is written all the same).
  bool WritePreamble(int style, int box, long double widthCm);

  // ---- the writer's primitives (world points)
  // C(v): the window's decimals, fixed point.
  std::string Num(long double v) const;
  void LineStyle(int style, bool solid);
  void LineWorld(LdPoint2 a, LdPoint2 b);
  void Line(LdPoint2 a, LdPoint2 b, int dots);
  void MarkerAt(LdPoint2 p, int size, bool hollow);
  static std::string MarkerSymbol(int size, bool hollow);
  void PutText(const std::string& text, std::string_view anchor, LdPoint2 p, bool math);
  void PlotOpen();
  void PlotPoint(LdPoint2 p);
  void PlotClose();
  void Background(std::span<const LdPoint2> points);
  bool ShadeGrid(int level);
  bool ShadeRegion(std::span<const LdPoint2> points, bool vertical, int level);
  // A region between two graphs: rows of x, lower and upper value.
  void VShade(std::span<const std::array<long double, 3>> rows);
  void PhantomPoint(LdPoint2 p);
  // "\arrow" from tip - vector to tip, its head `length` world x units
  // long; a solid head is shaded.
  void Arrow(LdPoint2 vector, LdPoint2 tip, long double length, bool solid);
  // A dot list: the head, then one line per dot; the caller ends it.
  void Multiput();
  void FillDots(LdPoint2 p);

  // The preamble's style and the picture's width, as WritePreamble set them.
  int Style() const { return style_; }
  long double WidthCm() const { return widthCm_; }

  // The shape of PicTeX's arrowheads ("\arrow <length> [beta, gamma]").
  static constexpr long double kArrowBeta = 0.5L;
  static constexpr long double kArrowGamma = 1.0L;

 private:
  int style_ = 0;
  long double widthCm_ = 8;
  std::string plot_;
  int plotCount_ = 0;
  // The curve being written: its open list and its last point.
  std::vector<LdPoint2> curve_;
  LdPoint2 curveLast_{};
  bool curveHasLast_ = false;
};

// A Windows-1252 text for TeX: UTF-8 (which LaTeX reads by default), line
// ends as blanks so the text stays inside its command. TeX markup passes.
std::string TeXText(std::string_view text);
// The same with TeX's special characters made printable, for texts the
// program makes (tick labels) that are never meant as markup.
std::string TeXLiteral(std::string_view text);
// A literal text in a symbol-charset font: its Greek letters and minus sign
// as TeX math, the rest as TeXLiteral.
std::string TeXSymbolLiteral(std::string_view text);
