/*
 * Decides whether formulas may run as machine code and looks up a program's codes by input columns
 * and window choice. A lookup reuses a code whose constants still hold, remakes a stale one in its
 * item, or adds an item. The cache owns what it returns.
 */
#include "math/RealJit.h"

#include "math/ExprNode.h"
#include "math/RealJitDrop.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#if KURVATO_JIT
#include "math/jit/Compile.h"
#endif

namespace {

// Made by the compiler, where there is one.
std::unique_ptr<RealJitCode> Compile([[maybe_unused]] const RealProgram& program, [[maybe_unused]] int slot0,
                                     [[maybe_unused]] int slot1, [[maybe_unused]] bool inWindow) {
#if KURVATO_JIT
  return jit::Compile(program, slot0, slot1, inWindow);
#else
  return nullptr;
#endif
}

}  // namespace

bool RealJitEnabled() {
#if KURVATO_JIT && defined(__x86_64__)
  static const bool enabled = [] {
    const char* off = std::getenv("KURVATO_NO_JIT");
    return off == nullptr || std::strcmp(off, "1") != 0;
  }();
  // The environment is read once, but a drop can come later, so it is tested at each call.
  return enabled && !RealJitDrop::Dropped();
#else
  return false;
#endif
}

void RealJitDrop::Drop() noexcept {
  dropped_.store(true, std::memory_order_relaxed);
  ExprEdits::Note();
}

RealJitCode::RealJitCode(Made made)
    : entry_(made.entry),
      slot_{made.slot[0], made.slot[1]},
      needsWindow_(made.needsWindow),
      staticWork_(made.staticWork),
      baked_(std::move(made.baked)),
      bakedCounts_(std::move(made.bakedCounts)) {}

RealJitCode::~RealJitCode() = default;

const RealJitCode* RealJitCache::Find(const RealProgram& program, int slot0, int slot1, bool inWindow) {
  if (!RealJitEnabled()) return nullptr;
  for (Item& item : items_) {
    if (item.slot[0] != slot0 || item.slot[1] != slot1) continue;
    // Code made for the window serves every input when it left out no guard.
    if (item.inWindow != inWindow && !(item.inWindow && item.code != nullptr && !item.code->NeedsWindow())) continue;
    if (item.code != nullptr && !item.code->Current()) {
      Compiling();
      item.code = Compile(program, slot0, slot1, item.inWindow);
      // Remade with new constants, the code may now leave out a guard. It then cannot serve inputs
      // outside the window, so the search goes on.
      if (item.code != nullptr && item.inWindow != inWindow && item.code->NeedsWindow()) continue;
    }
    return item.code.get();
  }
  if (items_.size() >= MaxVariants) return nullptr;
  Compiling();
  // A null result is stored too, so a failed compile is not repeated for the same slots and
  // window.
  items_.push_back({{slot0, slot1}, inWindow, Compile(program, slot0, slot1, inWindow)});
  return items_.back().code.get();
}
