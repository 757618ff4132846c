// One whole run, as a user's picture would be: builds the 1000 x 800 3D
// window with the default explicit surface on a 60 x 60 grid offscreen,
// paints it with its patches shaded, writes it as PNG to the path given (with
// a palette when the picture has few colours, as gnuplot's PNG is) and exits.
// bench/surface_vs_gnuplot times it as a process beside gnuplot drawing the
// same surface.
#include <QApplication>

#include <cstdio>

#include "platform/Bitmap.h"
#include "platform/Dc.h"
#include "support/WritePng.h"
#include "surface_window.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: surface_png OUTPUT.png\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::SetTestMode(true);  // messages go to the log, not on a screen
  bench::SurfaceWin win;
  // The background is painted over the whole picture first, as the window
  // paints its own hidden screen: the pixels need no clearing before.
  platform::Bitmap picture(bench::kSurfaceWidth, bench::kSurfaceHeight, platform::Bitmap::Undefined{});
  {
    platform::Dc dc(picture);
    win.PaintBackground(dc);
    if (win.DrawAll(dc) != 0) return 1;
  }
  return bench::WritePng(picture.Image(), QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
