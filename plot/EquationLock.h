// The equation lock: while an equation dialog of the window is open (the
// modal one of a new example, or a modeless tool dialog that edits its
// records) the inventory dialog may not change the examples. A modeless
// dialog that takes the lock is its holder, and closing it gives the lock
// back.
//
// Invariant: a free lock has no holder.
#pragma once

class EquationLock {
 public:
  bool Held() const { return held_; }
  // Held by the modal equation dialog; a modeless holder stays.
  void Hold() { held_ = true; }
  void TakeFor(const void* holder) {
    held_ = true;
    holder_ = holder;
  }
  void Release() {
    held_ = false;
    holder_ = nullptr;
  }
  bool HeldBy(const void* holder) const { return holder != nullptr && holder == holder_; }

 private:
  bool held_ = false;
  const void* holder_ = nullptr;
};
