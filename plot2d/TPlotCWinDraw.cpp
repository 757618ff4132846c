// The curve layer until the renderers by kind take over: the axes and grid,
// then every visible explicit curve as a polyline sampled across the view
// and every trajectory from its start points.
#include <algorithm>
#include <vector>

#include "plot/ExmpKind.h"
#include "plot2d/TPlotCWin.h"

std::uint16_t TPlotCWin::DrawAll(platform::Dc& dc) {
  PaintGridAndAxes(dc);
  for (int i = 0; i <= LastUsed; ++i) {
    if (Example(i).visible == 0) continue;
    if (const std::uint16_t key = DrawExample(dc, static_cast<std::int16_t>(i)); key != 0) return key;
  }
  return 0;
}

std::uint16_t TPlotCWin::DrawExample(platform::Dc& dc, std::int16_t i) {
  if (!IsValidIndex(i)) return 0;
  const ExmpRec& r = Example(i);
  if (r.kind == kind::Trajectory) return TraceListOver(dc, i);
  if (r.kind == kind::Explicit) DrawExplicit(dc, i);
  return 0;
}

void TPlotCWin::DrawExplicit(platform::Dc& dc, std::int16_t i) {
  const ExmpRec& r = Example(i);
  ExprNode* f = r.tree[TreeY].get();
  if (f == nullptr) return;
  const LdRect& box = View().Limits();
  // Values far beyond the view are cut, so poles do not draw long lines.
  const long double reach = 4 * (box.ymax - box.ymin);
  const int n = std::max(2, static_cast<int>(TargetWidth));
  std::vector<LdPoint2> points(static_cast<std::size_t>(n) + 1);
  std::vector<std::uint8_t> solid(static_cast<std::size_t>(n) + 1);
  SaveVariables();
  for (int k = 0; k <= n; ++k) {
    const long double x = box.xmin + (box.xmax - box.xmin) * k / n;
    long double y = 0;
    const bool inDomain = r.lockInterval == 0 || (x >= r.domainLow.x && x <= r.domainHigh.x);
    const bool ok = inDomain && EvalAt(f, VarTable::SlotX, x, y) && y > box.ymin - reach && y < box.ymax + reach;
    points[static_cast<std::size_t>(k)] = LdPoint2{x, ok ? y : 0};
    solid[static_cast<std::size_t>(k)] = ok ? 1 : 0;
  }
  RestoreVariables();
  const platform::Pen old =
      dc.SelectPen(MakePen(PenCode(static_cast<std::int16_t>(r.pen.a), static_cast<std::int16_t>(r.pen.b)), 0));
  DrawWorldPolyline(dc, points.data(), solid.data(), n, 2);
  dc.SelectPen(old);
}
