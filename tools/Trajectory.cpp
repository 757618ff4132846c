#include "tools/Trajectory.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "math/NumberFormat.h"
#include "platform/Window.h"
#include "plot/Stroke.h"
#include "plot/TPlotWin.h"
#include "plot/TraceFields.h"
#include "tools/OdeStep.h"

namespace {

constexpr std::int32_t kUnlimited = 2147483647;
constexpr int kRowCode = 10;  // x and y columns
constexpr int kDelayMicroseconds = 5;

}  // namespace

std::uint16_t DrawTrajectory(TPlotWin& w, platform::Dc& dc, std::int16_t i, DefRec& d, std::string* table,
                             const TrajectoryOptions& options, TrajectoryEnd* why) {
  TrajectoryEnd end = TrajectoryEnd::Steps;
  if (!w.IsValidIndex(i)) return 0;
  ExmpRec& r = w.Example(i);
  ExprNode* slope = r.tree[TreeZ].get();
  const bool stopAtBorder = trace::ViewTest(r);
  const std::int16_t colour = w.ValidColorIndex(static_cast<std::int16_t>(d.pen.a));
  const auto width = static_cast<std::int16_t>(d.pen.b);
  const std::int32_t penCode = TPlotWin::PenCode(colour, width);
  const platform::Pen pen = w.MakePen(penCode, static_cast<std::int16_t>(d.pen.c));
  const platform::Pen oldPen = dc.SelectPen(pen);
  std::optional<platform::ClientDc> client;
  std::optional<platform::Pen> oldClientPen;
  if (options.animate && table == nullptr) {
    client.emplace(w);
    oldClientPen = client->Get().SelectPen(pen);
  }
  w.SaveVariables();

  // The drawn trajectory: lines between the steps inside the view.
  std::optional<Stroke> stroke;
  if (table == nullptr) {
    Stroke::Options drawing;
    drawing.clip = true;
    drawing.second = client ? &client->Get() : nullptr;
    stroke.emplace(w, dc, ExportPen{w.ContrastColor(colour), std::max<std::int32_t>(width, 1), 0}, drawing);
  }
  auto keep = [&](LdPoint2 m) {
    if (table != nullptr) {
      w.FormatTableRow(*table, kRowCode, options.tableWidth, options.tableDecimals, nullptr, LdPoint3{m.x, m.y, 0.0L});
      return;
    }
    stroke->Add(m);
  };

  LdPoint2 p{d.at.x, d.at.y};
  LdPoint2 mapped = p;
  bool running = w.EvalExample(mapped);
  int place = ClassifyPoint(w.View().Limits(), mapped);
  if (!running) end = TrajectoryEnd::Undefined;
  if (running && !(place == ode::kInside || (place == ode::kAboveOrBelow && !stopAtBorder))) {
    running = false;
    end = TrajectoryEnd::LeftView;
  }
  const std::int32_t count = RoundToInt(d.tTo);
  const bool unlimited = count < 2;
  const std::int64_t limit = unlimited ? std::min<std::int64_t>(kUnlimited, TPlotWin::kMaxTraceSteps) : count;
  bool inside = running && place == ode::kInside;
  if (inside) keep(mapped);

  std::int64_t steps = 0;
  std::uint16_t key = 0;
  while (running && key != TPlotWin::kStopKey && steps < limit) {
    const long double fromX = p.x;
    if (OdeStep(w, slope, d.selector, p, d.step, options.singularityGuard) != 0) {
      // Every slope evaluated: it was the guard.
      end = w.evalError == 0 ? TrajectoryEnd::Turned : TrajectoryEnd::Undefined;
      break;
    }
    if (p.x == fromX) {
      end = TrajectoryEnd::Stuck;
      break;
    }
    LdPoint2 next = p;
    if (!w.EvalExample(next)) {
      end = TrajectoryEnd::Undefined;
      break;
    }
    place = ClassifyPoint(w.View().Limits(), next);
    if (place == ode::kBesides || (place == ode::kAboveOrBelow && stopAtBorder)) {
      end = TrajectoryEnd::LeftView;
      break;
    }
    if (place != ode::kInside) {
      if (inside && stroke) stroke->Lift();
      inside = false;
    } else {
      keep(next);
      inside = true;
    }
    mapped = next;
    ++steps;
    if (unlimited || !options.noPoll) key = static_cast<std::uint16_t>(w.KeyPressed());
    if (options.animate) std::this_thread::sleep_for(std::chrono::microseconds(options.delay * kDelayMicroseconds));
  }

  if (key == TPlotWin::kStopKey && end == TrajectoryEnd::Steps) end = TrajectoryEnd::Key;
  if (why != nullptr) *why = end;
  d.tTo = static_cast<long double>(steps);
  if (stroke) stroke->Finish();
  w.RestoreVariables();
  if (client) client->Get().SelectPen(*oldClientPen);
  dc.SelectPen(oldPen);
  return key;
}
