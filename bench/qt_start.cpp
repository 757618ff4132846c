// The floor of any Qt program's process: starts the application on the
// offscreen platform and exits. bench/curves_vs_gnuplot times it beside the
// picture's process, so the share of the time that is only loading and
// starting Qt is measured in the same run.
#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return 0;
}
