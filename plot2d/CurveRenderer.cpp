#include "plot2d/CurveRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "canvas/ExportWriter.h"
#include "canvas/GridLineStyle.h"
#include "math/BatchPoints.h"
#include "math/EvalChain.h"
#include "math/NumberFormat.h"
#include "platform/Dc.h"
#include "plot/FamilySweep.h"
#include "plot/Stroke.h"
#include "plot/TPlotWin.h"
#include "plot2d/CurveFields.h"
#include "plot2d/EndMarkers.h"

namespace plot2d {

namespace {

constexpr std::uint16_t kStop = TPlotWin::kStopKey;
constexpr long double kSmall = 1e-16L;
constexpr long double kDirectionPixels = 0.01L;
constexpr int kLastVariableSlot = 32;  // the overflow table included
// No curve takes more samples than this, whatever its density.
constexpr std::int64_t kMaxIntervals = 50'000'000;
// Samples evaluated together before they are drawn.
constexpr std::int64_t kSampleBatch = 512;

bool MappingActive(const TPlotWin& win) {
  return win.MappingOn && win.MappingIndex >= 0 && win.IsValidIndex(win.MappingIndex);
}

// The direction arrow of a parametric curve at its arrow parameter.
void DrawDirectionArrow(TPlotWin& win, platform::Dc& dc, ExmpRec& r, int slot, std::int16_t colour) {
  const long double upp = win.View().UnitsPerPixel().x;
  if (!win.Printing) curve::ArrowSize(r) = upp * (curve::ArrowSetting(r) + 10);
  win.SetVariable(slot, curve::ArrowParameter(r));
  long double v[4] = {};
  const int trees[4] = {TreeX, TreeY, TreeDx, TreeDy};
  for (int k = 0; k < 4; ++k) {
    ExprNode* t = r.tree[static_cast<std::size_t>(trees[k])].get();
    if (t == nullptr || !win.Evaluate(t)) return;
    v[k] = t->value.re;
  }
  LdPoint2 p{v[0], v[1]};
  LdPoint2 d{v[2], v[3]};
  if (!d.SetLength(kDirectionPixels * upp)) return;
  if (MappingActive(win)) {
    LdPoint2 q{p.x + d.x, p.y + d.y};
    if (!win.EvalExample(p) || !win.EvalExample(q) || !win.PointInView(p)) return;
    d = {q.x - p.x, q.y - p.y};
  }
  const GridLineStyle pen{colour, static_cast<std::int16_t>(r.pen.b), static_cast<std::int16_t>(r.pen.c)};
  win.DrawArrow(dc, p, {p.x + d.x, p.y + d.y}, pen, curve::ArrowSize(r), true);
}

}  // namespace

Stroke SampledStroke(TPlotWin& win, platform::Dc& dc, std::int16_t colour, std::int16_t width, bool connect) {
  Stroke::Options drawing;
  drawing.connect = connect;
  drawing.colour = colour;
  drawing.backward = true;
  return Stroke(win, dc, ExportPen{win.ContrastColor(colour), std::max<std::int32_t>(width, 1), 0}, drawing);
}

std::int64_t SampleIntervals(int width, std::int16_t density) {
  const std::int64_t w = std::max(width, 0) + 1;
  const int d = density == 0 ? 1 : density;
  const std::int64_t n = d >= 1 ? d * w : w / std::abs(d);
  return std::clamp<std::int64_t>(n, 1, kMaxIntervals);
}

std::uint16_t DrawFunctionCurve(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags) {
  if (!win.IsValidIndex(i)) return 0;
  ExmpRec& r = win.Example(i);
  const std::uint16_t k = r.kind;
  if (k != kind::Explicit && k != kind::Polar && k != kind::Parametric) return 0;
  const bool cobweb = curve::Cobweb(r);
  if (cobweb && flags.drawDiagonal) flags.drawDiagonal(dc, i);
  if (k == kind::Parametric && curve::ParameterSlot(r) == curve::kGridWidthSlot)
    r.pen.b = static_cast<std::uint16_t>(win.Printing ? win.Grid().PrintWidth() : win.Grid().PenWidth());

  // The range; a curve with its own domain is cut to the view.
  const LdRect& view = win.View().Limits();
  const bool mapping = MappingActive(win);
  const bool ownDomain = k == kind::Explicit && r.lockInterval != 0;
  long double a = r.domainLow.x;
  long double b = r.domainHigh.x;
  if (ownDomain && !mapping) {
    if (view.xmax < a + kSmall || b < view.xmin + kSmall) return 0;
    a = std::max(a, view.xmin);
    b = std::min(b, view.xmax);
  }

  int marks[4] = {};  // start dot, start arrow, end dot, end arrow
  if (!mapping && ((k == kind::Explicit && ownDomain) || k == kind::Polar ||
                   (k == kind::Parametric && curve::ParameterSlot(r) != curve::kGridWidthSlot))) {
    marks[0] = MarkNumber(curve::StartDot(r));
    marks[1] = MarkNumber(curve::StartArrow(r));
    marks[2] = MarkNumber(curve::EndDot(r));
    marks[3] = MarkNumber(curve::EndArrow(r));
  }

  const std::int16_t colour = win.ValidColorIndex(static_cast<std::int16_t>(r.pen.a));
  const auto width = static_cast<std::int16_t>(r.pen.b);
  const auto style = static_cast<std::int16_t>(r.pen.c);
  const std::int32_t penCode = TPlotWin::PenCode(colour, width);
  const platform::Pen pen = win.MakePen(penCode, style);
  const platform::Brush brush = platform::Brush::Solid(pen.color);
  const platform::Pen oldPen = dc.SelectPen(pen);
  const platform::Brush oldBrush = dc.SelectBrush(brush);

  std::int64_t n = SampleIntervals(win.TargetWidth, static_cast<std::int16_t>(r.density));
  if (ownDomain) {
    const long double hx = win.View().HalfWidth().x;
    n = hx > 0 ? RoundToInt(n * ((b - a) * 0.5L) / hx) : n;
    n = std::max<std::int64_t>(n, 1);
  }
  const long double h = (b - a) / n;

  int slot = VarTable::SlotX;
  if (k == kind::Polar) slot = VarTable::SlotT;
  if (k == kind::Parametric) {
    const int s = curve::ParameterSlot(r);
    slot = s > 0 && s <= kLastVariableSlot ? s : VarTable::SlotT;
  }
  win.jumpDetection = !curve::ConnectJumps(r);

  ExprNode* tx = r.tree[TreeX].get();
  ExprNode* ty = r.tree[TreeY].get();
  ExprNode* tp = r.tree[TreeZ].get();
  ExprNode* slope = r.tree[TreeDy].get();
  const bool positiveOnly = k == kind::Polar && curve::PositiveOnly(r);
  LdPoint2 first{}, last{};
  bool haveFirst = false, haveLast = false;
  long double startSlope = 0, endSlope = 0;
  std::uint16_t key = 0;

  // The trees of a sample: y, then x, then the radius that must be positive.
  const int trees = k == kind::Explicit ? 1 : positiveOnly ? 3 : 2;
  ExprNode* const sampled[] = {ty, tx, tp};
  auto positive = [](int tree, long double v) { return tree < 2 || v > 0; };
  EvalChain chain;
  std::vector<long double> ts;
  FamilySweep family(win, r);
  for (int member = 0; member <= family.Last(); ++member) {
    Stroke stroke = SampledStroke(win, dc, colour, width, flags.connectPoints);
    long double t = a;
    for (std::int64_t s0 = 0; s0 <= n && key != kStop; s0 += kSampleBatch) {
      // A batch of samples evaluated at once, then drawn one by one.
      const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(kSampleBatch, n + 1 - s0));
      ts.resize(static_cast<std::size_t>(count));
      for (std::int32_t j = 0; j < count; ++j) {
        ts[static_cast<std::size_t>(j)] = t;
        t = s0 + j + 1 == n ? b : t + h;
      }
      const std::int32_t covered =
          chain.Run(win, std::span(sampled, static_cast<std::size_t>(trees)), SlotPoints(slot, ts), positive);
      for (std::int32_t j = 0; j < covered && key != kStop; ++j) {
        const std::int64_t s = s0 + j;
        const long double at = ts[static_cast<std::size_t>(j)];
        const bool ok = chain.Held(j) == trees;
        if (!ok && chain.Stopped() && j == covered - 1) key = kStop;
        // The mapping and the end slopes read the sample's parameter.
        win.SetVariable(slot, at);
        if (!ok || chain.Jump(j)) {
          stroke.Lift();
        } else {
          LdPoint2 p =
              k == kind::Explicit ? LdPoint2{at, chain.Value(0, j)} : LdPoint2{chain.Value(1, j), chain.Value(0, j)};
          if (s == 0 || s == n) {
            if (k == kind::Explicit && !win.NoDerivatives && slope != nullptr && win.Evaluate(slope))
              (s == 0 ? startSlope : endSlope) = slope->value.re;
            (s == 0 ? first : last) = p;
            (s == 0 ? haveFirst : haveLast) = true;
          }
          if (win.EvalExample(p) && win.PointInView(p))
            stroke.Add(p);
          else
            stroke.Lift();
        }
        if (!flags.animating && !flags.noPolling && key != kStop) key = static_cast<std::uint16_t>(win.KeyPressed());
      }
    }
    if (cobweb && flags.drawCobweb) {
      stroke.Flush();
      dc.SelectPen(oldPen);
      flags.drawCobweb(dc, i);
      dc.SelectPen(pen);
    }
    stroke.Finish();
    if (k == kind::Parametric && curve::DirectionArrow(r) && key != kStop) DrawDirectionArrow(win, dc, r, slot, colour);
    family.Next();
    if (family.Animated() && key != kStop && flags.showFrame) flags.showFrame(dc, curve::Delay(r));
  }

  dc.SelectBrush(oldBrush);
  // An end whose sample is undefined has no point to mark.
  if (key != kStop && haveFirst) {
    DrawEndMarker(win, dc, first, marks[0], penCode, style, brush);
    DrawEndArrow(win, dc, first, marks[1], {-1, -startSlope}, penCode, style, brush);
  }
  if (key != kStop && haveLast) {
    DrawEndMarker(win, dc, last, marks[2], penCode, style, brush);
    DrawEndArrow(win, dc, last, marks[3], {1, endSlope}, penCode, style, brush);
  }
  dc.SelectPen(oldPen);
  win.jumpDetection = true;
  return key;
}

}  // namespace plot2d
