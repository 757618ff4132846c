// Executable memory for compiled formulas.
//
// Codes are placed in blocks: a memory file of the process's own, mapped
// executable and never writable. A code is written through a second,
// writable mapping of just the pages it lands on, made for that write and
// gone right after, at an address the kernel picks: no address is ever both
// writable and executable, and no writable view of code stays mapped for an
// address that leaks to find. Freed code is overwritten with breakpoints
// the same way, so that a stale jump into it stops. Blocks spare the
// system a mapping and its protection change for every code (35 µs a code
// in the virtual machines this runs on; a start with twenty curves
// compiles twenty codes, a slider dragged over a constant one a step).
//
// A forked child gets a copy of each block in a memory file of its own, so
// that neither process writes into the other's code; where a copy cannot be
// made, the child drops its compiled code and runs the other forms. Where the system
// refuses a memory file or its executable mapping, each code gets pages of
// its own, written and then made executable; where it refuses executable
// memory altogether, nothing is placed and the formula runs in its other
// forms.
#pragma once

#include <cstddef>
#include <cstdint>

namespace codemem {

// A code in executable memory; empty when the system refused.
class Placed {
 public:
  Placed() = default;
  // Copies bytes into executable memory.
  static Placed Of(const std::uint8_t* bytes, std::size_t size);
  ~Placed();
  Placed(Placed&& other) noexcept;
  Placed& operator=(Placed&& other) noexcept;
  Placed(const Placed&) = delete;
  Placed& operator=(const Placed&) = delete;

  const void* Entry() const { return exec_; }
  explicit operator bool() const { return exec_ != nullptr; }

 private:
  void Free();
  void* exec_ = nullptr;
  std::size_t size_ = 0;  // bytes taken (in a block: whole units)
  int block_ = -1;        // the block, or -1 for pages of its own
};

// What the blocks hold, for tests.
struct Usage {
  std::size_t blocks = 0;     // blocks mapped
  std::size_t usedBytes = 0;  // bytes of them taken by codes
  bool inBlocks = false;      // codes go to blocks (the system allowed them)
};
Usage CurrentUsage();

}  // namespace codemem
