// Numeric integration run by a window: its settings, its title while a long
// run goes, its key poll, and what it keeps of a stopped or incomplete run.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/KeyPoll.h"
#include "plot/ExmpKind.h"
#include "plot2d_test_window.h"
#include "tools/Integrate.h"

namespace {

using kvtest::Plot2DWin;
constexpr long double kPi = std::numbers::pi_v<long double>;

TEST(WindowIntegration, ArcLengthOfACircleOverTheRiemannInterval) {
  Plot2DWin win;
  // A circle of radius 2 run through once, so the arc length is 2 * pi * 2 = 4 * pi.
  const int circle = win.Add(kind::Parametric, {"2cos(t)", "2sin(t)"}, 0, 2 * kPi);
  win.Tools().Integration().riemannInterval = {0, 2 * kPi};
  const IntegrationOutcome o = integrate::ArcLength(win, static_cast<std::int16_t>(circle));
  EXPECT_TRUE(o.Complete());
  EXPECT_NEAR(win.Tools().Integration().sums[RuleSimpson], 4 * kPi, 1e-12L);
  // A long run may change the title while it goes; afterwards the window must show its own again.
  EXPECT_EQ(win.Title(), "sinnombre1.kv2");
}

TEST(WindowIntegration, StoppingAnArcLengthKeepsThePartialSums) {
  Plot2DWin win;
  const int line = win.Add(kind::Explicit, {"", "0"});
  win.Tools().Integration().riemannInterval = {0, 5};
  // The key waits in the window before the run begins, so the first poll finds it and the stopping
  // point does not depend on timing.
  win.InjectKey(platform::MakeKeyEvent(Qt::Key_S, Qt::NoModifier, 's'));
  const IntegrationOutcome o = integrate::ArcLength(win, static_cast<std::int16_t>(line));
  // The outcome names the key by its capital letter: 83 is 'S', although a small 's' was typed.
  EXPECT_EQ(o.key, 83);
  // One step of h = 5/1000 along y = 0 was taken before the poll saw 'S'.
  EXPECT_NEAR(win.Tools().Integration().sums[RuleLeft], 0.005L, 1e-15L);
  EXPECT_EQ(win.Title(), "sinnombre1.kv2");
}

TEST(WindowIntegration, PointsWithoutAValueAreCountedInTheWindow) {
  Plot2DWin win;
  const int root = win.Add(kind::Explicit, {"", "sqrt(x)"});
  win.Tools().Integration().riemannInterval = {-1, 1};
  // Four strips of width 0.5 over [-1, 1]. The root has no real value at the sample places left of
  // 0, such as -1 and -0.5, and these are counted instead of turning the sums into NaN.
  win.Tools().Integration().riemannCount = 4;
  const IntegrationOutcome o = win.ShowRiemannSums(static_cast<std::int16_t>(root), -1);
  EXPECT_EQ(o.skipped, 6);
  EXPECT_EQ(win.Tools().Integration().sumsSkipped, 6);
  for (long double s : win.Tools().Integration().sums) EXPECT_TRUE(std::isfinite(s));
}

TEST(WindowIntegration, LineIntegralUsesTheWindowsSettings) {
  Plot2DWin win;
  const int field = win.Add(kind::Parametric, {"-y", "x"});
  const int circle = win.Add(kind::Parametric, {"cos(t)", "sin(t)"});
  win.Tools().Integration().lineInterval = {0, 2 * kPi};
  long double result = 0;
  EXPECT_TRUE(integrate::LineIntegral(win, static_cast<std::int16_t>(field), static_cast<std::int16_t>(circle), result)
                  .Complete());
  // On the unit circle the field (-y, x) equals the tangent (-sin t, cos t), so the integrand is 1
  // and the integral is the length of the interval, 2 * pi.
  EXPECT_NEAR(result, 2 * kPi, 1e-12L);
  // The window holds records 0 and 1, so 9 names no curve and the call must answer with an error.
  EXPECT_EQ(integrate::LineIntegral(win, static_cast<std::int16_t>(field), 9, result).error, Integrator::kNoIntegrand);
  EXPECT_EQ(win.Title(), "sinnombre1.kv2");
}

}  // namespace
