#include "plot2d/CurveRenderer.h"

#include <algorithm>
#include <array>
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
#include "plot/RecordFields.h"
#include "plot/StopPoll.h"
#include "plot/Stroke.h"
#include "plot/TPlotWin.h"
#include "plot2d/CurveFields.h"
#include "plot2d/EndMarkers.h"

namespace plot2d {

namespace {

constexpr std::uint16_t kStop = TPlotWin::kStopKey;
constexpr long double kSmall = 1e-16L;
constexpr long double kDirectionPixels = 0.01L;
// No curve takes more samples than this, whatever its density.
constexpr std::int64_t kMaxIntervals = 50'000'000;
// Samples evaluated together before they are drawn.
constexpr std::int64_t kSampleBatch = 512;


// The direction arrow of a parametric curve at its arrow parameter.
void DrawDirectionArrow(TPlotWin& win, platform::Dc& dc, ExmpRec& r, int slot, std::int16_t colour) {
  const long double upp = win.View().UnitsPerPixel().x;
  if (!win.Device().Printing()) ArrowFields(r).Size() = upp * (ArrowFields(r).Setting() + 10);
  win.Interp().SetVariable(slot, CurveArrowFields(r).Parameter());
  long double v[4] = {};
  const int trees[4] = {TreeX, TreeY, TreeDx, TreeDy};
  for (int k = 0; k < 4; ++k) {
    ExprNode* t = r.tree[static_cast<std::size_t>(trees[k])].get();
    if (t == nullptr || !win.Interp().Evaluate(t)) return;
    v[k] = t->value.re;
  }
  LdPoint2 p{v[0], v[1]};
  LdPoint2 d{v[2], v[3]};
  if (!d.SetLength(kDirectionPixels * upp)) return;
  if (win.MappingApplies()) {
    LdPoint2 q{p.x + d.x, p.y + d.y};
    if (!win.EvalExample(p) || !win.EvalExample(q) || !win.PointInView(p)) return;
    d = {q.x - p.x, q.y - p.y};
  }
  const GridLineStyle pen{colour, static_cast<std::int16_t>(r.pen.b), static_cast<std::int16_t>(r.pen.c)};
  win.DrawArrow(dc, p, {p.x + d.x, p.y + d.y}, pen, ArrowFields(r).Size(), true);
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

namespace {

// One end of the sampled range: its point and, for y = f(x), the slope there.
struct CurveEnd {
  LdPoint2 p{};
  long double slope = 0;
  bool found = false;
};

// The sampling of one curve: the parameter's slot and range [a, b] in n
// steps of h, the trees a sample evaluates (y, then x, then the radius that
// must be positive), and what the samples found: the two ends and the key
// that stopped them.
struct CurveSampling {
  std::uint16_t kind = 0;
  bool graph = false;  // a graph y = f(x): the sample's x is its parameter
  bool mapping = false;
  bool ownDomain = false;
  int slot = VarTable::SlotX;
  long double a = 0, b = 0, h = 0;
  std::int64_t n = 1;
  int trees = 1;
  ExprNode* sampled[3] = {};
  ExprNode* slope = nullptr;
  CurveEnd ends[2];
  std::uint16_t key = 0;
};

// The range, steps and trees of record r; a curve with its own domain is cut
// to the view, and false when nothing of it lies there.
bool PlanSampling(TPlotWin& win, ExmpRec& r, CurveSampling& run) {
  const LdRect& view = win.View().Limits();
  run.kind = r.kind;
  run.graph = kind::IsGraph(r.kind);
  run.mapping = win.MappingApplies();
  run.ownDomain = run.graph && r.lockInterval != 0;
  run.a = r.domainLow.x;
  run.b = r.domainHigh.x;
  if (run.ownDomain && !run.mapping) {
    if (view.xmax < run.a + kSmall || run.b < view.xmin + kSmall) return false;
    run.a = std::max(run.a, view.xmin);
    run.b = std::min(run.b, view.xmax);
  }
  run.n = SampleIntervals(win.TargetWidth(), static_cast<std::int16_t>(r.density));
  if (run.ownDomain) {
    const long double hx = win.View().HalfWidth().x;
    run.n = hx > 0 ? RoundToInt(run.n * ((run.b - run.a) * 0.5L) / hx) : run.n;
    run.n = std::max<std::int64_t>(run.n, 1);
  }
  run.h = (run.b - run.a) / run.n;
  run.slot = CurveParameterSlot(r);
  const bool positiveOnly = kind::IsPolarCurve(run.kind) && exmp::HasRestriction(r);
  run.trees = run.graph ? 1 : positiveOnly ? 3 : 2;
  run.sampled[0] = r.tree[TreeY].get();
  run.sampled[1] = r.tree[TreeX].get();
  run.sampled[2] = r.tree[TreeZ].get();
  run.slope = r.tree[TreeDy].get();
  return true;
}

// The marks of the ends: start dot, start arrow, end dot, end arrow; none
// under a mapping, on an explicit curve over the whole view, or on a grid line.
std::array<int, 4> EndMarks(const ExmpRec& r, const CurveSampling& run) {
  const std::uint16_t k = run.kind;
  const bool gridLine =
      ParametricFields<ExmpRec>::Serves(k) && ParametricFields(r).ParameterSlot() == curve::kGridWidthSlot;
  if (run.mapping || !(run.ownDomain || (!run.graph && !gridLine)))
    return {};
  return {MarkNumber(curve::StartDot(r)), MarkNumber(curve::StartArrow(r)), MarkNumber(curve::EndDot(r)),
          MarkNumber(curve::EndArrow(r))};
}

// Sample j of the evaluated batch, number s of the curve, at parameter `at`:
// a point of the stroke, or a lift where it is undefined, jumps or leaves
// the view.
void TakeSample(TPlotWin& win, CurveSampling& run, const EvalChain& chain, Stroke& stroke, std::int32_t j,
                std::int64_t s, long double at) {
  // The mapping and the end slopes read the sample's parameter.
  win.Interp().SetVariable(run.slot, at);
  if (chain.Held(j) != run.trees || chain.Jump(j)) {
    stroke.Lift();
    return;
  }
  const bool explicitCurve = run.graph;
  LdPoint2 p = explicitCurve ? LdPoint2{at, chain.Value(0, j)} : LdPoint2{chain.Value(1, j), chain.Value(0, j)};
  if (s == 0 || s == run.n) {
    CurveEnd& end = run.ends[s == 0 ? 0 : 1];
    if (explicitCurve && !win.Inventory().NoDerivatives() && run.slope != nullptr && win.Interp().Evaluate(run.slope))
      end.slope = run.slope->value.re;
    end.p = p;
    end.found = true;
  }
  if (win.EvalExample(p) && win.PointInView(p))
    stroke.Add(p);
  else
    stroke.Lift();
}

// One pass over the range into the stroke, in batches of samples evaluated
// at once and then drawn one by one, polling the keyboard after each; the
// window's stop is asked after each batch, where the keys may not be polled.
void SampleMember(TPlotWin& win, CurveSampling& run, Stroke& stroke, const Draw2dFlags& flags, EvalChain& chain,
                  std::vector<long double>& ts) {
  auto positive = [](int tree, long double v) { return tree < 2 || v > 0; };
  const bool polling = !flags.animating && !flags.noPolling;
  long double t = run.a;
  StopPoll stop(win, 1);
  for (std::int64_t s0 = 0; s0 <= run.n && run.key != kStop; s0 += kSampleBatch) {
    if (s0 > 0 && stop.Stopped()) {
      run.key = kStop;
      break;
    }
    const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(kSampleBatch, run.n + 1 - s0));
    ts.resize(static_cast<std::size_t>(count));
    for (std::int32_t j = 0; j < count; ++j) {
      ts[static_cast<std::size_t>(j)] = t;
      t = s0 + j + 1 == run.n ? run.b : t + run.h;
    }
    const std::int32_t covered = chain.Run(win.Interp(), std::span(run.sampled, static_cast<std::size_t>(run.trees)),
                                           SlotPoints(run.slot, ts), positive);
    for (std::int32_t j = 0; j < covered && run.key != kStop; ++j) {
      if (chain.Held(j) != run.trees && chain.Stopped() && j == covered - 1) run.key = kStop;
      TakeSample(win, run, chain, stroke, j, s0 + j, ts[static_cast<std::size_t>(j)]);
      if (polling && run.key != kStop) run.key = static_cast<std::uint16_t>(win.KeyPressed());
    }
  }
}

// The curve's pen and brush, selected while it draws.
struct CurvePen {
  std::int16_t colour;
  std::int16_t width;
  std::int16_t style;
  std::int32_t code;
  platform::Pen pen;
  platform::Brush brush;
};

CurvePen MakeCurvePen(TPlotWin& win, const ExmpRec& r) {
  const std::int16_t colour = win.ValidColorIndex(static_cast<std::int16_t>(r.pen.a));
  const auto width = static_cast<std::int16_t>(r.pen.b);
  const auto style = static_cast<std::int16_t>(r.pen.c);
  const std::int32_t code = TPlotWin::PenCode(colour, width);
  const platform::Pen pen = win.MakePen(code, style);
  return {colour, width, style, code, pen, platform::Brush::Solid(pen.color)};
}

// The marks of the ends the samples reached; an end whose sample is
// undefined has no point to mark.
void DrawCurveEnds(TPlotWin& win, platform::Dc& dc, const CurveSampling& run, const std::array<int, 4>& marks,
                   const CurvePen& pen) {
  const CurveEnd& first = run.ends[0];
  const CurveEnd& last = run.ends[1];
  if (first.found) {
    DrawEndMarker(win, dc, first.p, marks[0], pen.code, pen.style, pen.brush);
    DrawEndArrow(win, dc, first.p, marks[1], {-1, -first.slope}, pen.code, pen.style, pen.brush);
  }
  if (last.found) {
    DrawEndMarker(win, dc, last.p, marks[2], pen.code, pen.style, pen.brush);
    DrawEndArrow(win, dc, last.p, marks[3], {1, last.slope}, pen.code, pen.style, pen.brush);
  }
}

}  // namespace

std::uint16_t DrawFunctionCurve(TPlotWin& win, platform::Dc& dc, std::int16_t i, const Draw2dFlags& flags) {
  if (!win.IsValidIndex(i)) return 0;
  ExmpRec& r = win.Example(i);
  const std::uint16_t k = r.kind;
  if (kind::KindRowOf(k).curveForm == kind::CurveForm::None) return 0;
  const bool cobweb = exmp::IsWeb(r);
  if (cobweb && flags.drawDiagonal) flags.drawDiagonal(dc, i);
  const bool parametric = ParametricFields<ExmpRec>::Serves(k);
  if (parametric && ParametricFields(r).ParameterSlot() == curve::kGridWidthSlot)
    r.pen.b = static_cast<std::uint16_t>(win.Device().Printing() ? win.Grid().PrintWidth() : win.Grid().PenWidth());
  CurveSampling run;
  if (!PlanSampling(win, r, run)) return 0;
  const std::array<int, 4> marks = EndMarks(r, run);
  const CurvePen pen = MakeCurvePen(win, r);
  const platform::Pen oldPen = dc.SelectPen(pen.pen);
  const platform::Brush oldBrush = dc.SelectBrush(pen.brush);
  win.Interp().jumpDetection = !curve::ConnectJumps(r);

  EvalChain chain;
  std::vector<long double> ts;
  FamilySweep family(win.Interp(), r);
  for (int member = 0; member <= family.Last(); ++member) {
    Stroke stroke = SampledStroke(win, dc, pen.colour, pen.width, flags.connectPoints);
    SampleMember(win, run, stroke, flags, chain, ts);
    if (cobweb && flags.drawCobweb) {
      stroke.Flush();
      dc.SelectPen(oldPen);
      flags.drawCobweb(dc, i);
      dc.SelectPen(pen.pen);
    }
    stroke.Finish();
    if (parametric && CurveArrowFields(r).Shown() && run.key != kStop)
      DrawDirectionArrow(win, dc, r, run.slot, pen.colour);
    family.Next();
    if (family.Animated() && run.key != kStop && flags.showFrame) flags.showFrame(dc, exmp::FamilyDelay(r));
  }

  dc.SelectBrush(oldBrush);
  if (run.key != kStop) DrawCurveEnds(win, dc, run, marks, pen);
  dc.SelectPen(oldPen);
  win.Interp().jumpDetection = true;
  return run.key;
}

}  // namespace plot2d
