// Executable memory for compiled formulas.
//
// Code is placed in shared blocks: one region of a memory file mapped twice,
// writable at one address and executable at another, so that no address is
// ever both, and placing or freeing a code makes no system call. Mapping,
// protecting and unmapping a page of its own for every code cost about 35 µs
// a code in the virtual machines this runs on (a start with twenty curves
// compiles twenty codes; a slider dragged over a constant compiles one a
// step), where a code is a few hundred bytes. Where the system refuses a
// memory file or its executable mapping, each code gets pages of its own,
// written and then made executable.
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
  int block_ = -1;        // the shared block, or -1 for pages of its own
};

// What the shared blocks hold, for tests.
struct Usage {
  std::size_t blocks = 0;     // shared blocks mapped
  std::size_t usedBytes = 0;  // bytes of them taken by codes
  bool shared = false;        // codes go to shared blocks (the system allowed it)
};
Usage CurrentUsage();

}  // namespace codemem
