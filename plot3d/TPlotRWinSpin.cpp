// The animations of the 3D window, each until 'S' (space reverses, L slows,
// R speeds up): the spin round the vertical axis, one turn rendered ahead
// as frames and played in a loop, and the walk of the slicer's lines.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/Constants.h"
#include "math/NumberFormat.h"
#include "platform/Bitmap.h"
#include "platform/Resources.h"
#include "plot/SlideShow.h"
#include "plot3d/SliceSteps.h"
#include "plot3d/TPlotRWin.h"

namespace {

constexpr int kStrSlide = 607;      // "diapositiva #"
constexpr int kStrPressStop = 601;  // "presione S para salir"
constexpr int kPromptSpinKeys = 3;  // "S=salir L=mas lento R=mas rápido"
constexpr int kPromptStop = 1;      // "presione S para salir"
constexpr std::int32_t kDelayStep = 5;

// L adds a step to the delay between frames; R takes one off while the
// delay is above a step.
void SteerDelay(View3D& v, std::int32_t key) {
  if (key == 'L' && v.SpinDelay() <= INT32_MAX - kDelayStep)
    v.SetSpinDelay(v.SpinDelay() + kDelayStep);
  else if (key == 'R' && v.SpinDelay() > kDelayStep)
    v.SetSpinDelay(v.SpinDelay() - kDelayStep);
}

}  // namespace

std::unique_ptr<platform::Bitmap> TPlotRWin::MakeSpinFrame(int width, int height) {
  auto bitmap = std::make_unique<platform::Bitmap>(width, height);
  if (bitmap->IsNull()) return nullptr;
  return bitmap;
}

TPlotRWin::SpinFrames TPlotRWin::MakeSpinFrames() {
  // The frame store never holds more than the most frames a spin may have.
  const int wanted = slides::AffordableFrames(
      std::clamp<int>(View3().SpinFrames(), View3D::kMinSpinFrames, View3D::kMaxSpinFrames), TargetWidth(),
      TargetHeight());
  SpinFrames frames;
  for (int k = 0; k < wanted; ++k) {
    std::unique_ptr<platform::Bitmap> bitmap = MakeSpinFrame(TargetWidth(), TargetHeight());
    if (!bitmap) break;
    frames.push_back(std::move(bitmap));
  }
  return frames;
}

int TPlotRWin::RenderSpinFrames(SpinFrames& frames, int& last) {
  const int m = static_cast<int>(frames.size());
  const std::string total = std::to_string(m);
  const std::string slide = platform::LoadString(kStrSlide);
  const std::string stop = platform::LoadString(kStrPressStop);
  int key = 0;
  last = 0;
  for (int k = 0; k < m && key != kStopKey && !ClosePending(); ++k) {
    platform::Dc memory(*frames[static_cast<std::size_t>(k)]);
    memory.SetBkColor(DeviceColor(ColorSlot()[0]));
    RotateHorizontal(false);
    PaintBackground(memory);
    key = DrawAll(memory);
    {
      platform::ClientDc client(*this);
      client->BitBlt(0, 0, TargetWidth(), TargetHeight(), memory, 0, 0);
    }
    SetTitle(slide + std::to_string(k + 1) + "/" + total + " " + stop);
    if (key != kStopKey) key = KeyPressed();
    last = k;
  }
  return key;
}

void TPlotRWin::PlaySpinFrames(const SpinFrames& frames, int last, int key) {
  View3D& v = View3();
  int i = 0;
  bool forward = true;
  while (key != kStopKey && !ClosePending()) {
    {
      platform::Dc source(*frames[static_cast<std::size_t>(i)]);
      platform::ClientDc client(*this);
      client->BitBlt(0, 0, TargetWidth(), TargetHeight(), source, 0, 0);
    }
    if (forward)
      i = i == last ? 0 : i + 1;
    else
      i = i == 0 ? last : i - 1;
    if (v.SpinDelay() > 0) BusyDelay(v.SpinDelay());
    key = KeyPressed();
    if (key == ' ') forward = !forward;
    SteerDelay(v, key);
  }
}

void TPlotRWin::CmSpinZ() {
  View3D& v = View3();
  const long double savedStep = v.StepAngle();
  const LdPoint3 savedObserver = v.Observer();
  SpinFrames frames = MakeSpinFrames();
  // Without a frame there is no turn to show.
  if (frames.empty()) return;
  const int m = static_cast<int>(frames.size());
  v.SetSpinFrames(m);
  v.SetStepAngle(2.0L * DoublePi / static_cast<long double>(m));

  RunAsHandler([&] {
    animationRunning_ = true;
    SetFocus();
    SetCapture();
    int last = 0;
    const int key = RenderSpinFrames(frames, last);
    ShowAnimationPrompt(kPromptSpinKeys);
    PlaySpinFrames(frames, last, key);
    SetCaption(false);
    ReleaseCapture();
    animationRunning_ = false;
    frames.clear();
  });
  // The view comes back exactly as it was.
  v.SetStepAngle(savedStep);
  v.SetObserver(savedObserver);
  RefreshObserverDialog();
  Layers().SetBaseValid(false);
  {
    platform::ClientDc client(*this);
    BlitBackBuffer(*client);
  }
  SetCaption(false);
  UpdateMenuChecks(false);
}

void TPlotRWin::AnimateSlice(long double min, long double& value, long double max, bool reverse) {
  const std::int32_t n = Animation().SliderSteps();
  if (!slice::CanStep(min, max, n)) return;
  RunAsHandler([&] {
    std::int32_t i = slice::PositionOf(value, min, max, n);
    int d = 1;
    animationRunning_ = true;
    SetFocus();
    SetCapture();
    ShowAnimationPrompt(kPromptStop);
    View3D& v = View3();
    std::int32_t key = 0;
    while (key != kStopKey && !ClosePending()) {
      value = slice::ValueAt(i, min, max, n, value);
      // The picture stays; only the lines over it are drawn again.
      Layers().SetCompositeValid(false);
      {
        platform::ClientDc client(*this);
        BlitBackBuffer(*client);
      }
      slice::Step(i, d, n, reverse);
      if (v.SpinDelay() > 0) BusyDelay(v.SpinDelay());
      key = KeyPressed();
      if (key == ' ') d = -d;
      SteerDelay(v, key);
    }
    SetCaption(false);
    ReleaseCapture();
    animationRunning_ = false;
  });
}
