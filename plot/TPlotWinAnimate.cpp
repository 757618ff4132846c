// Playing the parameters: a continuous animation drawn frame by frame off
// screen, a slide show rendered ahead and played back, and the single traced
// curves shown at once. The loops stay in their handler and poll the keys:
// S stops, P pauses, R and L change the speed, space reverses.
#include <QThread>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "math/NumberFormat.h"
#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "plot/LinkedTraceListener.h"
#include "plot/SlideShow.h"
#include "plot/TPlotWin.h"

namespace {
constexpr long double kTinyStep = 1e-16L;
constexpr long double kStopMargin = 1e-13L;
constexpr long double kFirstTimeStep = 0.1L;  // '@' per frame before the clock is read
constexpr long double kFaster = 1.25L;
constexpr long double kSlower = 0.8L;
constexpr int kPromptExit = 1;  // "presione S para salir"
constexpr int kPromptKeys = 5;  // "S=salir P=pausa R=mas rápido L=mas lento"
constexpr int kStrSlide = 607;  // "diapositiva #"
constexpr int kFrameDelayStep = 5;
// The delay between two shown frames is waited in slices of this many
// units (under a hundredth of a second), each followed by a key poll.
constexpr int kDelaySlice = 100;
constexpr int kPauseWaitMs = 10;
constexpr int kBase = 1;
constexpr int kComposite = 0;
}  // namespace

namespace slides {

long double SlideStep(long double min, long double max, int n) {
  // A single slide shows the start of the range.
  if (n < 1) return 0.0L;
  const long double step = (max - min) / n;
  return step >= kTinyStep ? step : 1.0L / n;
}

void NextSlide(int& i, int& d, int n, bool backAndForth) {
  if (n < 1) {
    i = 0;
    return;
  }
  i += d;
  if (i < 0) {
    i = n;
    if (backAndForth) {
      d = 1;
      i = 1;
    }
  }
  if (i > n) {
    if (backAndForth) {
      i = n - 1;
      d = -1;
    } else {
      i = 0;
    }
  }
}

int AffordableFrames(int wanted, int width, int height) {
  const long long bytes = 4LL * std::max(1, width) * std::max(1, height);
  const long long fit = std::max(1LL, kSlideMemoryBudget / bytes);
  return static_cast<int>(std::min<long long>(wanted, fit));
}

}  // namespace slides

// One run of AnimateParameter: the parameters that move and their steps
// per frame.
struct TPlotWin::ParameterRun {
  int index = 0;
  bool backAndForth = false;
  bool stopFlag = false;
  long double stopValue = 0.0L;
  std::array<long double, kParameterCount> step{};
  std::array<bool, kParameterCount> active{};
  int first = -1;
  int last = -1;
  long double start = 0.0L;  // '@' as the run began
  std::int64_t t0 = 0;
};

void TPlotWin::AnimateParameter(int index, bool backAndForth, bool stopFlag, long double stopValue) {
  ParameterRun run{index, backAndForth, stopFlag, stopValue};
  const bool valid = index >= 0 && index < kParameterCount;
  if (valid && !(Animation().TimeMode() && stopFlag && ParamValue(0) + kStopMargin > stopValue) &&
      PlanParameterRun(run))
    RunAsHandler([&] { PlayParameterRun(run); });
  Animation().SetTimeMode(false);
}

bool TPlotWin::PlanParameterRun(ParameterRun& run) {
  // Steps per frame; a range too small to step through moves by one short step.
  const long double steps = Animation().SliderStepCount();
  for (int i = 1; i < kParameterCount; ++i) {
    long double& step = run.step[static_cast<std::size_t>(i)];
    step = Animation().Speed() * (ParamMax()[i].re - ParamMin()[i].re) / steps;
    if (!(step >= kTinyStep)) step = 1.0L / steps;
  }
  run.step[0] = Animation().TimeRateKnown() ? Interp().VariableSlot(0).im : kFirstTimeStep;
  for (int i = 0; i < kParameterCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    run.active[k] = i == run.index || (Animation().IsLinked(k) && Animation().IsLinked(run.index));
    if (!run.active[k]) continue;
    if (run.first < 0) run.first = i;
    run.last = i;
  }
  return run.first >= 0;
}

void TPlotWin::PlayParameterRun(ParameterRun& run) {
  if (Animation().TimeMode()) StartTimer(kAnimationTimer, kAnimationTimerMs);
  run.start = ParamValue(0);
  platform::Bitmap frame(TargetWidth(), TargetHeight());
  platform::Dc memory(frame);
  memory.SetBkColor(DeviceColor(ColorSlot()[0]));
  Painting().SetFastRedraw(true);
  ShowAnimationPrompt(Animation().TimeMode() ? kPromptExit : kPromptKeys);
  run.t0 = platform::Clock::Hundredths();
  SetFocus();
  SetCapture();
  for (;;) {
    AdvanceParameters(run);
    if (Animation().TimeRateKnown() && run.stopFlag && Animation().TimeMode() && run.stopValue < ParamValue(0)) {
      ParamValue(0) = run.stopValue;
      run.start = run.stopValue;
      break;
    }
    FollowClock(run);
    const bool stop = DrawParameterFrame(run.index, memory);
    const int key = KeyPressed();
    // Closing the window ends the run too; the close follows once it is over.
    if (stop || key == kStopKey || ClosePending()) break;
    if (!Animation().TimeMode() && !AnswerAnimationKey(run, key, memory)) break;
    if (!Animation().TimeMode() || Animation().TimeRateKnown()) ShowFrame(memory);
  }
  ReleaseCapture();
  Painting().SetFastRedraw(false);
  Layers().SetBaseValid(false);
  {
    platform::ClientDc client(*this);
    BlitBackBuffer(*client);
  }
  SetCaption(false);
  UpdateMenuChecks(false);
  if (Animation().TimeMode()) {
    StopTimer(kAnimationTimer);
    Interp().VariableSlot(0).im = std::fabs(run.step[0]);
  }
}

void TPlotWin::AdvanceParameters(ParameterRun& run) {
  for (int i = run.first; i <= run.last; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!run.active[k]) continue;
    long double& step = run.step[k];
    long double v = ParamValue(i) + step;
    if (i > 0) {
      const long double min = ParamMin()[i].re;
      const long double max = ParamMax()[i].re;
      // Back and forth holds the value for one frame as the step turns.
      if (v > max) {
        if (run.backAndForth) {
          v -= step;
          step = -step;
        } else {
          v = min;
        }
      }
      if (v < min) {
        if (run.backAndForth) {
          v -= step;
          step = -step;
        } else {
          v = max;
        }
      }
    }
    ParamValue(i) = v;
  }
}

void TPlotWin::FollowClock(ParameterRun& run) {
  if (!Animation().TimeMode() || !PeekTimer(kAnimationTimer)) return;
  // '@' counts real seconds since the start; the step between two ticks is
  // measured again at each tick.
  const long double elapsed = std::trunc(static_cast<long double>(platform::Clock::Hundredths() - run.t0));
  const long double moved = std::fabs(ParamValue(0) - run.start);
  if (moved > kTinyStep) run.step[0] = run.step[0] * elapsed * 0.01L / moved;
  Animation().SetTimeRateKnown(true);
  ParamValue(0) = run.start + elapsed * 0.01L;
}

bool TPlotWin::DrawParameterFrame(int index, platform::Dc& memory) {
  PaintBackground(memory);
  RecomputeRecord();
  ResetImplicitTraces(index);
  // A picture the evaluator's poll stopped ends the run like the key would.
  bool stop = DrawAll(memory) == kStopKey;
  if (DrawOverlays(memory) == kStopKey) stop = true;
  if (linked_ != nullptr) linked_->RepaintLinked();
  return stop;
}

bool TPlotWin::AnswerAnimationKey(ParameterRun& run, int key, platform::Dc& memory) {
  if (key == ' ') {
    for (int i = run.first; i <= run.last; ++i) {
      auto& step = run.step[static_cast<std::size_t>(i)];
      step = -step;
    }
  } else if (key == 'R' || key == 'L') {
    const long double factor = key == 'R' ? kFaster : kSlower;
    Animation().ScaleSpeed(factor);
    for (int i = run.first; i <= run.last; ++i) run.step[static_cast<std::size_t>(i)] *= factor;
  } else if (key == 'P') {
    DrawOverlays(memory);
    ShowFrame(memory);
    int pauseKey = 0;
    while (pauseKey != 'P' && pauseKey != kStopKey && !ClosePending()) {
      pauseKey = KeyPressed();
      if (pauseKey == 0) QThread::msleep(kPauseWaitMs);
    }
    if (pauseKey != 'P') return false;
  }
  return true;
}

void TPlotWin::ShowFrame(platform::Dc& memory) {
  platform::ClientDc client(*this);
  client->BitBlt(0, 0, TargetWidth(), TargetHeight(), memory, 0, 0);
}

void TPlotWin::StepParameterFrames(int index, bool backAndForth, int lastFrame) {
  if (index < 0 || index >= kParameterCount || lastFrame < 0) return;
  // Frames go until the memory budget or the first bitmap refused.
  const int wanted = slides::AffordableFrames(lastFrame + 1, TargetWidth(), TargetHeight());
  std::vector<std::unique_ptr<platform::Bitmap>> frames;
  for (int k = 0; k < wanted; ++k) {
    auto bitmap = std::make_unique<platform::Bitmap>(TargetWidth(), TargetHeight());
    if (bitmap->IsNull()) break;
    frames.push_back(std::move(bitmap));
  }
  if (frames.empty()) return;
  const int n = static_cast<int>(frames.size()) - 1;

  RunAsHandler([&] {
    Interp().SaveVariables();
    const long double min = ParamMin()[index].re;
    const long double step = slides::SlideStep(min, ParamMax()[index].re, n);
    const std::string total = std::to_string(n + 1);
    const std::string slideTitle = platform::LoadString(kStrSlide);
    SetFocus();
    SetCapture();
    int key = 0;
    for (int k = 0; k <= n && key != kStopKey && !ClosePending(); ++k) {
      platform::Dc memory(*frames[static_cast<std::size_t>(k)]);
      memory.SetBkColor(DeviceColor(ColorSlot()[0]));
      Interp().VariableSlot(index).re = min + step * k;
      PaintBackground(memory);
      RecomputeRecord();
      ResetImplicitTraces(index);
      key = DrawAll(memory);
      if (key != kStopKey) {
        DrawOverlays(memory);
        // The poll keeps the window alive while long pictures are made.
        key = KeyPressed();
      }
      SetTitle(slideTitle + std::to_string(k + 1) + "/" + total);
    }
    ShowAnimationPrompt(kPromptExit);
    int i = 0;
    int d = 1;
    while (key != kStopKey && !ClosePending()) {
      {
        platform::Dc source(*frames[static_cast<std::size_t>(i)]);
        platform::ClientDc client(*this);
        client->BitBlt(0, 0, TargetWidth(), TargetHeight(), source, 0, 0);
      }
      slides::NextSlide(i, d, n, backAndForth);
      // A long delay (the prompt takes up to 2^31 units, some days) still
      // answers the keys at once.
      key = 0;
      for (std::int64_t left = Animation().FrameDelay(); left > 0 && key == 0; left -= kDelaySlice) {
        BusyDelay(static_cast<int>(std::min<std::int64_t>(left, kDelaySlice)));
        key = KeyPressed();
      }
      if (Animation().FrameDelay() <= 0) key = KeyPressed();
      if (key == ' ') {
        d = -d;
      } else if (key == 'L') {
        Animation().SetFrameDelay(Animation().FrameDelay() + kFrameDelayStep);
      } else if (key == 'R' && Animation().FrameDelay() > kFrameDelayStep) {
        Animation().SetFrameDelay(Animation().FrameDelay() - kFrameDelayStep);
      }
    }
    Interp().RestoreVariables();
    ReleaseCapture();
    frames.clear();
    Layers().SetCompositeValid(false);
    {
      platform::ClientDc client(*this);
      BlitBackBuffer(*client);
    }
    SetCaption(false);
    UpdateMenuChecks(false);
  });
}

namespace {

// The window's two back buffers around one traced curve: the curve goes into
// the base picture, the overlays over a copy of it, and that to the screen.
template <class Trace>
std::uint16_t TraceIntoBackBuffer(TPlotWin& win, Trace trace) {
  win.SetFocus();
  win.ShowAnimationPrompt(kPromptExit);
  if (win.BackingBitmap(kBase) == nullptr || win.BackingBitmap(kComposite) == nullptr) win.CreateBackingBitmaps(kBase);
  win.TakeFreshBackground(kBase);  // the trace goes onto it
  // No paint may make the buffers again while the trace polls the keys.
  const platform::DrawScope drawing(win);
  platform::Dc base(*win.BackingBitmap(kBase));
  platform::Dc composite(*win.BackingBitmap(kComposite));
  const std::uint16_t result = trace(base);
  composite.BitBlt(win.TargetLeft(), win.TargetTop(), win.TargetWidth(), win.TargetHeight(), base, 0, 0);
  if (result == 0) win.DrawOverlays(composite);
  {
    platform::ClientDc client(win);
    client->BitBlt(win.TargetLeft(), win.TargetTop(), win.TargetWidth(), win.TargetHeight(), composite, 0, 0);
  }
  win.SetModified();
  win.SetCaption(false);
  return result;
}

}  // namespace

std::uint16_t TPlotWin::AnimateTrace(std::int16_t i, DefRec& start) {
  return TraceIntoBackBuffer(*this, [&](platform::Dc& dc) {
    bool closed = false;
    long double end = 0;
    return TraceCurve(dc, i, start, closed, end, nullptr, 10, 5);
  });
}

std::uint16_t TPlotWin::AnimateTrajectory(std::int16_t i, LdPoint3 p, long double t0, int direction,
                                          std::int16_t parameterIndex, std::int16_t width, long double duration) {
  const std::uint16_t result = TraceIntoBackBuffer(
      *this, [&](platform::Dc& dc) { return TraceBothWays(dc, i, p, t0, direction, parameterIndex, width, duration); });
  if (linked_ != nullptr) linked_->RepaintLinked();  // the time windows show the new trajectory
  return result;
}

std::uint16_t TPlotWin::AnimateSequence(std::int16_t i, LdPoint3 p, std::int16_t width, std::int32_t terms) {
  if (!IsValidIndex(i)) return 0;
  const std::uint16_t result = TraceIntoBackBuffer(*this, [&](platform::Dc& dc) {
    DefRec& d = NewSequenceStart(i, p, Pens().Marker(), width, terms);
    return TraceSequence(dc, i, d, nullptr, 8, 4);
  });
  if (linked_ != nullptr) linked_->RepaintLinked();
  return result;
}
