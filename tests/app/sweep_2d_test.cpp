// Every command of the 2D curve window and of the windows it opens (tables,
// point lists, notebook, colour and font windows, the dependent windows), on
// an empty document and on one holding an example of each kind.
#include <gtest/gtest.h>

#include "sweep_windows.h"

namespace {

class Sweep2D : public ::testing::TestWithParam<bool> {};

TEST_P(Sweep2D, EveryCommandRunsAndTheWindowStillPaints) {
  kvtest::ScratchSettings settings;
  platform::Window* w = kvtest::MakeLauncherWindow(kKindPlot2D, "sinnombre1.kv2");
  ASSERT_NE(w, nullptr);
  kvtest::ShowForSweep(*w);
  if (GetParam()) {
    kvtest::CommandSweep::AddOneExampleOfEachKind(*w);
    auto* plot = dynamic_cast<TPlotWin*>(w);
    ASSERT_NE(plot, nullptr);
    EXPECT_GE(plot->ExampleCount(), 13);
  }
  kvtest::CommandSweep sweep(kvtest::LauncherWindowSweep());
  sweep.Run(*w, GetParam() ? "2D with examples" : "empty 2D");
  kvtest::CloseAfterSweep(w);
}

INSTANTIATE_TEST_SUITE_P(Documents, Sweep2D, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithOneExampleOfEachKind" : "Empty"; });

}  // namespace
