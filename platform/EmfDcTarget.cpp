/*
 * Lets the metafile player draw on a Dc and leaves the Dc as it was found. PlayEmfOnDc() copies
 * the Dc's state, hands the player a DcTarget and puts the state back afterwards. DcTarget mostly
 * forwards calls unchanged; clipping and bitmaps are where it does work of its own.
 */
#include "platform/EmfDcTarget.h"

#include <QImage>
#include <cstring>

namespace platform {
namespace {

class DcTarget final : public EmfTarget {
 public:
  explicit DcTarget(Dc& dc) : dc_(dc) {}

  void SelectPen(const Pen& p) override { dc_.SelectPen(p); }
  void SelectBrush(const Brush& b) override { dc_.SelectBrush(b); }
  void SelectFont(const LogFont& f) override { dc_.SelectFont(f); }
  void SetTextColor(ColorRef c) override { dc_.SetTextColor(c); }
  void SetBkColor(ColorRef c) override { dc_.SetBkColor(c); }
  void SetBkMode(BkMode m) override { dc_.SetBkMode(m); }
  void SetTextAlign(unsigned a) override { dc_.SetTextAlign(a); }
  void SetRop2(Rop2 r) override { dc_.SetRop2(r); }
  void SetPolyFillMode(FillMode m) override { dc_.SetPolyFillMode(m); }
  void MoveTo(Point p) override { dc_.MoveTo(p.x, p.y); }
  void LineTo(Point p) override { dc_.LineTo(p.x, p.y); }
  void Polyline(std::span<const Point> pts) override { dc_.Polyline(pts); }
  void Polygon(std::span<const Point> pts) override { dc_.Polygon(pts); }
  void Rectangle(const Rect& r) override { dc_.Rectangle(r.left, r.top, r.right, r.bottom); }
  void Ellipse(const Rect& r) override { dc_.Ellipse(r.left, r.top, r.right, r.bottom); }
  void Arc(const Rect& r, Point a, Point b) override { dc_.Arc(r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y); }
  void SetPixel(Point p, ColorRef c) override { dc_.SetPixel(p.x, p.y, c); }
  void TextOut(Point p, std::string_view text) override { dc_.TextOut(p.x, p.y, text); }
  void FillRect(const Rect& r, const Brush& b) override { dc_.FillRect(r, b); }
  // Each call starts afresh from r instead of narrowing the previous clip. If r spans x 10 to 60
  // and the outer clip 40 to 100, drawing is limited to 40 to 60.
  void SetClipRect(const Rect& r) override {
    // The picture stays inside its rectangle and inside the clip it was given.
    QRegion clip(QRect(r.left, r.top, r.Width(), r.Height()));
    if (hadClip_) clip &= outerClip_;
    dc_.RestoreClip(true, clip);
  }
  // Clearing goes back to the picture's rectangle, not to an unclipped Dc.
  void ClearClip() override { SetClipRect(dest_); }
  void StretchDib(const Rect& dest, const DibPixels& pixels) override {
    QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
    // Copied row by row to the address QImage gives for each line. With a width of 3, row 2 starts
    // at element 6 and takes 12 bytes. The cast comes before the multiplication so that the index
    // is computed in size_t, not int.
    for (int y = 0; y < pixels.height; ++y)
      std::memcpy(image.scanLine(y), &pixels.argb[static_cast<std::size_t>(y) * pixels.width],
                  static_cast<std::size_t>(pixels.width) * 4);
    dc_.DrawImage(dest, image, Rect{0, 0, pixels.width, pixels.height});
  }

  Dc& dc_;
  // PlayEmfOnDc() must fill these three in before playing starts, since SetClipRect() and
  // ClearClip() read them.
  Rect dest_;
  bool hadClip_ = false;
  QRegion outerClip_;
};

}  // namespace

bool PlayEmfOnDc(std::span<const std::uint8_t> bytes, Dc& dc, const Rect& dest, EmfPlayStats* stats) {
  // These are copies, because playing selects the picture's own objects and modes into the same
  // Dc.
  const Pen pen = dc.GetPen();
  const Brush brush = dc.GetBrush();
  const LogFont font = dc.GetFont();
  const ColorRef text = dc.GetTextColor();
  const ColorRef bk = dc.GetBkColor();
  const BkMode mode = dc.GetBkMode();
  const unsigned align = dc.GetTextAlign();
  const Rop2 rop = dc.GetRop2();
  const FillMode fill = dc.GetPolyFillMode();
  const Point position = dc.GetCurrentPosition();
  DcTarget target(dc);
  target.dest_ = dest;
  target.hadClip_ = dc.HasClip();
  target.outerClip_ = dc.ClipPixels();
  const bool played = PlayEmf(bytes, dest, target, stats);
  // Everything from here on runs whether or not playing succeeded, so a failed picture leaves no
  // state behind.
  dc.RestoreClip(target.hadClip_, target.outerClip_);
  dc.SelectPen(pen);
  dc.SelectBrush(brush);
  dc.SelectFont(font);
  dc.SetTextColor(text);
  dc.SetBkColor(bk);
  dc.SetBkMode(mode);
  dc.SetTextAlign(align);
  dc.SetRop2(rop);
  dc.SetPolyFillMode(fill);
  dc.MoveTo(position.x, position.y);
  return played;
}

}  // namespace platform
