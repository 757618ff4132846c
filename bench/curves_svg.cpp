// One whole run, as a user's export would be: builds the 1000 x 800 window
// with ten explicit curves offscreen, writes it as SVG to the path given
// (the export paints the picture once) and exits. bench/curves_vs_gnuplot
// times it as a process beside gnuplot drawing the same curves.
#include <QApplication>
#include <QFile>

#include <cstdio>

#include "canvas/CanvasCommands.h"
#include "curves_window.h"
#include "platform/DialogScript.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: curves_svg OUTPUT.svg\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::SetTestMode(true);  // messages go to the log, not on a screen
  bench::CurvesWin win(false);
  QFile::remove(QString::fromLocal8Bit(argv[1]));  // no overwrite question
  bool failed = false;
  {
    platform::DialogScript script([&](const std::string& m) {
      std::fprintf(stderr, "%s\n", m.c_str());
      failed = true;
    });
    script.ExpectSaveFile(std::string(argv[1]));
    script.Expect("SVG").Press(1);
    win.Command(kCmExportSvg);
  }
  return failed ? 1 : 0;
}
