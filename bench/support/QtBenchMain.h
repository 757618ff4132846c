// The main of a benchmark whose subjects need a Qt application (plot
// windows, pictures), run without a display.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

namespace bench {

inline int RunWithQt(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
