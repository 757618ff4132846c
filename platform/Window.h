// A top-level window of the program: a frame on the screen whose client area
// paints through the virtual Paint(Dc&).
//
// Life: construct (hidden), Create() runs SetupWindow() once, Show(). Close()
// asks CanClose() (children first) and then destroys: Destroy() runs, the
// window disappears and, unless SetDeleteOnClose(false), the object is deleted
// later from the event loop. A parent window owns its children and destroys
// and deletes them with itself. Windows are created with `new`.
//
// Handlers (commands, Paint, mouse, keys, timers, drops, CanClose) never run
// inside one another: while any handler runs, menu commands and accelerators
// are refused, other windows' input is dropped, ticks are held for PeekTimer,
// painting waits, and closing waits until the handler has returned. Input for
// the window whose handler runs is held in its queue for PollKey and
// WaitMouseEvent.
//
// Painting: the client area is a QImage (ScreenImage). Invalidate() schedules
// Paint(Dc&) into it (erased first when asked), then the image is shown; so
// drawing outside Paint through a ClientDc (rubber bands, XOR) works on what
// is on the screen. While a draw is in progress on the window (a DrawScope,
// as every ClientDc holds), its own paints and size changes wait for the
// draw's end, whoever started it. Titles are Windows-1252 bytes.
#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CommandEnabler.h"
#include "platform/CommandTable.h"
#include "platform/Dc.h"
#include "platform/DcTypes.h"
#include "platform/EventPump.h"
#include "platform/KeyPoll.h"

class QEvent;
class QMainWindow;
class QTimer;
class QWidget;

namespace platform {

struct AcceleratorTable;
class FrameWindow;

// Frame rectangle in screen pixels (the restored one while maximised) and
// whether the window is maximised.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool zoomed = false;
  bool operator==(const WindowPlacement&) const = default;
};

class Window {
 public:
  explicit Window(Window* parent = nullptr, const std::string& title = {});
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // ---- life
  // Runs SetupWindow() once; false when the window is already destroyed.
  virtual bool Create();
  bool IsCreated() const { return created_; }
  // Asks CanClose() of every child and then of this window; when all agree,
  // destroys it and returns true. While a handler runs the close is noted and
  // done once the handlers have returned (the result is then false).
  bool Close();
  // Destroys without asking: children first, then Destroy(), then hides.
  void DestroyWindow();
  bool IsDestroyed() const { return destroyed_; }
  bool ClosePending() const { return closePending_; }
  void SetDeleteOnClose(bool on) { deleteOnClose_ = on; }

  // ---- what derived windows override
  virtual void SetupWindow() {}
  virtual bool CanClose() { return true; }
  virtual void Destroy() {}
  virtual void Paint(Dc& /*dc*/) {}
  virtual void MouseDown(const MouseEvent& /*event*/) {}
  virtual void MouseUp(const MouseEvent& /*event*/) {}
  virtual void MouseMove(const MouseEvent& /*event*/) {}
  virtual void MouseDoubleClick(const MouseEvent& /*event*/) {}
  virtual void KeyDown(const KeyEvent& /*key*/) {}
  virtual void KeyChar(int /*character*/) {}  // a Windows-1252 byte
  virtual void Timer(int /*id*/) {}
  virtual void SizeChanged(int /*clientWidth*/, int /*clientHeight*/) {}
  virtual void FilesDropped(const std::vector<std::string>& /*paths*/) {}  // native (UTF-8) paths
  // The user asked to close the frame (its close box, the window manager):
  // Close() unless the window does otherwise, as one that hides instead.
  virtual void CloseRequested() { Close(); }
  // Whether the close box may act now: no handler runs, or the one that runs
  // waits in the modal dialog this window serves (the help or colour table
  // it opened) with no loop pumping events.
  bool CloseBoxMayActNow() const;
  // Asks CloseRequested() again once the handlers have returned: for a close
  // box that cannot act while they run.
  void RequestCloseAfterHandlers() { closeRequestPending_ = true; }
  bool CloseRequestPending() const { return closeRequestPending_; }

  // ---- commands
  // Runs the handler of `id` from the command tables, most-derived first.
  // False when no table has one, or when a handler of this window is running.
  // Programmatic: enablers are not asked (menus and accelerators ask them).
  bool Command(int id);
  bool HasCommand(int id);
  // Runs the enabler of ce.Id(); false when no table has one.
  bool QueryCommandEnabler(CommandEnabler& ce);
  // Enabled state as a menu item would show it: the enabler's answer, or
  // whether a handler exists when there is no enabler.
  bool IsCommandEnabled(int id);
  // Runs the enablers into the window's menu (frames have one).
  virtual void UpdateCommandStates() {}
  // A handler of this window is running.
  bool IsBusy() const { return handlerDepth_ > 0; }
  // A handler of any window is running.
  static bool AnyBusy();
  // A draw is in progress on the window (see DrawScope).
  bool Drawing() const { return drawDepth_ > 0; }

  // ---- painting and the client area
  void Invalidate(bool erase = true);
  // Paints now when the client area is invalid.
  void UpdateWindow();
  bool NeedsPaint() const { return paintPending_; }
  // What the client area shows (client size, 32-bit RGB).
  QImage& ScreenImage();
  // Shows the screen image again after drawing on it outside Paint.
  void ShowScreen();
  void SetBackgroundColor(ColorRef color);
  ColorRef BackgroundColor() const { return background_; }
  platform::Size ClientSize() const;
  int ClientWidth() const { return ClientSize().cx; }
  int ClientHeight() const { return ClientSize().cy; }
  void SetClientSize(int width, int height);
  // Client pixels to and from the screen's; the mouse cursor in client pixels.
  Point ClientToScreen(Point p) const;
  Point ScreenToClient(Point p) const;
  Point CursorPosition() const;

  // ---- title
  std::string Title() const;  // Windows-1252
  void SetTitle(const std::string& title);
  QString TitleText() const;
  void SetTitleText(const QString& title);

  // ---- style
  // Overlapped: an ordinary top-level frame. Tool: a small window with a
  // caption and sizing border but no system menu, kept above its parent
  // (colour, table and data windows). Set before the window is shown.
  enum class Style { Overlapped, Tool };
  void SetStyle(Style style);
  Style GetStyle() const { return style_; }

  // ---- placement and visibility
  WindowPlacement GetPlacement() const;
  // Moves and sizes the frame to the rectangle, then maximises when zoomed.
  // Before the first show the border is unknown; the size is fitted to the
  // frame once it is known.
  void SetPlacement(const WindowPlacement& placement);
  // Frame rectangle, z-order unchanged.
  void MoveWindow(int x, int y, int width, int height);
  void Show();  // creates first when needed
  void Hide();
  bool IsVisible() const;
  void Raise();
  void Activate();
  void Maximize();
  void Minimize();
  void Restore();
  bool IsMaximized() const;
  bool IsMinimized() const;
  void SetFocus();

  // ---- timers (delivered to Timer(id); held for PeekTimer while handlers run)
  void StartTimer(int id, int intervalMs);
  void StopTimer(int id);
  bool TimerRunning(int id) const;

  // ---- loops inside handlers
  // The key poll of long computations: lets Qt handle pending events (at
  // most every kPollIntervalMs, keys held or not, so the window keeps
  // painting and reading keys), then takes the first held key press:
  // kPollStopKey for an accelerator key, else the typed character upper-cased
  // (or its virtual-key code); 0 when none.
  // A stop typed into a window whose handler is running (the window whose
  // command started this work, when the work draws in another window)
  // answers kPollStopKey too, and stays held there for that window's own
  // poll, so one 'S' stops the whole of the work.
  static constexpr int kPollIntervalMs = 10;
  int PollKey();
  // Whether a stop waits, wherever in the queue (behind other keys too),
  // without taking anything: for a check deep inside a computation, which
  // then stops; the polls of the loops around it read the keys typed before
  // the stop, in their order, and then the stop.
  bool StopKeyWaiting();
  // Lets Qt handle pending events (painting, held input) once.
  void PumpEvents();
  // The next held mouse event, waiting up to timeoutMs (0: no wait).
  std::optional<MouseEvent> WaitMouseEvent(int timeoutMs);
  std::optional<MouseEvent> PeekMouseEvent() { return WaitMouseEvent(0); }
  // Takes a held tick of timer `id`.
  bool PeekTimer(int id);
  void SetCapture();
  void ReleaseCapture();
  // Scripted input for tests: held as if typed or clicked while a handler runs.
  void InjectKey(const KeyEvent& key);
  void InjectMouse(const MouseEvent& mouse);
  // A held tick of timer `id`, as if it had fired while a handler ran.
  void InjectTimer(int id);
  // Runs `action` as a handler of this window: for loops that start from
  // elsewhere (a dialog's button), so that meanwhile other commands are
  // refused, ticks are held for PeekTimer and closing waits until it returns.
  void RunAsHandler(const std::function<void()>& action);

  // ---- accelerators (key + modifiers -> command, active in this window)
  bool LoadAccelerators(const std::string& name);  // false when missing
  void SetAccelerators(const AcceleratorTable* table) { accelerators_ = table; }
  const AcceleratorTable* Accelerators() const { return accelerators_; }
  // Runs the command bound to the key when its enabler allows; true when the
  // key is bound.
  bool TranslateAccelerator(const KeyEvent& key);

  // ---- tree and Qt side
  Window* Parent() const { return parent_; }
  const std::vector<Window*>& Children() const { return children_; }
  // The top-level widget (a QMainWindow: use it as any dialog's parent).
  QWidget* Widget() const;
  QWidget* Client() const;
  static Window* FromWidget(const QWidget* widget);
  // Expires when the window object is deleted (see WindowRef).
  std::weak_ptr<const void> LifeToken() const { return life_; }

  // Entry points of the Qt side (menus, the event filter).
  bool MenuCommand(int id);

 protected:
  // Overridden by KV_DECLARE_COMMANDS in each class with a command table.
  virtual bool RouteCommand(CommandQuery& /*query*/) { return false; }
  // Runs each time the window is about to become visible from hidden.
  virtual void AboutToShow() {}

  // Replaces the painted client area by a Qt widget (edit controls); null
  // puts the painted client back.
  void SetClientWidget(QWidget* widget);

 private:
  friend class FrameWindow;
  friend class ClientDc;
  friend class DrawScope;
  class HandlerScope;
  class ClientArea;
  class Host;
  class InputRouter;

  bool CreateSelf();
  void AdoptClient(Window& client);
  void LayOutHidden();
  // Lays a hidden window out again after its frame gained a part (the menu
  // bar): a client size asked for is kept, a frame size keeps the frame's.
  void RelayOutHidden();
  QMargins FrameMargins() const;
  // The border a placement's rectangle counts (GetPlacement, MoveWindow):
  // the window's own, but for a tool window its ordinary owner's, so that a
  // placement saved from a tool window (a dependent 3D window) gives the
  // ordinary window that opens it again the same client area, and back.
  QMargins PlacementMargins() const;
  // Moves the frame off a modal dialog it would cover, or back onto the
  // screen (it shows while the dialog runs: the help, a colour table):
  // beside it where there is room, else where it hides none of the dialog's
  // buttons (PlaceBesideDialog), the first showing too, its border then
  // taken from the frames already shown.
  void StandBeside(const QWidget& dialog);
  void FitPendingFrame();
  // Gives a native window made before its first showing the frame's place
  // asked for while the border was not known (MoveWindow).
  void PlaceFrameBeforeShowing();
  void RunPaint();
  void SchedulePaint();
  void AfterHandlers();
  // What waited for the handlers or a draw: the new size, then the paint.
  void TakeWhatWaited();
  void DrawEnded();
  // Lets Qt run when the last pump is kPollIntervalMs old.
  void PumpIfDue();
  bool IsStopKey(const KeyEvent& key) const;
  // A stop key anywhere in this window's queue.
  bool HoldsStopKey() const;
  // A stop key anywhere in the queue of another window whose handler runs.
  bool StopWaitingWhereWorkStarted() const;
  void ResizeScreen(int width, int height);
  void ClientResized(int width, int height);
  void DeliverMouse(const MouseEvent& event);
  void DeliverKey(const KeyEvent& key);
  void DeliverTimer(int id);
  void DeliverDrop(const std::vector<std::string>& paths);
  bool HoldInput(QWidget* target, QEvent* event);
  bool IsBusyTree() const;
  bool CanCloseTree();
  void RemoveChild(Window* child);
  void ScheduleDelete();
  static void FlushPendingCloses();

  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
  Window* parent_;
  std::vector<Window*> children_;
  QMainWindow* host_ = nullptr;      // owned; deleted with the window
  ClientArea* client_ = nullptr;     // owned by host_
  QWidget* clientWidget_ = nullptr;  // replaces client_ when set
  QImage screen_;
  // False while the screen image was made for a hidden window and not yet
  // painted or filled: what it holds is undefined.
  bool screenDefined_ = false;
  // The client size last reported to ClientResized.
  Size reportedSize_;
  // ClientDcs open on the screen image: while any is, the image is not
  // replaced (their painters hold it); a new size waits for the last one.
  int openClientDcs_ = 0;
  bool screenResizePending_ = false;
  // A ClientDc drew on the screen image since the last erasing Invalidate
  // (or is open still): what a long loop shows of its progress stays in
  // sight, though the picture is still due to be painted anew.
  bool screenDrawnSinceErase_ = false;
  ColorRef background_ = Rgb(255, 255, 255);
  Style style_ = Style::Overlapped;
  const AcceleratorTable* accelerators_ = nullptr;
  std::map<int, std::unique_ptr<QTimer>> timers_;
  InputQueue input_;
  qint64 lastPumpMs_ = -1;
  mutable QMargins frameMargins_;
  std::optional<QRect> pendingFrame_;  // asked for before the border was known
  std::optional<QSize> hiddenClientSize_;  // the client size last asked for while hidden

  int handlerDepth_ = 0;
  int drawDepth_ = 0;  // DrawScopes open on the window
  bool created_ = false;
  bool destroyed_ = false;
  bool deleteOnClose_ = true;
  bool closePending_ = false;
  bool closeRequestPending_ = false;
  bool paintPending_ = false;
  bool paintScheduled_ = false;
  bool eraseRequested_ = false;
  bool sizePending_ = false;
};

// A reference to a window that does not own it and turns null once the window
// is deleted, even when a new window is later built at the same address.
template <class T>
class WindowRef {
 public:
  WindowRef() = default;
  WindowRef(T* window) : window_(window) {
    if (window != nullptr) life_ = window->LifeToken();
  }
  // The window, or null once it is gone.
  T* Get() const { return life_.expired() ? nullptr : window_; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T* window_ = nullptr;
  std::weak_ptr<const void> life_;
};

// A draw in progress on a window: a picture made outside Paint (in the
// window's back buffers, shown as it goes) whose key polls let Qt run,
// whichever window's handler started it, or none (a modeless dialog's
// button). Meanwhile the window's own paints and size changes wait: they
// would make the picture's buffers and view again under the draw. When the
// last scope ends they are done: the new size, then the paint.
class DrawScope {
 public:
  explicit DrawScope(Window& window);
  ~DrawScope();
  DrawScope(const DrawScope&) = delete;
  DrawScope& operator=(const DrawScope&) = delete;

 private:
  WindowRef<Window> window_;
};

// A Dc on a window's screen image for drawing outside Paint; the drawing is
// shown when it goes out of scope. It is a draw in progress on the window.
class ClientDc {
 public:
  explicit ClientDc(Window& window);
  ~ClientDc();
  ClientDc(const ClientDc&) = delete;
  ClientDc& operator=(const ClientDc&) = delete;
  Dc& operator*() { return dc_; }
  Dc* operator->() { return &dc_; }
  Dc& Get() { return dc_; }

 private:
  Window& window_;
  DrawScope draw_;
  Dc dc_;
};

}  // namespace platform
