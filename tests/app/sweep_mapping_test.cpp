// Every command of the mapping windows, the domain window first and then the
// range window, for both planes, on a new mapping document and on one
// holding an example of each kind of the domain's "&Ecua" menu; and every
// command of the launcher that opens them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "sweep_windows.h"

namespace {

class SweepMapping : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(SweepMapping, EveryCommandOfBothWindowsRunsAndTheyStillPaint) {
  const auto [zPlane, withExamples] = GetParam();
  kvtest::ScratchSettings settings;
  kvtest::Launcher launcher;
  const std::vector<platform::Window*> before = launcher.frame->Children();
  platform::Window* domain = launcher.frame->NewMapping({}, zPlane);
  ASSERT_NE(domain, nullptr);
  platform::Window* range = nullptr;
  for (platform::Window* c : launcher.frame->Children()) {
    if (c != domain && std::find(before.begin(), before.end(), c) == before.end()) range = c;
  }
  ASSERT_NE(range, nullptr);
  const platform::WindowRef<platform::Window> rangeRef(range);
  domain->SetClientSize(400, 300);
  range->SetClientSize(400, 300);
  if (withExamples) kvtest::CommandSweep::AddOneExampleOfEachKind(*domain);
  kvtest::SweepOptions options = kvtest::LauncherWindowSweep();
  kvtest::CommandSweep sweep(options);
  const std::string name = std::string(zPlane ? "z mapping" : "xy mapping") + (withExamples ? " with examples" : "");
  // The range window first: the domain window's closing takes it along.
  if (rangeRef) sweep.Run(*range, name + ", range");
  sweep.Run(*domain, name + ", domain");
}

INSTANTIATE_TEST_SUITE_P(Planes, SweepMapping, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "ZPlane" : "XyPlane") +
                                  (std::get<1>(info.param) ? "WithExamples" : "New");
                         });

TEST(SweepLauncher, EveryCommandOfTheLauncherRuns) {
  kvtest::ScratchSettings settings;
  kvtest::Launcher launcher;
  kvtest::SweepOptions options;
  options.skip = {platform::kCmExit};  // ends the program
  options.childDepth = 0;
  kvtest::CommandSweep sweep(options);
  sweep.Run(*launcher.frame, "launcher");
}

}  // namespace
