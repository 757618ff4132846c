// A sink that sees every drawing call of a Dc, in order, with the state changes
// before them. The metafile writer implements it; a Dc can tee into one while it
// paints a device, or record only (no device).
#pragma once

#include <span>
#include <string_view>

#include "platform/DcTypes.h"
#include "platform/LogFont.h"

class QImage;

namespace platform {

class DcRecorder {
 public:
  virtual ~DcRecorder() = default;

  // State. A Dc sends its whole current state when the recorder is attached.
  virtual void SelectPen(const Pen&) {}
  virtual void SelectBrush(const Brush&) {}
  virtual void SelectFont(const LogFont&) {}
  virtual void SetTextColor(ColorRef) {}
  virtual void SetBkColor(ColorRef) {}
  virtual void SetBkMode(BkMode) {}
  virtual void SetTextAlign(unsigned) {}
  virtual void SetRop2(Rop2) {}
  virtual void SetPolyFillMode(FillMode) {}

  // Drawing, in the Dc's logical (device pixel) coordinates.
  virtual void MoveTo(Point) {}
  virtual void LineTo(Point) {}
  virtual void Polyline(std::span<const Point>) {}
  virtual void Polygon(std::span<const Point>) {}
  virtual void Rectangle(const Rect&) {}
  virtual void Ellipse(const Rect&) {}
  virtual void Arc(const Rect&, Point /*start*/, Point /*end*/) {}
  virtual void SetPixel(Point, ColorRef) {}
  virtual void TextOut(Point, std::string_view /*cp1252*/) {}
  virtual void FillRect(const Rect&, const Brush&) {}

  // Clipping.
  virtual void SetClipRect(const Rect&) {}
  virtual void SetClipPolygon(std::span<const Point>, FillMode) {}
  virtual void ClearClip() {}

  // A picture copied in: the source pixels already cut to srcRect.
  virtual void StretchImage(const Rect& /*dest*/, const QImage& /*pixels*/) {}
};

}  // namespace platform
