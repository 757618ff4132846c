// Records what a Dc draws as an Enhanced Metafile (the public EMF records),
// for EMF files and clipboard pictures: attach it to a Dc (a recording-only
// Dc, or tee from one that paints), paint, then Finish.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/DcRecorder.h"

namespace platform {

struct DeviceCaps;

class EmfRecorder final : public DcRecorder {
 public:
  EmfRecorder();

  void SelectPen(const Pen& pen) override;
  void SelectBrush(const Brush& brush) override;
  void SelectFont(const LogFont& font) override;
  void SetTextColor(ColorRef c) override;
  void SetBkColor(ColorRef c) override;
  void SetBkMode(BkMode mode) override;
  void SetTextAlign(unsigned flags) override;
  void SetRop2(Rop2 rop) override;
  void SetPolyFillMode(FillMode mode) override;

  void MoveTo(Point p) override;
  void LineTo(Point p) override;
  void Polyline(std::span<const Point> points) override;
  void Polygon(std::span<const Point> points) override;
  void Rectangle(const Rect& r) override;
  void Ellipse(const Rect& r) override;
  void Arc(const Rect& r, Point start, Point end) override;
  void SetPixel(Point p, ColorRef c) override;
  void TextOut(Point p, std::string_view text) override;
  void FillRect(const Rect& r, const Brush& brush) override;

  void SetClipRect(const Rect& r) override;
  void SetClipPolygon(std::span<const Point> points, FillMode mode) override;
  void ClearClip() override;

  void StretchImage(const Rect& dest, const QImage& pixels) override;

  // The metafile: the header (frame in 0.01 mm, the reference device, the
  // description: UTF-16, zeros included), the records, the end record.
  std::vector<std::uint8_t> Finish(const Rect& frame, const DeviceCaps& reference,
                                   std::u16string_view description) const;

 private:
  using Fields = std::initializer_list<std::uint32_t>;
  void Record(std::uint32_t type, Fields fields, std::span<const std::uint8_t> tail = {});
  void Touch(Point p);
  void Touch(const Rect& r);
  void PolyRecord(std::uint32_t type, std::span<const Point> points);
  void ClipRects(const std::vector<Rect>& rects);
  void SelectHandle(std::uint32_t slot);

  std::vector<std::uint8_t> body_;
  std::uint32_t records_ = 0;
  bool drew_ = false;
  Point position_;
  Rect bounds_;
  Pen pen_;
  Brush brush_;
  LogFont font_;
  bool penMade_ = false;
  bool brushMade_ = false;
  bool fontMade_ = false;
};

}  // namespace platform
