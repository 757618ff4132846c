// The plot window's state objects: which parameters can move together, the
// slider's step count as a divisor, and the trace tolerances following the
// view's scale.
#include <gtest/gtest.h>

#include "plot/AnimationState.h"
#include "plot/TraceSettings.h"

namespace {

TEST(AnimationStateLinks, OnlyTheLettersCanBeLinked) {
  AnimationState a;
  struct Case {
    int slot;
    // Slots 1 to 23 can be linked. The pairs 0 and 1, and 23 and 24, test both ends of that range,
    // and a slot outside it is ignored without an error.
    bool linked;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {23, true}, {24, false}, {100, false}};
  for (const Case& c : cases) {
    a.SetLinked(c.slot, true);
    EXPECT_EQ(a.IsLinked(c.slot), c.linked) << c.slot;
  }
  // Of the six slots tried, only 1 and 23 were taken.
  EXPECT_EQ(a.LinkedCount(), 2);
  a.SetLinked(1, false);
  EXPECT_FALSE(a.IsLinked(1));
  EXPECT_EQ(a.LinkedCount(), 1);
}

TEST(AnimationStateSliders, StepCountDividesByAtLeastOne) {
  struct Case {
    std::int32_t steps;
    // Counts of 0 and -7 both give 1, so dividing by it can neither fail nor turn the direction
    // round.
    long double divisor;
  } cases[] = {{100, 100.0L}, {1, 1.0L}, {0, 1.0L}, {-7, 1.0L}};
  for (const Case& c : cases) {
    AnimationState a;
    a.SetSliderSteps(c.steps);
    EXPECT_EQ(a.SliderSteps(), c.steps) << "the stored count stays as set";
    EXPECT_EQ(a.SliderStepCount(), c.divisor) << c.steps;
  }
}

TEST(TraceSettingsScale, TolerancesFollowThePixelSettingsAtEachScale) {
  TraceSettings t;
  t.SetZeroVectorPixels(0.5L);
  t.SetClosedCurvePixels(2.0L);
  t.Rescale(0.01L);
  EXPECT_EQ(t.ZeroVectorTolerance(), 0.5L * 0.01L);
  EXPECT_EQ(t.ClosedCurveTolerance(), 2.0L * 0.01L);
  EXPECT_EQ(t.MinClosedArc(), 5.0L * 0.01L);
  // Each rescale starts again from the pixel settings, not from the last tolerances: 0.5 pixels at
  // scale 2 give 1, whatever the earlier scale of 0.01 gave.
  t.Rescale(2.0L);
  EXPECT_EQ(t.ZeroVectorTolerance(), 1.0L);
  EXPECT_EQ(t.ClosedCurveTolerance(), 4.0L);
  EXPECT_EQ(t.MinClosedArc(), 10.0L);
}

TEST(TraceSettingsScale, ASharedScaleTakesTheStepAndTolerancesNotThePixels) {
  TraceSettings owner;
  owner.SetClosedCurvePixels(3.0L);
  owner.Rescale(0.1L);
  owner.SetDefaultStep(0.1L);
  TraceSettings shown;
  // Copies the derived values only. The 3 pixels set on the owner stay there, and the receiver
  // keeps its default pixel setting.
  shown.ShareScale(owner);
  EXPECT_EQ(shown.ClosedCurveTolerance(), owner.ClosedCurveTolerance());
  EXPECT_EQ(shown.ZeroVectorTolerance(), owner.ZeroVectorTolerance());
  EXPECT_EQ(shown.MinClosedArc(), owner.MinClosedArc());
  EXPECT_EQ(shown.DefaultStep(), 0.1L);
  EXPECT_EQ(shown.ClosedCurvePixels(), TraceSettings().ClosedCurvePixels());
}

}  // namespace
