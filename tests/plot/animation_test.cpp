// Playing parameters: each frame moves the animated parameters one step
// through their ranges, the keys steer the run and 'S' ends it; a slide show
// renders its slides first and gives the parameter back afterwards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <functional>
#include <map>
#include <vector>

#include "curve_test_window.h"
#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "plot/SlideShow.h"

namespace {

constexpr int kC = 3;
constexpr int kD = 4;
constexpr int kE = 5;
constexpr int kStop = 'S';
// Ends a run that failed to stop by itself, so a fault fails instead of hanging.
constexpr int kBackstopFrames = 200;

platform::KeyEvent Key(int c) {
  if (c == ' ') return platform::MakeKeyEvent(Qt::Key_Space, Qt::NoModifier, ' ');
  return platform::MakeKeyEvent(Qt::Key_A + (c - 'A'), Qt::NoModifier, c - 'A' + 'a');
}

// Records each frame's parameters and title, and types the scripted keys
// while a frame is drawn.
class AnimWin : public kvtest::CurveWin {
 public:
  struct Frame {
    std::array<long double, TPlotWin::kParameterCount> values{};
    std::string title;
  };
  std::vector<Frame> frames;
  std::map<int, std::vector<int>> keysAtFrame;  // frame number (from 1) -> keys typed
  std::map<int, std::function<void()>> atFrame;
  int drawAllAnswerAt = -1;  // the frame whose picture reports a stop
  bool recording = false;

  // The ordinary picture, not a frame: drawn into the window's base layer.
  bool Rebuilding(const platform::Dc& dc) const {
    const platform::Bitmap* base = BackingBitmap(1);
    return base != nullptr && dc.Image() == &base->Image();
  }

  std::uint16_t DrawAll(platform::Dc& dc) override {
    kvtest::CurveWin::DrawAll(dc);
    if (!recording || Rebuilding(dc)) return 0;
    Frame f;
    for (int i = 0; i < kParameterCount; ++i) f.values[static_cast<std::size_t>(i)] = Interp().VariableSlot(i).re;
    f.title = Title();
    frames.push_back(f);
    const int n = static_cast<int>(frames.size());
    for (int c : keysAtFrame[n]) InjectKey(Key(c));
    if (atFrame.count(n) != 0) atFrame[n]();
    if (n >= kBackstopFrames) InjectKey(Key(kStop));
    return n == drawAllAnswerAt ? kStopKey : 0;
  }

  std::vector<long double> Track(int slot) const {
    std::vector<long double> out;
    for (const Frame& f : frames) out.push_back(f.values[static_cast<std::size_t>(slot)]);
    return out;
  }
};

class Animation : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
    win.Create();
    win.SetClientSize(120, 90);
    // The picture exists before the run, as on the screen.
    QImage screen(120, 90, platform::Bitmap::kFormat);
    platform::Dc dc(screen);
    win.Paint(dc);
    win.recording = true;
    win.Animation().SetFrameDelay(0);
  }
  void Range(int slot, long double min, long double max, long double value) {
    win.ParamMin()[slot].re = min;
    win.ParamMax()[slot].re = max;
    win.Interp().VariableSlot(slot).re = value;
  }
  AnimWin win;
};

TEST_F(Animation, ParameterStepsThroughItsRangeWrappingOrTurning) {
  struct Case {
    bool backAndForth;
    std::vector<long double> expected;
  };
  const Case cases[] = {
      {false, {0.25L, 0.5L, 0.75L, 1.0L, 0.0L, 0.25L}},
      // The value that would pass the end stays one frame while the step turns.
      {true, {0.25L, 0.5L, 0.75L, 1.0L, 1.0L, 0.75L, 0.5L}},
  };
  win.Animation().SetSliderSteps(4);
  for (const Case& c : cases) {
    win.frames.clear();
    Range(kC, 0, 1, 0);
    win.keysAtFrame = {{static_cast<int>(c.expected.size()), {kStop}}};
    win.AnimateParameter(kC, c.backAndForth);
    EXPECT_EQ(win.Track(kC), c.expected) << "back and forth " << c.backAndForth;
    EXPECT_EQ(win.Interp().VariableSlot(kC).re, c.expected.back()) << "the value reached is kept";
  }
  EXPECT_FALSE(win.Painting().FastRedraw());
}

TEST_F(Animation, LinkedParametersMoveTogetherEachByItsOwnRange) {
  win.Animation().SetSliderSteps(4);
  Range(kC, 0, 1, 0);
  Range(kD, 0, 1, 0);
  Range(kE, 0, 10, 0);
  win.Animation().SetLinked(kC, true);
  win.Animation().SetLinked(kE, true);
  win.keysAtFrame = {{2, {kStop}}};
  win.AnimateParameter(kC, false);
  EXPECT_EQ(win.Track(kC), (std::vector<long double>{0.25L, 0.5L}));
  EXPECT_EQ(win.Track(kE), (std::vector<long double>{2.5L, 5.0L}));
  EXPECT_EQ(win.Track(kD), (std::vector<long double>{0, 0}));

  // A letter outside the group moves alone.
  win.frames.clear();
  win.AnimateParameter(kD, false);
  EXPECT_EQ(win.Track(kD), (std::vector<long double>{0.25L, 0.5L}));
  EXPECT_EQ(win.Track(kC), (std::vector<long double>{0.5L, 0.5L}));
  EXPECT_EQ(win.Track(kE), (std::vector<long double>{5.0L, 5.0L}));
}

TEST_F(Animation, KeysChangeSpeedDirectionAndPause) {
  win.Animation().SetSliderSteps(100);
  Range(kC, 0, 100, 0);
  win.keysAtFrame = {{1, {'R'}}, {2, {'L'}}, {3, {' '}}, {4, {'P', 'P'}}, {5, {kStop}}};
  win.AnimateParameter(kC, false);
  const std::vector<long double> c = win.Track(kC);
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0], 1.0L);
  EXPECT_EQ(c[1], 2.25L);                               // R: 1.25 times faster
  EXPECT_NEAR(static_cast<double>(c[2]), 3.25, 1e-15);  // L: back to the old speed
  EXPECT_NEAR(static_cast<double>(c[3]), 2.25, 1e-15);  // space: the other way
  EXPECT_NEAR(static_cast<double>(c[4]), 1.25, 1e-15);  // a pause loses no step
  EXPECT_NEAR(static_cast<double>(win.Animation().Speed()), 1.0, 1e-15) << "R then L keep the speed";
}

TEST_F(Animation, RunShowsItsKeysInTheTitleAndRestoresItAfterwards) {
  const std::string before = win.Title();
  win.keysAtFrame = {{1, {kStop}}};
  win.AnimateParameter(kC, false);
  ASSERT_EQ(win.frames.size(), 1u);
  EXPECT_EQ(win.frames[0].title, "S=salir P=pausa R=mas r\xE1pido L=mas lento");
  EXPECT_EQ(win.Title(), before);
}

TEST_F(Animation, PictureStoppedByTheKeyPollEndsTheRun) {
  // The evaluator took the 'S' while the frame was drawn: the run ends there.
  win.drawAllAnswerAt = 3;
  win.AnimateParameter(kC, false);
  EXPECT_EQ(win.frames.size(), 3u);
}

TEST_F(Animation, ClosingTheWindowEndsTheRunAndClosesAfterIt) {
  win.atFrame[2] = [this] { EXPECT_FALSE(win.Close()) << "not under the running loop"; };
  win.AnimateParameter(kC, false);
  EXPECT_EQ(win.frames.size(), 2u);
  EXPECT_FALSE(win.IsDestroyed());
  QCoreApplication::processEvents();
  EXPECT_TRUE(win.IsDestroyed());
}

TEST_F(Animation, RealTimeRunOfAtEndsExactlyAtItsStopValue) {
  platform::Clock::Pin(QDateTime(QDate(2026, 1, 1), QTime(12, 0)), 1000);
  win.Interp().VariableSlot(0) = ComplexLd{0, 0};
  // Every frame one second passes and the timer ticks.
  for (int n = 1; n < kBackstopFrames; ++n)
    win.atFrame[n] = [this] {
      platform::Clock::Advance(100);
      win.InjectTimer(TPlotWin::kAnimationTimer);
    };
  win.Animation().SetTimeMode(true);
  win.AnimateParameter(0, false, true, 5.0L);
  platform::Clock::Unpin();
  EXPECT_EQ(win.Interp().VariableSlot(0).re, 5.0L);
  EXPECT_GT(win.Interp().VariableSlot(0).im, 0.0L) << "the rate is remembered";
  EXPECT_TRUE(win.Animation().TimeRateKnown());
  EXPECT_FALSE(win.Animation().TimeMode());
  EXPECT_LT(win.frames.size(), 20u);
  EXPECT_FALSE(win.TimerRunning(TPlotWin::kAnimationTimer));

  // Already at the stop: nothing runs.
  win.frames.clear();
  win.Animation().SetTimeMode(true);
  win.AnimateParameter(0, false, true, 5.0L);
  EXPECT_TRUE(win.frames.empty());
  EXPECT_FALSE(win.Animation().TimeMode());
}

TEST_F(Animation, SlideShowRendersEverySlideAndGivesTheValueBack) {
  Range(kC, 0, 1, 0.3L);
  // The last slide's poll eats one key; the playback takes the rest.
  win.keysAtFrame = {{4, {'X', 'L', 'L', 'R', kStop}}};
  win.StepParameterFrames(kC, false, 3);
  ASSERT_EQ(win.frames.size(), 4u);
  const std::vector<long double> c = win.Track(kC);
  EXPECT_EQ(c[0], 0.0L);
  EXPECT_EQ(c[1], 1.0L / 3);
  EXPECT_EQ(c[2], 2.0L / 3);
  EXPECT_EQ(c[3], 1.0L);
  // Each slide is titled as it is made.
  const std::vector<std::string> titles = {"diapositiva #1/4", "diapositiva #2/4", "diapositiva #3/4",
                                           "diapositiva #4/4"};
  for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(win.frames[k].title, titles[k - 1]);
  EXPECT_EQ(win.Title().find("diapositiva"), std::string::npos);
  EXPECT_EQ(win.Interp().VariableSlot(kC).re, 0.3L);
  EXPECT_EQ(win.Animation().FrameDelay(), 5) << "L, L, R from no delay";
}

TEST_F(Animation, SlideShowAnswersTheKeysDuringTheLongestFrameDelay) {
  Range(kC, 0, 1, 0.3L);
  // The delay prompt takes up to 2^31 units, days of waiting between frames.
  win.Animation().SetFrameDelay(INT32_MAX);
  win.keysAtFrame = {{2, {'X', kStop}}};
  win.StepParameterFrames(kC, false, 1);
  EXPECT_EQ(win.frames.size(), 2u);
  EXPECT_EQ(win.Interp().VariableSlot(kC).re, 0.3L);
}

TEST_F(Animation, SlideShowOfOneSlideShowsTheRangeStart) {
  for (bool backAndForth : {false, true}) {
    win.frames.clear();
    Range(kC, 2, 7, 4);
    win.keysAtFrame = {{1, {'X', 'Q', 'Q', kStop}}};
    win.StepParameterFrames(kC, backAndForth, 0);
    ASSERT_EQ(win.frames.size(), 1u);
    EXPECT_EQ(win.Track(kC)[0], 2.0L) << "back and forth " << backAndForth;
    EXPECT_EQ(win.Interp().VariableSlot(kC).re, 4.0L);
  }
}

TEST_F(Animation, SlideShowStoppedWhileRenderingDoesNotPlay) {
  Range(kC, 0, 1, 0.5L);
  win.keysAtFrame = {{2, {kStop}}};
  win.StepParameterFrames(kC, false, 9);
  EXPECT_EQ(win.frames.size(), 2u);
  EXPECT_EQ(win.Interp().VariableSlot(kC).re, 0.5L);
}

// The pixels of the two images that differ.
int ChangedPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  return n;
}

TEST_F(Animation, TracedCurveGoesIntoThePictureAndOntoTheScreenAtOnce) {
  win.SetViewCentre(0, 0, 2);
  ASSERT_TRUE(win.AddItem(kind::Trajectory, -5, 5, "-y", "x"));
  win.CompileExample(0);
  const QImage before = win.BackingBitmap(1)->Image().copy();
  win.Document().SetModified(false);
  EXPECT_EQ(win.AnimateTrajectory(0, {1, 0, 0}, 0, 0, 0, 1, 1.0L), 0);
  EXPECT_EQ(win.Example(0).defList.size(), 2u) << "both ways";
  const QImage& base = win.BackingBitmap(1)->Image();
  EXPECT_GT(ChangedPixels(before, base), 20) << "the arc is in the base picture";
  EXPECT_EQ(ChangedPixels(base, win.BackingBitmap(0)->Image()), 0) << "the composite holds it too";
  EXPECT_EQ(ChangedPixels(base, win.ScreenImage()), 0) << "and so does the screen";
  EXPECT_TRUE(win.Document().Modified());
  EXPECT_TRUE(win.frames.empty()) << "no full redraw";
}

TEST(SlideOrder, SlidesWrapOrTurnAtTheEnds) {
  struct Case {
    int n;
    bool backAndForth;
    int d;
    std::vector<int> expected;  // the slides after slide 0
  };
  const Case cases[] = {
      {2, false, 1, {1, 2, 0, 1}}, {2, true, 1, {1, 2, 1, 0, 1, 2}},
      {1, true, 1, {1, 0, 1, 0}},  {2, false, -1, {2, 1, 0, 2}},  // reversed by space
      {0, false, 1, {0, 0}},       {0, true, 1, {0, 0}},          // a single slide stays put
  };
  for (const Case& c : cases) {
    int i = 0;
    int d = c.d;
    std::vector<int> seen;
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
      slides::NextSlide(i, d, c.n, c.backAndForth);
      seen.push_back(i);
    }
    EXPECT_EQ(seen, c.expected) << "n " << c.n << " back and forth " << c.backAndForth << " d " << c.d;
  }
}

TEST(SlideOrder, StepAndMemoryBudget) {
  EXPECT_EQ(slides::SlideStep(0, 1, 4), 0.25L);
  EXPECT_EQ(slides::SlideStep(3, 3, 4), 0.25L) << "an empty range still moves";
  EXPECT_EQ(slides::SlideStep(0, 1, 0), 0.0L) << "one slide does not divide by zero";
  EXPECT_EQ(slides::AffordableFrames(24, 100, 100), 24);
  const int big = slides::AffordableFrames(200, 3840, 2160);
  EXPECT_LT(big, 200);
  EXPECT_GE(big, 1);
  EXPECT_LE(4LL * 3840 * 2160 * big, slides::kSlideMemoryBudget);
}

}  // namespace
