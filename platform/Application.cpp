#include "platform/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyle>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
#include <utility>

#include "platform/AppStyle.h"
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
  if (!QApplication::instance()) {
    ownedApp_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setStyle(NewAppStyle());  // the application owns it
  }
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

// The hand-over speaks over a Unix stream socket: the sender writes a
// two-byte little-endian length and the line, the listener runs its handler
// and answers one byte. The listener is bound with a private umask and takes
// lines only from the user it runs as.
namespace {

constexpr char kSocketName[] = "kurvato-kvspprev";
constexpr char kAck = 1;
constexpr std::size_t kLengthBytes = 2;  // little-endian byte count of the line
constexpr int kBusyRetryMs = 50;         // a handler runs: hand the line on later
constexpr int kByteMask = 0xFF;
constexpr int kListenBacklog = 16;
constexpr std::size_t kReadChunk = 512;

// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// False when the path does not fit a socket address.
bool SocketAddress(const std::string& path, sockaddr_un& addr) {
  addr = {};
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, path.data(), path.size());
  return true;
}

std::string FrameLine(const std::string& line) {
  const std::size_t n = std::min<std::size_t>(line.size(), Application::kMaxHandOverBytes);
  std::string frame;
  frame.push_back(static_cast<char>(n & kByteMask));
  frame.push_back(static_cast<char>((n >> 8) & kByteMask));
  frame.append(line.data(), n);
  return frame;
}

void SetTimeout(int fd, int option, int timeoutMs) {
  timeval tv{};
  tv.tv_sec = timeoutMs / 1000;
  tv.tv_usec = static_cast<suseconds_t>((timeoutMs % 1000) * 1000);
  ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// Whether the connected peer runs as this user.
bool PeerIsThisUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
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
  ~HandOverServer() {
    connections_.clear();
    notifier_.reset();
    if (listener_.Valid()) {
      listener_.Close();
      ::unlink(path_.c_str());
    }
  }
  HandOverServer(const HandOverServer&) = delete;
  HandOverServer& operator=(const HandOverServer&) = delete;

  bool Listen() {
    path_ = HandOverSocketPath();
    sockaddr_un addr{};
    if (!SocketAddress(path_, addr)) return false;
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.Valid()) return false;
    const auto* address = reinterpret_cast<const sockaddr*>(&addr);
    const mode_t oldMask = ::umask(S_IRWXG | S_IRWXO);
    int bound = ::bind(fd.Get(), address, sizeof addr);
    if (bound != 0 && errno == EADDRINUSE) {
      // A socket left behind by an instance that ended without removing it.
      ::unlink(path_.c_str());
      bound = ::bind(fd.Get(), address, sizeof addr);
    }
    ::umask(oldMask);
    if (bound != 0 || ::listen(fd.Get(), kListenBacklog) != 0) return false;
    listener_ = std::move(fd);
    notifier_ = std::make_unique<QSocketNotifier>(listener_.Get(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &context_, [this] { AcceptPending(); });
    return true;
  }

 private:
  struct Connection {
    Fd fd;
    std::unique_ptr<QSocketNotifier> notifier;
    std::string bytes;
  };

  void AcceptPending() {
    for (;;) {
      Fd fd(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
      if (!fd.Valid()) {
        if (errno == EINTR) continue;
        return;
      }
      if (!PeerIsThisUser(fd.Get())) continue;
      const std::uint64_t id = nextId_++;
      auto c = std::make_unique<Connection>();
      c->notifier = std::make_unique<QSocketNotifier>(fd.Get(), QSocketNotifier::Read);
      c->fd = std::move(fd);
      QObject::connect(c->notifier.get(), &QSocketNotifier::activated, &context_, [this, id] { Read(id); });
      connections_.emplace(id, std::move(c));
      Read(id);
    }
  }

  // Drops a connection later: its notifier may be the one signalling now.
  void Drop(std::uint64_t id) {
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    it->second->notifier->setEnabled(false);
    QTimer::singleShot(0, &context_, [this, id] { connections_.erase(id); });
  }

  void Read(std::uint64_t id) {
    auto it = connections_.find(id);
    if (it == connections_.end() || !it->second->notifier->isEnabled()) return;
    Connection& c = *it->second;
    char chunk[kReadChunk];
    for (;;) {
      const ssize_t got = ::recv(c.fd.Get(), chunk, sizeof chunk, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (got <= 0) {  // the sender left, or the socket failed
        Drop(id);
        return;
      }
      c.bytes.append(chunk, static_cast<std::size_t>(got));
      if (c.bytes.size() > kLengthBytes + kMaxHandOverBytes) break;
    }
    if (c.bytes.size() < kLengthBytes) return;
    const std::size_t n = static_cast<unsigned char>(c.bytes[0]) | (static_cast<unsigned char>(c.bytes[1]) << 8);
    if (n > static_cast<std::size_t>(kMaxHandOverBytes)) {
      Drop(id);
      return;
    }
    if (c.bytes.size() < kLengthBytes + n) return;
    c.notifier->setEnabled(false);
    Dispatch(c.bytes.substr(kLengthBytes, n), id);
  }

  void Dispatch(const std::string& line, std::uint64_t id) {
    if (Window::AnyBusy()) {
      QTimer::singleShot(kBusyRetryMs, &context_, [this, line, id] { Dispatch(line, id); });
      return;
    }
    try {
      if (handler_) handler_(line);
    } catch (const std::exception& e) {
      qWarning("Kurvato: handed-over line not handled: %s", e.what());
    }
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    SendAll(it->second->fd.Get(), &kAck, 1);
    Drop(id);
  }

  HandOverHandler handler_;
  std::string path_;
  Fd listener_;
  QObject context_;  // owns the timers and connections of the signals above
  std::unique_ptr<QSocketNotifier> notifier_;
  std::map<std::uint64_t, std::unique_ptr<Connection>> connections_;
  std::uint64_t nextId_ = 0;
};

bool Application::HandOverToRunningInstance(const std::string& line, int timeoutMs) {
  sockaddr_un addr{};
  if (!SocketAddress(HandOverSocketPath(), addr)) return false;
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.Valid()) return false;
  // Every blocking step (a full backlog, the write, the answer) waits at
  // most timeoutMs.
  SetTimeout(fd.Get(), SO_SNDTIMEO, timeoutMs);
  SetTimeout(fd.Get(), SO_RCVTIMEO, timeoutMs);
  int connected = 0;
  do {
    connected = ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  } while (connected != 0 && errno == EINTR);
  if (connected != 0) return false;
  const std::string frame = FrameLine(line);
  if (!SendAll(fd.Get(), frame.data(), frame.size())) return false;
  // An instance is there: wait until it has handled the line, as the classic
  // hand-over sends (not posts) its message. A late answer still counts as
  // handed over.
  char answer = 0;
  while (::recv(fd.Get(), &answer, 1, 0) < 0 && errno == EINTR) {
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
