#include "tools/Trajectory.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "math/NumberFormat.h"
#include "platform/Window.h"
#include "plot/StopPoll.h"
#include "plot/Stroke.h"
#include "plot/TPlotWin.h"
#include "plot/TraceFields.h"
#include "tools/OdeStep.h"

namespace {

constexpr std::int32_t kUnlimited = 2147483647;
constexpr int kRowCode = 10;  // x and y columns
constexpr int kDelayMicroseconds = 5;

// Where a trajectory goes: rows of the table when there is one, else lines
// between its steps inside the view on dc, and on the screen too while it
// animates. The pens come back when it goes.
class TrajectoryOutput {
 public:
  TrajectoryOutput(TPlotWin& w, platform::Dc& dc, const DefRec& d, std::string* table,
                   const TrajectoryOptions& options)
      : w_(w), dc_(dc), table_(table), options_(options) {
    const std::int16_t colour = w.ValidColorIndex(static_cast<std::int16_t>(d.pen.a));
    const auto width = static_cast<std::int16_t>(d.pen.b);
    const platform::Pen pen = w.MakePen(TPlotWin::PenCode(colour, width), static_cast<std::int16_t>(d.pen.c));
    oldPen_ = dc.SelectPen(pen);
    if (options.animate && table == nullptr) {
      client_.emplace(w);
      oldClientPen_ = client_->Get().SelectPen(pen);
    }
    if (table != nullptr) return;
    Stroke::Options drawing;
    drawing.clip = true;
    drawing.second = client_ ? &client_->Get() : nullptr;
    stroke_.emplace(w, dc, ExportPen{w.ContrastColor(colour), std::max<std::int32_t>(width, 1), 0}, drawing);
  }
  TrajectoryOutput(const TrajectoryOutput&) = delete;
  TrajectoryOutput& operator=(const TrajectoryOutput&) = delete;
  ~TrajectoryOutput() {
    if (client_) client_->Get().SelectPen(*oldClientPen_);
    dc_.SelectPen(oldPen_);
  }

  void Keep(LdPoint2 m) {
    if (table_ != nullptr) {
      w_.FormatTableRow(*table_, kRowCode, options_.tableWidth, options_.tableDecimals, nullptr,
                        LdPoint3{m.x, m.y, 0.0L});
      return;
    }
    stroke_->Add(m);
  }
  // The trajectory went out of the view: the next point inside starts anew.
  void Lift() {
    if (stroke_) stroke_->Lift();
  }
  void Finish() {
    if (stroke_) stroke_->Finish();
  }

 private:
  TPlotWin& w_;
  platform::Dc& dc_;
  std::string* table_;
  const TrajectoryOptions& options_;
  platform::Pen oldPen_;
  std::optional<platform::ClientDc> client_;
  std::optional<platform::Pen> oldClientPen_;
  std::optional<Stroke> stroke_;
};

// A point of the trajectory at record i's map, and where it lies; why the
// trajectory ends there, if it does.
struct Placed {
  LdPoint2 point;
  int place = ode::kInside;
};
std::optional<TrajectoryEnd> Place(TPlotWin& w, LdPoint2 p, bool stopAtBorder, Placed& out) {
  out.point = p;
  if (!w.EvalExample(out.point)) return TrajectoryEnd::Undefined;
  out.place = ClassifyPoint(w.View().Limits(), out.point);
  if (out.place == ode::kBesides || (out.place == ode::kAboveOrBelow && stopAtBorder)) return TrajectoryEnd::LeftView;
  return std::nullopt;
}

// One step from p, kept when it lands inside the view; why the trajectory
// ends, if it does.
std::optional<TrajectoryEnd> Step(TPlotWin& w, ExprNode* slope, DefRec& d, LdPoint2& p, bool stopAtBorder,
                                  const TrajectoryOptions& options, TrajectoryOutput& out, bool& inside) {
  const long double fromX = p.x;
  if (OdeStep(w.Interp(), slope, d.selector, p, d.step, options.singularityGuard) != 0) {
    // Every slope evaluated: it was the guard.
    return w.Interp().evalError == 0 ? TrajectoryEnd::Turned : TrajectoryEnd::Undefined;
  }
  if (p.x == fromX) return TrajectoryEnd::Stuck;
  Placed next;
  if (const auto end = Place(w, p, stopAtBorder, next)) return end;
  if (next.place != ode::kInside) {
    if (inside) out.Lift();
    inside = false;
  } else {
    out.Keep(next.point);
    inside = true;
  }
  return std::nullopt;
}

}  // namespace

std::uint16_t DrawTrajectory(TPlotWin& w, platform::Dc& dc, std::int16_t i, DefRec& d, std::string* table,
                             const TrajectoryOptions& options, TrajectoryEnd* why) {
  if (!w.IsValidIndex(i)) return 0;
  ExmpRec& r = w.Example(i);
  ExprNode* slope = r.tree[TreeZ].get();
  const bool stopAtBorder = trace::ViewTest(r);
  TrajectoryOutput out(w, dc, d, table, options);
  w.Interp().SaveVariables();

  LdPoint2 p{d.at.x, d.at.y};
  Placed start;
  std::optional<TrajectoryEnd> stop = Place(w, p, stopAtBorder, start);
  bool inside = !stop && start.place == ode::kInside;
  if (inside) out.Keep(start.point);
  const std::int32_t count = RoundToInt(d.tTo);
  const bool unlimited = count < 2;
  const std::int64_t limit = unlimited ? std::min<std::int64_t>(kUnlimited, TPlotWin::kMaxTraceSteps) : count;

  std::int64_t steps = 0;
  std::uint16_t key = 0;
  StopPoll asked(w);
  while (!stop && key != TPlotWin::kStopKey && steps < limit) {
    stop = Step(w, slope, d, p, stopAtBorder, options, out, inside);
    if (stop) break;
    ++steps;
    if (unlimited || !options.noPoll) key = static_cast<std::uint16_t>(w.KeyPressed());
    if (asked.Stopped()) key = TPlotWin::kStopKey;
    if (options.animate) std::this_thread::sleep_for(std::chrono::microseconds(options.delay * kDelayMicroseconds));
  }

  TrajectoryEnd end = stop.value_or(TrajectoryEnd::Steps);
  if (key == TPlotWin::kStopKey && end == TrajectoryEnd::Steps) end = TrajectoryEnd::Key;
  if (why != nullptr) *why = end;
  d.tTo = static_cast<long double>(steps);
  out.Finish();
  w.Interp().RestoreVariables();
  return key;
}
