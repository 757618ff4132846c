/*
 * Turns drawing calls into the bytes of an Enhanced Metafile. Calls become records that Record
 * appends to body_, and those that draw also widen bounds_ through Touch. The current pen, brush
 * and font are remembered, so choosing the same one again writes nothing, and the font is also
 * used to measure text. Finish wraps the collected records in a header and an end record. It
 * changes no state, so recording can go on afterwards and Finish can be called again.
 */
#include "platform/EmfRecorder.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "math/ByteIo.h"
#include "platform/Codepage.h"
#include "platform/DcTypes.h"
#include "platform/EmfFormat.h"

namespace platform {
namespace {

using namespace emf;

// The three objects the recorder keeps selected, in fixed table slots.
constexpr std::uint32_t kPenSlot = 1;
constexpr std::uint32_t kBrushSlot = 2;
constexpr std::uint32_t kFontSlot = 3;
// Slots 1 to 3, plus slot 0, which the format reserves for the metafile itself.
constexpr std::uint16_t kHandleCount = 4;
constexpr std::uint32_t kRegionHeaderSize = 32;
constexpr std::uint32_t kRegionRectangles = 1;
constexpr std::uint32_t kEofSize = 20;
constexpr std::uint32_t kEofPaletteOffset = 16;
// At four bytes a pixel this limit gives 64 MiB, so the 32-bit sizes in StretchImage cannot
// overflow.
constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 24;

// Negative coordinates keep their bit pattern: -1 is stored as 0xFFFFFFFF and reads back as a
// signed -1.
std::uint32_t U(int v) { return static_cast<std::uint32_t>(v); }

// Rounds up to a multiple of four, the alignment of records: 5 gives 8, and 8 stays 8.
std::uint32_t Pad4(std::size_t n) { return static_cast<std::uint32_t>((n + 3) & ~std::size_t{3}); }

}  // namespace

EmfRecorder::EmfRecorder() = default;

// The size field covers the type and size words, the fields and the padded tail, because a player
// steps to the next record by it. One field with a 5-byte tail gives 8 + 4 + 8 = 20.
void EmfRecorder::Record(std::uint32_t type, Fields fields, std::span<const std::uint8_t> tail) {
  ByteWriter w(body_);
  w.U32(type);
  w.U32(static_cast<std::uint32_t>(kRecordHeaderSize + 4 * fields.size()) + Pad4(tail.size()));
  for (std::uint32_t f : fields) w.U32(f);
  w.Bytes(tail);
  w.Zeros(Pad4(tail.size()) - tail.size());
  ++records_;
}

void EmfRecorder::Touch(Point p) {
  // The first point replaces bounds_ instead of joining it, or the starting value would count as
  // something drawn.
  if (!drew_) {
    bounds_ = {p.x, p.y, p.x, p.y};
    drew_ = true;
    return;
  }
  bounds_.left = std::min(bounds_.left, p.x);
  bounds_.top = std::min(bounds_.top, p.y);
  bounds_.right = std::max(bounds_.right, p.x);
  bounds_.bottom = std::max(bounds_.bottom, p.y);
}

void EmfRecorder::Touch(const Rect& r) {
  Touch(Point{r.left, r.top});
  Touch(Point{r.right, r.bottom});
}

void EmfRecorder::SelectHandle(std::uint32_t slot) { Record(kSelectObject, {slot}); }

// ---- state

void EmfRecorder::SelectPen(const Pen& pen) {
  // The flag matters for the first call: a pen equal to the initial pen_ must still be written, as
  // the file has not selected it yet.
  if (penMade_ && pen == pen_) return;
  pen_ = pen;
  penMade_ = true;
  if (pen.style == PenStyle::Null) {
    Record(kSelectObject, {kStockObject | kNullPen});
    return;
  }
  // An object cannot be deleted while it is selected, so a stock pen takes its place before the
  // slot is freed and filled again. Reusing one slot keeps the handle table at its fixed size
  // however many pens are used. Brushes and fonts follow the same order.
  Record(kSelectObject, {kStockObject | kBlackPen});
  Record(kDeleteObject, {kPenSlot});
  Record(kCreatePen, {kPenSlot, U(static_cast<int>(pen.style)), U(pen.width), 0, pen.color});
  SelectHandle(kPenSlot);
}

void EmfRecorder::SelectBrush(const Brush& brush) {
  if (brushMade_ && brush == brush_) return;
  brush_ = brush;
  brushMade_ = true;
  if (brush.style == BrushStyle::Null) {
    Record(kSelectObject, {kStockObject | kNullBrush});
    return;
  }
  // Any style other than null and hatched is written as solid.
  const std::uint32_t style = brush.style == BrushStyle::Hatched ? kBrushHatched : kBrushSolid;
  Record(kSelectObject, {kStockObject | kWhiteBrush});
  Record(kDeleteObject, {kBrushSlot});
  Record(kCreateBrushIndirect, {kBrushSlot, style, brush.color, U(static_cast<int>(brush.hatch))});
  SelectHandle(kBrushSlot);
}

void EmfRecorder::SelectFont(const LogFont& font) {
  if (fontMade_ && font == font_) return;
  font_ = font;
  fontMade_ = true;
  std::vector<std::uint8_t> logFont;
  ByteWriter w(logFont);
  w.I32(font.height);
  w.I32(font.width);
  w.I32(font.escapement);
  w.I32(font.orientation);
  w.I32(font.weight);
  for (std::uint8_t b : {font.italic, font.underline, font.strikeOut, font.charset, font.outPrecision,
                         font.clipPrecision, font.quality, font.pitchAndFamily})
    w.U8(b);
  const std::string face = font.FaceName();
  // The face name is a fixed field of kFaceChars UTF-16 units, so a shorter name is filled up with
  // zeros.
  for (std::size_t i = 0; i < kFaceChars; ++i)
    w.U16(i < face.size() ? static_cast<std::uint16_t>(Cp1252ToUnicode(static_cast<unsigned char>(face[i]))) : 0);
  // The record holds a larger structure than the font description alone; the rest of it stays
  // zero.
  w.Zeros(kLogFontPanoseSize - kLogFontWSize);
  Record(kSelectObject, {kStockObject | kSystemFont});
  Record(kDeleteObject, {kFontSlot});
  Record(kExtCreateFontIndirectW, {kFontSlot}, logFont);
  SelectHandle(kFontSlot);
}

void EmfRecorder::SetTextColor(ColorRef c) { Record(kSetTextColor, {c}); }
void EmfRecorder::SetBkColor(ColorRef c) { Record(kSetBkColor, {c}); }
void EmfRecorder::SetBkMode(BkMode mode) { Record(kSetBkMode, {U(static_cast<int>(mode))}); }
void EmfRecorder::SetTextAlign(unsigned flags) { Record(kSetTextAlign, {flags}); }
void EmfRecorder::SetRop2(Rop2 rop) { Record(kSetRop2, {U(static_cast<int>(rop))}); }
void EmfRecorder::SetPolyFillMode(FillMode mode) { Record(kSetPolyFillMode, {U(static_cast<int>(mode))}); }

// ---- drawing

void EmfRecorder::MoveTo(Point p) {
  position_ = p;
  Record(kMoveToEx, {U(p.x), U(p.y)});
}

void EmfRecorder::LineTo(Point p) {
  // MoveTo draws nothing and leaves the bounds alone, so the starting point is counted only once a
  // line leaves it.
  Touch(position_);
  Touch(p);
  position_ = p;
  Record(kLineTo, {U(p.x), U(p.y)});
}

void EmfRecorder::PolyRecord(std::uint32_t type, std::span<const Point> points) {
  // The box below starts from the first point, so an empty list has to leave here, and it writes
  // no record.
  if (points.empty()) return;
  Rect box{points[0].x, points[0].y, points[0].x, points[0].y};
  std::vector<std::uint8_t> tail;
  ByteWriter w(tail);
  for (const Point& p : points) {
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    w.I32(p.x);
    w.I32(p.y);
  }
  Touch(box);
  Record(type, {U(box.left), U(box.top), U(box.right), U(box.bottom), static_cast<std::uint32_t>(points.size())}, tail);
}

void EmfRecorder::Polyline(std::span<const Point> points) { PolyRecord(kPolyline, points); }
void EmfRecorder::Polygon(std::span<const Point> points) { PolyRecord(kPolygon, points); }

void EmfRecorder::Rectangle(const Rect& r) {
  Touch(r);
  Record(kRectangle, {U(r.left), U(r.top), U(r.right), U(r.bottom)});
}

void EmfRecorder::Ellipse(const Rect& r) {
  Touch(r);
  Record(kEllipse, {U(r.left), U(r.top), U(r.right), U(r.bottom)});
}

void EmfRecorder::Arc(const Rect& r, Point start, Point end) {
  Touch(r);
  Record(kArc, {U(r.left), U(r.top), U(r.right), U(r.bottom), U(start.x), U(start.y), U(end.x), U(end.y)});
}

void EmfRecorder::SetPixel(Point p, ColorRef c) {
  Touch(p);
  Record(kSetPixelV, {U(p.x), U(p.y), c});
}

void EmfRecorder::TextOut(Point p, std::string_view text) {
  // The characters, then the advance of each, as the text's consumers expect.
  const QString shown = FromCp1252(text);
  // Widths come from the font last given to SelectFont, so the font must be selected before the
  // text is recorded.
  const QFontMetricsF metrics(ToQFont(font_));
  std::vector<std::uint8_t> tail;
  ByteWriter w(tail);
  for (QChar c : shown) w.U16(c.unicode());
  w.Zeros(Pad4(tail.size()) - tail.size());
  // Offsets count from the start of the record: 8 bytes of type and size plus 17 fields of 4 make
  // 76, where the characters begin. Three characters take 6 bytes, padded to 8, so their advances
  // begin at 84.
  const std::uint32_t dxOffset = static_cast<std::uint32_t>(76 + tail.size());
  qreal x = 0;
  int placed = 0;
  for (QChar c : shown) {
    // Rounding the running total keeps errors from adding up. Three advances of 5.4 end at 5, 11
    // and 16 and are stored as 5, 6 and 5; rounded one by one they would lose a pixel.
    x += metrics.horizontalAdvance(c);
    const int next = static_cast<int>(std::lround(x));
    w.I32(next - placed);
    placed = next;
  }
  const int height = static_cast<int>(std::ceil(metrics.height()));
  const Rect box{p.x, p.y, p.x + placed, p.y + height};
  Touch(box);
  const std::uint32_t chars = static_cast<std::uint32_t>(shown.size());
  Record(kExtTextOutW,
         {U(box.left), U(box.top), U(box.right), U(box.bottom), kGraphicsModeCompatible, 0, 0, U(p.x), U(p.y), chars,
          76, 0, 0, 0, 0, 0, dxOffset},
         tail);
}

void EmfRecorder::FillRect(const Rect& r, const Brush& brush) {
  // A rectangle without an outline covers one pixel less each way.
  const Pen pen = pen_;
  // These must be copies, since SelectPen and SelectBrush overwrite the members. Restoring through
  // the same methods keeps the remembered objects in step with what the file has selected.
  const Brush old = brush_;
  const bool penKnown = penMade_;
  const bool brushKnown = brushMade_;
  SelectPen(Pen::NullPen());
  SelectBrush(brush);
  // For example, {0, 0, 10, 10} is written as {0, 0, 11, 11} and fills ten by ten pixels.
  Rectangle(Rect{r.left, r.top, r.right + 1, r.bottom + 1});
  if (penKnown) SelectPen(pen);
  if (brushKnown) SelectBrush(old);
}

// ---- clipping

void EmfRecorder::ClipRects(const std::vector<Rect>& rects) {
  std::vector<std::uint8_t> tail;
  ByteWriter w(tail);
  Rect bound = rects.empty() ? Rect{} : rects.front();
  for (const Rect& r : rects)
    bound = {std::min(bound.left, r.left), std::min(bound.top, r.top), std::max(bound.right, r.right),
             std::max(bound.bottom, r.bottom)};
  // The region data is a 32-byte header followed by 16 bytes for each rectangle, so two rectangles
  // take 64 bytes.
  w.U32(kRegionHeaderSize);
  w.U32(kRegionRectangles);
  w.U32(static_cast<std::uint32_t>(rects.size()));
  w.U32(static_cast<std::uint32_t>(rects.size() * 16));
  for (int v : {bound.left, bound.top, bound.right, bound.bottom}) w.I32(v);
  for (const Rect& r : rects)
    for (int v : {r.left, r.top, r.right, r.bottom}) w.I32(v);
  Record(kExtSelectClipRgn, {static_cast<std::uint32_t>(tail.size()), kRgnCopy}, tail);
}

void EmfRecorder::SetClipRect(const Rect& r) { ClipRects({r}); }

void EmfRecorder::SetClipPolygon(std::span<const Point> points, FillMode mode) {
  QPolygon polygon;
  for (const Point& p : points) polygon << QPoint(p.x, p.y);
  const QRegion region(polygon, mode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
  std::vector<Rect> rects;
  // QRect::right() is the last column inside, while the edge written here lies one past it: left 0
  // and width 10 give 10, not 9.
  for (const QRect& q : region) rects.push_back({q.left(), q.top(), q.left() + q.width(), q.top() + q.height()});
  // A polygon that encloses nothing still sends one empty rectangle, so that later drawing is
  // clipped away.
  if (rects.empty()) rects.push_back({0, 0, 0, 0});
  ClipRects(rects);
}

// A copy with no region data puts the default clipping back.
void EmfRecorder::ClearClip() { Record(kExtSelectClipRgn, {0, kRgnCopy}); }

// ---- pictures

void EmfRecorder::StretchImage(const Rect& dest, const QImage& pixels) {
  const int w = pixels.width();
  const int h = pixels.height();
  // The product is taken in 64 bits because two large ints could overflow. A null image has no
  // width and is dropped here.
  if (w <= 0 || h <= 0 || static_cast<std::int64_t>(w) * h > kMaxImagePixels) return;
  const QImage image = pixels.convertToFormat(QImage::Format_RGB32);
  const std::uint32_t bitsSize = static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h) * 4;
  std::vector<std::uint8_t> tail;
  tail.reserve(kBitmapInfoHeaderSize + bitsSize);
  ByteWriter info(tail);
  info.U32(kBitmapInfoHeaderSize);
  info.I32(w);
  info.I32(h);  // bottom-up rows
  info.U16(1);
  info.U16(32);
  info.U32(kBiRgb);
  info.U32(bitsSize);
  info.Zeros(16);
  // The positive height written above means the bottom row comes first, so the rows are copied in
  // reverse.
  for (int y = h - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) info.U32(line[x] & 0xFFFFFF);
  }
  Touch(dest);
  // 8 bytes of type and size plus 18 fields of 4 make 80; the bitmap header starts there and the
  // pixels follow it.
  const std::uint32_t offBmi = 80;
  Record(kStretchDiBits,
         {U(dest.left), U(dest.top), U(dest.right), U(dest.bottom), U(dest.left), U(dest.top), 0, 0, U(w), U(h), offBmi,
          kBitmapInfoHeaderSize, offBmi + kBitmapInfoHeaderSize, bitsSize, kDibRgbColors, kSrcCopy, U(dest.Width()),
          U(dest.Height())},
         tail);
}

// ---- the file

std::vector<std::uint8_t> EmfRecorder::Finish(const Rect& frame, const DeviceCaps& reference,
                                              std::u16string_view description) const {
  std::vector<std::uint8_t> out;
  ByteWriter w(out);
  const std::uint32_t descBytes = Pad4(description.size() * 2);
  const std::uint32_t headerSize = static_cast<std::uint32_t>(kHeaderSize) + descBytes;
  // The header states the size of the whole file, so it is worked out before anything is written.
  const std::uint32_t total = headerSize + static_cast<std::uint32_t>(body_.size()) + kEofSize;
  const Rect bounds = drew_ ? bounds_ : Rect{0, 0, 0, 0};
  w.U32(kHeader);
  w.U32(headerSize);
  for (int v : {bounds.left, bounds.top, bounds.right, bounds.bottom}) w.I32(v);
  for (int v : {frame.left, frame.top, frame.right, frame.bottom}) w.I32(v);
  w.U32(kSignature);
  w.U32(kVersion);
  w.U32(total);
  // Record counts only the body; the header and the end record make two more.
  w.U32(records_ + 2);
  w.U16(kHandleCount);
  w.U16(0);
  w.U32(static_cast<std::uint32_t>(description.size()));
  w.U32(description.empty() ? 0 : static_cast<std::uint32_t>(kHeaderSize));
  w.U32(0);  // palette entries
  w.I32(reference.horzRes);
  w.I32(reference.vertRes);
  w.I32(reference.horzSizeMm);
  w.I32(reference.vertSizeMm);
  w.Zeros(12);  // no pixel format, no OpenGL
  // The same size again in micrometres: 320 mm becomes 320000.
  w.I32(reference.horzSizeMm * 1000);
  w.I32(reference.vertSizeMm * 1000);
  for (char16_t c : description) w.U16(c);
  w.Zeros(descBytes - description.size() * 2);
  w.Bytes(body_);
  w.U32(kEof);
  w.U32(kEofSize);
  w.U32(0);
  w.U32(kEofPaletteOffset);
  // The end record closes by repeating its own size, which lets a reader find its start from the
  // end of the file.
  w.U32(kEofSize);
  return out;
}

}  // namespace platform
