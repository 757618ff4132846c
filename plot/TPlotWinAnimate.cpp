// Playing the parameters: a continuous animation drawn frame by frame off
// screen, a slide show rendered ahead and played back, and the single traced
// curves shown at once. The loops stay in their handler and poll the keys:
// S stops, P pauses, R and L change the speed, space reverses.
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "math/NumberFormat.h"
#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/Resources.h"
#include "platform/Window.h"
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

void TPlotWin::AnimateParameter(int index, bool backAndForth, bool stopFlag, long double stopValue) {
  if (index < 0 || index >= kParameterCount) {
    TimeMode = false;
    return;
  }
  auto value = [this](int i) -> long double& { return VariableSlot(i).re; };
  if (TimeMode && stopFlag && value(0) + kStopMargin > stopValue) {
    TimeMode = false;
    return;
  }
  // Steps per frame; a range too small to step through moves by one short step.
  const long double steps = SliderStepCount();
  std::array<long double, kParameterCount> step{};
  for (int i = 1; i < kParameterCount; ++i) {
    step[static_cast<std::size_t>(i)] = AnimationSpeed * (ParamMax[i].re - ParamMin[i].re) / steps;
    if (!(step[static_cast<std::size_t>(i)] >= kTinyStep)) step[static_cast<std::size_t>(i)] = 1.0L / steps;
  }
  step[0] = TimeRateKnown ? VariableSlot(0).im : kFirstTimeStep;
  std::array<bool, kParameterCount> active{};
  int first = -1;
  int last = -1;
  for (int i = 0; i < kParameterCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    active[k] = i == index || (LinkedParameters[k] && LinkedParameters[static_cast<std::size_t>(index)]);
    if (!active[k]) continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0) {
    TimeMode = false;
    return;
  }

  RunAsHandler([&] {
    if (TimeMode) StartTimer(kAnimationTimer, kAnimationTimerMs);
    long double start = value(0);
    platform::Bitmap frame(TargetWidth, TargetHeight);
    platform::Dc memory(frame);
    memory.SetBkColor(DeviceColor(ColorSlot[0]));
    FastRedraw = true;
    ShowAnimationPrompt(TimeMode ? kPromptExit : kPromptKeys);
    const std::int64_t t0 = platform::Clock::Hundredths();
    SetFocus();
    SetCapture();
    auto show = [&] {
      platform::ClientDc client(*this);
      client->BitBlt(0, 0, TargetWidth, TargetHeight, memory, 0, 0);
    };
    for (;;) {
      for (int i = first; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!active[k]) continue;
        long double v = value(i) + step[k];
        if (i > 0) {
          const long double min = ParamMin[i].re;
          const long double max = ParamMax[i].re;
          // Back and forth holds the value for one frame as the step turns.
          if (v > max) {
            if (backAndForth) {
              v -= step[k];
              step[k] = -step[k];
            } else {
              v = min;
            }
          }
          if (v < min) {
            if (backAndForth) {
              v -= step[k];
              step[k] = -step[k];
            } else {
              v = max;
            }
          }
        }
        value(i) = v;
      }
      if (TimeRateKnown && stopFlag && TimeMode && stopValue < value(0)) {
        value(0) = stopValue;
        start = stopValue;
        break;
      }
      if (TimeMode && PeekTimer(kAnimationTimer)) {
        // '@' counts real seconds since the start; the step between two
        // ticks is measured again at each tick.
        const long double elapsed = std::trunc(static_cast<long double>(platform::Clock::Hundredths() - t0));
        const long double moved = std::fabs(value(0) - start);
        if (moved > kTinyStep) step[0] = step[0] * elapsed * 0.01L / moved;
        TimeRateKnown = true;
        value(0) = start + elapsed * 0.01L;
      }
      PaintBackground(memory);
      RecomputeRecord();
      ResetImplicitTraces(index);
      // A picture the evaluator's poll stopped ends the run like the key would.
      bool stop = DrawAll(memory) == kStopKey;
      if (DrawOverlays(memory) == kStopKey) stop = true;
      RepaintLinked();
      const int key = KeyPressed();
      // Closing the window ends the run too; the close follows once it is over.
      if (stop || key == kStopKey || ClosePending()) break;
      if (!TimeMode) {
        if (key == ' ') {
          for (int i = first; i <= last; ++i) step[static_cast<std::size_t>(i)] = -step[static_cast<std::size_t>(i)];
        } else if (key == 'R' || key == 'L') {
          const long double factor = key == 'R' ? kFaster : kSlower;
          AnimationSpeed *= factor;
          for (int i = first; i <= last; ++i) step[static_cast<std::size_t>(i)] *= factor;
        } else if (key == 'P') {
          DrawOverlays(memory);
          show();
          int pauseKey = 0;
          while (pauseKey != 'P' && pauseKey != kStopKey && !ClosePending()) {
            pauseKey = KeyPressed();
            if (pauseKey == 0) QThread::msleep(kPauseWaitMs);
          }
          if (pauseKey != 'P') break;
        }
      }
      if (!TimeMode || TimeRateKnown) show();
    }
    ReleaseCapture();
    FastRedraw = false;
    Layers().SetBaseValid(false);
    {
      platform::ClientDc client(*this);
      BlitBackBuffer(*client);
    }
    SetCaption(false);
    UpdateMenuChecks(false);
    if (TimeMode) {
      StopTimer(kAnimationTimer);
      VariableSlot(0).im = std::fabs(step[0]);
    }
  });
  TimeMode = false;
}

void TPlotWin::StepParameterFrames(int index, bool backAndForth, int lastFrame) {
  if (index < 0 || index >= kParameterCount || lastFrame < 0) return;
  // Frames go until the memory budget or the first bitmap refused.
  const int wanted = slides::AffordableFrames(lastFrame + 1, TargetWidth, TargetHeight);
  std::vector<std::unique_ptr<platform::Bitmap>> frames;
  for (int k = 0; k < wanted; ++k) {
    auto bitmap = std::make_unique<platform::Bitmap>(TargetWidth, TargetHeight);
    if (bitmap->IsNull()) break;
    frames.push_back(std::move(bitmap));
  }
  if (frames.empty()) return;
  const int n = static_cast<int>(frames.size()) - 1;

  RunAsHandler([&] {
    SaveVariables();
    const long double min = ParamMin[index].re;
    const long double step = slides::SlideStep(min, ParamMax[index].re, n);
    const std::string total = std::to_string(n + 1);
    const std::string slideTitle = platform::LoadString(kStrSlide);
    SetFocus();
    SetCapture();
    int key = 0;
    for (int k = 0; k <= n && key != kStopKey && !ClosePending(); ++k) {
      platform::Dc memory(*frames[static_cast<std::size_t>(k)]);
      memory.SetBkColor(DeviceColor(ColorSlot[0]));
      VariableSlot(index).re = min + step * k;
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
        client->BitBlt(0, 0, TargetWidth, TargetHeight, source, 0, 0);
      }
      slides::NextSlide(i, d, n, backAndForth);
      if (FrameDelay > 0) BusyDelay(FrameDelay);
      key = KeyPressed();
      if (key == ' ') {
        d = -d;
      } else if (key == 'L') {
        FrameDelay += kFrameDelayStep;
      } else if (key == 'R' && FrameDelay > kFrameDelayStep) {
        FrameDelay -= kFrameDelayStep;
      }
    }
    RestoreVariables();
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
  platform::Dc base(*win.BackingBitmap(kBase));
  platform::Dc composite(*win.BackingBitmap(kComposite));
  const std::uint16_t result = trace(base);
  composite.BitBlt(win.TargetLeft, win.TargetTop, win.TargetWidth, win.TargetHeight, base, 0, 0);
  if (result == 0) win.DrawOverlays(composite);
  {
    platform::ClientDc client(win);
    client->BitBlt(win.TargetLeft, win.TargetTop, win.TargetWidth, win.TargetHeight, composite, 0, 0);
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
  RepaintLinked();  // the time windows show the new trajectory
  return result;
}

std::uint16_t TPlotWin::AnimateSequence(std::int16_t i, LdPoint3 p, std::int16_t width, std::int32_t terms) {
  if (!IsValidIndex(i)) return 0;
  const std::uint16_t result = TraceIntoBackBuffer(*this, [&](platform::Dc& dc) {
    DefRec& d = NewSequenceStart(i, p, CurrentMarker, width, terms);
    return TraceSequence(dc, i, d, nullptr, 8, 4);
  });
  RepaintLinked();
  return result;
}
