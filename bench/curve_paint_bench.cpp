// In-process paint time of a 2D picture of explicit curves (ten, and a
// hundred), beside a floor that draws the same picture with nothing in
// between: the same samples evaluated as direct long-double C++, mapped to
// the same pixels and drawn with one QPainter::drawPolyline per visible run
// into the same kind of image. Before timing, the two pictures are checked
// to agree pixel for pixel within one pixel; nothing is timed when they do
// not. A third row paints ten curves with a polar, a parametric and an
// implicit curve besides (the implicit curve's seeds found in a first
// paint, as on screen).
// Typical run: curve_paint_bench --benchmark_repetitions=9
//   --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "curves_window.h"
#include "math/Random.h"
#include "platform/Bitmap.h"
#include "platform/Dc.h"
#include "plot2d/CurveRenderer.h"
#include "support/Covered.h"
#include "support/QtBenchMain.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;

// The floor: curve k of n sampled at the renderer's points, each run of
// samples inside the view one drawPolyline in a cosmetic black pen.
void PaintFloor(QImage& image, int n) {
  const std::int64_t intervals = plot2d::SampleIntervals(bench::kWidth, 1);
  const long double a = -5, b = 5, ymin = -4, ymax = 4;
  const long double h = (b - a) / intervals;
  const long double ppx = bench::kWidth / (b - a);
  const long double ppy = bench::kHeight / (ymax - ymin);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 0));
  QPolygon run;
  run.reserve(static_cast<int>(intervals) + 1);
  for (int k = 0; k < n; ++k) {
    const long double phase = bench::Phase(k, n);
    const long double gain = bench::Gain(k, n);
    run.clear();
    long double x = a;
    for (std::int64_t s = 0; s <= intervals; ++s) {
      const long double y = std::sin(x + phase) * gain;
      if (y >= ymin && y <= ymax) {
        run.append(QPoint(static_cast<int>(std::lround((x - a) * ppx)), static_cast<int>(std::lround((ymax - y) * ppy))));
      } else {
        if (run.size() > 1) painter.drawPolyline(run);
        run.clear();
      }
      x = s + 1 == intervals ? b : x + h;
    }
    if (run.size() > 1) painter.drawPolyline(run);
  }
}

using bench::Covered;

struct Picture {
  explicit Picture(int n) : curves(n), win(false, n, false) {
    image.fill(kWhite);
    platform::Dc dc(image);
    win.DrawAll(dc);
  }
  int curves;
  bench::CurvesWin win;
  QImage image{bench::kWidth, bench::kHeight, platform::Bitmap::kFormat};
};

// The picture of n curves, made once, checked against the floor's. Its
// window lives to the end of the process: it may not outlive the Qt
// application, which ends before static objects are destroyed.
Picture& CheckedPicture(int n) {
  static Picture* pictures[2] = {};
  Picture*& slot = pictures[n == bench::kCurves ? 0 : 1];
  if (slot != nullptr) return *slot;
  platform::SetTestMode(true);
  SeedRandom(1);
  slot = new Picture(n);
  QImage floor(bench::kWidth, bench::kHeight, platform::Bitmap::kFormat);
  floor.fill(kWhite);
  PaintFloor(floor, n);
  const double ours = Covered(slot->image, floor);
  const double theirs = Covered(floor, slot->image);
  std::fprintf(stderr, "%d curves: %.4f of ours within a pixel of the floor's, %.4f the other way\n", n, ours, theirs);
  if (ours < 0.995 || theirs < 0.995) {
    std::fprintf(stderr, "the pictures disagree\n");
    std::exit(1);
  }
  return *slot;
}

void Kurvato(benchmark::State& state) {
  Picture& p = CheckedPicture(static_cast<int>(state.range(0)));
  platform::Dc dc(p.image);
  for (auto _ : state) {
    p.image.fill(kWhite);
    benchmark::DoNotOptimize(p.win.DrawAll(dc));
  }
}

void Floor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CheckedPicture(n);
  QImage image(bench::kWidth, bench::kHeight, platform::Bitmap::kFormat);
  for (auto _ : state) {
    image.fill(kWhite);
    PaintFloor(image, n);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void KurvatoMixed(benchmark::State& state) {
  platform::SetTestMode(true);
  SeedRandom(1);
  bench::CurvesWin win(true);
  QImage image(bench::kWidth, bench::kHeight, platform::Bitmap::kFormat);
  platform::Dc dc(image);
  win.DrawAll(dc);
  for (auto _ : state) {
    image.fill(kWhite);
    benchmark::DoNotOptimize(win.DrawAll(dc));
  }
}

BENCHMARK(Kurvato)->Arg(bench::kCurves)->Arg(10 * bench::kCurves)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor)->Arg(bench::kCurves)->Arg(10 * bench::kCurves)->Unit(benchmark::kMillisecond);
BENCHMARK(KurvatoMixed)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithQt(argc, argv); }
