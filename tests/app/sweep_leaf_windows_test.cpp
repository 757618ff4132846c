// Every command of the windows the launcher opens besides the 2D curve
// window (the 3D window, planets, guess-my-equation), and of the windows
// they open, on a new document and on one holding an example of each kind
// their "&Ecua" menu offers.
#include <gtest/gtest.h>

#include <string>

#include "sweep_windows.h"

namespace {

struct LauncherKind {
  const char* kind;
  const char* title;
  bool withExamples;
};

class SweepLauncherKinds : public ::testing::TestWithParam<LauncherKind> {};

TEST_P(SweepLauncherKinds, EveryCommandRunsAndTheWindowStillPaints) {
  const LauncherKind& k = GetParam();
  kvtest::ScratchSettings settings;
  platform::Window* w = kvtest::MakeLauncherWindow(k.kind, k.title);
  ASSERT_NE(w, nullptr);
  kvtest::ShowForSweep(*w);
  if (k.withExamples) kvtest::CommandSweep::AddOneExampleOfEachKind(*w);
  kvtest::CommandSweep sweep(kvtest::LauncherWindowSweep());
  sweep.Run(*w, std::string(k.kind) + (k.withExamples ? " with examples" : " new"));
  kvtest::CloseAfterSweep(w);
}

INSTANTIATE_TEST_SUITE_P(Windows, SweepLauncherKinds,
                         ::testing::Values(LauncherKind{kKindPlot3D, "sinnombre1.kv3", false},
                                           LauncherKind{kKindPlanets, "planetas1.kvp", false},
                                           LauncherKind{kKindGuess, "adivinar", false},
                                           LauncherKind{kKindGuess, "adivinar", true}),
                         [](const auto& info) {
                           return std::string(info.param.kind) + (info.param.withExamples ? "WithExamples" : "New");
                         });

}  // namespace
