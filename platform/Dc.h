// Device context: the drawing surface every window, export and printout paints on.
//
// One concrete class with the classic drawing semantics over a QPainter:
// - a current position (MoveTo/LineTo; LineTo leaves out the end pixel);
// - rectangles and ellipses exclude their right and bottom edges;
// - raster operations copy, XOR, NOTXOR and NOT for lines and fills (raster
//   back ends only; on a printer they draw as copy);
// - text in Windows-1252 bytes with alignment, background mode and colour;
// - clip rectangle or polygon.
//
// Back ends (Kind):
// - Image: a QImage or Bitmap (screen back buffers, bitmaps, pixel tests);
// - Device: any other QPaintDevice, e.g. a QPrinter page or a widget in its
//   paint event (raster devices such as widgets get the exact pixel rules and
//   raster operations too; GetPixel needs an image);
// - Record: no device at all, every call goes to a DcRecorder (metafiles).
// Any Dc can also tee its calls into a DcRecorder (SetRecorder).
//
// Coordinates are device pixels (no mapping modes), clamped to +-2^27. Text
// metrics come from the mapped fonts (see LogFont.h), so they do not depend on
// the back end. A fresh Dc has the stock black pen, a white brush, black text
// on an opaque white background, left-top alignment, copy mode, alternate
// fill, position (0, 0), no clip and DefaultLogFont().
#pragma once

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRegion>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/DcRaster.h"
#include "platform/DcRecorder.h"
#include "platform/DcRegion.h"
#include "platform/DcTypes.h"
#include "platform/LogFont.h"

class QImage;
class QPaintDevice;

namespace platform {

class Dc {
 public:
  enum class Kind { Image, Device, Record };

  // Paints into the image, which must stay alive as long as the Dc. An image of
  // another format is converted to Bitmap::kFormat in place first. One Dc per
  // image at a time (Qt allows one painter per device): a second one on the
  // same image draws nothing. Reading the image (blits, GetPixel) is fine.
  explicit Dc(QImage& image, const DeviceCaps& caps = ScreenCaps());
  explicit Dc(Bitmap& bitmap, const DeviceCaps& caps = ScreenCaps());
  // Paints on another device (a QPrinter page, a widget during its paint event).
  Dc(QPaintDevice& device, const DeviceCaps& caps);
  // Records only.
  Dc(DcRecorder& recorder, const DeviceCaps& caps);
  // Draws nothing: keeps the state and the font metrics of a device with
  // these capabilities (the screen half of a picture that only the export
  // twins write).
  explicit Dc(const DeviceCaps& caps);
  ~Dc();
  // Ends the painting now, before the device goes; nothing draws after.
  void End();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  Kind GetKind() const { return kind_; }
  QImage* Image() { return image_; }  // null unless Kind::Image
  const QImage* Image() const { return image_; }
  // Tees every later call into the recorder (null detaches); on attach the
  // recorder receives the current state.
  void SetRecorder(DcRecorder* recorder);

  // Device capabilities.
  const DeviceCaps& Caps() const { return caps_; }
  int GetDeviceCaps(DeviceCap index) const;

  // State; each setter returns the previous value.
  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  LogFont SelectFont(const LogFont& font);
  const Pen& GetPen() const { return pen_; }
  const Brush& GetBrush() const { return brush_; }
  const LogFont& GetFont() const { return font_; }
  ColorRef SetTextColor(ColorRef color);
  ColorRef SetBkColor(ColorRef color);
  BkMode SetBkMode(BkMode mode);
  unsigned SetTextAlign(unsigned flags);
  Rop2 SetRop2(Rop2 rop);
  FillMode SetPolyFillMode(FillMode mode);
  ColorRef GetTextColor() const { return textColor_; }
  ColorRef GetBkColor() const { return bkColor_; }
  BkMode GetBkMode() const { return bkMode_; }
  unsigned GetTextAlign() const { return textAlign_; }
  Rop2 GetRop2() const { return rop_; }
  FillMode GetPolyFillMode() const { return fillMode_; }

  // Lines: MoveTo returns the previous position; LineTo draws from the current
  // position up to, not including, (x, y) and moves there.
  Point MoveTo(int x, int y);
  void LineTo(int x, int y);
  Point GetCurrentPosition() const { return position_; }
  // Joined segments, each without its end pixel; the current position is unused.
  void Polyline(std::span<const Point> points);

  // Filled shapes: brush inside, pen outline.
  void Polygon(std::span<const Point> points);
  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);
  // Outline of the ellipse in the box, counter-clockwise from the radial through
  // the start point to the radial through the end point (equal: the whole ellipse).
  void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  // Fills left..right-1, top..bottom-1 with the brush, ignoring pen and raster op.
  void FillRect(const Rect& rect, const Brush& brush);

  ColorRef SetPixel(int x, int y, ColorRef color);  // returns the colour set
  ColorRef GetPixel(int x, int y) const;            // kInvalidColor when unknown

  // Text (Windows-1252 bytes) in the selected font, aligned to (x, y) by the
  // text-align flags; opaque mode first fills the text box with the bk colour.
  void TextOut(int x, int y, std::string_view text);
  Size GetTextExtent(std::string_view text) const;
  TextMetrics GetTextMetrics() const;
  // The QFont the selected LogFont draws with.
  const QFont& CurrentQFont() const { return qfont_; }

  // Clipping (replaces any earlier clip).
  void SetClipRect(const Rect& rect);
  void SetClipPolygon(std::span<const Point> points, FillMode mode = FillMode::Alternate);
  void SetClipRegion(const Region& region);  // a copy; later changes to region do not apply
  void ClearClip();
  bool HasClip() const { return hasClip_; }
  // The clip as it stands, and back (a recorder gets its bounding box).
  const QRegion& ClipPixels() const { return clip_; }
  void RestoreClip(bool hadClip, const QRegion& pixels);

  // Copies (SRCCOPY) a w x h block of src at (xSrc, ySrc) to (x, y); src must be
  // an image Dc (or the same Dc). Returns false when nothing could be copied.
  bool BitBlt(int x, int y, int w, int h, const Dc& src, int xSrc, int ySrc);
  bool StretchBlt(const Rect& dest, const Dc& src, const Rect& srcRect);
  // Draws (a part of) an image, stretched to dest.
  void DrawImage(const Rect& dest, const QImage& image, const Rect& srcRect);
  void DrawImage(int x, int y, const QImage& image);

  // Escape hatch for back ends that need Qt directly (null for Kind::Record).
  QPainter* Painter() { return painter_.get(); }

 private:
  void Init();
  static TextMetrics MeasureFont(const QFont& font);
  // Sets pen, brush and composition for a line or fill; false when the raster
  // operation draws nothing. The painter keeps what it was given until the
  // device state changes.
  bool PrepareShape(bool withPen, bool withBrush);
  // The Qt pen and brush of the selected pen and brush under the raster
  // operation, made once per change.
  void RebuildPainterTools();
  // The painter was given something else (text, blits, a temporary pen).
  void PainterChanged() { prepared_ = kNotPrepared; }
  // Sets the pixels of a 1-pixel pen straight in the image where it can
  // (copy or XOR, no clip or a rectangle); false where the painter must.
  bool WritePixelsDirect(const std::vector<Point>& pixels);
  void PrepareCopy();
  void DrawRasterEllipse(const Rect& r);
  bool DrawsPixelPaths() const;
  Rect PixelBounds() const;
  void DrawPixelPath(std::span<const Point> points);
  QString ToDrawnText(std::string_view text) const;
  Rect TextBox(int x, int y, Size extent, int ascent) const;

  Kind kind_;
  bool raster_ = false;  // a raster paint engine: exact pixels, raster ops
  QImage* image_ = nullptr;
  std::unique_ptr<QPainter> painter_;
  DcRecorder* recorder_ = nullptr;
  DeviceCaps caps_;

  Pen pen_ = Pen::StockBlack();
  Brush brush_ = Brush::StockWhite();
  LogFont font_;
  QFont qfont_;
  // Measured when first asked for: most contexts (blits, fills, curves)
  // never draw text in the font they start with.
  mutable std::optional<TextMetrics> metrics_;
  const TextMetrics& Metrics() const;
  ColorRef textColor_ = Rgb(0, 0, 0);
  ColorRef bkColor_ = Rgb(255, 255, 255);
  BkMode bkMode_ = BkMode::Opaque;
  unsigned textAlign_ = TextAlign::kLeft | TextAlign::kTop;
  Rop2 rop_ = Rop2::CopyPen;
  FillMode fillMode_ = FillMode::Alternate;
  Point position_;
  DashWalker dash_;
  bool hasClip_ = false;
  QRegion clip_;
  // What the painter was last prepared with (-1: unknown), and the tools.
  static constexpr int kNotPrepared = -1;
  int prepared_ = kNotPrepared;
  QPen qpen_;
  QBrush qbrush_;
  QPainter::CompositionMode composition_ = QPainter::CompositionMode_SourceOver;
  // Scratch of the pixel paths, kept to spare an allocation per LineTo.
  std::vector<Point> pixels_;
  std::vector<QPoint> on_;
  std::vector<QPoint> gaps_;
};

// The font a fresh Dc has selected (a 16-pixel sans-serif).
LogFont DefaultLogFont();

// The capabilities of a paint device (a printer page: its printable area in
// device pixels and millimetres, its resolution).
DeviceCaps CapsOfDevice(const QPaintDevice& device);

}  // namespace platform
