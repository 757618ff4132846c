// One frame of a rotation of the shaded default surface (60 x 60 patches,
// 1000 x 800): the in-process repaint after an arrow key, beside a floor
// that does the same with nothing in between: the grid evaluated as direct
// long-double C++, every vertex projected, the patches sorted far to near
// with std::sort and filled with QPainter::drawPolygon. Before timing, the
// two pictures of the first view are checked to agree within a pixel;
// nothing is timed when they do not.
// Typical run: surface_paint_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Dc.h"
#include "support/Covered.h"
#include "support/QtBenchMain.h"
#include "surface_window.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr int kN = bench::kSurfaceGrid;
constexpr long double kLow = -3.141582653589793L;
constexpr long double kHigh = 3.141592653589793L;

struct Eye {
  long double x, y, z;
};

// The floor's picture from eye e looking at target t, mapped to pixels
// as the window's view maps its picture plane.
void PaintFloor(QImage& image, Eye e, Eye t, LdPoint2 centre, LdPoint2 pixelsPerUnit) {
  struct V {
    long double x, y, z;
  };
  std::vector<V> grid(static_cast<std::size_t>((kN + 1) * (kN + 1)));
  std::vector<QPoint> pixels(grid.size());
  const long double step = (kHigh - kLow) / kN;
  const long double vx = e.x - t.x, vy = e.y - t.y, vz = e.z - t.z;
  const long double h2 = vx * vx + vy * vy, h = std::sqrt(h2), d = std::sqrt(h2 + vz * vz);
  const long double a = d * d / h, b = d / h;
  for (int i = 0; i <= kN; ++i)
    for (int j = 0; j <= kN; ++j) {
      const long double x = kLow + step * i, y = kLow + step * j, s = x * x + y * y;
      const V p{x, y, std::sin(s) / s};
      const auto k = static_cast<std::size_t>(i * (kN + 1) + j);
      grid[k] = p;
      const long double dx = e.x - p.x, dy = e.y - p.y, dz = e.z - p.z;
      const long double w = 1.0L / (dx * vx + dy * vy + dz * vz);
      const long double X = (dx * vy - dy * vx) * a * w;
      const long double Y = (vx * (vz * dx - vx * dz) + vy * (vz * dy - vy * dz)) * b * w;
      pixels[k] = QPoint(static_cast<int>(std::lround(image.width() / 2.0L + (X - centre.x) * pixelsPerUnit.x)),
                         static_cast<int>(std::lround(image.height() / 2.0L - (Y - centre.y) * pixelsPerUnit.y)));
    }
  struct Patch {
    long double depth;
    int at;
  };
  std::vector<Patch> patches;
  patches.reserve(static_cast<std::size_t>(kN * kN));
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j < kN; ++j) {
      const int at = i * (kN + 1) + j;
      const V& A = grid[static_cast<std::size_t>(at)];
      const V& B = grid[static_cast<std::size_t>(at + 1)];
      const V& C = grid[static_cast<std::size_t>(at + kN + 2)];
      const V& D = grid[static_cast<std::size_t>(at + kN + 1)];
      const long double cx = (A.x + B.x + C.x + D.x) / 4 - e.x, cy = (A.y + B.y + C.y + D.y) / 4 - e.y,
                        cz = (A.z + B.z + C.z + D.z) / 4 - e.z;
      patches.push_back({std::sqrt(cx * cx + cy * cy + cz * cz), at});
    }
  std::sort(patches.begin(), patches.end(), [](const Patch& p, const Patch& q) { return p.depth > q.depth; });
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  for (const Patch& p : patches) {
    const QPoint corners[4] = {pixels[static_cast<std::size_t>(p.at)], pixels[static_cast<std::size_t>(p.at + 1)],
                               pixels[static_cast<std::size_t>(p.at + kN + 2)],
                               pixels[static_cast<std::size_t>(p.at + kN + 1)]};
    painter.drawPolygon(corners, 4);
  }
}

void PaintFloorOf(QImage& image, const bench::SurfaceWin& w) {
  const View3D& v = w.View3();
  const LdPoint2 ppu{1.0L / w.View().UnitsPerPixel().x, 1.0L / w.View().UnitsPerPixel().y};
  PaintFloor(image, {v.Observer().x, v.Observer().y, v.Observer().z}, {v.Target().x, v.Target().y, v.Target().z},
             w.View().Centre(), ppu);
}

using bench::Covered;

// The window, made once and checked against the floor. It lives to the end
// of the process: it may not outlive the Qt application.
bench::SurfaceWin& CheckedWindow() {
  static bench::SurfaceWin* win = nullptr;
  if (win != nullptr) return *win;
  platform::SetTestMode(true);
  win = new bench::SurfaceWin;
  QImage ours(bench::kSurfaceWidth, bench::kSurfaceHeight, platform::Bitmap::kFormat);
  ours.fill(kWhite);
  {
    platform::Dc dc(ours);
    win->DrawAll(dc);
  }
  QImage floor(bench::kSurfaceWidth, bench::kSurfaceHeight, platform::Bitmap::kFormat);
  floor.fill(kWhite);
  PaintFloorOf(floor, *win);
  const double a = Covered(ours, floor);
  const double b = Covered(floor, ours);
  std::fprintf(stderr, "%.4f of ours within a pixel of the floor's, %.4f the other way\n", a, b);
  if (a < 0.98 || b < 0.98) {
    std::fprintf(stderr, "the pictures disagree\n");
    std::exit(1);
  }
  return *win;
}

void Kurvato(benchmark::State& state) {
  bench::SurfaceWin& w = CheckedWindow();
  QImage image(bench::kSurfaceWidth, bench::kSurfaceHeight, platform::Bitmap::kFormat);
  platform::Dc dc(image);
  for (auto _ : state) {
    w.View3().RotateHorizontal(true);
    image.fill(kWhite);
    benchmark::DoNotOptimize(w.DrawAll(dc));
  }
}

void Floor(benchmark::State& state) {
  bench::SurfaceWin& w = CheckedWindow();
  QImage image(bench::kSurfaceWidth, bench::kSurfaceHeight, platform::Bitmap::kFormat);
  for (auto _ : state) {
    w.View3().RotateHorizontal(true);
    image.fill(kWhite);
    PaintFloorOf(image, w);
    benchmark::DoNotOptimize(image.constBits());
  }
}

BENCHMARK(Kurvato)->Name("rotation_frame/kurvato")->Unit(benchmark::kMillisecond);
BENCHMARK(Floor)->Name("rotation_frame/floor")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithQt(argc, argv); }
