// The extras of a point example in the 2D window: its components (the
// segments to the two axes) and, for a point given as (r, t), the radius
// and the arc of angle t.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "math/ExprCode.h"
#include "platform/Dc.h"
#include "plot/ExmpKind.h"
#include "plot/PointExtraPen.h"
#include "plot/RecordFields.h"
#include "plot2d/CurveFields.h"
#include "plot2d/LineRenderers.h"
#include "plot2d/TPlotCWin.h"
#include "tools/RecordDrawing.h"

namespace {

// Dotted wins over thick.
PointExtraPen::Kind ExtraPenOf(const ExmpRec& r, bool dotted) {
  if (dotted) return PointExtraPen::Kind::Dotted;
  return PointFields(r).Thick() ? PointExtraPen::Kind::Thick : PointExtraPen::Kind::Selected;
}

}  // namespace

// For the point (3, 2) the segments run to (3, 0) and (0, 2); z plays no part. The pen object is
// built first and lives until both are drawn.
void TPlotCWin::DrawPointComponents(platform::Dc& dc, std::int16_t i, LdPoint3 p) {
  if (!IsValidIndex(i)) return;
  const ExmpRec& r = Example(i);
  const PointExtraPen pen(*this, dc, static_cast<std::int16_t>(r.pen.a),
                          ExtraPenOf(r, PointFields(r).ComponentsDotted()));
  plot2d::DrawWorldSegment(*this, dc, {p.x, p.y}, {p.x, 0});
  plot2d::DrawWorldSegment(*this, dc, {p.x, p.y}, {0, p.y});
}

void TPlotCWin::DrawPolarArc(platform::Dc& dc, std::int16_t i) {
  if (!IsValidIndex(i)) return;
  ExmpRec& r = Example(i);
  if (r.kind != kind::Point || !exmp::IsPolar(r) || !PointFields(r).Arcs()) return;
  ExprNode* rt = r.tree[TreeX].get();
  ExprNode* tt = r.tree[TreeY].get();
  if (rt == nullptr || tt == nullptr) return;
  // TreeX holds the radius and TreeY the angle. The values are read from the root nodes as they
  // stand; nothing is evaluated here.
  const long double radius = rt->value.re;
  const long double t = tt->value.re;
  const long double full = 2 * std::numbers::pi_v<long double>;
  // More than a full turn in either direction is drawn as one circle, so 7 and -7 both become 2
  // pi. The radius line below uses t itself and keeps its true direction.
  const long double a = t > full || t < -full ? full : t;
  const PointExtraPen pen(*this, dc, static_cast<std::int16_t>(r.pen.a),
                          ExtraPenOf(r, PointFields(r).ArcsDrawnDotted()));
  plot2d::DrawWorldSegment(*this, dc, {0, 0}, {radius * std::cos(t), radius * std::sin(t)});
  // Builds radius * cos(t) or radius * sin(t) as a small expression tree, so that the arc can go
  // through the same sampler as other curves.
  const auto along = [radius](std::uint16_t fn) {
    return ExprNode::MakeNode(OpMul, ExprNode::MakeConstant(radius),
                              ExprNode::MakeNode(fn, nullptr, ExprNode::MakeLeaf(OpVarT)));
  };
  const ExprPtr x = along(OpCos);
  const ExprPtr y = along(OpSin);
  const records::SampledPen sampled{0, pen.Width()};
  const std::int32_t samples = std::max<std::int32_t>(PointFields(r).ArcSamples(), 1);
  // Sampling runs the variable t through the arc, so the interpreter's variables are saved around
  // it. The bounds are ordered by min and max: an angle of -1 is sampled from -1 to 0.
  Interp().SaveVariables();
  records::DrawSampledCurve(*this, dc, x.get(), y.get(), std::min(0.0L, a), std::max(0.0L, a), samples,
                            PointFields(r).ArcsDrawnDotted(), sampled);
  Interp().RestoreVariables();
}
