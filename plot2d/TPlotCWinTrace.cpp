// The trace dialog's marks over the picture: the moving point, the base
// point and secant, and the tangent or velocity at the point.
#include "platform/Dc.h"
#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"
#include "tools/TTraceDlg.h"

namespace {
constexpr int kTangentSlot = 4;
constexpr int kSecantSlot = 5;
constexpr int kToolSlot = 8;
constexpr int kMarkerSize = 4;
constexpr int kThickWidth = 3;
}  // namespace

std::uint16_t TPlotCWin::DrawOverlays(platform::Dc& dc) {
  const std::uint16_t r = TPlotBWin::DrawOverlays(dc);
  DrawTraceMarks(dc);
  return r;
}

void TPlotCWin::DrawTraceMarks(platform::Dc& dc) {
  const TTraceDlg* d = TraceDialog.get();
  if (d == nullptr || !d->IsCreated() || d->IsHidden() || !IsValidIndex(d->ChosenRecord)) return;
  const bool explicitCurve = d->ChosenKind == kind::Explicit;
  const std::int16_t width = ThickVectors ? kThickWidth : 1;
  auto line = [&](int slot, LdPoint2 a, LdPoint2 b, bool arrow) {
    const std::int16_t c = ValidColorIndex(ColorSlot[static_cast<std::size_t>(slot)]);
    if (arrow) {
      DrawArrow(dc, a, b, GridLineStyle{c, width, 0});
      return;
    }
    const platform::Pen old = dc.SelectPen(MakePen(PenCode(c, width), 0));
    DrawWorldLine(dc, a, b, true);
    dc.SelectPen(old);
  };
  auto mark = [&](int slot, LdPoint2 at) {
    platform::Point px{};
    if (!WorldToPixelPoint(at, px)) return;
    const platform::ColorRef ink = ContrastColor(ValidColorIndex(ColorSlot[static_cast<std::size_t>(slot)]));
    const platform::Pen oldPen = dc.SelectPen(platform::Pen::Make(platform::PenStyle::Solid, 1, ink));
    const platform::Brush oldBrush = dc.SelectBrush(platform::Brush::Solid(ink));
    DrawMarkerAtPixel(dc, px.x, px.y, 1, kMarkerSize);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
  };
  const LdPoint2 p{d->P.x, d->P.y};
  if (d->SecantsChecked() && !d->BaseEqualsPoint) {
    const LdPoint2 b{d->B.x, d->B.y};
    if (explicitCurve && d->D.x != 0) {
      // The secant line through B and P, across the view.
      const long double slope = d->D.y / d->D.x;
      const LdRect& box = View().Limits();
      line(kSecantSlot, {box.xmin, b.y + slope * (box.xmin - b.x)}, {box.xmax, b.y + slope * (box.xmax - b.x)}, false);
    } else {
      line(kSecantSlot, b, p, false);
    }
    mark(kSecantSlot, b);
  }
  if (d->PointDefined && d->TangentsChecked() && d->VelocityDefined) {
    if (explicitCurve) {
      const long double slope = d->V.x != 0 ? d->V.y / d->V.x : 0;
      const LdRect& box = View().Limits();
      line(kTangentSlot, {box.xmin, p.y + slope * (box.xmin - p.x)}, {box.xmax, p.y + slope * (box.xmax - p.x)}, false);
    } else {
      line(kTangentSlot, p, {p.x + d->V.x, p.y + d->V.y}, true);
    }
  }
  if (d->PointDefined) mark(kToolSlot, p);
}
