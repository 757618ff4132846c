// Clipping of world segments and world lines.
#include <cmath>
#include <vector>

#include "canvas/TQUIWing.h"

namespace {

// Cuts a segment, or the endless line through it, to a box and draws world segments. Each crossing
// pairs a point with its parameter t, 0 at a and 1 at b; ClipSegmentToBox gathers crossings in
// ascending t and writes the first and last back into the end points. DrawWorldLine can clip this
// way before converting to pixels, while DrawSegment and DrawPixelSegment draw unclipped and hand
// the same ends to the export twins.
struct Crossing {
  LdPoint2 point;
  long double t;
};

// Keeps the list in ascending t; a t equal to the head's goes after the head.
void AddCrossing(std::vector<Crossing>& list, LdPoint2 p, long double t, bool wholeLine) {
  // A segment drops crossings beyond its ends; a whole line keeps them.
  if (!wholeLine && (t < 0 || t > 1)) return;
  auto it = list.begin();
  if (it != list.end() && !(t < it->t)) ++it;
  while (it != list.end() && it->t < t) ++it;
  list.insert(it, {p, t});
}

bool InBox(LdPoint2 p, long double xlo, long double xhi, long double ylo, long double yhi) {
  return xlo <= p.x && p.x <= xhi && ylo <= p.y && p.y <= yhi;
}

}  // namespace

// On false, a and b keep their values. With a box of 0 to 10 both ways, a = (-5, 5) and b = (5,
// 5), the right edge gives t = 1.5 and is dropped, the left edge gives t = 0.5, and the result
// runs from (0, 5) to (5, 5).
bool TQUIWing::ClipSegmentToBox(long double xlo, long double xhi, long double ylo, long double yhi, LdPoint2& a,
                                LdPoint2& b, bool wholeLine) {
  const bool ina = InBox(a, xlo, xhi, ylo, yhi);
  const bool inb = InBox(b, xlo, xhi, ylo, yhi);
  if (ina && inb && !wholeLine) return true;
  std::vector<Crossing> list;
  list.reserve(6);
  if (ina) AddCrossing(list, a, 0, wholeLine);
  const long double dx = b.x - a.x;
  const long double dy = b.y - a.y;
  // A direction with almost no x extent cannot be divided by, and the horizontal edges decide
  // alone.
  if (std::fabs(dx) > kSmall) {
    for (const long double edge : {xhi, xlo}) {
      const long double t = (edge - a.x) / dx;
      const long double y = a.y + t * dy;
      if (ylo <= y && y <= yhi) AddCrossing(list, {edge, y}, t, wholeLine);
    }
  }
  if (std::fabs(dy) > kSmall) {
    for (const long double edge : {yhi, ylo}) {
      const long double t = (edge - a.y) / dy;
      const long double x = a.x + t * dx;
      if (xlo <= x && x <= xhi) AddCrossing(list, {x, edge}, t, wholeLine);
    }
  }
  if (list.empty()) return false;
  if (inb) AddCrossing(list, b, 1, wholeLine);
  a = list.front().point;
  b = list.back().point;
  return true;
}

bool TQUIWing::ClipSegmentToView(LdPoint2& a, LdPoint2& b) const {
  if (PointInView(a) && PointInView(b)) return true;
  const LdRect inner = View().InnerLimits();
  return ClipSegmentToBox(inner.xmin, inner.xmax, inner.ymin, inner.ymax, a, b, false);
}

void TQUIWing::DrawWorldLine(platform::Dc& dc, LdPoint2 a, LdPoint2 b, bool clip) const {
  if (clip && !ClipSegmentToView(a, b)) return;
  platform::Point pa;
  platform::Point pb;
  WorldToPixelPoint(a, pa);
  WorldToPixelPoint(b, pb);
  dc.MoveTo(pa.x, pa.y);
  dc.LineTo(pb.x, pb.y);
}

void TQUIWing::DrawSegment(platform::Dc& dc, LdPoint2 a, LdPoint2 b, const ExportPen& pen) const {
  DrawWorldLine(dc, a, b, false);
  Twins().Segment(a, b, pen);
}

void TQUIWing::DrawPixelSegment(platform::Dc& dc, platform::Point pa, platform::Point pb, LdPoint2 wa, LdPoint2 wb,
                                const ExportPen& pen) const {
  dc.MoveTo(pa.x, pa.y);
  dc.LineTo(pb.x, pb.y);
  Twins().PixelSegment(pa, pb, wa, wb, pen);
}
