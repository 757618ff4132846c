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

#include "math/KindTable.h"
#include "math/NumberFormat.h"
#include "math/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "plot/LinkedTraceListener.h"
#include "plot/StopPoll.h"
#include "plot/Stroke.h"
#include "plot/TPlotWin.h"
#include "plot/TraceFields.h"

namespace {

// Keeps the divisor in TraceStep above zero where the field vanishes.
constexpr long double kTiny = 1e-16L;
constexpr std::size_t kTableLimit = 1'000'000;

long double Length(LdPoint3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

bool IsImplicitKind(std::uint16_t k) { return kind::KindRowOf(k).implicitEquation; }
// A system x' = F, solved from its start records.
bool IsTrajectoryKind(std::uint16_t k) { return kind::KindRowOf(k).ivpSlot == 0; }

}  // namespace

// The base class goes first because the pixel size read below belongs to the view it sets up.
// Outside time plots the default step becomes one pixel's width; time plots keep their own step.
void TPlotWin::SetupView() {
  TQUIWinm::SetupView();
  const long double u = View().UnitsPerPixel().x;
  Trace().Rescale(u);
  if (Space().Projection() < kProjectTimeX) Trace().SetDefaultStep(u);
}

// In complex mode the point goes as x + iy into the slot that otherwise holds the third
// coordinate, so p.z is not used there.
void TPlotWin::SetPointVariables(LdPoint3 p) {
  if (Interp().complexMode) {
    Interp().VariableSlot(VarTable::SlotZ) = ComplexLd{p.x, p.y};
    return;
  }
  Interp().SetVariable(VarTable::SlotX, p.x);
  Interp().SetVariable(VarTable::SlotY, p.y);
  if (Space().Dimension() > 2) Interp().SetVariable(VarTable::SlotZ, p.z);
}

// The condition holds only for a value strictly above 0; the value 0 fails. A null tree passes.
bool TPlotWin::EvalTreeAtPoint(LdPoint3 p, ExprNode* tree) {
  SetPointVariables(p);
  if (!Interp().Evaluate(tree)) return true;  // a condition that cannot be had passes
  return tree == nullptr || tree->value.re > 0.0L;
}

bool TPlotWin::EvalTwoTreesAt(LdPoint3 p, ExprNode* a, ExprNode* b, LdPoint2& out) {
  SetPointVariables(p);
  if (a == nullptr || b == nullptr || !Interp().Evaluate(a) || !Interp().Evaluate(b)) {
    out = {0.0L, 0.0L};
    return false;
  }
  out = {a->value.re, b->value.re};
  return true;
}

// All three components must evaluate to finite numbers, or the whole vector is zero. TraceStep
// ignores the result and relies on that zero: a field that cannot be evaluated looks like an
// equilibrium.
bool TPlotWin::EvalTreesAtPoint(LdPoint3 p, TraceField& field, LdPoint3& out) {
  SetPointVariables(p);
  long double v[3] = {};
  for (std::size_t k = 0; k < 3; ++k) {
    ExprNode* t = field.f[k].get();
    if (t == nullptr || !Interp().Evaluate(t)) {
      out = ZeroPoint3;
      return false;
    }
    v[k] = t->value.re;
  }
  out = {v[0], v[1], v[2]};
  return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z) ? true : (out = ZeroPoint3, false);
}

// Maps a point of the field's space to the place where the example shows it. In two dimensions p
// keeps its old value when the mapping fails.
bool TPlotWin::EvalExampleAt(LdPoint3& p) {
  if (Space().Dimension() == 3) return EvalExample3(p);
  LdPoint2 q{p.x, p.y};
  if (!EvalExample(q)) return false;
  p.x = q.x;
  p.y = q.y;
  return true;
}

// Each formula overwrites its own number: x, y, z or the start time. One that is absent, fails or
// is not finite leaves the stored number standing.
void TPlotWin::EvalDefRecFormulas(DefRec& d) {
  if (d.kind < DefRec::FormulaKindOffset) return;
  long double* target[4] = {&d.at.x, &d.at.y, &d.at.z, &d.tFrom};
  for (std::size_t k = 0; k < 4; ++k) {
    ExprNode* t = d.tree[k].get();
    if (t != nullptr && Interp().Evaluate(t) && std::isfinite(t->value.re)) *target[k] = t->value.re;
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

// Turns the record's three selectors into component trees. Selectors 0 to 7 take that tree of the
// example, 8 and up take tree s - 8 with its sign reversed, so 10 means minus tree 2. A negative
// selector or an absent tree gives the constant 0, so no component is ever null. The trees are
// cloned because evaluation writes values into the nodes, and the trace must not share these with
// the example.
TraceField TPlotWin::BuildField(std::int16_t i, const DefRec& d) {
  TraceField field;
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
  if (IsImplicitKind(r.kind) && tree(Space().Dimension()) != nullptr)
    field.onCurve = ExprNode::MakeNode(OpSub, ExprNode::MakeConstant(View().UnitsPerPixel().x),
                                       ExprNode::MakeNode(OpAbs, nullptr, ExprNode::Clone(tree(Space().Dimension()))));
  return field;
}

// Makes one Heun step from p and advances the time variable. On return go says the step was
// accepted, stop that the field vanished or turned back, and ended that t1 was reached. If the
// first tests refuse p, neither p nor the time changes.
void TPlotWin::TraceStep(TraceField& field, LdPoint3& p, long double& h, long double t1, TraceStepState& s, bool zeroFlag,
                         bool viewFlag) {
  s.stop = false;
  s.ended = false;
  const bool testView = !Trace().NoViewTest() && viewFlag;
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
  if (zeroFlag && !Trace().TimeWindow()) s.stop = l0 < Trace().ZeroVectorTolerance();
  // With zeroFlag, dt is scaled so that the move is h long whatever the speed; otherwise the move
  // stays below h and dt never exceeds h in size, so time goes on even at rest. For h = 0.1 and
  // speed 4, dt is 0.025 and the move 0.1 in the first case, 0.02 and 0.08 in the second.
  long double dt = zeroFlag ? h / (l0 + kTiny) : h / (l0 + 1.0L);
  const long double t = Interp().GetVariable(VarTable::SlotT);
  long double tn = t + dt;
  bool reached = false;
  if ((h > 0 && tn > t1) || (h < 0 && tn < t1)) {
    // Shortens a step that would pass t1 so that it lands there. From t = 0.95 with dt = 0.1 and
    // t1 = 1 the ratio is 0.5. The caller's h shrinks as well, so the arc it adds up stays right.
    const long double ratio = (t1 - t) / dt;
    tn = t1;
    h *= ratio;
    dt *= ratio;
    reached = true;
  }
  // The time must move before the second evaluation, since Heun's method takes the field at the
  // far end q at the new time.
  Interp().SetVariable(VarTable::SlotT, tn);
  if (!s.stop) {
    const LdPoint3 k1 = Times(f0, dt);
    const LdPoint3 q = Plus(p, k1);
    if (testView) s.go = IsProjectedPointInView(q) && IsProjectedPointInView(p);
    conditions(p);
    if (s.go) {
      LdPoint3 f1{};
      EvalTreesAtPoint(q, field, f1);
      const LdPoint3 k2 = Times(f1, dt);
      if (zeroFlag && !Trace().TimeWindow()) s.stop = Length(f1) < Trace().ZeroVectorTolerance();
      // A negative dot product means the direction turned by more than a right angle within one
      // step, as happens when stepping across a singular point.
      if (Trace().AbruptAngleStop() && !s.stop && !Trace().TimeWindow()) s.stop = LdPoint3::Dot(k1, k2) < 0.0L;
      LdPoint3 mean{};
      LdPoint3::Average(mean, k1, k2);
      // The move is the mean of both slopes' steps: k1 = (1, 0) and k2 = (0, 1) move p by (0.5,
      // 0.5).
      p = Plus(p, mean);
    }
  }
  if (reached) {
    // Clearing go ends the walk, while ended tells the caller that this last point is still valid
    // and to be drawn.
    s.go = false;
    s.ended = true;
  }
}

// Appends one row and returns the new length of the text. A result of kTableLimit or more means
// the row was refused and the text is unchanged. A negative width puts the column separator before
// each coordinate instead of padding to columns.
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
  // Row codes from 30 up have three coordinates, lower ones two.
  const int n = rowCode > 29 ? 3 : 2;
  for (int k = 0; k < n; ++k) {
    std::string s = cell(v[k], false);
    if (width >= 0) {
      PadLeft(width, s, ' ');
      row += s;
    } else {
      row += Trace().ColumnSeparator() + s;
    }
  }
  const std::size_t reach = row.size() + text.size() + 100;
  if (reach >= kTableLimit) return reach;
  text += row;
  text += "\r\n";
  return text.size();
}

// Picks the tracer by the kind's start trace and lets it fill the text. A device context is needed
// even for a table, because the tracers select their pen into it.
std::uint16_t TPlotWin::DrawTracesToDC(std::string& text, std::int16_t i, DefRec& d, int width, int decimals) {
  if (!IsValidIndex(i)) return 0;
  platform::ClientDc client(*this);
  platform::Dc& dc = *client;
  bool closed = false;
  long double end = 0;
  using kind::StartTrace;
  switch (kind::KindRowOf(Example(i).kind).startTrace) {
    case StartTrace::Curve: return TraceCurve(dc, i, d, closed, end, &text, width, decimals);
    case StartTrace::Sequence: return TraceSequence(dc, i, d, &text, width, decimals);
    case StartTrace::Field: return DrawFromStart(dc, i, d, &text, width, decimals);
    case StartTrace::None: break;
  }
  return 0;
}

// Where the points of one trace go: rows of a table, or the stroke of the
// curve in the record's pen on the device context (and on the client area
// while the trace is watched); a time plot draws each coordinate against t.
class TPlotWin::TraceOutput {
 public:
  TraceOutput(TPlotWin& w, platform::Dc& dc, const ExmpRec& r, const DefRec& d, std::string* table, int width,
              int decimals)
      : w_(w), dc_(dc), table_(table), width_(width), decimals_(decimals) {
    is3D_ = w.Space().Dimension() > 2;
    // The full time plot is projection 11 in two dimensions and 12 in three. Projections showing a
    // single coordinate against t go through the ordinary stroke instead.
    timePlot_ = w.Space().Projection() == static_cast<std::int16_t>(w.Space().Dimension() + 9);
    rowCode_ = !is3D_ ? 10 : (r.kind == kind::Intersection ? 37 : 30);
    if (w.Trace().ShowTracing() && table == nullptr) client_.emplace(w);
    second_ = client_ ? &**client_ : nullptr;
    const std::int16_t colour = w.ValidColorIndex(static_cast<std::int16_t>(d.pen.a));
    const auto width1 = static_cast<std::int16_t>(d.pen.b);
    const platform::Pen pen = w.MakePen(PenCode(colour, width1), static_cast<std::int16_t>(d.pen.c));
    // The old pens are put back only by Finish, not by a destructor, so every path that builds
    // this object has to reach Finish.
    oldPen_ = dc.SelectPen(pen);
    if (second_ != nullptr) oldSecond_ = second_->SelectPen(pen);
    // With a table there is no stroke at all; the methods below must therefore test table_ before
    // they use stroke_.
    if (table != nullptr) return;
    // The stroboscope plots each step as a marker of the window's marker size.
    Stroke::Options options;
    options.connect = !w.Trace().Stroboscope();
    options.marker = w.Markers().PixelSize();
    options.colour = colour;
    options.clip = true;
    options.second = second_;
    stroke_.emplace(w, dc, ExportPen{w.ContrastColor(colour), std::max<std::int32_t>(width1, 1), 0}, options);
  }
  TraceOutput(const TraceOutput&) = delete;
  TraceOutput& operator=(const TraceOutput&) = delete;

  // Where q at time t shows: its projection, or (t, x) in a time plot.
  LdPoint2 Project(LdPoint3 q, long double t) const {
    // Preset because ProjectPoint leaves its output untouched for projections it does not handle.
    LdPoint2 out{q.x, q.y};
    w_.ProjectPoint(q, out, t);
    return out;
  }
  // The start point p, projected to `at`.
  void Begin(LdPoint3 p, LdPoint2 at) {
    // A time plot draws nothing yet, since its lines need a second point.
    if (table_ != nullptr)
      Row(p);
    else if (!timePlot_)
      stroke_->Add(at);
  }
  // The step from `prev` (not mapped) at prevTime to `shown` at t; `joined`
  // when the point before it was drawn.
  void Step(bool joined, long double prevTime, LdPoint3 prev, LdPoint3 shown, long double t) {
    if (table_ != nullptr) return Row(shown);
    if (!timePlot_) {
      stroke_->Add(Project(shown, t));
    } else if (joined) {
      const long double from[3] = {prev.x, prev.y, prev.z};
      const long double to[3] = {shown.x, shown.y, shown.z};
      for (int k = 0; k < (is3D_ ? 3 : 2); ++k) w_.DrawTraceLine(dc_, second_, {prevTime, from[k]}, {t, to[k]});
    }
    // A watched trace grows on the screen as it goes, not when it ends.
    if (second_ != nullptr) w_.ShowScreen();
  }
  // The closing piece back to the (mapped) start.
  void Close(LdPoint3 start) {
    if (table_ != nullptr)
      Row(start);
    else
      stroke_->Add(Project(start, 0.0L));
  }
  void Lift() {
    if (stroke_) stroke_->Lift();
  }
  // The rest drawn and the device contexts' own pens back.
  void Finish() {
    // The stroke is finished before the pens are exchanged, so that what it still has to draw
    // comes out in the trace's pen.
    if (stroke_) stroke_->Finish();
    dc_.SelectPen(oldPen_);
    if (oldSecond_) second_->SelectPen(*oldSecond_);
  }

 private:
  void Row(LdPoint3 q) {
    const long double t = w_.Interp().GetVariable(VarTable::SlotT);
    // Intersection rows, code 37, carry no time column.
    w_.FormatTableRow(*table_, rowCode_, width_, decimals_, rowCode_ == 37 ? nullptr : &t, q);
  }

  TPlotWin& w_;
  platform::Dc& dc_;
  std::string* table_;
  int width_;
  int decimals_;
  int rowCode_ = 10;
  bool is3D_ = false;
  bool timePlot_ = false;
  std::optional<platform::ClientDc> client_;
  // Points into client_ and owns nothing; null when the trace is not watched.
  platform::Dc* second_ = nullptr;
  platform::Pen oldPen_;
  std::optional<platform::Pen> oldSecond_;
  std::optional<Stroke> stroke_;
};

// The state of one walk along the field.
struct TPlotWin::CurveWalk {
  ExmpRec& r;
  DefRec& d;
  StopPoll stop;
  TraceField field;
  // Stays in the field's own coordinates; only copies of it are mapped for display.
  LdPoint3 p{};
  LdPoint3 start{};  // the closing test's own copy of the start point
  // Signed: negative when the trace runs back in time.
  long double h = 0;
  long double t1 = 0;
  // Length walked so far, which holds back the closing test near the start.
  long double arc = 0;
  long double strobeTime = 0;
  TraceStepState state{};
  bool zeroFlag = false;
  bool viewFlag = false;
  bool inView = false;
  // Whether the previous point was drawn, so that the next one may be joined to it.
  bool drawn = false;
  bool closed = false;
  std::int64_t started = 0;
  std::int64_t steps = 0;
  std::uint16_t key = 0;
};

// A dependent window takes the step stored in the record; otherwise the step is worked out and
// stored there. With a default step of 0.02, a divisor of 4 gives 0.005, 0 gives 0.02 and -3 gives
// 0.06.
long double TPlotWin::CurveStepLength(ExmpRec& r) const {
  if (Trace().DependentWindow()) return trace::StoredStep(r);
  // A divisor of 0 counts as 1; below 0 its magnitude is pixels per step.
  const std::int16_t n = trace::StepDivisor(r);
  const long double h =
      n < 1 ? Trace().DefaultStep() * (n == 0 ? 1 : -static_cast<long double>(n)) : Trace().DefaultStep() / n;
  trace::StoredStep(r) = h;
  return h;
}

// Sets up the walk, steps until it leaves the view, stops, closes or is interrupted, then leaves
// the end point and time in the window's trace state. The result is the last key seen, kStopKey
// when the trace was stopped.
std::uint16_t TPlotWin::TraceCurve(platform::Dc& dc, std::int16_t i, DefRec& d, bool& closed, long double& endTime,
                                   std::string* table, int width, int decimals) {
  closed = false;
  Trace().SetLastSteps(0);
  if (!IsValidIndex(i)) return 0;
  ExmpRec& r = Example(i);
  CurveWalk walk{r, d, StopPoll(*this), {}};
  walk.started = platform::Clock::Hundredths();
  if (Trace().Stroboscope()) SetMarkerPixelSize(dc);
  TraceOutput out(*this, dc, r, d, table, width, decimals);
  walk.field = BuildField(i, d);
  // Has to come before the start formulas are evaluated, as they may use this parameter. They in
  // turn must run before d.at and d.tFrom are read below.
  if (d.paramSlot > 0) Interp().SetVariable(d.paramSlot, d.paramValue);
  walk.h = CurveStepLength(r);
  EvalDefRecFormulas(d);
  Trace().SetStart(d.at);
  // The closing test keeps its own copy: a repaint while the key poll
  // runs traces again and moves the window's TraceStart.
  walk.start = walk.p = d.at;
  Interp().SetVariable(VarTable::SlotT, d.tFrom);
  walk.t1 = d.tTo;
  if (walk.t1 < d.tFrom) walk.h = -walk.h;
  // BeginWalk may widen the tolerance for this trace only; the kept value is put back at the end.
  const long double keptClosedTolerance = Trace().ClosedCurveTolerance();
  BeginWalk(walk, out);
  while (walk.inView && !walk.state.stop && !walk.closed && walk.key != kStopKey) {
    // A step of length 0 or an endless field must not hold the window; nor
    // a curve that never closes, where the window's stop is waiting.
    if (walk.h == 0 || ++walk.steps > kMaxTraceSteps) break;
    if (walk.stop.Stopped()) break;
    WalkStep(walk, out);
  }
  // A stop the loop saw ends the traces around it too, as a typed 'S'.
  if (walk.stop.Seen()) walk.key = kStopKey;
  Trace().SetLastSteps(walk.steps);
  out.Finish();
  // A set flag asks for the time actually reached to become the record's end time. It is cleared,
  // so the next trace runs to that fixed end.
  if (d.flag != 0) {
    d.tTo = Interp().GetVariable(VarTable::SlotT);
    d.flag = 0;
  }
  closed = walk.closed;
  endTime = Interp().GetVariable(VarTable::SlotT);
  Trace().SetStart(walk.p);
  Trace().SetLastTrace({walk.p, endTime});
  Trace().SetClosedCurveTolerance(keptClosedTolerance);
  return walk.key;
}

bool TPlotWin::VisibleOnExample(const ExmpRec& r, LdPoint3 p) {
  // Outside the level window a 3D trace keeps to its example's drawn part.
  return IsPointVisible(p) && (Space().LevelVariable() > 0 || trace::InDrawnPart(r, p));
}

// Decides whether the walk may start and draws its first point. The view test uses the mapped
// point, while the field's conditions are tested at the unmapped one.
void TPlotWin::BeginWalk(CurveWalk& walk, TraceOutput& out) {
  LdPoint3 mapped = walk.p;
  EvalExampleAt(mapped);
  const LdPoint2 first = out.Project(mapped, Interp().GetVariable(VarTable::SlotT));
  if (Trace().QuickTrace()) {
    // A slow field closes sooner.
    LdPoint3 f{};
    EvalTreesAtPoint(walk.p, walk.field, f);
    if (Length(f) < 0.1L) Trace().SetClosedCurveTolerance(Trace().ClosedCurveTolerance() * 6);
  }
  walk.zeroFlag = trace::ZeroVectorStop(walk.r);
  walk.viewFlag = trace::ViewTest(walk.r);
  walk.strobeTime = Interp().GetVariable(VarTable::SlotT);
  walk.inView = PointInView(first);
  if (walk.inView && walk.field.condition) walk.inView = EvalTreeAtPoint(walk.p, walk.field.condition.get());
  if (walk.inView && walk.field.onCurve) walk.inView = EvalTreeAtPoint(walk.p, walk.field.onCurve.get());
  // In three dimensions a hidden start is not drawn, yet the walk goes on and may come into sight
  // later.
  walk.drawn = Space().Dimension() > 2 ? VisibleOnExample(walk.r, walk.p) : walk.inView;
  if (walk.drawn) out.Begin(walk.p, first);
}

// Moves the walk by one step, or by one flash interval under the stroboscope, and returns whether
// the walk may continue.
bool TPlotWin::AdvanceWalk(CurveWalk& walk) {
  if (!Trace().Stroboscope()) {
    TraceStep(walk.field, walk.p, walk.h, walk.t1, walk.state, walk.zeroFlag, walk.viewFlag);
    walk.arc += std::fabs(walk.h);
    return walk.state.go;
  }
  // The stroboscope steps on to the next flash.
  walk.strobeTime += Trace().StroboInterval();
  // A copy, because TraceStep shortens its step to land exactly on the flash; walk.h must keep its
  // full length for the next interval.
  long double hc = walk.h;
  std::int64_t sub = 0;
  do {
    // The flash time stands in for t1, so ended here means the flash was reached, not that the
    // trace is over.
    TraceStep(walk.field, walk.p, hc, walk.strobeTime, walk.state, walk.zeroFlag, walk.viewFlag);
  } while (walk.state.go && !walk.state.stop && ++sub < kMaxTraceSteps && !walk.stop.Stopped());
  walk.arc += std::fabs(hc);
  return walk.state.ended;
}

// Advances the walk, draws the result if it can be seen, then polls for the reasons to end.
// Previous time and point are taken first because the advance overwrites both.
void TPlotWin::WalkStep(CurveWalk& walk, TraceOutput& out) {
  const long double prevTime = Interp().GetVariable(VarTable::SlotT);
  const LdPoint3 prevPoint = walk.p;
  walk.inView = AdvanceWalk(walk);
  bool visible = walk.state.go || walk.state.ended;
  if (Space().Dimension() > 2) visible = VisibleOnExample(walk.r, walk.p);
  // Lifting the pen when the curve goes out of sight keeps the stroke from bridging the hidden
  // stretch once it reappears.
  if (walk.drawn && !visible) {
    walk.drawn = false;
    out.Lift();
  }
  LdPoint3 shown = walk.p;
  if (visible) visible = EvalExampleAt(shown);
  // On the last step inView is already false, so ended is needed here to draw the point at t1.
  if (visible && (walk.inView || walk.state.ended)) {
    const long double t = Interp().GetVariable(VarTable::SlotT);
    out.Step(walk.drawn, prevTime, prevPoint, shown, t);
    walk.drawn = true;
    if (linked_ != nullptr && IsTrajectoryKind(walk.r.kind) && Trace().ShowTracing() && !Trace().Stroboscope())
      linked_->TraceStepHook(prevTime, t, prevPoint, walk.p, walk.d.pen);
  }
  if (!Painting().FastRedraw()) walk.key = static_cast<std::uint16_t>(KeyPressed());
  // A quick trace gives up after more than a tenth of a second, as the clock counts hundredths.
  if (Trace().QuickTrace() && platform::Clock::Hundredths() - walk.started > 10) walk.key = kStopKey;
  if (Trace().ShowTracing()) std::this_thread::sleep_for(std::chrono::microseconds(Trace().TracingDelay() * 5));
  // Without a minimum arc the first steps, still close to the start, would count as a closed
  // curve.
  if (walk.arc > Trace().MinClosedArc())
    walk.closed = walk.zeroFlag && LdPoint3::TaxicabDistance(walk.p, walk.start) < Trace().ClosedCurveTolerance();
  // The last point is only near the start, so a closing piece fills the gap. In a time window the
  // walk ends without it.
  if (walk.closed && visible && !Trace().TimeWindow()) {
    LdPoint3 start = walk.start;
    EvalExampleAt(start);
    out.Close(start);
  }
  // TraceStep was given flash times instead of t1, so the end of the time range has to be tested
  // here.
  if (Trace().Stroboscope() && std::fabs(walk.t1) < std::fabs(walk.strobeTime)) walk.inView = false;
}
