// Curve tracer speed: implicit curves traced in a 1000 x 800 plot area (a
// step of one pixel), from seeds found once before timing. Reports the time
// per traced point (ns_per_point) next to the time per whole picture.
// Typical run: trace_bench --benchmark_repetitions=3 --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <vector>

#include "math/Random.h"
#include "platform/Bitmap.h"
#include "platform/MessageBox.h"
#include "plot/TPlot1Win.h"
#include "support/QtBenchMain.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;

class BenchWin : public TPlot1Win {
 public:
  BenchWin() : TPlot1Win(nullptr, "bench") {
    SetDeleteOnClose(false);
    Settings().SetWritesAtClose(false);
  }
};

// Traces both ways from every seed of f = 0 that a fixed seed search finds.
void TraceImplicit(benchmark::State& state, const char* equation, int seedCount) {
  platform::SetTestMode(true);
  BenchWin win;
  win.Create();
  win.SetClientSize(kWidth, kHeight);
  win.SetViewCentre(0, 0, 5);
  win.AddItem(204, -5, 5, "", "", equation);
  win.CompileExample(win.Inventory().LastUsed());
  const auto i = win.Inventory().LastUsed();
  const LdRect box = win.View().Limits();
  std::vector<LdPoint3> seeds;
  SeedRandom(1);
  for (int k = 0; k < seedCount; ++k) {
    LdPoint3 p{};
    if (win.FindSeedPoint(win.Example(i).tree[2].get(), {box.xmin, box.ymin, 0},
                          {box.xmax - box.xmin, box.ymax - box.ymin, 0}, p))
      seeds.push_back(p);
  }
  QImage image(kWidth, kHeight, platform::Bitmap::kFormat);
  platform::Dc dc(image);
  std::int64_t points = 0;
  for (auto _ : state) {
    for (const LdPoint3& p : seeds) {
      win.Example(i).defList.clear();
      win.TraceBothWays(dc, i, p, 0, 0, 0, 1, 1e9L);
      points += win.Trace().LastSteps();
    }
  }
  state.counters["points_per_picture"] =
      benchmark::Counter(static_cast<double>(points) / static_cast<double>(state.iterations()));
  state.counters["ns_per_point"] =
      benchmark::Counter(static_cast<double>(points) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TraceCircle(benchmark::State& state) { TraceImplicit(state, "x^2+y^2-4", 1); }
void BM_TraceSinSin(benchmark::State& state) { TraceImplicit(state, "sin(x)sin(y)-0.1", 24); }

BENCHMARK(BM_TraceCircle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceSinSin)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithQt(argc, argv); }
