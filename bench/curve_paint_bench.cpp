// In-process paint time of a 2D picture: the ten explicit curves of
// curves_svg, and the same with a polar, a parametric and an implicit curve
// (whose seeds are found in a first paint before timing, as on screen).
// Typical run: curve_paint_bench --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "curves_window.h"
#include "math/Random.h"
#include "platform/Bitmap.h"
#include "platform/Dc.h"
#include "support/QtBenchMain.h"

namespace {

void Paint(benchmark::State& state, bool mixed) {
  platform::SetTestMode(true);
  SeedRandom(1);
  bench::CurvesWin win(mixed);
  QImage image(bench::kWidth, bench::kHeight, platform::Bitmap::kFormat);
  platform::Dc dc(image);
  win.DrawAll(dc);
  for (auto _ : state) {
    image.fill(0xFFFFFF);
    benchmark::DoNotOptimize(win.DrawAll(dc));
  }
}

void BM_PaintTenExplicit(benchmark::State& state) { Paint(state, false); }
void BM_PaintTenPlusPolarParametricImplicit(benchmark::State& state) { Paint(state, true); }

BENCHMARK(BM_PaintTenExplicit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTenPlusPolarParametricImplicit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithQt(argc, argv); }
