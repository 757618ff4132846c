// What sits around the curve tracer: tracing every start record of an
// example or of a family, recursive sequences point by point, new start
// records, the seed search of implicit curves and a few record utilities.
#include <algorithm>
#include <cmath>
#include <optional>

#include "math/KindTable.h"
#include "math/NumberFormat.h"
#include "math/Random.h"
#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "plot/ExmpKind.h"
#include "plot/FamilySweep.h"
#include "plot/RecordFields.h"
#include "plot/StartLists.h"
#include "plot/StopPoll.h"
#include "plot/Stroke.h"
#include "plot/TPlotWin.h"
#include "plot/TraceFields.h"

namespace {
// Halvings of one bisection: well past the precision of a long double.
constexpr int kMaxHalvings = 200;
constexpr int kSeedAttempts = 15;
// How long a seed search runs before it looks for a stop.
constexpr std::int64_t kSeedPollHundredths = 5;
}  // namespace

std::uint16_t TPlotWin::TraceCurvesOfList(platform::Dc& dc, std::int16_t i,
                                          const std::function<void(platform::Dc&)>& traced) {
  if (!IsValidIndex(i)) return 0;
  DefList& list = Example(i).defList;
  std::uint16_t result = 0;
  // The list holds the newest first: the oldest record is traced first.
  for (std::size_t k = list.size(); k-- > 0 && result == 0;) {
    if (k >= list.size()) continue;
    DefRec& d = list[k];
    if (Trace().TraceFilter().selector > 0 && !Trace().TraceFilter().off &&
        (d.selector != Trace().TraceFilter().selector ||
         !(std::fabs(d.PickCoordinate() - Trace().TraceFilter().value) < Trace().TraceFilter().tolerance)))
      continue;
    bool closed = false;
    long double end = 0;
    result = TraceCurve(dc, i, d, closed, end, nullptr, 10, 5);
    if (traced) traced(dc);
  }
  return result;
}

// Where the terms of one sequence go: rows of a table, or plotted points in
// the record's colour and marker, joined when the record asks (and in the
// time views the (N, y) and (N, z) companions too). With draw-on-screen-too
// every point and line also goes to the client area.
class TPlotWin::SequenceOutput {
 public:
  SequenceOutput(TPlotWin& w, platform::Dc& dc, const ExmpRec& r, const DefRec& d, std::string* table, int width,
                 int decimals)
      : w_(w), dc_(dc), table_(table), width_(width), decimals_(decimals) {
    colour_ = w.ValidColorIndex(static_cast<std::int16_t>(d.pen.a));
    marker_ = static_cast<int>(d.pen.a);
    is3D_ = w.Space().Dimension() > 2;
    join_ = RecursionFields(r).Joined() != 0;
    timePlot_ = w.Space().Projection() == static_cast<std::int16_t>(w.Space().Dimension() + 9);
    const platform::Pen pen = w.MakePen(PenCode(colour_, 1), static_cast<std::int16_t>(d.pen.c));
    const platform::Brush brush = platform::Brush::Solid(w.ResolveColor(colour_, true));
    if (w.Trace().DrawOnScreenToo() && table == nullptr) client_.emplace(w);
    second_ = client_ ? &**client_ : nullptr;
    oldPen_ = dc.SelectPen(pen);
    oldBrush_ = dc.SelectBrush(brush);
    if (second_ != nullptr) {
      oldSecondPen_ = second_->SelectPen(pen);
      oldSecondBrush_ = second_->SelectBrush(brush);
    }
    // The joined sequence itself goes to the exports as one curve; the time
    // views' companions, which would zigzag through it, as lone segments.
    if (!join_ || table != nullptr) return;
    Stroke::Options options;
    options.clip = true;
    options.second = second_;
    const ExportPen twin{w.ContrastColor(colour_), std::max<std::int32_t>(static_cast<std::int16_t>(d.pen.c), 1), 0};
    joined_.emplace(w, dc, twin, options);
  }
  SequenceOutput(const SequenceOutput&) = delete;
  SequenceOutput& operator=(const SequenceOutput&) = delete;

  // Term n, at the (mapped) point shown.
  void Term(long double n, LdPoint3 shown) {
    if (table_ != nullptr) {
      w_.FormatTableRow(*table_, is3D_ ? 32 : 12, width_, decimals_, &n, shown);
      return;
    }
    LdPoint2 q{shown.x, shown.y};
    w_.ProjectPoint(shown, q, n);
    Plot(q, main_, true, !is3D_ || (w_.IsInBox3(shown) && !w_.IsHiddenBySurfaces(shown)));
    if (!timePlot_) return;
    Plot({n, shown.y}, seriesY_, false, true);
    if (is3D_) Plot({n, shown.z}, seriesZ_, false, true);
  }
  // The rest drawn and the device contexts' own pens and brushes back.
  void Finish() {
    if (joined_) joined_->Finish();
    dc_.SelectPen(oldPen_);
    dc_.SelectBrush(oldBrush_);
    if (second_ == nullptr) return;
    second_->SelectPen(*oldSecondPen_);
    second_->SelectBrush(*oldSecondBrush_);
  }

 private:
  // One series of plotted points: the sequence itself or a companion.
  struct Series {
    LdPoint2 before{};
    bool had = false;
  };
  // One plotted point, joined to the one before when asked.
  void Plot(LdPoint2 q, Series& s, bool stroked, bool allowed) {
    const bool drawnNow = allowed && w_.PlotPixel(dc_, q, colour_, marker_);
    if (drawnNow && second_ != nullptr) w_.PlotPixel(*second_, q, colour_, marker_);
    if (join_ && s.had && drawnNow) {
      if (stroked) {
        if (!joined_->Down()) joined_->Add(s.before);
        joined_->Add(q);
        joined_->Flush();  // the line goes over this point's mark, under the next
      } else {
        w_.DrawTraceLine(dc_, second_, s.before, q);
      }
    } else if (stroked && joined_ && !drawnNow) {
      joined_->Lift();
    }
    s.before = q;
    s.had = drawnNow;
  }

  TPlotWin& w_;
  platform::Dc& dc_;
  std::string* table_;
  int width_;
  int decimals_;
  std::int16_t colour_ = 0;
  int marker_ = 0;
  bool is3D_ = false;
  bool join_ = false;
  bool timePlot_ = false;
  std::optional<platform::ClientDc> client_;
  platform::Dc* second_ = nullptr;
  platform::Pen oldPen_;
  platform::Brush oldBrush_;
  std::optional<platform::Pen> oldSecondPen_;
  std::optional<platform::Brush> oldSecondBrush_;
  std::optional<Stroke> joined_;
  Series main_, seriesY_, seriesZ_;
};

std::uint16_t TPlotWin::TraceSequence(platform::Dc& dc, std::int16_t i, DefRec& d, std::string* table, int width,
                                      int decimals) {
  if (!IsValidIndex(i)) return 0;
  ExmpRec& r = Example(i);
  EvalDefRecFormulas(d);
  LdPoint3 p = d.at;
  SequenceOutput out(*this, dc, r, d, table, width, decimals);
  const std::int32_t terms = RoundToInt(d.tTo);
  std::int32_t n = -1;
  std::uint16_t key = 0;
  bool running = true;
  bool converged = false;
  StopPoll stop(*this);
  while (running && key != kStopKey) {
    if (stop.Stopped()) {
      key = kStopKey;
      break;
    }
    ++n;
    LdPoint3 shown = p;
    EvalExampleAt(shown);
    out.Term(static_cast<long double>(n), shown);
    if (n >= terms || converged) break;
    LdPoint3 next{};
    if (!NextSequenceTerm(r, p, next)) break;
    if (!Painting().FastRedraw()) key = static_cast<std::uint16_t>(KeyPressed());
    if (LdPoint3::TaxicabDistance(next, p) < Trace().ClosedCurveTolerance()) converged = true;
    running = SequenceGoesOn(r, next);
    p = next;
  }
  out.Finish();
  if (d.flag != 0) {
    d.tTo = std::max(n, 0);
    d.flag = 0;
  }
  return key;
}

bool TPlotWin::NextSequenceTerm(const ExmpRec& r, LdPoint3 p, LdPoint3& next) {
  ExprNode* fx = r.tree[TreeX].get();
  ExprNode* fy = r.tree[TreeY].get();
  ExprNode* fz = r.tree[TreeZ].get();
  SetPointVariables(p);
  if (fx == nullptr || !Interp().Evaluate(fx)) return false;
  const ComplexLd vx = fx->value;
  long double vy = 0, vz = 0;
  if (!Interp().complexMode) {
    if (fy == nullptr || !Interp().Evaluate(fy)) return false;
    vy = fy->value.re;
  } else {
    vy = vx.im;
  }
  if (Space().Dimension() > 2) {
    if (fz == nullptr || !Interp().Evaluate(fz)) return false;
    vz = fz->value.re;
  }
  next = {vx.re, vy, vz};
  return std::isfinite(next.x) && std::isfinite(next.y) && std::isfinite(next.z);
}

bool TPlotWin::SequenceGoesOn(const ExmpRec& r, LdPoint3 next) {
  if (Space().Dimension() > 2) return !trace::HasDomain(r) || EvalTreeAtPoint(next, r.tree[TreeCurvature].get());
  if (!trace::ViewTest(r)) return true;
  LdPoint3 m = next;
  EvalExampleAt(m);
  return IsProjectedPointInView(m);
}

std::uint16_t TPlotWin::TraceFromPoint(std::int16_t i, DefRec& d, LdPoint3& pointOut) {
  if (!IsValidIndex(i)) return 0;
  ExmpRec& r = Example(i);
  TraceField field = BuildField(i, d);
  field.onCurve.reset();
  if (d.paramSlot > 0) Interp().SetVariable(d.paramSlot, d.paramValue);
  long double h = trace::StoredStep(r);
  EvalDefRecFormulas(d);
  pointOut = d.at;
  Interp().SetVariable(VarTable::SlotT, d.tFrom);
  if (d.tFrom >= d.tTo) h = -h;
  if (field.condition && !EvalTreeAtPoint(pointOut, field.condition.get())) return 0;
  TraceStepState s;
  std::int64_t steps = 0;
  std::uint16_t key = 0;
  // The same guards as the drawn trace: no step of length 0, a step limit
  // and the key poll.
  StopPoll stop(*this);
  while (h != 0 && s.go && !s.stop && key != kStopKey && ++steps <= kMaxTraceSteps) {
    TraceStep(field, pointOut, h, d.tTo, s, trace::ZeroVectorStop(r), trace::ViewTest(r));
    if (!Painting().FastRedraw() && steps % 256 == 0) key = static_cast<std::uint16_t>(KeyPressed());
    if (stop.Stopped()) key = kStopKey;
  }
  return key;
}

std::uint16_t TPlotWin::TraceOnce(std::int16_t i, DefRec& d, TraceSummary& summaryOut, long double startValue,
                                  bool keepStart) {
  if (!IsValidIndex(i)) return 0;
  platform::Bitmap bitmap(std::max(1, TargetWidth()), std::max(1, TargetHeight()));
  platform::Dc memory(bitmap);
  Interp().SaveVariables();
  const long double end = d.tTo;
  if (!keepStart) d.tTo = startValue;
  bool closed = false;
  long double reached = 0;
  const std::uint16_t result = TraceCurve(memory, i, d, closed, reached, nullptr, 10, 5);
  Interp().RestoreVariables();
  d.tTo = end;
  summaryOut = Trace().LastTrace();
  return result;
}

DefRec TPlotWin::MakeStartRecord(std::int16_t i, LdPoint3 p, long double t0, std::uint8_t flag, int direction,
                                 std::int16_t parameterIndex, std::int16_t width, long double duration) {
  const ExmpRec& r = Example(i);
  DefRec d;
  // The field of the example's kind: the tangent of an implicit curve, the
  // right-hand sides of a system.
  const kind::KindRow& row = kind::KindRowOf(r.kind);
  const bool levelCurve = row.levelCurves && Space().LevelVariable() >= DefRec::SelectX &&
                          Space().LevelVariable() <= DefRec::SelectZ;
  if (row.tracedFromSeeds) {
    d.Init(r.kind, row.seedField[0], row.seedField[1], row.seedField[2], 0, 0, flag);
  } else if (levelCurve) {
    // A level curve of F = 0 in the plane where one coordinate is fixed
    // runs along the cross product of that axis with the gradient of F
    // (trees 4, 5, 6; 8 more negates one).
    switch (Space().LevelVariable()) {
      case DefRec::SelectX: d.Init(r.kind, -1, TreeDz + 8, TreeDy, Space().LevelVariable(), 0, flag); break;
      case DefRec::SelectY: d.Init(r.kind, TreeDz, -1, TreeDx + 8, Space().LevelVariable(), 0, flag); break;
      default: d.Init(r.kind, TreeDy + 8, TreeDx, -1, Space().LevelVariable(), 0, flag); break;
    }
  } else {
    d.Init(r.kind, 0, 1, 2, 0, 0, flag);
  }
  d.at = p;
  d.tFrom = t0;
  if (duration < 0) duration = 0;
  d.tTo = direction < 0 ? t0 - duration : t0 + duration;
  d.pen = ShortTriple{static_cast<std::uint16_t>(Pens().Marker()), static_cast<std::uint16_t>(width), 0};
  d.paramSlot = parameterIndex;
  d.paramValue = parameterIndex >= 1 ? Interp().GetVariable(parameterIndex) : 0.0L;
  d.seq = r.defList.empty() ? 0 : static_cast<std::uint16_t>(r.defList.front().seq + 1);
  return d;
}

DefRec& TPlotWin::NewStartRecord(std::int16_t i, LdPoint3 p, long double t0, std::uint8_t flag, int direction,
                                 std::int16_t parameterIndex, std::int16_t width, long double duration) {
  DefList& list = Example(i).defList;
  list.insert(list.begin(), MakeStartRecord(i, p, t0, flag, direction, parameterIndex, width, duration));
  return list.front();
}

DefRec& TPlotWin::NewOdeStart(std::int16_t i, LdPoint3 p, long double step, long double count, std::int16_t method,
                              const ShortTriple& pen) {
  ExmpRec& r = Example(i);
  DefRec d;
  d.Init(211, -1, -1, -1, method, 0, 0);
  d.at = p;
  d.step = step;
  d.tTo = count;
  d.pen = pen;
  d.seq = r.defList.empty() ? 0 : static_cast<std::uint16_t>(r.defList.front().seq + 1);
  r.defList.insert(r.defList.begin(), std::move(d));
  return r.defList.front();
}

DefRec& TPlotWin::NewSequenceStart(std::int16_t i, LdPoint3 p, std::int16_t markerCode, std::int16_t width,
                                   std::int32_t terms) {
  ExmpRec& r = Example(i);
  DefRec d;
  d.Init(212, -1, -1, -1, 0, 0, 0);
  d.at = p;
  d.tTo = static_cast<long double>(terms);
  d.pen = ShortTriple{static_cast<std::uint16_t>(markerCode), static_cast<std::uint16_t>(width), 0};
  d.seq = r.defList.empty() ? 0 : static_cast<std::uint16_t>(r.defList.front().seq + 1);
  r.defList.insert(r.defList.begin(), std::move(d));
  return r.defList.front();
}

std::uint16_t TPlotWin::TraceBothWays(platform::Dc& dc, std::int16_t i, LdPoint3 p, long double t0, int direction,
                                      std::int16_t parameterIndex, std::int16_t width, long double duration) {
  return TraceFromStart(dc, i, p, t0, direction, parameterIndex, width, duration, true);
}

std::uint16_t TPlotWin::TraceGlance(platform::Dc& dc, std::int16_t i, LdPoint3 p, std::int16_t width) {
  return TraceFromStart(dc, i, p, 0, 0, 0, width, kOpenDuration, false);
}

std::uint16_t TPlotWin::TraceFromStart(platform::Dc& dc, std::int16_t i, LdPoint3 p, long double t0, int direction,
                                       std::int16_t parameterIndex, std::int16_t width, long double duration,
                                       bool keep) {
  if (!IsValidIndex(i)) return 0;
  Interp().SaveVariables();
  std::uint16_t first = 0;
  std::uint16_t second = 0;
  bool closed = false;
  long double end = 0;
  // No time limit (a negative duration): the trace runs until it leaves
  // the view, closes or stops, and its record keeps the time it reached.
  const bool open = duration < 0;
  const std::uint8_t keepEnd = open ? 1 : 0;
  if (open) duration = kOpenDuration;
  // A kept start is traced in its place in the list; a glance's from a
  // record of its own, so that the list does not move under a trace that
  // the glance's paint may have interrupted.
  const auto trace = [&](int way) {
    if (!keep) {
      DefRec d = MakeStartRecord(i, p, t0, keepEnd, way, parameterIndex, width, duration);
      return TraceCurve(dc, i, d, closed, end, nullptr, 10, 5);
    }
    return TraceCurve(dc, i, NewStartRecord(i, p, t0, keepEnd, way, parameterIndex, width, duration), closed, end,
                      nullptr, 10, 5);
  };
  if (direction >= 0) first = trace(+1);
  if (direction <= 0 && first != kStopKey && !closed) second = trace(-1);
  Interp().RestoreVariables();
  return first == kStopKey || second == kStopKey ? kStopKey : 0;
}

namespace {

// Runs `pass` once, or once per member of example i's family (|steps| + 1
// values of its parameter), until one returns non-zero. The parameter is
// left at its last value.
template <class Pass>
std::uint16_t OverFamily(TPlotWin& win, ExmpRec& r, Pass pass) {
  FamilySweep family(win.Interp(), r);
  std::uint16_t result = 0;
  for (int k = 0; k <= family.Last() && result == 0; ++k) {
    result = pass();
    family.Next();
  }
  return result;
}

}  // namespace

std::uint16_t TPlotWin::TraceSequenceOver(platform::Dc& dc, std::int16_t i) {
  if (!IsValidIndex(i)) return 0;
  ExmpRec& r = Example(i);
  return OverFamily(*this, r, [&] {
    std::uint16_t result = 0;
    for (std::size_t j = 0; j < r.defList.size() && result == 0; ++j)
      result = TraceSequence(dc, i, r.defList[j], nullptr, 8, 4);
    return result;
  });
}

std::uint16_t TPlotWin::TraceListOver(platform::Dc& dc, std::int16_t i) {
  if (!IsValidIndex(i)) return 0;
  return OverFamily(*this, Example(i), [&] {
    std::uint16_t result = DrawPointRecord(dc, i);
    if (result == 0) result = TraceCurvesOfList(dc, i);
    return result;
  });
}

void TPlotWin::RandomPointInBox(LdPoint3 low, LdPoint3 size, LdPoint3& out) {
  out.x = RandomLd(0, 1) * size.x + low.x;
  out.y = RandomLd(0, 1) * size.y + low.y;
  out.z = RandomLd(0, 1) * size.z + low.z;
}

bool TPlotWin::FindSeedPoint(ExprNode* tree, LdPoint3 low, LdPoint3 size, LdPoint3& out) {
  if (tree == nullptr) return false;
  const LdPoint2 u = View().UnitsPerPixel();
  const long double tol = 0.0001L * (u.x + u.y);
  // A search that lasts (hundreds of values, each of which may cost a great
  // deal) ends when a stop is waiting; the caller's own poll then takes it.
  const std::int64_t started = platform::Clock::Hundredths();
  bool stopped = false;
  auto sign = [&](LdPoint3 q, bool& ok) {
    if (!stopped && platform::Clock::Hundredths() - started >= kSeedPollHundredths) stopped = StopRequested();
    SetPointVariables(q);
    ok = !stopped && Interp().Evaluate(tree);
    return ok && tree->value.re > 0.0L;
  };
  for (int attempt = 0; attempt < kSeedAttempts && !stopped; ++attempt) {
    LdPoint3 p{}, q{};
    RandomPointInBox(low, size, p);
    RandomPointInBox(low, size, q);
    bool okP = false, okQ = false;
    const bool sp = sign(p, okP);
    const bool sq = sign(q, okQ);
    if (!okP || !okQ || sp == sq) continue;
    bool done = false;
    for (int k = 0; k < kMaxHalvings; ++k) {
      LdPoint3 m{};
      LdPoint3::Average(m, p, q);
      out = m;
      bool okM = false;
      const bool sm = sign(m, okM);
      if (!okM) break;
      if (sm != sp)
        q = m;
      else
        p = m;
      if (LdPoint3::TaxicabDistance(p, q) <= tol) {
        done = true;
        break;
      }
    }
    if (stopped) return false;
    // Too fine a tolerance for the numbers: the last midpoint is as close
    // as they can get.
    if (!done && LdPoint3::TaxicabDistance(p, q) <= tol * 1e6L) done = true;
    if (done) return true;
  }
  return false;
}

bool TPlotWin::IsPixelOfColor(platform::Dc& dc, LdPoint3 p, const platform::ColorRef* colour) {
  LdPoint2 q{p.x, p.y};
  ProjectPoint(p, q, 0.0L);
  platform::Point px{};
  if (!WorldToPixelPoint(q, px)) return false;
  const platform::ColorRef background = DeviceColor(ColorSlot()[0]);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const platform::ColorRef c = dc.GetPixel(px.x + dx, px.y + dy);
      if (c == platform::kInvalidColor) continue;
      if (colour != nullptr ? c == *colour : c != background) return true;
    }
  return false;
}

void TPlotWin::SetStartMarkers(std::int16_t i, std::int16_t code) {
  if (!IsValidIndex(i)) return;
  for (DefRec& d : Example(i).defList) d.pen.a = static_cast<std::uint16_t>(code);
}

void TPlotWin::SetStartWidths(std::int16_t i, std::int16_t width) {
  if (!IsValidIndex(i)) return;
  for (DefRec& d : Example(i).defList) d.pen.b = static_cast<std::uint16_t>(width);
}

std::string TPlotWin::FormatOdePoint(const DefRec& d, int decimals) const {
  const int w = decimals + 2;
  std::string text = "(";
  if (d.kind > DefRec::FormulaKindOffset) {
    text += d.text[0] + "," + d.text[1];
    if (Space().Dimension() > 2) text += "," + d.text[2];
  } else {
    text += FormatLd(d.at.x, w, decimals) + "," + FormatLd(d.at.y, w, decimals);
    if (Space().Dimension() > 2) text += "," + FormatLd(d.at.z, w, decimals);
  }
  auto str = [](int id) { return platform::LoadString(id); };
  using kind::StartText;
  switch (kind::KindRowOf(static_cast<std::uint16_t>(d.kind % 1000)).startText) {
    case StartText::Steps:
      text += ") " + str(135) + " " + FormatLd(d.step, w, decimals);
      text += d.selector == 0 ? " Euler" : d.selector == 1 ? " mod Euler" : " Runge-Kutta";
      break;
    case StartText::Terms:
      text += ") = " + str(325) + " " + std::to_string(RoundToInt(d.tTo) + 1) + " " + str(101);
      break;
    case StartText::Level:
      text += ") " + std::string(1, static_cast<char>(96 + d.selector)) + str(100);
      break;
    case StartText::Times:
      text += ") t = " + FormatLd(d.tFrom, w, decimals) + " " + str(d.tTo > d.tFrom ? 207 : 208) +
              " t = " + FormatLd(d.tTo, w, decimals);
      break;
  }
  return text;
}

bool TPlotWin::HasTable(std::int16_t i) const {
  if (!IsValidIndex(i)) return false;
  const ExmpRec& r = Example(i);
  using kind::TableForm;
  switch (kind::KindRowOf(r.kind).table) {
    case TableForm::None: return false;
    case TableForm::StartPoints: return !r.defList.empty();
    default: return true;
  }
}

void TPlotWin::SubstituteCoefficients(std::int16_t i, ExprNode* tree) const {
  if (tree == nullptr || !IsValidIndex(i)) return;
  SubstituteCoefficients(i, tree->left.get());
  const std::vector<long double>& table = Example(i).values;
  if (tree->code >= OpVarA && tree->code <= OpVarA + 8) {
    const std::size_t k = tree->code - OpVarA;
    ExprNode::MakeConstantInPlace(*tree, ComplexLd{k < table.size() ? table[k] : 0.0L, 0.0L});
  }
  SubstituteCoefficients(i, tree->right.get());
}
