#pragma once

#include <atomic>

// Compiled code a process may no longer run: a forked child that could not
// copy the code memory (math/jit/CodeMemory.h) holds its parent's codes,
// which the parent goes on freeing and placing. Once dropped, nothing
// compiles again (RealJitEnabled), and each program's codes go at its next
// full evaluation, before its shape is seen to hold: the drop counts an
// edit (ExprEdits), so that no one-point lane runs until then. Drop
// allocates nothing and makes no call, so a child just forked may call it.
class RealJitDrop {
 public:
  static bool Dropped() noexcept { return dropped_.load(std::memory_order_relaxed); }
  static void Drop() noexcept;

 private:
  static inline std::atomic<bool> dropped_{false};
};
