// The floor of any Qt program that shows a word: starts the application on
// the offscreen platform, lays out one line in the application's font (which
// loads the font database and one font, as the first dialog or caption
// does) and exits. The benches time it beside qt_start and the picture's
// process: a process that asks anything in a dialog cannot be faster.
#include <QApplication>
#include <QFontMetrics>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Exportar SVG")) > 0 ? 0 : 1;
}
