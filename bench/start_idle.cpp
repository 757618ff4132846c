// The program's own start, ended as soon as it is shown and idle: the
// launcher, or with a document named on the command line the launcher and
// the document's window, each painted once, and the event loop about to
// wait for the user. bench/start_vs_launcher times it both ways.
// Usage: start_idle [DOCUMENT]   (exit code 1 when it never got there)
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <set>

#include "app/WindowMakers.h"
#include "shell/OwlMain.h"

namespace {

constexpr int kGiveUpMs = 20000;
int g_windowsWanted = 1;

// Counts the top-level windows that have been painted.
class PaintWatch : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      if (auto* widget = qobject_cast<QWidget*>(object)) painted_.insert(widget->window());
    return false;
  }
  bool Done() const { return static_cast<int>(painted_.size()) >= g_windowsWanted; }

 private:
  std::set<const QWidget*> painted_;
};

void Watch() {
  auto* watch = new PaintWatch;
  qApp->installEventFilter(watch);
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, qApp, [watch] {
    if (watch->Done()) QCoreApplication::exit(0);
  });
  QTimer::singleShot(kGiveUpMs, qApp, [] {
    std::fprintf(stderr, "start_idle: not shown and idle after %d ms\n", kGiveUpMs);
    QCoreApplication::exit(1);
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Watch)

int main(int argc, char** argv) {
  g_windowsWanted = argc > 1 ? 2 : 1;
  RegisterWindowMakers();
  return OwlMain(argc, argv);
}
