/*
 * Holds input for loops that run inside a handler and lets Qt process events in between. While a
 * pump runs, its window is on top of a stack, and ActiveWindow reports that top so input can be
 * routed. A loop alternates between pumping and taking what its queue has gathered.
 */
#include "platform/EventPump.h"

#include <QCoreApplication>
#include <QTimer>

#include <vector>

namespace platform {

// ------------------------------------------------------------- InputQueue

void InputQueue::PushKey(const KeyEvent& key) {
  // Keys and mouse events share one limit; once it is reached, new ones are dropped and the older
  // ones stay.
  if (keys_.size() + mice_.size() >= kMaxHeld) return;
  keys_.push_back(key);
  ++keysHeld_;
}

void InputQueue::PushMouse(const MouseEvent& mouse) {
  // Merging comes before the limit, so a full queue ending in a move still follows the pointer. A
  // press in between prevents merging, which keeps the order.
  if (mouse.kind == MouseEvent::Kind::Move && !mice_.empty() && mice_.back().kind == MouseEvent::Kind::Move) {
    mice_.back() = mouse;
    return;
  }
  if (keys_.size() + mice_.size() >= kMaxHeld) return;
  mice_.push_back(mouse);
}

void InputQueue::MarkTimer(int id) { timers_.insert(id); }

std::optional<KeyEvent> InputQueue::TakeKey() {
  if (keys_.empty()) return std::nullopt;
  KeyEvent key = keys_.front();
  keys_.pop_front();
  --keysHeld_;
  return key;
}

std::optional<MouseEvent> InputQueue::TakeMouse() {
  if (mice_.empty()) return std::nullopt;
  MouseEvent mouse = mice_.front();
  mice_.pop_front();
  return mouse;
}

bool InputQueue::TakeTimer(int id) { return timers_.erase(id) > 0; }

void InputQueue::Clear() {
  // The count spans all queues, so this one's share is subtracted while its size is still known.
  keysHeld_ -= keys_.size();
  keys_.clear();
  mice_.clear();
  timers_.clear();
}

// -------------------------------------------------------------- EventPump

namespace {
std::vector<Window*>& PumpStack() {
  static std::vector<Window*> stack;
  return stack;
}
}  // namespace

class EventPump::Scope {
 public:
  explicit Scope(Window& window) { PumpStack().push_back(&window); }
  // Popping in the destructor makes the outer window active again even when an exception ends the
  // pump.
  ~Scope() { PumpStack().pop_back(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

Window* EventPump::ActiveWindow() { return PumpStack().empty() ? nullptr : PumpStack().back(); }

void EventPump::Pump(Window& window) {
  if (!QCoreApplication::instance()) return;
  Scope scope(window);
  QCoreApplication::processEvents(QEventLoop::AllEvents, kBudgetMs);
}

void EventPump::PumpWaiting(Window& window, int timeoutMs) {
  if (!QCoreApplication::instance()) return;
  if (timeoutMs <= 0) {
    Pump(window);
    return;
  }
  Scope scope(window);
  // A single-shot timer wakes the wait when nothing else arrives in time.
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(timeoutMs);
  // The overload with a time limit does not wait, so this call waits without one and the next
  // handles what is left, within the budget.
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents(QEventLoop::AllEvents, kBudgetMs);
}

}  // namespace platform
