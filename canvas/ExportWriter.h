// The vector exports (PicTeX, EPS, SVG) as twins of the one paint path.
//
// There is no display list: an export is an ordinary repaint while the
// window holds a writer. Every primitive that draws on the screen also calls
// the writer's twin of itself, once, whatever the format; each format writes
// its own text for it (or nothing, where the format has no such element).
// The bytes of each format live in its own file.
//
// The output goes to the window's one file stream: a temporary beside the
// target, renamed over it only when every write and the close succeeded.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "math/Geometry.h"
#include "platform/DcTypes.h"

class TQUIWing;
namespace platform {
class Dc;
}

// What a twin draws with: a colour, a pen width and a line style
// (0 solid, 1 dotted, 2 dashed, 3 dash-dot, 4 dash-dot-dot).
struct ExportPen {
  platform::ColorRef color = 0;
  std::int32_t width = 1;
  std::int16_t style = 0;
};

// A text twin's font: face (Windows-1252), size in points, weight, italic,
// and the angle in tenths of a degree.
struct ExportFont {
  std::string face;
  std::int32_t pointSize = 10;
  std::int32_t weight = 400;
  bool italic = false;
  std::int32_t escapement = 0;
  bool symbol = false;  // the symbol character set: letters are Greek
};

// Parts of a picture a format labels with a comment of its own.
enum class ExportSection { RoughSection, ThrowingDarts, RiemannOverlay, OneSlice, Axes3D, ViewBox };

// One row of a region shaded between two graphs: x, the lower and the upper
// value there.
using ShadeRow = std::array<long double, 3>;

// The export path buffer: a curve's points collected while it is traced and
// written as a few long paths. Every point is stored twice and the last
// entry is never written, so a break flag on the second copy of the last
// point before a gap separates two paths; a full buffer is written and goes
// on from its last two entries, leaving no gap.
class ExportPathBuffer {
 public:
  static constexpr std::int32_t kCapacity = 2000;  // plus one entry
  // Writes one path of `count` entries.
  using Sink = std::function<void(const LdPoint2* world, const platform::Point* pixels, int count)>;

  // Room for n + 1 entries, empty.
  void Begin(std::int32_t n);
  // False only when the buffer is full.
  bool Next(LdPoint2 world, platform::Point pixel);
  // The last stored entry separates two paths (it is not written itself).
  void Break();
  // Stores the point twice; a full buffer is written and starts again.
  void Add(LdPoint2 world, platform::Point pixel, const Sink& sink);
  // Writes the stored entries as paths split at the breaks and empties the
  // buffer.
  void Write(const Sink& sink);
  std::int32_t Count() const { return current_ + 1; }

 private:
  std::vector<LdPoint2> world_;
  std::vector<platform::Point> pixels_;
  std::vector<std::uint8_t> breaks_;
  std::int32_t last_ = -1;
  std::int32_t current_ = -1;
};

class ExportWriter {
 public:
  enum class Format { PicTeX, Eps, Svg };

  explicit ExportWriter(TQUIWing& win) : win_(win) {}
  virtual ~ExportWriter() = default;
  ExportWriter(const ExportWriter&) = delete;
  ExportWriter& operator=(const ExportWriter&) = delete;

  // ---- the run of one export
  // Dialogs, file and header; false when the user cancelled or the file
  // could not be made (nothing is left behind then).
  virtual bool Begin() = 0;
  // Before the paint: EPS and SVG fill the background, PicTeX sets its
  // shade symbol.
  virtual void Background() = 0;
  // The trailer; the file is closed. False when anything failed to write.
  virtual bool End() = 0;
  // The success message of the format ("... archivo guardado").
  virtual int SavedMessageId() const = 0;
  // Begin failed because the file could not be made (not a cancel).
  bool OpenFailed() const { return openFailed_; }

  // ---- twins of the primitives
  // An axis line or a tick.
  virtual void AxisLine(LdPoint2 a, LdPoint2 b, const ExportPen& pen) = 0;
  // A line of the rectangular grid.
  virtual void GridLine(LdPoint2 /*a*/, LdPoint2 /*b*/, const ExportPen& /*pen*/) {}
  // A ray of the polar grid.
  virtual void PolarRay(LdPoint2 /*a*/, LdPoint2 /*b*/, const ExportPen& /*pen*/) {}
  // The grid's dotted style switched on or off (before and after the grid).
  virtual void GridDotted(bool /*on*/) {}
  // A grid dot at world point p (pixel `pixel`, half-size `half` pixels).
  virtual void GridDot(LdPoint2 /*p*/, platform::Point /*pixel*/, int /*half*/, const ExportPen& /*pen*/) {}
  // An arrow ending at `tip` (an axis end, a 3D line's head): shaft vector,
  // tip, head length, solid head, and the head's sides as the screen draws
  // them. Here: the arrowhead twin.
  virtual void AxisArrow(LdPoint2 vector, LdPoint2 tip, long double length, bool solid, LdPoint2 a, LdPoint2 b,
                         const ExportPen& pen);
  // An arrowhead with sides a and b.
  virtual void Arrowhead(LdPoint2 /*a*/, LdPoint2 /*tip*/, LdPoint2 /*b*/, bool /*solid*/, const ExportPen& /*pen*/) {}
  // A tick label at a world point; `axis` 0 x, 1 y; `frame` on the frame.
  // Here: the text twin in black at the point's pixel, anchored as the
  // screen label.
  virtual void TickLabel(platform::Dc& dc, const std::string& text, LdPoint2 point, int axis, bool frame, int fontSlot);
  // An axis name; true when the twin replaces the screen label entirely.
  virtual bool AxisName(const std::string& /*text*/, LdPoint2 /*point*/, const char* /*texAnchor*/) { return false; }
  // A placed label: its box's top-left pixel, the box fill (when opaque)
  // and the text colour.
  virtual void Label(platform::Dc& /*dc*/, const std::string& /*text*/, const platform::Rect& /*box*/, bool /*opaque*/,
                     platform::ColorRef /*boxColor*/, platform::ColorRef /*textColor*/, const ExportFont& /*font*/) {}
  // A text at pixel (x, y) with anchors (1 starts there, 0 centres, -1 ends;
  // vertical -1 below, 1 above). PicTeX writes its texts through its callers.
  virtual void Text(platform::Dc& dc, int x, int y, const std::string& text, platform::ColorRef color,
                    const ExportFont& font, int anchorX, int anchorY) = 0;
  // A lone world segment.
  virtual void Segment(LdPoint2 /*a*/, LdPoint2 /*b*/, const ExportPen& /*pen*/) {}
  // A segment the screen draws between pixels pa and pb, standing for the
  // world segment wa-wb. Here: the segment through the pixels' world points.
  virtual void PixelSegment(platform::Point pa, platform::Point pb, LdPoint2 wa, LdPoint2 wb, const ExportPen& pen);
  // ---- a curve: points joined in order, a lift starts a new run, the end
  // writes what is left. Here: through the export path buffer. pixel: p as
  // the window maps it, which the caller has at hand.
  virtual void CurveBegin(const ExportPen& pen);
  virtual void CurvePoint(LdPoint2 p, platform::Point pixel);
  virtual void CurveLift();
  virtual void CurveEnd();
  // A round point marker of size level `level`, `radius` pixels on the
  // screen, filled with `fill`. Here: marker shape 1 of that radius.
  virtual void PointMarker(LdPoint2 p, int level, int radius, platform::ColorRef fill);
  // A plotted point: marker `shape` of `size` pixels, or with size 0 the
  // single pixel the screen sets.
  virtual void PlotMark(LdPoint2 p, int shape, int size, platform::ColorRef color);
  // The label of a part of the picture, where the format has one.
  virtual void Section(ExportSection /*section*/) {}
  // A region between two graphs in shade level `level`, for formats that
  // shade it by columns: `pieces` computes its rows, piece by piece.
  virtual void ShadeBetween(int /*level*/, const std::function<std::vector<std::vector<ShadeRow>>()>& /*pieces*/) {}
  // A world polyline with gaps (flags and mode as the screen polyline).
  // A filled polygon of a shaded region (world points, closed).
  virtual void FilledPolygon(std::span<const LdPoint2> /*points*/, platform::ColorRef /*color*/) {}
  // A painted surface patch: the polygon through `pixels`, filled and
  // outlined one pixel wide in colours of its own.
  virtual void Patch(std::span<const platform::Point> /*pixels*/, platform::ColorRef /*fill*/,
                     platform::ColorRef /*outline*/) {}
  // Dots of a shaded region: squares of `size` pixels about world points.
  virtual void Dots(std::span<const LdPoint2> /*points*/, int /*size*/, platform::ColorRef /*color*/) {}
  // A filled rectangle of pixels, not stroked (a dot of a random-dot picture).
  virtual void FilledRect(const platform::Rect& /*pixels*/, platform::ColorRef /*color*/) {}
  virtual void Polyline(const LdPoint2* points, const std::uint8_t* solid, int n, int mode, const ExportPen& pen) = 0;
  // A buffered path of `count` points (the export path buffer).
  virtual void Path(const LdPoint2* /*world*/, const platform::Point* /*pixels*/, int /*count*/,
                    const ExportPen& /*pen*/) {}
  // Lines of PicTeX the caller made (notes), written as they stand.
  virtual void PicTeXText(std::string_view /*text*/) {}
  // A comment line naming the part of the picture that follows (PicTeX and
  // SVG; EPS writes none).
  virtual void Comment(std::string_view /*text*/) {}
  // A point marker of the writers' own shapes (0..13).
  virtual void Marker(LdPoint2 p, int shape, int size, platform::ColorRef color) = 0;
  // The picture frame: five world corners (the first repeated), width.
  virtual void Frame(const LdPoint2* corners, int width) = 0;

 protected:
  // Appends text to the file; a failed write is remembered.
  void Write(std::string_view text);
  // The text followed by CR LF.
  void WriteLine(std::string_view text);
  // Opens the window's stream on `path`; false when it cannot be made.
  bool OpenFile(const std::string& path);
  // Closes the stream: true when every write and the rename succeeded.
  bool CloseFile();

  TQUIWing& win_;

 private:
  bool openFailed_ = false;
  ExportPathBuffer path_;
  ExportPen curvePen_;
};

// The writer of no export: every twin does nothing.
class NoExport final : public ExportWriter {
 public:
  explicit NoExport(TQUIWing& win) : ExportWriter(win) {}
  bool Begin() override { return false; }
  void Background() override {}
  bool End() override { return false; }
  int SavedMessageId() const override { return 0; }
  void AxisLine(LdPoint2, LdPoint2, const ExportPen&) override {}
  void AxisArrow(LdPoint2, LdPoint2, long double, bool, LdPoint2, LdPoint2, const ExportPen&) override {}
  void TickLabel(platform::Dc&, const std::string&, LdPoint2, int, bool, int) override {}
  void Text(platform::Dc&, int, int, const std::string&, platform::ColorRef, const ExportFont&, int, int) override {}
  void PixelSegment(platform::Point, platform::Point, LdPoint2, LdPoint2, const ExportPen&) override {}
  void CurveBegin(const ExportPen&) override {}
  void CurvePoint(LdPoint2, platform::Point) override {}
  void CurveLift() override {}
  void CurveEnd() override {}
  void PointMarker(LdPoint2, int, int, platform::ColorRef) override {}
  void PlotMark(LdPoint2, int, int, platform::ColorRef) override {}
  void Polyline(const LdPoint2*, const std::uint8_t*, int, int, const ExportPen&) override {}
  void Marker(LdPoint2, int, int, platform::ColorRef) override {}
  void Frame(const LdPoint2*, int) override {}
};

// A save dialog for an export: filter string `filterId`, extension `ext`,
// proposed name "sinnombre." + ext, then the overwrite question. The chosen
// path, or empty when the user declined.
std::string AskExportPath(TQUIWing& win, int filterId, const std::string& ext);

// The baseline origin of a text written at pixel (x, y) with the given
// anchors, from its extent in the Dc's current font; rotated by
// `escapement` tenths of a degree. Shared by the EPS and SVG texts.
platform::Point ExportTextOrigin(const platform::Dc& dc, int x, int y, std::string_view text, int escapement,
                                 int anchorX, int anchorY);
