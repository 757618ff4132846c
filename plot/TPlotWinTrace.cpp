// The curve tracer: follows a vector field from one start record with Heun
// steps of fixed length along the curve, and draws each step (or writes a
// table row). Trajectories, implicit curves and surface intersections all
// come through here.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>

#include "math/NumberFormat.h"
#include "math/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "plot/Stroke.h"
#include "plot/TPlotWin.h"
#include "plot/TraceFields.h"

namespace {

constexpr long double kTiny = 1e-16L;
constexpr std::size_t kTableLimit = 1'000'000;

long double Length(LdPoint3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

bool IsImplicitKind(std::uint16_t k) { return k == 204 || k == 305; }
bool IsTrajectoryKind(std::uint16_t k) { return k == 210 || k == 310; }

// What one trace draws with.
struct Drawing {
  platform::Dc* dc = nullptr;
  platform::Dc* second = nullptr;  // the client area while ShowTracing is on
  std::int16_t colour = 0;
  std::int16_t width = 1;
};

}  // namespace

void TPlotWin::SetupView() {
  TQUIWinm::SetupView();
  const long double u = View().UnitsPerPixel().x;
  ZeroVectorTolerance = ZeroVectorPixels * u;
  ClosedCurveTolerance = ClosedCurvePixels * u;
  MinClosedArc = FarPixels * u;
  if (ProjectionCode < kProjectTimeX) DefaultStep = u;
}

void TPlotWin::SetPointVariables(LdPoint3 p) {
  if (complexMode) {
    VariableSlot(VarTable::SlotZ) = ComplexLd{p.x, p.y};
    return;
  }
  SetVariable(VarTable::SlotX, p.x);
  SetVariable(VarTable::SlotY, p.y);
  if (Dimension > 2) SetVariable(VarTable::SlotZ, p.z);
}

bool TPlotWin::EvalTreeAtPoint(LdPoint3 p, ExprNode* tree) {
  SetPointVariables(p);
  if (!Evaluate(tree)) return true;  // a condition that cannot be had passes
  return tree == nullptr || tree->value.re > 0.0L;
}

bool TPlotWin::EvalTwoTreesAt(LdPoint3 p, ExprNode* a, ExprNode* b, LdPoint2& out) {
  SetPointVariables(p);
  if (a == nullptr || b == nullptr || !Evaluate(a) || !Evaluate(b)) {
    out = {0.0L, 0.0L};
    return false;
  }
  out = {a->value.re, b->value.re};
  return true;
}

bool TPlotWin::EvalTreesAtPoint(LdPoint3 p, FieldTrees& field, LdPoint3& out) {
  SetPointVariables(p);
  long double v[3] = {};
  for (std::size_t k = 0; k < 3; ++k) {
    ExprNode* t = field.f[k].get();
    if (t == nullptr || !Evaluate(t)) {
      out = ZeroPoint3;
      return false;
    }
    v[k] = t->value.re;
  }
  out = {v[0], v[1], v[2]};
  return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z) ? true : (out = ZeroPoint3, false);
}

bool TPlotWin::EvalExampleAt(LdPoint3& p) {
  if (Dimension == 3) return EvalExample3(p);
  LdPoint2 q{p.x, p.y};
  if (!EvalExample(q)) return false;
  p.x = q.x;
  p.y = q.y;
  return true;
}

void TPlotWin::EvalDefRecFormulas(DefRec& d) {
  if (d.kind < DefRec::FormulaKindOffset) return;
  long double* target[4] = {&d.at.x, &d.at.y, &d.at.z, &d.tFrom};
  for (std::size_t k = 0; k < 4; ++k) {
    ExprNode* t = d.tree[k].get();
    if (t != nullptr && Evaluate(t) && std::isfinite(t->value.re)) *target[k] = t->value.re;
  }
}

void TPlotWin::DrawTraceLine(platform::Dc& dc, platform::Dc* second, LdPoint2 a, LdPoint2 b) {
  if (!ClipSegmentToView(a, b)) return;
  ExportPen pen;
  if (ExportPenOfPen(dc.GetPen(), pen))
    DrawSegment(dc, a, b, pen);
  else
    DrawWorldLine(dc, a, b, false);
  if (second != nullptr) DrawWorldLine(*second, a, b, false);
}

TPlotWin::FieldTrees TPlotWin::BuildField(std::int16_t i, const DefRec& d) {
  FieldTrees field;
  ExmpRec& r = Example(i);
  auto tree = [&r](int s) -> const ExprNode* {
    return s >= 0 && s < ExmpTreeCount ? r.tree[static_cast<std::size_t>(s)].get() : nullptr;
  };
  const std::int16_t sel[3] = {d.argA, d.argB, d.argC};
  for (std::size_t k = 0; k < 3; ++k) {
    const int s = sel[k];
    const ExprNode* t = s < 8 ? tree(s) : tree(s - 8);
    if (s < 0 || t == nullptr)
      field.f[k] = ExprNode::MakeConstant(0.0L);
    else if (s < 8)
      field.f[k] = ExprNode::Clone(t);
    else
      field.f[k] = ExprNode::MakeNode(OpMul, ExprNode::MakeConstant(-1.0L), ExprNode::Clone(t));
  }
  if (trace::HasDomain(r)) field.condition = ExprNode::Clone(r.tree[TreeCurvature].get());
  // Implicit curves stay within one pixel's value of f = 0.
  if (IsImplicitKind(r.kind) && tree(Dimension) != nullptr)
    field.onCurve = ExprNode::MakeNode(OpSub, ExprNode::MakeConstant(View().UnitsPerPixel().x),
                                       ExprNode::MakeNode(OpAbs, nullptr, ExprNode::Clone(tree(Dimension))));
  return field;
}

void TPlotWin::TraceStep(FieldTrees& field, LdPoint3& p, long double& h, long double t1, TraceState& s, bool zeroFlag,
                         bool viewFlag) {
  s.stop = false;
  s.ended = false;
  const bool testView = !NoViewTest && viewFlag;
  s.go = testView ? IsProjectedPointInView(p) : true;
  auto conditions = [&](LdPoint3 q) {
    if (s.go && field.condition) s.go = EvalTreeAtPoint(q, field.condition.get());
    if (s.go && field.onCurve) s.go = EvalTreeAtPoint(q, field.onCurve.get());
  };
  conditions(p);
  if (!s.go) return;
  LdPoint3 f0{};
  EvalTreesAtPoint(p, field, f0);
  const long double l0 = Length(f0);
  if (zeroFlag && !TimeWindow) s.stop = l0 < ZeroVectorTolerance;
  long double dt = zeroFlag ? h / (l0 + kTiny) : h / (l0 + 1.0L);
  const long double t = GetVariable(VarTable::SlotT);
  long double tn = t + dt;
  bool reached = false;
  if ((h > 0 && tn > t1) || (h < 0 && tn < t1)) {
    const long double ratio = (t1 - t) / dt;
    tn = t1;
    h *= ratio;
    dt *= ratio;
    reached = true;
  }
  SetVariable(VarTable::SlotT, tn);
  if (!s.stop) {
    const LdPoint3 k1 = Times(f0, dt);
    const LdPoint3 q = Plus(p, k1);
    if (testView) s.go = IsProjectedPointInView(q) && IsProjectedPointInView(p);
    conditions(p);
    if (s.go) {
      LdPoint3 f1{};
      EvalTreesAtPoint(q, field, f1);
      const LdPoint3 k2 = Times(f1, dt);
      if (zeroFlag && !TimeWindow) s.stop = Length(f1) < ZeroVectorTolerance;
      if (AbruptAngleStop && !s.stop && !TimeWindow) s.stop = LdPoint3::Dot(k1, k2) < 0.0L;
      LdPoint3 mean{};
      LdPoint3::Average(mean, k1, k2);
      p = Plus(p, mean);
    }
  }
  if (reached) {
    s.go = false;
    s.ended = true;
  }
}

std::size_t TPlotWin::FormatTableRow(std::string& text, int rowCode, int width, int decimals, const long double* time,
                                     LdPoint3 p) const {
  auto cell = [&](long double v, bool whole) {
    std::string s = whole ? std::to_string(RoundToInt(v)) : FormatLd(v, decimals + 2, decimals);
    return s;
  };
  std::string row;
  if (time != nullptr) {
    row = cell(*time, rowCode == 12 || rowCode == 32);
    if (width > 0) PadLeft(width, row, ' ');
  }
  const long double v[3] = {p.x, p.y, p.z};
  const int n = rowCode > 29 ? 3 : 2;
  for (int k = 0; k < n; ++k) {
    std::string s = cell(v[k], false);
    if (width >= 0) {
      PadLeft(width, s, ' ');
      row += s;
    } else {
      row += ColumnSeparator + s;
    }
  }
  const std::size_t reach = row.size() + text.size() + 100;
  if (reach >= kTableLimit) return reach;
  text += row;
  text += "\r\n";
  return text.size();
}

std::uint16_t TPlotWin::DrawTracesToDC(std::string& text, std::int16_t i, DefRec& d, int width, int decimals) {
  if (!IsValidIndex(i)) return 0;
  platform::ClientDc client(*this);
  platform::Dc& dc = *client;
  bool closed = false;
  long double end = 0;
  switch (Example(i).kind) {
    case 210:
    case 310:
    case 317: return TraceCurve(dc, i, d, closed, end, &text, width, decimals);
    case 212:
    case 312: return TraceSequence(dc, i, d, &text, width, decimals);
    case 211: return DrawFromStart(dc, i, d, &text, width, decimals);
    default: return 0;
  }
}

std::uint16_t TPlotWin::TraceCurve(platform::Dc& dc, std::int16_t i, DefRec& d, bool& closed, long double& endTime,
                                   std::string* table, int width, int decimals) {
  closed = false;
  LastTraceSteps = 0;
  if (!IsValidIndex(i)) return 0;
  ExmpRec& r = Example(i);
  const std::int64_t started = platform::Clock::Hundredths();
  if (Stroboscope) SetMarkerPixelSize(dc);
  std::optional<platform::ClientDc> client;
  if (ShowTracing && table == nullptr) client.emplace(*this);
  Drawing draw;
  draw.dc = &dc;
  draw.second = client ? &**client : nullptr;
  draw.colour = ValidColorIndex(static_cast<std::int16_t>(d.pen.a));
  draw.width = static_cast<std::int16_t>(d.pen.b);
  const platform::Pen pen = MakePen(PenCode(draw.colour, draw.width), static_cast<std::int16_t>(d.pen.c));
  const platform::Pen oldPen = dc.SelectPen(pen);
  std::optional<platform::Pen> oldSecond;
  if (draw.second != nullptr) oldSecond = draw.second->SelectPen(pen);

  FieldTrees field = BuildField(i, d);
  if (d.paramSlot > 0) SetVariable(d.paramSlot, d.paramValue);

  // Step length along the curve; a divisor of 0 counts as 1.
  long double h = 0;
  if (DependentWindow) {
    h = trace::StoredStep(r);
  } else {
    const std::int16_t n = trace::StepDivisor(r);
    h = n < 1 ? DefaultStep * (n == 0 ? 1 : -static_cast<long double>(n)) : DefaultStep / n;
    trace::StoredStep(r) = h;
  }
  EvalDefRecFormulas(d);
  TraceStart = d.at;
  // The closing test keeps its own copy: a repaint while the key poll
  // runs traces again and moves the window's TraceStart.
  const LdPoint3 traceStart = d.at;
  LdPoint3 p = d.at;
  SetVariable(VarTable::SlotT, d.tFrom);
  endTime = d.tFrom;
  const long double t1 = d.tTo;
  if (t1 < d.tFrom) h = -h;

  const bool is3D = Dimension > 2;
  const bool timePlot = ProjectionCode == static_cast<std::int16_t>(Dimension + 9);
  auto project = [&](LdPoint3 q, long double t) {
    LdPoint2 out{q.x, q.y};
    ProjectPoint(q, out, t);
    return out;
  };
  LdPoint3 mapped = p;
  EvalExampleAt(mapped);
  LdPoint2 lastProjected = project(mapped, GetVariable(VarTable::SlotT));

  const long double keptClosedTolerance = ClosedCurveTolerance;
  if (QuickTrace) {
    LdPoint3 f{};
    EvalTreesAtPoint(p, field, f);
    if (Length(f) < 0.1L) ClosedCurveTolerance *= 6;
  }

  const bool zeroFlag = trace::ZeroVectorStop(r);
  const bool viewFlag = trace::ViewTest(r);
  TraceState state;
  std::uint16_t key = 0;
  long double arc = 0;
  long double strobeTime = GetVariable(VarTable::SlotT);
  const int rowCode = !is3D ? 10 : (r.kind == 317 ? 37 : 30);
  auto writeRow = [&](LdPoint3 q) {
    const long double t = GetVariable(VarTable::SlotT);
    FormatTableRow(*table, rowCode, width, decimals, rowCode == 37 ? nullptr : &t, q);
  };
  // The traced curve; a table run draws nothing. The stroboscope plots each
  // step as a marker of the window's marker size.
  std::optional<Stroke> stroke;
  if (table == nullptr) {
    Stroke::Options options;
    options.connect = !Stroboscope;
    options.marker = Markers().PixelSize();
    options.colour = draw.colour;
    options.clip = true;
    options.second = draw.second;
    stroke.emplace(*this, dc, ExportPen{ContrastColor(draw.colour), std::max<std::int32_t>(draw.width, 1), 0},
                   options);
  }
  // One drawn step from the last projected point to q.
  auto drawSegment = [&](LdPoint3 q, long double t) {
    lastProjected = project(q, t);
    stroke->Add(lastProjected);
  };
  auto drawTimeSegments = [&](long double t0, long double tNow, LdPoint3 a, LdPoint3 b) {
    const long double from[3] = {a.x, a.y, a.z};
    const long double to[3] = {b.x, b.y, b.z};
    for (int k = 0; k < (is3D ? 3 : 2); ++k) DrawTraceLine(dc, draw.second, {t0, from[k]}, {tNow, to[k]});
  };

  bool inView = PointInView(lastProjected);
  if (inView && field.condition) inView = EvalTreeAtPoint(p, field.condition.get());
  if (inView && field.onCurve) inView = EvalTreeAtPoint(p, field.onCurve.get());
  bool visible = is3D ? IsPointVisible(p) : inView;
  bool drawn = false;
  if (visible) {
    drawn = true;
    if (table != nullptr)
      writeRow(p);
    else if (!timePlot)
      stroke->Add(lastProjected);
  }

  std::int64_t steps = 0;
  while (inView && !state.stop && !closed && key != kStopKey) {
    // A step of length 0 or an endless field must not hold the window.
    if (h == 0 || ++steps > kMaxTraceSteps) break;
    const long double prevTime = GetVariable(VarTable::SlotT);
    const LdPoint3 prevPoint = p;
    if (!Stroboscope) {
      TraceStep(field, p, h, t1, state, zeroFlag, viewFlag);
      arc += std::fabs(h);
      inView = state.go;
    } else {
      strobeTime += StroboInterval;
      long double hc = h;
      std::int64_t sub = 0;
      do {
        TraceStep(field, p, hc, strobeTime, state, zeroFlag, viewFlag);
      } while (state.go && !state.stop && ++sub < kMaxTraceSteps);
      arc += std::fabs(hc);
      inView = state.ended;
    }
    if (is3D)
      // Outside the level window a 3D trace keeps to its example's box.
      visible = IsPointVisible(p) && (LevelVariable > 0 || trace::InDrawnPart(r, p));
    else
      visible = state.go || state.ended;
    if (drawn && !visible) {
      drawn = false;
      if (stroke) stroke->Lift();
    }
    LdPoint3 shown = p;
    if (visible) visible = EvalExampleAt(shown);
    if (visible && (inView || state.ended)) {
      const long double t = GetVariable(VarTable::SlotT);
      if (!drawn) {
        lastProjected = project(shown, t);
        if (table == nullptr && !timePlot) stroke->Add(lastProjected);
      } else if (table == nullptr && timePlot) {
        drawTimeSegments(prevTime, t, prevPoint, shown);
        lastProjected = project(shown, t);
      } else if (table == nullptr) {
        drawSegment(shown, t);
      }
      if (table != nullptr) writeRow(shown);
      drawn = true;
      if (IsTrajectoryKind(r.kind) && ShowTracing && !Stroboscope) TraceStepHook(prevTime, t, prevPoint, p, d.pen);
    }
    if (!FastRedraw) key = static_cast<std::uint16_t>(KeyPressed());
    if (QuickTrace && platform::Clock::Hundredths() - started > 10) key = kStopKey;
    if (ShowTracing) std::this_thread::sleep_for(std::chrono::microseconds(TracingDelay * 5));
    if (arc > MinClosedArc) closed = zeroFlag && LdPoint3::TaxicabDistance(p, traceStart) < ClosedCurveTolerance;
    if (closed && visible && !TimeWindow) {
      LdPoint3 start = traceStart;
      EvalExampleAt(start);
      if (table != nullptr) {
        writeRow(start);
      } else {
        drawSegment(start, 0.0L);
      }
    }
    if (Stroboscope && std::fabs(t1) < std::fabs(strobeTime)) inView = false;
    endTime = GetVariable(VarTable::SlotT);
  }
  LastTraceSteps = steps;

  if (stroke) stroke->Finish();
  if (d.flag != 0) {
    d.tTo = GetVariable(VarTable::SlotT);
    d.flag = 0;
  }
  endTime = GetVariable(VarTable::SlotT);
  dc.SelectPen(oldPen);
  if (oldSecond) draw.second->SelectPen(*oldSecond);
  TraceStart = p;
  LastTrace = {p, endTime};
  if (IsTrajectoryKind(r.kind)) TraceEndHook(i, d);
  ClosedCurveTolerance = keptClosedTolerance;
  return key;
}
