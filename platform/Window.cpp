#include "platform/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <exception>
#include <unordered_map>
#include <unordered_set>

#include "platform/Application.h"
#include "platform/BesideDialog.h"
#include "platform/Codepage.h"
#include "platform/ImageMemory.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace platform {

namespace {

// Every window object that exists, for the pending closes and paints.
std::unordered_set<Window*>& LiveWindows() {
  static std::unordered_set<Window*> live;
  return live;
}

std::unordered_map<const QWidget*, Window*>& HostMap() {
  static std::unordered_map<const QWidget*, Window*> hosts;
  return hosts;
}

int g_handlerDepth = 0;         // handlers running in any window
bool g_idleWorkQueued = false;  // FlushPendingCloses posted

// The pump's clock: the kernel's coarse monotonic clock, a read of shared
// memory with a tick of a few milliseconds, against the precise clock's
// hardware read. The key poll of a long computation reads it at every step.
qint64 MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void ReportHandlerFailure(const char* what) { qWarning("Kurvato: a window handler failed: %s", what); }

// A handler that throws ends in a message box, as the library's own
// failures do; the program goes on.
// Returns false when the handler threw.
template <class F>
bool Guarded(F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    ReportLayerError(nullptr, e.what());
  } catch (...) {
    ReportLayerError(nullptr, "error interno");
  }
  return false;
}

// Paint and enablers are only logged: a box over a window that fails to
// paint would ask for the next paint, and the next box.
template <class F>
void GuardedQuiet(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportHandlerFailure(e.what());
  } catch (...) {
    ReportHandlerFailure("unknown exception");
  }
}

MouseButton ButtonFromQt(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::None;
  }
}

std::optional<MouseEvent::Kind> MouseKindOf(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress: return MouseEvent::Kind::Down;
    case QEvent::MouseButtonRelease: return MouseEvent::Kind::Up;
    case QEvent::MouseButtonDblClick: return MouseEvent::Kind::DoubleClick;
    case QEvent::MouseMove: return MouseEvent::Kind::Move;
    default: return std::nullopt;
  }
}

MouseEvent MouseEventFromQt(const QMouseEvent& e, MouseEvent::Kind kind, QPoint clientPos) {
  MouseEvent m;
  m.kind = kind;
  m.button = kind == MouseEvent::Kind::Move ? MouseButton::None : ButtonFromQt(e.button());
  m.x = clientPos.x();
  m.y = clientPos.y();
  m.modifiers = e.modifiers();
  m.buttons = e.buttons();
  return m;
}

bool IsInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel: return true;
    default: return false;
  }
}

// Eats an input event (ShortcutOverride accepted so no shortcut fires either).
bool Swallow(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) event->accept();
  return true;
}

// A handler of another window holds this one's input and paints back: any
// running handler does, unless the window serves the modal dialog that
// handler opened (the colour table of a colour button), which is used while
// the dialog runs. Show makes a window shown while a modal dialog runs that
// dialog's transient child.
bool HeldByHandlers(const Window& w) {
  if (!Window::AnyBusy()) return false;
  const QWidget* modal = QApplication::activeModalWidget();
  const QWindow* own = w.Widget() != nullptr ? w.Widget()->windowHandle() : nullptr;
  return modal == nullptr || own == nullptr || own->transientParent() == nullptr ||
         own->transientParent() != modal->window()->windowHandle();
}

}  // namespace

// ------------------------------------------------------------ HandlerScope

class Window::HandlerScope {
 public:
  explicit HandlerScope(Window& w) : w_(w) {
    ++w_.handlerDepth_;
    ++g_handlerDepth;
  }
  ~HandlerScope() {
    --g_handlerDepth;
    if (--w_.handlerDepth_ == 0) w_.AfterHandlers();
    if (g_handlerDepth == 0 && !g_idleWorkQueued && QCoreApplication::instance()) {
      g_idleWorkQueued = true;
      QTimer::singleShot(0, qApp, [] {
        g_idleWorkQueued = false;
        FlushPendingCloses();
      });
    }
  }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  Window& w_;
};

// -------------------------------------------------------------- ClientArea

class Window::ClientArea : public QWidget {
 public:
  explicit ClientArea(Window& owner) : owner_(owner) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // A picture that is to be painted anew over an erased background shows
    // that background until it is.
    if (!owner_.screenDefined_ ||
        (owner_.paintPending_ && owner_.eraseRequested_ && !owner_.screenDrawnSinceErase_))
      p.fillRect(rect(), ToQColor(owner_.background_));
    else
      p.drawImage(0, 0, owner_.screen_);
  }
  void resizeEvent(QResizeEvent*) override { owner_.ClientResized(width(), height()); }
  void mousePressEvent(QMouseEvent* e) override { Deliver(*e, MouseEvent::Kind::Down); }
  void mouseReleaseEvent(QMouseEvent* e) override { Deliver(*e, MouseEvent::Kind::Up); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Deliver(*e, MouseEvent::Kind::DoubleClick); }
  void mouseMoveEvent(QMouseEvent* e) override { Deliver(*e, MouseEvent::Kind::Move); }
  void keyPressEvent(QKeyEvent* e) override { owner_.DeliverKey(KeyEventFromQt(*e)); }

 public:
  Window& Owner() const { return owner_; }

 private:
  void Deliver(const QMouseEvent& e, MouseEvent::Kind kind) {
    owner_.DeliverMouse(MouseEventFromQt(e, kind, e.position().toPoint()));
  }
  Window& owner_;
};

// -------------------------------------------------------------------- Host

class Window::Host : public QMainWindow {
 public:
  explicit Host(Window& owner) : owner_(owner) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    // Closing is always ours to do: CanClose, Destroy, then hide.
    e->ignore();
    owner_.CloseRequested();
  }
  void setVisible(bool visible) override {
    if (visible && !isVisible()) owner_.AboutToShow();
    QMainWindow::setVisible(visible);
  }
  bool event(QEvent* e) override {
    const bool handled = QMainWindow::event(e);
    switch (e->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize: owner_.FitPendingFrame(); break;
      default: break;
    }
    return handled;
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    std::vector<std::string> paths;
    for (const QUrl& url : e->mimeData()->urls()) {
      if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    }
    e->acceptProposedAction();
    if (!paths.empty()) owner_.DeliverDrop(paths);
  }

 private:
  Window& owner_;
};

// ------------------------------------------------------------- InputRouter

// Sees every input event of the application before its widget does: holds a
// busy window's input for its loop, drops other windows' input while a
// handler runs, and turns accelerator keys into commands.
class Window::InputRouter : public QObject {
 public:
  static void Install() {
    static InputRouter* router = nullptr;
    if (router || !qApp) return;
    router = new InputRouter();
    router->setParent(qApp);
    qApp->installEventFilter(router);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!IsInputEvent(event->type())) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return false;
    // The frame owns the top-level widget; a client window embedded in it
    // owns its painted area.
    Window* frame = Window::FromWidget(widget->window());
    Window* target = OwnerOf(widget, frame);
    if (Window* pumping = EventPump::ActiveWindow()) {
      if (pumping == target || pumping == frame) return pumping->HoldInput(widget, event);
      // The window whose command started this work keeps its keys (its own
      // loop reads them; a stop there stops this work too, see PollKey).
      if (target != nullptr && target->IsBusy()) return target->HoldInput(widget, event);
      if (frame != nullptr && frame != target && frame->IsBusy()) return frame->HoldInput(widget, event);
      return Swallow(event);
    }
    if (!target) return false;
    if (target->IsBusy()) return target->HoldInput(widget, event);
    if (frame && frame != target && frame->IsBusy()) return frame->HoldInput(widget, event);
    if (HeldByHandlers(*target)) return Swallow(event);
    if (frame && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
      const KeyEvent key = KeyEventFromQt(*static_cast<QKeyEvent*>(event));
      if (frame->accelerators_ && frame->accelerators_->CommandFor(key.qtKey, key.modifiers)) {
        event->accept();
        if (event->type() == QEvent::KeyPress) frame->TranslateAccelerator(key);
        return true;
      }
    }
    return false;
  }

 private:
  static Window* OwnerOf(QWidget* widget, Window* frame) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
      if (auto* area = dynamic_cast<ClientArea*>(w)) return &area->Owner();
      if (w->isWindow()) break;
    }
    return frame;
  }
};

// ------------------------------------------------------------------ Window

Window::Window(Window* parent, const std::string& title) : parent_(parent) {
  LiveWindows().insert(this);
  InputRouter::Install();
  host_ = new Host(*this);
  host_->setAttribute(Qt::WA_DeleteOnClose, false);
  // No docks to slide: an animated layout would resize the client area in
  // steps, and each step is a new screen image and a repaint.
  host_->setAnimated(false);
  client_ = new ClientArea(*this);
  host_->setCentralWidget(client_);
  HostMap()[host_] = this;
  if (parent_) parent_->children_.push_back(this);
  SetTitle(title);
}

Window::~Window() {
  life_.reset();
  LiveWindows().erase(this);
  HostMap().erase(host_);
  std::vector<Window*> children;
  children.swap(children_);
  for (Window* child : children) {
    child->parent_ = nullptr;
    delete child;
  }
  timers_.clear();
  if (parent_) parent_->RemoveChild(this);
  delete host_;
}

Window* Window::FromWidget(const QWidget* widget) {
  auto it = HostMap().find(widget);
  return it == HostMap().end() ? nullptr : it->second;
}

bool Window::AnyBusy() { return g_handlerDepth > 0; }

QWidget* Window::Widget() const { return host_; }

QWidget* Window::Client() const { return clientWidget_ ? clientWidget_ : client_; }

void Window::RemoveChild(Window* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

// ---- life

bool Window::Create() { return CreateSelf(); }

bool Window::CreateSelf() {
  if (destroyed_) return false;
  if (created_) return true;
  created_ = true;
  HandlerScope scope(*this);
  Guarded([this] { SetupWindow(); });
  return true;
}

bool Window::IsBusyTree() const {
  if (IsBusy()) return true;
  return std::any_of(children_.begin(), children_.end(), [](const Window* c) { return c->IsBusyTree(); });
}

bool Window::CanCloseTree() {
  // A child's CanClose may delete a sibling.
  const std::vector<WindowRef<Window>> children(children_.begin(), children_.end());
  for (const WindowRef<Window>& ref : children) {
    Window* child = ref.Get();
    if (child != nullptr && !child->destroyed_ && !child->CanCloseTree()) return false;
  }
  bool ok = false;
  HandlerScope scope(*this);
  Guarded([&] { ok = CanClose(); });
  return ok;
}

bool Window::Close() {
  if (destroyed_) return true;
  if (IsBusyTree() || AnyBusy()) {
    closePending_ = true;
    return false;
  }
  closePending_ = false;
  if (!CanCloseTree()) return false;
  DestroyWindow();
  return true;
}

void Window::FlushPendingCloses() {
  std::vector<WindowRef<Window>> pending;
  std::vector<WindowRef<Window>> requested;
  std::vector<WindowRef<Window>> waiting;
  for (Window* w : LiveWindows()) {
    if (w->destroyed_) continue;
    if (w->closePending_) pending.emplace_back(w);
    if (w->closeRequestPending_) requested.emplace_back(w);
    // A window another's handler held off takes its size and paint now.
    if (w->paintPending_ || w->sizePending_) waiting.emplace_back(w);
  }
  for (const WindowRef<Window>& ref : waiting) {
    if (Window* w = ref.Get(); w != nullptr && !w->IsBusy() && !HeldByHandlers(*w)) w->TakeWhatWaited();
  }
  // One close may delete other windows.
  for (const WindowRef<Window>& ref : pending) {
    Window* w = ref.Get();
    if (w != nullptr && !w->destroyed_ && w->closePending_) w->Close();
  }
  for (const WindowRef<Window>& ref : requested) {
    Window* w = ref.Get();
    if (w == nullptr || w->destroyed_ || !w->closeRequestPending_ || AnyBusy()) continue;
    w->closeRequestPending_ = false;
    Guarded([w] { w->CloseRequested(); });
  }
}

bool Window::CloseBoxMayActNow() const {
  return !AnyBusy() || (EventPump::ActiveWindow() == nullptr && !HeldByHandlers(*this));
}

void Window::DestroyWindow() {
  if (destroyed_) return;
  const std::vector<WindowRef<Window>> children(children_.begin(), children_.end());
  for (const WindowRef<Window>& child : children) {
    if (child) child->DestroyWindow();
  }
  destroyed_ = true;
  closePending_ = false;
  for (auto& [id, timer] : timers_) timer->stop();
  Guarded([this] { Destroy(); });
  host_->hide();
  Application::WindowDestroyed(this);
  if (deleteOnClose_) ScheduleDelete();
}

void Window::ScheduleDelete() {
  if (!QCoreApplication::instance()) return;
  QTimer::singleShot(0, qApp, [self = WindowRef<Window>(this)] { delete self.Get(); });
}

void Window::AfterHandlers() {
  input_.Clear();
  TakeWhatWaited();
}

void Window::TakeWhatWaited() {
  if (destroyed_) return;
  if (sizePending_ && !Drawing()) {
    sizePending_ = false;
    const platform::Size s = ClientSize();
    HandlerScope scope(*this);
    Guarded([&] { SizeChanged(s.cx, s.cy); });
  }
  if (paintPending_) SchedulePaint();
}

void Window::DrawEnded() {
  // Within a handler of the window, its end takes what waited.
  if (--drawDepth_ == 0 && !IsBusy() && !HeldByHandlers(*this)) TakeWhatWaited();
}

// ---- commands

bool Window::Command(int id) {
  if (IsBusy() || destroyed_) return false;
  const WindowRef<Window> self(this);
  bool found = false;
  {
    HandlerScope scope(*this);
    CommandQuery query{CommandQuery::Action::Execute, id, nullptr};
    // Only a handler can throw: the command was found.
    if (!Guarded([&] { found = RouteCommand(query); })) found = true;
  }
  if (self && !destroyed_) UpdateCommandStates();
  // A command may change what another window offers (the launcher opening
  // a document): the active window's items follow too.
  if (Window* active = Application::ActiveWindow(); active && active != this) Application::UpdateActiveWindowCommands();
  return found;
}

bool Window::HasCommand(int id) {
  CommandQuery query{CommandQuery::Action::Probe, id, nullptr};
  return RouteCommand(query);
}

bool Window::QueryCommandEnabler(CommandEnabler& ce) {
  CommandQuery query{CommandQuery::Action::Enable, ce.Id(), &ce};
  bool found = false;
  GuardedQuiet([&] { found = RouteCommand(query); });
  return found;
}

bool Window::IsCommandEnabled(int id) {
  CommandEnabler ce(id);
  if (QueryCommandEnabler(ce)) return ce.Enabled();
  return HasCommand(id);
}

bool Window::MenuCommand(int id) {
  // From the user: refused while any handler runs, and only when enabled.
  if (HeldByHandlers(*this) || destroyed_) return false;
  if (!IsCommandEnabled(id)) return false;
  return Command(id);
}

bool Window::TranslateAccelerator(const KeyEvent& key) {
  if (!accelerators_) return false;
  const std::optional<int> id = accelerators_->CommandFor(key.qtKey, key.modifiers);
  if (!id) return false;
  MenuCommand(*id);
  return true;
}

bool Window::LoadAccelerators(const std::string& name) {
  try {
    accelerators_ = Resources::Global().FindAccelerators(name);
  } catch (const std::exception& e) {
    ReportHandlerFailure(e.what());
    accelerators_ = nullptr;
  }
  if (!accelerators_) qWarning("Kurvato: no accelerator table \"%s\"", name.c_str());
  return accelerators_ != nullptr;
}

// ---- painting

platform::Size Window::ClientSize() const {
  const QWidget* w = Client();
  return platform::Size{std::max(0, w->width()), std::max(0, w->height())};
}

void Window::LayOutHidden() {
  // A hidden window lays out and resizes its client only when shown; tests
  // and set-up code need the client size before that.
  if (host_->isVisible() || !host_->layout()) return;
  host_->layout()->setGeometry(host_->rect());
  ClientResized(Client()->width(), Client()->height());
}

void Window::SetClientSize(int width, int height) {
  if (!host_->isVisible()) hiddenClientSize_ = QSize(width, height);
  LayOutHidden();
  const QWidget* c = Client();
  const int extraW = host_->width() - c->width();
  const int extraH = host_->height() - c->height();
  host_->resize(std::max(1, width + extraW), std::max(1, height + extraH));
  LayOutHidden();
}

void Window::RelayOutHidden() {
  if (host_->isVisible()) return;
  if (hiddenClientSize_) {
    SetClientSize(hiddenClientSize_->width(), hiddenClientSize_->height());
  } else {
    LayOutHidden();
  }
}

Point Window::ClientToScreen(Point p) const {
  const QPoint q = Client()->mapToGlobal(QPoint(p.x, p.y));
  return Point{q.x(), q.y()};
}

Point Window::ScreenToClient(Point p) const {
  const QPoint q = Client()->mapFromGlobal(QPoint(p.x, p.y));
  return Point{q.x(), q.y()};
}

Point Window::CursorPosition() const {
  const QPoint q = QCursor::pos();
  return ScreenToClient(Point{q.x(), q.y()});
}

QImage& Window::ScreenImage() {
  const platform::Size s = ClientSize();
  if (screen_.isNull() || screen_.width() != std::max(1, s.cx) || screen_.height() != std::max(1, s.cy)) {
    ResizeScreen(s.cx, s.cy);
  }
  if (!screenDefined_) {
    screen_.fill(ToQColor(background_));
    screenDefined_ = true;
  }
  return screen_;
}

void Window::ResizeScreen(int width, int height) {
  if (openClientDcs_ > 0) {
    screenResizePending_ = true;
    return;
  }
  QImage next = NewImage(width, height, Bitmap::kFormat);
  // A hidden window's picture is painted whole before anyone sees it; a
  // shown one keeps what it showed until then.
  const bool shown = host_->isVisible();
  if (shown) {
    next.fill(ToQColor(background_));
    if (!screen_.isNull() && screenDefined_) {
      QPainter p(&next);
      p.drawImage(0, 0, screen_);
    }
  }
  screen_ = std::move(next);
  screenDefined_ = shown;
}

void Window::ClientResized(int width, int height) {
  const Size size{std::max(1, width), std::max(1, height)};
  if (size == reportedSize_) return;
  reportedSize_ = size;
  // The screen image takes the new size when it is next used (ScreenImage):
  // a size that passes before anything is drawn, as while a frame lays out
  // its menu bar, makes no image.
  if (IsBusy() || Drawing() || HeldByHandlers(*this) || !created_) {
    sizePending_ = created_;
  } else {
    HandlerScope scope(*this);
    Guarded([&] { SizeChanged(width, height); });
  }
  Invalidate(true);
}

void Window::SetBackgroundColor(ColorRef color) { background_ = color; }

void Window::Invalidate(bool erase) {
  if (destroyed_) return;
  paintPending_ = true;
  eraseRequested_ = eraseRequested_ || erase;
  // While a ClientDc is open the screen shows a loop's work as it goes.
  if (erase && openClientDcs_ == 0) screenDrawnSinceErase_ = false;
  SchedulePaint();
}

void Window::SchedulePaint() {
  if (paintScheduled_ || !QCoreApplication::instance()) return;
  paintScheduled_ = true;
  QMetaObject::invokeMethod(
      client_,
      [this] {
        paintScheduled_ = false;
        // Redone after the handlers, or the draw in progress.
        if (!paintPending_ || destroyed_ || IsBusy() || Drawing() || HeldByHandlers(*this)) return;
        if (!Client()->isVisible()) return;                                 // painted when shown
        RunPaint();
      },
      Qt::QueuedConnection);
}

void Window::UpdateWindow() {
  // A draw in progress paints it when it ends.
  if (paintPending_ && !destroyed_ && !Drawing()) RunPaint();
}

void Window::RunPaint() {
  paintPending_ = false;
  // The picture is painted on a copy: a long paint that shows its progress
  // on a ClientDc meanwhile draws on the screen image itself, which a second
  // painter could not open while the paint's own held it.
  QImage image;
  if (eraseRequested_) {
    const platform::Size s = ClientSize();
    image = NewImage(s.cx, s.cy, Bitmap::kFormat);
    image.fill(ToQColor(background_));
    eraseRequested_ = false;
  } else {
    image = CopyImage(ScreenImage());
  }
  {
    HandlerScope scope(*this);
    Dc dc(image);
    GuardedQuiet([&] { Paint(dc); });
  }
  // Copied in place: a ClientDc open around this paint keeps drawing on the
  // screen image it holds.
  if (screen_.size() == image.size() && screen_.format() == image.format()) {
    std::memcpy(screen_.bits(), image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
  } else if (openClientDcs_ > 0) {
    // The open ClientDc's image stays; the next paint has the new size.
    screenResizePending_ = true;
    paintPending_ = true;
    SchedulePaint();
  } else {
    screen_ = std::move(image);
  }
  screenDefined_ = true;
  ShowScreen();
}

void Window::ShowScreen() {
  if (clientWidget_ == nullptr) client_->update();
}

// ---- title

std::string Window::Title() const { return ToCp1252(host_->windowTitle()); }
void Window::SetTitle(const std::string& title) { host_->setWindowTitle(FromCp1252(title)); }
QString Window::TitleText() const { return host_->windowTitle(); }
void Window::SetTitleText(const QString& title) { host_->setWindowTitle(title); }

// ---- style

void Window::SetStyle(Style style) {
  if (style == style_) return;
  style_ = style;
  const bool visible = host_->isVisible();
  if (style == Style::Tool) {
    QWidget* owner = parent_ ? parent_->host_ : nullptr;
    host_->setParent(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  } else {
    host_->setParent(nullptr, Qt::Window);
  }
  if (visible) host_->show();
}

// ---- placement and visibility

namespace {

// The last border a window manager gave a shown top-level window: what a
// window not shown yet, with no other frame to go by, will have.
QMargins lastShownBorder;

// The border a window manager gives a shown top-level widget (null while
// it is hidden or not known yet), as its platform window knows it: the
// widget's own frame geometry keeps the border of its last move, which may
// be from before the manager framed it.
QMargins BorderOf(const QWidget& w) {
  const QWidget& top = *w.window();
  const QWindow* handle = top.windowHandle();
  if (handle == nullptr || !top.isVisible() || top.isMaximized() || top.isMinimized()) return {};
  const QMargins border = handle->frameMargins();
  // While the manager frames a window, Qt may for a moment see the client
  // at the frame's corner, the whole border right and below it: no border
  // to go by (a resize then would send the client to that corner).
  if (border.left() == 0 && border.top() == 0) return {};
  lastShownBorder = border;
  return border;
}

// Where a top-level widget's frame stands. Once the manager has framed it,
// the platform window's is read fresh: the widget keeps its own copy of the
// border from its last move or resize, which may be one read while the
// manager was still framing it (a frame of one pixel, at the client's
// corner), and a window shown and never moved keeps that copy.
QRect FrameOf(const QWidget& w) {
  const QWidget& top = *w.window();
  if (!BorderOf(top).isNull()) return top.windowHandle()->frameGeometry();
  return top.frameGeometry();
}

}  // namespace

QMargins Window::FrameMargins() const {
  // Only a restored window shows its real frame; a maximised one may have none.
  if (host_->isVisible() && !host_->isMaximized() && !host_->isMinimized()) frameMargins_ = BorderOf(*host_);
  return frameMargins_;
}

QMargins Window::PlacementMargins() const {
  if (style_ == Style::Tool && parent_ != nullptr && parent_->GetStyle() == Style::Overlapped) {
    const QMargins owner = parent_->FrameMargins();
    if (!owner.isNull()) return owner;
  }
  return FrameMargins();
}

WindowPlacement Window::GetPlacement() const {
  const QMargins margins = PlacementMargins();
  const bool restored = !host_->isMaximized() && !host_->isMinimized();
  const QRect rect = restored ? QRect(FrameOf(*host_).topLeft(), host_->geometry().marginsAdded(margins).size())
                              : host_->normalGeometry().marginsAdded(margins);
  return WindowPlacement{rect.x(), rect.y(), rect.width(), rect.height(), host_->isMaximized()};
}

void Window::FitPendingFrame() {
  // The frame's border becomes known only after the window is shown: a frame
  // asked for before that is the frame's, so the client stands inside it by
  // the border. Its place is given, not left to Qt: while the manager frames
  // the window, Qt may for a moment think the client at the screen's corner,
  // and a resize sends the place Qt thinks.
  if (!pendingFrame_ || !host_->isVisible() || host_->isMaximized() || host_->isMinimized()) return;
  const QMargins margins = PlacementMargins();
  if (margins.isNull()) return;
  const QRect frame = *pendingFrame_;
  pendingFrame_.reset();
  host_->setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()),
                           frame.size().shrunkBy(margins).expandedTo(QSize(1, 1))));
}

void Window::MoveWindow(int x, int y, int width, int height) {
  hiddenClientSize_.reset();
  if (!host_->isVisible()) {
    pendingFrame_ = QRect(x, y, width, height);
  } else {
    pendingFrame_.reset();
  }
  const QMargins margins = PlacementMargins();
  const int extraW = margins.left() + margins.right();
  const int extraH = margins.top() + margins.bottom();
  host_->move(x, y);
  host_->resize(std::max(1, width - extraW), std::max(1, height - extraH));
  // Qt takes a move as the frame's only until the native window exists; a
  // dialog shown over the window first (a document's tool dialogs) makes
  // it, and the move then places the client where the frame was asked for.
  // While the window manager's border is not known, the frame is placed
  // (a hidden window's as it shows: PlaceFrameBeforeShowing).
  if (host_->isVisible() && FrameMargins().isNull())
    if (QWindow* handle = host_->windowHandle()) handle->setFramePosition(QPoint(x, y));
  LayOutHidden();
}

void Window::SetPlacement(const WindowPlacement& p) {
  MoveWindow(p.x, p.y, p.width, p.height);
  if (p.zoomed) Maximize();
}

void Window::Show() {
  if (!created_ && !Create()) return;
  if (destroyed_) return;
  // Shown again, it forgets a close asked for while handlers ran.
  closeRequestPending_ = false;
  // A window shown while a modal dialog runs was asked for by that dialog
  // (the colour table, the help): as the dialog's transient child it takes
  // input while the dialog is open.
  // Shown again later, it stands by its owner as before.
  QWidget* modal = QApplication::activeModalWidget();
  const bool fromDialog = modal != nullptr && modal->window() != host_;
  // Placed before it shows: where a window is first shown, the window
  // manager keeps it, and a move just after is lost.
  if (fromDialog) StandBeside(*modal->window());
  PlaceFrameBeforeShowing();
  host_->show();
  QWindow* own = host_->windowHandle();
  QWidget* owner = host_->parentWidget();
  QWindow* above = fromDialog         ? modal->window()->windowHandle()
                   : owner != nullptr ? owner->window()->windowHandle()
                                      : nullptr;
  if (own != nullptr && above != nullptr && above != own) own->setTransientParent(above);
  Invalidate(true);
}

void Window::StandBeside(const QWidget& dialog) {
  const QScreen* screen = dialog.screen();
  if (screen == nullptr) return;
  // Before its first showing the window's border is not known yet: the
  // frames on the screen stand for it.
  KnownBorders known{FrameMargins(), BorderOf(dialog), {}, lastShownBorder};
  if (const QWidget* owner = dialog.parentWidget()) known.owners.push_back(BorderOf(*owner));
  if (parent_ != nullptr) known.owners.push_back(parent_->FrameMargins());
  const QMargins border = EstimatedBorder(known);
  const QRect d = known.dialog.isNull() ? dialog.geometry().marginsAdded(border) : FrameOf(dialog);
  // A frame size asked for before the border was known is still the frame's.
  const QSize client = pendingFrame_ ? pendingFrame_->size().shrunkBy(border) : host_->size();
  const QRect area = screen->availableGeometry();
  const QRect own = QRect(host_->geometry().topLeft(), client).marginsAdded(border);
  if (!own.intersects(d) && area.contains(own)) return;
  std::vector<QRect> buttons;
  for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
    if (b->isVisibleTo(&dialog)) buttons.emplace_back(b->mapToGlobal(QPoint(0, 0)), b->size());
  const QRect placed = PlaceBesideDialog(area, d, buttons, client, known);
  if (pendingFrame_) pendingFrame_ = placed.marginsAdded(border);
  // The client's own rectangle: a move before the first showing may place
  // the client, not the frame, where it is asked to.
  host_->setGeometry(placed);
}

void Window::PlaceFrameBeforeShowing() {
  QWindow* handle = host_->windowHandle();
  if (!pendingFrame_ || handle == nullptr || host_->isVisible() || !FrameMargins().isNull()) return;
  // The native window shows at its own rectangle, the frame's place taken
  // as the frame's (the client's size is the widget's, laid out since).
  handle->setGeometry(host_->geometry());
  handle->setFramePosition(pendingFrame_->topLeft());
}

void Window::Hide() { host_->hide(); }
bool Window::IsVisible() const { return host_->isVisible(); }
void Window::Raise() { host_->raise(); }

void Window::Activate() {
  host_->raise();
  host_->activateWindow();
}

void Window::Maximize() {
  if (host_->isVisible()) {
    host_->showMaximized();
  } else {
    host_->setWindowState((host_->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  }
}

void Window::Minimize() {
  if (host_->isVisible()) {
    host_->showMinimized();
  } else {
    host_->setWindowState(host_->windowState() | Qt::WindowMinimized);
  }
}

void Window::Restore() {
  if (host_->isVisible()) {
    host_->showNormal();
  } else {
    host_->setWindowState(host_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  }
}

bool Window::IsMaximized() const { return host_->windowState() & Qt::WindowMaximized; }
bool Window::IsMinimized() const { return host_->windowState() & Qt::WindowMinimized; }
void Window::SetFocus() { Client()->setFocus(); }

// ---- timers

void Window::StartTimer(int id, int intervalMs) {
  auto& timer = timers_[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, client_, [this, id] { DeliverTimer(id); });
  }
  timer->start(std::max(0, intervalMs));
}

void Window::StopTimer(int id) {
  auto it = timers_.find(id);
  if (it != timers_.end()) it->second->stop();
}

bool Window::TimerRunning(int id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second->isActive();
}

void Window::DeliverTimer(int id) {
  if (destroyed_) return;
  if (IsBusy()) {
    input_.MarkTimer(id);
    return;
  }
  if (AnyBusy()) return;
  HandlerScope scope(*this);
  Guarded([&] { Timer(id); });
}

bool Window::PeekTimer(int id) {
  if (input_.TakeTimer(id)) return true;
  PumpEvents();
  return input_.TakeTimer(id);
}

// ---- input

void Window::DeliverMouse(const MouseEvent& event) {
  if (destroyed_) return;
  if (IsBusy()) {
    input_.PushMouse(event);
    return;
  }
  if (HeldByHandlers(*this)) return;
  HandlerScope scope(*this);
  Guarded([&] {
    switch (event.kind) {
      case MouseEvent::Kind::Down: MouseDown(event); break;
      case MouseEvent::Kind::Up: MouseUp(event); break;
      case MouseEvent::Kind::Move: MouseMove(event); break;
      case MouseEvent::Kind::DoubleClick: MouseDoubleClick(event); break;
    }
  });
}

void Window::DeliverKey(const KeyEvent& key) {
  if (destroyed_) return;
  if (IsBusy()) {
    input_.PushKey(key);
    return;
  }
  if (HeldByHandlers(*this)) return;
  HandlerScope scope(*this);
  Guarded([&] {
    KeyDown(key);
    if (key.character != 0 && !destroyed_) KeyChar(key.character);
  });
}

void Window::DeliverDrop(const std::vector<std::string>& paths) {
  if (destroyed_ || AnyBusy()) return;
  HandlerScope scope(*this);
  Guarded([&] { FilesDropped(paths); });
}

bool Window::HoldInput(QWidget* target, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride: event->accept(); return true;
    case QEvent::KeyPress: input_.PushKey(KeyEventFromQt(*static_cast<QKeyEvent*>(event))); return true;
    default: break;
  }
  const std::optional<MouseEvent::Kind> kind = MouseKindOf(event->type());
  QWidget* client = Client();
  if (kind && clientWidget_ == nullptr && (target == client || client->isAncestorOf(target))) {
    const auto* me = static_cast<QMouseEvent*>(event);
    const QPoint pos = target->mapTo(client, me->position().toPoint());
    input_.PushMouse(MouseEventFromQt(*me, *kind, pos));
  }
  return true;
}

void Window::PumpEvents() {
  lastPumpMs_ = MonotonicMs();
  // What a loop draws straight onto the screen (a trace watched as it goes)
  // shows while the loop goes on, not only once its ClientDc closes.
  if (openClientDcs_ > 0) ShowScreen();
  EventPump::Pump(*this);
}

void Window::PumpIfDue() {
  if (lastPumpMs_ < 0 || MonotonicMs() - lastPumpMs_ >= kPollIntervalMs) PumpEvents();
}

bool Window::IsStopKey(const KeyEvent& key) const { return KeyPollCode(key, accelerators_) == kPollStopKey; }

bool Window::HoldsStopKey() const {
  return input_.HoldsKey([this](const KeyEvent& key) { return IsStopKey(key); });
}

bool Window::StopWaitingWhereWorkStarted() const {
  if (!InputQueue::AnyKeyHeld()) return false;
  return std::any_of(LiveWindows().begin(), LiveWindows().end(), [this](const Window* w) {
    return w != this && !w->destroyed_ && w->IsBusy() && w->HoldsStopKey();
  });
}

int Window::PollKey() {
  PumpIfDue();
  if (const std::optional<KeyEvent> key = input_.TakeKey()) return KeyPollCode(*key, accelerators_);
  return StopWaitingWhereWorkStarted() ? kPollStopKey : 0;
}

bool Window::StopKeyWaiting() {
  PumpIfDue();
  return HoldsStopKey() || StopWaitingWhereWorkStarted();
}

std::optional<MouseEvent> Window::WaitMouseEvent(int timeoutMs) {
  if (input_.HasMouse()) return input_.TakeMouse();
  PumpEvents();
  if (timeoutMs > 0) {
    QElapsedTimer clock;
    clock.start();
    while (!input_.HasMouse() && !destroyed_) {
      const qint64 left = timeoutMs - clock.elapsed();
      if (left <= 0) break;
      lastPumpMs_ = MonotonicMs();
      EventPump::PumpWaiting(*this, static_cast<int>(left));
    }
  }
  return input_.TakeMouse();
}

void Window::SetCapture() {
  if (clientWidget_ == nullptr && client_->isVisible()) client_->grabMouse();
}

void Window::ReleaseCapture() {
  if (QWidget::mouseGrabber() == client_) client_->releaseMouse();
}

void Window::InjectKey(const KeyEvent& key) { input_.PushKey(key); }
void Window::InjectMouse(const MouseEvent& mouse) { input_.PushMouse(mouse); }
void Window::InjectTimer(int id) { input_.MarkTimer(id); }

void Window::RunAsHandler(const std::function<void()>& action) {
  if (destroyed_) return;
  HandlerScope scope(*this);
  Guarded(action);
}

// ---- client widget

void Window::SetClientWidget(QWidget* widget) {
  if (widget == clientWidget_) return;
  // Both the painted client and a replaced widget stay children of the host.
  if (QWidget* old = host_->takeCentralWidget()) {
    old->setParent(host_);
    old->hide();
  }
  clientWidget_ = widget;
  QWidget* central = widget ? widget : client_;
  host_->setCentralWidget(central);
  central->show();
}

void Window::AdoptClient(Window& client) {
  if (client.parent_) client.parent_->RemoveChild(&client);
  client.parent_ = this;
  children_.push_back(&client);
  SetClientWidget(client.client_);
}

// ---- DrawScope

DrawScope::DrawScope(Window& window) : window_(&window) { ++window.drawDepth_; }

DrawScope::~DrawScope() {
  if (Window* w = window_.Get()) w->DrawEnded();
}

// ---- ClientDc

ClientDc::ClientDc(Window& window) : window_(window), draw_(window), dc_(window.ScreenImage()) {
  ++window_.openClientDcs_;
  window_.screenDrawnSinceErase_ = true;
}

ClientDc::~ClientDc() {
  dc_.End();
  if (--window_.openClientDcs_ == 0 && window_.screenResizePending_) {
    window_.screenResizePending_ = false;
    const Size s = window_.ClientSize();
    window_.ResizeScreen(s.cx, s.cy);
  }
  window_.ShowScreen();
}

}  // namespace platform
