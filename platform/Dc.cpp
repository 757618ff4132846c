/*
 * Gives a device context's drawing model on top of QPainter, with an image, another paint device
 * or just a recorder behind it. A typical drawing call bounds its coordinates, has PrepareShape
 * (pen and brush shapes) or PrepareCopy (fills, text, images) set up the painter, draws, and then
 * passes the operation to the recorder, even if nothing could be painted. Thin pens on raster
 * devices are walked pixel by pixel; wide pens and vector devices go through Qt. The selected
 * tools are kept here, and RebuildPainterTools turns them into Qt tools when the pen, brush or
 * raster operation changes.
 */
#include "platform/Dc.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QtMath>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Codepage.h"
#include "platform/DcRaster.h"
#include "platform/FontMap.h"

namespace platform {
namespace {

constexpr int kDefaultFontHeight = -16;
constexpr qreal kTenthsPerDegree = 10.0;
constexpr qreal kSixteenthsPerDegree = 16.0;
constexpr qreal kFullTurnDegrees = 360.0;
constexpr qreal kDegreesPerRadian = 57.29577951308232;
constexpr qreal kMetricSlack = 1e-6;  // keeps exact metrics from rounding up

// Dash patterns of 1-pixel styled pens, in pixels (on, off, ...).
std::vector<int> DashLengths(PenStyle style) {
  switch (style) {
    case PenStyle::Dash: return {18, 6};
    case PenStyle::Dot: return {3, 3};
    case PenStyle::DashDot: return {9, 6, 3, 6};
    case PenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

// Qt's pens get the same lengths that the DashWalker steps through on the pixel route, so a style
// has one pattern in both. Solid and Null give an empty list.
QList<qreal> DashPattern(PenStyle style) {
  QList<qreal> pattern;
  for (int n : DashLengths(style)) pattern.append(n);
  return pattern;
}

// Takes points that the pixel routines have already produced, so they are passed on without
// clamping; caller-supplied shapes go through ToQPolygon instead.
QPolygon ToQPoints(const std::vector<Point>& points) {
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const Point& p : points) polygon.append(QPoint(p.x, p.y));
  return polygon;
}

Qt::BrushStyle HatchPattern(HatchStyle hatch) {
  switch (hatch) {
    case HatchStyle::Horizontal: return Qt::HorPattern;
    case HatchStyle::Vertical: return Qt::VerPattern;
    case HatchStyle::ForwardDiagonal: return Qt::FDiagPattern;
    case HatchStyle::BackwardDiagonal: return Qt::BDiagPattern;
    case HatchStyle::Cross: return Qt::CrossPattern;
    case HatchStyle::DiagonalCross: return Qt::DiagCrossPattern;
  }
  return Qt::HorPattern;
}

QPolygon ToQPolygon(std::span<const Point> points) {
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const Point& p : points) polygon.append(QPoint(ClampCoord(p.x), ClampCoord(p.y)));
  return polygon;
}

// Right and bottom are exclusive in Rect, so the QRect is built from width and height and not from
// its corner points.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Clamps first, then sorts the edges, so a box given from any corner works: (10, 20, 4, 5) becomes
// left 4, top 5, right 10, bottom 20. Width and height of the result are therefore zero or more.
Rect Normalized(int left, int top, int right, int bottom) {
  left = ClampCoord(left);
  top = ClampCoord(top);
  right = ClampCoord(right);
  bottom = ClampCoord(bottom);
  return Rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// A metric of 15.2 becomes 16, while 15.0000001, which is 15 with floating-point noise, stays 15.
int RoundedUp(qreal v) { return static_cast<int>(std::ceil(v - kMetricSlack)); }

}  // namespace

LogFont DefaultLogFont() {
  LogFont f;
  f.height = kDefaultFontHeight;
  f.weight = kWeightNormal;
  f.pitchAndFamily = kVariablePitch | kFamilySwiss;
  f.SetFaceName("Arial");
  return f;
}

DeviceCaps CapsOfDevice(const QPaintDevice& device) {
  DeviceCaps caps;
  caps.horzRes = device.width();
  caps.vertRes = device.height();
  caps.horzSizeMm = device.widthMM();
  caps.vertSizeMm = device.heightMM();
  caps.logPixelsX = device.logicalDpiX();
  caps.logPixelsY = device.logicalDpiY();
  return caps;
}

Dc::Dc(QImage& image, const DeviceCaps& caps) : kind_(Kind::Image), image_(&image), caps_(caps) {
  // The caller's own image is converted in place, and this must come before the painter is opened
  // on it. The Dc keeps just a pointer, so the image has to outlive it.
  if (image_->format() != QImage::Format_RGB32 && image_->format() != QImage::Format_ARGB32_Premultiplied) {
    *image_ = image_->convertToFormat(Bitmap::kFormat);
  }
  painter_ = std::make_unique<QPainter>(image_);
  Init();
}

Dc::Dc(Bitmap& bitmap, const DeviceCaps& caps) : Dc(bitmap.Image(), caps) {}

Dc::Dc(QPaintDevice& device, const DeviceCaps& caps) : kind_(Kind::Device), caps_(caps) {
  painter_ = std::make_unique<QPainter>(&device);
  Init();
}

// Init runs first so that the state SetRecorder sends is the default pen, brush, font and modes.
Dc::Dc(DcRecorder& recorder, const DeviceCaps& caps) : kind_(Kind::Record), recorder_(&recorder), caps_(caps) {
  Init();
  SetRecorder(&recorder);
}

Dc::Dc(const DeviceCaps& caps) : kind_(Kind::Record), caps_(caps) { Init(); }

Dc::~Dc() { End(); }

// Lets the caller finish painting before the Dc itself goes away. The destructor calls it again,
// and the isActive test turns that second call into nothing.
void Dc::End() {
  if (painter_ && painter_->isActive()) painter_->end();
}

// Shared by the constructors and run after the painter, if there is one, has been created. The
// raster test has to come before RebuildPainterTools, which chooses composition modes and wide
// dash patterns by it.
void Dc::Init() {
  font_ = DefaultLogFont();
  qfont_ = ToQFont(font_);
  metrics_.reset();
  // A device that cannot be painted (a null image) leaves a Dc that draws
  // nothing but still keeps state, metrics and any recorder.
  if (painter_ && !painter_->isActive()) painter_.reset();
  if (painter_) {
    // Raster engines (images, widgets' back stores) get exact pixels and raster
    // operations; vector devices such as printers draw through Qt.
    raster_ =
        painter_->isActive() && painter_->paintEngine() && painter_->paintEngine()->type() == QPaintEngine::Raster;
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  }
  RebuildPainterTools();
}

// A recorder attached halfway through gets the current tools, colours, modes and position at once,
// because later calls report just their own change. Passing null stops the recording.
void Dc::SetRecorder(DcRecorder* recorder) {
  recorder_ = recorder;
  if (!recorder_) return;
  recorder_->SelectPen(pen_);
  recorder_->SelectBrush(brush_);
  recorder_->SelectFont(font_);
  recorder_->SetTextColor(textColor_);
  recorder_->SetBkColor(bkColor_);
  recorder_->SetBkMode(bkMode_);
  recorder_->SetTextAlign(textAlign_);
  recorder_->SetRop2(rop_);
  recorder_->SetPolyFillMode(fillMode_);
  recorder_->MoveTo(position_);
}

int Dc::GetDeviceCaps(DeviceCap index) const {
  switch (index) {
    case DeviceCap::HorzSize: return caps_.horzSizeMm;
    case DeviceCap::VertSize: return caps_.vertSizeMm;
    case DeviceCap::HorzRes: return caps_.horzRes;
    case DeviceCap::VertRes: return caps_.vertRes;
    case DeviceCap::LogPixelsX: return caps_.logPixelsX;
    case DeviceCap::LogPixelsY: return caps_.logPixelsY;
  }
  return 0;
}

// ---- state -----------------------------------------------------------------

namespace {

// Sets one piece of device state, tells the recorder, and hands back the old value.
template <class T>
T ExchangeState(T& member, T value, DcRecorder* recorder, void (DcRecorder::*note)(T)) {
  T old = std::exchange(member, value);
  if (recorder) (recorder->*note)(member);
  return old;
}

}  // namespace

Pen Dc::SelectPen(const Pen& pen) {
  const Pen old = pen_;
  // The walker is replaced only when the style changes, but its pattern restarts on every
  // selection, even of an equal pen. The Qt tools are rebuilt only for a pen that differs.
  if (pen_.style != pen.style) dash_ = DashWalker(DashLengths(pen.style));
  dash_.Reset();
  if (!(pen_ == pen)) {
    pen_ = pen;
    RebuildPainterTools();
  }
  if (recorder_) recorder_->SelectPen(pen_);
  return old;
}

Brush Dc::SelectBrush(const Brush& brush) {
  const Brush old = brush_;
  if (!(brush_ == brush)) {
    brush_ = brush;
    RebuildPainterTools();
  }
  if (recorder_) recorder_->SelectBrush(brush_);
  return old;
}

LogFont Dc::SelectFont(const LogFont& font) {
  const LogFont old = font_;
  font_ = font;
  qfont_ = ToQFont(font_);
  // The cached metrics belong to the old font; Metrics() measures again when they are next asked
  // for.
  metrics_.reset();
  if (recorder_) recorder_->SelectFont(font_);
  return old;
}

ColorRef Dc::SetTextColor(ColorRef color) {
  return ExchangeState(textColor_, color, recorder_, &DcRecorder::SetTextColor);
}

ColorRef Dc::SetBkColor(ColorRef color) {
  // PrepareShape copies the background colour and mode into the painter, so a change here must
  // make the next shape set the painter up again. The text colour needs no such step, since
  // TextOut reads it on each call.
  PainterChanged();
  return ExchangeState(bkColor_, color, recorder_, &DcRecorder::SetBkColor);
}

BkMode Dc::SetBkMode(BkMode mode) {
  PainterChanged();
  return ExchangeState(bkMode_, mode, recorder_, &DcRecorder::SetBkMode);
}

unsigned Dc::SetTextAlign(unsigned flags) {
  return ExchangeState(textAlign_, flags, recorder_, &DcRecorder::SetTextAlign);
}

Rop2 Dc::SetRop2(Rop2 rop) {
  const Rop2 old = ExchangeState(rop_, rop, recorder_, &DcRecorder::SetRop2);
  if (old != rop) RebuildPainterTools();
  return old;
}

FillMode Dc::SetPolyFillMode(FillMode mode) {
  return ExchangeState(fillMode_, mode, recorder_, &DcRecorder::SetPolyFillMode);
}

// ---- painter set-up ------------------------------------------------------------

void Dc::RebuildPainterTools() {
  prepared_ = kNotPrepared;
  composition_ = QPainter::CompositionMode_SourceOver;
  std::optional<QColor> forced;
  // Black and White replace the tool's colour and keep normal composition, so they also work on
  // devices without raster operations. Nop is not handled here: PrepareShape stops the drawing
  // instead.
  switch (rop_) {
    case Rop2::XorPen: composition_ = QPainter::RasterOp_SourceXorDestination; break;
    case Rop2::NotXorPen: composition_ = QPainter::RasterOp_NotSourceXorDestination; break;
    case Rop2::Not: composition_ = QPainter::RasterOp_NotDestination; break;
    case Rop2::Black: forced = QColor(Qt::black); break;
    case Rop2::White: forced = QColor(Qt::white); break;
    default: break;
  }
  // The RasterOp modes are left to the raster engine; other engines draw these pens and brushes
  // with plain composition.
  if (!raster_) composition_ = QPainter::CompositionMode_SourceOver;

  if (pen_.style != PenStyle::Null) {
    QPen qpen(forced.value_or(ToQColor(pen_.color)));
    if (pen_.width <= 1) {
      qpen.setWidth(0);  // cosmetic: one pixel on every device
      qpen.setCapStyle(Qt::FlatCap);
      qpen.setJoinStyle(Qt::MiterJoin);
      if (pen_.style != PenStyle::Solid) qpen.setDashPattern(DashPattern(pen_.style));
    } else {
      qpen.setWidth(pen_.width);
      qpen.setCapStyle(Qt::RoundCap);
      qpen.setJoinStyle(Qt::RoundJoin);
      // The screen draws a wide styled pen solid, as the classic device
      // does; on paper the printer widths would lose every dotted line, so
      // there the pattern grows with the width.
      if (!raster_ && pen_.style != PenStyle::Solid) {
        qpen.setCapStyle(Qt::FlatCap);
        // Qt counts dash lengths in pen widths, so a dotted pen 4 wide gets 12 on and 12 off. The
        // cap is flat because round caps would add half a width to both ends of a dash and eat
        // into the gaps.
        qpen.setDashPattern(DashPattern(pen_.style));
      }
    }
    qpen_ = qpen;
  } else {
    qpen_ = QPen(Qt::NoPen);
  }

  if (brush_.style != BrushStyle::Null) {
    const QColor color = forced.value_or(ToQColor(brush_.color));
    qbrush_ = brush_.style == BrushStyle::Hatched ? QBrush(color, HatchPattern(brush_.hatch)) : QBrush(color);
  } else {
    qbrush_ = QBrush(Qt::NoBrush);
  }
}

// Sets the painter up for a shape and remembers the choice as two bits: 1 for the pen, 2 for the
// brush. A run of LineTo calls asks for 1 each time and pays for the set-up once. Code that
// changes the painter's pen or brush after this must put it back or call PainterChanged, or the
// next shape draws with the wrong tools. False means there is nothing to paint, but callers still
// record.
bool Dc::PrepareShape(bool withPen, bool withBrush) {
  if (!painter_ || rop_ == Rop2::Nop) return false;
  const int wanted = (withPen ? 1 : 0) | (withBrush ? 2 : 0);
  if (prepared_ == wanted) return true;
  static const QPen kNoPen(Qt::NoPen);
  static const QBrush kNoBrush(Qt::NoBrush);
  painter_->setCompositionMode(composition_);
  painter_->setPen(withPen ? qpen_ : kNoPen);
  painter_->setBrush(withBrush ? qbrush_ : kNoBrush);
  painter_->setBackground(ToQColor(bkColor_));
  painter_->setBackgroundMode(bkMode_ == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  prepared_ = wanted;
  return true;
}

// Fills, text and images ignore the raster operation and the selected tools. The painter is used
// without a check, so callers must have tested painter_ first.
void Dc::PrepareCopy() {
  PainterChanged();
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(Qt::NoBrush);
  painter_->setBackgroundMode(Qt::TransparentMode);
}

// ---- lines -------------------------------------------------------------------

Point Dc::MoveTo(int x, int y) {
  const Point old = position_;
  position_ = ClampPoint(Point{x, y});
  // A move restarts the dash pattern. LineTo does not, so a chain of LineTo calls carries the
  // pattern on around its corners.
  dash_.Reset();
  if (recorder_) recorder_->MoveTo(position_);
  return old;
}

// Pixels the raster paths produce: the image and a margin (what lies beyond
// is never seen, so far-away ends cost nothing).
Rect Dc::PixelBounds() const {
  constexpr int kMargin = 2;
  if (!painter_ || !painter_->device()) return Rect{-kCoordLimit, -kCoordLimit, kCoordLimit, kCoordLimit};
  const QPaintDevice* device = painter_->device();
  return Rect{-kMargin, -kMargin, device->width() + kMargin, device->height() + kMargin};
}

// Decides the route for outlines: a visible pen up to one pixel wide on a raster device is walked
// pixel by pixel, the rest is left to Qt.
bool Dc::DrawsPixelPaths() const { return raster_ && pen_.width <= 1 && pen_.style != PenStyle::Null; }

// 1-pixel pens on images: every segment leaves out its end pixel whatever its
// direction, and each pixel is touched once (so XOR undoes itself).
void Dc::DrawPixelPath(std::span<const Point> points) {
  pixels_.clear();
  on_.clear();
  gaps_.clear();
  const Rect bounds = PixelBounds();
  for (size_t i = 1; i < points.size(); ++i) AppendLinePixels(points[i - 1], points[i], bounds, pixels_);
  // The direct writer either refuses before it has taken a single dash step or writes the whole
  // path. The painter route below can therefore start from the same place in the pattern.
  if (WritePixelsDirect(pixels_)) return;
  for (const Point& p : pixels_) (dash_.Next() ? on_ : gaps_).push_back(QPoint(p.x, p.y));
  const QPen pen = painter_->pen();
  if (!on_.empty()) painter_->drawPoints(on_.data(), static_cast<int>(on_.size()));
  // In opaque mode the gaps of a styled pen are painted too. They take the background colour for
  // the copy and XOR operations; for the others the pen keeps its colour, which Black and White
  // have already forced.
  if (!gaps_.empty() && bkMode_ == BkMode::Opaque) {
    QPen gapPen = pen;
    gapPen.setStyle(Qt::SolidLine);
    if (rop_ == Rop2::CopyPen || rop_ == Rop2::XorPen || rop_ == Rop2::NotXorPen) gapPen.setColor(ToQColor(bkColor_));
    painter_->setPen(gapPen);
    painter_->drawPoints(gaps_.data(), static_cast<int>(gaps_.size()));
    painter_->setPen(pen);
  }
}

bool Dc::WritePixelsDirect(const std::vector<Point>& pixels) {
  // Writing through raw memory needs 32-bit pixels of a known layout. A shared image is refused
  // because bits() would first detach it into a new copy.
  if (image_ == nullptr || image_->format() != QImage::Format_RGB32 || !image_->isDetached()) return false;
  if (rop_ != Rop2::CopyPen && rop_ != Rop2::XorPen) return false;
  // Only where the painter would put the pixels where they are.
  if (painter_->hasClipping() != hasClip_ || !painter_->transform().isIdentity()) return false;
  QRect area = image_->rect();
  if (hasClip_) {
    // One rectangle can be tested by a simple intersection with the image; a clip of several
    // rectangles, or an empty one, is left to the painter.
    if (clip_.rectCount() != 1) return false;
    area &= clip_.boundingRect();
  }
  const bool gaps = bkMode_ == BkMode::Opaque;
  const QRgb on = ToQColor(pen_.color).rgb();
  const QRgb off = ToQColor(bkColor_).rgb();
  const bool xorMode = rop_ == Rop2::XorPen;
  uchar* bits = image_->bits();
  const qsizetype stride = image_->bytesPerLine();
  for (const Point& p : pixels) {
    // The dash step is taken before the clip test, so hidden pixels use up their share of the
    // pattern and the visible dashes do not shift with the clip.
    const bool drawn = dash_.Next();
    if ((!drawn && !gaps) || !area.contains(p.x, p.y)) continue;
    QRgb* pixel = reinterpret_cast<QRgb*>(bits + p.y * stride) + p.x;
    const QRgb c = drawn ? on : off;
    // The mask leaves the unused top byte alone. A red pen on white turns 0xFFFFFFFF into
    // 0xFF00FFFF, and drawing it a second time brings the white back.
    if (xorMode)
      *pixel ^= (c & 0x00FFFFFFu);
    else
      *pixel = c;
  }
  return true;
}

void Dc::LineTo(int x, int y) {
  const Point from = position_;
  const Point to = ClampPoint(Point{x, y});
  if (from != to && PrepareShape(true, false) && pen_.style != PenStyle::Null) {
    if (DrawsPixelPaths()) {
      const Point path[] = {from, to};
      DrawPixelPath(path);
    } else {
      painter_->drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
    }
  }
  // The position moves on even when nothing was drawn, as with a null pen or no painter, so the
  // next segment starts where the caller expects.
  position_ = to;
  if (recorder_) recorder_->LineTo(to);
}

void Dc::Polyline(std::span<const Point> points) {
  if (points.size() >= 2 && PrepareShape(true, false) && pen_.style != PenStyle::Null) {
    if (DrawsPixelPaths()) {
      dash_.Reset();
      DrawPixelPath(points);
    } else {
      painter_->drawPolyline(ToQPolygon(points));
    }
  }
  // A single point draws nothing but is still recorded; an empty list is neither drawn nor
  // recorded.
  if (recorder_ && !points.empty()) recorder_->Polyline(points);
}

// ---- filled shapes --------------------------------------------------------------

void Dc::Polygon(std::span<const Point> points) {
  if (points.size() >= 2 && PrepareShape(true, true)) {
    const Qt::FillRule rule = fillMode_ == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill;
    if (DrawsPixelPaths()) {
      const QPen pen = painter_->pen();
      painter_->setPen(Qt::NoPen);
      if (painter_->brush().style() != Qt::NoBrush) painter_->drawPolygon(ToQPolygon(points), rule);
      painter_->setPen(pen);
      // The first point is repeated to close the outline. As each segment leaves out its end
      // pixel, every corner is drawn by the segment that starts there, and so once.
      std::vector<Point> closed(points.begin(), points.end());
      closed.push_back(points.front());
      dash_.Reset();
      DrawPixelPath(closed);
    } else {
      painter_->drawPolygon(ToQPolygon(points), rule);
    }
  }
  if (recorder_ && !points.empty()) recorder_->Polygon(points);
}

void Dc::Rectangle(int left, int top, int right, int bottom) {
  const Rect r = Normalized(left, top, right, bottom);
  if (r.Width() > 0 && r.Height() > 0 && PrepareShape(true, true)) {
    const bool outlined = pen_.style != PenStyle::Null;
    if (brush_.style != BrushStyle::Null) {
      // The interior only, so an outline in XOR mode is not inverted twice.
      const QRect inside = outlined ? ToQRect(r).adjusted(1, 1, -1, -1) : ToQRect(r);
      if (!inside.isEmpty()) {
        const QPen pen = painter_->pen();
        painter_->setPen(Qt::NoPen);
        painter_->drawRect(inside);
        painter_->setPen(pen);
      }
    }
    if (outlined) {
      painter_->setBrush(Qt::NoBrush);
      // The brush set by PrepareShape has just been taken away, so the next shape must not rely on
      // it.
      PainterChanged();
      const Point frame[] = {
          {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
      if (DrawsPixelPaths()) {
        dash_.Reset();
        if (r.Width() == 1 || r.Height() == 1) {
          // A one-pixel-thin box: the frame would cover its pixels twice.
          std::vector<Point> line;
          AppendLinePixels(frame[0], frame[2], PixelBounds(), line);
          // The line leaves out its end pixel, so the far corner is added by hand. For a box of
          // one pixel both corners are the same, and this is the pixel that gets drawn.
          line.push_back(frame[2]);
          painter_->drawPoints(ToQPoints(line));
        } else {
          DrawPixelPath(frame);
        }
      } else {
        // Only the first four points are passed, because drawPolygon closes the shape itself.
        painter_->drawPolygon(ToQPolygon(std::span<const Point>(frame, 4)));
      }
    }
  }
  if (recorder_) recorder_->Rectangle(r);
}

void Dc::Ellipse(int left, int top, int right, int bottom) {
  const Rect r = Normalized(left, top, right, bottom);
  if (r.Width() > 0 && r.Height() > 0 && PrepareShape(true, true)) {
    if (raster_) {
      DrawRasterEllipse(r);
    } else {
      // The size is one less because Qt's one-pixel outline reaches one pixel beyond the rectangle
      // it is given.
      painter_->drawEllipse(QRectF(r.left, r.top, r.Width() - 1, r.Height() - 1));
    }
  }
  if (recorder_) recorder_->Ellipse(r);
}

// Pixel-exact ellipse for images: brush inside, 1-pixel solid outline drawn
// here too; styled or wide outlines go through the painter.
void Dc::DrawRasterEllipse(const Rect& r) {
  const EllipsePixels pixels = RasterizeEllipse(r, PixelBounds());
  const QPen pen = painter_->pen();
  const QBrush brush = painter_->brush();
  const bool outlined = pen.style() != Qt::NoPen;
  // Only a thin solid pen can be drawn from the outline spans. In the other cases those spans are
  // filled with the brush, so that no unfilled ring is left under a dashed or wide outline, or
  // where there is no pen.
  const bool simpleOutline = outlined && pen_.width <= 1 && pen_.style == PenStyle::Solid;
  painter_->setPen(Qt::NoPen);
  auto fillSpans = [this](const std::vector<PixelSpan>& spans) {
    for (const PixelSpan& s : spans) painter_->drawRect(QRect(s.x0, s.y, s.x1 - s.x0 + 1, 1));
  };
  if (brush.style() != Qt::NoBrush) {
    fillSpans(pixels.interior);
    if (!simpleOutline) fillSpans(pixels.outline);
  }
  if (simpleOutline) {
    // The spans are drawn as filled one-pixel-high boxes without a pen, so the outline's colour
    // has to be given as a brush.
    painter_->setBrush(pen.color());
    fillSpans(pixels.outline);
  } else if (outlined) {
    painter_->setBrush(Qt::NoBrush);
    painter_->setPen(pen);
    painter_->drawEllipse(QRectF(r.left, r.top, r.Width() - 1, r.Height() - 1));
  }
  // Both tools go back as PrepareShape left them, since it will skip the set-up if the next shape
  // wants the same pair.
  painter_->setPen(pen);
  painter_->setBrush(brush);
}

void Dc::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  const Rect r = Normalized(left, top, right, bottom);
  if (r.Width() > 0 && r.Height() > 0 && PrepareShape(true, false) && pen_.style != PenStyle::Null) {
    if (DrawsPixelPaths() && pen_.style == PenStyle::Solid) {
      const Point from = ClampPoint(Point{xStart, yStart});
      const Point to = ClampPoint(Point{xEnd, yEnd});
      const std::vector<Point> pixels = ArcPixels(r, from, to, PixelBounds());
      if (!pixels.empty()) painter_->drawPoints(ToQPoints(pixels));
    } else {
      const qreal a = r.Width() / 2.0;
      const qreal b = r.Height() / 2.0;
      const qreal cx = r.left + a;
      const qreal cy = r.top + b;
      // Angles are measured after dividing by the half axes, so the end points need not lie on the
      // ellipse. Screen y grows downwards and Qt's angles run counter-clockwise, hence the minus
      // sign.
      const qreal start = std::atan2(-(yStart - cy) / b, (xStart - cx) / a) * kDegreesPerRadian;
      const qreal end = std::atan2(-(yEnd - cy) / b, (xEnd - cx) / a) * kDegreesPerRadian;
      qreal span = std::fmod(end - start, kFullTurnDegrees);
      // The arc runs counter-clockwise from start to end. From 0 to 90 degrees the span is 90,
      // passed as 1440 sixteenths; from 90 to 0 it is -90 and becomes 270. Equal angles give the
      // full turn.
      if (span <= 0) span += kFullTurnDegrees;
      painter_->drawArc(QRectF(r.left, r.top, r.Width() - 1, r.Height() - 1), qRound(start * kSixteenthsPerDegree),
                        qRound(span * kSixteenthsPerDegree));
    }
  }
  if (recorder_) recorder_->Arc(r, Point{xStart, yStart}, Point{xEnd, yEnd});
}

void Dc::FillRect(const Rect& rect, const Brush& brush) {
  const Rect r = Normalized(rect.left, rect.top, rect.right, rect.bottom);
  if (painter_ && r.Width() > 0 && r.Height() > 0 && brush.style != BrushStyle::Null) {
    PrepareCopy();
    const QColor color = ToQColor(brush.color);
    if (brush.style == BrushStyle::Hatched) {
      // PrepareCopy has made the background transparent, so the state that colours the space
      // between hatch lines must be set after it.
      painter_->setBackground(ToQColor(bkColor_));
      painter_->setBackgroundMode(bkMode_ == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
      painter_->fillRect(ToQRect(r), QBrush(color, HatchPattern(brush.hatch)));
    } else {
      painter_->fillRect(ToQRect(r), color);
    }
  }
  if (recorder_) recorder_->FillRect(r, brush);
}

// ---- pixels --------------------------------------------------------------------

ColorRef Dc::SetPixel(int x, int y, ColorRef color) {
  if (painter_) {
    // The pixel is a one by one fill, so the clip applies to it but the raster operation does not.
    PrepareCopy();
    painter_->fillRect(QRect(x, y, 1, 1), ToQColor(color));
  }
  if (recorder_) recorder_->SetPixel(Point{x, y}, color);
  return color;
}

ColorRef Dc::GetPixel(int x, int y) const {
  // Reading needs an image; on a printer or a recording the answer is kInvalidColor, as it is
  // outside the image or the clip.
  if (!image_ || !image_->valid(x, y)) return kInvalidColor;
  if (hasClip_ && !clip_.contains(QPoint(x, y))) return kInvalidColor;
  const QRgb p = image_->pixel(x, y);
  return Rgb(qRed(p), qGreen(p), qBlue(p));
}

// ---- text ----------------------------------------------------------------------

QString Dc::ToDrawnText(std::string_view text) const {
  return font_.charset == kSymbolCharset ? FromSymbolBytes(text) : FromCp1252(text);
}

const TextMetrics& Dc::Metrics() const {
  // Measured on first use and kept until another font is selected.
  if (!metrics_) metrics_ = MeasureFont(qfont_);
  return *metrics_;
}

TextMetrics Dc::GetTextMetrics() const { return Metrics(); }

TextMetrics Dc::MeasureFont(const QFont& font) {
  const QFontMetricsF fm(font);
  TextMetrics tm;
  tm.ascent = RoundedUp(fm.ascent());
  tm.descent = RoundedUp(fm.descent());
  tm.height = tm.ascent + tm.descent;
  // With ascent 15 and descent 4 a 16-pixel font is 19 high and has an internal leading of 3.
  tm.internalLeading = std::max(0, tm.height - font.pixelSize());
  tm.externalLeading = std::max(0, static_cast<int>(std::lround(fm.leading())));
  tm.aveCharWidth = static_cast<int>(std::lround(fm.averageCharWidth()));
  tm.maxCharWidth = static_cast<int>(std::lround(fm.maxWidth()));
  return tm;
}

Size Dc::GetTextExtent(std::string_view text) const {
  // Empty text has no width but still the height of a line.
  if (text.empty()) return Size{0, Metrics().height};
  const QFontMetricsF fm(qfont_);
  return Size{static_cast<int>(std::lround(fm.horizontalAdvance(ToDrawnText(text)))), Metrics().height};
}

// Places the text's box around the reference point by the alignment flags. Text 40 by 19 with
// ascent 15, right-aligned on the baseline at (100, 50), gets the box (60, 35) to (100, 54).
Rect Dc::TextBox(int x, int y, Size extent, int ascent) const {
  int dx = 0;
  switch (textAlign_ & TextAlign::kHorizontalMask) {
    case TextAlign::kRight: dx = -extent.cx; break;
    case TextAlign::kCenter: dx = -extent.cx / 2; break;
    default: break;
  }
  int dy = 0;
  switch (textAlign_ & TextAlign::kVerticalMask) {
    case TextAlign::kBaseline: dy = -ascent; break;
    case TextAlign::kBottom: dy = -extent.cy; break;
    default: break;
  }
  return Rect{x + dx, y + dy, x + dx + extent.cx, y + dy + extent.cy};
}

void Dc::TextOut(int x, int y, std::string_view text) {
  const bool updateCp = (textAlign_ & TextAlign::kUpdateCp) != 0;
  // With kUpdateCp the text starts at the current position and the x and y arguments are ignored.
  const Point ref = updateCp ? position_ : ClampPoint(Point{x, y});
  const Size extent = GetTextExtent(text);
  if (painter_) {
    const TextMetrics tm = GetTextMetrics();
    const Rect box = TextBox(0, 0, extent, tm.ascent);
    painter_->save();
    PrepareCopy();
    // The origin moves to the reference point before the rotation, so the text turns around that
    // point and the box can be computed from (0, 0). Escapement is in tenths of a degree
    // counter-clockwise while Qt turns clockwise: 450 becomes a rotation by -45.
    painter_->translate(ref.x, ref.y);
    if (font_.escapement != 0) painter_->rotate(-font_.escapement / kTenthsPerDegree);
    if (bkMode_ == BkMode::Opaque) painter_->fillRect(ToQRect(box), ToQColor(bkColor_));
    painter_->setFont(qfont_);
    painter_->setPen(ToQColor(textColor_));
    painter_->drawText(QPointF(box.left, box.top + tm.ascent), ToDrawnText(text));
    painter_->restore();
  }
  if (recorder_) recorder_->TextOut(ref, text);
  // From x = 100, text 40 wide leaves the position at 140, or at 60 when right-aligned; centred
  // text does not move it.
  if (updateCp) {
    switch (textAlign_ & TextAlign::kHorizontalMask) {
      case TextAlign::kRight: position_.x -= extent.cx; break;
      case TextAlign::kCenter: break;
      default: position_.x += extent.cx; break;
    }
    position_ = ClampPoint(position_);
  }
}

// ---- clipping ------------------------------------------------------------------

void Dc::SetClipRect(const Rect& rect) {
  const Rect r = Normalized(rect.left, rect.top, rect.right, rect.bottom);
  clip_ = QRegion(ToQRect(r));
  hasClip_ = true;
  if (painter_) painter_->setClipRegion(clip_);
  if (recorder_) recorder_->SetClipRect(r);
}

void Dc::SetClipPolygon(std::span<const Point> points, FillMode mode) {
  clip_ = QRegion(ToQPolygon(points), mode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
  hasClip_ = true;
  if (painter_) painter_->setClipRegion(clip_);
  if (recorder_) recorder_->SetClipPolygon(points, mode);
}

void Dc::SetClipRegion(const Region& region) {
  // Going through the two setters hands the recorder the region's source shape and not the pixels
  // it covers.
  if (region.IsRect()) {
    SetClipRect(region.SourceRect());
  } else {
    SetClipPolygon(region.SourcePolygon(), region.SourceFillMode());
  }
}

void Dc::ClearClip() {
  clip_ = QRegion();
  hasClip_ = false;
  if (painter_) painter_->setClipping(false);
  if (recorder_) recorder_->ClearClip();
}

void Dc::RestoreClip(bool hadClip, const QRegion& pixels) {
  if (!hadClip) {
    ClearClip();
    return;
  }
  clip_ = pixels;
  hasClip_ = true;
  if (painter_) painter_->setClipRegion(clip_);
  if (recorder_) {
    const QRect b = pixels.boundingRect();
    // QRect::right() is left + width - 1, one short of the exclusive edge that Rect needs: for
    // left 10 and width 5 it is 14, and this passes 15.
    recorder_->SetClipRect(Rect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()});
  }
}

// ---- blits ---------------------------------------------------------------------

bool Dc::BitBlt(int x, int y, int w, int h, const Dc& src, int xSrc, int ySrc) {
  // Each value is clamped before the sums below, so the edges are computed from bounded numbers.
  x = ClampCoord(x);
  y = ClampCoord(y);
  xSrc = ClampCoord(xSrc);
  ySrc = ClampCoord(ySrc);
  w = ClampCoord(w);
  h = ClampCoord(h);
  return StretchBlt(Rect{x, y, x + w, y + h}, src, Rect{xSrc, ySrc, xSrc + w, ySrc + h});
}

bool Dc::StretchBlt(const Rect& destIn, const Dc& src, const Rect& srcIn) {
  const Rect dest{ClampCoord(destIn.left), ClampCoord(destIn.top), ClampCoord(destIn.right), ClampCoord(destIn.bottom)};
  const Rect srcRect{ClampCoord(srcIn.left), ClampCoord(srcIn.top), ClampCoord(srcIn.right), ClampCoord(srcIn.bottom)};
  if (!src.image_ || dest.Width() <= 0 || dest.Height() <= 0 || srcRect.Width() <= 0 || srcRect.Height() <= 0) {
    return false;
  }
  // Only the part of the source that exists is copied, to the matching part
  // of the destination.
  const QRect wanted = ToQRect(srcRect);
  const QRect cut = wanted.intersected(src.image_->rect());
  if (cut.isEmpty()) return false;
  // The scale comes from the rectangles as asked for, not from the cut, so a partly missing source
  // keeps its size. Source columns 50 to 150 of an image 100 wide, stretched to 0 to 200, have
  // scale 2; the cut is 50 to 100 and fills 0 to 100.
  const double sx = static_cast<double>(dest.Width()) / srcRect.Width();
  const double sy = static_cast<double>(dest.Height()) / srcRect.Height();
  const Rect to{dest.left + static_cast<int>(std::lround((cut.left() - wanted.left()) * sx)),
                dest.top + static_cast<int>(std::lround((cut.top() - wanted.top()) * sy)),
                dest.left + static_cast<int>(std::lround((cut.left() + cut.width() - wanted.left()) * sx)),
                dest.top + static_cast<int>(std::lround((cut.top() + cut.height() - wanted.top()) * sy))};
  const Rect from{cut.left(), cut.top(), cut.left() + cut.width(), cut.top() + cut.height()};
  // An image cannot be read while it is being painted over, so the part is copied first. The copy
  // starts at its own origin, which is why the source rectangle changes to (0, 0).
  if (&src == this || src.image_ == image_) {
    const QImage copy = src.image_->copy(cut);
    DrawImage(to, copy, Rect{0, 0, from.Width(), from.Height()});
  } else {
    DrawImage(to, *src.image_, from);
  }
  return true;
}

void Dc::DrawImage(const Rect& dest, const QImage& image, const Rect& srcRect) {
  if (painter_) {
    PrepareCopy();
    // Source mode replaces the destination pixels, alpha included, where the normal mode would
    // blend them.
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->drawImage(ToQRect(dest), image, ToQRect(srcRect));
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  // The recorder gets its own copy of just the source part, unscaled, with the destination
  // rectangle beside it.
  if (recorder_) recorder_->StretchImage(dest, image.copy(ToQRect(srcRect)));
}

void Dc::DrawImage(int x, int y, const QImage& image) {
  DrawImage(Rect{x, y, x + image.width(), y + image.height()}, image, Rect{0, 0, image.width(), image.height()});
}

}  // namespace platform
