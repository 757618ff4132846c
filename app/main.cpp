#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  w.setWindowTitle("Kurvato");
  w.resize(400, 80);
  w.show();
  return app.exec();
}
