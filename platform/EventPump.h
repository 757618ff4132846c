// Loops inside a handler (drags, rubber bands, animations, long computations
// polling the keyboard) keep running as loops: the pump lets Qt handle what is
// pending for a bounded time while the window's mouse and key input goes into
// the window's InputQueue instead of starting handlers. Input meant for a
// window whose handler is running below the pump (the work started there)
// is held in that window's own queue for its own loop; input meant for any
// other window is dropped meanwhile, as the classic loops leave it unread.
#pragma once

#include <Qt>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <set>

#include "platform/KeyPoll.h"

namespace platform {

class Window;

enum class MouseButton { None, Left, Right, Middle };

struct MouseEvent {
  enum class Kind { Down, Up, Move, DoubleClick };
  Kind kind = Kind::Move;
  MouseButton button = MouseButton::None;  // the button that changed (None for moves)
  int x = 0;                               // client pixels; negative outside the client area
  int y = 0;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  Qt::MouseButtons buttons = Qt::NoButton;  // held after the event
};

// Input held for a window while one of its handlers runs.
class InputQueue {
 public:
  // Bound on held events: a loop that never reads the mouse must not grow it.
  static constexpr std::size_t kMaxHeld = 512;

  InputQueue() = default;
  InputQueue(const InputQueue&) = delete;
  InputQueue& operator=(const InputQueue&) = delete;
  ~InputQueue() { Clear(); }

  void PushKey(const KeyEvent& key);
  // Consecutive moves are merged into the latest, as the classic queue does.
  void PushMouse(const MouseEvent& mouse);
  // A timer tick: at most one pending per timer id.
  void MarkTimer(int id);

  std::optional<KeyEvent> TakeKey();
  // Whether `is` accepts any held key, wherever it waits.
  template <class Pred>
  bool HoldsKey(Pred is) const {
    return std::any_of(keys_.begin(), keys_.end(), is);
  }
  std::optional<MouseEvent> TakeMouse();
  bool TakeTimer(int id);

  bool HasKey() const { return !keys_.empty(); }
  // Whether any queue holds a key: a key poll looks at the other windows'
  // queues only then.
  static bool AnyKeyHeld() { return keysHeld_ != 0; }
  static std::size_t KeysHeld() { return keysHeld_; }
  bool HasMouse() const { return !mice_.empty(); }
  void Clear();

 private:
  std::deque<KeyEvent> keys_;
  static inline std::size_t keysHeld_ = 0;  // over every queue
  std::deque<MouseEvent> mice_;
  std::set<int> timers_;
};

class EventPump {
 public:
  // Longest stretch one pump spends in Qt's event processing.
  static constexpr int kBudgetMs = 20;

  // Lets Qt handle pending events (painting included) for at most kBudgetMs,
  // with input routed to `window`'s queue. Nested pumps are allowed.
  static void Pump(Window& window);
  // Like Pump, but waits up to timeoutMs for something to arrive first.
  static void PumpWaiting(Window& window, int timeoutMs);

  // The window whose pump is running Qt's event processing right now, or null.
  static Window* ActiveWindow();

 private:
  class Scope;
};

}  // namespace platform
