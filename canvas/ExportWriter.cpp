/*
 * Default behaviour shared by the export formats: file output, text placement, and drawing calls
 * passed on to the few methods a format implements. A curve runs from CurveBegin through
 * CurvePoint and CurveLift to CurveEnd; its points gather in path_, which hands finished stretches
 * to Path with the pen kept from CurveBegin. The buffer stores each point twice so that breaks and
 * overflows can be handled without losing a segment.
 */
#include "canvas/ExportWriter.h"

#include "canvas/TQUIWing.h"
#include "platform/Dc.h"
#include "platform/FileDialog.h"
#include "platform/Resources.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kStrUnnamed = 29;  // "sinnombre"

}  // namespace

void ExportWriter::Write(std::string_view text) {
  // Text is dropped silently while no stream is open for writing.
  if (win_.File() == nullptr || !win_.File()->IsWriting()) return;
  win_.File()->Writer().Chars(text);
}

void ExportWriter::WriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Write(line);
}

bool ExportWriter::OpenFile(const std::string& path) {
  // The failure is remembered apart from the result, so a caller of OpenFailed can tell it from a
  // cancelled dialog.
  openFailed_ = !win_.OpenStreamForWrite(path);
  return !openFailed_;
}

bool ExportWriter::CloseFile() { return win_.CloseStream(); }

std::string AskExportPath(TQUIWing& win, int filterId, const std::string& ext) {
  platform::FileDialogOptions options;
  options.filter = platform::LoadString(filterId);
  options.defaultExtension = ext;
  options.fileName = platform::LoadString(kStrUnnamed) + "." + ext;
  options.confirmOverwrite = false;  // asked below, in the program's own words
  const std::optional<std::string> chosen = platform::GetSaveFileName(win.Widget(), options);
  if (!chosen) return {};
  // The extension is completed before the overwrite question, so the question concerns the very
  // path that is returned.
  const std::string path = platform::WithDefaultExtension(*chosen, ext);
  if (!win.ConfirmOverwrite(path)) return {};
  return path;
}

platform::Point ExportTextOrigin(const platform::Dc& dc, int x, int y, std::string_view text, int escapement,
                                 int anchorX, int anchorY) {
  const platform::Size extent = dc.GetTextExtent(text);
  // The anchors become fractions of the extent: anchorX 1, 0, -1 gives 0, 0.5, 1 and anchorY -1,
  // 0, 1 gives 0, 0.5, 1. For a 90 by 18 text centred at (100, 50) without rotation, the corner is
  // (55, 41), h is 14 and the origin is (55, 55).
  long double a = (1 - anchorX) * 0.5L;
  long double b = (anchorY + 1) * 0.5L;
  const long double theta = escapement * std::numbers::pi_v<long double> / 1800;
  if (escapement != 0) {
    a *= std::cos(theta);
    b *= std::sin(theta);
  }
  const long x0 = std::lround(x - a * extent.cx);
  const long y0 = std::lround(y - b * extent.cy);
  // The baseline is taken at 7/9 of the text height below the top; multiplying first keeps the
  // integer division from giving 0.
  const int h = extent.cy * 7 / 9;
  if (escapement == 0) return {static_cast<int>(x0), static_cast<int>(y0 + h)};
  // The step from top to baseline turns with the text: at 900 tenths of a degree it points along
  // x, not down.
  return {static_cast<int>(std::lround(x0 + h * std::sin(theta))),
          static_cast<int>(std::lround(y0 + h * std::cos(theta)))};
}

void ExportWriter::TickLabel(platform::Dc& dc, const std::string& text, LdPoint2 point, int axis, bool frame,
                             int fontSlot) {
  platform::Point p;
  win_.WorldToPixelPoint(point, p);
  // On the axes, x labels hang centred below their point and y labels end at it; on the frame both
  // change sides.
  const int ax = axis == 0 ? 0 : (frame ? 1 : -1);
  const int ay = axis == 0 ? (frame ? 1 : -1) : 0;
  Text(dc, p.x, p.y, text, platform::Rgb(0, 0, 0), win_.ExportFontOfSlot(fontSlot), ax, ay);
}

// ------------------------------------------------------------ twins

void ExportWriter::AxisArrow(LdPoint2, LdPoint2 tip, long double, bool solid, LdPoint2 a, LdPoint2 b,
                             const ExportPen& pen) {
  Arrowhead(a, tip, b, solid, pen);
}

void ExportWriter::PixelSegment(platform::Point pa, platform::Point pb, LdPoint2, LdPoint2, const ExportPen& pen) {
  // The ends come from the pixels rather than from the world points passed in, so the export keeps
  // the rounding of the screen.
  Segment({win_.PixelToWorldX(pa.x), win_.PixelToWorldY(pa.y)}, {win_.PixelToWorldX(pb.x), win_.PixelToWorldY(pb.y)},
          pen);
}

void ExportWriter::PointMarker(LdPoint2 p, int, int radius, platform::ColorRef fill) { Marker(p, 1, radius, fill); }

void ExportWriter::PlotMark(LdPoint2 p, int shape, int size, platform::ColorRef color) {
  if (size > 0) {
    Marker(p, shape, size, color);
    return;
  }
  // The one pixel the screen sets, not a marker of some other size.
  const LdPoint2 dot[1] = {p};
  Dots(dot, 1, color);
}

void ExportWriter::CurveBegin(const ExportPen& pen) {
  // The pen is copied because paths are written later, when the buffer fills or the curve ends.
  curvePen_ = pen;
  path_.Begin(ExportPathBuffer::kCapacity);
}

void ExportWriter::CurvePoint(LdPoint2 p, platform::Point pixel) {
  path_.Add(p, pixel, [this](const LdPoint2* world, const platform::Point* pixels, int count) {
    Path(world, pixels, count, curvePen_);
  });
}

void ExportWriter::CurveLift() { path_.Break(); }

void ExportWriter::CurveEnd() {
  path_.Write([this](const LdPoint2* world, const platform::Point* pixels, int count) {
    Path(world, pixels, count, curvePen_);
  });
}

// ------------------------------------------------------------ the export path buffer

void ExportPathBuffer::Begin(std::int32_t n) {
  n = std::max<std::int32_t>(n, 0);
  // Every entry is written by Next before it is read: the room made for
  // one path is kept for the next instead of being cleared.
  const auto size = static_cast<std::size_t>(n) + 1;
  // The three arrays grow together and never shrink, so one index is valid in all of them.
  if (world_.size() < size) {
    world_.resize(size);
    pixels_.resize(size);
    breaks_.resize(size);
  }
  last_ = n;
  current_ = -1;
}

bool ExportPathBuffer::Next(LdPoint2 world, platform::Point pixel) {
  // Both are indices: current_ is the last entry stored, -1 when empty, and last_ the last slot.
  // Begin(2000) therefore gives 2001 entries, 0 to 2000.
  if (current_ >= last_) return false;
  ++current_;
  world_[current_] = world;
  pixels_[current_] = pixel;
  breaks_[current_] = 0;
  return true;
}

void ExportPathBuffer::Break() {
  if (current_ >= 0) breaks_[current_] = 1;
}

// Points A and B, a break, then C and D are stored as A A B B C C D D with the flag on entry 3.
// The first path gets entries 0 to 2 (A A B), the second 4 to 6 (C C D); the flagged entry and the
// final one are left out.
void ExportPathBuffer::Write(const Sink& sink) {
  std::int32_t i = 0;
  while (i < current_) {
    std::int32_t j = i;
    while (j < current_ && breaks_[j] == 0) ++j;
    if (j > i) sink(&world_[i], &pixels_[i], j - i);
    i = j + 1;
  }
  // With last_ at -1 Next refuses entries until Begin is called; Add does that itself.
  last_ = -1;
  current_ = -1;
}

void ExportPathBuffer::Add(LdPoint2 world, platform::Point pixel, const Sink& sink) {
  if (last_ < 0) Begin(kCapacity);
  for (int copy = 0; copy < 2; ++copy) {
    if (Next(world, pixel)) continue;
    // Full: write it and start again from its last two entries, the last
    // point written and the one after it, so no segment falls between.
    const std::int32_t from = std::max(current_ - 1, 0);
    // The tail is copied out because Begin and Next reuse the same arrays from index 0.
    const std::vector<LdPoint2> keptWorld(world_.begin() + from, world_.begin() + current_ + 1);
    const std::vector<platform::Point> keptPixels(pixels_.begin() + from, pixels_.begin() + current_ + 1);
    const std::vector<std::uint8_t> keptBreaks(breaks_.begin() + from, breaks_.begin() + current_ + 1);
    Write(sink);
    Begin(kCapacity);
    for (std::size_t k = 0; k < keptWorld.size(); ++k) {
      Next(keptWorld[k], keptPixels[k]);
      // A break on a kept entry must be set again, since Next clears the flag; otherwise two
      // separate runs would be joined.
      if (keptBreaks[k] != 0) Break();
    }
    // The copy that did not fit goes in now. In a fresh buffer the 1001st point fills slot 2000
    // with its first copy, so the overflow can fall between the two copies of one point.
    Next(world, pixel);
  }
}
