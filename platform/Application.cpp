#include "platform/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <exception>
#include <map>

#include "platform/SettingsDir.h"
#include "platform/Translations.h"
#include "platform/Window.h"

namespace platform {

namespace {

Application* g_instance = nullptr;

// Screen size when Qt has no screen at all.
constexpr int kFallbackScreenWidth = 1024;
constexpr int kFallbackScreenHeight = 768;

std::map<std::string, Application::Maker>& Makers() {
  static std::map<std::string, Application::Maker> makers;
  return makers;
}

}  // namespace

Application::Application(int& argc, char** argv) {
  // A write past the file-size limit then fails as on a full disk, which
  // every save reports, instead of ending the program with unsaved work.
  std::signal(SIGXFSZ, SIG_IGN);
  if (!QApplication::instance()) ownedApp_ = std::make_unique<QApplication>(argc, argv);
  // The loop ends with the main window, not with the last visible window:
  // hidden service windows and closing order must not end it early.
  QApplication::setQuitOnLastWindowClosed(false);
  LoadQtTranslations();
  g_instance = this;
}

Application::~Application() {
  server_.reset();
  if (g_instance == this) g_instance = nullptr;
}

Application* Application::Instance() { return g_instance; }

int Application::Run() { return QApplication::exec(); }

void Application::Quit(int exitCode) { QCoreApplication::exit(exitCode); }

void Application::SetMainWindow(Window* window) { mainWindow_ = window; }

void Application::WindowDestroyed(Window* window) {
  if (g_instance && g_instance->mainWindow_ == window) {
    g_instance->mainWindow_ = nullptr;
    Quit(0);
  }
}

Window* Application::ActiveWindow() {
  QWidget* active = QApplication::activeWindow();
  return active ? Window::FromWidget(active) : nullptr;
}

void Application::UpdateActiveWindowCommands() {
  Window* w = ActiveWindow();
  if (w && !w->IsDestroyed() && !Window::AnyBusy()) w->UpdateCommandStates();
}

int Application::ScreenWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : kFallbackScreenWidth;
}

int Application::ScreenHeight() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : kFallbackScreenHeight;
}

void Application::RegisterMaker(const std::string& kind, Maker maker) { Makers()[kind] = std::move(maker); }

bool Application::HasMaker(const std::string& kind) { return Makers().count(kind) != 0; }

Window* Application::Make(const std::string& kind, Window* parent, const std::string& title) {
  auto it = Makers().find(kind);
  if (it == Makers().end() || !it->second) return nullptr;
  try {
    return it->second(parent, title);
  } catch (const std::exception& e) {
    qWarning("Kurvato: window of kind \"%s\" not made: %s", kind.c_str(), e.what());
    return nullptr;
  }
}

// ------------------------------------------------------- single instance

namespace {

constexpr char kSocketName[] = "kurvato-kvspprev";
constexpr char kAck = 1;
constexpr int kLengthBytes = 2;   // little-endian byte count of the line
constexpr int kBusyRetryMs = 50;  // a handler runs: hand the line on later
constexpr int kByteMask = 0xFF;

QByteArray FrameLine(const std::string& line) {
  const int n = std::min<int>(static_cast<int>(line.size()), Application::kMaxHandOverBytes);
  QByteArray frame;
  frame.append(static_cast<char>(n & kByteMask));
  frame.append(static_cast<char>((n >> 8) & kByteMask));
  frame.append(line.data(), n);
  return frame;
}

}  // namespace

std::string Application::HandOverSocketPath() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  std::string dir;
  if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime)).isDir()) {
    dir = runtime.toStdString();
  } else {
    dir = SettingsDir();
  }
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + kSocketName;
}

// Accepts connections, reads one framed line from each, runs the handler
// once no window handler runs, then acknowledges so the sender can end.
class Application::HandOverServer {
 public:
  explicit HandOverServer(HandOverHandler handler) : handler_(std::move(handler)) {}

  bool Listen() {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = QString::fromStdString(HandOverSocketPath());
    if (!server_.listen(path)) {
      // A socket left behind by an instance that ended without removing it.
      QLocalServer::removeServer(path);
      if (!server_.listen(path)) return false;
    }
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
      while (QLocalSocket* socket = server_.nextPendingConnection()) Accept(socket);
    });
    return true;
  }

 private:
  void Accept(QLocalSocket* socket) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { TryRead(socket); });
    TryRead(socket);
  }

  void TryRead(QLocalSocket* socket) {
    if (socket->property("kvDone").toBool() || socket->bytesAvailable() < kLengthBytes) return;
    const QByteArray head = socket->peek(kLengthBytes);
    const int n = (static_cast<unsigned char>(head[0])) | (static_cast<unsigned char>(head[1]) << 8);
    if (n > kMaxHandOverBytes) {
      socket->abort();
      return;
    }
    if (socket->bytesAvailable() < kLengthBytes + n) return;
    socket->read(kLengthBytes);
    const QByteArray bytes = socket->read(n);
    socket->setProperty("kvDone", true);
    Dispatch(std::string(bytes.constData(), static_cast<size_t>(bytes.size())), QPointer<QLocalSocket>(socket));
  }

  void Dispatch(const std::string& line, QPointer<QLocalSocket> socket) {
    if (Window::AnyBusy()) {
      QTimer::singleShot(kBusyRetryMs, &server_, [this, line, socket] { Dispatch(line, socket); });
      return;
    }
    try {
      if (handler_) handler_(line);
    } catch (const std::exception& e) {
      qWarning("Kurvato: handed-over line not handled: %s", e.what());
    }
    if (socket) {
      socket->write(&kAck, 1);
      socket->flush();
      socket->disconnectFromServer();
    }
  }

  HandOverHandler handler_;
  QLocalServer server_;
};

bool Application::HandOverToRunningInstance(const std::string& line, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(HandOverSocketPath()));
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(FrameLine(line));
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  // An instance is there: wait until it has handled the line, as the classic
  // hand-over sends (not posts) its message.
  while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState) {
    if (!socket.waitForReadyRead(timeoutMs)) break;
  }
  return true;
}

bool Application::ListenForHandOver(HandOverHandler handler) {
  server_ = std::make_unique<HandOverServer>(std::move(handler));
  if (!server_->Listen()) {
    server_.reset();
    qWarning("Kurvato: single-instance socket not available at %s", HandOverSocketPath().c_str());
    return false;
  }
  return true;
}

void Application::StopListening() { server_.reset(); }

// ------------------------------------------------------------------ metrics

int Application::CaptionHeight() {
  const QStyle* style = QApplication::style();
  return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
}

int Application::MenuBarHeight() {
  QMenuBar probe;
  probe.addMenu(QStringLiteral("&Ventana"));
  return probe.sizeHint().height();
}

}  // namespace platform
